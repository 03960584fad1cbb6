/*
 * Fetches the advertising settings through service callbacks and passes the identifier sets to the
 * ads manager from a main-thread routine. Awake copies the defaults into the live values and
 * starts the chain of dependency check, fetch and reading; the callbacks enter through a shared
 * link whose mutex also guards destruction. Two flags report the end: settled_ says the live
 * values are no longer written, while gotRemoteData releases the routine that hands the sets over.
 * A run can settle without raising gotRemoteData, for instance when a value does not parse.
 */
#include "game/services/GameRemote.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <ctime>
#include <optional>
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "game/services/AdmobManager.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/messaging/Messaging.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace {

using sdk::remoteconfig::DependencyStatus;
using sdk::remoteconfig::FetchFailureReason;
using sdk::remoteconfig::LastFetchStatus;

// The time is written in UTC to whole seconds: the clock's epoch gives 1970-01-01T00:00:00Z.
// gmtime_r fills the caller's own struct, which matters because this runs on service threads,
// where gmtime's shared buffer could be overwritten by another call.
std::string UtcText(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &tm);
    return text;
}

// A decimal 32-bit integer, with optional sign and surrounding blanks, as remote texts carry them.
std::optional<std::int32_t> ParseInt32(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // from_chars takes a minus sign but no plus, so a leading plus is dropped here: "+5" reads as
    // 5. In "+-5" the plus is kept, so that the text is refused instead of being read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up: "12s" stops at the "s" and gives none. A number outside 32
    // bits, such as "3000000000", gives none through the error code.
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A sender as the log may show it: a message cannot start log lines of its own.
std::string Printable(std::string_view text) {
    std::string out;
    // The cast matters where char is signed: bytes from 0x80 up would compare as negative and turn
    // into blanks, which would break UTF-8 text.
    for (char c : text) out += static_cast<unsigned char>(c) < 0x20 ? ' ' : c;
    return out;
}

}  // namespace

// The mutex stays locked while `fn` runs, so OnDestroy cannot finish in the middle of a handler.
// It is not recursive: nothing called from `fn` may enter WithOwner again on the same thread, and
// that includes a service running its callback inline.
template <class F>
void GameRemote::WithOwner(const std::shared_ptr<Link>& link, F&& fn) {
    std::lock_guard lock(link->mutex);
    if (link->owner) fn(*link->owner);
}

void GameRemote::Awake() {
    Instance = this;
    {
        std::lock_guard lock(link_->mutex);
        link_->owner = this;
    }
    // The hand-over routine starts in OnEnable, which follows at once: a behaviour cannot start
    // routines before it is enabled.

    dataRemote = dataRemoteDF;
    // The live values start as full copies, so a fetch that fails or stops halfway leaves usable
    // defaults in the fields it did not reach.
    collapsibleConfig = collapsibleConfigDF;
    bannerAdsId = bannerAdsIdDF;
    interAdsId = interAdsIdDF;
    rewardAdsId = rewardAdsIdDF;

    if (!remoteConfig) {
        engine::Log::Warning("GameRemote: no remote configuration service; the built-in settings stay");
        // No service thread will ever write, so the live values count as settled at once.
        // gotRemoteData stays down, and the hand-over routine goes on waiting.
        settled_.store(true, std::memory_order_release);
        return;
    }
    // Taken now, on the main thread, so the service threads never read what the scene set.
    const Defaults defaults = {
        {remoteKey, dataRemoteDF.ToJson()},
        {"bannerAds", bannerAdsIdDF.ToJson()},
        {"interAds", interAdsIdDF.ToJson()},
        {"rewardedAds", rewardAdsIdDF.ToJson()},
        {"collapsibleConfig", collapsibleConfigDF.ToJson()},
        {"startBanner", "2"},
        {"startInter", "3"},
    };
    // Callbacks hold the link by shared pointer, not `this`, so the mutex they lock still exists
    // after the component is gone.
    std::shared_ptr<Link> link = link_;
    remoteConfig->CheckDependencies([link, defaults, key = remoteKey](DependencyStatus status) {
        WithOwner(link, [&](GameRemote& self) { self.OnDependencies(status, defaults, key); });
    });
}

void GameRemote::OnEnable() {
    // Again after a disable, which stops routines, until the sets have been handed over.
    if (!handedOver_) StartRoutine(HandOverWhenReady());
}

void GameRemote::Start() {
    engine::DontDestroyOnLoad(gameObject());
}

void GameRemote::OnDestroy() {
    {
        std::lock_guard lock(link_->mutex);
        link_->owner = nullptr;
    }
    // Another component may have taken over Instance since Awake; it is cleared only while it
    // still refers to this one.
    if (Instance.Get() == this) Instance.Reset();
}

void GameRemote::LogEvent(const std::string& eventName) {
    if (analytics) analytics->LogEvent(eventName);
    engine::Log::Debug("Analytics LogEvent: " + eventName);
}

engine::Routine GameRemote::HandOverWhenReady() {
    // The wait ends on gotRemoteData alone. After failed dependencies or a value that does not
    // parse it does not end, and the sets are not handed over from here.
    engine::Wait ready = engine::WaitUntil([this] { return gotRemoteData.load(std::memory_order_acquire); });
    co_await ready;
    // Set before the manager is looked up, so a missing manager also counts as done and a later
    // enable does not start the routine again.
    handedOver_ = true;
    if (AdmobManager* manager = admobManager.Get())
        manager->UpdateIDAds(bannerAdsId, interAdsId, rewardAdsId);
    else
        engine::Log::Info("GameRemote: no ads manager to hand the identifier sets to");
}

// Runs inside WithOwner, with the link locked. A failed check ends the chain: neither the fetch
// nor messaging is started, and the live values settle as the defaults.
void GameRemote::OnDependencies(DependencyStatus status, const Defaults& defaults, const std::string& key) {
    if (status != DependencyStatus::Available) {
        engine::Log::Error(engine::Format("Could not resolve all remote configuration dependencies: {0}",
                                          sdk::remoteconfig::DependencyStatusName(status)));
        settled_.store(true, std::memory_order_release);
        return;
    }
    Fetch(defaults, key);
    SubscribeMessaging();
}

void GameRemote::Fetch(const Defaults& defaults, const std::string& key) {
    remoteConfig->SetDefaults(defaults);
    engine::Log::Debug("Fetching data...");
    std::shared_ptr<Link> link = link_;
    remoteConfig->FetchAndActivate([link, key](const sdk::remoteconfig::FetchTask& task) {
        WithOwner(link, [&](GameRemote& self) { self.OnFetched(task, key); });
    });
}

void GameRemote::OnFetched(const sdk::remoteconfig::FetchTask& task, const std::string& key) {
    if (task.IsCanceled())
        engine::Log::Debug("Fetch canceled.");
    else if (task.IsFaulted())
        engine::Log::Debug("Fetch encountered an error.");
    else if (task.IsCompleted())
        engine::Log::Debug("Fetch completed successfully!");

    // Each branch writes its lines before it sets the flag, so whoever sees the flag sees them too.
    const sdk::remoteconfig::ConfigInfo info = remoteConfig->Info();
    // The outcome is decided by the service's recorded fetch status, not by the task, whose state
    // is only logged above.
    switch (info.lastFetchStatus) {
        case LastFetchStatus::Success:
            engine::Log::Debug(engine::Format("Remote data loaded and ready (last fetch time {0}).",
                                              UtcText(info.fetchTime)));
            ReadValues(key);
            break;
        case LastFetchStatus::Failure:
            if (info.lastFetchFailureReason == FetchFailureReason::Throttled)
                engine::Log::Debug("Fetch throttled until " + UtcText(info.throttledEndTime));
            else if (info.lastFetchFailureReason == FetchFailureReason::Error)
                engine::Log::Debug("Fetch failed for unknown reason");
            // After a failed fetch the live values are still the defaults. Raising the flag hands
            // those over instead of leaving the routine waiting.
            gotRemoteData.store(true, std::memory_order_release);
            break;
        case LastFetchStatus::Pending:
            engine::Log::Debug("Latest Fetch call still pending.");
            gotRemoteData.store(true, std::memory_order_release);
            break;
        // gotRemoteData stays down here, so nothing is handed over, yet the values still settle
        // below.
        case LastFetchStatus::NoFetchYet:
            break;
    }
    // Comes after ReadValues on every path, including an early stop, because a reader that sees
    // this flag may read the live values without a lock.
    settled_.store(true, std::memory_order_release);
}

// Each value is parsed into a local and stored only when it is good, so no field is left half
// written. With startBanner "5" and startInter "x", startBanner becomes 5 while startInter and all
// that follows keep their defaults.
void GameRemote::ReadValues(const std::string& key) {
    auto text = [this](const std::string& name) { return remoteConfig->GetValue(name).text; };
    // Reading stops at the first value that does not parse; what was read before it stays, and
    // the flag stays down, so the ads manager starts on its own timer.
    auto stop = [](const std::string& name, const std::string& value) {
        // A bad value can be of any length, so the log gets its first 200 bytes and three dots.
        const std::string shown = value.size() > 200 ? value.substr(0, 200) + "..." : value;
        engine::Log::Warning(engine::Format(
            "Remote Data - Key: {0} does not parse ({1}); reading stops there", name, Printable(shown)));
    };

    // Fetched first but parsed only after the thresholds and the collapsible settings, so a bad
    // text here does not undo those.
    const std::string t = text(key);

    const std::string bannerStart = text("startBanner");
    const std::optional<std::int32_t> banner = ParseInt32(bannerStart);
    if (!banner) return stop("startBanner", bannerStart);
    startBanner = *banner;
    const std::string interStart = text("startInter");
    const std::optional<std::int32_t> inter = ParseInt32(interStart);
    if (!inter) return stop("startInter", interStart);
    startInter = *inter;

    const std::string collapsibleText = text("collapsibleConfig");
    std::optional<CollapsibleConfig> collapsible = CollapsibleConfig::FromJson(collapsibleText);
    if (!collapsible) return stop("collapsibleConfig", collapsibleText);
    collapsibleConfig = std::move(*collapsible);
    engine::Log::Debug("Remote Data - Key: collapsibleConfig + param: " + collapsibleText);

    std::optional<DataRemote> data = DataRemote::FromJson(t);
    if (!data) return stop(key, t);
    dataRemote = std::move(*data);

    const std::string bannerText = text("bannerAds");
    std::optional<BannerAdsId> bannerIds = ParseAdsIdSet<BannerAdsId>(bannerText);
    if (!bannerIds) return stop("bannerAds", bannerText);
    bannerAdsId = std::move(*bannerIds);
    engine::Log::Debug("Remote Data - Key: bannerAds + param: " + bannerText);

    const std::string interText = text("interAds");
    std::optional<InterAdsId> interIds = ParseAdsIdSet<InterAdsId>(interText);
    if (!interIds) return stop("interAds", interText);
    interAdsId = std::move(*interIds);
    engine::Log::Debug("Remote Data - Key: interAds + param: " + interText);

    const std::string rewardText = text("rewardedAds");
    std::optional<RewardAdsId> rewardIds = ParseAdsIdSet<RewardAdsId>(rewardText);
    if (!rewardIds) return stop("rewardedAds", rewardText);
    rewardAdsId = std::move(*rewardIds);
    engine::Log::Debug("Remote Data - Key: rewardedAds + param: " + rewardText);

    engine::Log::Debug("Remote Data - Key: " + key + " + param: " + t);
    engine::Log::Debug("Remote Data - Key: startBanner" + std::to_string(startBanner));
    engine::Log::Debug("Remote Data - Key: startInter" + std::to_string(startInter));
    // The release store must stay last: the main thread may read the live values as soon as it
    // sees the flag.
    gotRemoteData.store(true, std::memory_order_release);
}

// Both handlers are attached before Start, so a token or message delivered once the service runs
// finds them in place. They touch no field of the component; WithOwner merely silences them after
// its destruction.
void GameRemote::SubscribeMessaging() {
    if (!messaging) return;
    std::shared_ptr<Link> link = link_;
    // The token is a secret of the device: only the fact that one came is logged.
    messaging->TokenReceived += [link](const std::string&) {
        WithOwner(link, [](GameRemote&) { engine::Log::Debug("Received a registration token."); });
    };
    messaging->MessageReceived += [link](const sdk::messaging::Message& message) {
        WithOwner(link, [&](GameRemote&) {
            engine::Log::Debug("Received a new message from: " + Printable(message.from));
        });
    };
    messaging->Start();
}
