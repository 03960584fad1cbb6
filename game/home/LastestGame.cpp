#include "game/home/LastestGame.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Wait.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIObject.h"
#include "engine/ui/UiTweens.h"
#include "game/catalog/PieceSizes.h"
#include "game/home/HomeLists.h"
#include "game/home/ImageView.h"
#include "game/home/SelectImageScene.h"

namespace ui = engine::ui;

namespace {

// The piece-size index played with `perSide` pieces a side; -1 for a count the game has not.
int SizeIndexOfSide(int perSide) {
    for (int i = 0; i < PieceSizes::kCount; ++i)
        if (PieceSizes::At(i).perSide == perSide) return i;
    return -1;
}

}  // namespace

void LastestGame::Awake() {
    if (ui::Button* play = btnPlayGame.Get())
        play->onClick.AddListener(this, [this] {
            SelectImageScene* scene = selectImage.Get();
            if (scene && scene->setPreviewImage(imgData.url, HomeLists::SpriteOf(imgView.Get()), false))
                scene->showPanel(scene->preview.Get(), scene->allImage.Get(), 1);
        });
}

void LastestGame::OnEnable() {
    StartRoutine(CloseLater());
}

engine::Routine LastestGame::CloseLater() {
    co_await engine::WaitForSecondsRealtime(kShowSeconds);
    close();
}

void LastestGame::showLastedGame(const ImageData& picture, float percent, int sides) {
    imgData = picture;
    totalPeice = sides;
    isShowLasted = true;
    gameObject()->SetActive(true);
    if (ImageView* view = imgView.Get()) view->init(imgData, "", false);
    Slide(kShownX, false);
    if (ui::Text* text = txtPercent.Get()) text->text = std::to_string(static_cast<int>(percent * 100)) + "%";
}

void LastestGame::close() {
    Slide(kHiddenX, true);
}

void LastestGame::ShowImage() {
    SelectImageScene* scene = selectImage.Get();
    if (!scene || !scene->setPreviewImage(imgData.url, HomeLists::SpriteOf(imgView.Get()), false)) return;
    scene->showPreView();
    // A damaged record may name a count the picker does not have: the picker keeps its choice.
    if (const int index = SizeIndexOfSide(totalPeice); index >= 0) scene->setPiece(index);
    close();
}

void LastestGame::Slide(float x, bool hideAfter) {
    // A new slide replaces the running one (closing while it still comes in, say).
    if (slide_) slide_->Kill();
    ui::RectTransform* rect = ui::RectOf(this);
    if (!rect) return;
    // On the same clock as the tile's timer: a stopped game clock must not strand it half way.
    slide_ = engine::tween::DOAnchorPosX(rect, x, kSlideSeconds)->SetUpdate(true);
    if (hideAfter) {
        engine::Ref<LastestGame> self = this;
        slide_->OnComplete([self] {
            if (LastestGame* tile = self.Get()) tile->gameObject()->SetActive(false);
        });
    }
}
