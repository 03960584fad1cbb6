/*
 * Keeps a list of the enabled cameras and converts between world units and pixels. OnEnable and
 * OnDisable maintain the list, and main() searches it in the order of enabling. Both point
 * conversions and the view rectangle go through worldToDevice() or its inverse, so a change to
 * that matrix moves them all together.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderMath.h"

namespace engine {

namespace {
// A function-local static is built on first use, so the list exists however early a camera is
// enabled.
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> all;
    return all;
}
}  // namespace

void Camera::OnEnable() { Cameras().push_back(this); }
void Camera::OnDisable() { std::erase(Cameras(), this); }

Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : Cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject()->CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

int Camera::pixelWidth() const { return std::max(1, Screen::width); }
int Camera::pixelHeight() const { return Screen::safeHeight(); }
float Camera::aspect() const { return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight()); }

Affine2D Camera::worldToDevice() const {
    // world -> camera space (undo the camera's position and turn) -> pixels.
    Vector3 p = transform()->position();
    Affine2D view = Affine2D::TRS({p.x, p.y}, transform()->rotation(), {1, 1}).Inverse();
    float h = static_cast<float>(pixelHeight());
    float w = static_cast<float>(pixelWidth());
    // With orthographicSize 5 and a height of 1000, one unit covers 100 pixels. The negative y
    // scale turns world up into device up, and the offsets put the camera's position at the
    // centre.
    float pxPerUnit = h / (2.f * orthographicSize);
    Affine2D toDevice{pxPerUnit, 0, 0, -pxPerUnit, w * 0.5f, h * 0.5f};
    return toDevice * view;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector2 d = worldToDevice().Apply({world.x, world.y});
    // Device rows start at the top of the screen, screen rows at its bottom (below the inset).
    return {d.x, static_cast<float>(Screen::height) - d.y, world.z - transform()->position().z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    // The same flip as in WorldToScreenPoint, with the full Screen::height and not pixelHeight(),
    // so the two methods undo each other.
    Vector2 d{screen.x, static_cast<float>(Screen::height) - screen.y};
    Vector2 w = worldToDevice().Inverse().Apply(d);
    return {w.x, w.y, transform()->position().z + screen.z};
}

Rect Camera::worldViewRect() const {
    Rect screen{0, 0, static_cast<float>(pixelWidth()), static_cast<float>(pixelHeight())};
    return TransformRect(worldToDevice().Inverse(), screen);
}

}  // namespace engine
