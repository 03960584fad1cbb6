/*
 * Turns a relative bundle path into a task that hands over an asset bundle. The constructor
 * resolves the path and stores LoadBundle as DoSomething, which NormalTask starts for each
 * attempt. LoadBundle looks among the bundles already loaded, then checks that the file exists,
 * then reads it with a time limit. It answers through done, where a null result with progress 1
 * ends the attempt without a bundle.
 */
#include "game/resources/LocalAssetTask.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Wait.h"
#include "engine/storage/AssetBundle.h"
#include "engine/storage/AssetBundleCreateRequest.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "game/resources/FileUtility.h"
#include "game/resources/SafePath.h"

namespace vantor {

namespace {
constexpr const char* kOperation = "LocalAssetTask";
}  // namespace

// Shared by every attempt of one task, so a file that stays missing is reported once, not on
// every retry.
struct LocalAssetTask::Attempts {
    bool reported = false;
};

std::string LocalAssetTask::ResolvePath(const std::string& relativePath) {
    if (relativePath.empty()) {
        engine::Log::Warning(std::string(kOperation) + " refused \"\": no bundle path given");
        return "";
    }
    if (!SafePath::CheckName(kOperation, relativePath)) return "";
    const std::string persistent = engine::Paths::persistentDataPath();
    if (!persistent.empty()) {
        auto stored = SafePath::Join(kOperation, persistent, relativePath, GameFolders::Data, true);
        if (stored && engine::FileSystem::IsFile(stored->path)) return stored->path;
    }
    // The packaged path is returned without checking that the file exists; LoadBundle does that on
    // each attempt.
    auto packaged = SafePath::Join(kOperation, engine::Paths::dataPath(), relativePath,
                                   GameFolders::DataAndPackaged, true);
    return packaged ? packaged->path : "";
}

LocalAssetTask::LocalAssetTask(const std::string& relativePath) {
    // Resolved once, so every retry uses the same path and TaskId stays stable.
    const std::string path = ResolvePath(relativePath);
    // A refused path keeps the name it was asked by, so asking again finds this task.
    TaskId = path.empty() ? relativePath : path;
    auto attempts = std::make_shared<Attempts>();
    DoSomething = [path, attempts](Completion done) { return LoadBundle(path, std::move(done), attempts); };
}

engine::Routine LocalAssetTask::LoadBundle(std::string path, Completion done,
                                           std::shared_ptr<Attempts> attempts) {
    const engine::Wait endOfFrame = engine::WaitForEndOfFrame();
    if (!done) {
        co_await endOfFrame;
        co_return;
    }
    if (!path.empty()) {
        for (const std::shared_ptr<engine::AssetBundle>& bundle :
             engine::AssetBundle::GetAllLoadedAssetBundles()) {
            if (!FileUtility::IsSameFile(bundle->name, path)) continue;
            done(bundle, 1.f);
            co_await endOfFrame;
            co_return;
        }
    }
    if (path.empty() || !engine::FileSystem::IsFile(path)) {
        if (!path.empty() && !attempts->reported)
            engine::Log::Warning(engine::Format("{0}: there is no bundle file at \"{1}\"", kOperation,
                                                SafePath::Printable(path)));
        // This is set for an empty path too, whose reason ResolvePath has already logged.
        attempts->reported = true;
        done(nullptr, 1.f);
        co_return;
    }
    std::shared_ptr<engine::AssetBundleCreateRequest> request = engine::AssetBundle::LoadFromFileAsync(path);
    const double deadline = engine::Time::realtimeSinceStartup + loadTimeout;
    // The wait ends at whichever comes first: with the default limit, an attempt started at 100 s
    // gives up at 130 s. The lambda shares ownership of the request, which keeps it alive
    // meanwhile.
    const engine::Wait loaded = engine::WaitUntil(
        [request, deadline] { return request->isDone() || engine::Time::realtimeSinceStartup >= deadline; });
    co_await loaded;
    const engine::Wait pause = engine::WaitForSeconds(1.0);
    if (request->isDone() && request->assetBundle()) {
        done(request->assetBundle(), 1.f);
        co_return;
    }
    // After a timeout the request is still unfinished, so its error is not asked for.
    if (request->isDone() && !attempts->reported) engine::Log::Warning(request->error());
    attempts->reported = true;
    // Not read yet, or not a bundle: the queue asks again, a second from now rather than every frame.
    co_await pause;
    // Progress must be 1 here: NormalTask::Report takes a null result below 1 as mere progress and
    // would leave the task Running.
    done(nullptr, 1.f);
}

}  // namespace vantor
