/*
 * Times the engine's share of a frame and the rasterizer's share separately, on one scene built
 * once and shared by the three benchmarks. Stepping the world moves the pieces and then, through
 * its render phase, makes the pipeline build its draw data, which Draw submits to the headless
 * device. A frame must therefore be stepped before it is drawn, and each frame benchmark pauses
 * the clock around the half it does not measure. The third benchmark calls Build directly after
 * emptying the pipeline's context, so it measures composition from scratch.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"

// A whole headless frame at 1080 x 1920 with 400 masked pieces cut from one 1200 x 1200
// picture, every piece moving every frame: the engine's own work and the rasterizer's apart.

namespace {

using namespace engine;

constexpr int kSide = 20;        // 400 pieces
constexpr int kCell = 60;        // 1200 / 20
constexpr int kPiece = 100;      // the cell and its tabs
constexpr int kMargin = (kPiece - kCell) / 2;

std::shared_ptr<Texture2D> Picture() {
    auto t = std::make_shared<Texture2D>(1200, 1200);
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1200; ++x)
            t->SetPixel32(x, y, {static_cast<uint8_t>(x * 255 / 1200), static_cast<uint8_t>(y * 255 / 1200),
                                 static_cast<uint8_t>((x ^ y) & 255), 255});
    t->Apply();
    return t;
}

// A piece outline: the cell with a round tab on each side, soft edged.
std::shared_ptr<Sprite> MaskShape() {
    auto t = std::make_shared<Texture2D>(kPiece, kPiece);
    for (int y = 0; y < kPiece; ++y)
        for (int x = 0; x < kPiece; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            bool body = fx > kMargin && fx < kMargin + kCell && fy > kMargin && fy < kMargin + kCell;
            // Tab centres lie 12 pixels in from the texture's edges. The right one covers x from
            // 77 to 99, so it overlaps the body, which ends at 80, and still fits inside the 100
            // pixels.
            bool tab = std::hypot(fx - 50, fy - 88) < 11 || std::hypot(fx - 88, fy - 50) < 11 ||
                       std::hypot(fx - 12, fy - 50) < 11 || std::hypot(fx - 50, fy - 12) < 11;
            t->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>((body || tab) ? 255 : 0)});
        }
    t->Apply();
    return Sprite::Create(t, {0, 0, kPiece, kPiece}, {0.5f, 0.5f}, 1.f);
}

class Mover : public Behaviour {
public:
    Vector3 home;
    float phase = 0;
    void Update() override {
        float t = Time::time + phase;
        // The position is computed from home each time instead of being added to, so a piece stays
        // within 8 units of home on each axis and never drifts.
        transform()->SetLocalPosition(home + Vector3{8.f * std::sin(t * 3), 8.f * std::cos(t * 2), 0});
    }
};

struct Scene {
    std::unique_ptr<sdl::SdlHeadlessBackend> backend = sdl::SdlHeadlessBackend::Create(1080, 1920);
    World world;
    RenderPipeline pipeline;

    Scene() {
        Log::SetMinLevel(LogLevel::Warning);
        auto cam = GameObject::Create("cam")->AddComponent<Camera>();
        cam->orthographicSize = 1100;
        cam->transform()->SetLocalPosition({600, 600, -10});
        auto picture = Picture();
        auto mask = MaskShape();
        for (int x = 0; x < kSide; ++x)
            for (int y = 0; y < kSide; ++y) {
                GameObject* go = GameObject::Create("piece");
                auto* r = go->AddComponent<SpriteRenderer>();
                // The rect is the cell widened by the margin on each side: x = 1 gives 40 to 140
                // around the cell 60 to 120. Its centre, 90, is also the home position set below,
                // so neighbouring pieces overlap by their tabs.
                r->sprite = Sprite::Create(picture,
                                           {static_cast<float>(x * kCell - kMargin), static_cast<float>(y * kCell - kMargin),
                                            kPiece, kPiece},
                                           {0.5f, 0.5f}, 1.f);
                r->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
                // Steps of two give each piece a mask range of its own. For x = 1, y = 2 the order
                // is 45 and the range 44 to 45; the next piece has 46 to 47, so no ranges overlap.
                int order = (x * kSide + y) * 2 + 1;
                r->sortingOrder = order;
                auto* m = GameObject::Create("mask", go->transform())->AddComponent<SpriteMask>();
                m->sprite = mask;
                m->isCustomRangeActive = true;
                m->backSortingOrder = order - 1;
                m->frontSortingOrder = order;
                auto* mover = go->AddComponent<Mover>();
                mover->home = {x * kCell + kCell / 2.f, y * kCell + kCell / 2.f, 0};
                mover->phase = static_cast<float>(x * 7 + y);
            }
        // The lambda keeps this pointer, so the Scene must stay at one address while the world can
        // step.
        world.renderPhase = [this] { pipeline.Build(); };
        // One full frame runs here, so first-use work is done before any timed loop starts.
        world.Step(1.f / 60);
        pipeline.Draw(backend->device());
    }
};

// The scene is built on the first call, which each benchmark makes before its loop, and its state
// carries over from one benchmark to the next.
Scene& Shared() {
    static Scene scene;
    return scene;
}

void BM_Frame400_EngineWork(benchmark::State& state) {
    Scene& s = Shared();
    double build = 0, compose = 0;
    int hits = 0;
    for (auto _ : state) {
        s.world.Step(1.f / 60);  // update + collect + sort + compose lookups + commands
        // These figures come from the Build that Step has just run; they are summed here and
        // divided by the iteration count after the loop.
        build += s.pipeline.context().stats.buildMs;
        compose += s.pipeline.context().stats.composeMs;
        hits += s.pipeline.context().stats.compositionHits;
        state.PauseTiming();
        s.pipeline.Draw(s.backend->device());
        state.ResumeTiming();
    }
    double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = build / n;
    state.counters["compose_ms"] = compose / n;
    state.counters["hits_per_frame"] = hits / n;
}
BENCHMARK(BM_Frame400_EngineWork)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_Frame400_Raster(benchmark::State& state) {
    Scene& s = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        s.world.Step(1.f / 60);
        state.ResumeTiming();
        s.pipeline.Draw(s.backend->device());
    }
    state.SetLabel(s.backend->device().rendererName());
}
BENCHMARK(BM_Frame400_Raster)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_Compose400_Cold(benchmark::State& state) {
    Scene& s = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        // With the context cleared, Build has to compose all 20 x 20 pieces again; the miss count
        // below confirms that none came from the cache.
        s.pipeline.context().Clear();
        state.ResumeTiming();
        s.pipeline.Build();
        if (s.pipeline.context().stats.compositionMisses != kSide * kSide) state.SkipWithError("expected 400 misses");
    }
}
BENCHMARK(BM_Compose400_Cold)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

}  // namespace
