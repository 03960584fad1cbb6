/*
 * Fills three lists from the player's saved record when the panel is enabled and empties them when
 * it is disabled, so tiles exist only in between. Awake wires the toggles and the back button;
 * Fill then walks the level records and the unlocked collections, and AddPicture and AddCollection
 * turn them into clickable tiles. A click slides in the preview or the collection panel through
 * the SelectImageScene. The toggle, scroll, empty-mark and container arrays run in parallel: one
 * index means the same list in all four.
 */
#include "game/home/MyPuzzle.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/ui/UIObject.h"
#include "game/catalog/CatalogLookups.h"
#include "game/home/HomeLists.h"
#include "game/home/ImageView.h"
#include "game/home/SelectCollection.h"
#include "game/home/SelectImageScene.h"
#include "game/home/UnlockCollection.h"
#include "game/progress/PlayerData.h"
#include "game/resources/ResourceManager.h"

namespace ui = engine::ui;

void MyPuzzle::Awake() {
    for (size_t i = 0; i < lstToggle.size(); ++i) {
        ui::Toggle* toggle = lstToggle[i].Get();
        if (!toggle) continue;
        toggle->onValueChanged.AddListener(this,
                                           [this, i](bool on) { onSelectPanel(on, lstScroll[i].Get()); });
        // The listener hears only later changes, so the toggle's present state is applied by hand;
        // otherwise a list could start out visible while its toggle is off.
        onSelectPanel(toggle->isOn(), lstScroll[i].Get());
    }
    if (ui::Button* back = btnBack.Get())
        back->onClick.AddListener(this, [this] {
            if (SelectImageScene* scene = selectImage.Get())
                scene->showPanel(scene->allImage.Get(), ui::RectOf(this), -1);
        });
}

void MyPuzzle::onSelectPanel(bool isOn, engine::GameObject* target) {
    if (target) target->SetActive(isOn);
}

void MyPuzzle::OnEnable() {
    Fill();
    // Comes after Fill, so that the layout and the scroll reset work on the new tiles.
    HomeLists::Relayout(ui::RectOf(this));
    for (const auto& list : container) HomeLists::ScrollToTop(list.Get());
}

void MyPuzzle::OnDisable() {
    for (const auto& list : container) HomeLists::Clear(list.Get());
}

void MyPuzzle::Fill() {
    PlayerData& player = ResourceManager::Get()->playerData();
    std::vector<std::string> listed;
    for (const LevelData& level : player.levelData) {
        const float fraction = level.getPercent();
        // Written as a negation so that a NaN is skipped along with zero: any comparison with NaN
        // is false.
        if (!(fraction > 0)) continue;
        // A picture played at several piece counts is listed once, where its first record puts it.
        if (std::find(listed.begin(), listed.end(), level.url) != listed.end()) continue;
        ImageData picture = level.imgData;
        // A record made outside the catalog has only the address.
        if (picture.fileName.empty()) {
            std::optional<ImageData> found = CatalogLookups::getImageDataByURL(level.url);
            if (!found) continue;
            picture = *found;
        }
        // Noted only once the picture is resolved. The first started record decides both list and
        // percentage: with records at 0, 0.4 and 1 for one address, the 0 is skipped, the 0.4
        // lists the picture as in progress and the 1 is passed over.
        listed.push_back(level.url);
        AddPicture(picture, fraction);
    }
    for (const std::string& type : player.CollectionUnlocked) AddCollection(type);
    // Runs last because the marks depend on the tiles really made: a record above can be skipped,
    // and AddPicture or AddCollection can return without adding one.
    for (size_t i = 0; i < container.size(); ++i)
        if (engine::GameObject* empty = lstEmpty[i].Get())
            empty->SetActive(HomeLists::Count(container[i].Get()) == 0);
}

void MyPuzzle::AddPicture(const ImageData& picture, float fraction) {
    const bool completed = fraction >= 1;
    ui::RectTransform* list = container[completed ? kCompleted : kInProgress].Get();
    if (!list || !btnSelectImage) return;
    ImageView* view = HomeLists::AddTile(btnSelectImage, list);
    if (!view) return;
    engine::GameObject* tile = view->gameObject();
    // init goes first, so the badge, percentage and tick set below are the values that remain.
    view->init(picture, "", false);
    // The tile shows this record's progress, whatever piece count is chosen at the moment.
    if (engine::GameObject* badge = view->progressObj.Get()) badge->SetActive(!completed);
    if (ui::Text* percent = view->txtProgress.Get()) {
        percent->gameObject()->SetActive(!completed);
        // The cast drops the decimals, so 0.999 reads 99% and 0.004 reads 0%.
        if (!completed) percent->text = std::to_string(static_cast<int>(fraction * 100)) + "%";
    }
    if (engine::GameObject* tick = view->tickObj.Get()) tick->SetActive(completed);
    // Held as a Ref because OnDisable clears the lists; OnPictureClicked tests it before touching
    // the tile.
    engine::Ref<ImageView> viewRef = view;
    if (auto* button = tile->GetComponent<ui::Button>())
        button->onClick.AddListener(this, [this, viewRef] { OnPictureClicked(viewRef); });
}

void MyPuzzle::AddCollection(const std::string& type) {
    ui::RectTransform* list = container[kCollections].Get();
    const std::optional<CollectionPicture> shown = SelectCollection::PictureOf(type);
    // A collection with neither a banner nor a cover picture has nothing to show and gets no tile.
    if (!list || !btnSelectType || !shown) return;
    ImageView* view = HomeLists::AddTile(btnSelectType, list);
    if (!view) return;
    engine::GameObject* tile = view->gameObject();
    view->init(shown->picture, "", false);
    if (auto* button = tile->GetComponent<ui::Button>())
        button->onClick.AddListener(this, [this, type] { OnCollectionClicked(type); });
}

// The scene's picture list stands in when listPanel is unset; the result is null when there is no
// scene either.
ui::RectTransform* MyPuzzle::ListPanel() const {
    if (ui::RectTransform* own = listPanel.Get()) return own;
    SelectImageScene* scene = selectImage.Get();
    return scene ? scene->allImage.Get() : nullptr;
}

void MyPuzzle::OnPictureClicked(const engine::Ref<ImageView>& tile) {
    ImageView* view = tile.Get();
    SelectImageScene* scene = selectImage.Get();
    if (!view || !scene) return;
    // The page moves only if the scene accepted the picture. Slides in this class pass 1 on the
    // way in and -1 on the way back.
    if (scene->setPreviewImage(view->imgData.url, HomeLists::SpriteOf(view), false))
        scene->showPanel(HomeLists::Either(preview, scene->preview), ListPanel(), 1);
}

void MyPuzzle::OnCollectionClicked(const std::string& type) {
    UnlockCollection* panel = unlock.Get();
    SelectImageScene* scene = selectImage.Get();
    if (!panel || !scene) return;
    engine::Ref<MyPuzzle> self = this;
    engine::Ref<UnlockCollection> panelRef = panel;
    // The panel is filled before it slides in below. Its callback runs later, when either panel
    // may be gone, so it holds Refs to both, tests them, and looks the scene up afresh.
    panel->show(type, "", CatalogLookups::getImageType(type), [self, panelRef] {
        MyPuzzle* puzzles = self.Get();
        UnlockCollection* opened = panelRef.Get();
        if (!puzzles || !opened) return;
        if (SelectImageScene* s = puzzles->selectImage.Get())
            s->showPanel(puzzles->ListPanel(), ui::RectOf(opened), -1);
    });
    scene->showPanel(ui::RectOf(panel), ListPanel(), 1);
}
