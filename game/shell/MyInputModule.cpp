#include "game/shell/MyInputModule.h"

#include "engine/input/Input.h"

engine::GameObject* MyInputModule::currentFocus() const {
    using engine::ui::PointerEventData;
    // The pointers' enter targets are the objects hit at this frame's input, kept as weak
    // references, so an object destroyed since reads as no focus.
    for (const engine::Touch& touch : engine::Input::touches())
        if (const PointerEventData* finger = FindPointer(touch.fingerId))
            if (engine::GameObject* over = finger->enterObject()) return over;
    const PointerEventData* mouse = FindPointer(PointerEventData::kMouseId);
    return mouse ? mouse->enterObject() : nullptr;
}
