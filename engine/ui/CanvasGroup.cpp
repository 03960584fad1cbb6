/*
 * Folds the groups found from a transform up to the root into one effect.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine::ui {

CanvasGroup::Effect CanvasGroup::Combined(const Transform* t) {
    Effect e;
    for (; t; t = t->parent()) {
        bool stop = false;
        for (auto* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->isActiveAndEnabled()) continue;
            e.alpha *= g->alpha;
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        // Tested only after the whole object is done, so other enabled groups beside the ignoring
        // one still count.
        if (stop) break;
    }
    return e;
}

}  // namespace engine::ui
