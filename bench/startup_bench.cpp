// Process start to the first frames of the game's own flow, headless: the whole run of
// `jigsaw --headless --frames N` (exec, loading, the first frames, teardown), so it is an upper
// bound on the time to the first frame a player sees.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

extern char** environ;

namespace {

bool RunGame(const std::vector<std::string>& extra) {
    std::vector<std::string> args{JIGSAW_EXE,
                                  "--headless",
                                  "--no-sound",
                                  "--log-level",
                                  "error",
                                  "--user-dir",
                                  "/tmp/jigsaw-startup-bench"};
    args.insert(args.end(), extra.begin(), extra.end());
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, JIGSAW_EXE, nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void Run(benchmark::State& state, const std::vector<std::string>& args) {
    for (auto _ : state)
        if (!RunGame(args)) {
            state.SkipWithError("the game did not run");
            break;
        }
}

// The welcome logo's first frame.
void BM_StartToWelcomeFrame(benchmark::State& state) {
    Run(state, {"--frames", "1"});
}
// Straight to the selection (without the logo): its scene is built in the first frame and drawn
// in the second.
void BM_StartToSelectionFrameSkippingIntro(benchmark::State& state) {
    Run(state, {"--skip-intro", "--frames", "2"});
}
// A board of 400 pieces on screen: the scene waits 0.55 s of game time before it builds the board.
void BM_StartToBoard400(benchmark::State& state) {
    Run(state, {"--play", "1_1", "--pieces", "400", "--frames", "40"});
}

}  // namespace

BENCHMARK(BM_StartToWelcomeFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartToSelectionFrameSkippingIntro)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartToBoard400)->Unit(benchmark::kMillisecond)->UseRealTime();
