#pragma once

#include <memory>

#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

class ImageView;
class SelectImageScene;
namespace engine::ui {
class Image;
}

// Small helpers shared by the home screen's lists of tiles.
namespace HomeLists {

// A copy of `tile` in `parent`, switched on, its picture view not yet bound; none when the copy
// has no view.
ImageView* AddTile(const std::shared_ptr<engine::Prefab>& tile, engine::Transform* parent);

// Destroys every tile of `container`. They are switched off at once as well: a destroyed object
// lives to the end of the frame, and would hold its cell in the layout until then.
void Clear(engine::ui::RectTransform* container);
// The tiles of `container` that are not being destroyed.
int Count(const engine::ui::RectTransform* container);
// The sprite a tile shows; none while it is still loading.
std::shared_ptr<engine::Sprite> SpriteOf(const ImageView* view);

// Puts a tile's picture into the scene's preview (`previewImage` shows it at once); false when
// the tile has nothing to show yet. The caller slides the preview in on success.
bool PreviewTile(SelectImageScene& scene, const ImageView& view, engine::ui::Image* previewImage, bool isMystery);

// Lays out a panel that has just been shown, its lists keeping where they were scrolled to. A page
// hidden since it was built (or since the screen changed size) has not been laid out below its
// top, and a list measuring that stale layout on its first frame would set off scrolling by itself.
void Relayout(engine::ui::RectTransform* panel);
// Puts the list holding `container` back at its top, at rest (a column that grows down from the
// top of its view, as UiKit's lists do).
void ScrollToTop(engine::ui::RectTransform* container);

// A panel's own reference when it has one, else the scene's: the scene builds some of what the
// panels point at (the preview) after the panels.
template <class T>
T* Either(const engine::Ref<T>& own, const engine::Ref<T>& scenes) {
    if (T* mine = own.Get()) return mine;
    return scenes.Get();
}

}  // namespace HomeLists
