#include "game/shell/FadeEffect.h"

#include <memory>
#include <optional>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiTweens.h"
#include "game/resources/ResourceManager.h"
#include "game/shell/BaseScene.h"

namespace {

using engine::tween::Ease;
using engine::tween::SequencePtr;

// The black cover of one operation, handed back to its pool exactly once however the operation
// ends (completed or stopped by a newer effect). Gone with the scene when the scene dies first.
class Overlay {
public:
    // Covers the scene's canvas at `alpha`; an empty overlay when there is no canvas or no copy.
    static std::shared_ptr<Overlay> Take(BaseScene* scene, float alpha) {
        auto overlay = std::make_shared<Overlay>();
        engine::ui::Canvas* canvas = scene->canvas();
        if (!canvas) return overlay;
        auto* image = ResourceManager::Get()->GetObjectFromPoolParent<engine::ui::Image>(
            FadeEffect::kOverlayPool, canvas->transform());
        if (!image) return overlay;
        if (engine::ui::RectTransform* rt = image->rectTransform()) rt->Stretch();
        image->transform()->SetAsLastSibling();
        // The overlay's picture is black; white keeps it black and lets the alpha through.
        image->color = {1, 1, 1, alpha};
        overlay->image_ = image;
        return overlay;
    }

    // Fades the cover to `alpha` (with the tween layer's default ease unless one is given); with no
    // cover the operation still takes its time.
    void Fade(const SequencePtr& sequence, float alpha, float duration, std::optional<Ease> ease) const {
        engine::ui::Image* image = image_.Get();
        if (!image) {
            sequence->AppendInterval(duration);
            return;
        }
        engine::tween::TweenPtr fade = engine::tween::DOFade(image, alpha, duration);
        if (ease) fade->SetEase(*ease);
        sequence->Append(fade);
    }

    void Return() {
        engine::ui::Image* image = image_.Get();
        image_.Reset();
        if (image && !image->IsDestroying())
            ResourceManager::Get()->ReturnObjectToPool(image->gameObject(), FadeEffect::kOverlayPool);
    }

private:
    engine::Ref<engine::ui::Image> image_;
};

std::shared_ptr<Overlay> Cover(const SequencePtr& sequence, BaseScene* scene, float from, float to,
                               float duration, std::optional<Ease> ease = std::nullopt) {
    std::shared_ptr<Overlay> overlay = Overlay::Take(scene, from);
    overlay->Fade(sequence, to, duration, ease);
    sequence->OnKill([overlay] { overlay->Return(); });
    return overlay;
}

}  // namespace

void FadeEffect::Open(BaseScene* scene, Callback callback) {
    auto seq = Begin(scene, true, callback);
    if (!seq) return;
    auto overlay = Cover(seq, scene, 1.f, 0.f, 0.49f, Ease::InCubic);
    Finish(
        seq, scene, Ending::CallbackThenInput, [overlay] { overlay->Return(); }, std::move(callback));
}

void FadeEffect::Show(BaseScene* scene, Callback callback) {
    auto seq = Begin(scene, true, callback);
    if (!seq) return;
    auto overlay = Cover(seq, scene, 1.f, 0.f, 0.39f, Ease::InCubic);
    Finish(
        seq, scene, Ending::CallbackThenInput, [overlay] { overlay->Return(); }, std::move(callback));
}

void FadeEffect::Hide(BaseScene* scene, Callback callback) {
    auto seq = Begin(scene, true, callback);
    if (!seq) return;
    auto overlay = Cover(seq, scene, 0.f, 1.f, 0.1f);
    Finish(
        seq, scene, Ending::InputThenCallback, [overlay] { overlay->Return(); }, std::move(callback));
}

void FadeEffect::Closed(BaseScene* scene, Callback callback) {
    auto seq = Begin(scene, true, callback);
    if (!seq) return;
    auto overlay = Cover(seq, scene, 0.f, 1.f, 0.1f);
    engine::Ref<BaseScene> closing = scene;
    auto cleanup = [overlay, closing] {
        overlay->Return();
        // Uncovered, the scene would show lit for the frame before it goes.
        if (BaseScene* s = closing.Get())
            if (engine::ui::Canvas* canvas = s->canvas()) canvas->gameObject()->SetActive(false);
    };
    Finish(seq, scene, Ending::CallbackThenDestroy, cleanup, std::move(callback));
}
