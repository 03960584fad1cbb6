#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace sdk::remoteconfig {

// Whether the service can run on this device; anything but Available means it must not be used.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdateRequired,
    UnavailableUpdating,
    UnavailableOther,
};

inline constexpr DependencyStatus kAllDependencyStatuses[] = {
    DependencyStatus::Available,
    DependencyStatus::UnavailableDisabled,
    DependencyStatus::UnavailableInvalid,
    DependencyStatus::UnavailableMissing,
    DependencyStatus::UnavailablePermission,
    DependencyStatus::UnavailableUpdateRequired,
    DependencyStatus::UnavailableUpdating,
    DependencyStatus::UnavailableOther,
};

// "Available", "UnavailableMissing", ...: the names the log and the command line use.
inline const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableDisabled:
            return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid:
            return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailablePermission:
            return "UnavailablePermission";
        case DependencyStatus::UnavailableUpdateRequired:
            return "UnavailableUpdateRequired";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            break;
    }
    return "UnavailableOther";
}

// The reverse of DependencyStatusName; false (and `out` untouched) for an unknown name.
inline bool ParseDependencyStatus(std::string_view name, DependencyStatus& out) {
    for (DependencyStatus status : kAllDependencyStatuses)
        if (name == DependencyStatusName(status)) {
            out = status;
            return true;
        }
    return false;
}

enum class LastFetchStatus { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason { None, Throttled, Error };

inline const char* LastFetchStatusName(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success:
            return "Success";
        case LastFetchStatus::Failure:
            return "Failure";
        case LastFetchStatus::Pending:
            return "Pending";
        case LastFetchStatus::NoFetchYet:
            break;
    }
    return "NoFetchYet";
}

inline const char* FetchFailureReasonName(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::Throttled:
            return "Throttled";
        case FetchFailureReason::Error:
            return "Error";
        case FetchFailureReason::None:
            break;
    }
    return "None";
}

// Where a value came from: the last activated fetch, the registered defaults, or neither (then
// its text is empty).
enum class ValueSource { Remote, Default, Static };

struct ConfigValue {
    std::string text;
    ValueSource source = ValueSource::Static;
};

// The service's record of its fetches. Times are wall-clock instants; an instant at the clock's
// epoch means "never" (no successful fetch yet, never throttled).
struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::NoFetchYet;
    // Why the last fetch failed; None unless lastFetchStatus is Failure.
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::None;
    // When the values now active were fetched.
    std::chrono::system_clock::time_point fetchTime{};
    // Until when the server refuses to answer this client.
    std::chrono::system_clock::time_point throttledEndTime{};
};

// How one fetch-and-activate ended, as a task of the real SDK reports it. A faulted fetch also
// shows as Failure in ConfigInfo, with its reason.
struct FetchTask {
    enum class Status { Completed, Faulted, Canceled };
    Status status = Status::Completed;
    // Why it faulted or was cancelled; empty when it completed.
    std::string error;

    bool IsCompleted() const { return status == Status::Completed; }
    bool IsFaulted() const { return status == Status::Faulted; }
    bool IsCanceled() const { return status == Status::Canceled; }
};

// The remote configuration service as the game calls it: defaults registered by key, one
// asynchronous fetch that also activates what it fetched, values read as text. Every call is safe
// from any thread. Completions run on a thread of the service, never on the main thread and never
// inside the call that asked for them.
class RemoteConfig {
public:
    using FetchCompletion = std::function<void(const FetchTask&)>;
    using DependencyCompletion = std::function<void(DependencyStatus)>;

    virtual ~RemoteConfig() = default;

    // Checks that the service can run here; `onDone` gets the verdict.
    virtual void CheckDependencies(DependencyCompletion onDone) = 0;
    // Replaces the defaults: the values keys have when the active fetch did not carry them.
    virtual void SetDefaults(std::map<std::string, std::string> defaults) = 0;
    // Fetches the remote values and, on success, makes them the active ones. `onDone` runs exactly
    // once: Completed, Faulted (see Info() for the reason), or Canceled when the service goes away
    // first.
    virtual void FetchAndActivate(FetchCompletion onDone) = 0;
    virtual ConfigValue GetValue(const std::string& key) const = 0;
    virtual ConfigInfo Info() const = 0;
};

}  // namespace sdk::remoteconfig
