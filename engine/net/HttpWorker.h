#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/WebTransfer.h"

namespace engine::net {

// The network thread. One thread drives every running transfer through a libcurl multi handle,
// so any number of requests run at once without a thread each, and an abort takes effect at once
// instead of when a blocking transfer next looks up.
class HttpWorker {
public:
    // Started on first use; initialises libcurl once.
    static HttpWorker& Instance();

    // Any thread. The transfer's settings must be final; its delivery is posted to the main thread
    // when it ends (unless it is cancelled first).
    void Start(std::shared_ptr<WebTransfer> transfer);

    ~HttpWorker();
    HttpWorker(const HttpWorker&) = delete;
    HttpWorker& operator=(const HttpWorker&) = delete;

private:
    struct Running;

    HttpWorker();
    void Run();

    void* multi_ = nullptr;  // CURLM*, kept out of this header
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<std::shared_ptr<WebTransfer>> incoming_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace engine::net
