#include "game/scenes/home/HomePanels.h"

#include "engine/core/GameObject.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/UIObject.h"
#include "game/home/DailyPannel.h"
#include "game/home/DailyReward.h"
#include "game/home/LastestGame.h"
#include "game/home/MyPuzzle.h"
#include "game/home/MysteryImage.h"
#include "game/home/SelectCategorie.h"
#include "game/home/SelectCollection.h"
#include "game/home/SelectImageScene.h"
#include "game/home/SettingButton.h"
#include "game/home/SettingPanel.h"
#include "game/home/TroppyPanel.h"
#include "game/home/TutorialPopup.h"
#include "game/home/UnlockCollection.h"
#include "game/home/WalletView.h"
#include "game/scenes/home/ClassicEntry.h"
#include "game/scenes/home/CollectionPrefabs.h"
#include "game/scenes/home/DailyPrefabs.h"
#include "game/scenes/home/MyPhotosPrefabs.h"
#include "game/scenes/home/SettingsPrefabs.h"

namespace HomePanels {

namespace ui = engine::ui;
using engine::GameObject;
using engine::Transform;

namespace {

// A page the size of the pages area, hidden until its panel is shown.
Transform* Page(const char* name, Transform* parent) {
    GameObject* p = ui::CreateUI(name, parent);
    ui::RectOf(p)->Stretch();
    p->SetActive(false);
    return p->transform();
}

}  // namespace

void Build(SelectImageScene* scene, Transform* pages, Transform* canvas, Transform* topBar) {
    // The tabs after the library: the calendar, the collections, my puzzles.
    Transform* daily = Page("Daily", pages);
    DailyPrefabs::BuildDailyPanel(daily, scene);
    scene->panel.push_back(daily->gameObject());

    Transform* collections = Page("Collections", pages);
    engine::Ref<SelectImageScene> sceneRef = scene;
    Transform* collectionPage = Page("CollectionPanel", pages);
    UnlockCollection* unlock = CollectionPrefabs::BuildCollectionPanel(collectionPage, scene);
    scene->selectCollection = CollectionPrefabs::BuildCollectionList(collections, scene, unlock);
    scene->panel.push_back(collections->gameObject());
    // As a tab the list needs no way back: the tab bar is the way out.
    if (scene->lstToggle.size() > 2 && scene->lstToggle[2])
        scene->lstToggle[2]->onValueChanged.AddListener(scene, [sceneRef](bool on) {
            SelectImageScene* s = sceneRef.Get();
            SelectCollection* list = s ? s->selectCollection.Get() : nullptr;
            if (!on || !list) return;
            list->show();
            if (engine::ui::Button* back = list->btnBackPreview.Get()) back->gameObject()->SetActive(false);
        });

    Transform* mine = Page("MyPuzzles", pages);
    MyPuzzle* myPuzzle = CollectionPrefabs::BuildMyPuzzle(mine, scene, unlock);
    // A tab needs no back button of its own: the tab bar is the way out.
    if (myPuzzle)
        if (engine::ui::Button* back = myPuzzle->btnBack.Get()) back->gameObject()->SetActive(false);
    scene->panel.push_back(mine->gameObject());
    // The collection panel slides over the lists that open it.
    collectionPage->SetAsLastSibling();

    // The panels that slide over the library.
    scene->selectCategorie = CollectionPrefabs::BuildCategoryPanel(Page("CategoryPanel", pages), scene);
    scene->mysteryImage = CollectionPrefabs::BuildMysteryPanel(Page("MysteryPanel", pages), scene);
    ClassicEntry::Build(scene, canvas);
    MyPhotosPrefabs::Build(scene, pages);

    // Coins and settings in the top bar; the settings and trophies slide over all the pages.
    WalletView* wallet = BuildWallet(topBar);
    if (auto* r = ui::RectOf(wallet)) {
        r->SetAnchors({1, 0.5f}, {1, 0.5f});
        r->SetPivot({1, 0.5f});
        r->SetAnchoredPosition({-300, 0});
        scene->target = r;
    }
    auto* pagesRect = ui::RectOf(pages->gameObject());
    // The settings and trophies keep their own visibility, in a layer over the pages' area.
    GameObject* layer = ui::CreateUI("SettingsLayer", canvas);
    ui::RectOf(layer)->Stretch(0, kTabBarHeight, 0, kTopBarHeight);
    SettingPanel* setting = BuildSettingPanel(layer->transform(), scene);
    TroppyPanel* troppy = BuildTroppyPanel(layer->transform(), scene);
    SettingButton* buttons = BuildSettingButton(topBar, scene, setting, troppy, pagesRect);
    if (auto* r = ui::RectOf(buttons)) {
        r->SetAnchors({1, 0.5f}, {1, 0.5f});
        r->SetPivot({1, 0.5f});
        r->SetAnchoredPosition({-30, 0});
    }

    // Above the pages: the saved puzzle, the daily reward and the first-run tutorial.
    scene->lastedGame = CollectionPrefabs::BuildLastestGame(canvas, scene);
    scene->dailyReward = DailyPrefabs::BuildDailyReward(canvas, scene);
    // Only a player who has not done it yet needs the tutorial; it is the costliest panel to make
    // (the board's pieces and their bevels).
    if (!engine::PlayerPrefs::HasKey("tutorial")) BuildTutorialPopup(canvas, scene);
}

}  // namespace HomePanels
