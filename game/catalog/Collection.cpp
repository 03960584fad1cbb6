/*
 * Converts a collection to JSON and back, leaving its picture list to the shared record helpers.
 */
#include "game/catalog/Collection.h"

#include <nlohmann/json.hpp>

#include "game/catalog/JsonFields.h"

template <class Json>
void WriteJson(Json& out, const Collection& value) {
    out["name"] = value.name;
    out["urlTheme"] = value.urlTheme;
    out["images"] = JsonFields::WriteRecords<Json>(value.images);
}

template <class Json>
bool ReadJson(const Json& in, Collection& value) {
    bool whole = JsonFields::Read(in, "name", value.name);
    // The read stands left of && so that it runs even after "name" failed; swapped, one bad field
    // would leave the later ones unread.
    whole = JsonFields::Read(in, "urlTheme", value.urlTheme) && whole;
    whole = JsonFields::ReadRecords(in, "images", value.images) && whole;
    return whole;
}

template void WriteJson<nlohmann::ordered_json>(nlohmann::ordered_json&, const Collection&);
template bool ReadJson<nlohmann::ordered_json>(const nlohmann::ordered_json&, Collection&);
