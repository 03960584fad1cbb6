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

    // Fills `out` from argv; on a bad or unknown argument returns the message to show with the usage.
    static std::optional<std::string> Parse(const std::vector<std::string>& args, CommandLine& out);
    static std::string Usage(const std::string& program);
};
