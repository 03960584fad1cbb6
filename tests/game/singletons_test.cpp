/*
 * Checks the four singleton templates through one small type derived from each: two that make
 * themselves on first use, one that must be placed by hand, and a plain record kept as text. The
 * fixture gives each test a fresh preferences folder and a reset Counter, because the record test
 * reads and writes stored text.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/utility/CompressUtility.h"
#include "game/utility/EncodeString.h"
#include "game/utility/Singleton.h"
#include "game/utility/SingletonBehaviour.h"
#include "game/utility/SingletonClass.h"
#include "game/utility/SingletonComponent.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

class Manager : public vantor::SingletonBehaviour<Manager> {};
class GameApp : public Patterns::Singleton<GameApp> {};
class CameraRig : public vantor::SingletonComponent<CameraRig> {};

// A plain record with a hand-written JSON form: {"count":N}.
struct Counter : vantor::SingletonClass<Counter> {
    int count = 0;
    std::string ToJson() const { return "{\"count\":" + std::to_string(count) + "}"; }
    // sscanf returns how many fields it converted, so text that doesn't open with {"count": and a
    // number gives 0, or EOF when empty, and the caller gets null.
    static std::unique_ptr<Counter> FromJson(const std::string& text) {
        int n = 0;
        if (std::sscanf(text.c_str(), "{\"count\":%d}", &n) != 1) return nullptr;
        auto c = std::make_unique<Counter>();
        c->count = n;
        return c;
    }
};

class SingletonTest : public testing_support::WorldTest {
protected:
    std::string dir;
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folder;
        // anything left under the same name is cleared first.
        dir = ::testing::TempDir() + "singletons_" + std::to_string(::getpid());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        PlayerPrefs::Open(dir);
        // The count is shared through the class, so a value set by one test would otherwise reach
        // the next.
        Counter::resetData();
    }
    void TearDown() override {
        PlayerPrefs::Close();
        std::filesystem::remove_all(dir);
    }
};

}  // namespace

TEST_F(SingletonTest, BehaviourSingletonIsMadeOnceSurvivesLoadsAndComesBackAfterDispose) {
    Manager* m = Manager::Get();
    EXPECT_EQ(m->gameObject()->name, "Manager");
    EXPECT_EQ(Manager::Get(), m);
    World::RegisterScene("singleton-empty", [](World&) {});
    world.LoadScene("singleton-empty");
    EXPECT_EQ(Manager::Get(), m);
    Manager::Dispose();
    // Lets the disposal finish, so that the count of one below proves the old Manager is gone.
    Step();
    Manager* again = Manager::Get();
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(world.FindObjectsOfType<Manager>().size(), 1u);
}

TEST_F(SingletonTest, FirstSingletonWinsAndALaterCopyRemovesItsObject) {
    GameApp* first = GameApp::Instance();
    GameObject* second = GameObject::Create("another");
    second->AddComponent<GameApp>();
    Step();
    EXPECT_EQ(GameObject::Find("another"), nullptr);
    EXPECT_EQ(GameApp::Instance(), first);
}

TEST_F(SingletonTest, ComponentSingletonWarnsWhenMissingOrDuplicated) {
    std::vector<std::string> warnings;
    // The sink holds a reference to the local vector. It is put back before the ASSERT below,
    // which leaves the test on failure.
    auto old = Log::SetSink([&](LogLevel l, std::string_view m) {
        if (l == LogLevel::Warning) warnings.emplace_back(m);
    });
    EXPECT_EQ(CameraRig::Instance(), nullptr);
    CameraRig* rig = GameObject::Create("rig")->AddComponent<CameraRig>();
    GameObject::Create("rig2")->AddComponent<CameraRig>();
    Log::SetSink(old);
    EXPECT_EQ(CameraRig::Instance(), rig);
    EXPECT_TRUE(CameraRig::Exists());
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "[SingletonComponent] Returning null instance for component of type CameraRig.");
    // rfind from position 0 that returns 0 means "starts with"; the rest of the message is free to
    // vary.
    EXPECT_EQ(warnings[1].rfind("[SingletonComponent] Instance already set for type ", 0), 0u);
}

TEST_F(SingletonTest, ClassSingletonRestoresFromPlainOrEncodedStoredText) {
    Counter::Get().count = 7;
    Counter::FlushData(false);
    EXPECT_FALSE(PlayerPrefs::HasKey("Counter"));
    Counter::FlushData(true);
    EXPECT_EQ(PlayerPrefs::GetString("Counter"), "{\"count\":7}");

    Counter::resetData();
    EXPECT_EQ(Counter::Get().count, 0);
    EXPECT_EQ(Counter::GetData(PlayerPrefs::GetString("Counter"))->count, 7);

    // The same JSON, compressed and then encoded: GetData has to accept both this and the plain
    // form.
    std::string encoded = EncodeString(CompressUtility::CompressString("{\"count\":9}")).GetEncodedString();
    EXPECT_EQ(Counter::GetData(encoded)->count, 9);
    EXPECT_EQ(Counter::GetData("not a record"), nullptr);
    EXPECT_EQ(Counter::GetData(""), nullptr);
}
