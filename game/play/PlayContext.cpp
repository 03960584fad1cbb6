/*
 * Builds a board's options from the player's settings and switches the shared play flags when
 * pieces are held, released or a new board starts.
 */
#include "game/play/PlayContext.h"

#include <algorithm>

#include "engine/storage/PlayerPrefs.h"
#include "game/catalog/PieceSizes.h"
#include "game/play/CameraMovement.h"
#include "game/play/Menu.h"
#include "game/play/TileMovement.h"
#include "game/resources/ResourceManager.h"

std::shared_ptr<PlayContext> PlayContext::FromSettings() {
    auto context = std::make_shared<PlayContext>();
    // Clamped so that it is a valid index into PieceSizes.
    context->sizeIndex = std::clamp(ResourceManager::curTileSizeIndex, 0, PieceSizes::kCount - 1);
    // Only a stored 0 turns rotation on; a missing setting reads as 1 and leaves it off.
    context->rotateMode = engine::PlayerPrefs::GetInt("screenType", 1) == 0;
    context->multiSelect = engine::PlayerPrefs::GetInt("multiselect", 0) > 0;
    return context;
}

void PlayContext::PieceHeld() const {
    vantor::CameraMovement::SetCameraPanning(false);
}

void PlayContext::PieceLetGo() const {
    vantor::CameraMovement::SetCameraPanning(true);
}

void PlayContext::ResetPlayFlags() {
    vantor::CameraMovement::SetCameraPanning(true);
    TileMovement::SetTileMovementEnabled(true);
    Menu::Enabled = true;
}
