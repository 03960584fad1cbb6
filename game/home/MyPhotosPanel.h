#pragma once

#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

class ImageView;
class SelectImageScene;

// "My photos": the player's own pictures (PhotoLibrary), one tile each, slid in over the picture
// list. A tile opens the preview like any picture, so a photo plays at every piece count with its
// progress and saved puzzle; its delete button asks first, then removes the photo with its
// progress. The list is made each time the panel is shown and follows imports while it is open.
class MyPhotosPanel : public engine::Behaviour {
public:
    // The name of a photo tile's delete button, a child of the tile.
    static constexpr const char* kDeleteName = "Delete";

    // The panel of the open home screen (set by its builder), which a drop brings into view.
    static inline engine::Ref<MyPhotosPanel> current;

    // Set by the scene.
    std::shared_ptr<engine::Prefab> btnPhoto;
    engine::Ref<engine::ui::RectTransform> container;
    engine::Ref<engine::GameObject> empty;
    engine::Ref<engine::ui::Text> txtCount;
    engine::Ref<engine::ui::Button> btnBack;
    engine::Ref<SelectImageScene> selectImage;

    // Slides the panel in over the picture list.
    void Open();
    // Asks whether to delete the photo; a yes removes it and its progress.
    void AskDelete(const std::string& id);
    // Removes the photo now (an alert says so when it cannot be); true when it is gone.
    bool Delete(const std::string& id);
    // Lists the library again.
    void Refresh();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Fill();
    void OnPhotoClicked(const engine::Ref<ImageView>& tile);
};
