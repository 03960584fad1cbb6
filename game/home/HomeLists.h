#pragma once

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

class ImageView;

// Small helpers shared by the home screen's lists of tiles.
namespace HomeLists {

// Destroys every tile of `container`. They are switched off at once as well: a destroyed object
// lives to the end of the frame, and would hold its cell in the layout until then.
void Clear(engine::ui::RectTransform* container);
// The tiles of `container` that are not being destroyed.
int Count(const engine::ui::RectTransform* container);
// The sprite a tile shows; none while it is still loading.
std::shared_ptr<engine::Sprite> SpriteOf(const ImageView* view);

}  // namespace HomeLists
