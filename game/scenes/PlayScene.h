#pragma once

#include <string>

// What the development scene opens.
struct PlayOptions {
    std::string fileName = "1_1";
    int sizeIndex = 0;
    bool rotate = false;
    bool multiselect = false;
    // Pieces drag themselves from the tray to their places (headless runs, demos).
    bool autoplay = false;
};

// The development scene that opens a packaged picture straight on a board:
// `jigsaw --play <fileName> --pieces N [--rotate] [--multiselect]`.
class PlayScene {
public:
    static inline PlayOptions options;

    static constexpr const char* kSceneName = "play";

    // Whether a packaged picture has this name (letters, digits, '_' and '-' only: a name never
    // reaches outside the packaged pictures).
    static bool HasPicture(const std::string& fileName);
    // Size index of a piece count (36, 64, 100, 144, 225, 400), or -1.
    static int SizeIndexOfPieces(int pieces);
    static void Register();
    // Builds the scene into the current world (the registered scene calls it).
    static void Build();
};
