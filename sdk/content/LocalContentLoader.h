#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "sdk/common/WorkerThread.h"
#include "sdk/content/ContentLoader.h"

namespace engine {
class WebRequest;
}

namespace sdk::content {

struct LocalContentLoaderSettings {
    // Where keys are looked up when there is no address: key K is "K.jpg" (or "K.png") in this
    // folder. Empty: the packaged content, "<Paths::dataPath()>/content".
    std::string contentFolder;
    // A content server (the app's --content-url): key K is "<baseUrl>/K.jpg", with or without the
    // trailing slash given. Only http:// and https:// are taken; anything else is refused with an
    // error and the folder above is used. Empty: no server.
    std::string baseUrl;
    // Downloads are kept here and used instead of downloading again, also when offline (the app
    // passes "<user folder>/cache/content"). Empty: no disk cache.
    std::string cacheFolder;
    // Per download, in seconds.
    double connectTimeoutSeconds = 15.0;
    double timeoutSeconds = 60.0;
    // A larger response fails; a 1200 x 1200 picture is well under 1 MB.
    std::uint64_t maxDownloadBytes = 16ull << 20;
};

// What the loader has done so far, for tests and for whoever tunes it.
struct ContentLoaderStats {
    int fileReads = 0;  // picture files read, from the content folder or the disk cache
    int downloads = 0;  // web requests started
    int decodes = 0;    // pictures decoded
};

// The keyed content loader with no account: sprites from the packaged content folder, or from a
// content server through engine::WebRequest with a disk cache. Files are read, checked and decoded
// on a worker thread (through engine::ImageCodec, with its format and size limits, after checking
// that the file is whole); the texture and sprite are made on the main thread. Sprites have their
// pivot in the centre, one pixel per unit, and cover the whole picture.
//
// Requests for a key that is loading share its one read or download. A key that cannot be loaded
// (invalid, unknown, HTTP 404, a failed or damaged download, offline and not cached) completes with
// none and a warning naming the key and the reason; an invalid key touches neither disk nor network.
//
// Destroy it on the main thread: running downloads are aborted, and no completion runs afterwards.
class LocalContentLoader : public ContentLoader {
public:
    explicit LocalContentLoader(LocalContentLoaderSettings settings = {});
    ~LocalContentLoader() override;
    LocalContentLoader(const LocalContentLoader&) = delete;
    LocalContentLoader& operator=(const LocalContentLoader&) = delete;

    Handle LoadSprite(const std::string& key, Completion onDone) override;
    void Release(Handle handle) override;
    bool IsLoaded(const std::string& key) const override;
    int ReferenceCount(const std::string& key) const override;

    // Whether a read or download of `key` is under way.
    bool IsLoading(const std::string& key) const;
    ContentLoaderStats stats() const;
    // Where keys come from, as settled at construction: a folder, or the server's address ending in
    // "/", and the cache folder (empty when none).
    const std::string& contentFolder() const { return contentFolder_; }
    const std::string& baseUrl() const { return baseUrl_; }
    const std::string& cacheFolder() const { return settings_.cacheFolder; }

private:
    struct Counters;
    struct Outcome;
    struct Job;
    struct Request {
        std::string key;
        Completion onDone;
        bool waiting = true;   // its completion has not run yet
        bool holdsRef = true;  // false for an invalid key: nothing to release
    };
    struct Entry {
        std::shared_ptr<engine::Sprite> sprite;  // set once loaded
        int refs = 0;
        std::vector<Handle> waiting;                   // requests made while it loads, in order
        std::shared_ptr<engine::WebRequest> download;  // while downloading
    };

    // Worker thread: they see only the job, never the loader.
    static void LookUp(const Job& job);
    static void DecodeDownload(const Job& job, const std::vector<std::uint8_t>& bytes);
    static void Finish(const Job& job, std::shared_ptr<Outcome> outcome);

    Job MakeJob(const std::string& key) const;
    void StartDownload(const std::string& key);
    void OnDownloaded(const std::string& key, const engine::WebRequest& request);
    void OnLoadFinished(const std::string& key, const std::shared_ptr<Outcome>& outcome);
    void Fail(const std::string& key, const std::string& reason);
    void DeliverLater(Handle handle);
    void Deliver(Handle handle);

    const LocalContentLoaderSettings settings_;
    std::string contentFolder_;
    std::string baseUrl_;

    // Main thread only.
    std::map<Handle, Request> requests_;
    std::map<std::string, Entry> entries_;
    Handle nextHandle_ = 1;

    std::shared_ptr<Counters> counters_;
    // Work queued for later holds this weakly: once the loader is gone it answers nobody.
    std::shared_ptr<LocalContentLoader*> self_;
    // Last member: it goes first, so no job of it runs while the rest is torn down.
    WorkerThread worker_;
};

}  // namespace sdk::content
