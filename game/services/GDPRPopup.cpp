/*
 * Runs the consent flow as a chain of steps that cross threads. The service is asked to refresh,
 * its answer is posted to the main thread, and there the flow either ends or asks for the form,
 * whose answer comes back the same way. The paths meet in Finish, which logs a failure and calls
 * the completion, so the caller hears of success and failure through one function.
 */
#include "game/services/GDPRPopup.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "sdk/consent/ConsentService.h"

namespace {

using sdk::consent::FormError;

constexpr const char* kNoService = "No consent service is set.";

// The service answers on its own thread: this brings its answer to the main thread, and drops it
// when the popup has been destroyed in the meantime.
template <class Fn>
void OnMainThread(engine::Ref<GDPRPopup> popup, Fn fn) {
    engine::MainThread::Post([popup = std::move(popup), fn = std::move(fn)]() mutable {
        // The reference is tested when the posted job runs, because the component can be destroyed
        // between the post and that moment.
        if (GDPRPopup* p = popup.Get()) fn(*p);
    });
}

}  // namespace

bool GDPRPopup::CanRequestAds() const {
    return service && service->CanRequestAds();
}

void GDPRPopup::Start() {
    if (askOnStart) GatherConsent([](std::optional<std::string>) {});
}

void GDPRPopup::GatherConsent(Completion onComplete) {
    engine::Log::Debug("Gathering consent.");
    engine::Ref<GDPRPopup> self(this);
    if (!service) {
        // Posted rather than called directly, so the completion does not run inside GatherConsent
        // even when there is nothing to ask.
        OnMainThread(self, [onComplete = std::move(onComplete)](GDPRPopup& popup) mutable {
            popup.Finish(kNoService, std::move(onComplete));
        });
        return;
    }
    sdk::consent::ConsentRequestParameters parameters;
    parameters.tagForUnderAgeOfConsent = false;
    service->Update(parameters,
                    [self, onComplete = std::move(onComplete)](std::optional<FormError> error) mutable {
                        OnMainThread(self, [error = std::move(error),
                                            onComplete = std::move(onComplete)](GDPRPopup& popup) mutable {
                            popup.OnConsentInfoUpdated(error, std::move(onComplete));
                        });
                    });
}

void GDPRPopup::OnConsentInfoUpdated(const std::optional<FormError>& error, Completion onComplete) {
    if (error) {
        Finish(error->message, std::move(onComplete));
        return;
    }
    // The service field is public and time has passed since GatherConsent tested it, so it is
    // tested again before use.
    if (!service) {
        Finish(kNoService, std::move(onComplete));
        return;
    }
    // When the refresh alone already allows ads, the form is skipped and the flow ends without an
    // error.
    if (service->CanRequestAds()) {
        Finish(std::nullopt, std::move(onComplete));
        return;
    }
    engine::Ref<GDPRPopup> self(this);
    service->LoadAndShowConsentFormIfRequired(
        [self, onComplete = std::move(onComplete)](std::optional<FormError> formError) mutable {
            OnMainThread(self, [formError = std::move(formError),
                                onComplete = std::move(onComplete)](GDPRPopup& popup) mutable {
                popup.Finish(formError ? std::optional<std::string>(formError->message) : std::nullopt,
                             std::move(onComplete));
            });
        });
}

// An empty completion is accepted: the failure is still logged and nothing is called.
void GDPRPopup::Finish(std::optional<std::string> error, Completion onComplete) {
    if (error) engine::Log::Warning("Consent was not gathered: " + *error);
    if (onComplete) onComplete(std::move(error));
}
