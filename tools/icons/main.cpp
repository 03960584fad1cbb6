// Writes the game's icon at the given sizes into <out>/Icons/jigsaw_<size>.png.
// Usage: icons --out DIR --sizes 16,32,...
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <vector>
#include <span>
#include <string>
#include <string_view>

#include "AppIcon.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"

int main(int argc, char** argv) {
    std::string out;
    std::vector<int> sizes;
    // Stopping one short of the end guarantees that argv[++i] has a value to take. Words that are
    // not one of the two flags are stepped over.
    for (int i = 1; i + 1 < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--out") {
            out = argv[++i];
        } else if (arg == "--sizes") {
            std::stringstream list(argv[++i]);
            for (std::string item; std::getline(list, item, ',');) {
                const int size = std::atoi(item.c_str());
                // atoi() returns 0 for text that does not begin with a number, so this range check
                // also rejects "abc" and the empty item in "16,,32". One bad item ends the run
                // before anything is written.
                if (size < 8 || size > 1024) {
                    std::fprintf(stderr, "icons: a size from 8 to 1024, not '%s'\n", item.c_str());
                    return 2;
                }
                sizes.push_back(size);
            }
        }
    }
    if (out.empty() || sizes.empty()) {
        std::fprintf(stderr, "usage: icons --out DIR --sizes 16,32,...\n");
        return 2;
    }
    engine::sdl::InstallSdlImageCodec();
    const std::string folder = engine::FileSystem::Combine(out, "Icons");
    if (!engine::FileSystem::CreateFolders(folder)) {
        std::fprintf(stderr, "icons: cannot create %s\n", folder.c_str());
        return 1;
    }
    for (int size : sizes) {
        const engine::Texture2D texture(size, size, AppIcon::Render(size));
        const std::vector<uint8_t> png = texture.EncodeToPNG();
        const std::string path = engine::FileSystem::Combine(folder, "jigsaw_" + std::to_string(size) + ".png");
        // An empty result from the encoder is treated as a failure, so no empty icon is written.
        // Icons already written for earlier sizes stay in the folder when a later one fails.
        if (png.empty() || !engine::FileSystem::WriteAtomic(path, std::span<const uint8_t>(png))) {
            std::fprintf(stderr, "icons: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
