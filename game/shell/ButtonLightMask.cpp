#include "game/shell/ButtonLightMask.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/Texture2D.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"

namespace ui = engine::ui;
using namespace engine::tween;

namespace {

// Few texels drawn large: the band is a blur anyway, and under a mask the light is composed again
// at every step of its sweep, at the size of its texture.
constexpr int kLightTexelsWide = 32;
constexpr int kLightTexelsHigh = 64;
// Canvas units per texel: the band is 128 x 256 units, taller than any button it crosses.
constexpr float kLightPixelsPerUnit = 25.f;

}  // namespace

std::shared_ptr<engine::Sprite> ButtonLightMask::DefaultLightSprite() {
    static const std::shared_ptr<engine::Sprite> sprite = [] {
        auto texture = std::make_shared<engine::Texture2D>(kLightTexelsWide, kLightTexelsHigh);
        constexpr float lean = 0.42f;     // texels across per texel up (about 23 degrees)
        constexpr float halfWidth = 7.f;  // texels from the band's centre line to its edge
        constexpr float peakAlpha = 0.55f;
        for (int y = 0; y < kLightTexelsHigh; ++y) {
            const float centre = kLightTexelsWide / 2.f + (y + 0.5f - kLightTexelsHigh / 2.f) * lean;
            for (int x = 0; x < kLightTexelsWide; ++x) {
                const float d = std::fabs(x + 0.5f - centre) / halfWidth;
                // A smooth hump: bright in the middle, fading to nothing at the edges.
                const float k = d >= 1.f ? 0.f : 0.5f + 0.5f * std::cos(d * 3.14159265f);
                const auto a = static_cast<uint8_t>(std::lround(255.f * peakAlpha * k));
                texture->SetPixel32(x, y, engine::Color32(255, 255, 255, a));
            }
        }
        texture->Apply();
        texture->name = "button light";
        return engine::Sprite::Create(texture, engine::Rect(0, 0, kLightTexelsWide, kLightTexelsHigh),
                                      {0.5f, 0.5f}, kLightPixelsPerUnit);
    }();
    return sprite;
}

void ButtonLightMask::Start() {
    if (!LightImage) MakeLight();
    if (!LightMask) {
        ui::Mask* mask = GetComponent<ui::Mask>();
        LightMask = mask ? mask : gameObject()->AddComponent<ui::Mask>();
    }
    if (ui::Mask* mask = LightMask.Get()) mask->showMaskGraphic = true;
    SetActive(active_);

    Place(0);
    engine::Ref<ButtonLightMask> self = this;
    auto cross = FromTo<float>(
                     [self](float progress) {
                         if (ButtonLightMask* light = self.Get()) light->Place(progress);
                     },
                     0.f, 1.f, Speed)
                     ->SetEase(Ease::Linear)
                     ->SetTarget(this);
    sweep_ = Sequence();
    sweep_->Append(cross);
    sweep_->AppendCallback([self] {
        if (ButtonLightMask* light = self.Get()) light->Place(0);
    });
    sweep_->AppendInterval(kRest);
    sweep_->SetLoops(-1);
}

void ButtonLightMask::MakeLight() {
    engine::GameObject* go = ui::CreateUI("Mask", transform());
    auto* image = go->AddComponent<ui::Image>();
    image->sprite = DefaultLightSprite();
    image->raycastTarget = false;
    image->SetNativeSize();
    go->transform()->SetLocalScale({-1, 1, 1});
    LightImage = image;
}

float ButtonLightMask::Reach() const {
    const ui::RectTransform* rt = ui::RectOf(this);
    return rt ? kReach * rt->rect().width : 0.f;
}

void ButtonLightMask::Place(float progress) {
    ui::Image* light = LightImage.Get();
    ui::RectTransform* rt = light ? light->rectTransform() : nullptr;
    if (!rt) return;
    const float reach = Reach();
    rt->SetAnchoredPositionX(-reach + 2.f * reach * std::clamp(progress, 0.f, 1.f));
}

void ButtonLightMask::SetActive(bool on) {
    active_ = on;
    if (ui::Image* light = LightImage.Get()) light->gameObject()->SetActive(on);
    if (ui::Mask* mask = LightMask.Get()) mask->SetEnabled(on);
}

void ButtonLightMask::OnDestroy() {
    if (sweep_) sweep_->Kill();
    sweep_.reset();
}
