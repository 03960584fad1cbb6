#pragma once

#include <array>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/catalog/ImageData.h"

class ImageView;
class SelectImageScene;
class UnlockCollection;

// The player's own puzzles in three lists: completed pictures, pictures in progress and the
// unlocked collections. The lists are made each time the panel is shown and dropped when it
// hides, so they always match the record.
class MyPuzzle : public engine::Behaviour {
public:
    static constexpr int kCompleted = 0;
    static constexpr int kInProgress = 1;
    static constexpr int kCollections = 2;

    // Set by the scene.
    std::array<engine::Ref<engine::ui::Toggle>, 3> lstToggle;
    std::array<engine::Ref<engine::GameObject>, 3> lstScroll;
    std::array<engine::Ref<engine::GameObject>, 3> lstEmpty;
    std::array<engine::Ref<engine::ui::RectTransform>, 3> container;
    std::shared_ptr<engine::Prefab> btnSelectImage;
    std::shared_ptr<engine::Prefab> btnSelectType;
    engine::Ref<SelectImageScene> selectImage;
    engine::Ref<engine::ui::RectTransform> preview;
    engine::Ref<engine::ui::Image> imgPreview;
    engine::Ref<UnlockCollection> unlock;
    // The page the preview and the collection panel slide in over, and back to: the picture
    // list when unset (this panel as one of its tabs), this panel when it is a page of its own.
    engine::Ref<engine::ui::RectTransform> listPanel;
    // Optional: slides the picture list back in over this panel.
    engine::Ref<engine::ui::Button> btnBack;

    // Shows or hides one list with its toggle.
    void onSelectPanel(bool isOn, engine::GameObject* target);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fill();
    void AddPicture(const ImageData& picture, float fraction);
    void AddCollection(const std::string& type);
    void OnPictureClicked(const engine::Ref<ImageView>& tile);
    void OnCollectionClicked(const std::string& type);
    engine::ui::RectTransform* ListPanel() const;
};
