/*
 * Builds catalog picture records and maps them to and from JSON. The templates are instantiated at
 * the end for nlohmann::ordered_json, which keeps keys in insertion order, so the order of the
 * writes is the order of the output.
 */
#include "game/catalog/ImageData.h"

#include <nlohmann/json.hpp>

#include "game/catalog/JsonFields.h"

ImageData::ImageData(std::string type_, std::string url_, bool isFileLocal_, std::string fileName_)
    : type(std::move(type_)),
      url(std::move(url_)),
      isFileLocal(isFileLocal_),
      fileName(std::move(fileName_)) {
    // Reads the member, because the parameter `fileName_` has already been moved from.
    if (isFileLocal) url = "local/" + fileName;
}

std::string ImageData::getFileName(const std::string& url) {
    auto slash = url.rfind('/');
    return slash == std::string::npos ? url : url.substr(slash + 1);
}

template <class Json>
void WriteJson(Json& out, const ImageData& value) {
    out["type"] = value.type;
    out["url"] = value.url;
    out["isFileLocal"] = value.isFileLocal;
    out["fileName"] = value.fileName;
}

template <class Json>
bool ReadJson(const Json& in, ImageData& value) {
    bool whole = JsonFields::Read(in, "type", value.type);
    // The read stands left of `&& whole` so that an earlier bad field cannot short-circuit it.
    whole = JsonFields::Read(in, "url", value.url) && whole;
    whole = JsonFields::Read(in, "isFileLocal", value.isFileLocal) && whole;
    whole = JsonFields::Read(in, "fileName", value.fileName) && whole;
    return whole;
}

template void WriteJson<nlohmann::ordered_json>(nlohmann::ordered_json&, const ImageData&);
template bool ReadJson<nlohmann::ordered_json>(const nlohmann::ordered_json&, ImageData&);
