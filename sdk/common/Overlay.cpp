/*
 * Creates the services' shared canvas on first request and hands the same one out while it lives.
 * The Overlay component beside it checks every frame that some event system is current and
 * supplies one of its own when none is.
 */
#include "sdk/common/Overlay.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIObject.h"

namespace sdk {

namespace {
engine::Ref<engine::ui::Canvas>& Current() {
    static engine::Ref<engine::ui::Canvas> canvas;
    return canvas;
}
}  // namespace

bool Overlay::Exists() {
    return static_cast<bool>(Current());
}

engine::ui::Canvas* Overlay::Canvas() {
    if (engine::ui::Canvas* c = Current().Get()) return c;
    engine::GameObject* go = engine::ui::CreateUI("ServicesOverlay");
    engine::DontDestroyOnLoad(go);
    auto* canvas = go->AddComponent<engine::ui::Canvas>();
    canvas->SetSortingLayerName("Overlay");
    canvas->sortingOrder = kSortingOrder;
    // The banner draws in the strip it keeps the scenes out of.
    canvas->fullScreen = true;
    auto* scaler = go->AddComponent<engine::ui::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    // Run by hand once, so an event system is current before the first regular update.
    go->AddComponent<Overlay>()->Update();
    canvas->ForceUpdateLayout();
    Current() = canvas;
    return canvas;
}

void Overlay::Update() {
    if (engine::ui::EventSystem::current()) return;
    if (!ownEventSystem_) {
        engine::GameObject* es = engine::GameObject::Create("ServicesEventSystem", transform());
        es->AddComponent<engine::ui::EventSystem>();
        ownEventSystem_ = es;
    } else {
        // Enabling again makes it current once a scene's own has gone.
        ownEventSystem_->SetActive(false);
        // Reached only when nothing is current, so a scene's own event system is not displaced
        // while it is current.
        ownEventSystem_->SetActive(true);
    }
}

}  // namespace sdk
