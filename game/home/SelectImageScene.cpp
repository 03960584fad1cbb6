/*
 * Runs the home screen: it reads the catalog, fills the picture grid, the category buttons and the
 * top carousel, and leads the player from a tile through the preview into a game. Awake loads the
 * catalog before Start wires the controls and builds the tiles, and the builders do nothing
 * without it. A tapped tile goes through setPreviewImage, which puts the choice into
 * ResourceManager, and then showPreView, which slides the preview in; startGame reads that shared
 * choice back. Locked tiles take a detour through unlockAction and the unlock dialog. Work that
 * finishes later, such as fetches, ads and tweens, holds the scene or tile through a Ref and
 * checks it before use.
 */
#include "game/home/SelectImageScene.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Wait.h"
#include "engine/render/Camera.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIObject.h"
#include "engine/ui/UiTweens.h"
#include "game/home/CatalogNames.h"
#include "game/home/DateCaption.h"
#include "game/home/HomeClock.h"
#include "game/home/HomeLists.h"
#include "game/home/ImageView.h"
#include "game/home/PictureSource.h"
#include "game/play/CameraMovement.h"
#include "game/play/GameplayController.h"
#include "game/progress/PlayerData.h"
#include "game/resources/AudioUtility.h"
#include "game/resources/BoardPicture.h"
#include "game/resources/LanguageManage.h"
#include "game/resources/LanguageTextUI.h"
#include "game/resources/ResourceManager.h"
#include "game/services/AdmobManager.h"
#include "game/shell/ApplicationApp.h"
#include "game/shell/CoinBurst.h"
#include "game/shell/MySceneManager.h"
#include "game/shell/SimpleAlertPopup.h"

namespace ui = engine::ui;
using namespace engine::tween;

namespace {

// Hands out the shared record by reference, so addCoint and other changes made through it reach
// the same data ResourceManager holds. ResourceManager::Get() has to be non-null by the time this
// is called.
PlayerData& Player() {
    return ResourceManager::Get()->playerData();
}

// Without a sound object the call is silently skipped, so callers need no check of their own.
void PlaySound(const char* path) {
    if (auto* sound = vantor::AudioUtility::GetSound()) sound->Play(path);
}

// "yyyy-MM-dd" read exactly; none when it is not a date of that form.
std::optional<std::tm> ParseIsoDate(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    // The trailing %c must find nothing: exactly 3 conversions means the text ended with the day.
    // "24-1-1abcd" also has ten characters, but it reads 24, 1, 1 and then 'a', four conversions,
    // and is refused.
    if (text.size() != 10 || std::sscanf(text.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3) return std::nullopt;
    if (m < 1 || m > 12 || d < 1 || d > 31) return std::nullopt;
    std::tm out{};
    // std::tm counts years from 1900 and months from 0, so year 2000, month 1 is stored as 100 and
    // 0. ShortDate adds both offsets back.
    out.tm_year = y - 1900;
    out.tm_mon = m - 1;
    out.tm_mday = d;
    return out;
}

bool DateBefore(const std::tm& a, const std::tm& b) {
    // Tuples compare left to right, so the month matters only for equal years and the day only for
    // equal months. Year 100, month 11, day 31 therefore comes before year 101, month 0, day 1.
    // The time of day plays no part.
    return std::tie(a.tm_year, a.tm_mon, a.tm_mday) < std::tie(b.tm_year, b.tm_mon, b.tm_mday);
}

// The catalog's day is the short date "M/d/yyyy".
std::string ShortDate(const std::tm& date) {
    // std::to_string adds no leading zeros, which is what the "M/d" form requires: a tm_mon of 0
    // and a tm_mday of 5 start the text with "1/5/".
    return std::to_string(date.tm_mon + 1) + "/" + std::to_string(date.tm_mday) + "/" +
           std::to_string(date.tm_year + 1900);
}

}  // namespace

// ---- Lookups -------------------------------------------------------------------------------

std::optional<ImageData> SelectImageScene::getImageData(const std::string& imgType, const std::string& imageIndex) {
    return CatalogLookups::getImageData(imgType, imageIndex);
}

std::optional<ImageData> SelectImageScene::getImageDataByURL(const std::string& url) {
    return CatalogLookups::getImageDataByURL(url);
}

std::vector<ImageData> SelectImageScene::getImageType(const std::string& imgType) {
    return CatalogLookups::getImageType(imgType);
}

// Returns (type, title) pairs in catalog order, parsed afresh on each call. Without a catalog the
// list is empty, so callers can loop over it unchecked.
std::vector<std::pair<std::string, std::string>> SelectImageScene::Categories() {
    std::vector<std::pair<std::string, std::string>> out;
    if (!configData) return out;
    for (const CategoryEntry& e : Config::ParseCategories(configData->categorie)) out.emplace_back(e.type, e.title);
    return out;
}

// Writes through a LanguageTextUI tag instead of setting the text directly: the tag holds the
// message key and the count is appended to it. With 3 of 12 keys loaded the suffix is " : 3/12";
// when done there is no suffix. The tag is reused if present, so repeated calls do not pile up
// components.
void SelectImageScene::ShowPreloadProgress(ui::Text* text, int loaded, bool done) {
    if (!text) return;
    auto* tag = text->GetComponent<vantor::LanguageTextUI>();
    if (!tag) tag = text->gameObject()->AddComponent<vantor::LanguageTextUI>();
    tag->txtTextToChange = text;
    tag->key = done ? "Preload_Done" : "Preload_Loading";
    tag->addAfter = done ? "" : " : " + std::to_string(loaded) + "/" + std::to_string(kPreloadKeys.size());
    // The target, key and suffix have to be set before this call, which applies them.
    tag->initLangue();
}

// Counts as online when there is no ApplicationApp instance.
bool SelectImageScene::Offline() {
    return ApplicationApp::Instance && ApplicationApp::Instance->cantLoadServer;
}

// ---- Creation ------------------------------------------------------------------------------

void SelectImageScene::Awake() {
    BaseScene::Awake();
    instance = this;
    ReadCatalog();
}

// On failure configData stays null. BuildGrid, Categories and startGame each test for that, so the
// scene still starts, only without pictures from the catalog.
void SelectImageScene::ReadCatalog() {
    configData = Config::Load("Data/config");
    if (!configData) {
        engine::Log::Error("SelectImageScene: no catalog in Data/config; the home screen stays empty");
        return;
    }
    configData->init(ShortDate(HomeClock::Today()));
}

// The order matters. CheckDailyReward sets the flag ShowDailyReward is given further down, the
// listeners are wired before the stored piece size and tab are applied, and the tiles are built
// before a waiting picture or an unfinished game is offered.
void SelectImageScene::Start() {
    if (AdmobManager* ads = AdmobManager::Instance.Get()) ads->HideBanner();
    StartRoutine(CarouselPaging());
    CheckDailyReward();
    // The tutorial is shown until the "tutorial" key exists; the done button's listener in
    // WireControls writes it.
    if (engine::GameObject* tut = tutorialPopup.Get()) tut->SetActive(!engine::PlayerPrefs::HasKey("tutorial"));
    for (const char* key : kPreloadKeys) queueLoading_.emplace_back(key);
    PreloadNext();
    if (Offline()) {
        if (listScroll.size() > 8 && listScroll[8]) listScroll[8]->gameObject()->SetActive(false);
        if (engine::GameObject* p = panelLoad.Get()) p->SetActive(false);
    }
    // Nothing reads a past day's tile marks; dropping them keeps the store from growing daily.
    ImageView::DropPastLockMarks();
    OnCatalogReady();
    WireControls();
    BuildGrid();
    BuildCategoryButtons();
    OpenNextImage();
    OfferLastGame();
    if (Offline()) {
        if (listScroll.size() > 8 && listScroll[8]) listScroll[8]->gameObject()->SetActive(false);
        for (auto& view : ListTopImgView)
            if (view) view->gameObject()->SetActive(false);
    } else {
        // Offline this is skipped and the carousel tiles are hidden instead, so none of them gets
        // a picture or a click listener.
        BuildCarousel();
    }
    ShowDailyReward(canShowDaily);
    // The stored index may lie outside the sizes on offer, so it is clamped to 0..kCount - 1
    // before it is used. With nothing stored, the size already held by ResourceManager is kept.
    const int stored = std::clamp(engine::PlayerPrefs::GetInt("pieceSelected", ResourceManager::curTileSizeIndex), 0,
                                  PieceSizes::kCount - 1);
    ResourceManager::curTileSizeIndex = stored;
    // Set before setPiece, so that the change it triggers finds the index equal to curIndex and is
    // not taken for a choice by the player.
    curIndex = stored;
    setPiece(stored);
    if (ApplicationApp::Instance && ApplicationApp::Instance->tabIndex > 0) {
        const int tab = ApplicationApp::Instance->tabIndex;
        // Tab 0 needs no restoring. An index past the toggles, or an empty slot, leaves the
        // default tab in place.
        if (tab < static_cast<int>(lstToggle.size()) && lstToggle[static_cast<size_t>(tab)])
            lstToggle[static_cast<size_t>(tab)]->SetIsOn(true);
    }
}

void SelectImageScene::OnDestroy() {
    PictureSource::Release(loadHandle);
    PictureSource::Release(fullPictureHandle_);
    BaseScene::OnDestroy();
    // Another scene object may have registered itself in Awake before this one is destroyed, so
    // instance is cleared only while it still points here.
    if (instance.Get() == this) instance.Reset();
}

// Decides whether the daily reward is due: the last reward must lie on an earlier day and the
// visit counter must have reached 3. A missing or unreadable stored date counts as no reward so
// far, while a stored date later than today gives none.
void SelectImageScene::CheckDailyReward() {
    const std::tm today = HomeClock::Today();
    const std::optional<std::tm> last = ParseIsoDate(engine::PlayerPrefs::GetString(lastRewardDateKey, ""));
    ++homeCountForDaily;
    if ((!last || DateBefore(*last, today)) && homeCountForDaily > 2) {
        canShowDaily = true;
        // The day is stored as soon as the reward is granted, so another check on the same day
        // finds a date that is not before today. The format has to stay the one ParseIsoDate
        // reads.
        engine::PlayerPrefs::SetString(lastRewardDateKey, HomeClock::Format("%Y-%m-%d", today));
    } else {
        canShowDaily = false;
    }
}

void SelectImageScene::WireControls() {
    if (ui::Button* b = btnDoneTut.Get())
        b->onClick.AddListener(this, [this] {
            if (engine::GameObject* tut = tutorialPopup.Get()) tut->SetActive(false);
            Player().addCoint(kTutorialReward);
            if (!engine::PlayerPrefs::HasKey("tutorial")) engine::PlayerPrefs::SetInt("tutorial", 1);
        });
    if (ui::Button* b = btnBackPreview.Get())
        b->onClick.AddListener(this, [this] {
            // Back to whatever the preview slid over: the library, a category, a tab's page.
            ui::RectTransform* back = previewReturn_.Get();
            showPanel(back ? back : allImage.Get(), preview.Get(), -1);
        });
    if (ui::Button* b = btnUnlockCoin.Get())
        b->onClick.AddListener(this, [this] {
            // The button is only usable with the coins; a stale tap after spending them changes nothing.
            if (Player().coin < kUnlockCost) return;
            // The cost is taken first, then unlockAction opens the picture and clears the tile's
            // lock, and unLockClicked, being a toggle, closes the dialog that is still open.
            Player().addCoint(-kUnlockCost);
            if (unlockAction) unlockAction();
            unLockClicked();
        });
    if (ui::Button* b = btnUnlockVideo.Get())
        b->onClick.AddListener(this, [this] {
            AdmobManager* ads = AdmobManager::Instance.Get();
            if (!ads) return;
            // The ad can outlast this scene. The callback goes through the Ref and does nothing
            // once the scene is gone.
            engine::Ref<SelectImageScene> self = this;
            ads->ShowReward([self](bool) {
                SelectImageScene* scene = self.Get();
                if (!scene) return;
                if (scene->unlockAction) scene->unlockAction();
                scene->unLockClicked();
            });
        });
    // Wires at most four toggles, fewer if the list is shorter. The index is captured by value, so
    // each listener keeps its own tab number.
    for (int i = 0; i < std::min<int>(4, static_cast<int>(lstToggle.size())); ++i)
        if (ui::Toggle* t = lstToggle[static_cast<size_t>(i)].Get())
            t->onValueChanged.AddListener(this, [this, i](bool on) { onTogleChanged(i, on); });
    if (ui::Button* b = btnPlay.Get()) b->onClick.AddListener(this, [this] { startGame(); });
    // Paging the picker is what selects a piece size, whether the player swipes it or
    // SetPieceLater moves it.
    if (ui::PagedScroll* picker = scrollView.Get())
        picker->onPageChanged.AddListener(this, [this](int page) { onChangeSelectedPeice(page, false); });
}

// ---- The grid, the categories, the carousel --------------------------------------------------

void SelectImageScene::BuildGrid() {
    ui::RectTransform* container = viewContainer.Get();
    if (!configData || !container || !btnSelectImage) return;
    const bool tutorialDone = engine::PlayerPrefs::HasKey("tutorial");
    std::vector<std::vector<ImageData>> passes;
    if (tutorialDone) {
        passes.push_back(configData->lstImage);
    } else {
        std::vector<ImageData> local, remote;
        // Splitting this way keeps the catalog order inside both groups.
        for (const ImageData& img : configData->lstImage) (img.isFileLocal ? local : remote).push_back(img);
        passes.push_back(std::move(local));
        if (!Offline()) passes.push_back(std::move(remote));
    }
    PlayerData& player = Player();
    for (const std::vector<ImageData>& pass : passes) {
        // Starts again at zero for each pass, so with two passes the first six unplayed pictures
        // of both are given status 0.
        int unplayed = 0;
        for (const ImageData& picture : pass) {
            ImageView* view = HomeLists::AddTile(btnSelectImage, container->transform());
            if (!view) continue;
            engine::GameObject* tile = view->gameObject();
            view->init(picture, "", false);
            const bool played = player.getLevel(picture) != nullptr;
            // Status 1 is the one the click listener treats as locked. Played pictures stay at -1
            // and do not use up the six: with pictures 1 and 2 played, 3 to 8 get status 0, and
            // from 9 on an unplayed one has a 20% chance of status 1. The draw is repeated each
            // time the grid is built.
            int status = -1;
            if (!played && unplayed < 6)
                status = 0;
            else if (!played && engine::Random::Range(0.f, 1.f) < 0.2f)
                status = 1;
            if (!played) ++unplayed;
            view->setLockStatus(status, played);
            engine::Ref<ImageView> viewRef = view;
            if (auto* button = tile->GetComponent<ui::Button>())
                button->onClick.AddListener(this, [this, viewRef] {
                    ImageView* v = viewRef.Get();
                    if (!v) return;
                    const std::string url = v->imgData.url;
                    // Read at the time of the tap, since the picture may arrive after the tile was
                    // built. While it is still null, setPreviewImage returns false and no preview
                    // opens.
                    std::shared_ptr<engine::Sprite> sprite = v->img ? v->img->sprite : nullptr;
                    if (v->lockStatus == 1) {
                        // Stored now and run later by the coin or video button, so it looks the
                        // tile up again and takes its sprite afresh. If the tile has gone by then,
                        // nothing is opened.
                        unlockAction = [this, viewRef, url] {
                            ImageView* locked = viewRef.Get();
                            if (!locked) return;
                            if (setPreviewImage(url, locked->img ? locked->img->sprite : nullptr, false)) showPreView();
                            locked->setLockStatus(-1, true);
                        };
                        if (ui::Image* u = unlockImg.Get()) u->sprite = sprite;
                        unLockClicked();
                        return;
                    }
                    engine::Log::Info(url);
                    if (setPreviewImage(url, sprite, false)) showPreView();
                });
        }
    }
}

// Makes buttons for the first kMainCategoryCount categories, each showing the category's picture
// "1". A category without that picture is passed over and no later one takes its place, so there
// may be fewer buttons.
void SelectImageScene::BuildCategoryButtons() {
    ui::RectTransform* container = catelogyContainer.Get();
    if (!container || !btnSelectType) return;
    const auto entries = Categories();
    for (int i = 0; i < std::min<int>(Config::kMainCategoryCount, static_cast<int>(entries.size())); ++i) {
        const auto& [type, title] = entries[static_cast<size_t>(i)];
        const std::optional<ImageData> cover = getImageData(type, "1");
        if (!cover) continue;
        ImageView* view = HomeLists::AddTile(btnSelectType, container->transform());
        if (!view) continue;
        engine::GameObject* tile = view->gameObject();
        view->init(*cover, title, false);
        CatalogNames::Tag(view->txtMess.Get(), title);
        // The names are bound to strings in the local entries list, so the listener needs copies
        // of its own that outlive this method.
        const std::string t = type, name = title;
        if (auto* button = tile->GetComponent<ui::Button>())
            button->onClick.AddListener(this, [this, t, name] { onShowCategorie(t, name); });
    }
}

// Fills tile 0 with the picture of the day and the remaining tiles with categories drawn at
// random. Tiles that get nothing are switched off.
void SelectImageScene::BuildCarousel() {
    if (ListTopImgView.empty()) return;
    // Tile 0: today's picture, captioned with the month and the day.
    if (ImageView* daily = ListTopImgView[0].Get()) {
        const std::tm today = HomeClock::Today();
        // Today's address is looked up in PlayerPrefs under the date itself. If none is stored, or
        // the catalog does not know it, the daily tile is hidden.
        const std::string url = engine::PlayerPrefs::GetString(HomeClock::Format("%m/%d/%Y", today), "");
        const std::optional<ImageData> picture = url.empty() ? std::nullopt : getImageDataByURL(url);
        if (picture) {
            daily->init(*picture, "", false);
            DateCaption::Tag(daily->txtMess.Get(), DateCaption::Form::DayMonth, today.tm_mon + 1,
                             today.tm_mday);
            engine::Transform* t = daily->transform();
            // The tile's last child serves as the completed mark, so child order in the prefab
            // matters here.
            if (t->childCount() > 0)
                t->GetChild(t->childCount() - 1)->gameObject()->SetActive(Player().isImageCompleted(picture->url));
            engine::Ref<ImageView> viewRef = daily;
            if (auto* button = daily->GetComponent<ui::Button>())
                button->onClick.AddListener(this, [this, viewRef] {
                    ImageView* v = viewRef.Get();
                    if (v && setPreviewImage(v->imgData.url, v->img ? v->img->sprite : nullptr, false)) showPreView();
                });
        } else {
            daily->gameObject()->SetActive(false);
        }
    }
    std::vector<std::pair<std::string, std::string>> pool = Categories();
    for (size_t i = 1; i < ListTopImgView.size(); ++i) {
        ImageView* view = ListTopImgView[i].Get();
        if (!view) continue;
        bool bound = false;
        // Each turn removes one entry from the pool, whether or not it has a cover, so the loop
        // ends and no entry is used for two tiles. With five entries and the first draw lacking a
        // cover, the tile draws again from the remaining four.
        while (!pool.empty() && !bound) {
            const size_t at = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pool.size())));
            // Taken as a copy, because the erase that follows would leave a reference into the
            // pool dangling.
            const auto [type, title] = pool[at];
            pool.erase(pool.begin() + static_cast<std::ptrdiff_t>(at));
            const std::optional<ImageData> cover = getImageData(type, "1");
            if (!cover) continue;
            view->init(*cover, title, false);
            CatalogNames::Tag(view->txtMess.Get(), title);
            if (auto* button = view->GetComponent<ui::Button>())
                button->onClick.AddListener(this, [this, type, title] { onShowCategorie(type, title); });
            bound = true;
        }
        // The list ran out of covers: the tile goes rather than showing nothing.
        if (!bound) view->gameObject()->SetActive(false);
    }
}

engine::Routine SelectImageScene::CarouselPaging() {
    while (true) {
        // The wait comes before the null check, so a missing scroll costs one test every four
        // seconds instead of a loop that spins without yielding.
        co_await engine::WaitForSecondsRealtime(4.0);
        ui::PagedScroll* paged = topScroll.Get();
        if (!paged) continue;
        // Steps through pages 0, 1, 2, 3 and back to 0, starting from the page on screen, so a
        // swipe by the player is carried on from there.
        paged->GoToPage(paged->currentPage() == 3 ? 0 : paged->currentPage() + 1);
    }
}

// ---- Preloading ------------------------------------------------------------------------------

void SelectImageScene::PreloadNext() {
    if (queueLoading_.empty()) return;
    const std::string key = queueLoading_.front();
    queueLoading_.pop_front();
    PictureSource::Release(loadHandle);
    engine::Ref<SelectImageScene> self = this;
    ImageData picture;
    // Only the file name is filled in: the preload keys are bare names, not catalog records.
    picture.fileName = key;
    loadHandle = PictureSource::LoadRemote(picture, false, [self](std::shared_ptr<engine::Sprite>) {
        SelectImageScene* scene = self.Get();
        if (!scene) return;
        // A failed fetch still moves the queue on: the list is a warm-up, not a requirement.
        if (!scene->queueLoading_.empty()) {
            // Counted only while keys remain. With three keys the texts read 1/3, 2/3 and then the
            // done message, and countLoad ends at 2.
            ++scene->countLoad;
            ShowPreloadProgress(scene->textLoad.Get(), scene->countLoad);
            scene->PreloadNext();
        } else {
            ShowPreloadProgress(scene->textLoad.Get(), scene->countLoad, true);
            // Leaves the done message on screen for a moment before the loading panel is hidden.
            scene->Invoke("EndLoad", 0.1f, [self] {
                if (SelectImageScene* s = self.Get()) s->EndLoad();
            });
            scene->canLoadAll = true;
        }
    });
}

void SelectImageScene::EndLoad() {
    if (engine::GameObject* p = panelLoad.Get()) p->SetActive(false);
}

// ---- The preview ---------------------------------------------------------------------------

bool SelectImageScene::setPreviewImage(const std::string& url, std::shared_ptr<engine::Sprite> spr, bool isMystery) {
    if (!spr) return false;
    if (ui::Image* p = sprPreview.Get()) p->material = isMystery ? mysteryMat : nullptr;
    engine::Log::Info("set previewww");
    if (engine::Camera* cam = engine::Camera::main())
        if (auto* framing = cam->gameObject()->GetComponent<vantor::CameraMovement>()) framing->ResetCameraView();
    ResourceManager* rm = ResourceManager::Get();
    // urlImage has to be set before ShowProgressBadge, which looks the level up by it, and
    // curImage before LoadFullPicture, which may replace it at once for a packaged picture.
    rm->urlImage = url;
    rm->isMystery = isMystery;
    if (ui::Image* p = sprPreview.Get()) p->sprite = spr;
    rm->curImage = spr;
    ShowProgressBadge();
    // Tiles show small copies; the preview and the board need the whole picture.
    if (const std::optional<ImageData> picture = getImageDataByURL(url)) LoadFullPicture(*picture);
    return true;
}

void SelectImageScene::LoadFullPicture(const ImageData& picture) {
    PictureSource::Release(fullPictureHandle_);
    // Marks which picture the preview now wants. A fetch that finishes late compares its own
    // address with this one, so tapping picture A and then B does not let A's full picture cover
    // B.
    fullPictureUrl_ = picture.url;
    // Packaged pictures are loaded on the spot and need no handle. If loading fails, the small
    // copy set by setPreviewImage stays.
    if (PictureSource::IsPackaged(picture)) {
        if (auto full = PictureSource::LoadPackagedPicture(picture, false)) {
            ResourceManager::Get()->curImage = full;
            if (ui::Image* p = sprPreview.Get()) p->sprite = full;
        }
        return;
    }
    engine::Ref<SelectImageScene> self = this;
    const std::string url = picture.url;
    fullPictureHandle_ = PictureSource::LoadRemote(picture, false, [self, url](std::shared_ptr<engine::Sprite> full) {
        SelectImageScene* scene = self.Get();
        // A later preview took over, or the fetch failed: the thumbnail stays.
        if (!scene || !full || scene->fullPictureUrl_ != url) return;
        ResourceManager::Get()->curImage = full;
        if (ui::Image* p = scene->sprPreview.Get()) p->sprite = full;
    });
}

// Shows the percentage, the done mark or neither for the current picture at the current piece
// size, so the same picture can be finished at one size and untouched at another.
void SelectImageScene::ShowProgressBadge() {
    const ResourceManager* rm = ResourceManager::Get();
    ImageData record;
    record.url = rm->urlImage;
    const LevelData* level = Player().getLevel(record, rm->urlImage, ResourceManager::curTileSizeIndex, false);
    const float fraction = level ? level->getPercent() : 0.f;
    engine::GameObject* badge = previewBadge.Get();
    engine::GameObject* done = previewDone.Get();
    if (!level || fraction <= 0) {
        if (badge) badge->SetActive(false);
        if (done) done->SetActive(false);
    } else if (fraction < 1) {
        if (badge) badge->SetActive(true);
        // The cast cuts off the fraction: 0.579 shows as 57%, and 0.996 as 99% instead of rounding
        // up to a finished-looking 100%.
        if (ui::Text* t = previewBadgeText.Get()) t->text = std::to_string(static_cast<int>(fraction * 100)) + "%";
        if (done) done->SetActive(false);
    } else {
        if (badge) badge->SetActive(false);
        if (done) done->SetActive(true);
    }
}

void SelectImageScene::showPreView() {
    // Over the page on screen: the library, or the tab the player is on.
    ui::RectTransform* current = allImage.Get();
    // When the library is not on screen, the page of the last tab switched on is the one to slide
    // away. If there is none either, showPanel gets null and nothing moves.
    if ((!current || !current->gameObject()->activeSelf()) && preSelectedPanel)
        current = ui::RectOf(preSelectedPanel.Get());
    showPanel(preview.Get(), current, 1);
}

void SelectImageScene::setPiece(int index) {
    StartRoutine(SetPieceLater(index));
}

// Moves the picker after a tenth of a second; its page listener then calls onChangeSelectedPeice.
// Without a picker that method is called directly, so the size is applied either way.
engine::Routine SelectImageScene::SetPieceLater(int index) {
    co_await engine::WaitForSeconds(0.1);
    if (ui::PagedScroll* picker = scrollView.Get())
        picker->GoToPage(index);
    else
        onChangeSelectedPeice(index, false);
}

void SelectImageScene::onChangeSelectedPeice(int index, bool /*firstTimeArg*/) {
    index = std::clamp(index, 0, PieceSizes::kCount - 1);
    // The click sound is left out for the first call and when the size stays the same, so
    // restoring the stored size is silent.
    if (!firstTime && index != curIndex) PlaySound(vantor::SoundPaths::kButton);
    curIndex = index;
    firstTime = false;
    if (engine::GameObject* b = previewBadge.Get()) b->SetActive(false);
    if (engine::GameObject* d = previewDone.Get()) d->SetActive(false);
    if (ui::Text* t = txtCost.Get()) t->text = std::to_string(cost[static_cast<size_t>(index)]);
    if (ui::Image* g = grid.Get(); g && static_cast<size_t>(index) < lstSprGrid.size())
        g->sprite = lstSprGrid[static_cast<size_t>(index)];
    // Must precede ShowProgressBadge at the end, which reads this index to find the level for the
    // new size.
    ResourceManager::curTileSizeIndex = index;
    engine::PlayerPrefs::SetInt("pieceSelected", index);
    ShowProgressBadge();
}

// ---- Panels and tabs -------------------------------------------------------------------------

void SelectImageScene::showPanel(ui::RectTransform* show, ui::RectTransform* hide, int dir) {
    if (!show || !hide || show == hide) return;
    // Remembered only when the preview is being shown, so the back button can return to the page
    // it covered.
    if (show == preview.Get()) previewReturn_ = hide;
    ui::Canvas* c = canvas();
    const float W = c ? ui::RectOf(c)->rect().width : 1080.f;
    const float Y = hide->anchoredPosition().y;
    show->gameObject()->SetActive(true);
    show->SetAnchoredPosition({W * static_cast<float>(dir), Y});
    DOAnchorPosX(show, 0, 0.3f)->SetEase(Ease::Linear);
    engine::Ref<ui::RectTransform> hidden = hide;
    // The old panel is switched off only once its slide ends; doing it earlier would make it
    // vanish in place.
    DOAnchorPosX(hide, -W * static_cast<float>(dir), 0.3f)->SetEase(Ease::Linear)->OnComplete([hidden] {
        if (ui::RectTransform* h = hidden.Get()) h->gameObject()->SetActive(false);
    });
}

// Runs for the toggle going off as well as for the one going on. Each call shows or hides only its
// own panel, and only the one going on is remembered for showPreView. Tabs 1 and 2 do not react
// when offline.
void SelectImageScene::onTogleChanged(int type, bool isOn) {
    if ((type == 1 || type == 2) && Offline()) return;
    if (type < 0 || type >= static_cast<int>(panel.size())) return;
    engine::GameObject* p = panel[static_cast<size_t>(type)].Get();
    if (!p) return;
    p->SetActive(isOn);
    if (isOn) preSelectedPanel = p;
}

void SelectImageScene::showLib() {
    if (!lstToggle.empty() && lstToggle[0]) lstToggle[0]->SetIsOn(true);
}

void SelectImageScene::onShowCategorie(const std::string& type, const std::string& name) {
    OpenCategoryPanel(type, name);
}

void SelectImageScene::showCollection() {
    // The collection list stays closed until the tutorial has been finished.
    if (!engine::PlayerPrefs::HasKey("tutorial")) return;
    OpenCollectionList();
}

void SelectImageScene::showMystery() {
    OpenMysteryPanel();
}

// ---- Unlocking, coins ------------------------------------------------------------------------

void SelectImageScene::ToggleDialog(engine::GameObject* dialogParent) {
    if (!dialogParent) return;
    // Refreshed on each toggle because the coin count may have changed since the dialog was last
    // seen.
    if (ui::Button* b = btnUnlockCoin.Get()) b->interactable = Player().coin >= kUnlockCost;
    ui::RectTransform* dialog = dialogParent->transform()->childCount() > 0
                                    ? dynamic_cast<ui::RectTransform*>(dialogParent->transform()->GetChild(
                                          dialogParent->transform()->childCount() - 1))
                                    : nullptr;
    if (!dialog) return;
    engine::Ref<engine::GameObject> parentRef = dialogParent;
    if (dialogParent->activeSelf()) {
        dialog->SetAnchoredPositionY(0);
        // The parent stays active until the slide is over, otherwise the dialog would disappear
        // before moving.
        DOAnchorPosY(dialog, kDialogHiddenY, 0.25f)->OnComplete([parentRef] {
            if (engine::GameObject* p = parentRef.Get()) p->SetActive(false);
        });
    } else {
        dialogParent->SetActive(true);
        dialog->SetAnchoredPositionY(kDialogHiddenY);
        DOAnchorPosY(dialog, 0, 0.25f);
    }
}

void SelectImageScene::unLockClicked() {
    ToggleDialog(unlockPanel.Get());
}

// Toggles the ad dialog and binds its button anew each time. The reward callback calls this method
// again to close the dialog after paying out.
void SelectImageScene::watchAdsClicked() {
    if (ui::Button* b = btnWatchAdsPanel.Get()) {
        // Every call adds a listener, so the old ones have to go first; after three calls one tap
        // would otherwise ask for three ads.
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(this, [this] {
            AdmobManager* ads = AdmobManager::Instance.Get();
            if (!ads) return;
            engine::Ref<SelectImageScene> self = this;
            ads->ShowReward([self](bool) {
                SelectImageScene* scene = self.Get();
                if (!scene) return;
                PlaySound(vantor::SoundPaths::kCoinCollect);
                Player().addCoint(kWatchAdsReward);
                scene->spawnCoinEffect();
                scene->watchAdsClicked();
            });
        });
    }
    ToggleDialog(watchAdsPanel.Get());
}

void SelectImageScene::spawnCoinEffect() {
    CoinBurst::Spawn(coinTemplate.get(), coinContainer.Get(), target.Get());
}

// ---- Into a game -----------------------------------------------------------------------------

void SelectImageScene::startGame() {
    ResourceManager* rm = ResourceManager::Get();
    // The preview holds the best copy so far: the full picture if it has arrived, the small one if
    // not.
    if (ui::Image* p = sprPreview.Get(); p && p->sprite) rm->curImage = p->sprite;
    // A picture from outside may have any size; the board is cut from its own.
    std::shared_ptr<engine::Sprite> board = BoardPicture::Fit(rm->curImage);
    if (!board) {
        vantor::LanguageManage& texts = vantor::LanguageManage::Get();
        SimpleAlertPopup::ShowAlertPopup(texts.getText("cannot_play_picture"), texts.getText("cannot_play_picture_why"),
                                         [] {});
        return;
    }
    rm->curImage = std::move(board);
    if (!configData) return;
    std::vector<ImageData> candidates;
    const PlayerData& player = Player();
    for (const ImageData& img : configData->lstImage)
        if (img.url != rm->urlImage && !player.isImageCompleted(img.url)) candidates.push_back(img);
    // With fewer than two unfinished pictures left, the whole catalog is added, including
    // completed ones and the current one. One candidate and a catalog of ten give a list of
    // eleven.
    if (candidates.size() <= 1)
        candidates.insert(candidates.end(), configData->lstImage.begin(), configData->lstImage.end());
    // Removes what it returns, so the second draw cannot take the same entry again. An empty list
    // yields a default ImageData.
    auto draw = [&candidates]() -> ImageData {
        if (candidates.empty()) return {};
        const size_t at = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())));
        ImageData out = candidates[at];
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(at));
        return out;
    };
    const ImageData img1 = draw();
    const ImageData img2 = draw();
    // Holds copies of both pictures, because the ad may run it after this method has returned and
    // its locals are gone.
    auto go = [img1, img2] {
        if (auto* game = MySceneManager::Get().Navigation<GameplayController>("Scenes/GameplayController"))
            game->setNextGameData(img1, img2);
    };
    if (AdmobManager* ads = AdmobManager::Instance.Get())
        ads->ShowInter(go);
    else
        go();
}

void SelectImageScene::OpenNextImage() {
    ResourceManager* rm = ResourceManager::Get();
    if (!rm->nextImg) return;
    // Copied before the reset, which destroys the stored picture. Clearing it means the request is
    // served once and does not open the preview again on the next visit.
    const ImageData next = *rm->nextImg;
    rm->nextImg.reset();
    auto open = [this, next](std::shared_ptr<engine::Sprite> sprite) {
        if (setPreviewImage(next.url, std::move(sprite), false)) showPreView();
    };
    if (PictureSource::IsPackaged(next)) {
        open(PictureSource::LoadPackagedPicture(next, false));
        return;
    }
    engine::Ref<SelectImageScene> self = this;
    PictureSource::Release(loadHandle);
    loadHandle = PictureSource::LoadRemote(next, false, [self, next](std::shared_ptr<engine::Sprite> sprite) {
        SelectImageScene* scene = self.Get();
        if (scene && scene->setPreviewImage(next.url, std::move(sprite), false)) scene->showPreView();
    });
}

// Searches the levels from the end of the list and offers the first that is begun but not
// finished. Fractions of 0 and 1 are both passed over, and with no match no tile is shown.
void SelectImageScene::OfferLastGame() {
    const PlayerData& player = Player();
    for (auto it = player.levelData.rbegin(); it != player.levelData.rend(); ++it) {
        const float fraction = it->getPercent();
        if (fraction > 0 && fraction < 1) {
            ImageData picture = it->imgData;
            // A record made outside the catalog keeps the address; the tile needs the picture.
            if (picture.fileName.empty())
                if (auto found = getImageDataByURL(it->url)) picture = *found;
            ShowLastGameTile(picture, fraction, it->totalPiece);
            return;
        }
    }
}

// ---- The tutorial ----------------------------------------------------------------------------

void SelectImageScene::ActionDoneTut() {
    ++countDone;
    if (engine::GameObject* e = effect1.Get()) e->SetActive(true);
    engine::Ref<SelectImageScene> self = this;
    auto hideEffect = [self] {
        if (SelectImageScene* s = self.Get())
            if (engine::GameObject* e = s->effect1.Get()) e->SetActive(false);
    };
    if (countDone < 3) {
        PlaySound(vantor::SoundPaths::kHintUsed);
        DelayDo(engine::WaitForSecondsRealtime(1.0), hideEffect);
        return;
    }
    DelayDo(engine::WaitForSecondsRealtime(1.0), hideEffect);
    if (ui::Image* b = btnPanel.Get()) DOFade(b, 0, 2.f)->SetEase(Ease::Linear);
    ui::Image* piece = imgPiece.Get();
    auto finish = [self] {
        SelectImageScene* s = self.Get();
        if (!s) return;
        PlaySound(vantor::SoundPaths::kCompleted);
        if (engine::GameObject* x = s->excellentObject.Get()) x->SetActive(true);
        if (ui::Text* t = s->timeText.Get()) {
            const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now() -
                                                                                  s->timeStart)
                                     .count();
            // The system clock can be set back while the tutorial runs, so a negative time is
            // shown as zero. 3725 seconds become "01:02:05": 1 hour, 62 % 60 = 2 minutes and 3725
            // % 60 = 5 seconds.
            const long long v = std::max<long long>(0, seconds);
            char buf[32];
            std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", v / 3600, (v / 60) % 60, v % 60);
            t->text = buf;
        }
        if (ui::Button* b = s->btnDoneTut.Get()) b->gameObject()->SetActive(true);
        if (engine::GameObject* g = s->bgDone.Get()) g->SetActive(true);
        if (engine::GameObject* g = s->panelPiece.Get()) g->SetActive(true);
        // These parts stay as they are for two seconds and then fade in over one, although the
        // button object itself is already active.
        for (ui::Graphic* g : std::initializer_list<ui::Graphic*>{s->imgBtnDoneTut.Get(), s->textBtn1.Get(),
                                                                   s->textBtn2.Get(), s->iconBtn.Get()})
            if (g) DOFade(g, 1, 1.f)->SetDelay(2.f)->SetEase(Ease::Linear);
    };
    if (piece)
        DOFade(piece, 0, 2.f)->SetDelay(2.f)->SetEase(Ease::Linear)->OnComplete(finish);
    else
        finish();
}
