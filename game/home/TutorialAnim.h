#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"

// The looping animations of the first-run tutorial, played while the component is enabled:
// - PointTheWay: the object (the pointing hand) appears over `from`, presses, travels to `to`,
//   lets go and fades, over and over, showing the player what to drag where;
// - Pulse: the object breathes in scale (and turns, with a spin), drawing the eye to it.
// Driven from the frame rather than by tweens, so it follows its marks when the screen changes
// size, and stops the moment it is disabled.
class TutorialAnim : public engine::Behaviour {
public:
    enum class Motion { PointTheWay, Pulse };

    // Set by the scene.
    Motion motion = Motion::PointTheWay;
    engine::Ref<engine::Transform> from;
    engine::Ref<engine::Transform> to;
    // Fades the object in and out (PointTheWay).
    engine::Ref<engine::ui::CanvasGroup> group;
    // Seconds of one loop.
    float period = 2.4f;
    // Pulse: the largest scale, and degrees turned a second.
    float pulseScale = 1.12f;
    float spinSpeed = 0.f;

    // Shows the loop at `seconds` since it began.
    void Pose(float seconds);

    void OnEnable() override;
    void Update() override;

private:
    float elapsed_ = 0;
};
