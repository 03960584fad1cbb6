#include "game/play/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/play/CameraMovement.h"

namespace vantor {

namespace {

bool PointerOverUi() {
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    return es && es->IsPointerOverGameObject();
}

bool AnyTouchOverUi() {
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    if (!es) return false;
    for (const engine::Touch& t : engine::Input::touches())
        if (es->IsPointerOverGameObject(t.fingerId)) return true;
    return false;
}

}  // namespace

engine::Camera* CameraController::camera() const {
    if (engine::Camera* own = GetComponent<engine::Camera>()) return own;
    return engine::Camera::main();
}

void CameraController::Start() {
    if (engine::Camera* cam = camera()) initialOrthographicSize = cam->orthographicSize;
}

void CameraController::Recenter(engine::Camera* cam) {
    engine::Transform* t = cam->transform();
    const float k = engine::Mathf::Clamp01(engine::Time::deltaTime * moveSpeedMobile);
    t->SetPosition(engine::Vector3::Lerp(t->position(), kHome, k));
}

void CameraController::Update() {
    if (!engine::Input::GetMouseButton(0)) mousePanArmed_ = false;
    if (PointerOverUi() || !CameraMovement::CameraPanning()) return;
    engine::Camera* cam = camera();
    if (!cam) return;
    engine::Transform* t = cam->transform();
    const float dt = engine::Time::deltaTime;

    const float wheel = engine::Input::mouseScrollDelta().y;
    if (wheel != 0.f) {
        cam->orthographicSize -= wheel * zoomSpeed;
        if (wheel < 0.f) Recenter(cam);
        cam->orthographicSize = engine::Mathf::Clamp(cam->orthographicSize, minZoom, maxZoom);
    }

    if (engine::Input::GetMouseButtonDown(0)) {
        touchStart = cam->ScreenToWorldPoint(engine::Input::mousePosition());
        mousePanArmed_ = true;
    }
    if (mousePanArmed_ && engine::Input::GetMouseButton(0) && cam->orthographicSize <= kPanSizeLimit) {
        const engine::Vector3 now = cam->ScreenToWorldPoint(engine::Input::mousePosition());
        t->SetPosition(t->position() + (touchStart - now) * (moveSpeed * dt));
    }

    engine::Vector3 p = t->position();
    t->SetPosition({engine::Mathf::Clamp(p.x, minX, maxX), engine::Mathf::Clamp(p.y, minY, maxY), p.z});

    if (AnyTouchOverUi()) return;

    const int touches = engine::Input::touchCount();
    if (touches == 2) {
        isDragging = false;
        const engine::Touch& a = engine::Input::GetTouch(0);
        const engine::Touch& b = engine::Input::GetTouch(1);
        const float before = engine::Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        const float after = engine::Vector2::Distance(a.position, b.position);
        const float closing = before - after;
        cam->orthographicSize += closing * zoomSpeedMobile * dt;
        cam->orthographicSize = engine::Mathf::Clamp(cam->orthographicSize, minZoom, maxZoom);
        if (closing > 0.f) Recenter(cam);
    } else if (touches == 1) {
        const engine::Touch& touch = engine::Input::GetTouch(0);
        if (touch.phase == engine::TouchPhase::Began) {
            isDragging = true;
            lastTouchPositions[0] = touch.position;
        } else if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Canceled) {
            isDragging = false;
        }
    }

    if (isDragging && cam->orthographicSize <= kPanSizeLimit && touches > 0) {
        const engine::Vector2 now = engine::Input::GetTouch(0).position;
        const engine::Vector2 last = lastTouchPositions[0];
        lastTouchPositions[0] = now;
        p = t->position();
        const engine::Vector3 target{engine::Mathf::Clamp(p.x - (now.x - last.x) * moveSpeedMobile * dt, minX, maxX),
                                     engine::Mathf::Clamp(p.y - (now.y - last.y) * moveSpeedMobile * dt, minY, maxY), p.z};
        t->SetPosition(engine::Vector3::Lerp(p, target, engine::Mathf::Clamp01(dt * moveSpeedMobile)));
    }
}

void CameraController::ResetPos() {
    if (engine::Camera* cam = camera()) cam->transform()->SetPosition(kHome);
}

}  // namespace vantor
