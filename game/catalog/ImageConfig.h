#pragma once

#include <string>

// One picture type of the catalog file: the names of its packaged and of its remote pictures.
class ImageConfig {
public:
    std::string type;
    // Comma-separated names; either may be empty.
    std::string local;
    std::string store;

    friend bool operator==(const ImageConfig&, const ImageConfig&) = default;
};

// JSON form {"type","local","store"}. Defined for the game's JSON type in ImageConfig.cpp.
template <class Json>
void WriteJson(Json& out, const ImageConfig& value);
template <class Json>
bool ReadJson(const Json& in, ImageConfig& value);
