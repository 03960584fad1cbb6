// Writes the piece masks and shading sprites of every size index into <out>/Masks/:
//   mask_<k>.png    grey levels (8-bit, paletted): how much of each pixel the piece covers
//   shade_<k>.png   bevel and drop shadow, straight alpha, drawn over the piece
//   layout_<k>.json where each piece's sprites are in the two atlases
// Usage: masks --out DIR [--size K] [--sheet FILE.png]
//   --size K      only size index K
//   --sheet FILE  also write a contact sheet of size K (0 when --size is not given)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "ContactSheet.h"
#include "MaskAtlas.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"
#include "game/geometry/PieceMaskSet.h"
#include "game/geometry/Tile.h"

namespace {

struct Options {
    std::string out;
    int size = -1;
    std::string sheet;
};

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) {
            options.out = argv[++i];
        } else if (arg == "--sheet" && hasValue) {
            options.sheet = argv[++i];
        } else if (arg == "--size" && hasValue) {
            char* end = nullptr;
            const long k = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || k < 0 || k >= static_cast<long>(Puzzle::Tile::size.size())) return false;
            options.size = static_cast<int>(k);
        } else {
            return false;
        }
    }
    return !options.out.empty();
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& png) {
    if (png.empty() || !engine::FileSystem::WriteAtomic(path, std::span<const uint8_t>(png))) {
        std::fprintf(stderr, "masks: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool WritePng(const std::string& path, int width, int height, std::vector<uint8_t> rgba) {
    const engine::Texture2D texture(width, height, std::move(rgba));
    return WriteBytes(path, texture.EncodeToPNG());
}

// A quarter of the RGBA file's pixels to decode: the game loads it straight into one byte a pixel.
bool WriteGreyPng(const std::string& path, int width, int height, const std::vector<uint8_t>& grey) {
    return WriteBytes(path, engine::sdl::EncodeGreyPNG(width, height, grey));
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        std::fprintf(stderr, "usage: masks --out DIR [--size K] [--sheet FILE.png]\n");
        return 2;
    }
    engine::sdl::InstallSdlImageCodec();
    const std::string folder = engine::FileSystem::Combine(options.out, "Masks");
    if (!engine::FileSystem::CreateFolders(folder)) {
        std::fprintf(stderr, "masks: cannot create %s\n", folder.c_str());
        return 1;
    }
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());

    const int first = options.size >= 0 ? options.size : 0;
    const int last = options.size >= 0 ? options.size : static_cast<int>(Puzzle::Tile::size.size()) - 1;
    const int sheetSize = options.size >= 0 ? options.size : 0;
    const int jobs = last - first + 1;
    std::vector<std::string> reports(static_cast<size_t>(jobs));
    std::atomic<bool> failed{false};

    // One job per size: encoding the PNGs is the slow part and runs on one thread each, so the
    // sizes go side by side. Every file depends only on its size, whatever the thread count.
    auto job = [&](int k) {
        const auto start = std::chrono::steady_clock::now();
        const PieceMaskSet set(k);
        const std::string name = std::to_string(k);
        const unsigned threads = std::max(1u, cores / static_cast<unsigned>(jobs));
        MaskAtlas atlas = MaskAtlas::Build(set, "Masks/mask_" + name, "Masks/shade_" + name, threads);
        const auto built = std::chrono::steady_clock::now();

        bool ok = true;
        if (!options.sheet.empty() && k == sheetSize) {
            ContactSheet sheet = ContactSheet::Render(set, atlas);
            ok = WritePng(options.sheet, sheet.width, sheet.height, std::move(sheet.rgba));
        }
        ok = ok &&
             WriteGreyPng(engine::FileSystem::Combine(folder, "mask_" + name + ".png"), atlas.width,
                          atlas.height, atlas.mask) &&
             WritePng(engine::FileSystem::Combine(folder, "shade_" + name + ".png"), atlas.width,
                      atlas.height, std::move(atlas.shade)) &&
             engine::FileSystem::WriteAtomic(engine::FileSystem::Combine(folder, "layout_" + name + ".json"),
                                             std::string_view(atlas.layoutJson));
        if (!ok) {
            failed = true;
            return;
        }
        auto ms = [](auto from, auto to) {
            return static_cast<long long>(
                std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count());
        };
        char line[200];
        std::snprintf(
            line, sizeof line,
            "masks: size %d: %d pieces of %d px in %d x %d atlases, built in %lld ms, written in %lld ms", k,
            set.numTile() * set.numTile(), set.spriteSize(), atlas.width, atlas.height, ms(start, built),
            ms(built, std::chrono::steady_clock::now()));
        reports[static_cast<size_t>(k - first)] = line;
    };
    std::atomic<int> next{first};
    auto worker = [&] {
        for (int k = next++; k <= last; k = next++) job(k);
    };
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < std::min(cores, static_cast<unsigned>(jobs)); ++t) pool.emplace_back(worker);
    worker();
    for (auto& t : pool) t.join();

    if (failed) {
        std::fprintf(stderr, "masks: could not write every file into %s\n", folder.c_str());
        return 1;
    }
    for (const std::string& report : reports) std::printf("%s\n", report.c_str());
    return 0;
}
