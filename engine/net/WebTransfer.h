#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/WebRequestResult.h"

namespace engine::net {

// What a WebRequest shares with the network thread. The request can go away while the transfer
// runs: the network thread keeps this alive on its own and never touches the request itself.
class WebTransfer {
public:
    // Set on the main thread before the transfer starts; read-only afterwards.
    std::string url;
    std::vector<std::string> requestHeaders;  // "Name: value" lines
    long connectTimeoutMs = 0;
    long timeoutMs = 0;
    std::uint64_t maxBodyBytes = 0;
    long redirectLimit = 0;

    // Updated by the network thread while the transfer runs.
    std::atomic<float> progress{0.f};
    std::atomic<std::uint64_t> downloadedBytes{0};

    // The outcome: written by the network thread before it posts the delivery, read by the
    // delivery on the main thread.
    WebRequestResult result = WebRequestResult::InProgress;
    long responseCode = 0;
    std::string error;
    std::vector<std::uint8_t> body;
    std::map<std::string, std::string> responseHeaders;  // lower-case names

    // The closure that completes the request on the main thread. Exactly one side takes it: the
    // network thread to post it, or Cancel to drop it.
    void SetDelivery(std::function<void()> fn) {
        std::lock_guard lock(mutex_);
        delivery_ = std::move(fn);
    }
    // Empty once cancelled.
    std::function<void()> TakeDelivery() {
        std::lock_guard lock(mutex_);
        if (aborted_) return {};
        return std::exchange(delivery_, {});
    }
    // Main thread. Returns the delivery if it was not posted yet, for the caller to drop on the
    // main thread (it may hold the last reference to the request).
    std::function<void()> Cancel() {
        std::lock_guard lock(mutex_);
        aborted_ = true;
        return std::exchange(delivery_, {});
    }
    bool aborted() const { return aborted_.load(); }

private:
    std::mutex mutex_;
    std::function<void()> delivery_;
    std::atomic<bool> aborted_{false};
};

}  // namespace engine::net
