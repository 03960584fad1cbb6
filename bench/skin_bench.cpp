// How long the generated UI skin takes to draw: the whole set is built once at start-up, so it
// has to stay far below a frame budget's worth of start-up time (well under 100 ms).
#include <benchmark/benchmark.h>

#include "game/scenes/skin/SkinFactory.h"
#include "game/scenes/skin/Themes.h"

namespace {

void BM_BuildWholeSkin(benchmark::State& state) {
    size_t pixels = 0;
    for (auto _ : state) {
        Skin skin = SkinFactory::Build();
        pixels = 0;
        for (const auto& name : skin.names()) {
            const auto& t = skin.Get(name)->texture();
            pixels += static_cast<size_t>(t->width()) * t->height();
        }
        benchmark::DoNotOptimize(skin);
    }
    state.counters["sprites"] = static_cast<double>(SkinFactory::Build().names().size());
    state.counters["pixels"] = static_cast<double>(pixels);
}
BENCHMARK(BM_BuildWholeSkin)->Unit(benchmark::kMillisecond);

// The most detailed single sprites, at the sizes the standard set uses.
void BM_Coin(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SkinFactory::Coin(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_Coin)->Arg(48)->Arg(96)->Arg(256)->Unit(benchmark::kMicrosecond);

void BM_LockBadge(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SkinFactory::LockBadge(static_cast<int>(state.range(0))));
}
BENCHMARK(BM_LockBadge)->Arg(80)->Arg(160)->Unit(benchmark::kMicrosecond);

void BM_NewBadge(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(SkinFactory::NewBadge(52, true));
}
BENCHMARK(BM_NewBadge)->Unit(benchmark::kMicrosecond);

// The five board themes, painted on first use by the gameplay scene (the textured ones on worker
// threads, hence wall-clock time).
void BM_BuildThemes(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(Themes::Build());
}
BENCHMARK(BM_BuildThemes)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
