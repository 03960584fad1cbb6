#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Canvas.h"
#include "game/resources/LoaderUtility.h"
#include "game/shell/BaseScene.h"
#include "game/shell/NavigationEffect.h"
#include "game/utility/TypeName.h"

// The stack of open scenes: the bottom one is the current screen, the ones above are popups.
// `Navigation` replaces every scene that is not fixed with a new screen, `Popup` stacks a scene on
// top behind the dimming backdrop, `Close` takes the top one away. Main thread only.
//
// Scene assets are prefabs registered under "Scenes/<Class>" (screens) and "Scenes/Pops/<Class>"
// (popups), fetched through the asset loader under the class's name as group.
class MySceneManager {
public:
    static MySceneManager& Get();

    // Loads and opens a screen; none (and nothing changes) when the asset is missing.
    template <class T>
    T* Navigation(const std::string& path, std::shared_ptr<NavigationEffect> effect = nullptr) {
        engine::GameObject* go = Instantiate<T>(path);
        return go ? static_cast<T*>(Navigation(go, ComponentOf<T>(go), std::move(effect))) : nullptr;
    }
    // Loads and opens a popup on top; none (and nothing changes) when the asset is missing.
    template <class T>
    T* Popup(const std::string& path, std::shared_ptr<NavigationEffect> effect = nullptr,
             bool updateLayer = true, bool highest = false) {
        engine::GameObject* go = Instantiate<T>(path);
        return go ? static_cast<T*>(Popup(go, ComponentOf<T>(go), std::move(effect), updateLayer, highest))
                  : nullptr;
    }

    // The same by class name, for a scene whose class this code does not know.
    BaseScene* Navigation(const std::string& className, const std::string& path,
                          std::shared_ptr<NavigationEffect> effect = nullptr);
    BaseScene* Navigation(engine::GameObject* sceneObject, BaseScene* scene,
                          std::shared_ptr<NavigationEffect> effect);
    BaseScene* Popup(engine::GameObject* sceneObject, BaseScene* scene,
                     std::shared_ptr<NavigationEffect> effect, bool updateLayer, bool isHighest);
    BaseScene* ShowNewScene(engine::GameObject* sceneObject, BaseScene* scene,
                            std::shared_ptr<NavigationEffect> effect);

    // Closes the top scene; with one scene or none it does nothing (and never runs `callback`).
    void Close(std::shared_ptr<NavigationEffect> effect = nullptr, std::function<void()> callback = nullptr);
    // Closes a given scene; false when it is not open.
    bool Close(BaseScene* scene, std::shared_ptr<NavigationEffect> effect = nullptr,
               std::function<void()> callback = nullptr);
    // Runs the close effect on a scene without touching the list.
    void ForceCloseScene(BaseScene* scene, std::shared_ptr<NavigationEffect> effect = nullptr,
                         std::function<void()> callback = nullptr);

    BaseScene* GetTopScene() const;
    BaseScene* GetDownScene() const;
    std::vector<BaseScene*> GetScenes() const;
    int Count() const;
    void SetTopPopup(engine::ui::Canvas* canvas);
    void UpdateLayer(BaseScene* sceneNewCall, bool isHighest);

    // Forgets every scene (a new run, or a test's new world).
    void Reset();

private:
    template <class T>
    engine::GameObject* Instantiate(const std::string& path) {
        auto prefab = vantor::LoaderUtility::Get()->GetAsset<engine::Prefab>(vantor::TypeName<T>(), path);
        return prefab ? engine::Instantiate(prefab, nullptr) : nullptr;
    }
    template <class T>
    static BaseScene* ComponentOf(engine::GameObject* go) {
        T* scene = go->GetComponent<T>();
        return scene ? scene : go->AddComponent<T>();
    }
    // Drops scenes whose objects are gone.
    void Prune();

    engine::Ref<engine::ui::Canvas> alwayTopCanvas;
    std::vector<engine::Ref<BaseScene>> scenes;
};
