#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "EngineDemoScene.h"
#include "engine/backend/sdl/SdlPaths.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"

#ifndef JIGSAW_VERSION
#define JIGSAW_VERSION "dev"
#endif

namespace {

int Run(const CommandLine& cli) {
    using namespace engine;
    Log::SetMinLevel(cli.logLevel);

    std::string userDir = cli.userDir.empty() ? sdl::PrefPath("vantor", "jigsaw") : cli.userDir;
    if (userDir.empty() || !Paths::SetPersistentDataPath(userDir)) {
        Log::Error(Format("cannot use the user folder '{0}'", userDir));
        return 1;
    }
    if (!cli.dataDir.empty()) Paths::SetDataPath(cli.dataDir);
    PlayerPrefs::Open(Paths::persistentDataPath());

    RegisterEngineDemoScene();
    std::string scene = cli.scene.empty() ? "engine-demo" : cli.scene;
    {
        // Until the window exists every run is headless: simulated frames at 60 a second.
        World world(std::make_unique<FastForwardClock>(1.0 / 60.0));
        world.endOfFrameServices.push_back([] { PlayerPrefs::Tick(); });
        if (!world.LoadScene(scene)) return 1;

        int frames = cli.frames >= 0 ? cli.frames : 180;
        for (int i = 0; i < frames && !world.quitRequested(); ++i) world.Step();
        world.ApplicationQuit();
    }  // the world's teardown gives every object its OnDisable and OnDestroy
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string program = argc > 0 ? argv[0] : "jigsaw";
    CommandLine cli;
    if (auto error = CommandLine::Parse(args, cli)) {
        std::fprintf(stderr, "%s: %s\n%s", program.c_str(), error->c_str(), CommandLine::Usage(program).c_str());
        return 2;
    }
    if (cli.help) {
        std::fputs(CommandLine::Usage(program).c_str(), stdout);
        return 0;
    }
    if (cli.version) {
        std::printf("jigsaw %s\n", JIGSAW_VERSION);
        return 0;
    }
    return Run(cli);
}
