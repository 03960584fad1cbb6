/*
 * Measures a scrolling piece tray in three parts: the engine's frame work, the rasterizer's
 * drawing, and mask compositions started from a cleared composer. The benchmarks share one Scene,
 * built on first use, so scroll position and the composer's contents carry over from one to the
 * next. A frame runs as Scroll, then World::Step, whose render phase calls the pipeline's Build,
 * then Draw on the headless device. The first two benchmarks run that whole frame and pause the
 * timer around the half they don't report, while the third calls Build by itself.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderPipeline.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIMaskComposer.h"
#include "engine/ui/UIObject.h"

// A 1080 x 1920 canvas with a piece tray: a horizontal strip of 400 entries under a RectMask2D
// viewport, each a rounded frame, a piece picture seen through the piece's mask and a label.
// About six entries are on screen; the strip scrolls every frame. The engine's own work (layout,
// the canvas walk, culling, mask compositions, text) is measured apart from the rasterizer's.

namespace {

using namespace engine;
using namespace engine::ui;

// Matches the picture: 20 x 20 cells of 60 px cover its 1200 x 1200 pixels exactly. With more
// entries the later ones would look past the picture's edge.
constexpr int kEntries = 400;
// Distance from one entry to the next, gap included; the entry itself is 20 narrower.
constexpr float kEntryWidth = 180.f;

// Alpha is 255 throughout, so what is cut away on screen comes from the mask and not from the
// picture.
std::shared_ptr<Texture2D> Picture() {
    auto t = std::make_shared<Texture2D>(1200, 1200);
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1200; ++x)
            t->SetPixel32(x, y,
                          {static_cast<uint8_t>(x * 255 / 1200), static_cast<uint8_t>(y * 255 / 1200),
                           static_cast<uint8_t>((x ^ y) & 255), 255});
    t->Apply();
    return t;
}

// A cell with a round tab on each side, soft edged.
std::shared_ptr<Sprite> PieceMask() {
    // The cell body is the 60 px square from 20 to 80, which leaves 20 px on each side for the
    // tabs.
    constexpr int n = 100;
    auto t = std::make_shared<Texture2D>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float fx = x + 0.5f, fy = y + 0.5f;
            bool body = fx > 20 && fx < 80 && fy > 20 && fy < 80;
            // A tab centred at 88 with radius 11 reaches from 77 to 99, so it overlaps the body's
            // edge at 80 and still ends inside the 100 px texture.
            bool tab = std::hypot(fx - 50, fy - 88) < 11 || std::hypot(fx - 88, fy - 50) < 11 ||
                       std::hypot(fx - 12, fy - 50) < 11 || std::hypot(fx - 50, fy - 12) < 11;
            t->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>((body || tab) ? 255 : 0)});
        }
    t->Apply();
    return Sprite::Create(t, {0, 0, n, n});
}

std::shared_ptr<Sprite> RoundedFrame() {
    constexpr int n = 48;
    auto t = std::make_shared<Texture2D>(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Distance outside the inner square from 12 to 36, and 0 within it. On a straight edge
            // one of the two is 0 and the other at most 11.5, so alpha stays 1; in the outermost
            // corner pixel both are 11.5, about 16.3 together, and alpha is 0. The curve fades
            // over one pixel around radius 12.
            float dx = std::max({0.f, 12 - (x + 0.5f), (x + 0.5f) - 36});
            float dy = std::max({0.f, 12 - (y + 0.5f), (y + 0.5f) - 36});
            float a = std::clamp(12.5f - std::hypot(dx, dy), 0.f, 1.f);
            t->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>(a * 255)});
        }
    t->Apply();
    auto s = Sprite::Create(t, {0, 0, n, n});
    // Must be at least the 12 px corner radius, so that slicing stretches straight edges and
    // leaves the curves alone.
    s->border = {16, 16, 16, 16};
    return s;
}

// Puts anchors and pivot in the lower left corner, so x and y are the offset from the parent's
// lower left corner and w and h are the plain size.
RectTransform* Place(GameObject* go, float x, float y, float w, float h) {
    RectTransform* rt = RectOf(go);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta({w, h});
    rt->SetAnchoredPosition({x, y});
    return rt;
}

// Members are destroyed in reverse order: the pipeline goes first, then the world, and the backend
// with its device last. The render phase captures `this`, so a Scene has to stay at one address.
struct Scene {
    std::unique_ptr<sdl::SdlHeadlessBackend> backend = sdl::SdlHeadlessBackend::Create(1080, 1920);
    World world;
    RenderPipeline pipeline;
    RectTransform* content = nullptr;
    float scroll = 0;

    Scene() {
        Log::SetMinLevel(LogLevel::Warning);
        GameObject* root = CreateUI("canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<CanvasScaler>();
        GameObject* viewport = CreateUI("viewport", root->transform());
        Place(viewport, 0, 0, 1080, 320);
        viewport->AddComponent<RectMask2D>();
        auto background = viewport->AddComponent<Image>();
        background->color = Color(0.1f, 0.1f, 0.15f);
        GameObject* strip = CreateUI("content", viewport->transform());
        content = Place(strip, 0, 0, kEntries * kEntryWidth, 320);

        auto picture = Sprite::Create(Picture(), {0, 0, 1200, 1200});
        auto mask = PieceMask();
        auto frame = RoundedFrame();
        for (int i = 0; i < kEntries; ++i) {
            GameObject* entry = CreateUI("entry", strip->transform());
            // Leaves 10 units free on both sides: entry 0 spans 10 to 170, entry 1 spans 190 to
            // 350.
            Place(entry, i * kEntryWidth + 10, 20, kEntryWidth - 20, 280);
            auto* bg = entry->AddComponent<Image>();
            bg->sprite = frame;
            bg->type = Image::Type::Sliced;
            bg->color = Color(0.3f, 0.3f, 0.35f);

            GameObject* maskGo = CreateUI("maskSpr", entry->transform());
            Place(maskGo, 30, 90, 100, 100);
            maskGo->AddComponent<Image>()->sprite = mask;
            maskGo->AddComponent<Mask>()->showMaskGraphic = false;
            // The whole picture, offset so this entry's cell shows through the mask.
            GameObject* img = CreateUI("img", maskGo->transform());
            // Entry 21 shows column 1, row 1. Its picture is shifted by -60 + 20 = -40, so picture
            // pixels 60 to 120 land on 20 to 80 of the mask, which is the cell body; the tabs show
            // a bit of the neighbouring cells.
            int cx = i % 20, cy = i / 20;
            Place(img, -cx * 60.f + 20, -cy * 60.f + 20, 1200, 1200);
            img->AddComponent<Image>()->sprite = picture;

            GameObject* label = CreateUI("label", entry->transform());
            Place(label, 0, 10, kEntryWidth - 20, 60);
            auto* text = label->AddComponent<Text>();
            text->text = "Piece " + std::to_string(i + 1);
            text->fontSize = 32;
            text->alignment = TextAnchor::MiddleCenter;
        }
        // Hooks Build into Step, which is why the benchmarks get the build done by stepping the
        // world.
        world.renderPhase = [this] { pipeline.Build(); };
        // One complete frame before anything is timed, so first-time work on the new tree stays
        // out of the results.
        world.Step(1.f / 60);
        pipeline.Draw(backend->device());
    }

    // Scrolls the strip a few pixels, back and forth over its whole length.
    void Scroll() {
        scroll += 7.f;
        // The strip is 72000 wide and the view 1080, so it can travel 70920. The position follows
        // a triangle wave of twice that length: at 70927 the offset is 141840 - 70927 = 70913,
        // already on the way back. It is negated because the content moves left.
        const float range = kEntries * kEntryWidth - 1080;
        float x = std::fmod(scroll, 2 * range);
        content->SetAnchoredPositionX(-(x < range ? x : 2 * range - x));
    }
};

// Called ahead of the timed loops, so building the 400 entries is not measured. Repetitions reuse
// the scene as the previous one left it.
Scene& Shared() {
    static Scene scene;
    return scene;
}

void BM_Tray400_EngineWork(benchmark::State& state) {
    Scene& s = Shared();
    double build = 0;
    size_t commands = 0;
    // The scene's first frame and earlier runs have already moved these counters, so the starting
    // values are subtracted at the end.
    int misses0 = UIMaskComposer::Shared().misses, hits0 = UIMaskComposer::Shared().hits;
    for (auto _ : state) {
        s.Scroll();
        s.world.Step(1.f / 60);  // layout, canvas walk, culling, compositions, text: all engine work
        // The pipeline's own measure of Build, a part of the Step just timed. It is summed here
        // because the next Step builds again.
        build += s.pipeline.context().stats.buildMs;
        commands += s.pipeline.commands().size();
        state.PauseTiming();
        s.pipeline.Draw(s.backend->device());
        state.ResumeTiming();
    }
    // The sums cover the whole run; dividing by the iterations turns them into averages per frame.
    double n = static_cast<double>(state.iterations());
    state.counters["build_ms"] = build / n;
    state.counters["commands"] = static_cast<double>(commands) / n;
    state.counters["mask_misses"] = (UIMaskComposer::Shared().misses - misses0) / n;
    state.counters["mask_hits"] = (UIMaskComposer::Shared().hits - hits0) / n;
}
BENCHMARK(BM_Tray400_EngineWork)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

void BM_Tray400_Raster(benchmark::State& state) {
    Scene& s = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        s.Scroll();
        s.world.Step(1.f / 60);
        state.ResumeTiming();
        s.pipeline.Draw(s.backend->device());
    }
    // Raster times depend on which renderer the device uses, so its name is shown with the result.
    state.SetLabel(s.backend->device().rendererName());
}
BENCHMARK(BM_Tray400_Raster)->Unit(benchmark::kMillisecond)->Repetitions(3)->ReportAggregatesOnly(true);

// Every visible entry composed afresh: what the first frame of a new tray costs.
void BM_Tray400_ColdCompositions(benchmark::State& state) {
    Scene& s = Shared();
    for (auto _ : state) {
        state.PauseTiming();
        // Cleared with the timer stopped, so the cost of emptying the composer is not counted.
        UIMaskComposer::Shared().Clear();
        state.ResumeTiming();
        // No Scroll and no Step here: the strip stays where the last frame left it, and the build
        // runs on the existing layout.
        s.pipeline.Build();
        // Without a miss nothing was composed, and the time would describe something other than a
        // cold build.
        if (UIMaskComposer::Shared().misses == 0) state.SkipWithError("expected compositions");
    }
    state.counters["composed"] = UIMaskComposer::Shared().misses;
}
BENCHMARK(BM_Tray400_ColdCompositions)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

}  // namespace
