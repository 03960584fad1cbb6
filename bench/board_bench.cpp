#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioResources.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageResources.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Resources.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIMaskComposer.h"
#include "game/catalog/PieceSizes.h"
#include "game/geometry/Tile.h"
#include "game/play/CameraMovement.h"
#include "game/play/GameplayController.h"
#include "game/play/JigsawGame.h"
#include "game/play/Menu.h"
#include "game/play/PlayLayers.h"
#include "game/play/TileMovement.h"
#include "game/progress/LevelData.h"
#include "game/resources/ResourceManager.h"
#include "game/scenes/PlayScene.h"
#include "game/scenes/StartScenes.h"
#include "game/shell/MySceneManager.h"

// The puzzle in play, measured in the development scene the game itself opens: the board build at
// every piece count (first in the process and with the pools stocked), the drop test, a whole
// dragging frame at 400 pieces and the process's peak memory.
//
// How the board build is isolated: the scene's controller asks for the board from a delayed call
// (`prepareDelay` after its Start). Each benchmark pushes that delay out of reach, steps the
// scene's first frames (Start, the tray's layout, the first draw), and then calls
// `GameplayController::prepareGame()` itself between two frames: the very call the delay would
// have made, which builds the board within the call (loading state -> LoadLevel ->
// BuildJigsawBoard -> OnFinishedLoading). Timing that call alone leaves out the scene's UI
// construction, the other behaviours' updates and the rendering. The first frame drawn after it is
// reported on its own from the pipeline's stats; the pieces wait hidden in the tray then, so that
// frame composes only the tray's entries (the UI's masks, inside the draw-list time), and the
// board pieces' own compositions are reported from a frame that shows all of them.
//
// One process, one World: the pools live on the ResourceManager, which survives scene loads, so
// what earlier benchmarks left in the pools matters, and each one says what it started from. The
// peak-memory benchmark is registered first so that in a full run it is the first thing the
// process does after bringing up the backend.

namespace {

using namespace engine;
using BenchClock = std::chrono::steady_clock;

constexpr const char* kPicture = "1_1";
constexpr int kLargest = 5;  // 400 pieces
constexpr float kDt = 1.f / 60.f;

double MsSince(BenchClock::time_point t) {
    return std::chrono::duration<double, std::milli>(BenchClock::now() - t).count();
}

// Milliseconds of CPU this thread has used: on a busy machine it leaves out the time the thread
// waited for a core, which wall time does not.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1000.0 + static_cast<double>(ts.tv_nsec) / 1e6;
}

// A line of /proc/self/status in kB ("VmHWM", "VmRSS"); 0 when it cannot be read.
double StatusKb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0) return std::atof(line.c_str() + key.size() + 1);
    return 0;
}

double PeakRssMb() {
    double kb = StatusKb("VmHWM");
    if (kb <= 0) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        kb = static_cast<double>(usage.ru_maxrss);
    }
    return kb / 1024.0;
}

double RssMb() {
    return StatusKb("VmRSS") / 1024.0;
}

// Pages the process has touched for the first time (or again after they went back to the system).
long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Starts a new peak: VmHWM counts from here on (Linux's clear_refs "5"); false when not allowed.
bool ResetPeakRss() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    return static_cast<bool>(out);
}

constexpr double kPixelsToMb = 4.0 / (1024.0 * 1024.0);

std::string PiecePool(int sizeIndex) {
    return "TileObject_" + std::to_string(sizeIndex);
}
std::string EntryPool(int sizeIndex) {
    return "TileUI/TileObject_UI_" + std::to_string(sizeIndex);
}

Pool* FindPool(const std::string& name) {
    auto& pools = ResourceManager::Get()->poolDict;
    auto it = pools.find(name);
    return it == pools.end() ? nullptr : it->second.get();
}

// Copies both pools of a size have built so far.
long long CopiesBuilt(int sizeIndex) {
    long long n = 0;
    for (const std::string& name : {PiecePool(sizeIndex), EntryPool(sizeIndex)})
        if (Pool* p = FindPool(name)) n += p->createdCount();
    return n;
}

size_t FreeCopies(int sizeIndex) {
    Pool* pieces = FindPool(PiecePool(sizeIndex));
    Pool* entries = FindPool(EntryPool(sizeIndex));
    if (!pieces || !entries) return 0;
    return std::min(pieces->availableObjStack.size(), entries->availableObjStack.size());
}

int PiecesAt(int sizeIndex) {
    return PieceSizes::At(sizeIndex).pieces;
}

// Sounds started so far and still playing on the silent device: a drop that matches a neighbour
// plays one.
int Voices() {
    auto* silent = dynamic_cast<SilentAudioDevice*>(&Audio::device());
    return silent ? silent->voiceCount() : 0;
}

struct Game {
    GameplayController* scene = nullptr;
    JigsawGame* game = nullptr;
    explicit operator bool() const { return scene && game; }
};

// The headless game: a 1080 x 1920 software-rendered backend, one World for the whole process,
// the packaged assets and a throwaway user folder.
class Harness {
public:
    std::unique_ptr<sdl::SdlHeadlessBackend> backend = sdl::SdlHeadlessBackend::Create(1080, 1920);
    World world;
    RenderPipeline pipeline;
    // Resident memory once the backend and the engine are up, before any scene.
    double rssAtStartMb = RssMb();
    // Resident memory right after the last scene was built, before its first frame.
    double rssSceneBuiltMb = 0;
    std::string userDir;
    // Sizes a board has been built at in this process.
    std::array<bool, 6> everBuilt{};

    Harness() {
        Log::SetMinLevel(LogLevel::Warning);
        PlayLayers::Install();
        Input::Reset();
        Random::InitState(7);
        sdl::InstallSdlImageCodec();
        RegisterImageResources();
        RegisterAudioResources();
        Paths::SetDataPath(JIGSAW_ASSET_DIR);
        std::string pattern = (std::filesystem::temp_directory_path() / "board_bench.XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) userDir = made;
        Paths::SetPersistentDataPath(userDir);
        PlayerPrefs::Open(userDir);
        PlayScene::Register();
        StartScenes::Register();
        World::RegisterScene("bench-empty", [](World&) {});
        vantor::CameraMovement::SetCameraPanning(true);
        TileMovement::SetTileMovementEnabled(true);
        Menu::Enabled = true;
        world.renderPhase = [this] { pipeline.Build(); };
        // The world is left alive at exit (its objects reach into statics of their own); only
        // the user folder is cleaned up.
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

    // One frame: the world's step (with the pipeline's build in its render phase), then the
    // rasterizer. Returns the step's milliseconds; the CPU time of both goes in the two fields.
    double Frame() {
        const double cpu0 = ThreadCpuMs();
        auto t = BenchClock::now();
        world.Step(kDt);
        const double ms = MsSince(t);
        const double cpu1 = ThreadCpuMs();
        pipeline.Draw(backend->device());
        stepCpuMs = cpu1 - cpu0;
        drawCpuMs = ThreadCpuMs() - cpu1;
        return ms;
    }
    double stepCpuMs = 0, drawCpuMs = 0;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    // Loads the development scene at a size (the previous scene is destroyed with whatever it
    // still holds) and steps it to just before the board would be built.
    Game Open(int sizeIndex) {
        Input::Reset();
        world.LoadScene("bench-empty");
        // As the game's navigation does once a screen has gone.
        engine::Resources::UnloadUnusedAssets();
        MySceneManager::Get().Reset();
        if (!engine::ui::EventSystem::current()) {
            GameObject* es = GameObject::Create("EventSystem");
            es->AddComponent<engine::ui::EventSystem>();
            DontDestroyOnLoad(es);
        }
        PlayScene::Open({kPicture, sizeIndex, false, false, false});
        rssSceneBuiltMb = RssMb();
        Game g{GameplayController::instance.Get(), nullptr};
        if (!g.scene) return g;
        g.game = g.scene->jigsaw.Get();
        g.scene->prepareDelay = 1e9f;
        Frames(2);
        return g;
    }

    // The board build alone, in milliseconds.
    double BuildBoard(Game& g) {
        auto t = BenchClock::now();
        g.scene->prepareGame();
        const double ms = MsSince(t);
        everBuilt[static_cast<size_t>(ResourceManager::curTileSizeIndex)] = true;
        return ms;
    }

    // Steps until the board is being played and the cover over it has gone.
    void SettleIntoPlay(Game& g) {
        for (int i = 0; i < 60; ++i) {
            auto* state = g.game->Fsm().GetCurrentState();
            engine::ui::Image* cover = g.scene->fadeEff.Get();
            if (state && state->ID() == JigsawGameStates::PLAYING && (!cover || !cover->gameObject()->activeInHierarchy()))
                return;
            Frame();
        }
    }

    // Pieces placed in this scene are written into the player's record, and the next board of the
    // same picture would put them back in place while it is built: forget them before leaving.
    static void ForgetProgress(Game& g) {
        if (g.game && g.game->curLevel) g.game->curLevel->tiledInPlace.clear();
    }

    // Empties both pools of a size, so that the next board builds every copy again.
    void ClearPools(int sizeIndex) {
        ResourceManager* rm = ResourceManager::Get();
        rm->ClearPool(PiecePool(sizeIndex));
        rm->ClearPool(EntryPool(sizeIndex));
        Frame();  // the copies go in the frame's destroy queue
    }
};

// A game in progress at 400 pieces: a quarter of the pieces in place, a quarter loose on the
// board away from their places, half still in the tray.
void SpreadHalfOnBoard(Game& g) {
    const float T = static_cast<float>(Puzzle::Tile::TileSize());
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> coord(-T, 1200.f);
    int i = 0;
    for (TileMovement* tm : g.game->Pieces()) {
        const int kind = i++ % 4;
        if (kind == 0) {
            tm->setInDestinationPos();
        } else if (kind == 1) {
            Vector3 at;
            do at = {coord(rng), coord(rng), 0};
            while ((at - tm->GetCorrectPosition()).magnitude() < 2 * T);
            tm->setInDesk(true);
            tm->transform()->SetPosition(at);
            tm->gameObject()->SetActive(true);
        }
    }
}

// Every piece loose on the board, just off its place.
void PutAllOnBoard(Game& g) {
    for (TileMovement* tm : g.game->Pieces()) {
        tm->setInDesk(true);
        tm->transform()->SetPosition(tm->GetCorrectPosition() + Vector3{3, 3, 0});
        tm->gameObject()->SetActive(true);
    }
}

// Presses a loose piece put under the screen's middle; returns the piece held, if any.
TileMovement* StartDrag(Harness& h, Game& g, Vector2 screenPoint) {
    const float T = static_cast<float>(Puzzle::Tile::TileSize());
    TileMovement* chosen = nullptr;
    for (TileMovement* tm : g.game->Pieces())
        if (!tm->isInplace && tm->isOutDest && tm->gameObject()->activeSelf() &&
            (!chosen || tm->baseOrder() > chosen->baseOrder()))
            chosen = tm;  // the topmost loose piece, so nothing else catches the press
    Camera* cam = Camera::main();
    if (!chosen || !cam) return nullptr;
    Vector3 world = cam->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0});
    chosen->transform()->SetPosition({world.x - T / 2, world.y - T / 2, 0});
    InputSimulator::MoveTo(screenPoint);
    h.Frame();
    InputSimulator::Press(screenPoint);
    h.Frames(2);
    for (TileMovement* tm : g.game->Pieces())
        if (tm->isSelected) return tm;
    return nullptr;
}

void EndDrag(Harness& h, Vector2 screenPoint) {
    InputSimulator::Release(screenPoint);
    h.Frames(2);
}

Vector2 DragPoint(Vector2 centre, int frame) {
    const float a = static_cast<float>(frame) * 0.3f;
    return {centre.x + 150.f * std::cos(a), centre.y + 150.f * std::sin(a)};
}

constexpr Vector2 kScreenMiddle{540.f, 1100.f};

// ---------------------------------------------------------------------------------------------

// The process's peak resident memory once a 400-piece game has been built and played for a while
// (half the pieces brought out, a quarter placed, one dragged about). In a full run it goes first,
// with only the backend and the engine up before it (rss_before_scene_MB); the figures between
// show where the memory goes: the scene with its piece atlases, the board, the pieces shown.
void BM_PeakMemory400(benchmark::State& state) {
    Harness& h = Harness::Instance();
    if (!h.ok()) return state.SkipWithError("no headless backend");
    const bool first = !h.everBuilt[kLargest];
    for (auto _ : state) {
        Game g = h.Open(kLargest);
        if (!g) return state.SkipWithError("the play scene did not open");
        state.counters["rss_scene_built_MB"] = h.rssSceneBuiltMb;
        state.counters["rss_scene_drawn_MB"] = RssMb();
        const double build = h.BuildBoard(g);
        h.SettleIntoPlay(g);
        state.counters["rss_board_built_MB"] = RssMb();
        SpreadHalfOnBoard(g);
        h.Frames(30);
        state.counters["rss_half_on_board_MB"] = RssMb();
        TileMovement* held = StartDrag(h, g, kScreenMiddle);
        if (!held) return state.SkipWithError("no piece was picked up");
        constexpr int kDragFrames = 40;
        for (int f = 0; f < kDragFrames; ++f) {
            InputSimulator::MoveTo(DragPoint(kScreenMiddle, f));
            h.Frame();
        }
        EndDrag(h, DragPoint(kScreenMiddle, kDragFrames - 1));
        state.counters["peak_rss_MB"] = PeakRssMb();
        state.counters["rss_now_MB"] = RssMb();
        // What the renderer holds: whole textures uploaded, and the copies resized to the size
        // they show at.
        const auto& device = h.backend->sdlDevice();
        state.counters["device_uploads_MB"] = static_cast<double>(device.uploadedPixels()) * kPixelsToMb;
        state.counters["device_resized_MB"] = static_cast<double>(device.resizedPixels()) * kPixelsToMb;
        state.counters["rss_before_scene_MB"] = h.rssAtStartMb;
        state.counters["board_ms_first_in_process"] = build;
        state.counters["first_in_process"] = first ? 1 : 0;

        // Leave nothing behind for the benchmarks after this one: the next 400-piece board
        // builds its copies from empty pools, as the first one did.
        Harness::ForgetProgress(g);
        g.game->ReturnPiecesToPools();
        h.ClearPools(kLargest);
    }
}
BENCHMARK(BM_PeakMemory400)->Iterations(1)->Unit(benchmark::kMillisecond);

// The first board at a size: its pool copies are built, and the first frame after composes
// every piece for the first time (the composition cache is emptied too).
void BM_BoardBuild_Cold(benchmark::State& state) {
    Harness& h = Harness::Instance();
    if (!h.ok()) return state.SkipWithError("no headless backend");
    const int k = static_cast<int>(state.range(0));
    // Only the peak-memory benchmark builds before this one (at 400 pieces, then empties those
    // pools): the copies are all built again, but the process has been through it once.
    const bool first = !h.everBuilt[static_cast<size_t>(k)];
    h.ClearPools(k);
    for (auto _ : state) {
        Game g = h.Open(k);
        if (!g) return state.SkipWithError("the play scene did not open");
        h.pipeline.context().Clear();
        const long long before = CopiesBuilt(k);
        const double build = h.BuildBoard(g);
        const long long built = CopiesBuilt(k) - before;
        if (static_cast<int>(g.game->Pieces().size()) != PiecesAt(k)) return state.SkipWithError("wrong piece count");
        h.Frame();
        const RenderStats& s = h.pipeline.lastStats();
        state.SetIterationTime(build / 1000.0);
        state.counters["board_ms"] = build;
        state.counters["pieces"] = PiecesAt(k);
        state.counters["copies_built"] = static_cast<double>(built);
        state.counters["first_frame_compose_ms"] = s.composeMs;
        state.counters["first_frame_build_ms"] = s.buildMs;
        state.counters["first_frame_misses"] = s.compositionMisses;
        state.counters["first_in_process"] = first ? 1 : 0;
        // Every piece shown on the board at once, loose over its place: each composed for the
        // first time in that frame (the worst case; a game shows them one by one).
        PutAllOnBoard(g);
        h.Frame();
        state.counters["all_on_board_compose_ms"] = h.pipeline.lastStats().composeMs;
        state.counters["all_on_board_misses"] = h.pipeline.lastStats().compositionMisses;
        // Stock the pools for the warm run.
        g.game->ReturnPiecesToPools();
    }
    state.counters["rss_after_MB"] = RssMb();
}
BENCHMARK(BM_BoardBuild_Cold)->DenseRange(0, 5)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A board built when the pools already hold a free copy of every piece and tray entry: the
// previous scene handed them back before closing.
void BM_BoardBuild_Warm(benchmark::State& state) {
    Harness& h = Harness::Instance();
    if (!h.ok()) return state.SkipWithError("no headless backend");
    const int k = static_cast<int>(state.range(0));
    if (FreeCopies(k) < static_cast<size_t>(PiecesAt(k))) {
        Game g = h.Open(k);
        if (!g) return state.SkipWithError("the play scene did not open");
        h.BuildBoard(g);
        g.game->ReturnPiecesToPools();
    }
    double compose = 0, misses = 0, faults = 0;
    long long built = 0;
    for (auto _ : state) {
        Game g = h.Open(k);
        if (!g) return state.SkipWithError("the play scene did not open");
        const long long before = CopiesBuilt(k);
        const long faultsBefore = MinorFaults();
        const double build = h.BuildBoard(g);
        faults += static_cast<double>(MinorFaults() - faultsBefore);
        built += CopiesBuilt(k) - before;
        if (static_cast<int>(g.game->Pieces().size()) != PiecesAt(k)) return state.SkipWithError("wrong piece count");
        state.SetIterationTime(build / 1000.0);
        h.Frame();
        compose += h.pipeline.lastStats().composeMs;
        misses += h.pipeline.lastStats().compositionMisses;
        g.game->ReturnPiecesToPools();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["pieces"] = PiecesAt(k);
    state.counters["copies_built"] = static_cast<double>(built);
    state.counters["page_faults"] = faults / n;
    state.counters["first_frame_compose_ms"] = compose / n;
    state.counters["first_frame_misses"] = misses / n;
    state.counters["rss_after_MB"] = RssMb();
}
BENCHMARK(BM_BoardBuild_Warm)
    ->DenseRange(0, 5)
    ->Iterations(8)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The drop-test board, kept between the runs the benchmark library makes of one benchmark.
struct DropBoard {
    Ref<GameplayController> scene;
    Ref<TileMovement> dropped;
    int loose = 0;
    float away = 0;
    bool live() const { return scene && dropped && GameplayController::instance.Get() == scene.Get(); }
};

// Every piece loose on the board, scrambled over a grid of slots a little wider than the cells
// as a player spreads them, and one piece put where it matches no neighbour: a match plays a
// sound, which one real drop does once but a loop of drops would pile up.
const char* SetUpDropBoard(Harness& h, DropBoard& board) {
    Game g = h.Open(kLargest);
    if (!g) return "the play scene did not open";
    h.BuildBoard(g);
    h.SettleIntoPlay(g);
    const float T = static_cast<float>(Puzzle::Tile::TileSize());
    std::vector<TileMovement*> pieces = g.game->Pieces();
    std::vector<int> slot(pieces.size());
    for (size_t i = 0; i < slot.size(); ++i) slot[i] = static_cast<int>(i);
    std::shuffle(slot.begin(), slot.end(), std::mt19937(5));
    const int side = Puzzle::Tile::numTile();
    for (size_t i = 0; i < pieces.size(); ++i) {
        TileMovement* tm = pieces[i];
        const Vector3 at{(slot[i] / side) * T * 1.3f - 150.f, (slot[i] % side) * T * 1.3f - 150.f, 0};
        tm->setInDesk(true);
        tm->transform()->SetPosition(at);
        tm->gameObject()->SetActive(true);
    }
    h.Frame();
    TileMovement* dropped = pieces[pieces.size() / 2 + static_cast<size_t>(side / 2)];
    bool found = false;
    for (float y = 0; y < 1200.f && !found; y += T * 0.37f)
        for (float x = 0; x < 1200.f && !found; x += T * 0.37f) {
            const Vector3 at{x, y, 0};
            if ((at - dropped->GetCorrectPosition()).magnitude() <= 2 * T) continue;
            dropped->transform()->SetPosition(at);
            const int before = Voices();
            dropped->checkDrop(false);
            found = Voices() == before && !dropped->isInplace;
        }
    if (!found) return "no spot without a neighbour match";
    board.scene = g.scene;
    board.dropped = dropped;
    board.away = (dropped->transform()->position() - dropped->GetCorrectPosition()).magnitude();
    board.loose = 0;
    for (TileMovement* tm : pieces) board.loose += (!tm->isInplace && tm->gameObject()->activeSelf()) ? 1 : 0;
    return nullptr;
}

// Dropping a loose piece away from its place at 400 pieces, with every other piece loose on the
// board too: no snap, so the drop compares it with each of the 399 others.
void BM_DropTest400(benchmark::State& state) {
    Harness& h = Harness::Instance();
    if (!h.ok()) return state.SkipWithError("no headless backend");
    static DropBoard board;
    if (!board.live())
        if (const char* error = SetUpDropBoard(h, board)) return state.SkipWithError(error);
    TileMovement* dropped = board.dropped.Get();
    const int voices = Voices();
    for (auto _ : state) {
        dropped->checkDrop(false);
        benchmark::DoNotOptimize(dropped->isInplace);
    }
    if (dropped->isInplace || !dropped->gameObject()->activeSelf() || !dropped->isOutDest)
        return state.SkipWithError("the piece left the board");
    if (Voices() != voices) return state.SkipWithError("a drop matched a neighbour");
    state.counters["loose_on_board"] = board.loose;
    state.counters["distance_from_place"] = board.away;
    state.counters["rss_after_MB"] = RssMb();
}
BENCHMARK(BM_DropTest400)->Unit(benchmark::kMicrosecond)->Repetitions(3)->ReportAggregatesOnly(true);

// One frame of the drag: the mouse moves on, the frame is stepped and drawn. Kept out of line so
// that a profiler can be told to look at these frames alone
// (valgrind --tool=callgrind --toggle-collect='*DraggedFrame*').
[[gnu::noinline]] double DraggedFrame(Harness& h, int frame) {
    InputSimulator::MoveTo(DragPoint(kScreenMiddle, frame));
    return h.Frame();
}

// A whole headless frame at 1080 x 1920 while a piece is dragged by the mouse, 400 pieces with
// half on the board: the engine's own time (the world's step: input, updates, layout, the draw
// list and its compositions) as the benchmark's time, the rasterizer's apart.
void BM_DragFrame400(benchmark::State& state) {
    Harness& h = Harness::Instance();
    if (!h.ok()) return state.SkipWithError("no headless backend");
    Game g = h.Open(kLargest);
    if (!g) return state.SkipWithError("the play scene did not open");
    h.BuildBoard(g);
    h.SettleIntoPlay(g);
    SpreadHalfOnBoard(g);
    h.Frames(30);
    TileMovement* held = StartDrag(h, g, kScreenMiddle);
    if (!held) return state.SkipWithError("no piece was picked up");
    const Vector3 start = held->transform()->position();

    double build = 0, compose = 0, raster = 0, misses = 0, renderers = 0, commands = 0, backdrop = 0;
    std::vector<double> engineCpu, rasterCpu;
    const auto& device = h.backend->sdlDevice();
    const uint64_t fullBefore = device.backdropRedraws(), partBefore = device.backdropPartialRedraws();
    int frame = 0;
    for (auto _ : state) {
        const double engineMs = DraggedFrame(h, frame++);
        const RenderStats& s = h.pipeline.lastStats();
        state.SetIterationTime(engineMs / 1000.0);
        build += s.buildMs;
        compose += s.composeMs;
        misses += s.compositionMisses;
        raster += s.rasterMs;
        renderers += s.renderers;
        commands += s.commands;
        backdrop += s.backdropCommands;
        engineCpu.push_back(h.stepCpuMs);
        rasterCpu.push_back(h.drawCpuMs);
    }
    const bool moved = (held->transform()->position() - start).magnitude() > 1.f && held->isSelected;
    EndDrag(h, DragPoint(kScreenMiddle, frame));
    Harness::ForgetProgress(g);
    g.game->ReturnPiecesToPools();
    if (!moved) return state.SkipWithError("the held piece did not follow the mouse");
    const double n = static_cast<double>(state.iterations());
    state.counters["draw_list_ms"] = build / n;
    state.counters["compose_ms"] = compose / n;
    state.counters["misses_per_frame"] = misses / n;
    state.counters["raster_ms"] = raster / n;
    // The same two parts in CPU time, the median frame of each: steadier on a loaded machine.
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.empty() ? 0.0 : v[v.size() / 2];
    };
    state.counters["engine_cpu_ms"] = median(engineCpu);
    state.counters["raster_cpu_ms"] = median(rasterCpu);
    state.counters["renderers"] = renderers / n;
    state.counters["commands"] = commands / n;
    // Of those, the board and the pieces in place, kept drawn off screen by the software renderer.
    state.counters["backdrop_commands"] = backdrop / n;
    state.counters["backdrop_redraws"] = static_cast<double>(device.backdropRedraws() - fullBefore +
                                                             device.backdropPartialRedraws() - partBefore);
    state.counters["rss_after_MB"] = RssMb();
    state.SetLabel(h.backend->device().rendererName());
}
BENCHMARK(BM_DragFrame400)->Iterations(40)->Repetitions(2)->UseManualTime()->Unit(benchmark::kMillisecond);

// Every piece in place at 400 pieces and the camera zooming a little every frame, as a pinch or
// the closing sequence does: the board is drawn again at a new size each frame.
void BM_ZoomFrame400(benchmark::State& state) {
    Harness& h = Harness::Instance();
    if (!h.ok()) return state.SkipWithError("no headless backend");
    Game g = h.Open(kLargest);
    if (!g) return state.SkipWithError("the play scene did not open");
    h.BuildBoard(g);
    h.SettleIntoPlay(g);
    for (TileMovement* tm : g.game->Pieces()) tm->setInDestinationPos();
    h.Frames(3);
    Camera* cam = Camera::main();
    if (!cam) return state.SkipWithError("no camera");
    const float size = cam->orthographicSize;
    double raster = 0;
    int frame = 0;
    for (auto _ : state) {
        cam->orthographicSize = size * (1.f + 0.004f * static_cast<float>(frame++ % 50));
        const double engineMs = h.Frame();
        state.SetIterationTime(engineMs / 1000.0);
        raster += h.pipeline.lastStats().rasterMs;
    }
    cam->orthographicSize = size;
    Harness::ForgetProgress(g);
    g.game->ReturnPiecesToPools();
    state.counters["raster_ms"] = raster / static_cast<double>(state.iterations());
    state.counters["rss_after_MB"] = RssMb();
}
BENCHMARK(BM_ZoomFrame400)->Iterations(40)->UseManualTime()->Unit(benchmark::kMillisecond);

// Whole games, one after another in one process, each played to its end screen: the pieces go in
// eight a frame through the game's own hint (the piece to its place, its entry out of the tray),
// the closing sequence runs until the next-game panel shows, and the pieces go back to the pools
// as the next-game button does. The peak of every game is measured on its own (the process's
// peak is reset as each game starts): what the first game leaves behind shows in the later ones.
void BM_WholeGames(benchmark::State& state) {
    Harness& h = Harness::Instance();
    if (!h.ok()) return state.SkipWithError("no headless backend");
    const int k = static_cast<int>(state.range(0));
    const int games = static_cast<int>(state.range(1));
    std::vector<double> peaks;
    // Where the memory is at the end of the first game and of the last, by owner.
    auto owners = [&](const std::string& prefix) {
        const auto& device = h.backend->sdlDevice();
        state.counters[prefix + "textures_MB"] =
            static_cast<double>(Texture2D::LiveBytes()) / (1024.0 * 1024.0);
        state.counters[prefix + "device_uploads_MB"] =
            static_cast<double>(device.uploadedPixels()) * kPixelsToMb;
        state.counters[prefix + "device_resized_MB"] =
            static_cast<double>(device.resizedPixels()) * kPixelsToMb;
        state.counters[prefix + "device_backdrop_MB"] =
            static_cast<double>(device.backdropPixels()) * kPixelsToMb;
        state.counters[prefix + "ui_masks_MB"] =
            static_cast<double>(ui::UIMaskComposer::Shared().cachedPixels()) * kPixelsToMb;
        state.counters[prefix + "compositions"] = static_cast<double>(h.pipeline.context().cacheSize());
        state.counters[prefix + "objects"] = static_cast<double>(h.world.objectCount());
        state.counters[prefix + "rss_MB"] = RssMb();
        // What the heap holds for live blocks, and what it keeps free: growth in the first is
        // something piling up, in the second fragmentation.
        const struct mallinfo2 heap = mallinfo2();
        state.counters[prefix + "heap_in_use_MB"] = static_cast<double>(heap.uordblks + heap.hblkhd) / (1024.0 * 1024.0);
        state.counters[prefix + "heap_free_MB"] = static_cast<double>(heap.fordblks) / (1024.0 * 1024.0);
    };
    for (auto _ : state) {
        for (int game = 0; game < games; ++game) {
            const bool reset = ResetPeakRss();
            Game g = h.Open(k);
            if (!g) return state.SkipWithError("the play scene did not open");
            h.BuildBoard(g);
            h.SettleIntoPlay(g);
            for (int frame = 0; frame < 400 && g.game->placedCount() < PiecesAt(k); ++frame) {
                for (int i = 0; i < 8; ++i) g.game->hint();
                h.Frame();
            }
            if (g.game->placedCount() < PiecesAt(k)) return state.SkipWithError("the board was not finished");
            for (int frame = 0; frame < 60 * 20; ++frame) {
                h.Frame();
                if (g.scene->nextGame && g.scene->nextGame->gameObject()->activeInHierarchy()) break;
            }
            h.Frames(30);
            peaks.push_back(reset ? PeakRssMb() : RssMb());
            if (game == 0) owners("first_");
            if (game == games - 1 && games > 1) owners("last_");
            Harness::ForgetProgress(g);
            g.game->ReturnPiecesToPools();
        }
    }
    if (peaks.empty()) return;
    state.counters["first_game_peak_MB"] = peaks.front();
    state.counters["last_game_peak_MB"] = peaks.back();
    state.counters["max_game_peak_MB"] = *std::max_element(peaks.begin(), peaks.end());
    state.counters["last_over_first_pct"] = 100.0 * (peaks.back() / peaks.front() - 1.0);
    state.counters["games"] = games;
    state.counters["pieces"] = PiecesAt(k);
}
// One 36-piece and one 400-piece game first in the process, then twenty 400-piece games.
BENCHMARK(BM_WholeGames)
    ->Args({0, 1})
    ->Args({kLargest, 1})
    ->Args({kLargest, 20})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// Twenty 400-piece games in a row, each a fresh scene load whose pieces are never handed back
// (the scene is simply destroyed): the board build, the copies built and the objects alive must
// stay level from the first game to the twentieth.
void BM_TwentyGames400(benchmark::State& state) {
    Harness& h = Harness::Instance();
    if (!h.ok()) return state.SkipWithError("no headless backend");
    constexpr int kGames = 20;
    // The pools grow by doubling, so the copies built swing from game to game (in a cycle of about
    // ten games here): the halves of the run are compared as well as its ends.
    double halfMs[2] = {0, 0}, halfCopies[2] = {0, 0}, halfMaxObjects[2] = {0, 0};
    for (auto _ : state) {
        // Every game here starts from the pools the previous game left, the first one too.
        h.ClearPools(kLargest);
        for (int game = 1; game <= kGames; ++game) {
            Game g = h.Open(kLargest);
            if (!g) return state.SkipWithError("the play scene did not open");
            const long long before = CopiesBuilt(kLargest);
            const double build = h.BuildBoard(g);
            const double built = static_cast<double>(CopiesBuilt(kLargest) - before);
            h.Frames(2);
            if (game == 1 || game == kGames) {
                const std::string n = std::to_string(game);
                state.counters["game" + n + "_board_ms"] = build;
                state.counters["game" + n + "_copies_built"] = built;
                state.counters["game" + n + "_objects"] = static_cast<double>(h.world.objectCount());
                state.counters["game" + n + "_rss_MB"] = RssMb();
            }
            const int half = game <= kGames / 2 ? 0 : 1;
            halfMs[half] += build / (kGames / 2);
            halfCopies[half] += built / (kGames / 2);
            halfMaxObjects[half] = std::max(halfMaxObjects[half], static_cast<double>(h.world.objectCount()));
            if (game == kGames) state.SetIterationTime(build / 1000.0);
        }
    }
    state.counters["games1_10_mean_board_ms"] = halfMs[0];
    state.counters["games11_20_mean_board_ms"] = halfMs[1];
    state.counters["games1_10_mean_copies_built"] = halfCopies[0];
    state.counters["games11_20_mean_copies_built"] = halfCopies[1];
    state.counters["games1_10_max_objects"] = halfMaxObjects[0];
    state.counters["games11_20_max_objects"] = halfMaxObjects[1];
}
BENCHMARK(BM_TwentyGames400)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
