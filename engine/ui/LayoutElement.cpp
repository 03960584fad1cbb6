#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRoles.h"

namespace engine::ui {

bool LayoutElement::IsIgnored(const GameObject& go) {
    for (const auto& c : go.components()) {
        const LayoutElement* e = LayoutRoles::Of(*c).layoutElement;
        if (e && e->ignoreLayout_ && e->isActiveAndEnabled()) return true;
    }
    return false;
}

}  // namespace engine::ui
