/*
 * Runs the puzzle screen around the board: the piece tray in its two layouts, the hint button, the
 * win sequence and the way back to picture selection. Start binds the buttons and, after
 * prepareDelay, has JigsawGame load and scramble the pieces. changeView moves the tray entries
 * between two containers that share one scroll view. After a win the dock slides away, the
 * next-game panel slides in and the coin popup opens, where claimed_ limits the payout to one.
 * Tween and ad callbacks hold an engine::Ref and check it first, because the scene may be gone
 * when they run.
 */
#include "game/play/GameplayController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Wait.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiTweens.h"
#include "game/catalog/PieceSizes.h"
#include "game/play/JigsawGame.h"
#include "game/play/Menu.h"
#include "game/play/TileMovement.h"
#include "game/play/TileMovementUI.h"
#include "game/progress/HintBalance.h"
#include "game/resources/AudioUtility.h"
#include "game/resources/PiecePools.h"
#include "game/resources/ResourceManager.h"
#include "game/services/AdmobManager.h"
#include "game/services/GameRemote.h"
#include "game/services/OnlineServices.h"
#include "game/shell/ApplicationApp.h"
#include "game/shell/CoinBurst.h"
#include "game/utility/EventDispatcher.h"
#include "game/utility/Extensions.h"
#include "game/shell/MySceneManager.h"
#include "sdk/content/ContentLoader.h"

namespace ui = engine::ui;
using namespace engine::tween;

void GameplayController::Awake() {
    BaseScene::Awake();
    instance = this;
    // A context set before Awake is kept; only a scene without one builds it from the settings.
    if (!context) context = PlayContext::FromSettings();
    context->scene = this;
    PlayContext::ResetPlayFlags();
    ResourceManager::Get()->themeID = engine::PlayerPrefs::GetInt("themID", 0);
}

void GameplayController::OnDestroy() {
    // The thumbnails this scene asked for are its own to give back.
    if (const auto& content = OnlineServices::services().content) {
        content->Release(thumbnailHandle1_);
        content->Release(thumbnailHandle2_);
    }
    thumbnailHandle1_ = thumbnailHandle2_ = 0;
    BaseScene::OnDestroy();
    // If another scene's Awake has already run, instance points to that scene and must stay as it
    // is.
    if (instance.Get() == this) instance.Reset();
}

void GameplayController::Start() {
    const int pieces =
        PieceSizes::At(std::clamp(ResourceManager::curTileSizeIndex, 0, PieceSizes::kCount - 1)).pieces;
    LogEvent("picture_start");
    LogEvent("pieces_count_" + std::to_string(pieces));
    // Drops a choice left from an earlier game, so that in this scene only the two next buttons
    // set it.
    ResourceManager::Get()->nextImg.reset();
    // They stay hidden until LoadThumbnail switches them on.
    for (ui::Button* b : {btnNext1.Get(), btnNext2.Get()})
        if (b) b->gameObject()->SetActive(false);
    BindButtons();
    Invoke("prepareGame", prepareDelay, [this] { prepareGame(); });
    if (ui::Image* view = imgView.Get()) {
        view->sprite = ResourceManager::Get()->curImage;
        view->material = ResourceManager::Get()->isMystery ? mysteryMat : nullptr;
    }
    // createTileUI always puts new entries under the single strip, so the tray has to start
    // collapsed. This call also sets up the scroll's content and axis.
    changeView(false, false);
    UpdateHint();
}

void GameplayController::BindButtons() {
    if (ui::Button* b = claimbtn.Get()) b->onClick.AddListener(this, [this] { ClaimCoin(1); });
    if (ui::Button* b = claimx3btn.Get()) b->onClick.AddListener(this, [this] { ClaimCoin(3); });
    if (ui::Button* b = btnNext1.Get())
        b->onClick.AddListener(this, [this] {
            // Stored before showMorePuzzle, because that call leaves the scene and the choice has
            // to outlive it in the resource manager.
            ResourceManager::Get()->nextImg = img1;
            showMorePuzzle();
        });
    if (ui::Button* b = btnNext2.Get())
        b->onClick.AddListener(this, [this] {
            ResourceManager::Get()->nextImg = img2;
            showMorePuzzle();
        });
    if (ui::ScrollRect* sr = scrollRect.Get())
        sr->onValueChanged.AddListener(this, [this](engine::Vector2) {
            vantor::EventDispatcherExtension::PostEvent(this, vantor::EventID::overSize);
        });
}

void GameplayController::setNextGameData(const ImageData& first, const ImageData& second) {
    img1 = first;
    img2 = second;
}

void GameplayController::prepareGame() {
    if (JigsawGame* game = jigsaw.Get()) {
        game->loadGamePLay();
        game->OnClickBtnScramble();
    }
    // The resting place from which onGameConpleted later slides the dock down.
    if (ui::RectTransform* d = dock.Get()) d->SetAnchoredPositionY(0);
    // The entries' places are known once the tray has been laid out.
    Invoke("overSize", 0.f,
           [this] { vantor::EventDispatcherExtension::PostEvent(this, vantor::EventID::overSize); });
}

TileMovementUI* GameplayController::createTileUI() {
    // Placed and hidden while still off: switching it on then wakes only the entry itself, once,
    // under its strip.
    TileMovementUI* entry = ResourceManager::Get()->GetObjectFromPoolParent<TileMovementUI>(
        PiecePools::Entries(ResourceManager::curTileSizeIndex), tileContainer.Get(), false);
    if (!entry) return nullptr;
    entry->scrollRect = scrollRect;
    entry->StartHidden();
    entry->gameObject()->SetActive(true);
    return entry;
}

ui::RectTransform* GameplayController::getCurPieceContainer() const {
    return multible ? tileContainerMultible.Get() : tileContainer.Get();
}

void GameplayController::MoveEntries(ui::RectTransform* from, ui::RectTransform* to) {
    // Each SetParent takes the first child away from the source, so the loop ends when the source
    // is empty. With the same container on both sides it would never empty, hence the guard.
    if (!from || !to || from == to) return;
    while (from->childCount() > 0) from->GetChild(0)->SetParent(to, false);
}

void GameplayController::ShowView() {
    if (auto* single = tileContainer.Get()) single->gameObject()->SetActive(!multible);
    if (auto* grid = tileContainerMultible.Get()) grid->gameObject()->SetActive(multible);
}

// Points the shared scroll at the container in use, sideways for the strip and up and down for the
// grid. It reads multible, so that has to be set first. Any glide left from the other layout is
// stopped, as it would carry over to the new content.
void GameplayController::ApplyScrollAxis() {
    ui::ScrollRect* sr = scrollRect.Get();
    if (!sr) return;
    sr->horizontal = !multible;
    sr->vertical = multible;
    sr->content = getCurPieceContainer();
    sr->StopMovement();
}

void GameplayController::PinGridToTop() {
    ui::ScrollRect* sr = scrollRect.Get();
    ui::RectTransform* grid = tileContainerMultible.Get();
    // The grid must already be the scroll's content, so ApplyScrollAxis has to run before this.
    // Testing multible also covers a growing tween that ends after the tray was collapsed again.
    if (!multible || !sr || !grid || sr->content.Get() != grid) return;
    // Laid out now, so the top is the grid's real top and not last frame's.
    if (ui::RectTransform* view = sr->viewport.Get()) ui::LayoutRebuilder::ForceRebuildLayoutImmediate(view);
    sr->StopMovement();
    sr->SetNormalizedPosition({0, 1});
    // The entries hid their pictures far along the strip; in the grid they look again, once placed.
    Invoke("overSize", 0.f,
           [this] { vantor::EventDispatcherExtension::PostEvent(this, vantor::EventID::overSize); });
}

// Sets multible before anything else, because ShowView, ApplyScrollAxis and PinGridToTop all read
// it. When growing, the entries move before the animation, so the grid is filled while it opens.
// When shrinking with animation they move only at its end, so the grid stays in view while the
// panel closes. Without a panel to animate, the switch happens at once.
void GameplayController::changeView(bool expand, bool withAnim) {
    multible = expand;
    ui::RectTransform* single = tileContainer.Get();
    ui::RectTransform* grid = tileContainerMultible.Get();
    ui::RectTransform* panel =
        scrollRect ? dynamic_cast<ui::RectTransform*>(scrollRect->transform()->parent()) : nullptr;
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
        if (panel) {
            // The scroll rests while the tray grows: it would read the growing view as a pull on the
            // grid and leave it gliding past its first row.
            if (ui::ScrollRect* sr = scrollRect.Get()) sr->SetEnabled(false);
            engine::Ref<GameplayController> self = this;
            DOSizeDelta(panel, {panel->sizeDelta().x, kTrayHeightExpanded}, 0.3f)->OnComplete([self] {
                GameplayController* scene = self.Get();
                if (!scene) return;
                if (ui::ScrollRect* sr = scene->scrollRect.Get()) sr->SetEnabled(true);
                // Pinned again here because the view has only now reached its full height; the
                // call at the end of changeView ran while it was still growing.
                scene->PinGridToTop();
            });
        }
    } else if (panel) {
        engine::Ref<GameplayController> self = this;
        DOSizeDelta(panel, {panel->sizeDelta().x, kTrayHeight}, 0.3f)->OnComplete([self] {
            GameplayController* scene = self.Get();
            // The tray may have been expanded again within the 0.3 s. Its entries then belong in
            // the grid, and moving them now would empty the open tray.
            if (!scene || scene->multible) return;
            scene->MoveEntries(scene->tileContainerMultible.Get(), scene->tileContainer.Get());
            scene->ShowView();
        });
    } else {
        MoveEntries(grid, single);
        ShowView();
    }
    // A collapse may come while the tray is still growing: the scroll wakes again at once.
    ui::ScrollRect* sr = scrollRect.Get();
    if (!expand && sr) sr->SetEnabled(true);
    ApplyScrollAxis();
    PinGridToTop();
    if (!expand) {
        // Loops over a copy, so an entry that calls back into onSelectedTile cannot invalidate the
        // iteration. The index counts only entries that still exist: with three ticked and the
        // second gone, the others get 0 and 1.
        const std::vector<engine::Ref<TileMovementUI>> ticked = selected;
        int i = 0;
        for (const auto& entry : ticked)
            if (TileMovementUI* e = entry.Get()) e->showOutDesk(i++, ResourceManager::curTileSizeIndex);
        selected.clear();
    }
}

void GameplayController::onSelectedTile(TileMovementUI* tile, bool isSelected) {
    // Holds an entry once at most, however often it is reported as ticked, and in the order of
    // ticking. That order becomes the index passed to showOutDesk when the tray collapses.
    auto it = std::find_if(selected.begin(), selected.end(),
                           [tile](const engine::Ref<TileMovementUI>& r) { return r.Get() == tile; });
    if (isSelected && it == selected.end()) selected.emplace_back(tile);
    if (!isSelected && it != selected.end()) selected.erase(it);
}

// Returns a copy of the first group that holds the tile, so changes to the result leave
// connectedTilde alone. A tile in no group gives an empty list, not a list with just itself.
std::vector<engine::Ref<TileMovement>> GameplayController::getConnectedTile(TileMovement* tile) {
    for (const auto& group : connectedTilde)
        for (const auto& member : group)
            if (member.Get() == tile) return group;
    return {};
}

void GameplayController::ColourCornorButton(bool on) {
    ui::Button* b = btnShowConrnor.Get();
    // The colour goes on the button's first child, so a button without children is left alone.
    if (!b || b->transform()->childCount() == 0) return;
    if (auto* image = b->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>())
        image->color = on ? cornorOnColor : cornorOffColor;
}

void GameplayController::showCornor() {
    JigsawGame* game = jigsaw.Get();
    // Once isOutOfCornor reports true the toggle no longer responds; CheckCornor is what switches
    // the mode off then.
    if (!game || game->isOutOfCornor()) return;
    isShowCornor = !isShowCornor;
    game->showCornor(isShowCornor);
    ColourCornorButton(isShowCornor);
}

void GameplayController::CheckCornor() {
    JigsawGame* game = jigsaw.Get();
    if (!isShowCornor || !game || !game->isOutOfCornor()) return;
    // Cleared before the sound and effect, so a further call returns at the top and the finish
    // plays once for each time the mode was on.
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

// The Ref is taken by value, so the coroutine keeps its own copy across the wait and can tell
// afterwards whether the object still exists.
engine::Routine GameplayController::HideAfterRealtime(engine::Ref<engine::GameObject> target, float seconds) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (auto* go = target.Get()) go->SetActive(false);
}

// Shows either the number of hints or the video badge, never both. It has to be called after each
// change to the balance, since nothing here watches it.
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
                // Granted before the scene is checked, so the hint counts even if the player left
                // this scene while the video was open.
                HintBalance::GrantAfterVideo();
                if (GameplayController* scene = self.Get()) scene->UpdateHint();
            });
        }
    } else {
        HintBalance::Use();
        if (JigsawGame* game = jigsaw.Get()) game->hint();
    }
    // Spending the last hint has to swap the number for the badge. On the video path this redraws
    // the balance as it is now, and the callback draws it again later.
    UpdateHint();
}

void GameplayController::LogEvent(const std::string& name) {
    // Without a GameRemote the event name still shows up in the local log.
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
    // A dock 300 high ends at -300, just its own height below the resting place. The one second
    // delay comes before the slide and is not part of timeAnim.
    DOAnchorPosY(d, -d->rect().height, timeAnim)->SetDelay(1.f)->SetEase(Ease::Linear);
}

void GameplayController::showNextGame(float timeAnim) {
    const int played = AdmobManager::PlayedCount() + 1;
    // The count is saved before any ad is shown, so leaving during the ad does not lose it. A
    // stored 4 becomes 5 and is logged as picture_com_5.
    AdmobManager::SetPlayedCount(played);
    LogEvent("picture_com_" + std::to_string(played));
    engine::Ref<GameplayController> self = this;
    auto next = [self, timeAnim] {
        if (GameplayController* scene = self.Get()) scene->SlideInNextGame(timeAnim);
    };
    // The panel waits for the ad's callback; without an ad manager the same step runs straight
    // away, so the win sequence still goes on.
    if (AdmobManager* ads = AdmobManager::Instance.Get())
        ads->ShowInter(next);
    else
        next();
}

void GameplayController::SlideInNextGame(float timeAnim) {
    if (ui::RectTransform* panel = nextGame.Get()) {
        panel->gameObject()->SetActive(true);
        // Starts one panel height down and rises to 100. The popup opens only when the slide
        // completes, or at once when there is no panel.
        panel->SetAnchoredPositionY(-panel->rect().height);
        engine::Ref<GameplayController> self = this;
        DOAnchorPosY(panel, 100.f, timeAnim)->SetEase(Ease::Linear)->OnComplete([self] {
            if (GameplayController* scene = self.Get()) scene->ShowWinPopup();
        });
    } else {
        ShowWinPopup();
    }
    if (ui::Button* b = btnBack.Get()) b->gameObject()->SetActive(false);
    if (Menu* m = menu.Get()) m->gameObject()->SetActive(false);
    // Started while the panel is still rising. The handles go into members so that OnDestroy can
    // release them.
    LoadThumbnail(btnNext1.Get(), img1, thumbnailHandle1_);
    LoadThumbnail(btnNext2.Get(), img2, thumbnailHandle2_);
    onShowNextGame.Invoke();
}

void GameplayController::ShowWinPopup() {
    const int k = std::clamp(ResourceManager::curTileSizeIndex, 0, PieceSizes::kCount - 1);
    if (ui::Text* t = coinClaimTxt.Get()) t->text = vantor::Extensions::Gain(PieceSizes::At(k).payout);
    if (ui::Text* t = coinBalance.Get()) t->text = std::to_string(ResourceManager::Get()->playerData().coin);
    // Opens a new claim: claimed_ has to be false before the buttons work again, or ClaimCoin
    // would ignore the press.
    claimed_ = false;
    SetClaimButtonsInteractable(true);
    if (engine::GameObject* popup = winPopup.Get()) popup->SetActive(true);
}

void GameplayController::LoadThumbnail(ui::Button* button, const ImageData& picture, std::uint64_t& handle) {
    // Without a picture name the button keeps the hidden state that Start gave it.
    if (!button || picture.fileName.empty()) return;
    ui::Image* image = dynamic_cast<ui::Image*>(button->targetGraphic.Get());
    const auto& content = OnlineServices::services().content;
    // Counts as online unless an ApplicationApp exists and reports that the server can't be
    // loaded. With no ApplicationApp at all, the content service is still tried.
    const bool online = !(ApplicationApp::Instance && ApplicationApp::Instance->cantLoadServer);
    if (online && !picture.isFileLocal && content) {
        // The load may finish after the button is destroyed, so the callback holds Refs instead of
        // raw pointers. It returns early on a null sprite, which leaves the button hidden.
        engine::Ref<ui::Button> target = button;
        engine::Ref<ui::Image> targetImage = image;
        // The small copy the asset build writes beside each picture: the button is a thumbnail.
        handle = content->LoadSprite(
            picture.fileName + "_thumb", [target, targetImage](std::uint64_t, std::shared_ptr<engine::Sprite> sprite) {
                if (!sprite || !target) return;
                if (ui::Image* img = targetImage.Get()) img->sprite = std::move(sprite);
                target->gameObject()->SetActive(true);
            });
        return;
    }
    // Tries the thumbnail folder first and the full sprite second; once a texture is loaded, the
    // test on tex skips the other path.
    std::shared_ptr<engine::Texture2D> tex;
    for (const std::string& path : {"Thumbs/" + picture.fileName, "Sprites/" + picture.fileName})
        if (!tex && engine::Resources::Resolve(path)) tex = engine::Resources::Load<engine::Texture2D>(path);
    if (tex) {
        if (image)
            image->sprite = engine::Sprite::Create(tex, {0, 0, float(tex->width()), float(tex->height())},
                                                   {0.5f, 0.5f}, 1.f);
    }
    // Bundled pictures show the button even when neither path gave a texture, so the player can
    // still go on to that picture.
    button->gameObject()->SetActive(true);
}

void GameplayController::SetClaimButtonsInteractable(bool interactable) {
    for (ui::Button* b : {claimbtn.Get(), claimx3btn.Get()})
        if (b) b->interactable = interactable;
}

void GameplayController::ClaimCoin(int times) {
    vantor::AudioUtility::GetSound()->Play(vantor::SoundPaths::kButton);
    // Tested here and again inside credit. A player can press the triple button and claim the
    // single payout before the video's callback arrives; the second test then stops a second
    // payout.
    if (claimed_) return;
    engine::Ref<GameplayController> self = this;
    auto credit = [self, times] {
        GameplayController* scene = self.Get();
        if (!scene || scene->claimed_) return;
        // Set before the coins are added, so whichever claim gets here first shuts out the other.
        scene->claimed_ = true;
        scene->FlyCoins();
        if (JigsawGame* game = scene->jigsaw.Get()) game->addCoint(times);
        // Read after addCoint, so that the text can include the payout just made.
        if (ui::Text* t = scene->coinBalance.Get())
            t->text = std::to_string(ResourceManager::Get()->playerData().coin);
        scene->SetClaimButtonsInteractable(false);
        scene->StartRoutine(scene->HideWinPopupAfter(2.f));
    };
    if (times == 1) {
        credit();
        return;
    }
    // Only a watched video triples the payout; with none, both buttons stay as they are.
    if (AdmobManager* ads = AdmobManager::Instance.Get()) ads->ShowReward([credit](bool) { credit(); });
}

engine::Routine GameplayController::HideWinPopupAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    if (engine::GameObject* popup = winPopup.Get()) popup->SetActive(false);
}

void GameplayController::FlyCoins() {
    CoinBurst::Spawn(coinTemplate.get(), coinLayer.Get(), coinTarget.Get());
}

void GameplayController::showMorePuzzle() {
    // The next board reuses this one's pieces.
    if (JigsawGame* game = jigsaw.Get()) game->ReturnPiecesToPools();
    MySceneManager::Get().Navigation("SelectImageScene", "Scenes/SelectImageScene");
}

// Leaves through showMorePuzzle after the ad, or directly without an ad manager. The pieces
// therefore go back to their pools on this path too.
void GameplayController::backToLib() {
    engine::Ref<GameplayController> self = this;
    auto leave = [self] {
        if (GameplayController* scene = self.Get()) scene->showMorePuzzle();
    };
    if (AdmobManager* ads = AdmobManager::Instance.Get())
        ads->ShowInter(leave);
    else
        leave();
}

void GameplayController::changeBG() {
    if (engine::GameObject* node = themNode.Get()) node->SetActive(true);
}

void GameplayController::closeSelectThem() {
    if (engine::GameObject* node = themNode.Get()) node->SetActive(false);
}

void GameplayController::OnSelectTheme(int themeID) {
    auto mark = [this](int index, bool on) {
        // A stored theme id may have no button in this list; it is then skipped, and the theme
        // itself is still applied below.
        if (index < 0 || index >= static_cast<int>(lstThemBtn.size())) return;
        engine::GameObject* button = lstThemBtn[static_cast<size_t>(index)].Get();
        if (button && button->transform()->childCount() > 1)
            button->transform()->GetChild(1)->gameObject()->SetActive(on);
    };
    ResourceManager* rm = ResourceManager::Get();
    // The old mark is cleared before the new one is set. Choosing the current theme again switches
    // its mark off and on; in the reverse order it would end up unmarked.
    mark(rm->themeID, false);
    mark(themeID, true);
    // Changed before timeChangeEvent fires, so listeners that read themeID get the new one. The
    // setting saved afterwards is the one Awake loads for the next game.
    rm->themeID = themeID;
    timeChangeEvent.Invoke();
    engine::PlayerPrefs::SetInt("themID", themeID);
}
