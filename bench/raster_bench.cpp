// How fast SDL's software renderer draws a puzzle-sized scene through our device: 400 pieces of
// 100 x 100 cut from one 1200 x 1200 picture, on a 1080 x 1920 frame. Plain copies, copies with a
// colour, and turned pieces (triangles) take very different paths inside SDL; the unturned
// triangle cases show what the device's plain-copy shortcut saves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/core/Log.h"

namespace {

using namespace engine;

constexpr int kFrameW = 1080, kFrameH = 1920;
constexpr int kPicture = 1200, kPiece = 100, kPieces = 400;

enum class Kind { Plain, Tinted, Translucent, Rotated, UnturnedTriangles, TintedTriangles };

std::shared_ptr<Texture2D> Picture() {
    auto t = std::make_shared<Texture2D>(kPicture, kPicture);
    auto px = t->mutableData();
    for (int y = 0; y < kPicture; ++y)
        for (int x = 0; x < kPicture; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * kPicture + x) * 4];
            p[0] = static_cast<uint8_t>(x * 255 / kPicture);
            p[1] = static_cast<uint8_t>(y * 255 / kPicture);
            p[2] = static_cast<uint8_t>((x ^ y) & 0xff);
            // Pieces have soft, transparent edges: keep per-pixel alpha in the picture.
            p[3] = (x % kPiece < 4 || y % kPiece < 4) ? 96 : 255;
        }
    t->Apply();
    return t;
}

std::vector<DrawCommand> Scene(const Texture2D* picture, Kind kind) {
    std::vector<DrawCommand> out;
    const int cells = kPicture / kPiece;
    for (int i = 0; i < kPieces; ++i) {
        DrawCommand cmd;
        cmd.texture = picture;
        const float u = static_cast<float>(i % cells) / cells,
                    v = static_cast<float>((i / cells) % cells) / cells;
        const float s = 1.f / cells;
        // A region off whole texels keeps even an unturned piece on the triangle path: what every
        // quad would cost without the device's plain-copy shortcut.
        const float e =
            kind == Kind::UnturnedTriangles || kind == Kind::TintedTriangles ? 0.1f / kPicture : 0.f;
        cmd.uv = {Vector2{u + e, v + e}, Vector2{u + s - e, v + e}, Vector2{u + s - e, v + s - e},
                  Vector2{u + e, v + s - e}};
        // Spread over the frame in a 20 x 20 grid, overlapping a little like a scattered puzzle.
        const float cx = 50 + static_cast<float>(i % 20) * 51.f, cy = 50 + static_cast<float>(i / 20) * 95.f;
        const float a = kind == Kind::Rotated ? 0.26f * static_cast<float>(1 + i % 5) : 0.f;
        const float c = std::cos(a) * kPiece / 2, sn = std::sin(a) * kPiece / 2;
        cmd.corners = {Vector2{cx - c + sn, cy - sn - c}, Vector2{cx + c + sn, cy + sn - c},
                       Vector2{cx + c - sn, cy + sn + c}, Vector2{cx - c - sn, cy - sn + c}};
        if (kind == Kind::Tinted || kind == Kind::TintedTriangles) cmd.color = Color(0.9f, 0.85f, 0.8f, 1);
        if (kind == Kind::Translucent) cmd.color = Color(1, 1, 1, 0.8f);
        out.push_back(cmd);
    }
    return out;
}

void DrawScene(benchmark::State& state, Kind kind) {
    Log::SetMinLevel(LogLevel::Warning);
    auto backend = sdl::SdlHeadlessBackend::Create(kFrameW, kFrameH);
    if (!backend) {
        state.SkipWithError("no headless backend");
        return;
    }
    auto picture = Picture();
    auto scene = Scene(picture.get(), kind);
    RenderDevice& device = backend->device();
    // The upload is a one-off; it is not what this measures.
    device.BeginFrame(Color::black());
    device.Draw(scene);
    device.EndFrame();

    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        device.BeginFrame(Color(0.1f, 0.1f, 0.12f, 1));
        device.Draw(scene);
        device.EndFrame();
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    state.SetLabel(device.rendererName());
    state.counters["ms_per_frame"] =
        ms / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["quads"] = kPieces;
    state.counters["triangle_draws"] = static_cast<double>(backend->sdlDevice().geometryDrawCount()) /
                                       static_cast<double>(state.iterations() + 1);
}

void BM_SoftwarePlainCopies(benchmark::State& state) {
    DrawScene(state, Kind::Plain);
}
void BM_SoftwareTintedCopies(benchmark::State& state) {
    DrawScene(state, Kind::Tinted);
}
void BM_SoftwareTranslucentCopies(benchmark::State& state) {
    DrawScene(state, Kind::Translucent);
}
void BM_SoftwareRotatedTriangles(benchmark::State& state) {
    DrawScene(state, Kind::Rotated);
}
void BM_SoftwareUnturnedTriangles(benchmark::State& state) {
    DrawScene(state, Kind::UnturnedTriangles);
}
void BM_SoftwareTintedTriangles(benchmark::State& state) {
    DrawScene(state, Kind::TintedTriangles);
}

BENCHMARK(BM_SoftwarePlainCopies)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoftwareTintedCopies)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoftwareTranslucentCopies)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoftwareRotatedTriangles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoftwareUnturnedTriangles)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SoftwareTintedTriangles)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
