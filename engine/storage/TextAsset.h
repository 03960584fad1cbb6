#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

// A packaged file read as it is: `name` is the file name without its extension, `text` and `bytes`
// are the same content.
class TextAsset : public Object {
  public:
    TextAsset() = default;
    TextAsset(std::string assetName, std::vector<std::uint8_t> content)
        : Object(std::move(assetName)), text(content.begin(), content.end()), bytes(std::move(content)) {}

    std::string text;
    std::vector<std::uint8_t> bytes;
};

}  // namespace engine
