#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// The body a WebRequest received, handed over whole on the main thread when the request completes.
class DownloadHandler {
public:
    const std::vector<std::uint8_t>& data() const { return data_; }
    std::string text() const { return std::string(data_.begin(), data_.end()); }

private:
    friend class WebRequest;
    std::vector<std::uint8_t> data_;
};

}  // namespace engine
