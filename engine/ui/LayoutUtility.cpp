/*
 * Works out the minimum, preferred and flexible size an object asks for by running one priority
 * contest per property over its enabled layout elements. The single-property getters all go
 * through GetLayoutProperty, while GetSizes runs three contests in one walk over the components.
 * No sizes are stored here, so the elements must have calculated their inputs for the axis before
 * they are asked.
 */
#include "engine/ui/LayoutUtility.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRoles.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui::LayoutUtility {

namespace {

// The winner of one property: highest priority first, then the largest value.
struct Pick {
    // Starts as the caller's default, which never competes: the first accepted offer replaces it,
    // even with a smaller value.
    float value;
    int priority = -1'000'000;
    bool found = false;

    void Offer(float v, int p) {
        // A negative value is dropped before its priority counts, so -1 at priority 1 does not
        // displace 50 at priority 0.
        if (v < 0) return;
        // Offers of 50 at priority 0, then 30 and 40 at priority 1, end at 40: the higher priority
        // wins although its value is smaller, then the larger value settles the tie.
        if (!found || p > priority) {
            value = v;
            priority = p;
            found = true;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
};

template <class Fn>
void ForEachElement(const RectTransform& rect, Fn&& fn) {
    for (const auto& c : rect.gameObject()->components()) {
        LayoutRoles roles = LayoutRoles::Of(*c);
        if (!roles.element) continue;
        // Elements that are components with an enabled state only count while enabled.
        if (roles.behaviour && !roles.behaviour->isActiveAndEnabled()) continue;
        if (c->IsDestroying()) continue;
        fn(*roles.element);
    }
}

}  // namespace

float GetLayoutProperty(const RectTransform& rect, float (ILayoutElement::*property)() const, float defaultValue) {
    Pick pick{defaultValue};
    ForEachElement(rect, [&](ILayoutElement& e) { pick.Offer((e.*property)(), e.layoutPriority()); });
    return pick.value;
}

LayoutSizes GetSizes(const RectTransform& rect, int axis) {
    Pick min{0}, preferred{0}, flexible{0};
    ForEachElement(rect, [&](ILayoutElement& e) {
        int p = e.layoutPriority();
        if (axis == 0) {
            min.Offer(e.minWidth(), p);
            preferred.Offer(e.preferredWidth(), p);
            flexible.Offer(e.flexibleWidth(), p);
        } else {
            min.Offer(e.minHeight(), p);
            preferred.Offer(e.preferredHeight(), p);
            flexible.Offer(e.flexibleHeight(), p);
        }
    });
    // A minimum of 80 with a preferred size of 50 reports 80 for both.
    return {min.value, std::max(min.value, preferred.value), flexible.value};
}

float GetMinSize(const RectTransform& rect, int axis) {
    return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0);
}

float GetPreferredSize(const RectTransform& rect, int axis) {
    float preferred =
        GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0);
    // This walks the components twice; GetSizes gives the same result in one walk.
    return std::max(GetMinSize(rect, axis), preferred);
}

float GetFlexibleSize(const RectTransform& rect, int axis) {
    return GetLayoutProperty(rect, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0);
}

float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, 0); }
float GetPreferredWidth(const RectTransform& rect) { return GetPreferredSize(rect, 0); }
float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, 0); }
float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, 1); }
float GetPreferredHeight(const RectTransform& rect) { return GetPreferredSize(rect, 1); }
float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, 1); }

}  // namespace engine::ui::LayoutUtility
