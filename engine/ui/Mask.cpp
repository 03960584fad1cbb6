/*
 * Looks up the mask's graphic afresh on each call, keeping no pointer.
 */
#include "engine/ui/Mask.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

Graphic* Mask::graphic() const { return GetComponent<Graphic>(); }

}  // namespace engine::ui
