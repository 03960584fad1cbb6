#pragma once

#include <optional>
#include <vector>

#include "engine/core/Rect.h"
#include "engine/input/InputEvent.h"

union SDL_Event;

namespace engine::sdl {

// Turns SDL's input events into the engine's. SDL reports window coordinates with the origin at
// the top left (and touches as fractions of the window); the engine wants drawable pixels with
// the origin at the lower left.
class SdlInputTranslator {
public:
    // The window size in its own coordinates and the drawable size in pixels (they differ on
    // high-density displays).
    // The scenes' column of the drawable then is all of it, until SetViewport says otherwise.
    void SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // The part of the drawable the scenes see (drawable pixels, x, y of its top-left corner):
    // positions come out in its pixels from its lower left, beyond its edges over the sides.
    void SetViewport(int x, int y, int width, int height);

    // Nothing for events that are not input, and for the copies SDL makes of one kind of pointer
    // event as the other (a touch seen as a mouse, a mouse seen as a touch). A press, touch or
    // wheel turn over the sides beside the viewport is nothing too, and so is the rest of that
    // press or touch: what lies there is painted over, and must not be grabbed unseen. A press
    // that began inside goes on when it leaves.
    std::optional<InputEvent> Translate(const SDL_Event& event);

    // The mouse position, in engine coordinates, from the last mouse event.
    Vector2 mousePosition() const { return mouse_; }

    // A rectangle in engine coordinates (drawable pixels, origin lower left) in window
    // coordinates (origin top left): x, y of its top-left corner, then its size.
    void ToWindow(const Rect& area, int& x, int& y, int& w, int& h) const;

private:
    Vector2 FromWindow(float x, float y) const;
    Vector2 FromNormalised(float x, float y) const;
    bool OverSides(Vector2 p) const;

    int windowW_ = 1, windowH_ = 1, drawableW_ = 1, drawableH_ = 1;
    int viewX_ = 0, viewY_ = 0, viewW_ = 1, viewH_ = 1;
    Vector2 mouse_{};
    bool viewSet_ = false;                   // before any size is known, nothing is a side
    unsigned ignoredButtons_ = 0;             // bit per button pressed over the sides
    std::vector<long long> ignoredFingers_;  // touches that began over the sides
};

// The engine's key for an SDL key code (KeyCode::None when the engine has no such key).
KeyCode KeyFromSdl(int sdlKeycode);

}  // namespace engine::sdl
