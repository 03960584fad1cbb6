/*
 * Carries out a scene's open, show, hide and close, either at once or as the frame around an
 * animation. The plain operations stop the scene's tagged tweens, switch its object where needed
 * and call back before they return. An animated effect takes a sequence from Begin, fills it and
 * passes it to Finish, which ties the ending to its completion. A null scene still gets its
 * callback, so a caller waiting for the end is not left hanging.
 */
#include "game/shell/NavigationEffect.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "game/shell/BaseScene.h"

namespace {

// The object the effects show and hide.
engine::GameObject* EffectObject(BaseScene* scene) {
    return scene->GetSceneEffectTransform()->gameObject();
}

// Skips a scene already being destroyed, so a callback that destroyed it does not lead to a second
// Destroy.
void DestroySceneObject(BaseScene* scene) {
    if (scene && !scene->IsDestroying()) engine::Destroy(scene->gameObject());
}

// Nothing to animate without a scene; the caller still learns that the operation is over.
bool Missing(BaseScene* scene, const NavigationEffect::Callback& callback) {
    if (scene) return false;
    engine::Log::Error("NavigationEffect: no scene to animate");
    if (callback) callback();
    return true;
}

}  // namespace

std::string NavigationEffect::Tag(const BaseScene* scene) {
    return "NavigationEffect_" + std::to_string(scene ? scene->gameObject()->GetInstanceID() : 0);
}

void NavigationEffect::Open(BaseScene* scene, Callback callback) {
    if (Missing(scene, callback)) return;
    engine::tween::Kill(Tag(scene));
    if (callback) callback();
}

void NavigationEffect::Show(BaseScene* scene, Callback callback) {
    if (Missing(scene, callback)) return;
    engine::tween::Kill(Tag(scene));
    EffectObject(scene)->SetActive(true);
    if (callback) callback();
}

void NavigationEffect::Hide(BaseScene* scene, Callback callback) {
    if (Missing(scene, callback)) return;
    engine::tween::Kill(Tag(scene));
    EffectObject(scene)->SetActive(false);
    if (callback) callback();
}

void NavigationEffect::Closed(BaseScene* scene, Callback callback) {
    if (Missing(scene, callback)) return;
    engine::tween::Kill(Tag(scene));
    // Taken before the callback, which may destroy the scene; the raw pointer could dangle
    // afterwards.
    engine::Ref<BaseScene> alive = scene;
    if (callback) callback();
    DestroySceneObject(alive.Get());
}

engine::tween::SequencePtr NavigationEffect::Begin(BaseScene* scene, bool tagged, const Callback& callback) {
    if (Missing(scene, callback)) return nullptr;
    // Finish switches input back on, except when the scene is to be destroyed.
    scene->SetCanvasGraphicRaycaster(false);
    const std::string tag = tagged ? Tag(scene) : std::string();
    // Must come before SetId: killing by tag afterwards would hit the new sequence too.
    if (tagged) engine::tween::Kill(tag);
    auto sequence = engine::tween::Sequence();
    sequence->SetUpdate(true)->SetTarget(scene);
    if (tagged) sequence->SetId(tag);
    return sequence;
}

void NavigationEffect::Finish(const engine::tween::SequencePtr& sequence, BaseScene* scene, Ending ending,
                              Callback cleanup, Callback callback) {
    engine::Ref<BaseScene> target = scene;
    sequence->OnComplete([target, ending, cleanup = std::move(cleanup), callback = std::move(callback)] {
        if (!target) return;
        if (cleanup) cleanup();
        // Each step may close or destroy the scene; the Ref tells.
        switch (ending) {
            case Ending::CallbackThenInput:
                if (callback) callback();
                if (BaseScene* s = target.Get()) s->SetCanvasGraphicRaycaster(true);
                break;
            // Input returns although the scene is now hidden, because the base Show would not
            // switch it back on.
            case Ending::InputThenCallback:
                if (BaseScene* s = target.Get()) s->SetCanvasGraphicRaycaster(true);
                if (callback) callback();
                break;
            case Ending::CallbackThenDestroy:
                if (callback) callback();
                DestroySceneObject(target.Get());
                break;
        }
    });
}

NavigationEffect::Callback NavigationEffect::ParkAtRest(engine::Transform* transform) {
    // A Ref, because the transform may be gone when the clean-up runs.
    engine::Ref<engine::Transform> parked = transform;
    return [parked] {
        if (engine::Transform* t = parked.Get()) {
            t->SetLocalPosition(engine::Vector3::zero());
            t->gameObject()->SetActive(false);
        }
    };
}
