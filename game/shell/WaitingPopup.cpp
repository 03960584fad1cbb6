/*
 * Opens the wait layer through the scene manager and, on closing, hides its object immediately
 * after asking for the close.
 */
#include "game/shell/WaitingPopup.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "game/shell/MySceneManager.h"
#include "game/shell/NoJoinEffect.h"

WaitingPopup* WaitingPopup::showWaiting() {
    return MySceneManager::Get().Popup<WaitingPopup>(
        kAssetPath, std::make_shared<NoJoinEffect>(JoinEffectDir::Top), true, false);
}

void WaitingPopup::closeWaiting() {
    closePopup(nullptr, true);
    gameObject()->SetActive(false);
}
