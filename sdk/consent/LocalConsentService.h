#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Object.h"
#include "sdk/common/WorkerThread.h"
#include "sdk/consent/ConsentFormPage.h"
#include "sdk/consent/ConsentService.h"

namespace sdk::consent {

struct LocalConsentSettings {
    // Whether the player must be asked (a region with a consent law). Off by default: no form, and
    // nothing leaves the machine.
    bool required = false;
    // The stored consent information (the app uses "<user folder>/consent.json"). Empty: nothing is
    // stored, every run starts with no answer.
    std::string storagePath;
    // Forget the stored answer at start-up.
    bool resetOnStart = false;
    // Seconds a refresh takes, as a round trip to the real service would.
    double latencySeconds = 0.2;
};

// The consent service with no account and no network. What it stores, written atomically:
//   {"status": "Obtained", "consent": "consent" | "do not consent", "date": "<UTC ISO 8601>"}
// Once the player has answered, the form is not shown again until Reset. A file that cannot be
// read or makes no sense counts as no answer (with a warning) and is replaced by the next answer.
//
// Ads may be requested when no form is required, and once the player has answered, whatever the
// answer: after "do not consent" the ads SDK still serves ads, only not personalised ones, as the
// real consent SDK allows.
//
// Destroy it on the main thread (where its form lives); completions not yet delivered are dropped.
class LocalConsentService : public ConsentService {
public:
    explicit LocalConsentService(LocalConsentSettings settings);
    ~LocalConsentService() override;

    void Update(const ConsentRequestParameters& parameters, Completion onDone) override;
    bool CanRequestAds() const override;
    ConsentStatus GetConsentStatus() const override;
    void LoadAndShowConsentFormIfRequired(Completion onDismissed) override;
    void Reset() override;

    // The stored answer, if any.
    std::optional<ConsentAnswer> answer() const;

    // The answer a stored record holds; none (with `why` set) when the text is no such record.
    static std::optional<ConsentAnswer> ParseRecord(std::string_view text, std::string& why);
    // The record stored for an answer given at `dateUtc` (UTC ISO 8601).
    static std::string RecordText(ConsentAnswer answer, const std::string& dateUtc);
    const LocalConsentSettings& settings() const { return settings_; }

private:
    void Load();
    void OnFormClosed(std::optional<ConsentAnswer> answer, Completion onDismissed);
    void Store(ConsentAnswer answer);

    const LocalConsentSettings settings_;
    mutable std::mutex mutex_;
    ConsentStatus status_ = ConsentStatus::Unknown;
    std::optional<ConsentAnswer> answer_;

    // Main thread only.
    engine::Ref<ConsentFormPage> form_;
    // The form's callback holds this weakly: a form that outlives the service answers nobody.
    std::shared_ptr<LocalConsentService*> self_;

    // Last member: it goes first, so no job of it runs on a half-destroyed service.
    WorkerThread worker_;
};

}  // namespace sdk::consent
