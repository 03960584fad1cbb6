#include "sdk/common/JsonLinesFile.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace sdk {

JsonLinesFile::JsonLinesFile(std::string path) : path_(std::move(path)) {}

JsonLinesFile::~JsonLinesFile() {
    if (file_) std::fclose(file_);
}

bool JsonLinesFile::Append(std::string_view jsonObject) {
    std::lock_guard lock(mutex_);
    if (!file_) file_ = std::fopen(path_.c_str(), "ab");
    bool ok = file_ != nullptr;
    if (ok) {
        ok = std::fwrite(jsonObject.data(), 1, jsonObject.size(), file_) == jsonObject.size() &&
             std::fputc('\n', file_) != EOF && std::fflush(file_) == 0;
    }
    if (!ok && !warned_) {
        warned_ = true;
        engine::Log::Warning(engine::Format("cannot write {0}: {1}", path_, std::strerror(errno)));
    }
    return ok;
}

}  // namespace sdk
