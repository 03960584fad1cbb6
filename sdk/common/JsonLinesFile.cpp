#include "sdk/common/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/core/Log.h"

namespace sdk {

namespace {

// Appends only to a regular file: anything else standing at the path (a named pipe would block
// the open until a reader came) is refused with EINVAL.
std::FILE* OpenForAppend(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return nullptr;
    }
    std::FILE* file = ::fdopen(fd, "ab");
    if (!file) ::close(fd);
    return file;
}

}  // namespace

JsonLinesFile::JsonLinesFile(std::string path) : path_(std::move(path)) {}

JsonLinesFile::~JsonLinesFile() {
    if (file_) std::fclose(file_);
}

bool JsonLinesFile::Append(std::string_view jsonObject) {
    std::lock_guard lock(mutex_);
    if (!file_) file_ = OpenForAppend(path_);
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
