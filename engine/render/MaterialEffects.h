#pragma once

#include <memory>

#include "engine/core/Rect.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace engine {

// The CPU look of each shader. Renderers draw the result instead of the source, so every backend
// shows the same pixels.
//
// - Default: the pixels as they are.
// - Grey: Rec. 709 luminance in every colour channel, alpha kept.
// - Mystery: a strong blur (three box passes each way, radius 1/30 of the width, weighted by
//   alpha so transparent pixels do not darken their neighbours) followed by a posterize to five
//   levels per channel, alpha kept. Detail is gone but the large colour regions stay where they
//   were, so pieces can still be matched.
//
// `srcRect` is in texture pixels (lower-left origin); it is widened to whole pixels and clipped to
// the texture. `dst` is resized to that rectangle.
void ApplyShaderEffect(ShaderKind shader, const Texture2D& src, Rect srcRect, Texture2D& dst);
std::shared_ptr<Texture2D> ApplyShaderEffect(ShaderKind shader, const Texture2D& src, Rect srcRect);
// The whole texture.
std::shared_ptr<Texture2D> ApplyShaderEffect(ShaderKind shader, const Texture2D& src);

}  // namespace engine
