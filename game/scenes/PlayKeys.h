#pragma once

#include "engine/core/Behaviour.h"

class GameplayController;
class ExpandPiece;

// The desktop's keys in play: H hint, B border pieces, P preview, M expanded tray, C loose
// pieces back to the tray, + and - zoom, Escape quits.
class PlayKeys : public engine::Behaviour {
public:
    engine::Ref<GameplayController> scene;
    engine::Ref<ExpandPiece> expand;

    void Update() override;

private:
    void Zoom(float factor);
};
