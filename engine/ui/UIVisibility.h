#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Screen.h"
#include "engine/ui/UIDrawContext.h"

namespace engine::ui {

// Whether a rectangle in device pixels (top-left origin) can show anything: it must meet the
// screen and the context's clip. Graphics that fail it build nothing, so a long scrolled list
// costs only what is on screen.
inline bool IsVisibleInDevice(const Rect& device, const UIDrawContext& context) {
    const float screenHeight = static_cast<float>(context.screenHeight);
    if (!device.Overlaps({0, 0, static_cast<float>(Screen::width), screenHeight})) return false;
    if (context.clip) {
        const Rect& c = *context.clip;
        if (!device.Overlaps({c.x, screenHeight - c.yMax(), c.width, c.height})) return false;
    }
    return true;
}

}  // namespace engine::ui
