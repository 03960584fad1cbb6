#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

class GameplayController;

// Puts the current theme's sprite on a themed element (board background, panels, icons): the
// sprite at `themIndex` in the current theme's list, shown in the element's image and/or its
// sprite renderer. It follows the gameplay scene's theme changes from its first frame on.
class ThemeLoader : public engine::Behaviour {
public:
    // Set by the scene: this element's position in every theme's sprite list.
    int themIndex = 0;
    // Set by the scene; either may be absent.
    engine::Ref<engine::ui::Image> image;
    engine::Ref<engine::SpriteRenderer> spriteRenderer;
    // The gameplay scene whose themes and theme changes the element follows, handed over when the
    // element is built; left unset, the open scene (GameplayController::instance) when it starts.
    engine::Ref<GameplayController> scene;

    // Shows themeConfig[themeID].lstSpr[themIndex]. A theme or position the list does not have is
    // a configuration error: logged (once for the same pair) and the element keeps its sprite.
    void changeTheme();

    void Start() override;
    void OnDestroy() override;

private:
    GameplayController* Scene();
    void Report(int themeID, const std::string& problem);

    engine::Ref<GameplayController> subscribedTo_;
    engine::Event<>::Token token_ = 0;
    // The last theme and position reported, so a faulty element does not fill the log.
    int reportedTheme_ = -1, reportedIndex_ = -1;
};
