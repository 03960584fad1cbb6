#include "game/classic/ClassicPictures.h"

#include <algorithm>
#include <cctype>

#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Resources.h"

// Maps bare picture names to resource paths and lists the names on offer. Has resolves a path only
// after IsSafeName accepts the name, and All puts the files it finds through the same check.
bool ClassicPictures::IsSafeName(const std::string& name) {
    if (name.empty() || name.size() > 64) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        // isalnum is undefined for negative values other than EOF, which a non-ASCII byte gives
        // where char is signed.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
    });
}

bool ClassicPictures::Has(const std::string& name) {
    return IsSafeName(name) && engine::Resources::Resolve(PathOf(name)).has_value();
}

std::vector<std::string> ClassicPictures::All() {
    std::vector<std::string> names;
    const std::string folder = engine::FileSystem::Combine(engine::Paths::dataPath(), kFolder);
    for (const std::string& file : engine::FileSystem::List(folder)) {
        const std::string stem = engine::Resources::DropExtension(file);
        // Files that differ only in extension share a stem, which is listed once.
        if (IsSafeName(stem) && std::find(names.begin(), names.end(), stem) == names.end())
            names.push_back(stem);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string ClassicPictures::PathOf(const std::string& name) {
    return std::string(kFolder) + name;
}

std::string ClassicPictures::TitleKey(const std::string& name) {
    return "Classic_Picture_" + name;
}
