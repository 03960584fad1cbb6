#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/audio/AudioResources.h"
#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/ImageResources.h"
#include "engine/render/RenderPipeline.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "game/home/ImageView.h"
#include "game/home/SelectImageScene.h"
#include "game/play/PlayLayers.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/StartScenes.h"
#include "game/scenes/home/HomeScene.h"
#include "game/services/OnlineServices.h"
#include "game/shell/MySceneManager.h"
#include "sdk/LocalServices.h"

// The home screen measured as the game opens it: building it and its first frame, a frame while
// the picture grid scrolls, a tap on a picture to the preview shown, and the process's peak
// memory after every tile of the grid has loaded its picture. Remote pictures come from the
// packaged content folder through the local content loader, as in a run without --content-url.

namespace {

using namespace engine;
using BenchClock = std::chrono::steady_clock;

constexpr float kDt = 1.f / 60.f;

double MsSince(BenchClock::time_point t) {
    return std::chrono::duration<double, std::milli>(BenchClock::now() - t).count();
}

double PeakRssMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

class Harness {
public:
    std::unique_ptr<sdl::SdlHeadlessBackend> backend = sdl::SdlHeadlessBackend::Create(1080, 1920);
    World world;
    RenderPipeline pipeline;
    std::string userDir;

    Harness() {
        Log::SetMinLevel(LogLevel::Error);
        PlayLayers::Install();
        Input::Reset();
        Random::InitState(7);
        sdl::InstallSdlImageCodec();
        RegisterImageResources();
        RegisterAudioResources();
        Paths::SetDataPath(JIGSAW_ASSET_DIR);
        std::string pattern = (std::filesystem::temp_directory_path() / "home_bench.XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) userDir = made;
        Paths::SetPersistentDataPath(userDir);
        PlayerPrefs::Open(userDir);
        // A player past the tutorial: the whole grid, remote pictures included.
        PlayerPrefs::SetInt("tutorial", 1);
        sdk::LocalServiceSettings settings = sdk::LocalServiceSettings::ForUserFolder(userDir);
        OnlineServices::Install(sdk::CreateLocalServices(settings));
        OnlineServices::Start();
        PlayScene::Register();
        HomeScene::Register();
        StartScenes::Register();
        World::RegisterScene("bench-empty", [](World&) {});
        world.renderPhase = [this] { pipeline.Build(); };
        std::atexit([] {
            PlayerPrefs::Close();
            std::error_code ignored;
            if (!Instance().userDir.empty()) std::filesystem::remove_all(Instance().userDir, ignored);
        });
    }

    static Harness& Instance() {
        static Harness* h = new Harness();
        return *h;
    }

    bool ok() const { return backend != nullptr; }

    double Frame() {
        auto t = BenchClock::now();
        world.Step(kDt);
        const double ms = MsSince(t);
        pipeline.Draw(backend->device());
        return ms;
    }

    SelectImageScene* Open() {
        Input::Reset();
        world.LoadScene("bench-empty");
        MySceneManager::Get().Reset();
        if (!ui::EventSystem::current()) {
            GameObject* es = GameObject::Create("EventSystem");
            es->AddComponent<ui::EventSystem>();
            DontDestroyOnLoad(es);
        }
        return MySceneManager::Get().Navigation<SelectImageScene>(SelectImageScene::kPath);
    }

    // Frames with a little real time, so the content loader's thread can answer.
    void Settle(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frame();
            MainThread::Drain();
        }
    }
};

// Building the home screen and drawing its first frame.
void BM_HomeOpenToFirstFrame(benchmark::State& state) {
    Harness& h = Harness::Instance();
    if (!h.ok()) return state.SkipWithError("no headless backend");
    for (auto _ : state) {
        auto t = BenchClock::now();
        if (!h.Open()) return state.SkipWithError("the home screen did not open");
        h.Frame();
        state.SetIterationTime(MsSince(t) / 1000.0);
    }
}

// One frame of engine time while the grid scrolls (the tiles it passes load their thumbnails).
void BM_HomeScrollFrame(benchmark::State& state) {
    Harness& h = Harness::Instance();
    if (!h.ok()) return state.SkipWithError("no headless backend");
    SelectImageScene* home = h.Open();
    if (!home || !home->listScroll[0]) return state.SkipWithError("the home screen did not open");
    h.Settle(10);
    float y = 1;
    float step = -0.004f;
    double engineMs = 0;
    long frames = 0;
    for (auto _ : state) {
        y += step;
        if (y < 0 || y > 1) step = -step;
        home->listScroll[0]->SetNormalizedPosition({0, std::clamp(y, 0.f, 1.f)});
        const double ms = h.Frame();
        MainThread::Drain();
        engineMs += ms;
        ++frames;
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["engine_ms"] = frames ? engineMs / static_cast<double>(frames) : 0;
}

// A tap on a tile to the preview slid in: the preview call and the frames of its slide.
void BM_TapToPreview(benchmark::State& state) {
    Harness& h = Harness::Instance();
    if (!h.ok()) return state.SkipWithError("no headless backend");
    SelectImageScene* home = h.Open();
    if (!home) return state.SkipWithError("the home screen did not open");
    h.Settle(20);
    ImageView* tile = nullptr;
    ui::RectTransform* grid = home->viewContainer.Get();
    for (int i = 0; grid && i < grid->childCount() && !tile; ++i)
        if (auto* v = grid->GetChild(i)->gameObject()->GetComponent<ImageView>(); v && v->imgData.isFileLocal)
            tile = v;
    if (!tile) return state.SkipWithError("no packaged picture in the grid");
    for (auto _ : state) {
        auto t = BenchClock::now();
        home->setPreviewImage(tile->imgData.url, tile->img->sprite, false);
        home->showPreView();
        h.Frame();
        state.SetIterationTime(MsSince(t) / 1000.0);
        state.PauseTiming();
        home->showPanel(home->allImage.Get(), home->preview.Get(), -1);
        h.Settle(20);
        state.ResumeTiming();
    }
}

// The whole grid scrolled through once, every tile's picture loaded: the process's peak.
void BM_HomePeakMemoryAfterTheWholeGrid(benchmark::State& state) {
    Harness& h = Harness::Instance();
    if (!h.ok()) return state.SkipWithError("no headless backend");
    for (auto _ : state) {
        SelectImageScene* home = h.Open();
        if (!home || !home->listScroll[0]) return state.SkipWithError("the home screen did not open");
        h.Settle(5);
        for (float y = 1; y >= 0; y -= 0.01f) {
            home->listScroll[0]->SetNormalizedPosition({0, y});
            h.Settle(3);
        }
        h.Settle(60);
    }
    state.counters["peak_mb"] = PeakRssMb();
}

}  // namespace

BENCHMARK(BM_HomePeakMemoryAfterTheWholeGrid)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_HomeOpenToFirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
BENCHMARK(BM_HomeScrollFrame)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_TapToPreview)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);
