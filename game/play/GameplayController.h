#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Routine.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/catalog/ImageData.h"
#include "game/geometry/Tile.h"
#include "game/play/PeiceData.h"
#include "game/play/PlayContext.h"
#include "game/play/ThemeConfig.h"
#include "game/shell/BaseScene.h"

class JigsawGame;
class Menu;
class TileMovement;
class TileMovementUI;

// The scene one picture is played in ("Scenes/GameplayController"): it starts the jigsaw
// controller, owns the tray with its two containers, the border-pieces view, the preview, the
// hints and the themes, and the end of the game: the interstitial, the next-game panel with two
// suggested pictures and the coin claim. Exactly one is open at a time; pieces and tray entries
// call back into `instance`.
class GameplayController : public BaseScene {
public:
    // Heights of the tray panel in the single-row and expanded views.
    static constexpr float kTrayHeight = 389.f;
    static constexpr float kTrayHeightExpanded = 1000.f;

    static inline engine::Ref<GameplayController> instance;

    // What this board's pieces and tray entries are handed when they are built: made from the
    // player's settings when the scene is created; whoever opens the scene may change the
    // options before its board is built.
    std::shared_ptr<PlayContext> context;

    // Set by the scene.
    engine::Ref<JigsawGame> jigsaw;
    engine::Ref<engine::ui::RectTransform> tileContainer;
    engine::Ref<engine::ui::RectTransform> tileContainerMultible;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    engine::Ref<engine::ui::RectTransform> dock;
    engine::Ref<engine::ui::RectTransform> nextGame;
    engine::Ref<engine::ui::Button> btnBack;
    engine::Ref<engine::ui::Button> btnView;
    engine::Ref<engine::ui::Button> btnClear;
    engine::Ref<engine::ui::Button> btnShowConrnor;
    // The border-only button's art while the filter is on and off; the scene sets them from its skin.
    engine::Color cornorOnColor = engine::Color::white();
    engine::Color cornorOffColor = engine::Color::white();
    engine::Ref<engine::ui::Button> btnHint;
    engine::Ref<Menu> menu;
    engine::Ref<engine::GameObject> hintImgObj;
    engine::Ref<engine::ui::Text> hintTxt;
    engine::Ref<engine::GameObject> hintAdsObject;
    engine::Ref<engine::GameObject> cornorDoneEff;
    engine::Ref<engine::ui::Image> fadeEff;
    std::vector<PeiceData> peiceConfig;
    engine::Ref<engine::GameObject> winPopup;
    engine::Ref<engine::ui::Button> claimbtn;
    engine::Ref<engine::ui::Button> claimx3btn;
    engine::Ref<engine::ui::Text> coinClaimTxt;
    engine::Ref<engine::ui::Button> btnMorePuzzle;
    engine::Ref<engine::ui::Button> btnChangeBG;
    engine::Ref<engine::ui::Button> btnNext1;
    engine::Ref<engine::ui::Button> btnNext2;
    engine::Ref<engine::ui::Image> imgView;
    std::shared_ptr<engine::Material> mysteryMat;
    engine::Ref<engine::GameObject> themNode;
    std::vector<engine::Ref<engine::GameObject>> lstThemBtn;
    std::vector<ThemeConfig> themeConfig;
    // The flying coins: one coin's template, the layer they fly in, where they land.
    std::shared_ptr<engine::Prefab> coinTemplate;
    engine::Ref<engine::ui::RectTransform> coinLayer;
    engine::Ref<engine::ui::RectTransform> coinTarget;
    engine::Ref<engine::ui::Text> coinBalance;

    // Raised when the theme changes; themed elements follow it.
    engine::Event<> timeChangeEvent;
    // The two suggested next pictures.
    ImageData img1, img2;

    // Board pieces in the order the board made them (column by column).
    std::vector<std::shared_ptr<Puzzle::Tile>> listTileInMap;
    // Pieces joined into groups; nothing records a group, so every piece stands alone.
    std::vector<std::vector<engine::Ref<TileMovement>>> connectedTilde;
    // Tray entries ticked in the expanded view, in the order they were ticked.
    std::vector<engine::Ref<TileMovementUI>> selected;
    bool multible = false;
    bool isShowCornor = false;
    // Seconds from the scene's start to asking the controller for the board.
    float prepareDelay = 0.55f;

    // Raised when the game is over and the next-game panel would show.
    engine::Event<> onShowNextGame;

    TileMovementUI* createTileUI();
    engine::ui::RectTransform* getCurPieceContainer() const;
    void changeView(bool multible, bool withAnim);
    void onSelectedTile(TileMovementUI* tile, bool isSelected);
    std::vector<engine::Ref<TileMovement>> getConnectedTile(TileMovement* tile);
    void addConnectedTile(TileMovement*, TileMovement*) {}

    void setNextGameData(const ImageData& first, const ImageData& second);
    void ClaimCoin(int times);
    void showMorePuzzle();
    void backToLib();
    void changeBG();
    void closeSelectThem();
    void OnSelectTheme(int themeID);

    void CheckCornor();
    void PrepareToWin();
    void onGameConpleted(float timeAnim);
    void showNextGame(float timeAnim);

    // The buttons.
    void UpdateHint();
    void hintImage();
    void showCornor();
    void onSelectPreView();
    void clearOutDock();
    void prepareGame();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;


private:
    void BindButtons();
    void LoadThumbnail(engine::ui::Button* button, const ImageData& picture, std::uint64_t& handle);
    void FlyCoins();
    void ShowWinPopup();
    engine::Routine HideWinPopupAfter(float seconds);
    void SetClaimButtonsInteractable(bool interactable);
    std::uint64_t thumbnailHandle1_ = 0, thumbnailHandle2_ = 0;
    bool claimed_ = false;

    engine::Routine HideAfterRealtime(engine::Ref<engine::GameObject> target, float seconds);
    void SlideInNextGame(float timeAnim);
    // Analytics, through remote configuration's component when there is one.
    void LogEvent(const std::string& name);
    void MoveEntries(engine::ui::RectTransform* from, engine::ui::RectTransform* to);
    void ShowView();
    void ApplyScrollAxis();
    // Puts the expanded grid at its first row, at rest.
    void PinGridToTop();
    void ColourCornorButton(bool on);
};
