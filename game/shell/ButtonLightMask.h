#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/tween/SequenceTween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"

// A band of light that sweeps across a button now and then, clipped to the button's shape: it
// crosses from one side to the other in `Speed` seconds, rests 5 s off to the side, and goes
// again, forever. Put it on the object whose image is the button's visible shape (for the game's
// skinned buttons, the art child): that image becomes the mask, and still draws as before.
//
// Without a `LightImage` from the scene it makes its own: a child "Mask" showing a soft slanted
// band, mirrored, at its native size. The sweep reads the button's width every frame, so a button
// that is laid out or resized later is still crossed from edge to edge.
class ButtonLightMask : public engine::Behaviour {
public:
    // How far past the centre the light starts and ends, in button widths.
    static constexpr float kReach = 1.2f;
    // Seconds the light rests between two sweeps.
    static constexpr float kRest = 5.f;

    // Set by the scene, or made at start.
    engine::Ref<engine::ui::Image> LightImage;
    // The button's mask, found or added at start.
    engine::Ref<engine::ui::Mask> LightMask;
    // Seconds one sweep takes.
    float Speed = 1.5f;

    // Shows or hides the light and switches the mask with it.
    void SetActive(bool on);
    bool lightActive() const { return active_; }
    // The light's start and end distance from the centre: kReach times the button's width.
    float Reach() const;

    void Start() override;
    void OnDestroy() override;

    // The band the made light shows: white, soft-edged, leaning right.
    static std::shared_ptr<engine::Sprite> DefaultLightSprite();

private:
    void MakeLight();
    // Puts the light `progress` (0..1) of the way from -Reach() to +Reach().
    void Place(float progress);

    engine::tween::SequencePtr sweep_;
    bool active_ = true;
};
