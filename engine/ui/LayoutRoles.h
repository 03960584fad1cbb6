#pragma once

namespace engine {
class Behaviour;
class Component;
}  // namespace engine

namespace engine::ui {

class ILayoutController;
class ILayoutElement;
class LayoutElement;
class RectTransform;

// What one component is to the layout: the pass asks this of every component and every child
// transform of a canvas each frame. The answers depend only on the component's type, so they are
// worked out once per type (with dynamic_cast) and then read from a table; asking dynamic_cast
// every time cost more than the layout itself.
struct LayoutRoles {
    Behaviour* behaviour = nullptr;
    ILayoutElement* element = nullptr;
    ILayoutController* controller = nullptr;
    LayoutElement* layoutElement = nullptr;
    RectTransform* rectTransform = nullptr;

    static LayoutRoles Of(Component& c);
};

}  // namespace engine::ui
