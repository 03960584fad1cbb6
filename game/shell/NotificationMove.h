#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"

// A banner whose text scrolls across the screen once, at a pace set by its length, and then
// goes away. One at a time, made on first use from "Scenes/Notification/Notification_Move".
// Scrolls on unscaled time, so a paused game does not freeze it.
class NotificationMove : public engine::Behaviour {
public:
    static constexpr const char* kAssetPath = "Scenes/Notification/Notification_Move";
    // Seconds the text takes to cross.
    static constexpr float kMoveDuration = 50.f;
    // Distance per character beyond the text's start.
    static constexpr float kCharacterWidth = 16.f;

    // Set in the asset.
    engine::Ref<engine::ui::Text> txtContent;

    // The banner, made on first use; none when the asset is missing.
    static NotificationMove* Get();

    // Shows `text` and scrolls it from where it stands to the opposite side, then destroys the
    // banner. A new text replaces a scroll under way.
    void MoveContent(const std::string& text);
    // Destroys the banner now.
    void Destroy();

    // Where the text's anchored x ends: past the opposite side by its length.
    static float TargetX(float currentX, const std::string& text);

    void OnDestroy() override;

private:
    static inline engine::Ref<NotificationMove> instance_;
    engine::tween::TweenPtr move_;
};
