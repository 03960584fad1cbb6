/*
 * Turns touches into camera movement: one finger pans, two fingers zoom, and a lifted finger
 * leaves a glide. Update moves the camera directly during a drag and remembers its direction and
 * speed; on release it turns them into velocity, which FixedUpdate applies and damps. A pointer
 * over the UI, or panning switched off in CameraMovement, stops both.
 */
#include "game/play/DragCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/CameraTweens.h"
#include "engine/ui/EventSystem.h"
#include "game/play/CameraMovement.h"

namespace vantor {

engine::Camera* DragCamera::camera() const {
    if (engine::Camera* own = GetComponent<engine::Camera>()) return own;
    return engine::Camera::main();
}

void DragCamera::init(int sizeIndex) {
    if (sizeIndex >= 0 && sizeIndex < static_cast<int>(kMinZoomBySizeIndex.size()))
        minZoom = kMinZoomBySizeIndex[static_cast<size_t>(sizeIndex)];
}

void DragCamera::Update() {
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    if ((es && es->IsPointerOverGameObject()) || !CameraMovement::CameraPanning()) {
        velocity = {};
        return;
    }
    engine::Camera* cam = camera();
    if (!cam) return;
    const float dt = engine::Time::deltaTime;
    const int touches = engine::Input::touchCount();

    if (touches == 0) {
        const float release = maxZoom - zoomMaxRelease;
        // The size stays above the release limit while the tween runs, so releasing_ keeps later
        // frames from starting another. The next touch clears it.
        if (cam->orthographicSize > release && !releasing_) {
            releasing_ = true;
            engine::tween::DOOrthoSize(cam, release, 0.2f);
        }
        return;
    }
    releasing_ = false;
    velocity = {};

    const engine::Touch& first = engine::Input::GetTouch(0);
    if (first.phase == engine::TouchPhase::Began) {
        scrollDirection = {};
        scrollVelocity = 0.f;
    } else if (first.phase == engine::TouchPhase::Moved) {
        const engine::Vector2 d = first.deltaPosition;
        // Keeps the divisions by len and dt below away from zero.
        if (d.x * d.x + d.y * d.y >= 1e-10f && dt > 0.f) {
            const float k = maxZoom / minZoom * dt;
            const float sx = invertMoveX ? 1.f : -1.f;
            const float sy = invertMoveY ? 1.f : -1.f;
            cam->transform()->Translate({sx * d.x * k, sy * d.y * k, 0.f});
            const float len = d.magnitude();
            scrollDirection = {-d.x / len, -d.y / len};
            scrollVelocity = len / dt;
        }
    } else if (first.phase == engine::TouchPhase::Ended) {
        // A last move of (3, 4) in 0.02 s has length 5, so direction (-0.6, -0.8) and speed 250.
        // With dragSpeed 0.44 the glide starts at 250 * 4.4 = 1100 units per second.
        velocity = velocity + scrollDirection * (scrollVelocity * dragSpeed * 10.f);
    }

    if (touches == 2) {
        const engine::Touch& a = engine::Input::GetTouch(0);
        const engine::Touch& b = engine::Input::GetTouch(1);
        const float before = engine::Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        const float after = engine::Vector2::Distance(a.position, b.position);
        // Fingers spreading from 100 to 150 apart shrink the size by 50 at speed 1, which zooms
        // in.
        cam->orthographicSize += (before - after) * orthoZoomSpeed;
        cam->orthographicSize = std::min(std::max(cam->orthographicSize, minZoom), maxZoom) - 0.001f;  // limits may cross after init
    }
}

void DragCamera::FixedUpdate() {
    if (velocity.x == 0.f && velocity.y == 0.f) return;
    engine::Camera* cam = camera();
    if (!cam) return;
    const float dt = engine::Time::fixedDeltaTime;
    cam->transform()->Translate({velocity.x * dt, velocity.y * dt, 0.f});
    // With drag 1 and a 0.02 s step the factor is 1 / 1.02, about 0.98. Dividing this way slows
    // the glide without ever reversing it.
    velocity = velocity * (1.f / (1.f + linearDrag * dt));
}

}  // namespace vantor
