#include "game/scenes/PlayKeys.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/play/CameraController.h"
#include "game/play/ExpandPiece.h"
#include "game/play/GameplayController.h"
#include "game/shell/ApplicationApp.h"
#include "game/utility/PlatformUtility.h"

using engine::Input;
using engine::KeyCode;

void PlayKeys::Zoom(float factor) {
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return;
    float lo = 100.f, hi = 4000.f;
    if (auto* controller = cam->gameObject()->GetComponent<vantor::CameraController>()) {
        lo = controller->minZoom;
        hi = std::max(controller->maxZoom, cam->orthographicSize);
    }
    cam->orthographicSize = std::clamp(cam->orthographicSize * factor, lo, hi);
}

void PlayKeys::Update() {
    // In the game's own flow the application asks before quitting; straight on a board, Escape quits.
    if (Input::GetKeyDown(KeyCode::Escape) && !ApplicationApp::Instance) {
        vantor::PlatformUtility::QuitApplication();
        return;
    }
    // Letters typed into a text field are text, not tools.
    if (Input::textInputActive()) return;
    GameplayController* s = scene.Get();
    if (!s) return;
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
    if (Input::GetKeyDown(KeyCode::Plus) || Input::GetKeyDown(KeyCode::Equals)) Zoom(1.f / 1.15f);
    if (Input::GetKeyDown(KeyCode::Minus)) Zoom(1.15f);
}
