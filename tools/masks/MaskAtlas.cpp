/*
 * Renders the mask and shading sprites of a piece set into two byte atlases and describes them in
 * JSON. Build() sizes both atlases for an n by n grid of sprites, then lets its threads claim
 * cells from a shared counter; each cell is computed, converted to bytes and placed by Blit().
 * Once the threads have joined, Layout() writes the description from the set and the atlas size
 * alone. Blit() and the rects in Layout() both place cell (x, y) at (x * s, y * s) from the lower
 * left, so a change to one needs the same change in the other.
 */
#include "MaskAtlas.h"

#include <atomic>
#include <cmath>
#include <cstddef>
#include <nlohmann/json.hpp>
#include <thread>

#include "game/geometry/PieceMaskSet.h"
#include "game/geometry/Tile.h"
#include "game/utility/EnumUtility.h"

using Puzzle::Tile;

namespace {

// Rounds to the nearest step, so 0.5 becomes 128. fmax() returns its other argument when given a
// NaN, so a NaN becomes 0.
uint8_t Quantize(float v) {
    return static_cast<uint8_t>(std::lround(std::fmin(std::fmax(v, 0.f), 1.f) * 255.f));
}

// Copies one sprite (bottom row first) into the atlas buffer (top row first, `bpp` bytes a pixel)
// at atlas pixel (left, bottom), lower-left origin.
template <class PixelFn>
void Blit(std::vector<uint8_t>& atlas, int atlasWidth, int atlasHeight, int left, int bottom, int size,
          size_t bpp, PixelFn pixel) {
    for (int y = 0; y < size; ++y) {
        // Flips from lower-left coordinates to the stored row: in an atlas 300 high, the bottom
        // row of a sprite placed at bottom = 100 goes to row 199.
        const int row = atlasHeight - 1 - (bottom + y);
        uint8_t* out =
            atlas.data() +
            (static_cast<size_t>(row) * static_cast<size_t>(atlasWidth) + static_cast<size_t>(left)) * bpp;
        for (int x = 0; x < size; ++x, out += bpp) pixel(x, y, out);
    }
}

std::string Layout(const PieceMaskSet& set, int width, int height, const std::string& maskPath,
                   const std::string& shadePath) {
    const int n = set.numTile();
    const int s = set.spriteSize();
    // The pivot is the cell's lower-left corner as a fraction of the sprite: a margin of 30 in a
    // sprite of 160 gives 0.1875. cellOffset holds the same point in pixels.
    const double pivot = static_cast<double>(set.margin()) / s;  // the same on both axes
    nlohmann::ordered_json layout;
    layout["sizeIndex"] = set.sizeIndex();
    layout["tileSize"] = set.tileSize();
    layout["numTile"] = n;
    layout["seed"] = set.seed();
    layout["mask"] = maskPath;
    layout["shading"] = shadePath;
    layout["atlasWidth"] = width;
    layout["atlasHeight"] = height;
    layout["pixelsPerUnit"] = 1;
    layout["spriteSize"] = s;
    layout["rectOrigin"] = "lowerLeft";
    layout["shadingBlend"] = "alpha";
    nlohmann::ordered_json pieces = nlohmann::ordered_json::array();
    for (int x = 0; x < n; ++x) {
        for (int y = 0; y < n; ++y) {
            nlohmann::ordered_json piece;
            piece["index"] = set.edges().IndexOf(x, y);
            piece["x"] = x;
            piece["y"] = y;
            piece["rect"] = {x * s, y * s, s, s};
            piece["pivot"] = {pivot, pivot};
            piece["cellOffset"] = {set.margin(), set.margin()};
            nlohmann::ordered_json edges;
            const auto& kinds = set.edges().EdgesOf(x, y);
            // Keys and values are the names EnumUtility reports, so renaming an enumerator changes
            // the file format.
            for (const auto& dir : vantor::EnumUtility::Entries<Tile::Direction>())
                edges[std::string(dir.name)] =
                    std::string(vantor::EnumUtility::GetName(kinds[static_cast<size_t>(dir.value)]));
            piece["edges"] = edges;
            pieces.push_back(piece);
        }
    }
    // One line per field and per piece: small, and a change to one piece shows as one line.
    std::string text = "{\n";
    // Each field can end in a comma because "pieces" always follows. In the list below the last
    // piece must go without one, as JSON allows no trailing comma.
    for (const auto& [key, value] : layout.items()) text += " \"" + key + "\": " + value.dump() + ",\n";
    text += " \"pieces\": [\n";
    for (size_t i = 0; i < pieces.size(); ++i)
        text += "  " + pieces[i].dump() + (i + 1 < pieces.size() ? ",\n" : "\n");
    text += " ]\n}\n";
    return text;
}

}  // namespace

MaskAtlas MaskAtlas::Build(const PieceMaskSet& set, const std::string& maskPath, const std::string& shadePath,
                           unsigned threads) {
    const int n = set.numTile();
    const int s = set.spriteSize();
    MaskAtlas atlas;
    atlas.width = atlas.height = n * s;
    const size_t pixels = static_cast<size_t>(atlas.width) * static_cast<size_t>(atlas.height);
    // The mask is a single channel: the game reads it as the alpha of a white picture.
    atlas.mask.assign(pixels, 0);
    atlas.shade.assign(pixels * 4, 0);

    // Cells are independent and write disjoint rectangles, so any split gives the same bytes.
    std::atomic<int> next{0};
    auto work = [&] {
        // Each fetch hands out an index once, whichever thread asks. Columns come first: with n =
        // 4, index 6 is x = 1, y = 2. All threads share `set`, so Mask() and Shading() must stay
        // callable at the same time.
        for (int i = next++; i < n * n; i = next++) {
            const int x = i / n, y = i % n;
            const CoverageMap mask = set.Mask(x, y);
            const std::vector<engine::Color32> shade = set.Shading(x, y, mask);
            Blit(atlas.mask, atlas.width, atlas.height, x * s, y * s, s, 1,
                 [&](int px, int py, uint8_t* out) { out[0] = Quantize(mask.At(px, py)); });
            Blit(atlas.shade, atlas.width, atlas.height, x * s, y * s, s, 4,
                 [&](int px, int py, uint8_t* out) {
                     const engine::Color32 c =
                         shade[static_cast<size_t>(py) * static_cast<size_t>(s) + static_cast<size_t>(px)];
                     out[0] = c.r;
                     out[1] = c.g;
                     out[2] = c.b;
                     out[3] = c.a;
                 });
        }
    };
    std::vector<std::thread> pool;
    // The calling thread works too, so only threads - 1 are started; a count of 0 or 1 starts
    // none.
    for (unsigned t = 1; t < threads; ++t) pool.emplace_back(work);
    work();
    // The workers hold references to this function's locals, so they must finish before the atlas
    // is returned.
    for (auto& t : pool) t.join();

    atlas.layoutJson = Layout(set, atlas.width, atlas.height, maskPath, shadePath);
    return atlas;
}
