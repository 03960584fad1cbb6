#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRoles.h"

namespace engine::ui {

bool LayoutElement::IsIgnored(const GameObject& go) {
    // As layouts have always read it: the flag counts even on a disabled element, and one
    // element that does not ignore the layout keeps the object in.
    bool ignored = false;
    for (const auto& c : go.components()) {
        const LayoutElement* e = LayoutRoles::Of(*c).layoutElement;
        if (!e || c->IsDestroying()) continue;
        if (!e->ignoreLayout_) return false;
        ignored = true;
    }
    return ignored;
}

}  // namespace engine::ui
