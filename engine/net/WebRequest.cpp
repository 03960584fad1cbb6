/*
 * Takes one request from its settings to its outcome. Begin copies the settings into a transfer,
 * attaches a delivery that leads back to this object and hands it to the worker. The delivery
 * calls Deliver, which moves the response in, lets Finish record the outcome and then runs the
 * callback. Abort ends the request without calling back. The flag sent_ allows one send, and done_
 * makes a late delivery or a second abort do nothing. Settings changed after sending do not reach
 * the transfer.
 */
#include "engine/net/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/net/HttpWorker.h"
#include "engine/net/LoggableAddress.h"
#include "engine/net/WebTransfer.h"

namespace engine {

namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

bool SameName(std::string_view a, std::string_view b) { return Lower(a) == Lower(b); }

bool IsToken(std::string_view s) {
    if (s.empty()) return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) ||
               std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
    });
}

long ToMilliseconds(double seconds) {
    // The negated test also catches NaN. 0.0001 seconds is 0.1 ms and becomes 1, while zero and
    // negative values give 0.
    if (!(seconds > 0)) return 0;
    // Round up, so a tiny limit stays a limit instead of becoming "none".
    return std::max(1L, static_cast<long>(std::ceil(std::min(seconds, 1e9) * 1000.0)));
}

// Only these schemes may be fetched; everything else is refused before any network activity.
bool CheckAddress(const std::string& url, std::string& why) {
    CURLU* parsed = curl_url();
    if (!parsed) {
        why = "Out of memory";
        return false;
    }
    bool ok = false;
    // The flag makes the parser accept schemes libcurl does not support, so they get the "Refused"
    // message below instead of "Malformed".
    CURLUcode rc = curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_NON_SUPPORT_SCHEME);
    char* scheme = nullptr;
    if (rc == CURLUE_OK) rc = curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
    if (rc != CURLUE_OK) {
        why = Format("Malformed address {0}: {1}", net::LoggableAddress(url), curl_url_strerror(rc));
    } else {
        std::string s = Lower(scheme);
        ok = s == "http" || s == "https" || s == "file";
        if (!ok)
            why = Format("Refused {0}: only http, https and file addresses are allowed",
                         net::LoggableAddress(url));
    }
    // Still null if parsing failed, which curl_free accepts.
    curl_free(scheme);
    curl_url_cleanup(parsed);
    return ok;
}

}  // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
    // Owned by a shared_ptr from the start, because sending relies on shared_from_this and
    // weak_from_this.
    return std::shared_ptr<WebRequest>(new WebRequest(std::move(url)));
}

WebRequest::WebRequest(std::string url) : url_(std::move(url)) {}

WebRequest::~WebRequest() {
    // The network thread lets go of its side by itself once it sees the cancel.
    if (transfer_) transfer_->Cancel();
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    assert(!sent_ && "set headers before sending");
    if (sent_) return;
    // A line break in the value would begin another header. The length 3 is given because the set
    // contains a null character, which would otherwise end it.
    if (!IsToken(name) || value.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
        Log::Error(Format("WebRequest {0}: refused the request header \"{1}\"", net::LoggableAddress(url_),
                          name));
        return;
    }
    // Names match in any case, and a second call replaces the value instead of adding another
    // line.
    for (auto& [n, v] : requestHeaders_)
        if (SameName(n, name)) {
            v = std::string(value);
            return;
        }
    requestHeaders_.emplace_back(std::string(name), std::string(value));
}

void WebRequest::SetTimeout(double seconds) { timeout_ = seconds; }
void WebRequest::SetConnectTimeout(double seconds) { connectTimeout_ = seconds; }
void WebRequest::SetMaxBodyBytes(std::uint64_t bytes) { maxBodyBytes_ = bytes; }
void WebRequest::SetRedirectLimit(int count) { redirectLimit_ = std::max(0, count); }

Wait WebRequest::SendWebRequest() {
    Begin(false);
    auto self = shared_from_this();
    // The condition holds a reference, so the request lives at least as long as the wait.
    return WaitUntil([self] { return self->isDone(); });
}

void WebRequest::SendWebRequest(Completion onDone) {
    // The new callback is not stored, so a second send cannot replace the one still waiting.
    if (sent_ || done_) {
        Begin(false);  // reports a second send; an aborted request stays silent
        return;
    }
    onDone_ = std::move(onDone);
    Begin(true);
}

void WebRequest::Begin(bool keepAlive) {
    assert(!sent_ && "a WebRequest is sent once");
    if (sent_) {
        Log::Error(Format("WebRequest {0} was already sent", net::LoggableAddress(url_)));
        return;
    }
    sent_ = true;
    if (done_) return;  // aborted before it was sent

    auto& worker = net::HttpWorker::Instance();  // also initialises libcurl
    auto t = std::make_shared<net::WebTransfer>();
    t->url = url_;
    for (auto& [name, value] : requestHeaders_)
        // libcurl sends a header with an empty value only when written "Name;".
        t->requestHeaders.push_back(value.empty() ? name + ";" : name + ": " + value);
    t->connectTimeoutMs = ToMilliseconds(connectTimeout_);
    t->timeoutMs = ToMilliseconds(timeout_);
    t->maxBodyBytes = maxBodyBytes_;
    t->redirectLimit = redirectLimit_;

    std::weak_ptr<WebRequest> weak = weak_from_this();
    // With keepAlive the delivery owns the request, so a callback request nobody else holds still
    // completes. Without it, dropping the last reference cancels the transfer.
    std::shared_ptr<WebRequest> keep = keepAlive ? shared_from_this() : nullptr;
    // The delivery holds t and t holds the delivery; taking the delivery out, as TakeDelivery and
    // Cancel do, ends that cycle.
    t->SetDelivery([weak, keep, t] {
        if (auto self = weak.lock()) self->Deliver(*t);
    });
    // Stored before t is moved to the worker, so Abort and the progress queries can reach the
    // transfer.
    transfer_ = t;

    std::string why;
    if (!CheckAddress(url_, why)) {
        // Completed like any other failure, from the main-thread queue, never inside this call.
        t->result = Result::ConnectionError;
        t->error = std::move(why);
        MainThread::Post(t->TakeDelivery());
        return;
    }
    worker.Start(std::move(t));
}

void WebRequest::Deliver(net::WebTransfer& t) {
    if (done_) return;  // aborted after the network thread had finished
    responseCode_ = t.responseCode;
    // Moved in before Finish, which takes the final byte count from it.
    downloadHandler_.data_ = std::move(t.body);
    responseHeaders_ = std::move(t.responseHeaders);
    finalProgress_ = t.progress.load();
    // The running delivery still holds the transfer, so t can be read below.
    transfer_.reset();
    Finish(t.result, std::move(t.error));
    if (onDone_) {
        // Moved to a local first, so whatever the callback captured, perhaps this request itself,
        // is released once it returns.
        Completion callback = std::move(onDone_);
        onDone_ = nullptr;
        callback(*this);
    }
}

void WebRequest::Finish(Result result, std::string error) {
    done_ = true;
    result_ = result;
    error_ = std::move(error);
    finalBytes_ = downloadHandler_.data_.size();
    if (result_ == Result::Success)
        finalProgress_ = 1.f;
    else
        Log::Warning(Format("WebRequest {0} failed: {1}", net::LoggableAddress(url_), error_));
}

void WebRequest::Abort() {
    if (done_) return;
    // Either may hold the last reference to this request, so they are released last.
    std::function<void()> delivery;
    if (transfer_) {
        // Read before the transfer is let go, so downloadProgress keeps reporting the point
        // reached.
        finalProgress_ = transfer_->progress.load();
        delivery = transfer_->Cancel();
        transfer_.reset();
    }
    Completion callback = std::move(onDone_);
    onDone_ = nullptr;
    done_ = true;
    result_ = Result::ConnectionError;
    error_ = "Request aborted";
    Log::Info(Format("WebRequest {0} aborted", net::LoggableAddress(url_)));
}

float WebRequest::downloadProgress() const {
    if (done_) return finalProgress_;
    return transfer_ ? transfer_->progress.load() : 0.f;
}

std::uint64_t WebRequest::downloadedBytes() const {
    if (done_) return finalBytes_;
    return transfer_ ? transfer_->downloadedBytes.load() : 0;
}

std::string WebRequest::GetResponseHeader(std::string_view name) const {
    // The worker stores names in lower case, so lowering this one makes the lookup ignore case. A
    // missing header and an empty one both give an empty string.
    auto it = responseHeaders_.find(Lower(name));
    return it == responseHeaders_.end() ? std::string() : it->second;
}

}  // namespace engine
