#include "engine/ui/LayoutPass.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
void Refresh(Transform* t) {
    if (!t->gameObject()->activeInHierarchy()) return;
    for (Transform* c : t->children()) {
        if (auto* rt = dynamic_cast<RectTransform*>(c)) rt->RefreshFromParent();
        Refresh(c);
    }
}
}  // namespace

void RunLayoutPass(RectTransform& root) { Refresh(&root); }

}  // namespace engine::ui
