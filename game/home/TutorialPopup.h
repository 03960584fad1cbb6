#pragma once

#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class SelectImageScene;

// The first-run tutorial's introduction, played each time the popup is enabled: a loading cover
// with a "Loading." text that cycles its dots, which fades away after two seconds; then the pictures
// of the introduction fade in, three of them one after the other with a click each; and last the
// tutorial board, where the player drags three pieces into their places (the selection scene
// takes over from there).
class TutorialPopup : public engine::Behaviour {
public:
    static constexpr float kDotsInterval = 0.3f;
    static constexpr float kCoverDelay = 2.f;
    static constexpr float kCoverFade = 2.f;
    static constexpr float kIntroFade = 1.f;
    static constexpr float kStepFade = 0.5f;
    static constexpr float kStepStagger = 0.5f;

    // Set by the scene.
    // The loading cover: its picture fades away, then the whole cover (`parentFake`) goes.
    engine::Ref<engine::ui::Image> imgBgrFake;
    engine::Ref<engine::GameObject> parentFake;
    engine::Ref<engine::ui::Text> textLoading;
    // What lies on the cover's picture (logo, text), faded with it; optional.
    engine::Ref<engine::ui::CanvasGroup> coverContent;
    // The word the dots follow ("Loading" in the player's language).
    std::string loadingText = "Loading";
    // The pictures of the introduction (images or texts), transparent until their turn.
    engine::Ref<engine::ui::Graphic> img2, img3, img4, img5, img6, img7, img8, img9, img10;
    // The tutorial board, shown at the end; `parentPiece` holds its pieces.
    engine::Ref<engine::GameObject> parentPal;
    engine::Ref<engine::Transform> parentPiece;
    // Switched on with the board (the pointing hand).
    engine::Ref<engine::Behaviour> anim;
    // The scene whose tutorial clock starts with the board; SelectImageScene::instance when unset.
    engine::Ref<SelectImageScene> selectImage;

    // The introduction's pictures appear; at the end of img4, the three steps follow.
    void FadeAnim();
    // The three clicks of the steps: now, after half a second and after one second.
    void PlayPutSFX();
    // Cycles textLoading through one, two and three dots until stopped.
    engine::Routine Loading();
    // Kept for scenes that bind them; they do nothing.
    void Action1() {}
    void Action2() {}
    void Action3() {}

    void OnEnable() override;
    void OnDisable() override;

private:
    std::string TweenId() const;
    // Everything back to the first frame of the introduction.
    void ResetLook();
    void CoverGone();
    void StepsIn();
    void BoardReady();
    // Fades `g` to `alpha` after `delay`, then runs `done` (also without a graphic, on time).
    void Fade(engine::ui::Graphic* g, float alpha, float duration, float delay,
              void (TutorialPopup::*done)());

    engine::RoutineHandle loading_{};
    bool loadingRuns_ = false;
    int waits_ = 0;
};

// Makes a tutorial piece (a TileMoveTut on the same object) follow the drags the UI reports.
class TutorialPieceDrag : public engine::Behaviour,
                          public engine::ui::IBeginDragHandler,
                          public engine::ui::IDragHandler,
                          public engine::ui::IEndDragHandler {
public:
    void OnBeginDrag(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;
    void OnEndDrag(engine::ui::PointerEventData& data) override;
};
