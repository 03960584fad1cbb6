// Cost of the tween phase: whole frames of a world full of running tweens, against the same world
// with none, so the difference is what the tweens cost.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"

using namespace engine;
using namespace engine::tween;

namespace {

constexpr float kFrame = 1.f / 60.f;
// Long enough that no tween ends while the benchmark runs.
constexpr float kForever = 1e6f;

std::vector<Transform*> MakeObjects(int n) {
    std::vector<Transform*> out;
    out.reserve(n);
    for (int i = 0; i < n; ++i) out.push_back(GameObject::Create("o")->transform());
    return out;
}

void ReportPerTween(benchmark::State& state, int tweens) {
    state.SetItemsProcessed(state.iterations() * tweens);
    // Seconds per tween per frame (shown with an SI prefix, e.g. "25n" for 25 ns).
    state.counters["per_tween_frame"] = benchmark::Counter(
        tweens, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_StepWithoutTweens(benchmark::State& state) {
    World world;
    MakeObjects(static_cast<int>(state.range(0)));
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    ReportPerTween(state, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_StepWithoutTweens)->Arg(10000);

void BM_StepWithMoves(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    for (Transform* t : MakeObjects(n)) DOMove(t, {100, 200, 0}, kForever);
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    if (world.tweens().PlayingCount() != n) state.SkipWithError("tweens ended early");
    ReportPerTween(state, n);
}
BENCHMARK(BM_StepWithMoves)->Arg(1000)->Arg(10000);

// Sequences of three chained steps with a callback, looping: the timeline walk per frame.
void BM_StepWithSequences(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    World world;
    int calls = 0;
    for (Transform* t : MakeObjects(n)) {
        auto seq = Sequence();
        seq->Append(DOLocalMoveX(t, 1, 0.3f))
            ->Append(DOScale(t, 1.2f, 0.2f))
            ->AppendCallback([&calls] { ++calls; })
            ->Append(DOLocalMoveX(t, 0, 0.3f))
            ->SetLoops(-1);
    }
    world.Step(kFrame);
    for (auto _ : state) world.Step(kFrame);
    benchmark::DoNotOptimize(calls);
    ReportPerTween(state, n);
}
BENCHMARK(BM_StepWithSequences)->Arg(10000);

}  // namespace
