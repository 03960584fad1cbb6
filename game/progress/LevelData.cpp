#include "game/progress/LevelData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/catalog/JsonFields.h"

namespace {
constexpr std::int32_t kBoardUnits = 1200;
constexpr std::int32_t kPieceEdges[] = {200, 150, 120, 100, 80, 60};
constexpr std::int32_t kSizeCount = static_cast<std::int32_t>(std::size(kPieceEdges));
}  // namespace

float LevelData::getPercent() const {
    // In floating point throughout: a damaged record's huge totalPiece must not overflow.
    float pieces = static_cast<float>(totalPiece) * static_cast<float>(totalPiece);
    return static_cast<float>(tiledInPlace.size()) / pieces;
}

std::int32_t LevelData::PiecesPerSide(std::int32_t sizeIndex) {
    if (sizeIndex < 0 || sizeIndex >= kSizeCount) {
        engine::Log::Error(
            engine::Format("Piece-size index {0} is outside 0-{1}", sizeIndex, kSizeCount - 1));
        sizeIndex = std::clamp(sizeIndex, 0, kSizeCount - 1);
    }
    return kBoardUnits / kPieceEdges[sizeIndex];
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
    whole = JsonFields::Read(in, "size", value.size) && whole;
    whole = JsonFields::Read(in, "totalPiece", value.totalPiece) && whole;
    whole = JsonFields::Read(in, "tiledInPlace", value.tiledInPlace) && whole;
    whole = JsonFields::ReadRecord(in, "imgData", value.imgData) && whole;
    return whole;
}

template void WriteJson<nlohmann::ordered_json>(nlohmann::ordered_json&, const LevelData&);
template bool ReadJson<nlohmann::ordered_json>(const nlohmann::ordered_json&, LevelData&);
