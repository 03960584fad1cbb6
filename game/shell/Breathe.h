#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"
#include "engine/tween/SequenceTween.h"

// A slow pulse that draws the eye to a button: the object's scale squeezes wide and tall in turn
// and settles back, over and over. It starts `delay` seconds after the component starts (so a
// screen that has just opened is still first), or at once when `delay` <= 0.
class Breathe : public engine::Behaviour {
public:
    // The scale the pulse returns to at the end of every beat.
    engine::Vector2 normalSizeScale{1, 1};
    float delay = 1.f;
    // The length of the first and last step of a beat; the middle step takes twice as long.
    float timeLoop = 0.2f;
    float timeLoop1 = 0.15f;  // kept for scene assets that set it; nothing reads it
    float minScaleX = 0.97f;
    float maxScaleX = 1.03f;
    float minScaleY = 0.98f;
    float maxScaleY = 1.02f;
    // The running pulse, or none.
    engine::tween::SequencePtr sequence;

    // Builds the endless pulse, unless one is running already.
    void startAnim();
    // Stops the pulse, puts the scale back to normal and removes this component.
    void stopSequence();

    void Start() override;
    void OnDestroy() override;

private:
    bool Running() const;
};
