/*
 * Moves the backdrop with the pointer in two steps: the press stores the camera's position minus
 * the pointer's, and each drag adds that offset to where the pointer is now. Both steps use the
 * main camera and leave everything unchanged without one.
 */
#include "game/play/Background.h"

#include "engine/core/GameObject.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/EventSystem.h"

namespace {

bool PointerOverUI() {
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    return es && es->IsPointerOverGameObject();
}

// The pointer on the world plane (screen depth 0).
engine::Vector3 PointerWorld(const engine::Camera& cam) {
    engine::Vector3 screen = engine::Input::mousePosition();
    screen.z = 0;
    engine::Vector3 world = cam.ScreenToWorldPoint(screen);
    world.z = 0;
    return world;
}

}  // namespace

void Background::Awake() {
    // A collider set up in the scene is kept, with its own size.
    if (!gameObject()->GetComponent<engine::BoxCollider2D>())
        gameObject()->AddComponent<engine::BoxCollider2D>();
}

void Background::OnMouseDown() {
    if (PointerOverUI()) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    offset = cam->transform()->position() - PointerWorld(*cam);
}

void Background::OnMouseDrag() {
    if (PointerOverUI()) return;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    // With the camera at (600, 400) and a press at (500, 300), the offset is (100, 100); dragging
    // to (520, 300) puts the backdrop at (620, 400).
    engine::Vector3 to = PointerWorld(*cam) + offset;
    // Only the plane position follows the pointer: the backdrop keeps its depth behind the board.
    to.z = transform()->position().z;
    transform()->SetPosition(to);
}
