#include "game/play/GameplayController.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/play/JigsawGame.h"
#include "game/play/Menu.h"
#include "game/play/TileMovement.h"
#include "game/play/TileMovementUI.h"
#include "game/resources/AudioUtility.h"
#include "engine/core/Wait.h"
#include "game/progress/HintBalance.h"
#include "game/resources/ResourceManager.h"
#include "game/services/AdmobManager.h"
#include "game/services/GameRemote.h"
#include "game/shell/EventDispatcher.h"

namespace ui = engine::ui;
using namespace engine::tween;

void GameplayController::Awake() {
    instance = this;
    ResourceManager::Get()->themeID = engine::PlayerPrefs::GetInt("themID", 0);
}

void GameplayController::OnDestroy() {
    if (instance.Get() == this) instance.Reset();
}

void GameplayController::Start() {
    if (ui::ScrollRect* sr = scrollRect.Get())
        sr->onValueChanged.AddListener(this, [this](engine::Vector2) {
            vantor::EventDispatcherExtension::PostEvent(this, vantor::EventID::overSize);
        });
    Invoke("prepareGame", prepareDelay, [this] { prepareGame(); });
    changeView(false, false);
    UpdateHint();
}

void GameplayController::prepareGame() {
    if (JigsawGame* game = jigsaw.Get()) {
        game->loadGamePLay();
        game->OnClickBtnScramble();
    }
    if (ui::RectTransform* d = dock.Get()) d->SetAnchoredPositionY(0);
    // The entries' places are known once the tray has been laid out.
    Invoke("overSize", 0.f, [this] { vantor::EventDispatcherExtension::PostEvent(this, vantor::EventID::overSize); });
}

TileMovementUI* GameplayController::createTileUI() {
    return ResourceManager::Get()->GetObjectFromPoolParent<TileMovementUI>(
        "TileUI/TileObject_UI_" + std::to_string(ResourceManager::curTileSizeIndex), tileContainer.Get());
}

ui::RectTransform* GameplayController::getCurPieceContainer() const {
    return multible ? tileContainerMultible.Get() : tileContainer.Get();
}

void GameplayController::MoveEntries(ui::RectTransform* from, ui::RectTransform* to) {
    if (!from || !to || from == to) return;
    while (from->childCount() > 0) from->GetChild(0)->SetParent(to, false);
}

void GameplayController::ShowView() {
    if (auto* single = tileContainer.Get()) single->gameObject()->SetActive(!multible);
    if (auto* grid = tileContainerMultible.Get()) grid->gameObject()->SetActive(multible);
}

void GameplayController::ApplyScrollAxis() {
    ui::ScrollRect* sr = scrollRect.Get();
    if (!sr) return;
    sr->horizontal = !multible;
    sr->vertical = multible;
    sr->content = getCurPieceContainer();
    sr->StopMovement();
}

void GameplayController::changeView(bool expand, bool withAnim) {
    multible = expand;
    ui::RectTransform* single = tileContainer.Get();
    ui::RectTransform* grid = tileContainerMultible.Get();
    ui::RectTransform* panel = scrollRect ? dynamic_cast<ui::RectTransform*>(scrollRect->transform()->parent()) : nullptr;
    if (!withAnim) {
        if (expand)
            MoveEntries(single, grid);
        else
            MoveEntries(grid, single);
        ShowView();
        if (panel) panel->SetSizeDelta({panel->sizeDelta().x, expand ? kTrayHeightExpanded : kTrayHeight});
    } else if (expand) {
        MoveEntries(single, grid);
        ShowView();
        if (panel) DOSizeDelta(panel, {panel->sizeDelta().x, kTrayHeightExpanded}, 0.3f);
    } else if (panel) {
        engine::Ref<GameplayController> self = this;
        DOSizeDelta(panel, {panel->sizeDelta().x, kTrayHeight}, 0.3f)->OnComplete([self] {
            GameplayController* scene = self.Get();
            if (!scene || scene->multible) return;
            scene->MoveEntries(scene->tileContainerMultible.Get(), scene->tileContainer.Get());
            scene->ShowView();
        });
    } else {
        MoveEntries(grid, single);
        ShowView();
    }
    ApplyScrollAxis();
    if (!expand) {
        const std::vector<engine::Ref<TileMovementUI>> ticked = selected;
        int i = 0;
        for (const auto& entry : ticked)
            if (TileMovementUI* e = entry.Get()) e->showOutDesk(i++, ResourceManager::curTileSizeIndex);
        selected.clear();
    }
}

void GameplayController::onSelectedTile(TileMovementUI* tile, bool isSelected) {
    auto it = std::find_if(selected.begin(), selected.end(),
                           [tile](const engine::Ref<TileMovementUI>& r) { return r.Get() == tile; });
    if (isSelected && it == selected.end()) selected.emplace_back(tile);
    if (!isSelected && it != selected.end()) selected.erase(it);
}

std::vector<engine::Ref<TileMovement>> GameplayController::getConnectedTile(TileMovement* tile) {
    for (const auto& group : connectedTilde)
        for (const auto& member : group)
            if (member.Get() == tile) return group;
    return {};
}

void GameplayController::ColourCornorButton(bool on) {
    ui::Button* b = btnShowConrnor.Get();
    if (!b || b->transform()->childCount() == 0) return;
    if (auto* image = b->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>())
        image->color = on ? engine::Color{0, 0, 1, 1} : engine::Color::white();
}

void GameplayController::showCornor() {
    JigsawGame* game = jigsaw.Get();
    if (!game || game->isOutOfCornor()) return;
    isShowCornor = !isShowCornor;
    game->showCornor(isShowCornor);
    ColourCornorButton(isShowCornor);
}

void GameplayController::CheckCornor() {
    JigsawGame* game = jigsaw.Get();
    if (!isShowCornor || !game || !game->isOutOfCornor()) return;
    isShowCornor = false;
    game->showCornor(false);
    ColourCornorButton(false);
    vantor::AudioUtility::GetSound()->Play(vantor::SoundPaths::kCornorFinish);
    if (auto* eff = cornorDoneEff.Get()) {
        eff->SetActive(true);
        StartRoutine(HideAfterRealtime(eff, 2.f));
    }
    if (ui::ScrollRect* sr = scrollRect.Get()) sr->SetEnabled(true);
}

engine::Routine GameplayController::HideAfterRealtime(engine::Ref<engine::GameObject> target, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (auto* go = target.Get()) go->SetActive(false);
}

void GameplayController::UpdateHint() {
    const int h = HintBalance::Get();
    if (h <= 0) {
        if (auto* t = hintTxt.Get()) t->gameObject()->SetActive(false);
        if (auto* badge = hintAdsObject.Get()) badge->SetActive(true);
    } else {
        if (auto* t = hintTxt.Get()) {
            t->gameObject()->SetActive(true);
            t->text = std::to_string(h);
        }
        if (auto* badge = hintAdsObject.Get()) badge->SetActive(false);
    }
}

void GameplayController::hintImage() {
    LogEvent("use_hint");
    const int h = HintBalance::Get();
    if (h <= 0) {
        // With none left a watched video buys one; the badge catches up when it arrives.
        if (AdmobManager* ads = AdmobManager::Instance.Get()) {
            engine::Ref<GameplayController> self = this;
            ads->ShowReward([self](bool) {
                HintBalance::GrantAfterVideo();
                if (GameplayController* scene = self.Get()) scene->UpdateHint();
            });
        }
    } else {
        HintBalance::Use();
        vantor::AudioUtility::GetSound()->Play(vantor::SoundPaths::kHintUsed);
        if (JigsawGame* game = jigsaw.Get()) game->hint();
    }
    UpdateHint();
}

void GameplayController::LogEvent(const std::string& name) {
    if (GameRemote* remote = GameRemote::Instance.Get())
        remote->LogEvent(name);
    else
        engine::Log::Info(name);
}

void GameplayController::onSelectPreView() {
    if (auto* preview = hintImgObj.Get()) preview->SetActive(!preview->activeSelf());
}

void GameplayController::clearOutDock() {
    if (JigsawGame* game = jigsaw.Get()) game->setInDock();
}

void GameplayController::PrepareToWin() {
    if (ui::Button* b = btnBack.Get()) b->gameObject()->SetActive(false);
    if (Menu* m = menu.Get()) m->gameObject()->SetActive(false);
}

void GameplayController::onGameConpleted(float timeAnim) {
    ui::RectTransform* d = dock.Get();
    if (!d) return;
    DOAnchorPosY(d, -d->rect().height, timeAnim)->SetDelay(1.f)->SetEase(Ease::Linear);
}

void GameplayController::showNextGame(float timeAnim) {
    const int played = AdmobManager::PlayedCount() + 1;
    AdmobManager::SetPlayedCount(played);
    LogEvent("picture_com_" + std::to_string(played));
    engine::Ref<GameplayController> self = this;
    auto next = [self, timeAnim] {
        if (GameplayController* scene = self.Get()) scene->SlideInNextGame(timeAnim);
    };
    if (AdmobManager* ads = AdmobManager::Instance.Get())
        ads->ShowInter(next);
    else
        next();
}

void GameplayController::SlideInNextGame(float timeAnim) {
    if (ui::RectTransform* panel = nextGame.Get()) {
        panel->gameObject()->SetActive(true);
        panel->SetAnchoredPositionY(-panel->rect().height);
        DOAnchorPosY(panel, 100.f, timeAnim)->SetEase(Ease::Linear);
    }
    if (ui::Button* b = btnBack.Get()) b->gameObject()->SetActive(false);
    if (Menu* m = menu.Get()) m->gameObject()->SetActive(false);
    onShowNextGame.Invoke();
}
