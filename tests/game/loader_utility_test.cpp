/*
 * Checks how the asset loader keeps its list of records, each tying a group name and a path as
 * asked to what was loaded. The fixture registers virtual texts and prefabs whose builders count
 * their runs, so a test can tell a fresh load from an answer out of the list. Requests go through
 * the loader to the resource layer, which has a cache of its own, and several tests separate the
 * two by looking at counts, pointers and the size of the list. Later tests cover the delayed
 * action of asynchronous loading and the ways of forgetting records.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Resources.h"
#include "engine/storage/TextAsset.h"
#include "game/resources/LoaderUtility.h"
#include "support/WorldFixture.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using engine::LogLevel;
using engine::Resources;
using engine::TextAsset;
using storage_test::LogCapture;
using vantor::AssetData;
using vantor::AssetPath;
using vantor::LoaderUtility;

// What a scene asset carries: data read by whoever asks for it.
class Palette : public engine::Behaviour {
public:
    int colours = 3;
    int awakes = 0;
    void Awake() override { ++awakes; }
};

class LoaderTest : public testing_support::WorldTest {
protected:
    // How often each virtual asset was built by the resource layer.
    std::shared_ptr<int> builds = std::make_shared<int>(0);
    // Counted apart from the texts: a prefab is built once per group that asks for it, while
    // groups share one text object.
    std::shared_ptr<int> prefabBuilds = std::make_shared<int>(0);

    // Starts from empty registrations, since they are static and would otherwise carry over from a
    // test that ran before.
    void SetUp() override {
        Resources::ResetRegistrations();
        // A fresh object on every build, so a second load would show up as a different pointer.
        RegisterText("Texts/hello", "hello");
        RegisterText("Texts/other", "other");
        RegisterText("Texts/third", "third");
        // The lambda copies the shared pointer, not the fixture's this, so the counter stays alive
        // as long as the registration does.
        auto count = prefabBuilds;
        engine::Prefab::Register("Scenes/Palette", [count](engine::Transform* parent) {
            ++*count;
            auto* go = engine::GameObject::Create("Palette", parent);
            go->AddComponent<Palette>();
            return go;
        });
        // This prefab exists but carries no Palette, which gives the second way a component
        // request can fail.
        engine::Prefab::Register("Scenes/Empty", [](engine::Transform* parent) {
            return engine::GameObject::Create("Empty", parent);
        });
    }
    // The data path is reset as well, because one test points it at a temporary folder that is
    // gone after that test.
    void TearDown() override {
        Resources::ResetRegistrations();
        engine::Paths::SetDataPath("");
    }

    void RegisterText(const std::string& path, const std::string& text) {
        // One counter serves all registered texts, so *builds is a total and not a count per path.
        auto count = builds;
        Resources::RegisterVirtual<TextAsset>(path, [count, text] {
            ++*count;
            return std::make_shared<TextAsset>("t", std::vector<std::uint8_t>(text.begin(), text.end()));
        });
    }

    LoaderUtility& loader() { return *LoaderUtility::Get(); }
};

}  // namespace

// The path is asked with .txt although the text is registered without it: the extension is dropped
// for the lookup, while the record keeps the path exactly as asked.
TEST_F(LoaderTest, TheSameAssetAskedTwiceIsLoadedOnceAndHandedOutFromTheRecord) {
    auto first = loader().GetAsset<TextAsset>("SelectImageScene", "Texts/hello.txt");
    ASSERT_TRUE(first);
    // Forgetting the resource cache proves the second answer comes from the loader's own record.
    Resources::ClearCache();
    auto second = loader().GetAsset<TextAsset>("SelectImageScene", "Texts/hello.txt");
    EXPECT_EQ(second, first);
    EXPECT_EQ(*builds, 1);
    ASSERT_EQ(loader().loadeds.size(), 1u);
    const AssetData& record = loader().loadeds[0];
    EXPECT_EQ(record.scene, "SelectImageScene");
    EXPECT_EQ(record.path, "Texts/hello.txt");
    EXPECT_EQ(record.asset.get(), first.get());
}

// Two groups asking for one path give two records but one object. A request without a group is
// filed under "Application", and a query without a group matches a record of whichever group.
TEST_F(LoaderTest, GroupsKeepTheirOwnRecordsAndThePathAloneMatchesAnyGroup) {
    auto a = loader().GetAsset<TextAsset>("Texts/hello");
    auto b = loader().GetAsset<TextAsset>("GameplayScene", "Texts/hello");
    EXPECT_EQ(a, b) << "the resource cache still shares the object";
    EXPECT_EQ(loader().loadeds.size(), 2u);
    EXPECT_EQ(loader().loadeds[0].scene, "Application");
    EXPECT_TRUE(loader().HasAsset("Texts/hello"));
    EXPECT_TRUE(loader().HasAsset("GameplayScene", "Texts/hello"));
    EXPECT_TRUE(loader().HasAsset("Application", "Texts/hello"));
    EXPECT_FALSE(loader().HasAsset("SelectImageScene", "Texts/hello"));
    EXPECT_FALSE(loader().HasAsset("Texts/hello.txt")) << "paths are compared as asked";
}

// A failed load is recorded too, with no asset in it, and such a record does not answer the next
// request: two requests leave two records. The loader's HasAsset only says that a record exists;
// the record's own HasAsset says whether something was loaded.
TEST_F(LoaderTest, AMissingAssetIsLoggedAndRecordedAgainOnEveryRequest) {
    LogCapture log;
    EXPECT_EQ(loader().GetAsset<TextAsset>("Scenes/Nowhere.prefab"), nullptr);
    EXPECT_EQ(loader().GetAsset<TextAsset>("Scenes/Nowhere.prefab"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "cannot find asset Scenes/Nowhere.prefab")) << log.All();
    ASSERT_EQ(loader().loadeds.size(), 2u);
    EXPECT_FALSE(loader().loadeds[0].HasAsset());
    EXPECT_TRUE(loader().HasAsset("Scenes/Nowhere.prefab")) << "a record exists even for nothing";
}

// The group passed to GetText does not reach the record. Asking first for "Popup" and then without
// a group therefore finds the same "Application" record, and the list stays at one entry.
TEST_F(LoaderTest, TextsComeFromTheApplicationGroupWhateverGroupAsks) {
    storage_test::TempFolder data;
    ASSERT_TRUE(engine::FileSystem::CreateFolders(data / "Data"));
    storage_test::WriteFile(data / "Data/greeting.txt", "hi there");
    engine::Paths::SetDataPath(data.path());

    // The asked extension is not the file's: the loader asks for the stem.
    EXPECT_EQ(loader().GetText("Popup", "Data/greeting.json"), "hi there");
    ASSERT_EQ(loader().loadeds.size(), 1u);
    EXPECT_EQ(loader().loadeds[0].scene, "Application");
    EXPECT_EQ(loader().GetText("Data/greeting.json"), "hi there");
    EXPECT_EQ(loader().loadeds.size(), 1u);

    LogCapture log;
    // A text that cannot be found comes back as an empty string, so callers get no null to check.
    EXPECT_EQ(loader().GetText("Data/absent.txt"), "");
}

// The component belongs to an inactive copy of the prefab, which is why Awake has not run and
// awakes is still 0.
TEST_F(LoaderTest, AComponentAssetIsBuiltOnceAndKeptInert) {
    Palette* first = loader().GetAssetComponent<Palette>("Scenes/Palette");
    ASSERT_NE(first, nullptr);
    Palette* second = loader().GetAssetComponent<Palette>("Scenes/Palette");
    EXPECT_EQ(second, first);
    EXPECT_EQ(*prefabBuilds, 1);
    EXPECT_FALSE(first->gameObject()->activeInHierarchy()) << "an asset, not a live scene object";
    EXPECT_EQ(first->awakes, 0);
    // It outlives scene loads, as assets do.
    engine::World::RegisterScene("loader-next", [](engine::World&) {});
    // The scene change is followed by a frame before the check, so the component is asked for
    // again after the load has had its turn.
    world.LoadScene("loader-next");
    Step();
    EXPECT_EQ(loader().GetAssetComponent<Palette>("Scenes/Palette"), first);

    // Another group gets a copy of its own, unlike texts, where the resource cache hands the same
    // object to both groups. The build count goes from 1 to 2.
    Palette* elsewhere = loader().GetAssetComponent<Palette>("PuzzleScene", "Scenes/Palette");
    EXPECT_NE(elsewhere, first);
    EXPECT_EQ(*prefabBuilds, 2);
}

// Covers a path with no prefab and a prefab without the wanted component. Both give null and the
// same error, and unlike a failed GetAsset neither leaves a record.
TEST_F(LoaderTest, AComponentAssetThatCannotBeFoundIsNoneAndLeavesNoRecord) {
    LogCapture log;
    EXPECT_EQ(loader().GetAssetComponent<Palette>("Scenes/Missing"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "cannot find asset Scenes/Missing")) << log.All();
    EXPECT_EQ(loader().GetAssetComponent<Palette>("Scenes/Empty"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "cannot find asset Scenes/Empty")) << log.All();
    EXPECT_TRUE(loader().loadeds.empty());
}

// With nothing left to load the action runs inside the call itself, also for an empty list. The 30
// frames afterwards show that no delayed second run follows, and the request for "Other" adds no
// record.
TEST_F(LoaderTest, LoadAsyncWithEverythingLoadedRunsItsActionOnceAtOnce) {
    loader().GetAsset<TextAsset>("Texts/hello");
    int runs = 0;
    // Already loaded in another group: the path alone decides.
    loader().LoadAsync<TextAsset>({{"Other", "Texts/hello"}}, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
    loader().LoadAsync<TextAsset>({}, [&] { ++runs; });
    EXPECT_EQ(runs, 2);
    Step(30);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(loader().loadeds.size(), 1u);
}

TEST_F(LoaderTest, LoadAsyncRunsItsActionOnceATenthOfASecondAfterTheLoads) {
    // 1/64 s frames add up exactly, so the 0.1 s wait ends in the 7th frame (0.109 s).
    constexpr float kFrame = 1.f / 64.f;
    Step(1, kFrame);
    loader().GetAsset<TextAsset>("Texts/hello");
    int runs = 0;
    loader().LoadAsync<TextAsset>(
        {{"Gameplay", "Texts/hello"}, {"Gameplay", "Texts/other"}, {"Gameplay", "Texts/third"}},
        [&] { ++runs; });
    // The loads themselves happen at once; only the report waits.
    EXPECT_TRUE(loader().HasAsset("Gameplay", "Texts/other"));
    EXPECT_TRUE(loader().HasAsset("Gameplay", "Texts/third"));
    // This path was already loaded under "Application", so the request skipped it and made no
    // "Gameplay" record.
    EXPECT_FALSE(loader().HasAsset("Gameplay", "Texts/hello"));
    EXPECT_EQ(runs, 0);
    // Six frames make 6/64 = 0.094 s, just short of the wait; the seventh brings it to 0.109 s.
    Step(6, kFrame);
    EXPECT_EQ(runs, 0);
    Step(1, kFrame);
    EXPECT_EQ(runs, 1);
    Step(60, kFrame);
    EXPECT_EQ(runs, 1);
}

// Disposing of the loader during the wait drops the pending action, so a callback that captures
// its caller by reference is not run late.
TEST_F(LoaderTest, LoadAsyncActionNeverRunsOnceTheLoaderIsGone) {
    int runs = 0;
    loader().LoadAsync<TextAsset>({{"Gameplay", "Texts/other"}}, [&] { ++runs; });
    LoaderUtility::Dispose();
    Step(30);
    EXPECT_EQ(runs, 0);
}

// Walks one list of five records down to none, one form of UnLoad after another, and checks at
// each step what stayed. The counts depend on the steps before them, so the order matters.
TEST_F(LoaderTest, UnLoadFormsForgetExactlyWhatTheyName) {
    auto hello = loader().GetAsset<TextAsset>("Menu", "Texts/hello");
    loader().GetAsset<TextAsset>("Game", "Texts/hello");
    auto other = loader().GetAsset<TextAsset>("Menu", "Texts/other");
    loader().GetAsset<TextAsset>("Game", "Texts/third");
    Palette* palette = loader().GetAssetComponent<Palette>("Game", "Scenes/Palette");
    ASSERT_EQ(loader().loadeds.size(), 5u);

    loader().UnLoad(hello);  // both groups' records of that object
    EXPECT_FALSE(loader().HasAsset("Texts/hello"));
    ASSERT_EQ(loader().loadeds.size(), 3u);

    loader().UnLoad(palette);
    EXPECT_FALSE(loader().HasAsset("Scenes/Palette"));
    EXPECT_NE(palette->gameObject(), nullptr) << "forgetting does not destroy";

    loader().UnLoad("Game", "Texts/other");  // no such record: nothing goes
    EXPECT_TRUE(loader().HasAsset("Menu", "Texts/other"));
    loader().UnLoad("Menu", "Texts/other");
    EXPECT_FALSE(loader().HasAsset("Texts/other"));

    // At this point "Game" still holds Texts/third, so with this record the group has two, and
    // unloading the group empties the list.
    loader().GetAsset<TextAsset>("Game", "Texts/other");
    loader().UnLoadScene("Game");
    EXPECT_TRUE(loader().loadeds.empty());

    // A record handed back (a copy) removes its original; the asset stays loaded for its holders.
    loader().GetAsset<TextAsset>("Menu", "Texts/other");
    loader().GetAsset<TextAsset>("Menu", "Texts/third");
    // Taken by value, so the argument does not refer to the entry that is being removed from the
    // list.
    AssetData copy = loader().loadeds[0];
    loader().UnLoad(copy);
    ASSERT_EQ(loader().loadeds.size(), 1u);
    EXPECT_EQ(loader().loadeds[0].path, "Texts/third");
    EXPECT_EQ(other->text, "other");
    // Unloaded, the next request loads it anew.
    EXPECT_TRUE(loader().GetAsset<TextAsset>("Menu", "Texts/other"));
    EXPECT_EQ(loader().loadeds.size(), 2u);
}
