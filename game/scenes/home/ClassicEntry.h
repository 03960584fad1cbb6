#pragma once

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

class SelectImageScene;

// The home screen's way into the classic cut mode: a banner card in the library list, under the
// mystery banner, that opens a chooser of the classic pictures over the screen (the picture of
// the saved game marked as in progress); a picture opens the mode's scene.
class ClassicEntry {
public:
    // Adds the banner to the scene's library list and the chooser to `canvas`; returns the
    // chooser (hidden).
    static engine::GameObject* Build(SelectImageScene* scene, engine::Transform* canvas);
    // Shows the chooser built by Build, loading the pictures the first time.
    static void ShowChooser(engine::GameObject* chooser);
};
