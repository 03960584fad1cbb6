/*
 * Adds only a Start to the base scene, which passes control to the welcome scene through the scene
 * manager.
 */
#include "game/shell/AppStartScene.h"

#include "game/shell/MySceneManager.h"
#include "game/shell/WellcomeScene.h"

void AppStartScene::Start() {
    MySceneManager::Get().Navigation<WellcomeScene>(WellcomeScene::kPath);
}
