#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/catalog/ImageData.h"

class ImageView;
class SelectImageScene;

// The collection panel: a collection's pictures, closed until the player buys the collection.
// Rebuilt on every show; the purchase is kept in the player's record.
class UnlockCollection : public engine::Behaviour {
public:
    static constexpr int kCostUnlock = 400;

    // Set by the scene.
    engine::Ref<ImageView> mainImg;
    engine::Ref<engine::ui::Text> txtItemType;
    engine::Ref<engine::ui::Button> btnBackPreview;
    engine::Ref<engine::ui::RectTransform> allImage;
    engine::Ref<engine::ui::RectTransform> preview;
    engine::Ref<engine::ui::RectTransform> viewContainer;
    engine::Ref<engine::ui::Image> sprPreview;
    std::shared_ptr<engine::Prefab> btnSelectType;
    engine::Ref<engine::ui::Button> btnUnlock;
    int costUnlock = kCostUnlock;
    // What the back button does; the opener decides where the player goes back to.
    std::function<void()> closeCB;
    std::string type;
    engine::Ref<SelectImageScene> selectScene;

    void show(const std::string& type, const std::string& itemName, const std::vector<ImageData>& lstItemData,
              std::function<void()> closeCB);
    void showPreview(engine::ui::RectTransform* rectShow, engine::ui::RectTransform* rectHide);
    // The unlock button: buys the collection, or offers coins for a video when they are short.
    void onUnlockClicked();

    void Awake() override;

    void OnEnable() override;

private:
    void OnTileClicked(const engine::Ref<ImageView>& tile);
    void ShowUnlocked(bool unlocked);
};
