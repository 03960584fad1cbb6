#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/catalog/ImageData.h"

class ImageView;
class SelectImageScene;

// The saved-puzzle tile: offers the most recent unfinished puzzle for a few seconds, sliding in
// from the right edge, and opens it at the piece count it was played at.
class LastestGame : public engine::Behaviour {
public:
    // Anchored x of the tile on screen and parked off the right edge.
    static constexpr float kShownX = -24.f;
    static constexpr float kHiddenX = 700.f;
    static constexpr float kSlideSeconds = 0.35f;
    // How long the tile stays, in unscaled seconds, from each time it is enabled.
    static constexpr double kShowSeconds = 8.0;

    // Set once a saved puzzle has been offered.
    static inline bool isShowLasted = false;

    // Set by the scene.
    engine::Ref<engine::ui::Button> btnPlayGame;
    engine::Ref<engine::ui::Text> txtPercent;
    engine::Ref<SelectImageScene> selectImage;
    engine::Ref<ImageView> imgView;

    ImageData imgData;
    // Pieces a side of the saved puzzle.
    int totalPeice = 0;

    void showLastedGame(const ImageData& imgData, float percent, int totalPeice);
    void close();
    // Opens the preview at the saved puzzle's piece count.
    void ShowImage();

    void Awake() override;
    void OnEnable() override;

private:
    engine::Routine CloseLater();
    void Slide(float x, bool hideAfter);

    engine::tween::TweenPtr slide_;
};
