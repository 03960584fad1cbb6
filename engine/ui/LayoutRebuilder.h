#pragma once

namespace engine::ui {

class RectTransform;

// Layout on demand. Every canvas is laid out before it is drawn, so code only needs this when it
// reads positions or sizes in the same frame it changed what they depend on.
class LayoutRebuilder {
public:
    // Lays out `rect` and everything below it now, as the frame's layout pass would.
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    static void ForceRebuildLayoutImmediate(RectTransform* rect) {
        if (rect) ForceRebuildLayoutImmediate(*rect);
    }
};

}  // namespace engine::ui
