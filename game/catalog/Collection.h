#pragma once

#include <string>
#include <vector>

#include "game/catalog/ImageData.h"

// A collection entry of the catalog file, kept as it was read; the collections screen works from
// the category list instead.
class Collection {
public:
    std::string name;
    std::string urlTheme;
    std::vector<ImageData> images;

    friend bool operator==(const Collection&, const Collection&) = default;
};

// JSON form {"name","urlTheme","images"}. Defined for the game's JSON type in Collection.cpp.
template <class Json>
void WriteJson(Json& out, const Collection& value);
template <class Json>
bool ReadJson(const Json& in, Collection& value);
