/*
 * Start runs a linear colour tween whose completion destroys the object, and OnDestroy kills the
 * tween if the object goes first.
 */
#include "game/shell/FadeAndDestroy.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/SpriteTweens.h"

void FadeAndDestroy::Start() {
    engine::SpriteRenderer* renderer = GetComponent<engine::SpriteRenderer>();
    // The completion holds this weak reference rather than a raw pointer, so it finds null if the
    // object has already gone.
    engine::Ref<engine::GameObject> go = gameObject();
    if (!renderer) {
        engine::Log::Warning("FadeAndDestroy: " + gameObject()->name + " has no sprite renderer to fade");
        engine::Destroy(gameObject());
        return;
    }
    fade_ = engine::tween::DOColor(renderer, engine::Color(1, 1, 1, 0), kDuration)
                ->SetEase(engine::tween::Ease::Linear)
                ->OnComplete([go] {
                    if (engine::GameObject* done = go.Get()) engine::Destroy(done);
                });
}

void FadeAndDestroy::OnDestroy() {
    if (fade_ && fade_->IsActive()) fade_->Kill();
    fade_.reset();
}
