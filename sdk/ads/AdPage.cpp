/*
 * Runs the life of a full-screen ad page: CreateRoot makes its backdrop, and Close or OnDestroy
 * ends it through Report, which calls onClosed_ at most once.
 */
#include "sdk/ads/AdPage.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UIObject.h"
#include "sdk/common/Overlay.h"

namespace sdk::ads {

namespace ui = engine::ui;

engine::GameObject* AdPage::CreateRoot(const char* name, engine::Color backdrop) {
    if (!engine::World::CurrentOrNull()) return nullptr;
    ui::Canvas* overlay = Overlay::Canvas();
    engine::GameObject* root = ui::CreateUI(name, overlay->transform());
    ui::RectOf(root)->Stretch();
    auto* image = root->AddComponent<ui::Image>();
    image->color = backdrop;
    image->raycastTarget = true;
    root->transform()->SetAsLastSibling();
    return root;
}

void AdPage::Close() {
    if (closed_) return;
    engine::Destroy(gameObject());
    Report();
}

void AdPage::OnDestroy() {
    Report();
}

void AdPage::Report() {
    if (closed_) return;
    // Set before the callback runs, so a Close() from inside it does nothing. The callback is
    // moved to a local first, so running it no longer depends on the page's members.
    closed_ = true;
    std::function<void()> onClosed = std::move(onClosed_);
    onClosed_ = nullptr;
    if (onClosed) onClosed();
}

}  // namespace sdk::ads
