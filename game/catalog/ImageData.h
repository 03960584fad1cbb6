#pragma once

#include <string>

// One picture of the catalog. `url` is its identity everywhere (progress records, completed pictures,
// daily assignments, lock marks), so the way it is formed must never change between versions.
class ImageData {
public:
    std::string type;
    std::string url;
    bool isFileLocal = false;
    // type + "_" + name: the key the picture's sprite is loaded by.
    std::string fileName;

    ImageData() = default;
    // A packaged picture's address is always "local/" + fileName, whatever address is given.
    ImageData(std::string type, std::string url, bool isFileLocal, std::string fileName);

    // The part of `url` after its last "/" (the whole of it when it has none).
    static std::string getFileName(const std::string& url);

    friend bool operator==(const ImageData&, const ImageData&) = default;
};

// JSON form {"type","url","isFileLocal","fileName"}, in that order. Defined for the game's JSON type
// in ImageData.cpp. ReadJson is false when a present value had to be ignored.
template <class Json>
void WriteJson(Json& out, const ImageData& value);
template <class Json>
bool ReadJson(const Json& in, ImageData& value);
