#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/catalog/ImageData.h"

// The picture tile of every home screen list: loads its picture only once it is (nearly) on
// screen, shows a spinner meanwhile, the player's progress at the chosen piece count, and the
// day's "new" or "locked" mark. Tiles show a small copy of the picture; the whole picture is
// loaded only for the preview and the game.
class ImageView : public engine::Behaviour {
public:
    // Set by the tile.
    engine::Ref<engine::ui::Image> img;
    engine::Ref<engine::ui::Image> refImg;
    engine::Ref<engine::ui::Image> loading;
    engine::Ref<engine::ui::Image> lockIcon;
    engine::Ref<engine::ui::Image> newIcon;
    engine::Ref<engine::ui::Text> txtMess;
    engine::Ref<engine::ui::Text> txtProgress;
    engine::Ref<engine::GameObject> progressObj;
    engine::Ref<engine::GameObject> tickObj;
    // The margin of the visibility test, in reference units.
    engine::Vector2 viewSize{1000, 500};

    // -1 none, 0 new, 1 locked.
    int lockStatus = -1;
    engine::Ref<engine::ui::RectTransform> rect;
    ImageData imgData;
    bool nativeSize = false;
    bool isDownloaded = false;

    // Binds the tile to a picture and starts over: spinner, progress, caption.
    void init(const ImageData& imageData, const std::string& mess, bool nativeSize);
    // The day's mark: drawn once a day per picture and kept, unless the picture was played.
    void setLockStatus(int lockStatus, bool isPlayed);
    void startLoading();

    // The preference key of a picture's mark for today: "MM/dd/yyyy" + url.
    static std::string LockKey(const std::string& url);
    // Drops the marks of past days, which nothing reads (the store would grow by one key per
    // picture per day).
    static void DropPastLockMarks();

    // Corners of `rect` within the screen widened by the margin (sizeX across, sizeY up and down).
    static int CountCornersVisibleFrom(const engine::ui::RectTransform& rect, const engine::Camera* camera,
                                       float sizeX, float sieY);
    static bool IsFullyVisibleFrom(const engine::ui::RectTransform& rect, const engine::Camera* camera,
                                   float sizeX, float sieY);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ShowSprite(std::shared_ptr<engine::Sprite> sprite);
    void ReleaseRequest();

    // The one outstanding request of this tile: asked once, however many frames it waits.
    std::uint64_t request_ = 0;
    bool requested_ = false;
};
