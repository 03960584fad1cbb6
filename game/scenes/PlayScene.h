#pragma once

#include <string>
#include <vector>

// What the development scene opens.
struct PlayOptions {
    std::string fileName = "1_1";
    int sizeIndex = 0;
    bool rotate = false;
    bool multiselect = false;
    // Pieces drag themselves from the tray to their places (headless runs, demos).
    bool autoplay = false;
};

class GameplayController;
class ImageData;
namespace engine {
class GameObject;
class Transform;
}  // namespace engine

// The gameplay scene's asset ("Scenes/GameplayController": the board, its camera and the play
// screen) and the ways to it: `Open` fills the selection's hand-over for a packaged picture and
// navigates there (`jigsaw --play <fileName> --pieces N [--rotate] [--multiselect]`).
class PlayScene {
public:
    static constexpr const char* kPath = "Scenes/GameplayController";

    // Whether a packaged picture has this name (letters, digits, '_' and '-' only: a name never
    // reaches outside the packaged pictures).
    static bool HasPicture(const std::string& fileName);
    // Size index of a piece count (36, 64, 100, 144, 225, 400), or -1.
    static int SizeIndexOfPieces(int pieces);
    static void Register();
    // The scene's object tree under `parent` (the prefab's builder). It reads the hand-over from
    // the resource manager and the options from the preferences, as it does when the selection
    // scene opens it.
    static engine::GameObject* Build(engine::Transform* parent);
    // The hand-over for a packaged picture; false (logged) when there is none of that name.
    static bool HandOver(const PlayOptions& options);
    // The hand-over, then the scene through the scene manager with two suggested next pictures.
    static GameplayController* Open(const PlayOptions& options);
    // The two pictures after `after` in the catalog that are packaged.
    static std::vector<ImageData> Suggestions(const std::string& after);
};
