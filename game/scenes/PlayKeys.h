#pragma once

#include "engine/core/Behaviour.h"

class GameplayController;
class ExpandPiece;

// The desktop's keys in play: H hint, B border pieces, P preview, M expanded tray, C loose
// pieces back to the tray, T themes, R turns the held piece in rotation mode, + and - zoom,
// Escape quits when the board was opened on its own. The keys list (F1) is the scene's
// HelpOverlay; while it shows, these keys stay quiet.
//
// While a piece is held only the zoom keys and R act: the other tools rearrange the tray or the
// board under the finger, and a key must never end a drag.
class PlayKeys : public engine::Behaviour {
public:
    // Each zoom key press scales the view by this much.
    static constexpr float kZoomStep = 1.15f;

    engine::Ref<GameplayController> scene;
    engine::Ref<ExpandPiece> expand;

    void Update() override;

private:
    void Zoom(float factor);
    void TurnHeldPiece();
};
