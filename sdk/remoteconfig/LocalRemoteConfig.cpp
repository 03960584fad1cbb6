/*
 * Fetches named text values from a JSON file or a web address and answers lookups from them,
 * falling back to defaults set by the game. A fetch is queued to the worker, which checks network,
 * throttling and source; a web source goes by way of the main thread and returns to the worker for
 * parsing. One closing step then updates the shared state under the mutex and runs the completion
 * after releasing it. Web callbacks may outlive the object, so they reach it through a shared link
 * whose owner pointer the destructor clears.
 */
#include "sdk/remoteconfig/LocalRemoteConfig.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <ctime>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/FileSystem.h"
#include "sdk/common/ServiceText.h"

namespace sdk::remoteconfig {

namespace {

using Json = nlohmann::ordered_json;
using SystemClock = std::chrono::system_clock;

// Deeper documents are refused: writing a value back out as text recurses once per level.
constexpr int kMaxDepth = 64;

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

bool IsWebAddress(std::string_view source) {
    return StartsWithNoCase(source, "http://") || StartsWithNoCase(source, "https://");
}

// A scheme ("ftp://...") that is not one of ours; a plain path has none.
bool HasOtherScheme(std::string_view source) {
    const size_t colon = source.find("://");
    if (colon == std::string_view::npos || colon == 0) return false;
    // The part before "://" must look like a scheme: "ftp" passes, "dir/a" does not and stays a
    // path. "http" would pass too, so Begin asks IsWebAddress first.
    return std::all_of(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(colon), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
    });
}

// The source as the log may show it: an address loses its user name, password, query and
// fragment, where keys and tokens travel.
std::string Printable(std::string_view source) {
    const size_t scheme = source.find("://");
    if (scheme == std::string_view::npos) return std::string(source);
    std::string_view rest = source.substr(scheme + 3);
    const size_t pathStart = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, pathStart);
    // The last "@" counts, as a password may hold one itself. For a rest of "u:p@h/a?k=1" the
    // authority shrinks to "h" and the path below to "/a".
    if (size_t at = authority.rfind('@'); at != std::string_view::npos) authority = authority.substr(at + 1);
    std::string_view path = pathStart == std::string_view::npos ? std::string_view() : rest.substr(pathStart);
    path = path.substr(0, path.find_first_of("?#"));
    return std::string(source.substr(0, scheme + 3)) + std::string(authority) + std::string(path);
}

std::string UtcText(SystemClock::time_point t) {
    const std::time_t seconds = SystemClock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

SystemClock::time_point After(SystemClock::time_point from, double seconds) {
    return from + std::chrono::duration_cast<SystemClock::duration>(std::chrono::duration<double>(seconds));
}

// Seconds of a Retry-After header; the default when it is absent or not a number of seconds (the
// HTTP-date form is not used by the services we talk to).
double RetryAfterSeconds(std::string_view header) {
    while (!header.empty() && std::isspace(static_cast<unsigned char>(header.front())))
        header.remove_prefix(1);
    while (!header.empty() && std::isspace(static_cast<unsigned char>(header.back())))
        header.remove_suffix(1);
    std::uint64_t seconds = 0;
    // "120" gives 120. "1.5" stops before the end, "-5" does not parse and a number beyond 64 bits
    // is out of range, so these three give the default. What does parse is capped at the maximum.
    auto [end, error] = std::from_chars(header.data(), header.data() + header.size(), seconds);
    if (header.empty() || error != std::errc() || end != header.data() + header.size())
        return LocalRemoteConfig::kDefaultRetryAfterSeconds;
    return std::min(static_cast<double>(seconds), LocalRemoteConfig::kMaxRetryAfterSeconds);
}

}  // namespace

// How one fetch ended, on its way to Finish. Left at its initial values it is a success with no
// remote values, which Begin uses for an empty source.
struct LocalRemoteConfig::Outcome {
    FetchFailureReason reason = FetchFailureReason::None;  // None: it succeeded
    std::string error;
    Values values;
    // For a throttled fetch: when the server lets this client in again (none: as recorded).
    std::optional<SystemClock::time_point> throttledEnd;

    static Outcome Failed(std::string why) { return {FetchFailureReason::Error, std::move(why), {}, {}}; }
    static Outcome Throttled(std::string why, std::optional<SystemClock::time_point> end) {
        return {FetchFailureReason::Throttled, std::move(why), {}, end};
    }
};

// What the main thread hands over from a finished web request.
struct LocalRemoteConfig::WebReply {
    bool success = false;
    long status = 0;
    std::string error;
    std::string body;
    std::string retryAfter;
};

// Text values stay as they are, other values become their compact JSON text, null means "no value".
bool LocalRemoteConfig::ParseValues(std::string_view text, std::map<std::string, std::string>& out,
                                    std::string& why) {
    if (JsonNestsDeeperThan(text, kMaxDepth)) {
        why = "the configuration nests deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    Json document = Json::parse(text.begin(), text.end(), nullptr, false);
    if (document.is_discarded() || !document.is_object()) {
        why = "the configuration is not a JSON object";
        return false;
    }
    // Not before the text has proved good: a failure leaves out as it was, a success replaces
    // everything in it.
    out.clear();
    for (auto it = document.begin(); it != document.end(); ++it) {
        const Json& value = it.value();
        // Leaves the key out, so GetValue falls back to its default. {"a": "x", "b": [1, 2], "c":
        // null} gives a as "x", b as "[1,2]" and no c.
        if (value.is_null()) continue;
        out[it.key()] = value.is_string() ? value.get<std::string>()
                                          : value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    return true;
}

LocalRemoteConfig::LocalRemoteConfig(LocalRemoteConfigSettings settings)
    : settings_(std::move(settings)), link_(std::make_shared<Link>()), worker_("remote-config") {
    link_->owner = this;
}

LocalRemoteConfig::~LocalRemoteConfig() {
    {
        // From here on no web reply can queue work. A reply just being handed over holds this
        // mutex, so the destructor waits for it.
        std::lock_guard lock(link_->mutex);
        link_->owner = nullptr;
    }
    std::map<std::uint64_t, FetchCompletion> unfinished;
    {
        // With the completions taken away, Finish finds none for a fetch that still runs, so each
        // is called once: either there or with Canceled below.
        std::lock_guard lock(mutex_);
        unfinished.swap(pending_);
    }
    for (auto& [id, onDone] : unfinished)
        worker_.Post([onDone = std::move(onDone)] {
            onDone(FetchTask{FetchTask::Status::Canceled, "the remote configuration service was shut down"});
        });
    worker_.Flush();
}

void LocalRemoteConfig::CheckDependencies(DependencyCompletion onDone) {
    if (!onDone) return;
    worker_.Post([onDone = std::move(onDone), status = settings_.dependencyStatus] { onDone(status); });
}

void LocalRemoteConfig::SetDefaults(std::map<std::string, std::string> defaults) {
    std::lock_guard lock(mutex_);
    defaults_ = std::move(defaults);
}

void LocalRemoteConfig::FetchAndActivate(FetchCompletion onDone) {
    std::uint64_t id = 0;
    {
        std::lock_guard lock(mutex_);
        id = nextFetchId_++;
        // Counted up here and down only in Finish, so Info shows Pending from this call on, before
        // the worker has begun.
        ++inFlight_;
        info_.lastFetchStatus = LastFetchStatus::Pending;
        // An empty function would throw when the destructor's job calls it, and Finish takes an
        // empty one as cancelled, so a missing completion becomes one that does nothing.
        pending_[id] = onDone ? std::move(onDone) : [](const FetchTask&) {};
    }
    worker_.Post([this, id] { Begin(id); });
}

ConfigValue LocalRemoteConfig::GetValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    // A fetched value wins over a default, even when it is an empty text.
    if (auto it = active_.find(key); it != active_.end()) return {it->second, ValueSource::Remote};
    if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::Default};
    return {};
}

ConfigInfo LocalRemoteConfig::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

void LocalRemoteConfig::Begin(std::uint64_t id) {
    // Offline, nothing is reachable, a file included: the game behaves as on a device without a
    // network.
    if (!engine::Application::IsOnline())
        return Finish(id, Outcome::Failed("there is no network connection"));

    const auto now = SystemClock::now();
    SystemClock::time_point throttledEnd;
    {
        std::lock_guard lock(mutex_);
        throttledEnd = info_.throttledEndTime;
    }
    // Like the real client, it does not ask a server again that told it to wait.
    if (now < throttledEnd)
        return Finish(id, Outcome::Throttled("throttled until " + UtcText(throttledEnd), std::nullopt));
    // Throttling by setting. With 60 seconds, a fetch at 0 records 60 as the end; one at 10 is
    // stopped by the check above and passes no new end, so it stays 60 and does not slide to 70.
    if (settings_.throttleSeconds > 0) {
        const auto end = After(now, std::min(settings_.throttleSeconds, kMaxRetryAfterSeconds));
        return Finish(id, Outcome::Throttled("the server throttles this client", end));
    }

    const std::string& source = settings_.source;
    // Succeeds with no values: Finish empties active_, and lookups fall back to the defaults.
    if (source.empty()) return Finish(id, Outcome{});
    if (IsWebAddress(source)) return FetchAddress(id);
    if (HasOtherScheme(source))
        return Finish(id, Outcome::Failed("only http and https addresses are fetched"));

    if (!engine::FileSystem::IsFile(source)) return Finish(id, Outcome::Failed("there is no file there"));
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(source, sizeError);
    if (!sizeError && size > settings_.maxBytes)
        return Finish(
            id, Outcome::Failed("the file is larger than " + std::to_string(settings_.maxBytes) + " bytes"));
    std::optional<std::string> text = engine::FileSystem::ReadText(source);
    if (!text) return Finish(id, Outcome::Failed("cannot read the file: " + engine::FileSystem::LastError()));
    Outcome outcome;
    if (!ParseValues(*text, outcome.values, outcome.error)) outcome.reason = FetchFailureReason::Error;
    Finish(id, std::move(outcome));
}

void LocalRemoteConfig::FetchAddress(std::uint64_t id) {
    // The job below gets copies and a weak link instead of this, as it may run after this object
    // is gone.
    std::weak_ptr<Link> weak = link_;
    const std::string url = settings_.source;
    const double timeout = settings_.timeoutSeconds;
    const std::uint64_t maxBytes = settings_.maxBytes;
    // Web requests live on the main thread; their completion is brought back here before anything
    // is parsed or reported.
    engine::MainThread::Post([weak, id, url, timeout, maxBytes] {
        if (auto link = weak.lock()) {
            // Only spares a request nobody waits for. The lock is released again before sending,
            // and making the request does not need the owner.
            std::lock_guard lock(link->mutex);
            if (!link->owner) return;
        } else {
            return;
        }
        auto request = engine::WebRequest::Get(url);
        request->SetTimeout(timeout);
        request->SetConnectTimeout(std::min(timeout, engine::WebRequest::kDefaultConnectTimeout));
        request->SetMaxBodyBytes(maxBytes);
        request->SetRequestHeader("Accept", "application/json");
        request->SendWebRequest([weak, id](engine::WebRequest& done) {
            auto link = weak.lock();
            if (!link) return;
            WebReply reply;
            reply.success = done.result() == engine::WebRequestResult::Success;
            reply.status = done.responseCode();
            reply.error = done.error();
            reply.body = done.downloadHandler().text();
            reply.retryAfter = done.GetResponseHeader("Retry-After");
            // Held until Post has returned. The destructor needs the same mutex to clear owner, so
            // the object cannot go away between the check and the Post.
            std::lock_guard lock(link->mutex);
            if (LocalRemoteConfig* owner = link->owner)
                owner->worker_.Post([owner, id, reply = std::move(reply)] { owner->FinishWeb(id, reply); });
        });
    });
}

void LocalRemoteConfig::FinishWeb(std::uint64_t id, const WebReply& reply) {
    // Asked before success, so a 429 is reported as throttling with an end time and not as a plain
    // failure.
    if (reply.status == 429) {
        const double seconds = RetryAfterSeconds(reply.retryAfter);
        return Finish(id, Outcome::Throttled("the server answered 429 Too Many Requests",
                                             After(SystemClock::now(), seconds)));
    }
    if (!reply.success)
        return Finish(id, Outcome::Failed(reply.error.empty() ? "the request failed" : reply.error));
    Outcome outcome;
    if (!ParseValues(reply.body, outcome.values, outcome.error)) outcome.reason = FetchFailureReason::Error;
    Finish(id, std::move(outcome));
}

// Must run once per fetch, on the worker, as inFlight_ comes down here. State changes under the
// lock; the log and the completion come after it, so a completion may call GetValue or start
// another fetch, which take the same mutex.
void LocalRemoteConfig::Finish(std::uint64_t id, Outcome outcome) {
    FetchCompletion onDone;
    std::string throttledUntil;
    {
        std::lock_guard lock(mutex_);
        --inFlight_;
        // This fetch's own result. With two out, the first to finish leaves Pending and the second
        // sets the status.
        LastFetchStatus status = LastFetchStatus::Success;
        if (outcome.reason == FetchFailureReason::None) {
            // The new set replaces the old one whole, so a key missing from it falls back to its
            // default. The failure branch leaves active_ alone, and the last good values stay in
            // use.
            active_ = std::move(outcome.values);
            info_.fetchTime = SystemClock::now();
            info_.lastFetchFailureReason = FetchFailureReason::None;
        } else {
            status = LastFetchStatus::Failure;
            info_.lastFetchFailureReason = outcome.reason;
            // A throttled outcome without an end was refused because of the one already recorded,
            // which stays. The text is made after this so that it shows a new end.
            if (outcome.throttledEnd) info_.throttledEndTime = *outcome.throttledEnd;
            throttledUntil = UtcText(info_.throttledEndTime);
        }
        // A fetch asked for after this one is still out: the service as a whole is still waiting.
        info_.lastFetchStatus = inFlight_ > 0 ? LastFetchStatus::Pending : status;
        if (auto it = pending_.find(id); it != pending_.end()) {
            onDone = std::move(it->second);
            pending_.erase(it);
        }
    }

    const std::string where = settings_.source.empty() ? std::string("nowhere") : Printable(settings_.source);
    if (outcome.reason == FetchFailureReason::Error)
        engine::Log::Warning(
            engine::Format("remote config: fetch from {0} failed: {1}", where, outcome.error));
    else if (outcome.reason == FetchFailureReason::Throttled)
        engine::Log::Warning(engine::Format("remote config: fetch from {0} throttled until {1}: {2}", where,
                                            throttledUntil, outcome.error));
    if (!onDone) return;  // cancelled while it ran
    // A success is reported as a task just as constructed. Errors and throttling both come out as
    // Faulted; lastFetchFailureReason is what tells them apart.
    FetchTask task;
    if (outcome.reason != FetchFailureReason::None)
        task = {FetchTask::Status::Faulted, std::move(outcome.error)};
    onDone(task);
}

}  // namespace sdk::remoteconfig
