#pragma once

#include "engine/core/Behaviour.h"

// Tells the player, on screen, when progress cannot be kept: once when saving starts failing (a
// full disk, a folder made read-only; the changes wait in memory and are saved as soon as they
// can be), again when it works again, and at start when another running copy of the game holds
// the same user folder, so nothing done here will be saved. Lives on the application object.
class SaveNotice : public engine::Behaviour {
public:
    void Start() override;
    void OnDestroy() override;

private:
    void OnSaveFailingChanged(bool failing);

    unsigned long long listener_ = 0;
    bool toldReadOnly_ = false;
};
