#pragma once

// The game's own flow: the engine scenes "Start" (GameApp, which loads "Jigsaw") and "Jigsaw"
// (the application with its event system and the online services), and the scene assets of the
// start-up: "Scenes/AppStartScene", "Scenes/WellcomeScene", "Scenes/SceneBackground".
class StartScenes {
public:
    static constexpr const char* kFirstScene = "Start";
    static void Register();
};
