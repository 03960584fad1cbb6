#pragma once

#include <array>

#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/render/Camera.h"
#include "game/utility/SingletonComponent.h"

namespace vantor {

// Turns mouse drags, the wheel, one-finger drags and pinches into pan and zoom of the board
// camera, inside fixed limits. Gestures pause while CameraMovement::CameraPanning() is false
// and while the pointer is over the UI.
//
// On a desktop the wheel zooms about the pointer (the board point under it stays under it), and
// a right or middle button drag pans the board by exactly the pointer's movement; those buttons
// never reach the pieces. The wheel still zooms while a piece is held, so the piece stays under
// the pointer while the board grows or shrinks around it.
class CameraController : public SingletonComponent<CameraController> {
public:
    float zoomSpeed = 100.f;
    float moveSpeed = 100.f;
    float zoomSpeedMobile = 100.f;
    float moveSpeedMobile = 100.f;
    float minZoom = 500.f;
    float maxZoom = 1200.f;
    float minX = -200.f;
    float maxX = 1000.f;
    float minY = 250.f;
    float maxY = 850.f;

    engine::Vector3 touchStart{};
    float initialOrthographicSize = 0.f;
    std::array<engine::Vector2, 2> lastTouchPositions{};
    bool isDragging = false;

    // Beyond this size drags no longer pan (only zoom changes the view).
    static constexpr float kPanSizeLimit = 1390.f;
    // The framed board centre that zooming out drifts back to.
    static constexpr engine::Vector3 kHome{600.f, 400.f, -500.f};

    void Start() override;
    void Update() override;

    void ResetPos();

    // Sets the orthographic size to `size` keeping the world point under `screenPoint` where it is
    // on the screen, as far as the position limits allow. The caller keeps the size in bounds.
    void ZoomAt(engine::Camera* cam, engine::Vector2 screenPoint, float size);

    // Whether the player holds a piece of the open board now: picked up on the board or pulled
    // out of the tray.
    static bool PieceHeld();

private:
    // Whether the mouse press now held started on the board with gestures allowed: a press that
    // began on a button or while a piece was held has no start point to pan from.
    bool mousePanArmed_ = false;
    // The right or middle button pan: which button holds it (-1 none) and the world point that
    // stays under the pointer.
    int buttonPan_ = -1;
    engine::Vector3 buttonPanAnchor_{};
    engine::Camera* camera() const;
    void Recenter(engine::Camera* cam);
    void ClampPosition(engine::Transform* t) const;
    void UpdateWheel(engine::Camera* cam);
    void UpdateButtonPan(engine::Camera* cam);
};

}  // namespace vantor
