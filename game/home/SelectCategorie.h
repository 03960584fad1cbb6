#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/catalog/ImageData.h"

class ImageView;
class SelectImageScene;

// The category panel: every picture of one type, slid in over the picture list. Rebuilt on every
// show, since the scene reuses the one panel for every category.
class SelectCategorie : public engine::Behaviour {
public:
    // Set by the scene.
    engine::Ref<engine::ui::Text> txtItemType;
    std::shared_ptr<engine::Prefab> btnSelectImage;
    engine::Ref<engine::ui::Button> btnBackPreview;
    engine::Ref<engine::ui::RectTransform> allImage;
    engine::Ref<engine::ui::RectTransform> preview;
    engine::Ref<engine::ui::RectTransform> viewContainer;
    engine::Ref<engine::ui::Image> sprPreview;
    engine::Ref<SelectImageScene> selectScene;

    // Fills the panel with `lstItemData` under the title `itemName`.
    void show(const std::string& itemName, const std::vector<ImageData>& lstItemData);
    // Slides `rectShow` in from the left over `rectHide`.
    void showPreview(engine::ui::RectTransform* rectShow, engine::ui::RectTransform* rectHide);

    void OnEnable() override;

private:
    void OnTileClicked(const engine::Ref<ImageView>& tile);

    engine::Event<>::Token backListener_ = 0;
};
