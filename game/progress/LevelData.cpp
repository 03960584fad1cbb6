#include "game/progress/LevelData.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/catalog/JsonFields.h"
#include "game/catalog/PieceSizes.h"

namespace {
constexpr std::int32_t kSizeCount = PieceSizes::kCount;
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
    whole = JsonFields::Read(in, "size", value.size) && whole;
    whole = JsonFields::Read(in, "totalPiece", value.totalPiece) && whole;
    whole = JsonFields::Read(in, "tiledInPlace", value.tiledInPlace) && whole;
    whole = JsonFields::ReadRecord(in, "imgData", value.imgData) && whole;
    return whole;
}

template void WriteJson<nlohmann::ordered_json>(nlohmann::ordered_json&, const LevelData&);
template bool ReadJson<nlohmann::ordered_json>(const nlohmann::ordered_json&, LevelData&);
