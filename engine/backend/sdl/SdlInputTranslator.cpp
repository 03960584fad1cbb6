/*
 * Maps each SDL event to at most one engine InputEvent. Positions go from window units to drawable
 * pixels and then into the viewport, with y flipped, so SetSizes and SetViewport have to be
 * current before Translate runs. Translate also carries state between calls: the last mouse
 * position, which wheel events borrow, and the buttons and fingers whose press began over the
 * sides, so their later events can be dropped. Key codes pass through KeyFromSdl, and keys without
 * an engine equivalent produce nothing. ToWindow goes the opposite way, from engine rectangles to
 * window rectangles.
 */
#include "engine/backend/sdl/SdlInputTranslator.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

// Takes the engine's key, so Translate asks only after KeyFromSdl. A key missing here still sends
// its first press and its release; only the repeats between them are dropped.
bool Repeats(KeyCode key) {
    switch (key) {
        case KeyCode::Backspace:
        case KeyCode::Delete:
        case KeyCode::LeftArrow:
        case KeyCode::RightArrow:
        case KeyCode::UpArrow:
        case KeyCode::DownArrow:
            return true;
        default:
            return false;
    }
}

}  // namespace

KeyCode KeyFromSdl(int sdlKeycode) {
    const SDL_Keycode k = sdlKeycode;
    // Relies on both enums keeping their letters consecutive: SDLK_d is SDLK_a + 3 and so gives
    // KeyCode::A + 3. The digits below work likewise from Alpha0.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    switch (k) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // the phone's back key
        case SDLK_RETURN:
        case SDLK_RETURN2:
            return KeyCode::Return;
        case SDLK_KP_ENTER:
            return KeyCode::KeypadEnter;
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_F1:
            return KeyCode::F1;
        case SDLK_F11:
            return KeyCode::F11;
        // "?" is Shift and "/" on most layouts: the list of keys answers either.
        case SDLK_SLASH:
        case SDLK_QUESTION:
        case SDLK_KP_DIVIDE:
            return KeyCode::Slash;
        // "+" shares its key with "=" on most layouts: zooming in should not need Shift.
        case SDLK_PLUS:
        case SDLK_EQUALS:
        case SDLK_KP_PLUS:
            return KeyCode::Plus;
        case SDLK_MINUS:
        case SDLK_KP_MINUS:
            return KeyCode::Minus;
        // What a text field needs: editing, moving, and the modifiers of its shortcuts.
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_INSERT:
            return KeyCode::Insert;
        case SDLK_HOME:
            return KeyCode::Home;
        case SDLK_END:
            return KeyCode::End;
        case SDLK_PAGEUP:
            return KeyCode::PageUp;
        case SDLK_PAGEDOWN:
            return KeyCode::PageDown;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
#if defined(__APPLE__)
        // Copy and paste are Command shortcuts there.
        case SDLK_LGUI:
            return KeyCode::LeftControl;
        case SDLK_RGUI:
            return KeyCode::RightControl;
#endif
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        // Translate drops both press and release of a key that ends here, so a new key needs a
        // case above before it can reach the engine.
        default:
            return KeyCode::None;
    }
}

// Sizes are raised to at least 1 because FromWindow and ToWindow divide by them, and a window may
// report zero.
void SdlInputTranslator::SetSizes(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight) {
    windowW_ = std::max(1, windowWidth);
    windowH_ = std::max(1, windowHeight);
    drawableW_ = std::max(1, drawableWidth);
    drawableH_ = std::max(1, drawableHeight);
    // This replaces any earlier viewport, so a narrower one must be set again after every call to
    // SetSizes.
    SetViewport(0, 0, drawableW_, drawableH_);
}

// From here on OverSides can reject positions. The origin may be non-zero, but the size is kept at
// 1 or more.
void SdlInputTranslator::SetViewport(int x, int y, int width, int height) {
    viewSet_ = true;
    viewX_ = x;
    viewY_ = y;
    viewW_ = std::max(1, width);
    viewH_ = std::max(1, height);
}

// Mouse coordinates name a pixel: the top row is row 0 for SDL and row height - 1 for us.
Vector2 SdlInputTranslator::FromWindow(float x, float y) const {
    const float sx = static_cast<float>(drawableW_) / static_cast<float>(windowW_);
    const float sy = static_cast<float>(drawableH_) / static_cast<float>(windowH_);
    // With a 400 x 300 window, an 800 x 600 drawable and a viewport 600 x 600 at (100, 0), the
    // mouse at (50, 0) gives x = 50 * 2 - 100 = 0 and y = 599, the viewport's top row.
    return {x * sx - static_cast<float>(viewX_), static_cast<float>(viewY_ + viewH_ - 1) - y * sy};
}

// The scales are the inverse of FromWindow's. Position and size are rounded separately, so the far
// edge can land one unit away from its own rounded position.
void SdlInputTranslator::ToWindow(const Rect& area, int& x, int& y, int& w, int& h) const {
    const float sx = static_cast<float>(windowW_) / static_cast<float>(drawableW_);
    const float sy = static_cast<float>(windowH_) / static_cast<float>(drawableH_);
    x = static_cast<int>(std::lround((area.x + static_cast<float>(viewX_)) * sx));
    // Works on edges rather than pixel rows, so there is no - 1 as in FromWindow. In a 600-high
    // viewport at y = 0 and half scale, a rectangle with yMax 100 starts at (600 - 100) * 0.5 =
    // 250.
    y = static_cast<int>(std::lround((static_cast<float>(viewY_ + viewH_) - area.yMax()) * sy));
    w = std::max(0, static_cast<int>(std::lround(area.width * sx)));
    h = std::max(0, static_cast<int>(std::lround(area.height * sy)));
}

bool SdlInputTranslator::OverSides(Vector2 p) const {
    if (!viewSet_) return false;
    // Edges count as inside: a touch is a continuous position, and the top edge is y = height.
    return p.x < 0 || p.y < 0 || p.x > static_cast<float>(viewW_) || p.y > static_cast<float>(viewH_);
}

// Touches are fractions of the window, a continuous position rather than a pixel.
Vector2 SdlInputTranslator::FromNormalised(float x, float y) const {
    // In an 800 x 600 drawable with a 600 x 600 viewport at (100, 0), a touch at (0.5, 0) becomes
    // (300, 600), exactly on the top edge, which OverSides still accepts.
    return {x * static_cast<float>(drawableW_) - static_cast<float>(viewX_),
            static_cast<float>(viewY_ + viewH_) - y * static_cast<float>(drawableH_)};
}

std::optional<InputEvent> SdlInputTranslator::Translate(const SDL_Event& e) {
    InputEvent out;
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // Leaving before mouse_ is written keeps a touch from moving the remembered mouse
            // position.
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            out.type = InputEvent::Type::MouseMove;
            // Motion is reported over the sides too, even while an ignored button is held; only
            // presses and wheel turns are tested against the viewport.
            out.position = mouse_ =
                FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
            return out;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            switch (e.button.button) {
                case SDL_BUTTON_LEFT:
                    out.button = 0;
                    break;
                case SDL_BUTTON_RIGHT:
                    out.button = 1;
                    break;
                case SDL_BUTTON_MIDDLE:
                    out.button = 2;
                    break;
                case SDL_BUTTON_X1:
                    out.button = 3;
                    break;
                case SDL_BUTTON_X2:
                    out.button = 4;
                    break;
                default:
                    // Other buttons leave before mouse_ changes and never get a bit in
                    // ignoredButtons_.
                    return std::nullopt;
            }
            out.type =
                e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            // Stored before the side test, so mousePosition() is up to date even when the press
            // itself is dropped.
            out.position = mouse_ =
                FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
            // One bit per engine button: the middle button, 2, uses 1 << 2 = 4, so several ignored
            // presses can overlap.
            const unsigned bit = 1u << out.button;
            if (e.type == SDL_MOUSEBUTTONDOWN && OverSides(out.position)) {
                ignoredButtons_ |= bit;
                return std::nullopt;
            }
            // The release is judged by where its press began, not by where it ends: one that
            // started inside is still delivered over the sides, or the engine would keep the
            // button down.
            if (e.type == SDL_MOUSEBUTTONUP && (ignoredButtons_ & bit)) {
                ignoredButtons_ &= ~bit;
                return std::nullopt;
            }
            return out;
        }
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            // SDL reverses the values when the direction is flipped; the sign change undoes that
            // on both axes.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            // The position comes from the last mouse event that was accepted above, not from the
            // wheel event.
            if (OverSides(mouse_)) return std::nullopt;
            out.type = InputEvent::Type::MouseWheel;
            out.wheel = {e.wheel.preciseX * flip, e.wheel.preciseY * flip};
            out.position = mouse_;
            return out;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            // The counterpart of the SDL_TOUCH_MOUSEID checks: the mouse case already handles the
            // real event, so this copy would count it twice.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            out.type = e.type == SDL_FINGERDOWN ? InputEvent::Type::TouchDown
                       : e.type == SDL_FINGERUP ? InputEvent::Type::TouchUp
                                                : InputEvent::Type::TouchMove;
            out.fingerId = static_cast<long long>(e.tfinger.fingerId);
            out.position = FromNormalised(e.tfinger.x, e.tfinger.y);
            // Only the start of a touch is tested, so a finger that slides out of the viewport
            // keeps sending moves and its release.
            if (e.type == SDL_FINGERDOWN && OverSides(out.position)) {
                ignoredFingers_.push_back(out.fingerId);
                return std::nullopt;
            }
            if (auto it = std::find(ignoredFingers_.begin(), ignoredFingers_.end(), out.fingerId);
                it != ignoredFingers_.end()) {
                // The id is kept through the moves and removed on release, so that a later touch
                // given the same id is not swallowed.
                if (e.type == SDL_FINGERUP) ignoredFingers_.erase(it);
                return std::nullopt;
            }
            return out;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            out.key = KeyFromSdl(e.key.keysym.sym);
            if (out.key == KeyCode::None) return std::nullopt;
            // Held keys repeat only where repeating means something: deleting text and moving
            // through it.
            if (e.type == SDL_KEYDOWN && e.key.repeat && !Repeats(out.key)) return std::nullopt;
            out.type = e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
            out.repeat = e.type == SDL_KEYDOWN && e.key.repeat != 0;
            return out;
        }
        case SDL_TEXTINPUT:
            out.type = InputEvent::Type::Text;
            out.text = e.text.text;
            return out;
        default:
            return std::nullopt;
    }
}

}  // namespace engine::sdl
