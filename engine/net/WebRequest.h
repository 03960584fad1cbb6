#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Wait.h"
#include "engine/net/DownloadHandler.h"
#include "engine/net/WebRequestResult.h"

namespace engine {

namespace net {
class WebTransfer;
}

// An HTTP(S) GET, or a read of a local file:// address, run on the network thread with libcurl.
//
//     auto request = WebRequest::Get(url);
//     co_await request->SendWebRequest();            // in a Routine, or:
//     request->SendWebRequest([](WebRequest& r) { ... });
//
// Everything here is for the main thread. The outcome (isDone, result, the body...) changes only
// when the completion is delivered by MainThread::Drain at the start of a frame, so game code never
// sees a half-finished request. A request with a completion callback keeps itself alive until it
// completes; otherwise dropping the last reference to a running request aborts it.
class WebRequest : public std::enable_shared_from_this<WebRequest> {
public:
    using Result = WebRequestResult;
    using Completion = std::function<void(WebRequest&)>;

    static constexpr std::uint64_t kDefaultMaxBodyBytes = 64ull << 20;
    static constexpr double kDefaultConnectTimeout = 15.0;
    static constexpr double kDefaultTimeout = 120.0;
    static constexpr int kDefaultRedirectLimit = 8;

    static std::shared_ptr<WebRequest> Get(std::string url);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Settings, before sending. Setting a header again replaces it (names are case-insensitive);
    // a name that is not an HTTP token or a value with a line break is refused with an error.
    void SetRequestHeader(std::string_view name, std::string_view value);
    // Seconds; 0 means no limit for the whole request, libcurl's default for connecting.
    void SetTimeout(double seconds);
    void SetConnectTimeout(double seconds);
    // A larger body fails the request with DataProcessingError.
    void SetMaxBodyBytes(std::uint64_t bytes);
    void SetRedirectLimit(int count);

    // Starts the request; the returned wait ends once it is done (and keeps the request alive
    // while awaited). Addresses other than http, https and file fail without touching the network.
    Wait SendWebRequest();
    // The same, calling `onDone` on the main thread when it completes.
    void SendWebRequest(Completion onDone);
    // Stops a running request now: it is done with ConnectionError "Request aborted", and its
    // completion callback never runs.
    void Abort();

    const std::string& url() const { return url_; }
    bool isDone() const { return done_; }
    Result result() const { return result_; }
    // The HTTP status of the last response; 0 when there was none (and for file addresses).
    long responseCode() const { return responseCode_; }
    const std::string& error() const { return error_; }
    const DownloadHandler& downloadHandler() const { return downloadHandler_; }
    // 0..1 while running, when the size is known; 1 once it succeeded.
    float downloadProgress() const;
    std::uint64_t downloadedBytes() const;
    // "" when absent; names are case-insensitive.
    std::string GetResponseHeader(std::string_view name) const;
    // Lower-case names; a header that came several times has its values joined with ", ".
    const std::map<std::string, std::string>& GetResponseHeaders() const { return responseHeaders_; }

private:
    explicit WebRequest(std::string url);
    void Begin(bool keepAlive);
    void Deliver(net::WebTransfer& t);
    void Finish(Result result, std::string error);

    std::string url_;
    std::vector<std::pair<std::string, std::string>> requestHeaders_;
    double timeout_ = kDefaultTimeout;
    double connectTimeout_ = kDefaultConnectTimeout;
    std::uint64_t maxBodyBytes_ = kDefaultMaxBodyBytes;
    int redirectLimit_ = kDefaultRedirectLimit;

    std::shared_ptr<net::WebTransfer> transfer_;  // while running
    Completion onDone_;
    bool sent_ = false;

    bool done_ = false;
    Result result_ = Result::InProgress;
    long responseCode_ = 0;
    std::string error_;
    DownloadHandler downloadHandler_;
    std::map<std::string, std::string> responseHeaders_;
    float finalProgress_ = 0.f;
    std::uint64_t finalBytes_ = 0;
};

}  // namespace engine
