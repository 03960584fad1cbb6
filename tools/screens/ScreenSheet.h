#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Texture2D.h"

namespace engine::sdl {
class SdlTextRasterizer;
}

// Many screenshots on one image: each shrunk into a cell of a grid, with a label under it, so a
// whole set of screens can be looked over at a glance.
class ScreenSheet {
public:
    ScreenSheet(int count, int columns, int thumbWidth, int thumbHeight);

    // Shrinks `screen` into cell `index` (keeping its proportions) and writes `label` under it.
    void Place(int index, const engine::Texture2D& screen, const std::string& label,
               engine::sdl::SdlTextRasterizer& text);
    // Marks cell `index` as a screen that could not be read: a red cell with its label.
    void Missing(int index, const std::string& label, engine::sdl::SdlTextRasterizer& text);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<uint8_t>& rgba() const { return rgba_; }

    // `source` resized to `width` x `height` RGBA8 pixels, top row first (each output pixel the
    // average of the source pixels it covers).
    static std::vector<uint8_t> Shrunk(const engine::Texture2D& source, int width, int height);

private:
    struct Cell {
        int x, y;
    };
    Cell CellAt(int index) const;
    void Fill(int x, int y, int w, int h, uint32_t rgb);
    void Blit(int x, int y, int w, int h, const std::vector<uint8_t>& pixels);
    void Label(Cell cell, const std::string& label, engine::sdl::SdlTextRasterizer& text);

    int columns_, thumbWidth_, thumbHeight_;
    int width_, height_;
    std::vector<uint8_t> rgba_;
};
