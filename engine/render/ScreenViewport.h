#pragma once

#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/core/Vector2.h"
#include "engine/render/DrawCommand.h"
#include "engine/render/Sprite.h"

namespace engine {

// A rectangle of whole device pixels: x, y is the top-left corner (y grows downwards).
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const PixelRect&) const = default;
};

// The part of the drawable the scenes get. Scenes are laid out for a portrait phone; a window
// wider than `maxAspect` (a landscape or square desktop window, a maximised one) shows them in the
// widest column of that shape that fits, centred, and fills the sides with `sideSprite` (or
// `sideColor`). engine::Screen holds the column's size, so cameras, canvases and input never see
// the sides: the backends map pointer positions into the column and `ViewportDevice` moves the
// frame's draw commands into it. A window narrower than `maxAspect` (a tall phone) is all scene.
class ScreenViewport {
public:
    // Width over height of the widest column scenes get; 0 gives them the whole drawable.
    static inline float maxAspect = 0.f;
    // How the side sprite fills the sides: stretched over each side whole (a vertical gradient, a
    // pattern made to be stretched), or covering the whole drawable, centred, with its shape kept,
    // each side showing its own part of it (a picture).
    enum class SideFit { Stretch, Cover };
    // The sides: the sprite as `sideFit` says, tinted with `sideTint`; `sideColor` alone when
    // there is no sprite.
    static inline Ref<Sprite> sideSprite;
    static inline SideFit sideFit = SideFit::Cover;
    static inline Color sideTint = Color::white();
    static inline Color sideColor{0.12f, 0.14f, 0.22f, 1.f};

    // The column for a drawable of this size: the whole of it when it is no wider than `aspect`
    // (or `aspect` is 0), else the widest centred rectangle of that shape.
    static PixelRect Fit(int drawableWidth, int drawableHeight, float aspect);

    // Called by the backends when the drawable changes size: places the column (with the current
    // `maxAspect`) and gives its size to engine::Screen.
    static void SetDrawable(int drawableWidth, int drawableHeight);
    // SetDrawable again with the last size, after `maxAspect` changed.
    static void Refresh() { SetDrawable(drawableW_, drawableH_); }

    static PixelRect area() { return area_; }
    static int drawableWidth() { return drawableW_; }
    static int drawableHeight() { return drawableH_; }
    // True when the column leaves sides to fill.
    static bool letterboxed() { return area_.width < drawableW_ || area_.height < drawableH_; }

    // A point of the drawable (device pixels from the top left) as a screen point (pixels of the
    // column from its lower left, what Input and cameras use), and back. Points on the sides come
    // out beyond the column's edges.
    static Vector2 FromDrawable(Vector2 device);
    static Vector2 ToDrawable(Vector2 screen);

    // The quads that paint the sides, in drawable pixels (none when nothing is letterboxed).
    static void BuildSideCommands(std::vector<DrawCommand>& out);

    // Back to a whole-drawable column with no side fill (tests).
    static void Reset();

private:
    static inline int drawableW_ = 540, drawableH_ = 960;
    static inline PixelRect area_{0, 0, 540, 960};
};

}  // namespace engine
