#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/core/Vector2.h"

// Where each piece's mask sits in a size's atlas ("Masks/layout_<k>"): its cell index, its rect in
// atlas pixels (lower-left origin) and its pivot. The masks are cut from the atlas by these rects,
// so a rect that leaves the atlas, or a number that is not a number, must never get through.
class PieceMaskLayout {
public:
    struct Piece {
        int index = 0;
        engine::Rect rect;
        engine::Vector2 pivot;
        friend bool operator==(const Piece& a, const Piece& b) {
            return a.index == b.index && a.rect.x == b.rect.x && a.rect.y == b.rect.y &&
                   a.rect.width == b.rect.width && a.rect.height == b.rect.height && a.pivot.x == b.pivot.x &&
                   a.pivot.y == b.pivot.y;
        }
    };

    // The usable entries of a layout for `cells` pieces cut from an atlas of the given size, in file
    // order. None when the text does not describe pieces at all (`error` says why); an entry that
    // is not usable (an index outside 0..cells-1, a rect outside the atlas or empty, a pivot that is
    // not a finite number) is skipped and counted in `skipped`.
    static std::optional<std::vector<Piece>> Parse(std::string_view text, std::size_t cells, int atlasWidth,
                                                   int atlasHeight, std::string& error, std::size_t& skipped);
    // A layout holding just these entries ({"pieces": [...]}), as Parse reads it.
    static std::string ToJson(const std::vector<Piece>& pieces);
};
