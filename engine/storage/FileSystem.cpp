/*
 * Reads, lists, links, deletes and atomically replaces files through POSIX calls and
 * std::filesystem, turning failures into plain return values. Failing operations pass through
 * Fail, which stores a message for the calling thread and returns false, so a caller reads
 * LastError after a false or absent result. Writes go to a uniquely named temp file beside the
 * target, which is then renamed over it; LinkOrCopy follows the same pattern with a hard link and
 * falls back to WriteAtomic. The fault hook is process-wide and guarded by a mutex, while the
 * error text is per thread.
 */
#include "engine/storage/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

namespace engine {

namespace fs = std::filesystem;

namespace {

std::mutex hookMutex;
FileSystem::FaultHook faultHook;
std::atomic<unsigned> tempCounter{0};
// Success does not clear this, so it means something only right after a call on the same thread
// has failed.
thread_local std::string lastError;

bool Fail(const std::string& what, int err) {
    lastError = what + ": " + std::strerror(err);
    return false;
}

bool Fail(const std::string& what, const std::error_code& ec) {
    lastError = what + ": " + ec.message();
    return false;
}

// True when the test hook asks this stage to fail.
bool Injected(WriteStage stage) {
    FileSystem::FaultHook hook;
    {
        // The hook is copied under the lock but called outside it, so a hook may itself call
        // SetWriteFaultHook without deadlocking.
        std::lock_guard lock(hookMutex);
        hook = faultHook;
    }
    if (!hook || !hook(stage)) return false;
    lastError = std::string(WriteStageName(stage)) + ": injected failure";
    return true;
}

// The pid separates processes and the counter separates calls within one: pid 4120 writing
// prefs.json for the first time gets "prefs.json.tmp-4120-0". Keeping the target's folder keeps
// both names on one file system, which rename needs.
std::string TempNameFor(const std::string& target) {
    return target + FileSystem::TempMarker() + std::to_string(::getpid()) + "-" +
           std::to_string(tempCounter.fetch_add(1));
}

// "saves/prefs.json" gives "saves"; a bare "prefs.json" gives ".", since an empty name could not
// be opened for syncing.
std::string FolderOf(const std::string& path) {
    std::string parent = fs::path(path).parent_path().string();
    return parent.empty() ? std::string(".") : parent;
}

bool WriteAll(int fd, const std::uint8_t* data, size_t size) {
    while (size > 0) {
        // write may accept fewer bytes than asked, so the loop moves on by what was taken. A
        // signal arriving before anything was written (EINTR) just means trying again.
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Fail("open folder " + folder, errno);
    bool ok = ::fsync(fd) == 0;
    // Saved before close, which may overwrite errno.
    int err = errno;
    ::close(fd);
    return ok || Fail("fsync folder " + folder, err);
}

}  // namespace

const char* WriteStageName(WriteStage stage) {
    switch (stage) {
        case WriteStage::Open:
            return "open";
        case WriteStage::Write:
            return "write";
        case WriteStage::Sync:
            return "fsync";
        case WriteStage::Rename:
            return "rename";
        case WriteStage::SyncFolder:
            return "fsync folder";
    }
    return "?";
}

std::optional<std::vector<std::uint8_t>> FileSystem::ReadBytes(const std::string& path) {
    // Non-blocking, so a named pipe left where a file should be is refused below instead of
    // waiting forever for a writer; regular files read the same either way.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        Fail("open " + path, errno);
        return std::nullopt;
    }
    struct stat st {};
    // Picks the error to report: fstat's own, EISDIR for a folder, 0 for a regular file, and
    // EINVAL for anything else, such as a pipe or device.
    int statErr = ::fstat(fd, &st) != 0 ? errno
                  : S_ISDIR(st.st_mode) ? EISDIR
                  : S_ISREG(st.st_mode) ? 0
                                        : EINVAL;
    if (statErr != 0) {
        Fail("read " + path, statErr);
        ::close(fd);
        return std::nullopt;
    }
    std::vector<std::uint8_t> out;
    // The size is only a hint for the allocation. The loop reads until end of file, so a file that
    // grows or shrinks meanwhile is still read to its actual end.
    out.reserve(static_cast<size_t>(st.st_size));
    std::uint8_t buffer[64 * 1024];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("read " + path, errno);
            ::close(fd);
            return std::nullopt;
        }
        out.insert(out.end(), buffer, buffer + n);
    }
    ::close(fd);
    return out;
}

std::optional<std::string> FileSystem::ReadText(const std::string& path) {
    auto bytes = ReadBytes(path);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

bool FileSystem::Exists(const std::string& path) {
    std::error_code ec;
    // Looks at the link itself, so a dangling symbolic link counts as existing. Delete relies on
    // this to notice one that was not removed. IsFile and IsFolder follow links instead.
    return fs::exists(fs::symlink_status(path, ec));
}

bool FileSystem::IsFile(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

bool FileSystem::IsFolder(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::vector<std::string> FileSystem::List(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder, ec);
    if (ec) {
        Fail("list " + folder, ec);
        return names;
    }
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) break;
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

bool FileSystem::CreateFolders(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // Judged by the outcome rather than by ec, so a folder that was already there counts as
    // success.
    if (IsFolder(path)) return true;
    return ec ? Fail("create folder " + path, ec) : Fail("create folder " + path, ENOTDIR);
}

bool FileSystem::Delete(const std::string& path, bool recursive) {
    std::error_code ec;
    if (recursive)
        fs::remove_all(path, ec);
    else
        fs::remove(path, ec);
    if (!Exists(path)) return true;
    return ec ? Fail("delete " + path, ec) : Fail("delete " + path, ENOTEMPTY);
}

bool FileSystem::Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    return Fail("rename " + from + " to " + to, errno);
}

bool FileSystem::LinkOrCopy(const std::string& from, const std::string& to) {
    // link refuses an existing target, so the link is made under a temp name and renamed over `to`
    // in one step.
    std::string temp = TempNameFor(to);
    if (::link(from.c_str(), temp.c_str()) != 0) {
        int err = errno;
        // With the source or the target's folder missing, a copy would fail too.
        if (err == ENOENT) return Fail("link " + from, err);
        // No hard links here (some mounted or removable file systems): copy instead.
        auto bytes = ReadBytes(from);
        return bytes && WriteAtomic(to, *bytes);
    }
    bool ok = ::rename(temp.c_str(), to.c_str()) == 0;
    int err = errno;
    // When `to` already is a link to the same file, rename succeeds without removing the temp name.
    ::unlink(temp.c_str());
    return ok || Fail("rename " + temp + " to " + to, err);
}

bool FileSystem::WriteAtomic(const std::string& path, std::string_view data) {
    return WriteAtomic(path, std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size()));
}

bool FileSystem::WriteAtomic(const std::string& path, std::span<const std::uint8_t> data) {
    if (Injected(WriteStage::Open)) return false;
    std::string temp;
    int fd = -1;
    // A name left by a dead process with a recycled pid may be in the way; pick the next one.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = TempNameFor(path);
        // O_EXCL makes open fail with EEXIST rather than reuse somebody else's file. Only that
        // error is worth another name; others end the loop at once.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) return Fail("create " + temp, errno);

    // Shared exit for failures before the rename has succeeded: closes the descriptor if still
    // open, removes the temp file and returns false. An err of 0 means Injected has already stored
    // the message, which must not be overwritten.
    auto abandon = [&](const std::string& what, int err) {
        if (fd >= 0) ::close(fd);
        ::unlink(temp.c_str());
        return err ? Fail(what, err) : false;
    };

    if (Injected(WriteStage::Write)) {
        // Behave like a disk that filled up halfway: part of the data reaches the temp file.
        WriteAll(fd, data.data(), data.size() / 2);
        return abandon("", 0);
    }
    if (!WriteAll(fd, data.data(), data.size())) return abandon("write " + temp, errno);

    if (Injected(WriteStage::Sync)) return abandon("", 0);
    // The data must be on disk before the rename; otherwise a power cut could leave the new name
    // pointing at incomplete contents.
    if (::fsync(fd) != 0) return abandon("fsync " + temp, errno);
    int closed = ::close(fd);
    // Marks the descriptor as gone even when close failed, so abandon does not close a number that
    // another thread may have been given since.
    fd = -1;
    if (closed != 0) return abandon("close " + temp, errno);

    if (Injected(WriteStage::Rename)) return abandon("", 0);
    if (::rename(temp.c_str(), path.c_str()) != 0) return abandon("rename " + temp + " to " + path, errno);

    // No abandon from here on: the temp name no longer exists and the target already holds the new
    // data.
    if (Injected(WriteStage::SyncFolder)) return false;
    return SyncFolder(FolderOf(path));
}

const char* FileSystem::TempMarker() {
    return ".tmp-";
}

void FileSystem::SetWriteFaultHook(FaultHook hook) {
    std::lock_guard lock(hookMutex);
    faultHook = std::move(hook);
}

std::string FileSystem::LastError() {
    return lastError;
}

std::string FileSystem::Combine(std::string_view a, std::string_view b) {
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    while (a.size() > 1 && a.back() == '/') a.remove_suffix(1);
    while (!b.empty() && b.front() == '/') b.remove_prefix(1);
    // "a/" and "/b" give "a/b". A lone "/" is kept by the trimming above, so "/" and "b" give "/b"
    // without a second slash.
    std::string out(a);
    if (out.back() != '/') out += '/';
    out += b;
    return out;
}

}  // namespace engine
