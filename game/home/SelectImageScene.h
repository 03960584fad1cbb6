#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/PagedScroll.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/catalog/CatalogLookups.h"
#include "game/catalog/Config.h"
#include "game/catalog/ImageData.h"
#include "game/catalog/PieceSizes.h"
#include "game/shell/BaseScene.h"

class ImageView;
class LastestGame;
class SelectCategorie;
class SelectCollection;
class MysteryImage;
class DailyReward;

// The home screen ("Scenes/SelectImageScene"): the catalog's pictures in a grid, the category
// buttons, the top carousel with the picture of the day, the preview with the piece-count picker,
// unlocking, the first-run tutorial, and the way into a game. It is the one place the catalog
// lives while it is open; the other home panels reach it through `instance`.
class SelectImageScene : public BaseScene {
public:
    static constexpr const char* kPath = "Scenes/SelectImageScene";
    // The pictures the scene fetches first, one after the other, while "Loading : N/20" shows.
    static constexpr std::array<const char*, 20> kPreloadKeys{"1_1", "1_2", "1_3", "1_4", "1_5", "1_6", "1_7",
                                                            "1_8", "2_1", "2_2", "2_3", "2_4", "2_5", "3_1",
                                                            "3_2", "3_3", "3_4", "3_5", "3_6", "4_1"};
    static constexpr int kUnlockCost = 30;
    static constexpr int kWatchAdsReward = 10;
    static constexpr int kTutorialReward = 100;
    // Where the unlock and watch-ads dialogs rest when hidden (below the screen).
    static constexpr float kDialogHiddenY = -1183.f;

    static inline engine::Ref<SelectImageScene> instance;
    // The catalog, replaced at every creation of the scene. The same one the board looks its
    // picture up in (the catalog layer keeps it, below the play code that reads it too).
    static inline std::shared_ptr<Config>& configData = CatalogLookups::configData;
    // Creations of the scene since the game started (the daily reward waits for the third).
    static inline int homeCountForDaily = 0;
    // Coins a completed picture pays, by piece-size index: the payout column of the one table.
    static constexpr std::array<int, PieceSizes::kCount> cost = PieceSizes::Column(&PieceSize::payout);

    // Set by the scene.
    // Picture list.
    std::shared_ptr<engine::Prefab> btnSelectImage;
    engine::Ref<engine::ui::RectTransform> viewContainer;
    engine::Ref<engine::ui::RectTransform> allImage;
    std::vector<engine::Ref<engine::ui::Toggle>> lstToggle;
    std::vector<engine::Ref<engine::GameObject>> panel;
    engine::Ref<engine::GameObject> preSelectedPanel;
    std::vector<engine::Ref<engine::ui::ScrollRect>> listScroll;
    std::shared_ptr<engine::Prefab> btnSelectType;
    engine::Ref<engine::ui::RectTransform> catelogyContainer;
    // Preview.
    engine::Ref<engine::ui::RectTransform> preview;
    engine::Ref<engine::ui::Image> sprPreview;
    engine::Ref<engine::GameObject> previewBadge;
    engine::Ref<engine::ui::Text> previewBadgeText;
    engine::Ref<engine::GameObject> previewDone;
    engine::Ref<engine::ui::Button> btnBackPreview;
    engine::Ref<engine::ui::Button> btnPlay;
    engine::Ref<engine::ui::Text> txtCost;
    engine::Ref<engine::ui::Image> grid;
    std::vector<std::shared_ptr<engine::Sprite>> lstSprGrid;
    engine::Ref<engine::ui::PagedScroll> scrollView;
    int curIndex = 0;
    bool firstTime = true;
    std::shared_ptr<engine::Material> mysteryMat;
    // Top carousel: position 0 is the picture of the day.
    std::vector<engine::Ref<ImageView>> ListTopImgView;
    engine::Ref<engine::ui::PagedScroll> topScroll;
    // Preloading.
    int countLoad = 0;
    bool canLoadAll = false;
    engine::Ref<engine::ui::Text> textLoad;
    engine::Ref<engine::GameObject> panelLoad;
    std::uint64_t loadHandle = 0;
    // Tutorial.
    engine::Ref<engine::GameObject> tutorialPopup;
    engine::Ref<engine::GameObject> panelPiece;
    engine::Ref<engine::GameObject> bgDone;
    engine::Ref<engine::ui::Image> imgPiece;
    engine::Ref<engine::ui::Image> btnPanel;
    engine::Ref<engine::ui::Button> btnDoneTut;
    engine::Ref<engine::ui::Image> imgBtnDoneTut;
    engine::Ref<engine::ui::Text> textBtn1;
    engine::Ref<engine::ui::Text> textBtn2;
    engine::Ref<engine::ui::Text> iconBtn;
    int countDone = 0;
    std::chrono::system_clock::time_point timeStart = std::chrono::system_clock::now();
    engine::Ref<engine::ui::Text> timeText;
    engine::Ref<engine::GameObject> excellentObject;
    engine::Ref<engine::GameObject> coinCurrentcy;
    engine::Ref<engine::GameObject> effect1;
    // Unlocking and coins.
    engine::Ref<engine::GameObject> unlockPanel;
    engine::Ref<engine::ui::Button> btnUnlockCoin;
    engine::Ref<engine::ui::Button> btnUnlockVideo;
    engine::Ref<engine::ui::Image> unlockImg;
    std::function<void()> unlockAction;
    engine::Ref<engine::GameObject> watchAdsPanel;
    engine::Ref<engine::ui::Button> btnWatchAdsPanel;
    std::shared_ptr<engine::Prefab> coinTemplate;
    engine::Ref<engine::ui::RectTransform> coinContainer;
    engine::Ref<engine::ui::RectTransform> target;
    // Other panels.
    engine::Ref<LastestGame> lastedGame;
    engine::Ref<SelectCategorie> selectCategorie;
    engine::Ref<SelectCollection> selectCollection;
    engine::Ref<MysteryImage> mysteryImage;
    engine::Ref<DailyReward> dailyReward;
    bool canShowDaily = false;
    static constexpr const char* lastRewardDateKey = "LastRewardDate";

    // Puts a picture into the preview; false (nothing changes) without a sprite. A thumbnail is
    // shown at once and replaced by the whole picture when it arrives.
    bool setPreviewImage(const std::string& url, std::shared_ptr<engine::Sprite> spr, bool isMystery);
    // Slides `show` in and `hide` out; dir 1 from the right, -1 from the left.
    void showPanel(engine::ui::RectTransform* show, engine::ui::RectTransform* hide, int dir);
    void showPreView();
    void setPiece(int index);
    void onChangeSelectedPeice(int index, bool firstTime);
    void onTogleChanged(int type, bool isOn);
    void showLib();
    void startGame();
    void onShowCategorie(const std::string& type, const std::string& name);
    void showCollection();
    void showMystery();
    void unLockClicked();
    void watchAdsClicked();
    void spawnCoinEffect();
    void ActionDoneTut();
    void EndLoad();

    // Catalog lookups over configData.lstImage.
    static std::optional<ImageData> getImageData(const std::string& imgType, const std::string& imageIndex);
    static std::optional<ImageData> getImageDataByURL(const std::string& url);
    static std::vector<ImageData> getImageType(const std::string& imgType);
    // The parsed `categorie` entries: (type, title), in order.
    static std::vector<std::pair<std::string, std::string>> Categories();

    // Whether the device had no network at start-up.
    static bool Offline();
    // The warm-up pill's text in the player's language: "Loading : <loaded>/20", then the done text
    // once `done`; it follows a language change while it is on screen.
    static void ShowPreloadProgress(engine::ui::Text* text, int loaded, bool done = false);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CarouselPaging();
    engine::Routine SetPieceLater(int index);
    void ReadCatalog();
    void CheckDailyReward();
    void BuildGrid();
    void BuildCategoryButtons();
    void BuildCarousel();
    void OfferLastGame();
    void OpenNextImage();
    void PreloadNext();
    void ShowProgressBadge();
    void ToggleDialog(engine::GameObject* dialogParent);
    void WireControls();
    void LoadFullPicture(const ImageData& picture);
    // The other home panels (SelectImageScenePanels.cpp).
    void OnCatalogReady();
    void ShowDailyReward(bool show);
    void OpenCategoryPanel(const std::string& type, const std::string& name);
    void OpenCollectionList();
    void OpenMysteryPanel();
    void ShowLastGameTile(const ImageData& picture, float fraction, int totalPiece);

    std::deque<std::string> queueLoading_;
    std::uint64_t fullPictureHandle_ = 0;
    std::string fullPictureUrl_;
    // The page the preview last slid over, where its back button returns.
    engine::Ref<engine::ui::RectTransform> previewReturn_;
};
