/*
 * Holds the data and assets folders as process-wide strings behind one mutex, so they can be set
 * and read from different threads. Getters return copies, and the assets folder is worked out on
 * first use if none was set.
 */
#include "engine/storage/Paths.h"

#include <filesystem>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/storage/FileSystem.h"

namespace engine {

namespace {
std::mutex pathsMutex;
std::string persistentPath;
std::string assetsPath;

std::string DefaultDataPath() {
    std::string exeFolder = Paths::ExecutableFolder();
    if (!exeFolder.empty()) {
        std::string next = FileSystem::Combine(exeFolder, "assets");
        if (FileSystem::IsFolder(next)) return next;
    }
    return "./assets";
}
}  // namespace

bool Paths::SetPersistentDataPath(const std::string& folder) {
    {
        std::lock_guard lock(pathsMutex);
        persistentPath = folder;
    }
    // Runs after the lock is released, so slow disk work does not hold up readers of either path.
    if (folder.empty() || FileSystem::CreateFolders(folder)) return true;
    Log::Error(Format("Could not create the data folder {0}: {1}", folder, FileSystem::LastError()));
    return false;
}

std::string Paths::persistentDataPath() {
    std::lock_guard lock(pathsMutex);
    return persistentPath;
}

void Paths::SetDataPath(const std::string& folder) {
    std::lock_guard lock(pathsMutex);
    assetsPath = folder;
}

std::string Paths::dataPath() {
    std::lock_guard lock(pathsMutex);
    // The default is stored once found, so later calls skip the disk check until SetDataPath
    // changes it.
    if (assetsPath.empty()) assetsPath = DefaultDataPath();
    return assetsPath;
}

std::string Paths::ExecutableFolder() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return {};
    return exe.parent_path().string();
}

}  // namespace engine
