#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <string_view>

namespace sdk {

// An append-only log of one JSON object a line, shared by the services that record what the game
// told them (analytics events, ad revenue). Each line is written whole and flushed at once, so a
// killed process loses at most the line being written. Safe to call from any thread.
class JsonLinesFile {
public:
    explicit JsonLinesFile(std::string path);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // `jsonObject` is one serialized object without line breaks. False (and one logged warning)
    // when the file cannot be written; the service goes on without it.
    bool Append(std::string_view jsonObject);
    const std::string& path() const { return path_; }

private:
    std::string path_;
    std::mutex mutex_;
    std::FILE* file_ = nullptr;
    bool warned_ = false;
};

}  // namespace sdk
