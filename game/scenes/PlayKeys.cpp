#include "game/scenes/PlayKeys.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/play/CameraController.h"
#include "game/play/ExpandPiece.h"
#include "game/play/GameplayController.h"
#include "game/play/JigsawGame.h"
#include "game/play/TileMovement.h"
#include "game/shell/ApplicationApp.h"
#include "game/shell/HelpOverlay.h"
#include "game/shell/KeyShortcuts.h"
#include "game/utility/PlatformUtility.h"

using engine::Input;
using engine::KeyCode;

void PlayKeys::Zoom(float factor) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    auto* controller = cam->gameObject()->GetComponent<vantor::CameraController>();
    if (!controller) {
        cam->orthographicSize = std::clamp(cam->orthographicSize * factor, 100.f, 4000.f);
        return;
    }
    // A framing wider than the limits stays reachable until the player zooms in past it.
    const float hi = std::max(controller->maxZoom, cam->orthographicSize);
    const float size = std::clamp(cam->orthographicSize * factor, controller->minZoom, hi);
    // About the held piece, so it stays under the finger; otherwise about the middle of the view.
    const engine::Vector3 mouse = Input::mousePosition();
    const engine::Vector2 at =
        vantor::CameraController::PieceHeld()
            ? engine::Vector2{mouse.x, mouse.y}
            : engine::Vector2{engine::Screen::width * 0.5f, engine::Screen::height * 0.5f};
    controller->ZoomAt(cam, at, size);
}

void PlayKeys::TurnHeldPiece() {
    GameplayController* s = scene.Get();
    JigsawGame* game = s ? s->jigsaw.Get() : nullptr;
    if (!game) return;
    for (TileMovement* piece : game->Pieces()) {
        if (!piece->isSelected || piece->isInplace || !piece->gameObject()->activeInHierarchy()) continue;
        if (!piece->isRotateMode) {
            engine::Log::Info("pieces turn in rotation mode only (start with --rotate)");
            return;
        }
        // The piece turns about a corner and shifts back over its square: the grip moves with it,
        // so the piece stays where it is under the finger.
        const engine::Vector3 before = piece->transform()->position();
        piece->setRotate(-1);
        piece->mOffset = piece->mOffset + (piece->transform()->position() - before);
        return;
    }
}

void PlayKeys::Update() {
    // The keys list takes the keys while it shows, and the one that closes it does nothing else.
    if (HelpOverlay::Busy()) return;
    // In the game's own flow the application asks before quitting; straight on a board, Escape quits.
    if (Input::GetKeyDown(KeyCode::Escape) && !ApplicationApp::Instance) {
        vantor::PlatformUtility::QuitApplication();
        return;
    }
    if (!KeyShortcuts::Allowed()) return;
    GameplayController* s = scene.Get();
    if (!s) return;
    if (Input::GetKeyDown(KeyCode::Plus) || Input::GetKeyDown(KeyCode::Equals)) Zoom(1.f / kZoomStep);
    if (Input::GetKeyDown(KeyCode::Minus)) Zoom(kZoomStep);
    if (Input::GetKeyDown(KeyCode::R)) TurnHeldPiece();
    if (vantor::CameraController::PieceHeld()) return;
    if (Input::GetKeyDown(KeyCode::H)) s->hintImage();
    if (Input::GetKeyDown(KeyCode::B)) s->showCornor();
    if (Input::GetKeyDown(KeyCode::P)) s->onSelectPreView();
    if (Input::GetKeyDown(KeyCode::C)) s->clearOutDock();
    if (Input::GetKeyDown(KeyCode::T)) s->changeBG();
    if (Input::GetKeyDown(KeyCode::M)) {
        ExpandPiece* e = expand.Get();
        if (e && e->gameObject()->activeInHierarchy())
            e->showPanel();
        else
            engine::Log::Info("the expanded tray needs multi-select (start with --multiselect)");
    }
}
