/*
 * Carries what scenes share: finding and ordering the canvas, hiding it for the first frame,
 * announcing state changes and telling listeners about loading and closing. Work put off to a
 * later moment holds Refs or reads a static one, and checks it before use, because the scene or
 * canvas may be gone by then.
 */
#include "game/shell/BaseScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Wait.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/shell/ApplicationApp.h"

// A failed search is not remembered, so a canvas built after Awake is still found by a later call.
engine::ui::Canvas* BaseScene::canvas() {
    if (engine::ui::Canvas* c = _canvas.Get()) return c;
    if (engine::Transform* child = transform()->Find("Canvas"))
        _canvas = child->gameObject()->GetComponent<engine::ui::Canvas>();
    return _canvas.Get();
}

void BaseScene::Awake() {
    HideCanvasForFirstFrame();
}

void BaseScene::HideCanvasForFirstFrame() {
    // A new scene never shows a half-built first frame.
    if (canvasHidden_) return;
    engine::ui::Canvas* c = canvas();
    // Leaves before the flag is set: a call made too early, with no canvas yet, must not use up
    // the one hiding a scene gets.
    if (!c) return;
    canvasHidden_ = true;
    c->gameObject()->SetActive(false);
    engine::Ref<engine::GameObject> canvasObject = c->gameObject();
    DelayDo(waitForEndOfFrame(), [canvasObject] {
        if (engine::GameObject* go = canvasObject.Get()) go->SetActive(true);
    });
}

void BaseScene::SetSceneState(SceneState newState) {
    // Stored before anyone is told, so a listener that reads state sees the new value. Listeners
    // run before the scene's own hook.
    state = newState;
    SceneStateChanged.Invoke(newState);
    OnSceneStateChanged(newState);
    // UI input comes back 0.1 s after a scene enters Opening; the other states do not touch it
    // here.
    if (newState == SceneState::Opening)
        InVokeDelay(
            [] {
                if (engine::ui::EventSystem* es = ApplicationApp::currentEventSystem.Get())
                    es->SetEnabled(true);
            },
            0.1f);
}

void BaseScene::SetLayer(const std::string& sortingLayerName, int order) {
    engine::ui::Canvas* c = canvas();
    if (!c) return;
    c->SetSortingLayerName(sortingLayerName);
    c->sortingOrder = order;
}

void BaseScene::SetCanvasGraphicRaycaster(bool enabled) {
    for (engine::ui::GraphicRaycaster* r : GetComponentsInChildren<engine::ui::GraphicRaycaster>(true))
        r->SetEnabled(enabled);
}

void BaseScene::AddLoadListener(std::function<void(bool)> listener) {
    if (listener) OnLoad.AddListener(std::move(listener));
}

void BaseScene::AddClosedListener(std::function<void()> listener) {
    if (listener) OnClosed.AddListener(std::move(listener));
}

engine::Transform* BaseScene::GetSceneEffectTransform() {
    // Read through the Ref each time, so if the effect object is destroyed the effects fall back
    // to the scene's root.
    engine::Transform* t = SceneEffectTransform.Get();
    return t ? t : transform();
}

void BaseScene::OnLoadCompeted(bool completed) {
    engine::Ref<BaseScene> self = this;
    DelayDo(engine::WaitForSeconds(0.5), [self, completed] {
        if (BaseScene* scene = self.Get()) scene->OnLoad.Invoke(completed);
    });
}

void BaseScene::OnDestroy() {
    SceneStateChanged.RemoveAllListeners();
    OnLoad.RemoveAllListeners();
    // Raised before its list is emptied, as the other order would notify nobody.
    OnClosed.Invoke();
    OnClosed.RemoveAllListeners();
}

// Emptied early so that a destroy during shutdown raises OnClosed to no listeners.
void BaseScene::OnApplicationQuit() {
    OnLoad.RemoveAllListeners();
    OnClosed.RemoveAllListeners();
}
