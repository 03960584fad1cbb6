#include "game/home/HomeLists.h"

#include "game/home/SelectImageScene.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"
#include "game/home/ImageView.h"

namespace HomeLists {

void Clear(engine::ui::RectTransform* container) {
    if (!container) return;
    // A copy: switching a tile off may run code that changes the list.
    const std::vector<engine::Transform*> tiles = container->children();
    for (engine::Transform* t : tiles) {
        engine::GameObject* tile = t->gameObject();
        if (tile->IsDestroying()) continue;
        tile->SetActive(false);
        engine::Destroy(tile);
    }
}

int Count(const engine::ui::RectTransform* container) {
    if (!container) return 0;
    int n = 0;
    for (const engine::Transform* t : container->children()) n += t->gameObject()->IsDestroying() ? 0 : 1;
    return n;
}

void Relayout(engine::ui::RectTransform* panel) {
    if (!panel) return;
    if (panel->gameObject()->activeInHierarchy())
        engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    // While the panel is being enabled the objects below it may not count as active yet, and the
    // pass leaves them be: each list's content is placed against its view here, where it was
    // scrolled to.
    for (auto* list : panel->gameObject()->GetComponentsInChildren<engine::ui::ScrollRect>(true))
        if (engine::ui::RectTransform* content = list->content.Get())
            content->SetAnchoredPosition(content->anchoredPosition());
}

void ScrollToTop(engine::ui::RectTransform* container) {
    if (!container) return;
    auto* scroll = container->gameObject()->GetComponentInParent<engine::ui::ScrollRect>();
    if (!scroll) return;
    scroll->StopMovement();
    // The home lists grow down from the top of their view: their top is an anchored y of 0.
    if (engine::ui::RectTransform* content = scroll->content.Get())
        content->SetAnchoredPosition({content->anchoredPosition().x, 0});
}

ImageView* AddTile(const std::shared_ptr<engine::Prefab>& tile, engine::Transform* parent) {
    engine::GameObject* copy = tile ? engine::Instantiate(tile, parent) : nullptr;
    ImageView* view = copy ? copy->GetComponent<ImageView>() : nullptr;
    if (view) copy->SetActive(true);
    return view;
}

bool PreviewTile(SelectImageScene& scene, const ImageView& view, engine::ui::Image* previewImage, bool isMystery) {
    std::shared_ptr<engine::Sprite> sprite = SpriteOf(&view);
    // A tile still loading has nothing to show yet: the preview stays as it is.
    if (previewImage && sprite) previewImage->sprite = sprite;
    return scene.setPreviewImage(view.imgData.url, sprite, isMystery);
}

std::shared_ptr<engine::Sprite> SpriteOf(const ImageView* view) {
    if (!view) return nullptr;
    const engine::ui::Image* image = view->img.Get();
    return image ? image->sprite : nullptr;
}

}  // namespace HomeLists
