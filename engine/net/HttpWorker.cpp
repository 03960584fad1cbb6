/*
 * Runs transfers on one background thread. Start queues a transfer under the mutex and wakes Run,
 * which gives it an easy handle and drives it with the others through the multi handle. The static
 * callbacks fill in the body, headers and progress on that thread; when libcurl reports the end,
 * Conclude sets the result and the delivery is posted to the main thread. The mutex guards only
 * the incoming list and the stop flag, as the list of running transfers is local to Run.
 */
#include "engine/net/HttpWorker.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/net/LoggableAddress.h"

namespace engine::net {

namespace {

constexpr int kPollMs = 100;  // also how soon an abort is seen while nothing arrives

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

CURLM* Multi(void* p) { return static_cast<CURLM*>(p); }

}  // namespace

// One transfer in the multi handle, with what its callbacks write into.
struct HttpWorker::Running {
    std::shared_ptr<WebTransfer> transfer;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool overCap = false;
    std::string statusLine;  // of the latest response, e.g. "HTTP/1.1 404 Not Found"
    std::string location;    // where the latest response redirects to

    // The easy handle goes first because it still points at the header list, which libcurl does
    // not copy. A handle that was added to the multi handle must be removed from it before this
    // runs.
    ~Running() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headers);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Running*>(user);
        WebTransfer& t = *self->transfer;
        size_t n = size * count;
        // Tested before the insert, so the body never passes the limit: with 90 bytes stored and a
        // limit of 100, a chunk of 10 is taken and one of 11 is refused whole.
        if (t.body.size() + n > t.maxBodyBytes) {
            self->overCap = true;
            return 0;  // anything short of n stops the transfer
        }
        t.body.insert(t.body.end(), data, data + n);
        // A separate counter, so that progress can be read during the transfer without touching
        // the body.
        t.downloadedBytes.store(t.body.size());
        return n;
    }

    // Called once per header line of every response, redirects included; a status line starts
    // a new response, so the headers kept are those of the last one.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Running*>(user);
        WebTransfer& t = *self->transfer;
        size_t n = size * count;
        std::string_view line(data, n);
        if (line.rfind("HTTP/", 0) == 0) {
            t.responseHeaders.clear();
            self->location.clear();
            self->statusLine = std::string(Trim(line));
            return n;
        }
        size_t colon = line.find(':');
        // The blank line that ends the headers has no colon. It still returns n, since a smaller
        // count would stop the transfer.
        if (colon == std::string_view::npos || colon == 0) return n;
        std::string name = Lower(Trim(line.substr(0, colon)));
        std::string value(Trim(line.substr(colon + 1)));
        if (name == "location") self->location = value;
        // A repeated header is joined to the first: values "a" and "b" become "a, b". Names are in
        // lower case, as GetResponseHeader expects.
        auto [it, fresh] = t.responseHeaders.try_emplace(name, value);
        if (!fresh) it->second += ", " + value;
        return n;
    }

    static int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
        auto* self = static_cast<Running*>(user);
        WebTransfer& t = *self->transfer;
        // The total is 0 while the length is unknown; progress then keeps its value and nothing is
        // divided by zero.
        if (total > 0) t.progress.store(std::min(1.f, static_cast<float>(now) / static_cast<float>(total)));
        return t.aborted() ? 1 : 0;
    }

    // libcurl keeps raw pointers to this object, its error buffer and its header list, so a
    // Running must not move while its handle lives. Run therefore holds each one by unique_ptr.
    bool Setup() {
        WebTransfer& t = *transfer;
        easy = curl_easy_init();
        if (!easy) return false;
        for (const auto& h : t.requestHeaders) headers = curl_slist_append(headers, h.c_str());
        curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
        // A second line of defence behind the address check in WebRequest; redirects may never
        // lead to a local file.
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, t.redirectLimit);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, t.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, t.timeoutMs);
        // Lets libcurl refuse a response by its announced length; OnBody applies the same limit to
        // the bytes that really arrive.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBodyBytes));
        // Signals belong to the whole process, so libcurl must not use them for timeouts on this
        // thread.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Running::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Running::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Running::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        // Progress calls are off by default; without this line OnProgress would not run.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        return true;
    }

    // Turns libcurl's verdict into the request's outcome.
    void Conclude(CURLcode code) {
        WebTransfer& t = *transfer;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t.responseCode);
        // Stays negative when no length was announced, which skips the length check below.
        curl_off_t announced = -1;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
        bool redirected = t.responseCode >= 300 && t.responseCode < 400 && !location.empty();

        // Comes first because OnBody's short count reaches libcurl as a write error, which would
        // otherwise be reported as a connection error.
        if (overCap || code == CURLE_FILESIZE_EXCEEDED) {
            t.result = WebRequestResult::DataProcessingError;
            t.error = Format("The response is larger than the limit of {0} bytes", t.maxBodyBytes);
        } else if (code == CURLE_UNSUPPORTED_PROTOCOL && redirected) {
            t.result = WebRequestResult::ConnectionError;
            t.error = Format("Refused a redirect to {0}: only http and https redirects are allowed",
                             LoggableAddress(location));
        } else if (code != CURLE_OK) {
            t.result = WebRequestResult::ConnectionError;
            // The buffer stays empty when libcurl has no detail to give, so the general text for
            // the code is used.
            t.error = errorBuffer[0] ? std::string(errorBuffer) : std::string(curl_easy_strerror(code));
        } else if (announced >= 0 && static_cast<curl_off_t>(t.body.size()) != announced &&
                   t.responseCode != 204 && t.responseCode != 304) {
            // A cut-off picture decodes "successfully" with grey padding; never pass one on.
            t.result = WebRequestResult::ConnectionError;
            // 800 of 1000 announced bytes fails here even if libcurl reported success. 204 and 304
            // are exempt, as they carry no body.
            t.error = Format("Received {0} of the {1} bytes announced", t.body.size(), announced);
        } else if (t.responseCode >= 400) {
            // To libcurl a 404 is a completed transfer, so error statuses are sorted out here. The
            // body and headers received are kept.
            t.result = WebRequestResult::ProtocolError;
            t.error = statusLine.empty() ? Format("HTTP error {0}", t.responseCode) : statusLine;
        } else {
            t.result = WebRequestResult::Success;
            // Progress may still be 0 here if the length was never known.
            t.progress.store(1.f);
        }
    }
};

HttpWorker& HttpWorker::Instance() {
    static HttpWorker worker;
    return worker;
}

HttpWorker::HttpWorker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
    // Started last, because Run uses the multi handle straight away.
    thread_ = std::thread([this] { Run(); });
}

HttpWorker::~HttpWorker() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex so that Run cannot test the flag, miss the change and then sleep
        // through the wake-up.
        stopping_ = true;
    }
    wake_.notify_all();
    curl_multi_wakeup(Multi(multi_));
    thread_.join();
    // Waits for the join, since Run uses the multi handle until it returns, and takes its easy
    // handles out first.
    curl_multi_cleanup(Multi(multi_));
    curl_global_cleanup();
}

void HttpWorker::Start(std::shared_ptr<WebTransfer> transfer) {
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(transfer));
    }
    // Run sleeps on the condition variable when nothing is running and in curl_multi_poll
    // otherwise. The caller cannot tell which, so both are woken.
    wake_.notify_all();
    curl_multi_wakeup(Multi(multi_));
}

void HttpWorker::Run() {
    CURLM* multi = Multi(multi_);
    std::vector<std::unique_ptr<Running>> running;

    auto post = [](WebTransfer& t) {
        if (auto delivery = t.TakeDelivery()) MainThread::Post(std::move(delivery));
    };
    auto fail = [&](WebTransfer& t, std::string error) {
        t.result = WebRequestResult::ConnectionError;
        t.error = std::move(error);
        post(t);
    };
    // Takes the handle out of the multi handle before erase destroys its Running. Erasing shifts
    // the later entries down by one.
    auto remove = [&](size_t i) {
        curl_multi_remove_handle(multi, running[i]->easy);
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
    };

    for (;;) {
        std::vector<std::shared_ptr<WebTransfer>> fresh;
        {
            std::unique_lock lock(mutex_);
            if (running.empty()) wake_.wait(lock, [&] { return stopping_ || !incoming_.empty(); });
            if (stopping_) {
                fresh.swap(incoming_);
                // Released first, so that failures are posted without holding the mutex.
                lock.unlock();
                // Shutting down: hand every unfinished request its failure rather than leave it
                // waiting (and holding what it holds) forever.
                for (auto& t : fresh) fail(*t, "The network stopped");
                while (!running.empty()) {
                    WebTransfer& t = *running.back()->transfer;
                    curl_multi_remove_handle(multi, running.back()->easy);
                    // Keeps the transfer behind t alive after pop_back, until fail has used it.
                    auto keep = std::move(running.back());
                    running.pop_back();
                    fail(t, "The network stopped");
                }
                return;
            }
            fresh.swap(incoming_);
        }

        for (auto& t : fresh) {
            if (t->aborted()) continue;
            auto r = std::make_unique<Running>();
            r->transfer = t;
            if (!r->Setup() || curl_multi_add_handle(multi, r->easy) != CURLM_OK) {
                fail(*t, "Could not start the transfer");
                continue;
            }
            running.push_back(std::move(r));
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);

        int queued = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Copied now, because removing the handle below makes msg invalid.
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            auto it = std::find_if(running.begin(), running.end(), [&](auto& r) { return r->easy == easy; });
            if (it == running.end()) continue;
            (*it)->Conclude(code);
            // Posted after Conclude has written the result and before remove destroys this
            // Running.
            post(*(*it)->transfer);
            remove(static_cast<size_t>(it - running.begin()));
        }

        // Goes backwards so that an erase only shifts entries already visited; the test also ends
        // correctly at index 0 and for an empty list.
        for (size_t i = running.size(); i-- > 0;)
            if (running[i]->transfer->aborted()) remove(i);

        if (!running.empty()) curl_multi_poll(multi, nullptr, 0, kPollMs, nullptr);
    }
}

}  // namespace engine::net
