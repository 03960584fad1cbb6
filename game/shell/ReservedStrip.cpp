#include "game/shell/ReservedStrip.h"

void ReservedStrip::OnEnable() {
    if (taken_ != 0) return;
    taken_ = height;
    Shift(taken_);
}

void ReservedStrip::OnDisable() {
    Shift(-taken_);
    taken_ = 0;
}

void ReservedStrip::Shift(float by) {
    if (by == 0) return;
    for (const auto& ref : yielding) {
        engine::ui::RectTransform* r = ref.Get();
        if (!r) continue;
        // The bottom edge moves up, the top stays: the size shrinks, and the pivot's share of the
        // change moves the position.
        const engine::Vector2 size = r->sizeDelta();
        r->SetSizeDelta({size.x, size.y - by});
        const engine::Vector2 at = r->anchoredPosition();
        r->SetAnchoredPosition({at.x, at.y + by * (1 - r->pivot().y)});
    }
}
