// Writes <out>/Bundles/languages.data: every file of the languages folder, as
// "Languages/<file name>", in name order. The same files give the same bytes, and an unchanged
// bundle is left as it is.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "engine/storage/AssetBundle.h"
#include "engine/storage/FileSystem.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: bundles --out DIR --languages DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, languages;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // The bound on i sends a flag given last, without a value, to Usage(); otherwise argv[++i]
        // would build a string from the null pointer at argv[argc].
        if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (arg == "--languages" && i + 1 < argc)
            languages = argv[++i];
        else
            return Usage();
    }
    // The languages folder has to exist already, while the output folder is created further down.
    // A bad command line exits with 2 and a failed read, build or write with 1.
    if (out.empty() || !engine::FileSystem::IsFolder(languages)) return Usage();

    using engine::FileSystem;
    std::vector<engine::AssetBundle::Entry> entries;
    for (const std::string& name : FileSystem::List(languages)) {
        const std::string file = FileSystem::Combine(languages, name);
        // Dot files and subfolders are passed over, so each entry sits exactly one level below
        // "Languages/".
        if (name.empty() || name.front() == '.' || !FileSystem::IsFile(file)) continue;
        auto bytes = FileSystem::ReadBytes(file);
        if (!bytes) {
            std::fprintf(stderr, "bundles: cannot read %s: %s\n", file.c_str(),
                         FileSystem::LastError().c_str());
            return 1;
        }
        entries.emplace_back("Languages/" + name, std::move(*bytes));
    }
    std::vector<uint8_t> bundle;
    try {
        bundle = engine::AssetBundle::Build(entries);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bundles: %s\n", e.what());
        return 1;
    }
    const std::string folder = FileSystem::Combine(out, "Bundles");
    const std::string target = FileSystem::Combine(folder, "languages.data");
    // ReadBytes() gives an optional, and an empty one never equals a vector. A target that cannot
    // be read therefore counts as changed and goes on to be written.
    if (FileSystem::ReadBytes(target) == bundle) return 0;
    if (!FileSystem::CreateFolders(folder) || !FileSystem::WriteAtomic(target, bundle)) {
        std::fprintf(stderr, "bundles: cannot write %s: %s\n", target.c_str(),
                     FileSystem::LastError().c_str());
        return 1;
    }
    std::printf("bundles: %zu files packed in %s\n", entries.size(), target.c_str());
    return 0;
}
