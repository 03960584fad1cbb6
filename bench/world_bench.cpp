/*
 * Times World::Step over many objects that carry one small behaviour each, with all of them active
 * or with half switched off. Each benchmark fills a World of its own, takes one untimed step to
 * get the Start calls out of the way, and then times further steps. Both divide by the total
 * number of objects, so their figures can be compared directly.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace {

using namespace engine;

// About the smallest useful game behaviour: reads time, moves its transform.
class Spinner : public Behaviour {
public:
    // 90 degrees per second, whatever the frame rate: a frame of 1/60 s adds 1.5 degrees.
    void Update() override { transform()->SetLocalRotation(transform()->localRotation() + 90.f * Time::deltaTime); }
};

void BM_WorldStep_Behaviours(benchmark::State& state) {
    Log::SetMinLevel(LogLevel::Warning);
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("o")->AddComponent<Spinner>();
    world.Step(1.f / 60.f);  // the Start calls
    for (auto _ : state) world.Step(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldStep_Behaviours)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Same objects, but half of them inactive: the frame should cost only the active ones.
void BM_WorldStep_HalfInactive(benchmark::State& state) {
    Log::SetMinLevel(LogLevel::Warning);
    World world;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        GameObject* go = GameObject::Create("o");
        go->AddComponent<Spinner>();
        // Switches off the odd ones, so active and inactive objects alternate: 5000 of each for
        // 10000.
        if (i % 2) go->SetActive(false);
    }
    world.Step(1.f / 60.f);
    for (auto _ : state) world.Step(1.f / 60.f);
    // n still counts the inactive objects. If those cost nothing, this comes out at about half the
    // figure of the all-active benchmark.
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldStep_HalfInactive)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
