/*
 * Keeps the stack of screens, bottom at the front and top at the back, and moves each through its
 * states as it opens, is covered, is shown again and closes. Navigation swaps the screens that are
 * not fixed for a new bottom one, Popup adds on top, and Close takes one off and brings back the
 * one beneath. A move's starting state is set before its effect runs; the finishing state is set
 * by the effect's completion through a weak reference, since the screen may die meanwhile.
 * UpdateLayer derives the drawing order from stack positions.
 */
#include "game/shell/MySceneManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/render/SortingLayers.h"
#include "engine/storage/Resources.h"
#include "game/shell/ApplicationApp.h"
#include "game/shell/BackgroundController.h"
#include "game/shell/EscapeInputManager.h"
#include "game/shell/FadeEffect.h"
#include "game/shell/JoinEffect.h"
#include "game/shell/ScaleEffect.h"

namespace {

constexpr const char* kCloseKey = "CloseScene";

std::shared_ptr<NavigationEffect> DefaultClose() {
    return std::make_shared<JoinEffect>(JoinEffectDir::Top);
}

void SetInput(bool enabled) {
    if (engine::ui::EventSystem* es = ApplicationApp::currentEventSystem.Get()) es->SetEnabled(enabled);
}

// The completion of an effect that moves `scene` to `state`, if the scene still lives.
NavigationEffect::Callback Reach(BaseScene* scene, SceneState state) {
    engine::Ref<BaseScene> ref = scene;
    return [ref, state] {
        if (BaseScene* s = ref.Get()) s->SetSceneState(state);
    };
}

// A screen left behind leaves its pictures in the asset cache (every thumbnail the home grid
// showed, a game's picture): once its objects are gone, whatever nothing else holds goes, so game
// after game the process does not keep every picture it ever showed.
void ForgetUnusedAssets() {
    // Destroyed objects go at the end of the frame; the next frame's start comes after that.
    engine::MainThread::Post([] { engine::Resources::UnloadUnusedAssets(); });
}

}  // namespace

// The scene's own way out, here beside the operations it uses.
void BaseScene::closePopup(std::shared_ptr<NavigationEffect> effect, bool force) {
    // The caller's effect counts only with `force`; otherwise the popup scales away. A forced
    // close with a null effect gets the default slide from Close.
    MySceneManager::Get().Close(this, force ? std::move(effect) : std::make_shared<ScaleEffect>());
}

MySceneManager& MySceneManager::Get() {
    static MySceneManager manager;
    return manager;
}

// Only forgets the references: no screen is closed, destroyed or told of a state change.
void MySceneManager::Reset() {
    scenes.clear();
    alwayTopCanvas.Reset();
}

void MySceneManager::Prune() {
    std::erase_if(scenes, [](const engine::Ref<BaseScene>& s) { return !s; });
}

BaseScene* MySceneManager::Navigation(const std::string& className, const std::string& path,
                                      std::shared_ptr<NavigationEffect> effect) {
    auto prefab = vantor::LoaderUtility::Get()->GetAsset<engine::Prefab>(className, path);
    engine::GameObject* go = prefab ? engine::Instantiate(prefab, nullptr) : nullptr;
    if (!go) return nullptr;
    BaseScene* scene = go->GetComponent<BaseScene>();
    // Without a scene component the fresh copy could never be tracked or closed, so it is
    // destroyed here.
    if (!scene) {
        engine::Log::Error(path + " has no scene component");
        engine::Destroy(go);
        return nullptr;
    }
    return Navigation(go, scene, std::move(effect));
}

BaseScene* MySceneManager::Navigation(engine::GameObject* sceneObject, BaseScene* scene,
                                      std::shared_ptr<NavigationEffect> effect) {
    if (!scene) return nullptr;
    if (!effect) effect = std::make_shared<FadeEffect>();
    Prune();
    // The leaving screens are gathered first because the loop below erases from `scenes`, which
    // would upset a direct walk over it.
    std::vector<engine::Ref<BaseScene>> leaving;
    for (const auto& s : scenes)
        if (!s->IsFixed()) leaving.push_back(s);
    for (const auto& ref : leaving) {
        BaseScene* s = ref.Get();
        s->SetSceneState(SceneState::Closing);
        effect->Closed(s, [reach = Reach(s, SceneState::Closed)] {
            reach();
            ForgetUnusedAssets();
        });
        std::erase(scenes, ref);
    }
    ShowNewScene(sceneObject, scene, effect);
    // The new screen goes beneath any fixed ones that stayed: from [A, F] with F fixed, the result
    // is [new, F], and F is still the top.
    scenes.insert(scenes.begin(), engine::Ref<BaseScene>(scene));
    UpdateLayer(scene, false);
    return scene;
}

BaseScene* MySceneManager::Popup(engine::GameObject* sceneObject, BaseScene* scene,
                                 std::shared_ptr<NavigationEffect> effect, bool updateLayer, bool isHighest) {
    if (!scene) return nullptr;
    SetInput(false);
    if (!effect) effect = std::make_shared<ScaleEffect>();
    Prune();
    BaseScene* below = GetTopScene();
    if (scene->hideOtherPop && below) {
        // The size does not yet include the new popup, so below 2 means the screen underneath is
        // the base one. That screen, or one that stays, is marked hidden at once with no
        // animation.
        if (scenes.size() < 2 || below->IsStay()) {
            below->SetSceneState(SceneState::Hided);
        } else {
            below->SetSceneState(SceneState::Hiding);
            effect->Hide(below, Reach(below, SceneState::Hided));
        }
    }
    ShowNewScene(sceneObject, scene, effect);
    scenes.emplace_back(scene);
    BackgroundController::Get()->SetActive(scenes.size() > 1);
    if (updateLayer) UpdateLayer(scene, isHighest);
    return scene;
}

BaseScene* MySceneManager::ShowNewScene(engine::GameObject* sceneObject, BaseScene* scene,
                                        std::shared_ptr<NavigationEffect> effect) {
    if (sceneObject) sceneObject->transform()->SetAsLastSibling();
    scene->HideCanvasForFirstFrame();
    if (effect) {
        // The state is set before the effect starts, so an effect that completes inside Open still
        // leaves the scene Opened.
        scene->SetSceneState(SceneState::Opening);
        effect->Open(scene, Reach(scene, SceneState::Opened));
    } else {
        scene->SetSceneState(SceneState::Opened);
    }
    return scene;
}

void MySceneManager::Close(std::shared_ptr<NavigationEffect> effect, std::function<void()> callback) {
    Prune();
    // The last screen cannot be closed this way, so the stack never empties here.
    if (scenes.size() <= 1) return;
    if (!effect) effect = DefaultClose();
    BaseScene* top = scenes.back().Get();
    // Taken off before the effect runs, so GetTopScene below finds the screen underneath and a
    // second Close cannot pick this one again.
    scenes.pop_back();
    top->SetSceneState(SceneState::Closing);
    EscapeInputManager::Get()->AppendKey(kCloseKey);
    engine::Ref<BaseScene> closing = top;
    effect->Closed(top, [this, closing, callback = std::move(callback)] {
        if (BaseScene* s = closing.Get()) s->SetSceneState(SceneState::Closed);
        // Screens may have died or opened while the effect ran, so the backdrop is decided from
        // the count now, not from the count when the close began.
        Prune();
        BackgroundController::Get()->SetActive(scenes.size() > 1);
        EscapeInputManager::Get()->RemoveKey(kCloseKey);
        if (callback) callback();
    });
    BaseScene* newTop = GetTopScene();
    // Only a screen that was hidden, or is still hiding, gets a show animation. After popping C
    // from [A, B, C], a hidden B animates back; after popping B from [A, B], A is the base and
    // goes straight to Showed.
    if (scenes.size() < 2 || newTop->IsStay() ||
        (newTop->state != SceneState::Hiding && newTop->state != SceneState::Hided)) {
        newTop->SetSceneState(SceneState::Showed);
    } else {
        newTop->SetSceneState(SceneState::Showing);
        effect->Show(newTop, Reach(newTop, SceneState::Showed));
    }
    UpdateLayer(nullptr, false);
}

// Returns false for a null scene or one not on the stack. The top is passed to the other Close,
// which also shows the screen below.
bool MySceneManager::Close(BaseScene* scene, std::shared_ptr<NavigationEffect> effect,
                           std::function<void()>) {
    Prune();
    if (!scene) return false;
    auto it = std::find_if(scenes.begin(), scenes.end(), [scene](const auto& s) { return s.Get() == scene; });
    if (it == scenes.end()) return false;
    if (scene == GetTopScene()) {
        // Only the top scene has a scene below it to show again; the callback is not the top's.
        Close(std::move(effect), nullptr);
        return true;
    }
    // Taking a screen from beneath the top shows nothing new and leaves the layers alone: orders
    // 0, 5, 10 become 0, 10 until the next UpdateLayer.
    scenes.erase(it);
    if (!effect) effect = DefaultClose();
    EscapeInputManager::Get()->AppendKey(kCloseKey);
    scene->SetSceneState(SceneState::Closing);
    SetInput(false);
    engine::Ref<BaseScene> closing = scene;
    effect->Closed(scene, [closing] {
        EscapeInputManager::Get()->RemoveKey(kCloseKey);
        if (BaseScene* s = closing.Get()) s->SetSceneState(SceneState::Closed);
        SetInput(true);
    });
    return true;
}

// Works without looking at the stack, so the scene need not be on it. An entry it does have stays
// until a Prune after the scene has died.
void MySceneManager::ForceCloseScene(BaseScene* scene, std::shared_ptr<NavigationEffect> effect,
                                     std::function<void()>) {
    if (!scene) return;
    if (!effect) effect = DefaultClose();
    EscapeInputManager::Get()->AppendKey(kCloseKey);
    scene->SetSceneState(SceneState::Closing);
    engine::Ref<BaseScene> closing = scene;
    effect->Closed(scene, [closing] {
        EscapeInputManager::Get()->RemoveKey(kCloseKey);
        if (BaseScene* s = closing.Get()) s->SetSceneState(SceneState::Closed);
    });
}

BaseScene* MySceneManager::GetTopScene() const {
    // Dead references are skipped rather than erased, as a const method cannot prune.
    for (auto it = scenes.rbegin(); it != scenes.rend(); ++it)
        if (BaseScene* s = it->Get()) return s;
    return nullptr;
}

BaseScene* MySceneManager::GetDownScene() const {
    for (const auto& s : scenes)
        if (BaseScene* live = s.Get()) return live;
    return nullptr;
}

std::vector<BaseScene*> MySceneManager::GetScenes() const {
    std::vector<BaseScene*> out;
    for (const auto& s : scenes)
        if (BaseScene* live = s.Get()) out.push_back(live);
    return out;
}

// Counts live screens only, so it can be lower than the size of `scenes` between prunes.
int MySceneManager::Count() const {
    return static_cast<int>(GetScenes().size());
}

void MySceneManager::SetTopPopup(engine::ui::Canvas* canvas) {
    // Only stored here; UpdateLayer applies the order the next time it runs with two or more
    // screens.
    alwayTopCanvas = canvas;
}

void MySceneManager::UpdateLayer(BaseScene* sceneNewCall, bool isHighest) {
    const std::vector<std::string>& layers = engine::SortingLayers::Names();
    Prune();
    if (layers.size() < 2 || scenes.empty()) return;
    // Scene canvases draw in the eighth layer.
    const std::string& layer = layers[std::min<size_t>(7, layers.size() - 1)];
    const int n = static_cast<int>(scenes.size());
    if (n == 1) {
        BackgroundController::Get()->SetAnimation(false);
        scenes[0]->SetLayer(layer, 0);
        return;
    }
    // Steps of five leave room between screens. With three, they draw at 0, 5 and 10, the
    // always-on-top canvas at 16 and a highest popup at 17.
    for (int i = 0; i < n; ++i) scenes[static_cast<size_t>(i)]->SetLayer(layer, i * 5);
    if (engine::ui::Canvas* top = alwayTopCanvas.Get()) {
        top->SetSortingLayerName(layer);
        top->sortingOrder = n * 5 + 1;
    }
    if (sceneNewCall && isHighest) sceneNewCall->SetLayer(layer, n * 5 + 2);
    BackgroundController* backdrop = BackgroundController::Get();
    backdrop->SetAnimation(true);
    // Order 4 puts the backdrop over the base screen at 0 and under the first popup at 5.
    backdrop->SetLayer(layer, 4);
}
