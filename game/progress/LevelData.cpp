/*
 * Checks, measures and serialises the progress of one puzzle board. PiecesPerSide turns a
 * piece-size index into a board width, and MatchesItsBoard holds an entry to that same PieceSizes
 * table. ReadJson takes the values as they come without judging them, so a caller that loads
 * stored text has to run MatchesItsBoard itself.
 */
#include "game/progress/LevelData.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <set>
#include <string_view>

#include "engine/core/Log.h"
#include "game/catalog/JsonFields.h"
#include "game/catalog/PieceSizes.h"

namespace {
constexpr std::int32_t kSizeCount = PieceSizes::kCount;
constexpr std::string_view kPiecePrefix = "TileGameObj_";

// "TileGameObj_<column>_<row>" with both in 0..perSide-1, in plain decimal.
bool IsPieceOf(std::string_view name, std::int32_t perSide) {
    if (!name.starts_with(kPiecePrefix)) return false;
    name.remove_prefix(kPiecePrefix.size());
    const size_t split = name.find('_');
    if (split == std::string_view::npos) return false;
    auto index = [perSide](std::string_view digits) {
        std::int32_t v = -1;
        const char* end = digits.data() + digits.size();
        auto [at, ec] = std::from_chars(digits.data(), end, v);
        // Leading zeros are refused because the duplicate check in MatchesItsBoard compares text,
        // and "05" would pass as a different piece from "5". With 6 pieces a side "5" is accepted,
        // "6" and "05" are not.
        const bool plain = !digits.empty() && (digits.size() == 1 || digits[0] != '0');
        return ec == std::errc() && at == end && plain && v >= 0 && v < perSide;
    };
    return index(name.substr(0, split)) && index(name.substr(split + 1));
}
}  // namespace

bool LevelData::MatchesItsBoard(std::string* why) const {
    auto fail = [why](std::string reason) {
        if (why) *why = std::move(reason);
        return false;
    };
    if (size < 0 || size >= kSizeCount) return fail(engine::Format("piece-size index {0}", size));
    // The index is known to be in range here, so At can be asked; the confirmed count then bounds
    // the piece names below.
    if (totalPiece != PieceSizes::At(size).perSide)
        return fail(engine::Format("{0} pieces a side at size {1}, whose board has {2}", totalPiece, size,
                                   PieceSizes::At(size).perSide));
    // The views point into tiledInPlace, which must not change while the set is in use.
    std::set<std::string_view> seen;
    for (const std::string& name : tiledInPlace) {
        if (!IsPieceOf(name, totalPiece)) return fail("\"" + name + "\" is no piece of its board");
        if (!seen.insert(name).second) return fail("\"" + name + "\" is placed twice");
    }
    return true;
}

// Nine pieces placed on a board of 6 a side give 9 / 36 = 0.25.
float LevelData::getPercent() const {
    // In floating point throughout: a damaged record's huge totalPiece must not overflow.
    float pieces = static_cast<float>(totalPiece) * static_cast<float>(totalPiece);
    return static_cast<float>(tiledInPlace.size()) / pieces;
}

std::int32_t LevelData::PiecesPerSide(std::int32_t sizeIndex) {
    if (sizeIndex < 0 || sizeIndex >= kSizeCount) {
        engine::Log::Error(
            engine::Format("Piece-size index {0} is outside 0-{1}", sizeIndex, kSizeCount - 1));
        // Index 7 becomes 5 and gives 20 pieces a side; -1 becomes 0 and gives 6.
        sizeIndex = std::clamp(sizeIndex, 0, kSizeCount - 1);
    }
    return PieceSizes::At(sizeIndex).perSide;
}

template <class Json>
void WriteJson(Json& out, const LevelData& value) {
    out["url"] = value.url;
    out["size"] = value.size;
    out["totalPiece"] = value.totalPiece;
    out["tiledInPlace"] = value.tiledInPlace;
    Json image = Json::object();
    WriteJson(image, value.imgData);
    out["imgData"] = std::move(image);
}

template <class Json>
bool ReadJson(const Json& in, LevelData& value) {
    bool whole = JsonFields::Read(in, "url", value.url);
    // Read stands before `&& whole` so that a failed field does not keep the later ones from being
    // read.
    whole = JsonFields::Read(in, "size", value.size) && whole;
    whole = JsonFields::Read(in, "totalPiece", value.totalPiece) && whole;
    whole = JsonFields::Read(in, "tiledInPlace", value.tiledInPlace) && whole;
    whole = JsonFields::ReadRecord(in, "imgData", value.imgData) && whole;
    return whole;
}

template void WriteJson<nlohmann::ordered_json>(nlohmann::ordered_json&, const LevelData&);
template bool ReadJson<nlohmann::ordered_json>(const nlohmann::ordered_json&, LevelData&);
