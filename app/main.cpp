#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "CommandLine.h"
#include "EngineDemoScene.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioResources.h"
#include "engine/audio/sdl/OpenBestAudioDevice.h"
#include "engine/backend/Backend.h"
#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/backend/sdl/SdlPaths.h"
#include "engine/backend/sdl/SdlWindowBackend.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/ImageResources.h"
#include "engine/render/RenderPipeline.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/progress/PlayerDataStore.h"
#include "game/classic/ClassicPictures.h"
#include "game/classic/ClassicScene.h"
#include "game/scenes/FlowAutoplay.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/classic/ClassicSceneBuilder.h"
#include "game/scenes/home/HomeScene.h"
#include "game/resources/LanguageManage.h"
#include "game/resources/PhotoLibrary.h"
#include "game/scenes/StartScenes.h"
#include "game/scenes/UiGalleryScene.h"
#include "game/scenes/skin/WindowSides.h"
#include "game/shell/ApplicationApp.h"
#include "game/shell/WellcomeScene.h"
#include "game/play/GameplayController.h"
#include "game/play/PlayLayers.h"
#include "game/services/Deployment.h"
#include "game/services/OnlineServices.h"
#include "sdk/LocalServices.h"
#include "game/utility/PlatformUtility.h"

#ifndef JIGSAW_VERSION
#define JIGSAW_VERSION "dev"
#endif

namespace {

using namespace engine;

// The local outside services, set up from the user folder's settings and the command line.
// False (with the reason printed) for a setting the services cannot take.
bool StartServices(const CommandLine& cli, const std::string& userDir) {
    const CommandLine::Services& flags = cli.services;
    Application::internetReachability =
        flags.offline ? NetworkReachability::NotReachable : NetworkReachability::ReachableViaLocalAreaNetwork;
    if (flags.playedCount >= 0) PlayerPrefs::SetInt("PlayedCount", flags.playedCount);

    sdk::LocalServiceSettings settings = sdk::LocalServiceSettings::ForUserFolder(userDir);
    sdk::ads::LocalAdsSettings& ads = settings.ads;
    if (flags.adsFill) ads.fillRate = *flags.adsFill;
    if (flags.adsLatency) ads.latencySeconds = *flags.adsLatency;
    if (flags.adsVideo) ads.videoSeconds = *flags.adsVideo;
    if (flags.adsCloseDelay) ads.interstitialCloseDelaySeconds = *flags.adsCloseDelay;
    if (flags.adsShowFail) ads.showFailureRate = *flags.adsShowFail;
    if (flags.adsSeed)
        ads.seed = *flags.adsSeed;
    else if (cli.headless && ads.seed == 0)
        ads.seed = 20261226u;  // headless runs repeat exactly
    const Deployment deployment = Deployment::LoadPackaged();
    if (ads.applicationId.empty()) ads.applicationId = deployment.applicationId;
    settings.consent.required = flags.consentRequired;
    settings.consent.resetOnStart = flags.consentReset;
    settings.remoteConfig.source = flags.remoteConfig;
    if (flags.remoteConfigThrottle) settings.remoteConfig.throttleSeconds = *flags.remoteConfigThrottle;
    if (!flags.remoteConfigDependency.empty() &&
        !sdk::remoteconfig::ParseDependencyStatus(flags.remoteConfigDependency, settings.remoteConfig.dependencyStatus)) {
        std::fprintf(stderr, "jigsaw: --remote-config-dependency: unknown status '%s'\n",
                     flags.remoteConfigDependency.c_str());
        return false;
    }
    settings.content.baseUrl = flags.contentUrl;
    OnlineServices::Install(sdk::CreateLocalServices(settings));
    return true;
}

// --import: each file into the player's photos, a line for each on the standard output. Returns
// how many were refused.
int ImportPhotos(const std::vector<std::string>& files) {
    int refused = 0;
    for (const std::string& file : files) {
        const PhotoLibrary::ImportResult result = PhotoLibrary::Shared().ImportFile(file);
        if (result.ok()) {
            std::printf("imported %s as %s\n", file.c_str(), result.id.c_str());
        } else {
            ++refused;
            std::printf("refused %s: %s\n", file.c_str(), result.detail.c_str());
        }
    }
    std::fflush(stdout);
    return refused;
}

// An installed game keeps its assets in <prefix>/share/jigsaw beside <prefix>/bin, wherever the
// prefix is; a build tree keeps them next to the executable, which the engine finds by itself.
std::string InstalledAssetFolder() {
    const std::string exe = Paths::ExecutableFolder();
    if (exe.empty() || FileSystem::IsFolder(FileSystem::Combine(exe, "assets"))) return "";
    const std::string installed = (std::filesystem::path(exe).parent_path() / "share" / "jigsaw").string();
    return FileSystem::IsFolder(installed) ? installed : "";
}

std::unique_ptr<Backend> OpenBackend(const CommandLine& cli) {
    if (cli.headless) return sdl::SdlHeadlessBackend::Create(cli.width, cli.height);
    sdl::WindowOptions options;
    options.width = cli.width;
    options.height = cli.height;
    options.fullscreen = cli.fullscreen;
    options.title = "Jigsaw";
    options.iconFile = FileSystem::Combine(Paths::dataPath(), "Icons/jigsaw_64.png");
    return sdl::SdlWindowBackend::Create(options);
}

int Run(const CommandLine& cli) {
    Log::SetMinLevel(cli.logLevel);
    PlayLayers::Install();

    std::string userDir = cli.userDir.empty() ? sdl::PrefPath("vantor", "jigsaw") : cli.userDir;
    // The file helpers tell the player's files apart by where they lie: the folder is named in full.
    if (!userDir.empty()) {
        std::error_code ec;
        const auto full = std::filesystem::absolute(userDir, ec);
        if (!ec) userDir = full.string();
    }
    if (userDir.empty() || !Paths::SetPersistentDataPath(userDir)) {
        Log::Error(Format("cannot use the user folder '{0}'", userDir));
        return 1;
    }
    if (!cli.dataDir.empty())
        Paths::SetDataPath(cli.dataDir);
    else if (const std::string installed = InstalledAssetFolder(); !installed.empty())
        Paths::SetDataPath(installed);

    std::unique_ptr<Backend> backend = OpenBackend(cli);
    if (!backend) {
        std::fprintf(stderr, "jigsaw: cannot open %s (no display?); try --headless\n",
                     cli.headless ? "the headless renderer" : "a window");
        return 1;
    }
    sdl::InstallSdlImageCodec();
    RegisterImageResources();
    Audio::SetDevice(OpenBestAudioDevice(!cli.headless && !cli.noSound));
    RegisterAudioResources();
    PlayerPrefs::Open(Paths::persistentDataPath());
    if (!StartServices(cli, userDir)) return 2;
    if (!cli.imports.empty()) {
        const int refused = ImportPhotos(cli.imports);
        // A script that only imports gets its answer at once.
        if (cli.headless && cli.frames == 0) {
            OnlineServices::Uninstall();
            PlayerPrefs::Close();
            Audio::Shutdown();
            return refused > 0 ? 3 : 0;
        }
    }
    if (!cli.lang.empty())
        vantor::LanguageManage::Get().SelectLanguage(static_cast<int>(
            cli.lang == "vi" ? vantor::SystemLanguage::Vietnamese : vantor::SystemLanguage::English));

    // Headless runs repeat exactly; a player's game differs from run to run.
    Random::InitState(cli.headless ? 20261223u
                                   : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    RegisterEngineDemoScene();
    RegisterUiGalleryScene();
    PlayScene::Register();
    HomeScene::Register();
    ClassicSceneBuilder::Register();
    StartScenes::Register();
    // The screens are portrait: a landscape or square window shows them in a column of it.
    WindowSides::Apply();
    ApplicationApp::skipIntro = cli.skipIntro;
    std::string scene = cli.scene.empty() ? StartScenes::kFirstScene : cli.scene;
    static_assert(std::string_view(CommandLine::kClassicScene) == ClassicSceneBuilder::kSceneName);
    if (cli.scene == CommandLine::kClassicScene) {
        if (!cli.picture.empty() && !ClassicPictures::Has(cli.picture)) {
            std::fprintf(stderr, "jigsaw: no classic picture named '%s' (see %s/%s)\n", cli.picture.c_str(),
                         Paths::dataPath().c_str(), ClassicPictures::kFolder);
            return 2;
        }
        // The game's own flow, opening the classic mode instead of the logo: its way back leads
        // to the home screen.
        ApplicationApp::firstScene = [picture = cli.picture] { ClassicScene::Open(picture); };
        scene = StartScenes::kFirstScene;
    }
    // Set when the board asked for cannot be opened: the run then ends at once and says so.
    bool failed = false;
    if (!cli.play.empty()) {
        if (!PlayScene::HasPicture(cli.play)) {
            std::fprintf(stderr, "jigsaw: no packaged picture named '%s' (see %s/Sprites and %s/content)\n",
                         cli.play.c_str(), Paths::dataPath().c_str(), Paths::dataPath().c_str());
            return 2;
        }
        PlayOptions options;
        options.fileName = cli.play;
        options.sizeIndex = PlayScene::SizeIndexOfPieces(cli.pieces);
        options.rotate = cli.rotate;
        options.multiselect = cli.multiselect;
        options.autoplay = cli.autoplay;
        // The game's own flow, opening this board through the scene manager instead of the logo.
        ApplicationApp::firstScene = [options, &failed] {
            if (PlayScene::Open(options)) return;
            failed = true;
            vantor::PlatformUtility::QuitApplication();
        };
    }
    const bool flowAutoplay = cli.autoplay && cli.play.empty();
    // The whole-flow autoplay ends the run itself once its games are played.
    int frames = cli.frames >= 0 ? cli.frames : (cli.headless && !flowAutoplay ? 600 : -1);
    {
        // Headless frames are simulated at 60 a second as fast as the machine goes.
        std::unique_ptr<Clock> clock;
        if (cli.headless)
            clock = std::make_unique<FastForwardClock>(1.0 / 60.0);
        else
            clock = std::make_unique<RealClock>();
        World world(std::move(clock));
        bool quit = false;
        vantor::PlatformUtility::SetQuitHandler([&world] { world.RequestQuit(); });
        RenderPipeline pipeline;
        world.renderPhase = [&] { pipeline.Render(backend->device()); };
        world.endOfFrameServices.push_back([] { PlayerDataStore::Tick(); });
        world.endOfFrameServices.push_back([] { PlayerPrefs::Tick(); });
        if (!world.LoadScene(scene)) return 1;
        double engineMsTotal = 0;
        if (flowAutoplay) {
            GameObject* player = GameObject::Create("FlowAutoplay");
            DontDestroyOnLoad(player);
            auto* autoplay = player->AddComponent<FlowAutoplay>();
            autoplay->games = cli.games;
            autoplay->seed = cli.autoplaySeed;
            if (cli.piecesGiven) autoplay->sizeIndex = PlayScene::SizeIndexOfPieces(cli.pieces);
            FlowAutoplay::engineMilliseconds = [&engineMsTotal] { return engineMsTotal; };
        }

        using steady = std::chrono::steady_clock;
        const int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
        const auto frameBudget = std::chrono::microseconds(1'000'000 / fps);
        double stepMs = 0, rasterMs = 0;
        int stepped = 0;
        for (int i = 0; (frames < 0 || i < frames) && !quit; ++i) {
            auto frameStart = steady::now();
            if (!backend->PumpEvents(world)) break;
            if (backend->isPaused()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                continue;
            }
            for (const CommandLine::KeyPress& press : cli.presses)
                if (press.frame == i) InputSimulator::KeyPress(press.key);
            world.Step();
            engineMsTotal += std::chrono::duration<double, std::milli>(steady::now() - frameStart).count() -
                             pipeline.lastStats().rasterMs;
            // The first frames build the scene and fill caches; the steady state is what counts.
            if (i >= 10) {
                stepMs += std::chrono::duration<double, std::milli>(steady::now() - frameStart).count();
                rasterMs += pipeline.lastStats().rasterMs;
                ++stepped;
            }
            quit = world.quitRequested();
            // vsync paces the window on most machines; this keeps 60 a second where it does not.
            if (!backend->isHeadless()) {
                auto spent = steady::now() - frameStart;
                if (spent < frameBudget) std::this_thread::sleep_for(frameBudget - spent);
            }
        }
        if (stepped > 0)
            Log::Info(Format("{0}: {1} frames, engine {2} ms a frame, rasterizer ({3}) {4} ms a frame", scene, stepped,
                             (stepMs - rasterMs) / stepped, backend->device().rendererName(), rasterMs / stepped));
        if (!cli.screenshot.empty()) {
            if (backend->SaveScreenshot(cli.screenshot))
                Log::Info(Format("screenshot written to {0}", cli.screenshot));
            else
                Log::Error(Format("cannot write the screenshot {0}", cli.screenshot));
        }
        world.ApplicationQuit();
        vantor::PlatformUtility::SetQuitHandler(nullptr);
        FlowAutoplay::engineMilliseconds = nullptr;
    }  // the world's teardown gives every object its OnDisable and OnDestroy
    OnlineServices::Uninstall();
    // The game's flow saved the record on its way out; a board opened straight with --play has no
    // application to do it.
    PlayerDataStore::Save();
    PlayerPrefs::Save();
    PlayerPrefs::Close();
    Audio::Shutdown();
    if (failed) {
        std::fprintf(stderr, "jigsaw: cannot play '%s' (the log says why)\n", cli.play.c_str());
        return 3;
    }
    if (FlowAutoplay::failed) {
        std::fprintf(stderr, "jigsaw: the autoplay got stuck (the log says where)\n");
        return 4;
    }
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
