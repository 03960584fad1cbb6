/*
 * Maps a picture type's three texts to JSON and back; a failed field makes the read return false,
 * but the others are still read.
 */
#include "game/catalog/ImageConfig.h"

#include <nlohmann/json.hpp>

#include "game/catalog/JsonFields.h"

template <class Json>
void WriteJson(Json& out, const ImageConfig& value) {
    out["type"] = value.type;
    out["local"] = value.local;
    out["store"] = value.store;
}

template <class Json>
bool ReadJson(const Json& in, ImageConfig& value) {
    bool whole = JsonFields::Read(in, "type", value.type);
    whole = JsonFields::Read(in, "local", value.local) && whole;
    whole = JsonFields::Read(in, "store", value.store) && whole;
    return whole;
}

// The template bodies are visible only here, so other sources can link only against this JSON
// type.
template void WriteJson<nlohmann::ordered_json>(nlohmann::ordered_json&, const ImageConfig&);
template bool ReadJson<nlohmann::ordered_json>(const nlohmann::ordered_json&, ImageConfig&);
