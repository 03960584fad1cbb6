#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputEvent.h"

// What the player or a script asked for on the command line.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    int frames = -1;  // run this many frames then quit; -1 runs until quit
    std::string userDir;
    std::string dataDir;
    std::string scene;
    // With --scene classic: the picture of the classic cut mode (a name under Images/Jigsaw).
    std::string picture;
    std::string screenshot;   // written after the last frame
    int width = 540, height = 960;
    bool sizeGiven = false;
    bool fullscreen = false;
    bool noSound = false;
    engine::LogLevel logLevel = engine::LogLevel::Info;
    // Straight onto a board: the packaged picture, its piece count and the play options.
    std::string play;
    int pieces = 36;
    bool piecesGiven = false;
    bool rotate = false;
    bool multiselect = false;
    bool autoplay = false;
    // Games the whole-flow autoplay plays before quitting.
    int games = 1;
    bool gamesGiven = false;
    // Picks the autoplay's pictures and piece counts: another seed, other games.
    unsigned autoplaySeed = 1;
    bool autoplaySeedGiven = false;
    // The game's own flow: straight to the picture selection, and the language of its texts.
    bool skipIntro = false;
    // Keys pressed by the run itself at given frames (screenshots of a popup, scripted demos).
    struct KeyPress {
        engine::KeyCode key;
        int frame;
    };
    std::vector<KeyPress> presses;
    std::string lang;  // "en" or "vi"; empty keeps the stored choice
    // Picture files to add to the player's photos before the game starts.
    std::vector<std::string> imports;

    // The local outside services: how the ads network, consent, remote configuration and the
    // content loader behave in this run (unset values keep the settings files' or the defaults).
    struct Services {
        bool offline = false;
        bool consentRequired = false;
        bool consentReset = false;
        std::string remoteConfig;           // a JSON file or an http(s) address
        std::optional<double> remoteConfigThrottle;  // seconds the server throttles fetches for
        std::string remoteConfigDependency;  // what the service's dependency check answers
        std::string contentUrl;             // http(s) base address of the remote pictures
        std::optional<double> adsFill, adsLatency, adsVideo, adsCloseDelay, adsShowFail;
        std::optional<unsigned long long> adsSeed;
        int playedCount = -1;               // sets the completed-pictures count the ads follow
    } services;


    // The scene name that opens the classic cut mode.
    static constexpr const char* kClassicScene = "classic";

    // Fills `out` from argv; on a bad or unknown argument returns the message to show with the usage.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
    static std::string Usage(const std::string& program);

private:
    // One of the services' flags at args[i] (moving i past its value); `known` is false when
    // args[i] is not one of them.
    static std::optional<std::string> ParseServiceFlag(const std::vector<std::string>& args, size_t& i,
                                                       Services& out, bool& known);
};
