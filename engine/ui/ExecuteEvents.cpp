/*
 * Decides whether a component may receive an event now.
 */
#include "engine/ui/ExecuteEvents.h"

#include "engine/core/Behaviour.h"

namespace engine::ui {

bool ExecuteEvents::ShouldSendTo(const Component* component) {
    if (!component || component->IsDestroying()) return false;
    GameObject* go = component->gameObject();
    if (!go || go->IsDestroying() || !go->activeInHierarchy()) return false;
    // The enabled check applies to a Behaviour; another component needs only an active object.
    if (auto* b = dynamic_cast<const Behaviour*>(component)) return b->isActiveAndEnabled();
    return true;
}

}  // namespace engine::ui
