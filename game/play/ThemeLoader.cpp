/*
 * Looks up a sprite by the current theme id and this element's position and assigns it to
 * whichever of the image and the sprite renderer is set. Start resolves the scene, subscribes to
 * its theme event and applies the theme once itself; each later event runs the same lookup until
 * OnDestroy ends the subscription. A failed lookup leaves the old sprite showing.
 */
#include "game/play/ThemeLoader.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/play/GameplayController.h"
#include "game/resources/ResourceManager.h"

GameplayController* ThemeLoader::Scene() {
    if (!scene) scene = GameplayController::instance;
    return scene.Get();
}

void ThemeLoader::Start() {
    GameplayController* s = Scene();
    if (!s) {
        engine::Log::Warning("ThemeLoader on '" + gameObject()->name +
                             "': no gameplay scene to take themes from");
        return;
    }
    // Kept apart from `scene`, so the token goes back to the scene that issued it even if `scene`
    // is reassigned later.
    subscribedTo_ = s;
    token_ = s->timeChangeEvent.AddListener(this, [this] { changeTheme(); });
    changeTheme();
}

void ThemeLoader::OnDestroy() {
    // The scene may die first (they go in one scene unload); then there is nothing to leave.
    if (GameplayController* s = subscribedTo_.Get()) s->timeChangeEvent.RemoveListener(token_);
    subscribedTo_.Reset();
}

void ThemeLoader::Report(int themeID, const std::string& problem) {
    // Only the last pair is remembered: going from a bad theme 7 to a bad theme 8 and back logs
    // three times.
    if (reportedTheme_ == themeID && reportedIndex_ == themIndex) return;
    reportedTheme_ = themeID;
    reportedIndex_ = themIndex;
    engine::Log::Error("ThemeLoader on '" + gameObject()->name + "': " + problem);
}

void ThemeLoader::changeTheme() {
    GameplayController* s = Scene();
    if (!s) return;
    const int themeID = ResourceManager::Get()->themeID;
    const auto& themes = s->themeConfig;
    // The sign is tested before the cast to size_t, where a negative id would turn into a huge
    // index.
    if (themeID < 0 || themeID >= static_cast<int>(themes.size())) {
        Report(themeID, "theme " + std::to_string(themeID) + " is not one of the " +
                            std::to_string(themes.size()) + " themes");
        return;
    }
    const auto& sprites = themes[static_cast<size_t>(themeID)].lstSpr;
    if (themIndex < 0 || themIndex >= static_cast<int>(sprites.size()) ||
        !sprites[static_cast<size_t>(themIndex)]) {
        Report(themeID, "theme " + std::to_string(themeID) + " has no sprite at position " +
                            std::to_string(themIndex) + " (it has " + std::to_string(sprites.size()) + ")");
        return;
    }
    const std::shared_ptr<engine::Sprite>& sprite = sprites[static_cast<size_t>(themIndex)];
    if (engine::ui::Image* img = image.Get()) img->sprite = sprite;
    if (engine::SpriteRenderer* renderer = spriteRenderer.Get()) renderer->sprite = sprite;
}
