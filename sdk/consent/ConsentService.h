#pragma once

#include <functional>
#include <optional>
#include <string>

namespace sdk::consent {

// What is sent with every refresh of the consent information.
struct ConsentRequestParameters {
    // A user tagged as under the age of consent is never asked: no form, limited ads only.
    bool tagForUnderAgeOfConsent = false;
};

struct FormError {
    // The kinds of failure a consent SDK reports.
    static constexpr int kInternalError = 0;
    static constexpr int kNetworkError = 1;
    static constexpr int kInvalidOperation = 2;

    int code = kInternalError;
    std::string message;
};

enum class ConsentStatus {
    Unknown,      // not refreshed yet, and nothing on record
    Required,     // a form must be answered before ads may be requested
    NotRequired,  // nobody needs to be asked here
    Obtained,     // the player has answered
};

inline const char* ConsentStatusName(ConsentStatus status) {
    switch (status) {
        case ConsentStatus::Required:
            return "Required";
        case ConsentStatus::NotRequired:
            return "NotRequired";
        case ConsentStatus::Obtained:
            return "Obtained";
        case ConsentStatus::Unknown:
            break;
    }
    return "Unknown";
}

// The consent SDK that comes with the ads SDK, as the game calls it. Completions arrive on a
// thread of the service, never on the main thread, and never inside the call that asked for them.
class ConsentService {
public:
    using Completion = std::function<void(std::optional<FormError>)>;

    virtual ~ConsentService() = default;

    // Refreshes the consent information (asks the service whether a form is needed here and now).
    // A failed refresh keeps what is on record.
    virtual void Update(const ConsentRequestParameters& parameters, Completion onDone) = 0;
    // Whether ads may be requested now. Safe from any thread.
    virtual bool CanRequestAds() const = 0;
    // Safe from any thread.
    virtual ConsentStatus GetConsentStatus() const = 0;
    // Main thread. When the last refresh said a form is required and it has not been answered, the
    // form is shown and `onDismissed` runs once the player answers; otherwise `onDismissed` runs
    // with none (or an error) soon.
    virtual void LoadAndShowConsentFormIfRequired(Completion onDismissed) = 0;
    // Forgets the stored answer, so the next refresh asks again.
    virtual void Reset() = 0;
};

}  // namespace sdk::consent
