#include "game/home/ImageView.h"

#include "game/home/HomeClock.h"

#include <cctype>
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIObject.h"
#include "game/home/PictureSource.h"
#include "game/home/SelectImageScene.h"
#include "game/resources/ResourceManager.h"

namespace ui = engine::ui;

namespace {

std::string TodayText() {
    return HomeClock::TodayText("%m/%d/%Y");
}

// "MM/dd/yyyy" at the start of a key.
bool StartsWithDate(const std::string& key) {
    if (key.size() < 10) return false;
    for (int i = 0; i < 10; ++i) {
        const char c = key[static_cast<size_t>(i)];
        if (i == 2 || i == 5 ? c != '/' : !std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

void SetActive(engine::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

}  // namespace

std::string ImageView::LockKey(const std::string& url) {
    return TodayText() + url;
}

void ImageView::DropPastLockMarks() {
    const std::string today = TodayText();
    for (const std::string& key : engine::PlayerPrefs::KeysWithPrefix("")) {
        // A bare date is that day's picture assignment, kept for ever; a date followed by an
        // address is a tile's mark.
        if (key.size() > 10 && StartsWithDate(key) && key.compare(0, 10, today) != 0)
            engine::PlayerPrefs::DeleteKey(key);
    }
}

int ImageView::CountCornersVisibleFrom(const ui::RectTransform& rect, const engine::Camera* camera, float sizeX,
                                       float sieY) {
    // Under a screen canvas the corners are screen pixels already; the margins are reference
    // units, so they scale with the canvas like everything else on it.
    const ui::Canvas* canvas = rect.gameObject()->GetComponentInParent<ui::Canvas>();
    const bool screenSpace = !canvas || canvas->isScreenSpace();
    const float scale = canvas ? canvas->scaleFactor() : 1.f;
    const float mx = sizeX * scale, my = sieY * scale;
    const float w = static_cast<float>(engine::Screen::width) + mx;
    const float h = static_cast<float>(engine::Screen::height) + 2 * my;
    int count = 0;
    for (engine::Vector3 corner : rect.GetWorldCorners()) {
        corner.x += mx / 2;
        corner.y += my;
        if (!screenSpace && camera) corner = camera->WorldToScreenPoint(corner);
        if (corner.x >= 0 && corner.x < w && corner.y >= 0 && corner.y < h) ++count;
    }
    return count;
}

bool ImageView::IsFullyVisibleFrom(const ui::RectTransform& rect, const engine::Camera* camera, float sizeX,
                                   float sieY) {
    return CountCornersVisibleFrom(rect, camera, sizeX, sieY) == 4;
}

void ImageView::Awake() {
    rect = dynamic_cast<ui::RectTransform*>(transform());
}

void ImageView::OnDestroy() {
    ReleaseRequest();
}

void ImageView::ReleaseRequest() {
    PictureSource::Release(request_);
    requested_ = false;
}

void ImageView::init(const ImageData& imageData, const std::string& mess, bool native) {
    ReleaseRequest();
    if (progressObj && txtProgress && tickObj) {
        PlayerData& player = ResourceManager::Get()->playerData();
        const LevelData* level = player.getLevel(
            imageData, imageData.url, ResourceManager::curTileSizeIndex, false);
        const float fraction = level ? level->getPercent() : 0.f;
        if (!level || fraction <= 0) {
            progressObj->SetActive(false);
            SetActive(txtProgress.Get(), false);
            tickObj->SetActive(false);
        } else if (fraction < 1) {
            tickObj->SetActive(false);
            progressObj->SetActive(true);
            SetActive(txtProgress.Get(), true);
            txtProgress->text = std::to_string(static_cast<int>(fraction * 100)) + "%";
        } else {
            SetActive(txtProgress.Get(), false);
            progressObj->SetActive(true);
            tickObj->SetActive(true);
        }
    }
    isDownloaded = false;
    lockStatus = 1;
    nativeSize = native;
    imgData = imageData;
    gameObject()->name = imageData.fileName;
    SetActive(loading.Get(), true);
    SetActive(img.Get(), false);
    if (ui::Text* t = txtMess.Get()) t->text = mess;
    if (ResourceManager::Get()->playerData().isImageCompleted(imageData.url))
        if (ui::Image* i = img.Get()) i->material = nullptr;
}

void ImageView::setLockStatus(int status, bool isPlayed) {
    const std::string key = LockKey(imgData.url);
    if (!engine::PlayerPrefs::HasKey(key) || isPlayed)
        engine::PlayerPrefs::SetInt(key, status);
    else
        status = engine::PlayerPrefs::GetInt(key, status);
    lockStatus = status;
    SetActive(newIcon.Get(), status == 0);
    SetActive(lockIcon.Get(), status == 1);
}

void ImageView::Update() {
    if (imgData.fileName.empty()) return;
    if (isDownloaded) {
        SetActive(img.Get(), true);
        SetActive(loading.Get(), false);
        return;
    }
    ui::RectTransform* r = rect.Get();
    if (r && IsFullyVisibleFrom(*r, engine::Camera::main(), viewSize.x, viewSize.y)) {
        SetActive(loading.Get(), true);
        SetActive(img.Get(), false);
        // The spinner breathes while the picture is on its way.
        if (ui::Image* l = loading.Get())
            l->color.a = 0.55f + 0.45f * std::sin(static_cast<float>(engine::Time::unscaledTime) * 5.f);
        startLoading();
    } else {
        SetActive(img.Get(), false);
    }
}

void ImageView::startLoading() {
    if (PictureSource::IsPackaged(imgData)) {
        ShowSprite(PictureSource::LoadPackagedPicture(imgData, !nativeSize));
        return;
    }
    // Remote pictures wait for the home screen's first fetches, unless the tutorial is behind
    // the player already.
    const SelectImageScene* home = SelectImageScene::instance.Get();
    const bool allowed = (home && home->canLoadAll) || engine::PlayerPrefs::HasKey("tutorial");
    if (!allowed || requested_) return;
    // One request per tile: the frames that follow wait for it instead of asking again. The tile
    // owns the handle and gives it back when it is destroyed with its screen.
    requested_ = true;
    engine::Ref<ImageView> self = this;
    request_ = PictureSource::LoadRemote(imgData, !nativeSize, [self](std::shared_ptr<engine::Sprite> sprite) {
        if (ImageView* view = self.Get()) view->ShowSprite(std::move(sprite));
    });
}

void ImageView::ShowSprite(std::shared_ptr<engine::Sprite> sprite) {
    if (ui::Image* i = img.Get()) {
        i->sprite = sprite;
        // Native size means one reference unit per picture pixel, whatever the sprite's own
        // pixels-per-unit say.
        if (nativeSize && sprite)
            if (ui::RectTransform* r = ui::RectOf(i)) {
                r->SetAnchorMax(r->anchorMin());
                r->SetSizeDelta({sprite->rect().width, sprite->rect().height});
            }
    }
    if (ui::Image* r = refImg.Get()) r->sprite = sprite;
    isDownloaded = true;
    SetActive(loading.Get(), false);
}
