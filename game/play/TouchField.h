#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Vector2.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"

namespace vantor {

// A UI area that reports how far the pointer pressed on it dragged this frame, for camera
// components that pan by it.
class TouchField : public engine::Behaviour,
                   public engine::ui::IPointerDownHandler,
                   public engine::ui::IPointerUpHandler,
                   public engine::ui::IDragHandler {
public:
    // Screen pixels moved since the previous frame while pressed; zero otherwise.
    engine::Vector2 TouchDist{};
    bool Pressed = false;

    void OnPointerDown(engine::ui::PointerEventData&) override { Pressed = true; }
    void OnPointerUp(engine::ui::PointerEventData&) override {
        Pressed = false;
        TouchDist = {};
    }
    void OnDrag(engine::ui::PointerEventData& data) override { TouchDist = TouchDist + data.delta; }
    // Drags arrive with the input, before Update, so readers see this frame's distance; it is
    // spent once the frame's updates have run.
    void LateUpdate() override { TouchDist = {}; }
};

}  // namespace vantor
