// Writes <out>/StreamingAssets.txt: the list of every packaged file, for the places where the
// packaged folder cannot be listed at run time. It runs after every other generator and the copy of
// the hand-written assets, so it lists the folder as it ships.
#include <cstdio>
#include <string>

#include "engine/storage/FileSystem.h"
#include "game/resources/StreamingAssetsPathUtility.h"

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: assetindex --out DIR\n");
            return 2;
        }
    }
    if (out.empty() || !engine::FileSystem::IsFolder(out)) {
        std::fprintf(stderr, "usage: assetindex --out DIR (an existing folder)\n");
        return 2;
    }
    using vantor::StreamingAssetsPathUtility;
    const auto entries = StreamingAssetsPathUtility::ListPackagedAssets(out);
    const std::string text = StreamingAssetsPathUtility::IndexText(entries);
    const std::string index = engine::FileSystem::Combine(out, StreamingAssetsPathUtility::kIndexFile);
    // Runs on every build; an unchanged list leaves the file (and its time stamp) alone.
    if (engine::FileSystem::ReadText(index) == text) return 0;
    if (!engine::FileSystem::WriteAtomic(index, text)) {
        std::fprintf(stderr, "assetindex: cannot write %s: %s\n", index.c_str(),
                     engine::FileSystem::LastError().c_str());
        return 1;
    }
    std::printf("assetindex: %zu files listed in %s\n", entries.size(), index.c_str());
    return 0;
}
