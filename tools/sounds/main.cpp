// Writes the game's sound effects into <out>/Audios/<name>.wav.
#include <cstdio>
#include <string>

#include "SoundRecipes.h"
#include "WavFile.h"
#include "engine/storage/FileSystem.h"

int main(int argc, char** argv) {
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A trailing --out with no value fails this test and ends in the usage message. If the
        // option is repeated, the last value wins.
        if (arg == "--out" && i + 1 < argc) {
            out = argv[++i];
        } else {
            std::fprintf(stderr, "usage: sounds --out DIR\n");
            return 2;
        }
    }
    // Reached with an empty folder when there are no arguments, since the loop never runs, or when
    // the value given is itself empty.
    if (out.empty()) {
        std::fprintf(stderr, "usage: sounds --out DIR\n");
        return 2;
    }
    const std::string folder = engine::FileSystem::Combine(out, "Audios");
    // Done before any rendering, so an unusable destination stops the run early. Exit code 1 means
    // a file system failure, 2 a bad command line.
    if (!engine::FileSystem::CreateFolders(folder)) {
        std::fprintf(stderr, "sounds: cannot create %s: %s\n", folder.c_str(),
                     engine::FileSystem::LastError().c_str());
        return 1;
    }
    std::size_t total = 0;
    for (const sounds::SoundRecipe& recipe : sounds::SoundRecipes()) {
        const sounds::Samples samples = sounds::Render(recipe);
        const auto bytes = sounds::EncodeWav(samples, sounds::kSampleRate);
        const std::string path = engine::FileSystem::Combine(folder, recipe.name + ".wav");
        // The first failed write ends the run; effects written in earlier passes are not removed.
        if (!engine::FileSystem::WriteAtomic(path, bytes)) {
            std::fprintf(stderr, "sounds: cannot write %s: %s\n", path.c_str(),
                         engine::FileSystem::LastError().c_str());
            return 1;
        }
        // Counts whole files, so each effect adds its 44 header bytes too.
        total += bytes.size();
    }
    std::printf("sounds: %zu effects, %zu bytes in %s\n", sounds::SoundRecipes().size(), total,
                folder.c_str());
    return 0;
}
