/*
 * Writes a group as {} rather than leaving the value null; the reader accepts whatever JSON it is
 * handed.
 */
#include "game/catalog/GroupData.h"

#include <nlohmann/json.hpp>

template <class Json>
void WriteJson(Json& out, const GroupData&) {
    out = Json::object();
}

template <class Json>
bool ReadJson(const Json&, GroupData&) {
    return true;
}

template void WriteJson<nlohmann::ordered_json>(nlohmann::ordered_json&, const GroupData&);
template bool ReadJson<nlohmann::ordered_json>(const nlohmann::ordered_json&, GroupData&);
