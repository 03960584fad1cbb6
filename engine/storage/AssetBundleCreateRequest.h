#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Wait.h"

namespace engine {

class AssetBundle;

// A bundle file being read off the main thread (AssetBundle::LoadFromFileAsync).
//
//     auto request = AssetBundle::LoadFromFileAsync(path);
//     Wait loaded = request->Done();                 // in a Routine
//     co_await loaded;
//     if (request->assetBundle()) ...
//
// isDone, the bundle and the error change only on the main thread, when the worker's result is
// delivered at the start of a frame; progress may be read at any time.
class AssetBundleCreateRequest : public std::enable_shared_from_this<AssetBundleCreateRequest> {
public:
    explicit AssetBundleCreateRequest(std::string path) : path_(std::move(path)) {}
    AssetBundleCreateRequest(const AssetBundleCreateRequest&) = delete;
    AssetBundleCreateRequest& operator=(const AssetBundleCreateRequest&) = delete;

    const std::string& path() const { return path_; }
    bool isDone() const { return done_; }
    // A rough measure: 0 when started, one half once the file is read, 1 once done.
    float progress() const { return progress_.load(std::memory_order_relaxed); }
    // The bundle once done; null when the file could not be loaded (see error).
    const std::shared_ptr<AssetBundle>& assetBundle() const { return bundle_; }
    const std::string& error() const { return error_; }

    // A wait that ends once the request is done; it keeps the request alive while awaited.
    Wait Done();

private:
    friend class AssetBundle;
    void Start();
    static void Work(std::shared_ptr<AssetBundleCreateRequest> request);
    void Finish(std::shared_ptr<AssetBundle> bundle, std::string error);

    std::string path_;
    std::atomic<float> progress_{0.f};
    bool done_ = false;
    std::shared_ptr<AssetBundle> bundle_;
    std::string error_;
};

}  // namespace engine
