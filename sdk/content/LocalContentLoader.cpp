/*
 * Loads sprites by key and shares one sprite per key among its requests, counting references. The
 * request and entry maps are touched only on the main thread; reading and decoding run on the
 * worker, which takes a self-contained Job and returns an Outcome through Finish to
 * OnLoadFinished. A folder source needs one such round; a server source tries the disk cache
 * first, and a miss adds a second round through StartDownload, OnDownloaded and DecodeDownload.
 * Success ends in Deliver and failure in Fail, and both take a completion out of its request
 * before calling it, so it runs at most once.
 */
#include "sdk/content/LocalContentLoader.h"

#include <algorithm>
#include <atomic>
#include <optional>
#include <span>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Rect.h"
#include "engine/net/WebRequest.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "sdk/content/ImageFileCheck.h"

namespace sdk::content {

// Jobs share ownership of these, so a job still running after the loader is gone can go on
// counting. They are atomic because the worker increments them while stats reads them on another
// thread.
struct LocalContentLoader::Counters {
    std::atomic<int> fileReads{0};
    std::atomic<int> downloads{0};
    std::atomic<int> decodes{0};
};

// What a look-up on the worker came to: pixels, a download to start, or the reason it failed.
struct LocalContentLoader::Outcome {
    // At most one of the two flags is set. With neither, the load failed and reason says why.
    bool ok = false;
    bool needsDownload = false;
    engine::DecodedImage image;
    std::string reason;
};

// Everything a worker job needs, copied, so that it never reaches into the loader.
struct LocalContentLoader::Job {
    std::string key;
    std::string contentFolder;
    bool fromServer = false;
    std::string cacheFolder;
    std::shared_ptr<Counters> counters;
    // Only the call that Finish posts to the main thread locks this; the worker just passes it
    // along.
    std::weak_ptr<LocalContentLoader*> self;
};

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsServerAddress(std::string_view url) {
    for (std::string_view scheme : {"http://", "https://"})
        if (StartsWithNoCase(url, scheme) && url.size() > scheme.size()) return true;
    return false;
}

// The address without a user name or password, for the log.
std::string Redacted(const std::string& url) {
    const std::size_t authority = url.find("://");
    if (authority == std::string::npos) return url;
    const std::size_t start = authority + 3;
    const std::size_t end = std::min(url.find_first_of("/?#", start), url.size());
    const std::size_t at = url.rfind('@', end - 1);
    if (at == std::string::npos || at < start) return url;
    return url.substr(0, start) + url.substr(at + 1);
}

// A key that failed validation may hold anything; the log gets a short, printable form of it.
std::string Printable(const std::string& key) {
    std::string out;
    for (char c : key.substr(0, ContentLoader::kMaxKeyLength)) {
        const auto u = static_cast<unsigned char>(c);
        out += u >= 0x20 && u < 0x7F ? c : '?';
    }
    if (key.size() > ContentLoader::kMaxKeyLength) out += "...";
    return out;
}

bool DecodePicture(std::span<const std::uint8_t> bytes, std::atomic<int>& decodes, engine::DecodedImage& out,
                   std::string& why) {
    // The check comes before the count, so decodes counts only the files handed to the codec.
    if (!IsCompleteImageFile(bytes, why)) return false;
    ++decodes;
    return engine::ImageCodec::Decode(bytes, out, why);
}

}  // namespace

LocalContentLoader::LocalContentLoader(LocalContentLoaderSettings settings)
    : settings_(std::move(settings)),
      counters_(std::make_shared<Counters>()),
      self_(std::make_shared<LocalContentLoader*>(this)),
      worker_("content loader") {
    contentFolder_ = settings_.contentFolder.empty()
                         ? engine::FileSystem::Combine(engine::Paths::dataPath(), "content")
                         : settings_.contentFolder;
    // A refused address leaves baseUrl_ empty, and an empty baseUrl_ is what makes MakeJob choose
    // the content folder.
    if (!settings_.baseUrl.empty()) {
        if (IsServerAddress(settings_.baseUrl)) {
            baseUrl_ = settings_.baseUrl;
            // StartDownload appends the key directly, so the slash has to be there already.
            if (baseUrl_.back() != '/') baseUrl_ += '/';
        } else {
            engine::Log::Error(engine::Format(
                "ContentLoader: the content address is not an http:// or https:// address; pictures come "
                "from {0} instead",
                contentFolder_));
        }
    }
    if (baseUrl_.empty())
        engine::Log::Info(engine::Format("ContentLoader: pictures from {0}", contentFolder_));
    else
        engine::Log::Info(
            engine::Format("ContentLoader: pictures from {0}, cached in {1}", Redacted(baseUrl_),
                           settings_.cacheFolder.empty() ? "(no cache)" : settings_.cacheFolder));
}

LocalContentLoader::~LocalContentLoader() {
    // An aborted download never calls back; whatever the worker still posts finds the loader gone.
    for (auto& [key, entry] : entries_)
        if (entry.download) entry.download->Abort();
    self_.reset();
}

Handle LocalContentLoader::LoadSprite(const std::string& key, Completion onDone) {
    const Handle handle = nextHandle_++;
    if (!IsValidKey(key)) {
        engine::Log::Warning(engine::Format(
            "ContentLoader: \"{0}\" not loaded: invalid key (1 to {1} letters, digits, '_' or '-')",
            Printable(key), kMaxKeyLength));
        // The last two fields are waiting and holdsRef. A bad key gets no entry and no reference,
        // so Deliver finds no sprite and answers with none at a later frame without involving the
        // worker.
        requests_[handle] = Request{key, std::move(onDone), true, false};
        DeliverLater(handle);
        return handle;
    }

    requests_[handle] = Request{key, std::move(onDone), true, true};
    // try_emplace leaves an existing entry alone and tells whether this call made it. Only the
    // maker posts a look-up, so three quick requests for "1_1" cause one load and wait together in
    // the entry. An entry still loading with no references left is taken up again the same way.
    auto [it, isNew] = entries_.try_emplace(key);
    Entry& entry = it->second;
    ++entry.refs;
    if (entry.sprite) {
        DeliverLater(handle);
    } else {
        entry.waiting.push_back(handle);
        if (isNew) {
            Job job = MakeJob(key);
            worker_.Post([job = std::move(job)] { LookUp(job); });
        }
    }
    return handle;
}

void LocalContentLoader::Release(Handle handle) {
    auto found = requests_.find(handle);
    if (found == requests_.end()) {
        engine::Log::Debug(
            engine::Format("ContentLoader: handle {0} is not in use; nothing to release", handle));
        return;
    }
    // Removing the request is what cancels a pending completion: Deliver and Fail look the handle
    // up and skip it when it is gone. The request is moved out first because its key is still
    // needed after the erase.
    const Request request = std::move(found->second);
    requests_.erase(found);
    if (!request.holdsRef) return;

    auto it = entries_.find(request.key);
    if (it == entries_.end()) return;
    Entry& entry = it->second;
    --entry.refs;
    if (!entry.sprite) {
        std::erase(entry.waiting, handle);
        // A load nobody wants any more finishes the step it is in (a download that has begun ends in
        // the disk cache); its result is dropped when it arrives unless someone asks again meanwhile.
        return;
    }
    // Only an entry that has its sprite goes here. One that is still loading stays in the map at
    // zero references until its result arrives.
    if (entry.refs <= 0) {
        entries_.erase(it);
        engine::Log::Debug(engine::Format("ContentLoader: \"{0}\" released", request.key));
    }
}

bool LocalContentLoader::IsLoaded(const std::string& key) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.sprite != nullptr;
}

bool LocalContentLoader::IsLoading(const std::string& key) const {
    auto it = entries_.find(key);
    return it != entries_.end() && it->second.sprite == nullptr;
}

int LocalContentLoader::ReferenceCount(const std::string& key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? 0 : it->second.refs;
}

ContentLoaderStats LocalContentLoader::stats() const {
    return ContentLoaderStats{counters_->fileReads.load(), counters_->downloads.load(),
                              counters_->decodes.load()};
}

LocalContentLoader::Job LocalContentLoader::MakeJob(const std::string& key) const {
    return Job{key, contentFolder_, !baseUrl_.empty(), settings_.cacheFolder, counters_, self_};
}

void LocalContentLoader::LookUp(const Job& job) {
    auto outcome = std::make_shared<Outcome>();
    std::string why;

    if (!job.fromServer) {
        std::optional<std::vector<std::uint8_t>> bytes;
        // The first hit wins: with both 1_1.jpg and 1_1.png present the .jpg is used, and if it
        // turns out damaged the load fails without trying the .png.
        for (const char* extension : {".jpg", ".png"}) {
            bytes = engine::FileSystem::ReadBytes(
                engine::FileSystem::Combine(job.contentFolder, job.key + extension));
            if (bytes) break;
        }
        if (!bytes) {
            outcome->reason = "no such picture in the content folder";
        } else {
            ++job.counters->fileReads;
            outcome->ok = DecodePicture(*bytes, job.counters->decodes, outcome->image, why);
            if (!outcome->ok) outcome->reason = "not a usable picture: " + why;
        }
        Finish(job, std::move(outcome));
        return;
    }

    if (!job.cacheFolder.empty()) {
        const std::string cached = engine::FileSystem::Combine(job.cacheFolder, job.key + ".jpg");
        if (auto bytes = engine::FileSystem::ReadBytes(cached)) {
            ++job.counters->fileReads;
            // A cached copy passes the same check as a fresh download. A bad one is deleted and
            // handled below like a cache miss.
            if (DecodePicture(*bytes, job.counters->decodes, outcome->image, why)) {
                outcome->ok = true;
                Finish(job, std::move(outcome));
                return;
            }
            engine::Log::Warning(engine::Format(
                "ContentLoader: the cached copy of \"{0}\" is damaged ({1}); it is deleted", job.key, why));
            if (!engine::FileSystem::Delete(cached))
                engine::Log::Warning(engine::Format("ContentLoader: cannot delete {0}: {1}", cached,
                                                    engine::FileSystem::LastError()));
            // A failed decode may have written part of the image; the outcome that asks for a
            // download must not carry it.
            outcome->image = {};
        }
    }
    // Asked only after the cache has missed, so cached pictures still load offline. The worker
    // merely requests the download, because whether anyone still wants the key is known only on
    // the main thread.
    if (!engine::Application::IsOnline())
        outcome->reason = "offline";
    else
        outcome->needsDownload = true;
    Finish(job, std::move(outcome));
}

void LocalContentLoader::DecodeDownload(const Job& job, const std::vector<std::uint8_t>& bytes) {
    auto outcome = std::make_shared<Outcome>();
    std::string why;
    outcome->ok = DecodePicture(bytes, job.counters->decodes, outcome->image, why);
    if (!outcome->ok) {
        // Never cached: the next request downloads it again.
        outcome->reason = "the download is not a usable picture: " + why;
    } else if (!job.cacheFolder.empty()) {
        // The downloaded bytes are kept, not the pixels, so LookUp can check and decode them like
        // any other file. The name ends in .jpg even for a PNG, which does no harm because the
        // format is told from the content. LoadSprite has validated the key, so it cannot lead out
        // of the folder.
        const std::string cached = engine::FileSystem::Combine(job.cacheFolder, job.key + ".jpg");
        // A failure here costs only the cached copy: the outcome stays ok and the sprite is still
        // delivered.
        if (!engine::FileSystem::CreateFolders(job.cacheFolder) ||
            !engine::FileSystem::WriteAtomic(cached, std::span<const std::uint8_t>(bytes)))
            engine::Log::Warning(engine::Format("ContentLoader: cannot keep \"{0}\" in the disk cache: {1}",
                                                job.key, engine::FileSystem::LastError()));
    }
    Finish(job, std::move(outcome));
}

void LocalContentLoader::Finish(const Job& job, std::shared_ptr<Outcome> outcome) {
    // The outcome travels by shared pointer, so copying the closure does not copy the pixels.
    engine::MainThread::Post([self = job.self, key = job.key, outcome = std::move(outcome)] {
        if (auto loader = self.lock()) (*loader)->OnLoadFinished(key, outcome);
    });
}

void LocalContentLoader::StartDownload(const std::string& key) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    auto request = engine::WebRequest::Get(baseUrl_ + key + ".jpg");
    request->SetConnectTimeout(settings_.connectTimeoutSeconds);
    request->SetTimeout(settings_.timeoutSeconds);
    request->SetMaxBodyBytes(settings_.maxDownloadBytes);
    // Kept in the entry so that the destructor can abort a download still under way.
    it->second.download = request;
    ++counters_->downloads;
    std::weak_ptr<LocalContentLoader*> self = self_;
    request->SendWebRequest([self, key](engine::WebRequest& done) {
        if (auto loader = self.lock()) (*loader)->OnDownloaded(key, done);
    });
}

void LocalContentLoader::OnDownloaded(const std::string& key, const engine::WebRequest& request) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    it->second.download.reset();  // the request keeps itself alive until its completion returns

    if (request.result() != engine::WebRequestResult::Success) {
        std::string reason;
        if (request.responseCode() == 404)
            reason = "not on the content server (HTTP 404)";
        else
            reason = "the download failed: " + request.error();
        Fail(key, reason);
        return;
    }
    Job job = MakeJob(key);
    // The request may be gone once this completion returns, so the worker gets its own copy of the
    // body.
    std::vector<std::uint8_t> bytes = request.downloadHandler().data();
    worker_.Post([job = std::move(job), bytes = std::move(bytes)] { DecodeDownload(job, bytes); });
}

// Runs after LookUp and, for a download, again after DecodeDownload. The second outcome never has
// needsDownload set, so one load downloads at most once.
void LocalContentLoader::OnLoadFinished(const std::string& key, const std::shared_ptr<Outcome>& outcome) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    if (outcome->needsDownload) {
        if (it->second.refs > 0) {
            StartDownload(key);
        } else {
            engine::Log::Debug(
                engine::Format("ContentLoader: \"{0}\" is no longer wanted; not downloaded", key));
            // Erasing the entry lets a later request for the key start afresh; left in place, it
            // would make that request wait for a load that is not running.
            entries_.erase(it);
        }
        return;
    }
    if (!outcome->ok) {
        Fail(key, outcome->reason);
        return;
    }

    Entry& entry = it->second;
    if (entry.refs <= 0) {
        engine::Log::Debug(
            engine::Format("ContentLoader: \"{0}\" arrived after its last release; dropped", key));
        entries_.erase(it);
        return;
    }
    engine::DecodedImage& image = outcome->image;
    auto texture = std::make_shared<engine::Texture2D>(image.width, image.height, std::move(image.rgba));
    texture->name = key;
    const engine::Rect whole(0, 0, static_cast<float>(image.width), static_cast<float>(image.height));
    // Must be set before the waiting requests are served, because Deliver takes the sprite from
    // the entry.
    entry.sprite = engine::Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}, 1.f);
    entry.sprite->name = key;

    // A completion may request or release anything, this key included: nothing here is held across it.
    const std::vector<Handle> waiting = std::move(entry.waiting);
    entry.waiting.clear();
    // Deliver looks its handle up afresh, so if the first completion releases the second handle,
    // the second is simply skipped.
    for (Handle handle : waiting) Deliver(handle);
}

void LocalContentLoader::Fail(const std::string& key, const std::string& reason) {
    engine::Log::Warning(engine::Format("ContentLoader: \"{0}\" not loaded: {1}", key, reason));
    auto it = entries_.find(key);
    if (it == entries_.end()) return;
    const std::vector<Handle> waiting = std::move(it->second.waiting);
    // Gone before any completion runs, so one that asks for the same key again gets a new entry
    // and a new look-up instead of joining the failed load.
    entries_.erase(it);
    // The waiting requests held references to an entry that is gone; they now hold nothing.
    for (Handle handle : waiting) {
        auto found = requests_.find(handle);
        if (found == requests_.end() || !found->second.waiting) continue;
        // The completion is taken out and the request erased before the call, since the completion
        // may change the map and invalidate the iterator. Releasing this handle inside it finds
        // nothing and is harmless.
        Completion onDone = std::move(found->second.onDone);
        requests_.erase(found);
        if (onDone) onDone(handle, nullptr);
    }
}

// Only the handle is posted; the sprite is looked up when the call runs, so a release in between
// cancels the delivery.
void LocalContentLoader::DeliverLater(Handle handle) {
    std::weak_ptr<LocalContentLoader*> self = self_;
    engine::MainThread::Post([self, handle] {
        if (auto loader = self.lock()) (*loader)->Deliver(handle);
    });
}

void LocalContentLoader::Deliver(Handle handle) {
    auto found = requests_.find(handle);
    if (found == requests_.end() || !found->second.waiting) return;  // released meanwhile
    Request& request = found->second;
    Completion onDone = std::move(request.onDone);
    request.onDone = nullptr;
    // A second Deliver for this handle now does nothing. A request that got its sprite stays in
    // the map, because Release needs it to give the reference back.
    request.waiting = false;

    std::shared_ptr<engine::Sprite> sprite;
    if (request.holdsRef) {
        auto it = entries_.find(request.key);
        if (it != entries_.end()) sprite = it->second.sprite;
    }
    // A request that got nothing holds nothing.
    if (!sprite) requests_.erase(found);
    // Comes last because the completion may release this very handle, after which found and
    // request are no longer valid.
    if (onDone) onDone(handle, std::move(sprite));
}

}  // namespace sdk::content
