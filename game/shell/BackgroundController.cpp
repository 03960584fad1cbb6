/*
 * Creates the shared backdrop on demand, fades its image and orders its canvases. Get returns the
 * one held in the static controller, or builds an inactive one that outlives scene loads.
 * SetAnimation replaces a fade in progress, and applies the active flag when the new fade
 * completes.
 */
#include "game/shell/BackgroundController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Screen.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiTweens.h"
#include "game/resources/LoaderUtility.h"

BackgroundController* BackgroundController::Get() {
    // The Ref reads as null once the backdrop is destroyed, so the next call builds a new one.
    if (BackgroundController* live = controller.Get()) return live;
    auto prefab = vantor::LoaderUtility::Get()->GetAsset<engine::Prefab>("Scenes/SceneBackground");
    engine::GameObject* go = prefab ? engine::Instantiate(prefab, nullptr) : nullptr;
    BackgroundController* found = go ? go->GetComponent<BackgroundController>() : nullptr;
    if (!found) {
        // Never without one: a plain backdrop keeps the popups' order working.
        if (go) engine::Destroy(go);
        engine::Log::Error("Scenes/SceneBackground has no BackgroundController; using a plain backdrop");
        go = engine::GameObject::Create("SceneBackground");
        found = go->AddComponent<BackgroundController>();
    }
    // By now go is set on both paths, either the prefab's copy or the plain object made above.
    go->SetActive(false);
    engine::DontDestroyOnLoad(go);
    controller = found;
    return found;
}

// Compares the height with 0.5625 of the width. 1920 x 1080 sits exactly on the limit and takes
// 0.61 s; 1600 x 1200 takes 0.61 * 1200 / 900, about 0.81 s. The width test keeps a zero width out
// of the division.
float BackgroundController::FadeDuration(int screenWidth, int screenHeight) {
    constexpr float kBase = 0.61f, kWide = 0.5625f;
    const float w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    return h > kWide * w && w > 0 ? kBase * h / (kWide * w) : kBase;
}

void BackgroundController::SetActive(bool active) {
    gameObject()->SetActive(active);
}

void BackgroundController::SetAnimation(bool active) {
    // An earlier fade still running would fight the new one over the same alpha.
    if (tweener && tweener->IsActive()) tweener->Kill();
    tweener.reset();
    engine::ui::Image* image = Background.Get();
    // With no image there is nothing to fade, so the final state applies at once; the plain
    // backdrop made by Get takes this path.
    if (!image) {
        SetActive(active);
        return;
    }
    engine::Ref<BackgroundController> self = this;
    tweener = engine::tween::DOFade(image, active ? 0.7f : 0.f,
                                    FadeDuration(engine::Screen::width, engine::Screen::height))
                  ->SetUpdate(true)
                  ->OnComplete([self, active] {
                      if (BackgroundController* b = self.Get()) b->SetActive(active);
                  });
}

void BackgroundController::SetLayer(const std::string& sortingLayerName, int sortingOrder) {
    for (engine::ui::Canvas* c : GetComponentsInChildren<engine::ui::Canvas>(true)) {
        c->SetSortingLayerName(sortingLayerName);
        c->sortingOrder = sortingOrder;
    }
}

void BackgroundController::OnDestroy() {
    // Only the registered backdrop clears the reference, so destroying a second copy does not
    // unregister the live one.
    if (controller.Get() == this) controller.Reset();
}
