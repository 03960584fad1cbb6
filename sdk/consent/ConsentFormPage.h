#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"

namespace sdk::consent {

enum class ConsentAnswer { Consent, DoNotConsent };

// What the form says. The defaults are the English texts; a game in another language gives its own
// through ConsentFormPage::texts. "\n" breaks a line.
struct ConsentFormTexts {
    std::string title = "Your privacy";
    std::string body =
        "This game is free because it shows ads.\n\n"
        "With your consent, our ads partner may use an identifier of this device and how you use the "
        "game to pick ads that suit you. Without it you still see ads, but they are not chosen for "
        "you.\n\n"
        "Either way, you can keep playing.";
    std::string consent = "Consent";
    std::string doNotConsent = "Do not consent";
};

// The consent form on the services' overlay: a dimmed backdrop over the whole screen (nothing of
// the scene beneath takes the pointer while it is up), and a card with a title, a short plain
// explanation of ad personalisation and two buttons of equal weight.
//
// Object names are fixed so tests and self-play can find and press them:
//   "ConsentForm"                  the root (the backdrop), carries this component
//   "ConsentForm/Card"             the card
//   "ConsentForm/Card/Title", "ConsentForm/Card/Body"
//   "ConsentForm/Card/Consent"     the "Consent" button
//   "ConsentForm/Card/DoNotConsent" the "Do not consent" button
// Main thread only.
class ConsentFormPage : public engine::Behaviour {
public:
    static constexpr const char* kRootName = "ConsentForm";
    static constexpr const char* kConsentName = "Consent";
    static constexpr const char* kDoNotConsentName = "DoNotConsent";

    // Runs once: with the player's answer, or with none when the form goes away unanswered (its
    // world torn down, the overlay destroyed) so that nobody waits for it forever.
    using Closed = std::function<void(std::optional<ConsentAnswer>)>;

    // Asked each time the form is built, so it speaks the language of that moment; unset (or an
    // empty text in what it gives) keeps the English default of that text.
    static inline std::function<ConsentFormTexts()> texts;
    // The texts the next form shows.
    static ConsentFormTexts CurrentTexts();

    // Builds the form on top of the overlay of the current world.
    static ConsentFormPage* Show(Closed onClosed);

    // What the buttons do: report the answer and remove the form. Later presses are ignored.
    void Answer(ConsentAnswer answer);
    bool answered() const { return answered_; }

    void OnDestroy() override;

private:
    Closed onClosed_;
    bool answered_ = false;
};

}  // namespace sdk::consent
