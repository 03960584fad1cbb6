#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"

namespace sdk::consent {
class ConsentService;
struct FormError;
}  // namespace sdk::consent

// Asks the player for advertising consent through the consent service: refreshes what the
// service knows and, when it says a form is needed, shows that form. Nothing else in the game
// waits for the outcome; advertising starts on its own.
class GDPRPopup : public engine::Behaviour {
public:
    // Set by the scene: run the consent flow when the component starts.
    bool askOnStart = false;
    // Set at start-up: the service it talks to.
    std::shared_ptr<sdk::consent::ConsentService> service;

    // Whether the service lets ads be requested now (false without a service).
    bool CanRequestAds() const;
    // Runs the consent flow; `onComplete` gets an error message, or none when consent was
    // gathered or not needed. It runs on the main thread in a later frame, and not at all once
    // this component is gone.
    void GatherConsent(std::function<void(std::optional<std::string>)> onComplete);

    void Start() override;

private:
    using Completion = std::function<void(std::optional<std::string>)>;
    void OnConsentInfoUpdated(const std::optional<sdk::consent::FormError>& error, Completion onComplete);
    void Finish(std::optional<std::string> error, Completion onComplete);
};
