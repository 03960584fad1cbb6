/*
 * Converts between layout JSON and a list of pieces, checking each number before it is narrowed to
 * int or float. Parse gives up on the whole text only when the outer object or its list is wrong;
 * a bad entry is dropped and counted while the rest go on. ToJson writes the same three keys that
 * Parse reads.
 */
#include "game/scenes/PieceMaskLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

// A number that fits a float and is one; the layout's tool writes nothing else.
bool ReadFloat(const Json& value, float& out) {
    if (!value.is_number()) return false;
    const double v = value.get<double>();
    // Tested while still a double, because narrowing a value out of float's range is undefined:
    // 1e39 is valid JSON but is refused here.
    if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(v);
    return true;
}

// The array must have exactly `count` numbers. A failure part way leaves earlier elements of `out`
// written, so use them only after true.
bool ReadFloats(const Json& object, const char* key, float* out, std::size_t count) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array() || it->size() != count) return false;
    for (std::size_t i = 0; i < count; ++i)
        if (!ReadFloat((*it)[i], out[i])) return false;
    return true;
}

// A whole number below `cells`; a fractional or huge one is never an index (converting it would
// not even be defined).
bool ReadIndex(const Json& object, std::size_t cells, int& out) {
    const auto it = object.find("index");
    if (it == object.end() || !it->is_number_integer()) return false;
    // The parser stores non-negative integers as unsigned and negative ones as signed. The
    // comparison is made in 64 bits, before the cast: 4294967296 cut down to an int could pass for
    // cell 0.
    if (it->is_number_unsigned()) {
        const std::uint64_t v = it->get<std::uint64_t>();
        if (v >= cells) return false;
        out = static_cast<int>(v);
        return true;
    }
    const std::int64_t v = it->get<std::int64_t>();
    if (v < 0 || static_cast<std::uint64_t>(v) >= cells) return false;
    out = static_cast<int>(v);
    return true;
}

}  // namespace

std::optional<std::vector<PieceMaskLayout::Piece>> PieceMaskLayout::Parse(std::string_view text,
                                                                          std::size_t cells, int atlasWidth,
                                                                          int atlasHeight, std::string& error,
                                                                          std::size_t& skipped) {
    skipped = 0;
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    const Json layout = Json::parse(text.begin(), text.end(), nullptr, false);
    if (layout.is_discarded() || !layout.is_object()) {
        error = "it is not a JSON object";
        return std::nullopt;
    }
    const auto list = layout.find("pieces");
    if (list == layout.end() || !list->is_array()) {
        error = "it has no list of pieces";
        return std::nullopt;
    }
    // Cells are indexed by int everywhere else.
    cells = std::min<std::size_t>(cells, static_cast<std::size_t>(std::numeric_limits<int>::max()));
    std::vector<Piece> pieces;
    for (const Json& entry : *list) {
        Piece piece;
        float r[4], p[2];
        // `r` and `p` start uninitialised; the bounds test below reads `r` only once every read
        // has succeeded.
        const bool read = entry.is_object() && ReadIndex(entry, cells, piece.index) &&
                          ReadFloats(entry, "rect", r, 4) && ReadFloats(entry, "pivot", p, 2);
        // In doubles: a float sum could round a rect that pokes out back inside.
        const bool inside = read && r[0] >= 0 && r[1] >= 0 && r[2] > 0 && r[3] > 0 &&
                            double{r[0]} + r[2] <= atlasWidth && double{r[1]} + r[3] <= atlasHeight;
        // Touching the edge is allowed: in an atlas 1880 wide, x 1800 with width 80 passes and
        // width 81 is skipped.
        if (!inside) {
            ++skipped;
            continue;
        }
        piece.rect = {r[0], r[1], r[2], r[3]};
        piece.pivot = {p[0], p[1]};
        // Repeated indices are all kept; LoadSprites in PiecePrefabs.cpp lets the last one win.
        pieces.push_back(piece);
    }
    return pieces;
}

std::string PieceMaskLayout::ToJson(const std::vector<Piece>& pieces) {
    // Made an array explicitly, so that no pieces gives an empty list, which Parse accepts, rather
    // than null, which it rejects.
    Json list = Json::array();
    for (const Piece& p : pieces)
        list.push_back({{"index", p.index},
                        {"rect", {p.rect.x, p.rect.y, p.rect.width, p.rect.height}},
                        {"pivot", {p.pivot.x, p.pivot.y}}});
    return Json{{"pieces", std::move(list)}}.dump();
}
