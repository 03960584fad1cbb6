#pragma once

#include <string>

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The classic cut mode's scene asset ("Scenes/ClassicScene"): the table and its camera, the
// Jigsaw game with the picture ClassicScene::requestedPicture names, and the screen over it (top
// bar with the way back, the picture's title and the pieces in place; the play button and the
// "solved" badge at the bottom). The layout follows the picture: ClassicLayout once the table is
// laid. Also the engine scene "classic-curves", the development views of the edge templates.
class ClassicSceneBuilder {
public:
    // What `jigsaw --scene` names to open this mode.
    static constexpr const char* kSceneName = "classic";
    static constexpr const char* kCurvesScene = "classic-curves";

    // Registers the scene asset and the development scene (again is harmless).
    static void Register();
    static engine::GameObject* Build(engine::Transform* parent);
};
