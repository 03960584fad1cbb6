#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The home screen's asset ("Scenes/SelectImageScene"): the picture library with its carousel,
// category strip and grid, the tab bar, the preview with the piece-count picker, the unlock and
// watch-a-video dialogs, and the panels of the other tabs, all wired to SelectImageScene.
class HomeScene {
public:
    static void Register();
    static engine::GameObject* Build(engine::Transform* parent);
};
