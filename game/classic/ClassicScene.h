#pragma once

#include <string>

#include "game/shell/BaseScene.h"

class Jigsaw;
namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

// The screen of the classic cut mode ("Scenes/ClassicScene"): the Jigsaw game under a top bar
// with the way back, the picture's title and the count of pieces in place; a "solved" badge when
// the picture is done. The back button and the back key (Escape) return to the home screen, saving
// the unfinished game on the way. On a keyboard, Space or Return presses the play button.
class ClassicScene : public BaseScene {
public:
    static constexpr const char* kPath = "Scenes/ClassicScene";
    static constexpr const char* kHomePath = "Scenes/SelectImageScene";
    static inline engine::Ref<ClassicScene> instance;
    // The picture the next opening cuts (read by the scene's builder); empty resumes the saved
    // game, or cuts the first picture when there is none.
    static inline std::string requestedPicture;

    // Set by the scene.
    engine::Ref<Jigsaw> jigsaw;
    engine::Ref<engine::ui::Button> btnBack;
    engine::Ref<engine::ui::Text> txtTitle;
    engine::Ref<engine::ui::Text> txtInPlace;
    engine::Ref<engine::GameObject> solvedBadge;

    // Opens the scene for a picture through the scene manager (false names no packaged picture).
    static ClassicScene* Open(const std::string& picture);

    // Saves the unfinished game and goes back to the home screen (once).
    void backToHome();
    // The picture's title on the top bar.
    void ShowTitle(const std::string& picture);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool leaving_ = false;
    int shownInPlace_ = -1;
    int shownTotal_ = -1;
};
