#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "game/utility/DelayBehaviour.h"
#include "game/shell/SceneState.h"

class NavigationEffect;

// The root component of every screen and popup. The scene manager opens, hides, shows and closes
// it through transition effects and keeps the stacked scenes' canvases in drawing order.
//
// A scene's prefab builds a root object with the scene's component and a direct child named
// "Canvas" holding its UI canvas (with a GraphicRaycaster, so effects can switch its input off).
class BaseScene : public vantor::DelayBehaviour {
public:
    // Set by the scene asset: when this scene opens as a popup, the scene below is hidden.
    bool hideOtherPop = true;
    SceneState state = SceneState::Opening;
    // Loading completed (or not), 0.5 s after OnLoadCompeted.
    engine::Event<bool> OnLoad;
    // Raised when the scene object is destroyed.
    engine::Event<> OnClosed;
    engine::Event<SceneState> SceneStateChanged;
    // What the transition effects animate; unset, the scene's own root.
    engine::Ref<engine::Transform> SceneEffectTransform;

    // Stays visible when a popup opens over it, and needs no show effect when the popup closes.
    virtual bool IsStay() const { return isStay; }
    // Survives a Navigation.
    virtual bool IsFixed() const { return isFixed; }

    // The "Canvas" child's canvas (found once, then kept).
    engine::ui::Canvas* canvas();

    void SetSceneState(SceneState newState);
    virtual void OnSceneStateChanged(SceneState) {}
    virtual void SetLayer(const std::string& sortingLayerName, int order);
    // Every UI hit-testing component of the scene's tree on or off (the effects switch input off
    // while they animate).
    void SetCanvasGraphicRaycaster(bool enabled);
    void AddLoadListener(std::function<void(bool)> listener);
    void AddClosedListener(std::function<void()> listener);
    engine::Transform* GetSceneEffectTransform();
    virtual void OnLoadCompeted(bool completed);
    // Closes this scene through the scene manager: with a ScaleEffect unless forced, with
    // `effect` (or the manager's default) when forced.
    void closePopup(std::shared_ptr<NavigationEffect> effect = nullptr, bool force = false);

    // Keeps the canvas off until the end of the frame (once): from Awake when the canvas is
    // already built, else when the scene manager opens the scene.
    void HideCanvasForFirstFrame();

    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

protected:
    bool isStay = false;
    bool isFixed = false;

private:
    engine::Ref<engine::ui::Canvas> _canvas;
    bool canvasHidden_ = false;
};
