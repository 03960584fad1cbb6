/*
 * Exercises the task queues with work that the test finishes by hand, then with real bundle files.
 * A Script supplies a routine that stays alive until Report ends it, and a Heard records what
 * listeners receive. Tasks are appended to a named queue and the world is stepped so the queue can
 * start them, after which a report completes them, retries them or lets the next one run. The
 * bundle tests reuse the same base but let real time pass, since the file is read on a worker
 * thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/core/Wait.h"
#include "engine/storage/AssetBundle.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/TextAsset.h"
#include "game/resources/AssetBundleUltility.h"
#include "game/resources/LocalAssetTask.h"
#include "game/resources/NormalTask.h"
#include "game/resources/TaskHelper.h"
#include "support/WorldFixture.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using engine::LogLevel;
using vantor::LocalAssetTask;
using vantor::NormalTask;
using vantor::TaskHelper;
using vantor::TaskState;
using Result = std::shared_ptr<engine::Object>;

// Work the test finishes by hand: each run waits until the test reports for it.
struct Script {
    // Counts starts, not finishes, so a retry shows up as soon as the queue runs the work again.
    int runs = 0;
    // Non-null exactly while a run is waiting for its report; the routine and running() both
    // depend on it.
    NormalTask::Completion pending;

    // The returned callable holds a pointer to this Script, so the Script must outlive every run
    // made from it.
    NormalTask::Work Work() {
        return [this](NormalTask::Completion done) { return Run(this, std::move(done)); };
    }
    // A static function rather than a coroutine lambda: its parameters are stored in the coroutine
    // frame, whereas a lambda's captures would vanish with the closure object while the routine
    // was still suspended.
    static engine::Routine Run(Script* script, NormalTask::Completion done) {
        ++script->runs;
        script->pending = std::move(done);
        const engine::Wait reported = engine::WaitWhile([script] { return script->pending != nullptr; });
        co_await reported;
    }
    bool running() const { return pending != nullptr; }
    // An end (a result, or progress 1) also ends the run's routine.
    void Report(Result result, float progress) {
        ASSERT_TRUE(pending) << "the work is not running";
        // Copied first because clearing pending would destroy the callable. Clearing comes before
        // the call so that anything done triggers already sees this run as ended. Report(nullptr,
        // 0.5f) leaves pending set, while Report(nullptr, 1.f) ends the run without a result.
        NormalTask::Completion done = pending;
        if (result || progress >= 1.f) pending = nullptr;
        done(std::move(result), progress);
    }
};

// What a listener heard: (had a result, progress) per call.
struct Heard {
    // Keeping only whether there was a result makes calls easy to compare and does not keep the
    // result object alive.
    std::vector<std::pair<bool, float>> calls;
    NormalTask::Listener Listener() {
        return [this](Result r, float p) { calls.emplace_back(r != nullptr, p); };
    }
};

class TasksTest : public testing_support::WorldTest {
protected:
    // The queue registry is static, so without this a later test would be handed a queue from this
    // test's world.
    void TearDown() override { TaskHelper::LoadingHelpers.clear(); }
    static Result Something() { return std::make_shared<engine::TextAsset>("done", std::vector<uint8_t>{}); }
};

TEST_F(TasksTest, AppendingAQueuedIdKeepsTheQueuedTaskAndReannouncesItToEveryListener) {
    TaskHelper* queue = TaskHelper::Get("Announce");
    EXPECT_EQ(TaskHelper::Get("Announce"), queue);
    Script first, second;
    Heard early, late;
    auto task = std::make_shared<NormalTask>("picture-1", first.Work());
    task->AddListener(early.Listener());
    // Adding a null listener is refused with id 0 and leaves nothing to call.
    EXPECT_EQ(task->AddListener(nullptr), 0u);
    EXPECT_EQ(queue->AppendTask(task), task);
    Step(2);
    ASSERT_TRUE(first.running());
    EXPECT_EQ(early.calls, (std::vector<std::pair<bool, float>>{{false, 0.f}}));

    first.Report(nullptr, 0.5f);  // a progress report: still running
    EXPECT_EQ(task->TaskState, TaskState::Running);
    // The second task has the same id, so the queue returns the one it already holds and the new
    // one's work never starts, hence second.runs stays 0.
    auto again = queue->AppendTask(std::make_shared<NormalTask>("picture-1", second.Work()));
    EXPECT_EQ(again, task);
    again->AddListener(late.Listener());
    Step(3);
    EXPECT_EQ(second.runs, 0);
    EXPECT_EQ(first.runs, 1);
    EXPECT_EQ(queue->tasks.size(), 1u);
    // The middle call is the 0.5 report; the last is the new announcement, which restarts at
    // progress 0 although the work itself was not restarted.
    EXPECT_EQ(early.calls, (std::vector<std::pair<bool, float>>{{false, 0.f}, {false, 0.5f}, {false, 0.f}}));
    EXPECT_EQ(late.calls, (std::vector<std::pair<bool, float>>{{false, 0.f}}));
}

TEST_F(TasksTest, WorkWithoutAResultRunsAgainAndWorkWithOneLeavesWithItsListeners) {
    TaskHelper* queue = TaskHelper::Get("Retry");
    Script script;
    Heard heard;
    auto task = std::make_shared<NormalTask>("bundle", script.Work());
    task->AddListener(heard.Listener());
    queue->AppendTask(task);
    Step(2);
    // Each pass ends a run with no result. The queue takes the task back and starts it again
    // within two steps, so after three passes the fourth run is waiting for the report that
    // follows the loop.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        SCOPED_TRACE(attempt);
        ASSERT_EQ(script.runs, attempt);
        script.Report(nullptr, 1.f);
        EXPECT_EQ(task->TaskState, TaskState::Completed);
        Step(2);
        EXPECT_EQ(task->TaskState, TaskState::Running);  // back to Ready, and on again
    }
    script.Report(Something(), 1.f);
    EXPECT_EQ(heard.calls.back(), (std::pair<bool, float>{true, 1.f}));
    ASSERT_TRUE(task->CacheObject);
    Step(2);
    EXPECT_TRUE(queue->tasks.empty());
    // The test still owns the task here, so the empty listener list comes from the queue dropping
    // the listeners and not from the task being destroyed.
    EXPECT_EQ(task->Completed.listenerCount(), 0);
    EXPECT_EQ(script.runs, 4);
    // Gone from the queue: asking for it gives a fresh task that is not queued.
    auto fresh = queue->GetTask("bundle");
    // GetTask never signals "not found" with null here; an unknown id yields a task with an empty
    // TaskId, which is what a caller has to check.
    EXPECT_NE(fresh, task);
    EXPECT_TRUE(fresh->TaskId.empty());
    EXPECT_TRUE(queue->tasks.empty());
}

TEST_F(TasksTest, EachQueueRunsOneTaskAtATimeAndQueuesRunIndependently) {
    TaskHelper* downloads = TaskHelper::GetDownload();
    TaskHelper* local = TaskHelper::GetLocal();
    TaskHelper* own = TaskHelper::Create();
    ASSERT_NE(downloads, local);
    ASSERT_NE(own, downloads);
    EXPECT_EQ(own->gameObject()->name.size(), 36u);  // a GUID
    Script a1, a2, b1, c1;
    downloads->AppendTask(std::make_shared<NormalTask>("a1", a1.Work()));
    downloads->AppendTask(std::make_shared<NormalTask>("a2", a2.Work()));
    local->AppendTask(std::make_shared<NormalTask>("b1", b1.Work()));
    own->AppendTask(std::make_shared<NormalTask>("c1", c1.Work()));
    Step(3);
    EXPECT_TRUE(a1.running());
    // a2 shares a queue with a1 and must wait, while b1 and c1 sit in other queues and start at
    // once.
    EXPECT_EQ(a2.runs, 0);
    EXPECT_TRUE(b1.running());
    EXPECT_TRUE(c1.running());

    b1.Report(Something(), 1.f);  // another queue's end moves nothing here
    Step(3);
    EXPECT_EQ(a2.runs, 0);
    a1.Report(Something(), 1.f);
    Step(3);
    EXPECT_TRUE(a2.running());
    EXPECT_EQ(a1.runs, 1);

    // Removing a task drops it and its listeners; the queue goes on with the next.
    Heard heard;
    downloads->GetTask("a2")->AddListener(heard.Listener());
    downloads->RemoveTask("a2");
    EXPECT_TRUE(downloads->tasks.empty());
    // Removing the task does not cancel the script's pending completion, so the work can still
    // report late. That report must reach nobody.
    a2.Report(Something(), 1.f);
    EXPECT_TRUE(heard.calls.empty());
}

TEST_F(TasksTest, QueuesSurviveASceneLoad) {
    engine::World::RegisterScene("TasksTest.Empty", [](engine::World&) {});
    TaskHelper* queue = TaskHelper::Get("Survivor");
    Script script;
    queue->AppendTask(std::make_shared<NormalTask>("t", script.Work()));
    Step(2);
    // The load happens while the work is still waiting, so the queue and its running routine both
    // have to survive for the later report to empty the queue.
    ASSERT_TRUE(world.LoadScene("TasksTest.Empty"));
    Step(2);
    EXPECT_EQ(TaskHelper::Get("Survivor"), queue);
    script.Report(Something(), 1.f);
    Step(2);
    EXPECT_TRUE(queue->tasks.empty());
}

// ---- Local bundles ----------------------------------------------------------------------------

class LocalAssetTaskTest : public TasksTest {
protected:
    storage_test::TempFolder data, packaged;
    // Both roots are set before any task is made, because LocalAssetTask resolves its full path in
    // the constructor, as the TaskId checks show.
    void SetUp() override {
        engine::Paths::SetPersistentDataPath(data.path());
        engine::Paths::SetDataPath(packaged.path());
        ASSERT_TRUE(engine::FileSystem::CreateFolders(data / "bundles"));
        ASSERT_TRUE(engine::FileSystem::CreateFolders(packaged / "bundles"));
    }
    void TearDown() override {
        // Loaded bundles are tracked process-wide, so any left over would change the counts that
        // the next test expects.
        engine::AssetBundle::UnloadAllAssetBundles(false);
        engine::MainThread::Clear();
        engine::Paths::SetDataPath("");
        engine::Paths::SetPersistentDataPath("");
        TasksTest::TearDown();
    }
    // A minimal valid bundle: one named entry holding a single byte.
    static std::vector<uint8_t> Bundle(const std::string& entry) {
        return engine::AssetBundle::Build({{entry, {'x'}}});
    }
    // Queues the task and steps (real time passing, for the worker thread) until it has a result
    // or gave up `attempts` times.
    std::shared_ptr<engine::AssetBundle> Run(const std::shared_ptr<NormalTask>& task, int attempts = 1) {
        int ends = 0;
        std::shared_ptr<engine::AssetBundle> got;
        // Progress below 1 is ignored, so ends counts finished attempts only. The cast leaves got
        // null when an attempt brings no result or something other than a bundle.
        task->AddListener([&](Result r, float p) {
            if (p < 1.f) return;
            ++ends;
            got = std::dynamic_pointer_cast<engine::AssetBundle>(r);
        });
        TaskHelper::GetLocal()->AppendTask(task);
        // The bound keeps a stuck load from hanging the run: 3000 rounds sleep at least 3 seconds
        // of real time in total and advance the world by 3000 * 0.05 = 150 seconds.
        for (int i = 0; i < 3000 && !got && ends < attempts; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step(1, 0.05f);
        }
        return got;
    }
};

TEST_F(LocalAssetTaskTest, TheDataFolderCopyIsReadOffTheMainThreadAndABundleLoadedAlreadyIsReused) {
    // A decoy at the same relative path. It is not a valid bundle, so choosing the packaged copy
    // over the stored one would make the load fail.
    storage_test::WriteFile(packaged / "bundles/icons.data", "not this one");
    ASSERT_TRUE(engine::FileSystem::WriteAtomic(data / "bundles/icons.data", Bundle("stored.png")));
    auto stored = std::make_shared<LocalAssetTask>("bundles/icons.data");
    EXPECT_EQ(stored->TaskId, data / "bundles/icons.data");
    auto bundle = Run(stored);
    ASSERT_TRUE(bundle);
    EXPECT_TRUE(bundle->Contains("stored.png"));
    EXPECT_EQ(engine::AssetBundle::GetAllLoadedAssetBundles().size(), 1u);

    // A bundle the engine has loaded already from that file is handed over, not read again.
    ASSERT_TRUE(engine::FileSystem::WriteAtomic(packaged / "bundles/packaged.data", Bundle("packaged.png")));
    auto loaded = engine::AssetBundle::LoadFromFile(packaged / "bundles/packaged.data");
    ASSERT_TRUE(loaded);
    auto packagedOnly = std::make_shared<LocalAssetTask>("bundles/packaged.data");
    EXPECT_EQ(packagedOnly->TaskId, packaged / "bundles/packaged.data");
    // Comparing pointers proves reuse, since a second read would give a different object. The
    // count of 2 below is the stored bundle plus this one.
    EXPECT_EQ(Run(packagedOnly), loaded);
    EXPECT_EQ(engine::AssetBundle::GetAllLoadedAssetBundles().size(), 2u);
}

TEST_F(LocalAssetTaskTest, AMissingCutOrRefusedFileBringsNothing) {
    const std::vector<uint8_t> good = Bundle("a.png");
    ASSERT_TRUE(engine::FileSystem::WriteAtomic(packaged / "bundles/cut.data",
                                                std::span<const uint8_t>(good.data(), good.size() - 1)));
    // The first two cases fail on the file itself; the last two are rejected for the form of their
    // path.
    const struct {
        const char* path;
        const char* warning;
    } cases[] = {
        {"bundles/missing.data", "there is no bundle file"},
        {"bundles/cut.data", "Invalid asset bundle"},
        {"../outside.data", "climbs out of its folder"},
        {"/etc/passwd", "absolute path"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        storage_test::LogCapture log;
        auto task = std::make_shared<LocalAssetTask>(c.path);
        // Two attempts are requested so that a warning repeated on the retry would raise the count
        // checked below to 2.
        EXPECT_FALSE(Run(task, 2));
        EXPECT_TRUE(log.Has(LogLevel::Warning, c.warning)) << log.All();
        // Said once, however often the queue tries again.
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.All();
        // The failed task would keep retrying at the head of the shared local queue and block the
        // next case, so it is removed first.
        TaskHelper::GetLocal()->remveAllTask();
    }
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(LocalAssetTaskTest, TheGameShipsALanguagesBundle) {
    // Replaces the temporary packaged folder with the real one. The data folder from SetUp has no
    // such bundle, so the lookup falls through to the packaged file.
    engine::Paths::SetDataPath(JIGSAW_ASSET_DIR);
    auto bundle = Run(std::make_shared<LocalAssetTask>("Bundles/languages.data"));
    ASSERT_TRUE(bundle);
    // Assets can be requested by bare name, as here, or by folder and extension, as in the last
    // check.
    auto english = vantor::AssetBundleUltility::LoadTextAsset(bundle, "language_English");
    ASSERT_TRUE(english);
    EXPECT_NE(english->text.find("Exit_Game_Header\tExit Game"), std::string::npos);
    EXPECT_TRUE(vantor::AssetBundleUltility::LoadTextAsset(bundle, "Languages/language_Vietnamese.txt"));
}

TEST_F(LocalAssetTaskTest, WithoutACompletionTheWorkOnlyWaitsForTheEndOfTheFrame) {
    ASSERT_TRUE(engine::FileSystem::WriteAtomic(packaged / "bundles/icons.data", Bundle("a.png")));
    LocalAssetTask task("bundles/icons.data");
    auto* host = engine::GameObject::Create("Host")->AddComponent<testing_support::Recorder>(&journal);
    // The routine belongs to a task on the stack, so it has to finish before the test returns; one
    // step is enough.
    host->StartRoutine(task.DoSomething(nullptr));
    EXPECT_EQ(host->runningRoutineCount(), 1);
    Step();
    EXPECT_EQ(host->runningRoutineCount(), 0);
    // The bundle file exists and is valid, so an empty list shows that nothing was loaded, not
    // that loading failed.
    EXPECT_TRUE(engine::AssetBundle::GetAllLoadedAssetBundles().empty());
}

}  // namespace
