#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/catalog/ImageData.h"

class ImageView;
class SelectImageScene;

// The mystery panel: every picture, each opened in mystery mode (the preview and the board draw
// it with the mystery material, so the player finds out what it is by playing). Rebuilt on every
// show.
class MysteryImage : public engine::Behaviour {
public:
    // The name of the "?" mark a mystery tile may carry, under its picture's frame; it is shown
    // while the picture is drawn as a mystery.
    static constexpr const char* kMarkName = "MysteryMark";

    // Set by the scene.
    engine::Ref<engine::ui::Text> txtItemType;
    std::shared_ptr<engine::Prefab> btnSelectImage;
    engine::Ref<engine::ui::Button> btnBackPreview;
    engine::Ref<engine::ui::RectTransform> allImage;
    engine::Ref<engine::ui::RectTransform> preview;
    engine::Ref<engine::ui::RectTransform> viewContainer;
    engine::Ref<engine::ui::Image> sprPreview;
    engine::Ref<SelectImageScene> selectScene;
    // What the tiles draw their pictures with; a completed picture's tile drops it (ImageView).
    std::shared_ptr<engine::Material> mysteryMat;

    void show(const std::string& itemName, const std::vector<ImageData>& lstItemData);
    void showPreview(engine::ui::RectTransform* rectShow, engine::ui::RectTransform* rectHide);

    void OnEnable() override;

private:
    void OnTileClicked(const engine::Ref<ImageView>& tile);

    engine::Event<>::Token backListener_ = 0;
};
