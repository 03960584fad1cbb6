/*
 * Builds a grid of picture tiles drawn with a mystery material and opens the tapped one as a
 * mystery preview. Each call of show rebuilds everything: it activates the panel, sets the title,
 * replaces the back action and makes a tile per picture. A tap goes through OnTileClicked to
 * HomeLists::PreviewTile, and if that succeeds showPreview slides the preview in through the
 * SelectImageScene.
 */
#include "game/home/MysteryImage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/UIObject.h"
#include "game/home/HomeLists.h"
#include "game/home/ImageView.h"
#include "game/home/SelectImageScene.h"

namespace ui = engine::ui;

void MysteryImage::show(const std::string& itemName, const std::vector<ImageData>& lstItemData) {
    gameObject()->SetActive(true);
    if (ui::Text* title = txtItemType.Get()) title->text = itemName;
    if (ui::Button* back = btnBackPreview.Get()) {
        // The previous call's listener is taken off first; without this, a third show would leave
        // three slides running on one click.
        back->onClick.RemoveListener(backListener_);
        backListener_ = back->onClick.AddListener(this, [this] {
            if (SelectImageScene* scene = selectScene.Get())
                scene->showPanel(HomeLists::Either(allImage, scene->allImage), ui::RectOf(this), -1);
        });
    }
    ui::RectTransform* grid = viewContainer.Get();
    // Clearing comes before the prefab test, so the last call's tiles go even when no new ones can
    // be made.
    HomeLists::Clear(grid);
    if (!grid || !btnSelectImage) return;
    for (const ImageData& picture : lstItemData) {
        ImageView* view = HomeLists::AddTile(btnSelectImage, grid);
        if (!view) continue;
        engine::GameObject* tile = view->gameObject();
        // Before init: a picture the player has completed is no mystery any more, and init takes
        // the material away again for it.
        if (ui::Image* image = view->img.Get(); image && mysteryMat) image->material = mysteryMat;
        view->init(picture, "", false);
        if (engine::Transform* mark = tile->transform()->Find(std::string("Frame/") + kMarkName)) {
            const ui::Image* image = view->img.Get();
            // Read after init, which may have taken the material away: the mark follows what the
            // tile is really drawn with, and stays hidden when no mysteryMat was set and the image
            // has no material.
            mark->gameObject()->SetActive(image && image->material);
        }
        engine::Ref<ImageView> viewRef = view;
        if (auto* button = tile->GetComponent<ui::Button>())
            button->onClick.AddListener(this, [this, viewRef] { OnTileClicked(viewRef); });
    }
}

void MysteryImage::OnTileClicked(const engine::Ref<ImageView>& tile) {
    ImageView* view = tile.Get();
    SelectImageScene* scene = selectScene.Get();
    if (!view || !scene) return;
    engine::Log::Debug(view->imgData.url);
    // The slide takes this panel away when it arrives: the preview goes back to the picture list.
    if (HomeLists::PreviewTile(*scene, *view, HomeLists::Either(sprPreview, scene->sprPreview), true))
        showPreview(HomeLists::Either(preview, scene->preview), ui::RectOf(this));
}

void MysteryImage::showPreview(ui::RectTransform* rectShow, ui::RectTransform* rectHide) {
    if (SelectImageScene* scene = selectScene.Get()) scene->showPanel(rectShow, rectHide, -1);
}

void MysteryImage::OnEnable() {
    HomeLists::Relayout(ui::RectOf(this));
    HomeLists::ScrollToTop(viewContainer.Get());
}
