#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "sdk/common/WorkerThread.h"
#include "sdk/remoteconfig/RemoteConfig.h"

namespace sdk::remoteconfig {

struct LocalRemoteConfigSettings {
    // Where the remote values come from: empty for nowhere (every fetch succeeds with no values, so
    // the registered defaults hold), an http:// or https:// address, or the path of a file. Either
    // holds one JSON object of key → value; a string value is taken as it stands, any other value
    // as its compact JSON text, and a null value as no value.
    std::string source;
    // Above 0: the server throttles this client, and every fetch fails as throttled until this
    // many seconds after it was asked for.
    double throttleSeconds = 0;
    // What the dependency check answers.
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    // For an address: the whole request, and the largest body taken.
    double timeoutSeconds = 15;
    std::uint64_t maxBytes = 1u << 20;
};

// The remote configuration service without an account: values from a file or an address, the
// fetch statuses a real service reports (throttling included), completions on its own thread.
// An address is fetched with engine::WebRequest, whose requests start and complete on the main
// thread: a fetch from an address therefore needs the frame loop (or MainThread::Drain) running.
// It must not be destroyed from one of its own completions.
class LocalRemoteConfig : public RemoteConfig {
public:
    // An HTTP 429 without a usable Retry-After throttles for this long; a longer one is cut to the
    // cap, so a bad header cannot lock the client out for good.
    static constexpr double kDefaultRetryAfterSeconds = 60;
    static constexpr double kMaxRetryAfterSeconds = 24 * 60 * 60;

    explicit LocalRemoteConfig(LocalRemoteConfigSettings settings = {});
    // Fetches still running complete as Canceled before it returns.
    ~LocalRemoteConfig() override;
    LocalRemoteConfig(const LocalRemoteConfig&) = delete;
    LocalRemoteConfig& operator=(const LocalRemoteConfig&) = delete;

    void CheckDependencies(DependencyCompletion onDone) override;
    void SetDefaults(std::map<std::string, std::string> defaults) override;
    void FetchAndActivate(FetchCompletion onDone) override;
    ConfigValue GetValue(const std::string& key) const override;
    ConfigInfo Info() const override;

    const LocalRemoteConfigSettings& settings() const { return settings_; }

    // The values of a configuration document (the form `source` describes); false, with the reason,
    // for a text that is not one JSON object or that nests too deep to be written back out.
    static bool ParseValues(std::string_view text, std::map<std::string, std::string>& out, std::string& why);

private:
    using Values = std::map<std::string, std::string>;
    struct Outcome;
    struct WebReply;
    // Lets a web request's main-thread completion find the service while it lives.
    struct Link {
        std::mutex mutex;
        LocalRemoteConfig* owner = nullptr;
    };

    void Begin(std::uint64_t id);
    void FetchAddress(std::uint64_t id);
    void FinishWeb(std::uint64_t id, const WebReply& reply);
    void Finish(std::uint64_t id, Outcome outcome);

    const LocalRemoteConfigSettings settings_;
    mutable std::mutex mutex_;
    Values defaults_;
    Values active_;
    ConfigInfo info_;
    int inFlight_ = 0;
    std::uint64_t nextFetchId_ = 0;
    std::map<std::uint64_t, FetchCompletion> pending_;
    std::shared_ptr<Link> link_;
    // Last, so it stops before the state its jobs use goes.
    WorkerThread worker_;
};

}  // namespace sdk::remoteconfig
