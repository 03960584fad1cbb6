/*
 * Fills one reusable panel with the tiles of a category and leads from a tapped tile to its
 * preview. show sets the title, renews the back action, clears the grid and adds the new tiles;
 * OnTileClicked hands the chosen tile to the preview, and showPreview slides the pages through the
 * SelectImageScene.
 */
#include "game/home/SelectCategorie.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UIObject.h"
#include "game/home/CatalogNames.h"
#include "game/home/HomeLists.h"
#include "game/home/ImageView.h"
#include "game/home/SelectImageScene.h"

namespace ui = engine::ui;

void SelectCategorie::show(const std::string& itemName, const std::vector<ImageData>& lstItemData) {
    CatalogNames::Tag(txtItemType.Get(), itemName);
    // The panel is shown again and again; its back button keeps one action.
    if (ui::Button* back = btnBackPreview.Get()) {
        back->onClick.RemoveListener(backListener_);
        backListener_ = back->onClick.AddListener(this, [this] {
            if (SelectImageScene* scene = selectScene.Get())
                scene->showPanel(HomeLists::Either(allImage, scene->allImage), ui::RectOf(this), -1);
        });
    }
    ui::RectTransform* grid = viewContainer.Get();
    // Empties the grid ahead of the checks, so tiles of the previous category never remain under
    // the new title.
    HomeLists::Clear(grid);
    if (!grid || !btnSelectImage) return;
    for (const ImageData& picture : lstItemData) {
        ImageView* view = HomeLists::AddTile(btnSelectImage, grid);
        if (!view) continue;
        engine::GameObject* tile = view->gameObject();
        view->init(picture, "", false);
        // A later show clears this tile, so the click keeps a Ref that can be tested and not a
        // bare pointer.
        engine::Ref<ImageView> viewRef = view;
        if (auto* button = tile->GetComponent<ui::Button>())
            button->onClick.AddListener(this, [this, viewRef] { OnTileClicked(viewRef); });
    }
}

void SelectCategorie::OnTileClicked(const engine::Ref<ImageView>& tile) {
    ImageView* view = tile.Get();
    SelectImageScene* scene = selectScene.Get();
    if (!view || !scene) return;
    engine::Log::Debug(view->imgData.url);
    // The last argument asks for a plain preview, where MysteryImage passes true. The panel stays
    // in place if the preview could not be set; its own preview objects come before the scene's.
    if (HomeLists::PreviewTile(*scene, *view, HomeLists::Either(sprPreview, scene->sprPreview), false))
        showPreview(HomeLists::Either(preview, scene->preview), ui::RectOf(this));
}

void SelectCategorie::showPreview(ui::RectTransform* rectShow, ui::RectTransform* rectHide) {
    if (SelectImageScene* scene = selectScene.Get()) scene->showPanel(rectShow, rectHide, -1);
}

void SelectCategorie::OnEnable() {
    HomeLists::Relayout(ui::RectOf(this));
    HomeLists::ScrollToTop(viewContainer.Get());
}
