/*
 * Reads the input once a frame and moves or resizes one camera: its own, or else the main one.
 * Update takes the wheel and the right or middle button first, since these have their own rules on
 * when they may act, then the left button's drag, then touches. Drags live across frames in a few
 * fields: mousePanArmed_ with touchStart, buttonPan_ with its anchor, and isDragging with the last
 * touch position. The board limits are applied through ClampPosition or while the new position is
 * computed.
 */
#include "game/play/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "game/play/CameraMovement.h"
#include "game/play/GameplayController.h"
#include "game/play/JigsawGame.h"
#include "game/play/TileMovement.h"
#include "game/play/TileMovementUI.h"

namespace vantor {

namespace {

bool PointerOverUi() {
    engine::ui::EventSystem* es = engine::ui::EventSystem::current();
    return es && es->IsPointerOverGameObject();
}

// Asks for each finger by its id, as a second finger may rest on the UI while the first is on the
// board.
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
    // The share of the way home covered this frame, at most all of it: at speed 100, a frame of 5
    // ms covers half and one of 10 ms or more arrives.
    const float k = engine::Mathf::Clamp01(engine::Time::deltaTime * moveSpeedMobile);
    t->SetPosition(engine::Vector3::Lerp(t->position(), kHome, k));
}

// A piece counts as held through its own selected mark or through its tray entry's holding mark,
// and either counts only while its object is active. No open game means no piece held.
bool CameraController::PieceHeld() {
    GameplayController* scene = GameplayController::instance.Get();
    JigsawGame* game = scene ? scene->jigsaw.Get() : nullptr;
    if (!game) return false;
    for (TileMovement* piece : game->Pieces()) {
        // A piece put back into the tray keeps its selected mark but is switched off.
        if (piece->isSelected && piece->gameObject()->activeInHierarchy()) return true;
        TileMovementUI* entry = piece->tileUI.Get();
        if (entry && entry->isHolding && entry->gameObject()->activeInHierarchy()) return true;
    }
    return false;
}

void CameraController::ClampPosition(engine::Transform* t) const {
    const engine::Vector3 p = t->position();
    t->SetPosition({engine::Mathf::Clamp(p.x, minX, maxX), engine::Mathf::Clamp(p.y, minY, maxY), p.z});
}

void CameraController::ZoomAt(engine::Camera* cam, engine::Vector2 screenPoint, float size) {
    const engine::Vector3 at{screenPoint.x, screenPoint.y, 0.f};
    const engine::Vector3 before = cam->ScreenToWorldPoint(at);
    cam->orthographicSize = size;
    // The same screen point is measured at both sizes and the camera moved by the difference. If
    // it showed x = 700 before and 650 after, the camera goes 50 to the right and 700 is under the
    // pointer again. The clamp comes last, so near a limit the point may slip.
    const engine::Vector3 after = cam->ScreenToWorldPoint(at);
    engine::Transform* t = cam->transform();
    const engine::Vector3 p = t->position();
    t->SetPosition({p.x + before.x - after.x, p.y + before.y - after.y, p.z});
    ClampPosition(t);
}

void CameraController::UpdateWheel(engine::Camera* cam) {
    const float wheel = engine::Input::mouseScrollDelta().y;
    if (wheel == 0.f || PointerOverUi()) return;
    // Panning may be off because a piece is held, and the wheel must still work then; with panning
    // off for another reason it does nothing.
    if (!CameraMovement::CameraPanning() && !PieceHeld()) return;
    const engine::Vector3 mouse = engine::Input::mousePosition();
    // A positive wheel value makes the size smaller, which zooms in: from 700, a value of 1 at
    // speed 100 gives 600.
    ZoomAt(cam, {mouse.x, mouse.y},
           engine::Mathf::Clamp(cam->orthographicSize - wheel * zoomSpeed, minZoom, maxZoom));
}

void CameraController::UpdateButtonPan(engine::Camera* cam) {
    // The release is looked for first, so the pan ends even if panning has since been switched
    // off.
    if (buttonPan_ >= 0 && !engine::Input::GetMouseButton(buttonPan_)) buttonPan_ = -1;
    const engine::Vector3 mouse = engine::Input::mousePosition();
    if (buttonPan_ < 0) {
        for (int button : {1, 2}) {
            if (!engine::Input::GetMouseButtonDown(button)) continue;
            // A refused press leaves buttonPan_ at -1, and holding the button on does not start a
            // pan later.
            if (PointerOverUi() || !CameraMovement::CameraPanning()) break;
            buttonPan_ = button;
            buttonPanAnchor_ = cam->ScreenToWorldPoint(mouse);
            break;
        }
        return;
    }
    // Once started, the pan follows the pointer over the UI too: it was not the UI's press.
    const engine::Vector3 now = cam->ScreenToWorldPoint(mouse);
    engine::Transform* t = cam->transform();
    const engine::Vector3 p = t->position();
    // The camera moves against the pointer: with the anchor at x = 600 and the pointer now over
    // 620, it goes 20 to the left, which brings 600 back under the pointer.
    t->SetPosition({p.x + buttonPanAnchor_.x - now.x, p.y + buttonPanAnchor_.y - now.y, p.z});
    ClampPosition(t);
}

void CameraController::Update() {
    // Done before the returns below, so a release over the UI or during a pause also ends the
    // drag.
    if (!engine::Input::GetMouseButton(0)) mousePanArmed_ = false;
    engine::Camera* cam = camera();
    if (!cam) return;
    UpdateWheel(cam);
    UpdateButtonPan(cam);
    if (PointerOverUi() || !CameraMovement::CameraPanning()) return;
    engine::Transform* t = cam->transform();
    const float dt = engine::Time::deltaTime;

    if (engine::Input::GetMouseButtonDown(0)) {
        // A world point, kept for the whole hold; the pull in the pan below is zero when this
        // point is back under the pointer.
        touchStart = cam->ScreenToWorldPoint(engine::Input::mousePosition());
        mousePanArmed_ = true;
    }
    if (mousePanArmed_ && engine::Input::GetMouseButton(0) && cam->orthographicSize <= kPanSizeLimit) {
        const engine::Vector3 now = cam->ScreenToWorldPoint(engine::Input::mousePosition());
        t->SetPosition(t->position() + (touchStart - now) * (moveSpeed * dt));
    }

    ClampPosition(t);
    engine::Vector3 p = t->position();

    if (AnyTouchOverUi()) return;

    const int touches = engine::Input::touchCount();
    if (touches == 2) {
        // Ends the one-finger drag. When one finger lifts after a pinch, the other does not pan
        // until a new touch begins, so the old last position cannot make the board jump.
        isDragging = false;
        const engine::Touch& a = engine::Input::GetTouch(0);
        const engine::Touch& b = engine::Input::GetTouch(1);
        // The fingers' distance a frame ago, found by taking back this frame's movement. If it
        // shrinks from 300 to 290, closing is 10, and at speed 100 with a 10 ms frame the size
        // grows by 10.
        const float before =
            engine::Vector2::Distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
        const float after = engine::Vector2::Distance(a.position, b.position);
        const float closing = before - after;
        cam->orthographicSize += closing * zoomSpeedMobile * dt;
        cam->orthographicSize = engine::Mathf::Clamp(cam->orthographicSize, minZoom, maxZoom);
        // Fingers moving together zoom out, and only then does the view return towards kHome, even
        // when the size is already at its maximum.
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
        // Stored every frame, so the next step counts just the movement since this one.
        lastTouchPositions[0] = now;
        p = t->position();
        // A finger moving right sends the camera left, so the board follows the finger. The target
        // is clamped before the Lerp, which keeps the path to it inside the limits as well.
        const engine::Vector3 target{
            engine::Mathf::Clamp(p.x - (now.x - last.x) * moveSpeedMobile * dt, minX, maxX),
            engine::Mathf::Clamp(p.y - (now.y - last.y) * moveSpeedMobile * dt, minY, maxY), p.z};
        t->SetPosition(engine::Vector3::Lerp(p, target, engine::Mathf::Clamp01(dt * moveSpeedMobile)));
    }
}

void CameraController::ResetPos() {
    // Restores the position, depth included, and leaves the zoom as it is.
    if (engine::Camera* cam = camera()) cam->transform()->SetPosition(kHome);
}

}  // namespace vantor
