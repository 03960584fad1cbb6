#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

// The sample piece of the first-play tutorial: the player drags it into its slot.
class TileMoveTut : public engine::Behaviour {
public:
    // Released this close to its slot (in the units of the screen), the step is done.
    static constexpr float kSnapDistance = 120.f;

    // Set by the scene.
    engine::Ref<engine::Transform> palFocus;
    engine::Ref<engine::ui::RectTransform> rect;
    engine::Ref<engine::GameObject> hand;
    engine::Ref<engine::GameObject> palTut;
    bool isDrag = false;
    bool firstDrag = true;

    // The picture selection listens: the tutorial step is done.
    static inline engine::Event<> ActionDoneTut;

    void StartDrag();
    void EndDrag();
    void Update() override;
};
