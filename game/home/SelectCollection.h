#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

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
class UnlockCollection;

// The picture a collection is shown by: its cover, or for a banner type its banner, which is
// drawn at the sprite's own size.
struct CollectionPicture {
    ImageData picture;
    bool nativeSize = false;
};

// The collection list: the catalog's category entries past the main panel's, each a tile that
// opens the collection panel. Built once per scene, on the first show.
class SelectCollection : public engine::Behaviour {
public:
    // Collections shown with a banner picture instead of their cover.
    static constexpr std::array<const char*, 5> lstSpecBanner{"6", "7", "9", "15", "22"};

    // Set by the scene.
    engine::Ref<engine::ui::Text> txtItemType;
    engine::Ref<engine::ui::Button> btnBackPreview;
    engine::Ref<engine::ui::RectTransform> preview;
    engine::Ref<engine::ui::RectTransform> viewContainer;
    engine::Ref<engine::ui::Image> sprPreview;
    std::shared_ptr<engine::Prefab> btnSelectType;
    engine::Ref<UnlockCollection> unlock;
    bool inited = false;
    engine::Ref<SelectImageScene> selectScene;

    void show();
    void init();
    void showPreview(engine::ui::RectTransform* rectShow, engine::ui::RectTransform* rectHide, int dir = -1);

    static bool IsBannerType(const std::string& type);
    // The local record of a type's banner ("local/<type>_banner").
    static ImageData BannerImage(const std::string& type);
    // A type's cover (<type>_1), or its banner for a banner type; none for a type without a cover
    // that has no banner either.
    static std::optional<CollectionPicture> PictureOf(const std::string& type);
    // The tile caption: the picture count after five spaces (room for the count's icon), a line
    // break and the title.
    static std::string Caption(int pictureCount, const std::string& title);
    static bool IsUnlocked(const std::string& type);

    void OnEnable() override;

private:
    void OnTileClicked(const std::string& type, const std::string& title, const engine::Ref<ImageView>& tile);
};
