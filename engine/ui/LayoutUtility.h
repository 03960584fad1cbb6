#pragma once

#include "engine/ui/ILayoutElement.h"

namespace engine::ui {

class RectTransform;

// The three sizes an object asks for along one axis.
struct LayoutSizes {
    float min = 0;
    float preferred = 0;
    float flexible = 0;
};

// What an object asks of a layout, gathered over every enabled ILayoutElement on it. Per
// property the elements of the highest layoutPriority decide, the largest of their values wins
// and values below zero do not take part; with no value at all the size is 0. The preferred size
// is never below the minimum. Axis 0 is horizontal, 1 vertical.
namespace LayoutUtility {

float GetMinWidth(const RectTransform& rect);
float GetPreferredWidth(const RectTransform& rect);
float GetFlexibleWidth(const RectTransform& rect);
float GetMinHeight(const RectTransform& rect);
float GetPreferredHeight(const RectTransform& rect);
float GetFlexibleHeight(const RectTransform& rect);

float GetMinSize(const RectTransform& rect, int axis);
float GetPreferredSize(const RectTransform& rect, int axis);
float GetFlexibleSize(const RectTransform& rect, int axis);
// All three at once, in one look over the object's components.
LayoutSizes GetSizes(const RectTransform& rect, int axis);

// One property resolved as above, or `defaultValue` when no element has a value for it.
float GetLayoutProperty(const RectTransform& rect, float (ILayoutElement::*property)() const, float defaultValue);

}  // namespace LayoutUtility

}  // namespace engine::ui
