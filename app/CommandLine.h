#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Log.h"

// What the player or a script asked for on the command line.
struct CommandLine {
    bool help = false;
    bool version = false;
    bool headless = false;
    int frames = -1;  // run this many frames then quit; -1 runs until quit
    std::string userDir;
    std::string dataDir;
    std::string scene;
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

    static constexpr int kPieceCounts[6] = {36, 64, 100, 144, 225, 400};

    // Fills `out` from argv; on a bad or unknown argument returns the message to show with the usage.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
    static std::string Usage(const std::string& program);
};
