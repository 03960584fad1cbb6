#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/resources/TextCase.h"

namespace vantor {

// Tags a UI text with a language key: the text shows addBefore + the key's text + addAfter, cased by
// `txtCase`. It is applied each time the component is enabled and, while `isReload` is on, again
// whenever the language changes; with `isReload` off the text is translated once and the component
// removes itself.
//
// Scenes usually add the component and then set its fields, so a text whose key is still empty when
// the component is enabled is translated at Start instead.
class LanguageTextUI : public engine::Behaviour {
public:
    LanguageTextUI() = default;
    explicit LanguageTextUI(std::string key, TextCase txtCase = TextCase::Normal, bool isReload = true)
        : key(std::move(key)), txtCase(txtCase), isReload(isReload) {}

    std::string key;
    std::string addBefore;
    std::string addAfter;
    // Shown instead of the key's text when the language has none (a name from the catalog that
    // nobody translated); empty keeps the usual "not found" marker.
    std::string fallback;
    TextCase txtCase = TextCase::Normal;
    // The text to change; the text of this object when not set.
    engine::Ref<engine::ui::Text> txtTextToChange;
    bool isReload = true;
    // Free for the scene's own notes; nothing reads it.
    std::string test;

    void initLangue();

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Event<>::Token languageListener_ = 0;
    bool appliedSinceEnable_ = false;
};

// A text and the key it shows.
struct LanguageTextUIInfo {
    engine::Ref<engine::ui::Text> txtTextToChange;
    std::string key;
};

}  // namespace vantor
