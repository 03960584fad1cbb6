/*
 * Plays the introduction as a chain in which each stage is started by the end of a fade in the
 * stage before: the cover, the pictures, the steps, then the board. Fade is the link between
 * stages, and it calls the next one even where the scene has no graphic to fade. The tweens carry
 * the id from TweenId, so OnDisable can end the chain at any point and OnEnable can begin it again
 * from ResetLook. With the set times the board comes about 6.5 seconds after enabling: 4 for the
 * cover, 1 for the pictures, 1.5 for the steps.
 */
#include "game/home/TutorialPopup.h"

#include <chrono>

#include "engine/core/Wait.h"
#include "engine/ui/UiTweens.h"
#include "game/home/SelectImageScene.h"
#include "game/play/TileMoveTut.h"
#include "game/resources/AudioUtility.h"

namespace tw = engine::tween;

namespace {

void SetAlpha(engine::ui::Graphic* g, float alpha) {
    if (g) g->color.a = alpha;
}

}  // namespace

// The instance id keeps a kill in OnDisable to this popup's own tweens.
std::string TutorialPopup::TweenId() const {
    return "TutorialPopup." + std::to_string(GetInstanceID());
}

void TutorialPopup::OnEnable() {
    ResetLook();
    if (textLoading) {
        loading_ = StartRoutine(Loading());
        loadingRuns_ = true;
    }
    if (coverContent)
        tw::DOFade(coverContent.Get(), 0.f, kCoverFade)->SetDelay(kCoverDelay)->SetId(TweenId());
    // This fade carries the chain on to CoverGone; the one on coverContent runs beside it with the
    // same times and reports to nobody.
    Fade(imgBgrFake.Get(), 0.f, kCoverFade, kCoverDelay, &TutorialPopup::CoverGone);
}

void TutorialPopup::OnDisable() {
    // Enabled again, the introduction starts over; nothing of this run may fire into it.
    tw::Kill(TweenId());
    CancelInvoke();
    loadingRuns_ = false;
}

void TutorialPopup::ResetLook() {
    if (auto* cover = parentFake.Get()) cover->SetActive(true);
    SetAlpha(imgBgrFake.Get(), 1.f);
    if (auto* group = coverContent.Get()) group->alpha = 1.f;
    for (auto* g : {img2.Get(), img3.Get(), img4.Get(), img5.Get(), img6.Get(), img7.Get(), img8.Get(),
                    img9.Get(), img10.Get()})
        SetAlpha(g, 0.f);
    if (auto* board = parentPal.Get()) board->SetActive(false);
    if (auto* a = anim.Get()) a->SetEnabled(false);
}

// Never ends by itself: CoverGone stops it through loading_. The text is looked up again after
// each wait, since it may have gone meanwhile.
engine::Routine TutorialPopup::Loading() {
    for (;;) {
        for (int dots = 1; dots <= 3; ++dots) {
            if (auto* text = textLoading.Get())
                text->text = loadingText + std::string(static_cast<size_t>(dots), '.');
            co_await engine::WaitForSeconds(kDotsInterval);
        }
    }
}

void TutorialPopup::Fade(engine::ui::Graphic* g, float alpha, float duration, float delay,
                         void (TutorialPopup::*done)()) {
    // The callback may run after the popup is destroyed, so it holds a Ref and tests it instead of
    // capturing `this`.
    engine::Ref<TutorialPopup> self(this);
    auto then = [self, done] {
        if (self && done) (self.Get()->*done)();
    };
    if (g) {
        auto tween = tw::DOFade(g, alpha, duration)->SetDelay(delay)->SetId(TweenId());
        if (done) tween->OnComplete(then);
    } else if (done) {
        // A picture the scene left out still takes its time, so the steps keep their rhythm.
        Invoke(TweenId() + ".wait" + std::to_string(++waits_), delay + duration, then);
    }
}

void TutorialPopup::CoverGone() {
    // Without a textLoading no routine was started and loading_ holds no run to stop, hence the
    // flag.
    if (loadingRuns_) StopRoutine(loading_);
    loadingRuns_ = false;
    if (auto* cover = parentFake.Get()) cover->SetActive(false);
    FadeAnim();
}

void TutorialPopup::FadeAnim() {
    for (auto* g : {img2.Get(), img3.Get(), img8.Get(), img9.Get(), img10.Get()})
        Fade(g, 1.f, kIntroFade, 0, nullptr);
    // The pictures here share one duration and no delay, so the end of img4 stands for the end of
    // them all.
    Fade(img4.Get(), 1.f, kIntroFade, 0, &TutorialPopup::StepsIn);
}

void TutorialPopup::StepsIn() {
    PlayPutSFX();
    Fade(img5.Get(), 1.f, kStepFade, 0, nullptr);
    Fade(img6.Get(), 1.f, kStepFade, kStepStagger, nullptr);
    // The last step to finish leads on to the board: img5 fades from 0 to 0.5 seconds, img6 from
    // 0.5 to 1, img7 from 1 to 1.5.
    Fade(img7.Get(), 1.f, kStepFade, 2 * kStepStagger, &TutorialPopup::BoardReady);
}

void TutorialPopup::PlayPutSFX() {
    auto click = [] { vantor::AudioUtility::GetSound()->Play(vantor::SoundPaths::kButton); };
    click();
    // Timed by the same stagger as the fades in StepsIn, so each click falls on the start of a
    // step.
    Invoke(TweenId() + ".click1", kStepStagger, click);
    Invoke(TweenId() + ".click2", 2 * kStepStagger, click);
}

void TutorialPopup::BoardReady() {
    if (auto* board = parentPal.Get()) board->SetActive(true);
    if (auto* a = anim.Get()) a->SetEnabled(true);
    SelectImageScene* scene = selectImage ? selectImage.Get() : SelectImageScene::instance.Get();
    // Without a scene the board and the hand still appear; just the clock and the coin counter are
    // skipped.
    if (!scene) return;
    // The completion shows the time from here.
    scene->timeStart = std::chrono::system_clock::now();
    if (auto* coins = scene->coinCurrentcy.Get()) coins->SetActive(true);
}

void TutorialPieceDrag::OnBeginDrag(engine::ui::PointerEventData&) {
    if (auto* piece = GetComponent<TileMoveTut>()) piece->StartDrag();
}

// The piece follows the pointer by itself while it is dragged.
void TutorialPieceDrag::OnDrag(engine::ui::PointerEventData&) {}

void TutorialPieceDrag::OnEndDrag(engine::ui::PointerEventData&) {
    if (auto* piece = GetComponent<TileMoveTut>()) piece->EndDrag();
}
