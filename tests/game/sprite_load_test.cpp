/*
 * Drives ObjectUtility's sprite loads against real PNG files and checks that they share a single
 * slot. downLoadCount is 1 while a load holds the slot, and later requests wait in the static
 * queue until it is handed back. File loads call back inside the call itself, while downloads
 * finish on another thread, so the tests step frames until the slot is free. The callbacks append
 * to one list, whose content and order show which loads ran. The failure cases check that a bad
 * picture or a lost caller never blocks the loads behind it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"
#include "game/utility/EmptyScript.h"
#include "game/utility/ObjectUtility.h"
#include "support/WorldFixture.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using engine::Behaviour;
using engine::GameObject;
using vantor::EmptyScript;
using vantor::ObjectUtility;

// Sprite loads against real picture files. Each picture has its own width, so a callback can tell
// which load it received.
class SpriteLoadTest : public testing_support::WorldTest {
protected:
    // The codec is needed on both sides: SetUp encodes the pictures with it and the loads decode
    // them.
    static void SetUpTestSuite() { engine::sdl::InstallSdlImageCodec(); }

    // The queue and the counter are static, so they are reset before the pictures are written. A
    // fatal assertion in here makes GoogleTest skip the test body.
    void SetUp() override {
        ObjectUtility::queue.clear();
        ObjectUtility::downLoadCount = 0;
        for (auto [name, width] : {std::pair{"a", 1}, {"b", 2}, {"c", 3}}) {
            engine::Texture2D t(width, 2);
            t.Fill({10, 200, 30, 255});
            const auto png = t.EncodeToPNG();
            ASSERT_FALSE(png.empty());
            ASSERT_TRUE(engine::FileSystem::WriteAtomic(Picture(name), std::span<const uint8_t>(png)));
        }
    }
    void TearDown() override {
        // Whatever a test left running must hand the slot back when the world goes; the next test
        // starts clean either way.
        EXPECT_TRUE(ObjectUtility::queue.empty());
        ObjectUtility::queue.clear();
        ObjectUtility::downLoadCount = 0;
    }

    std::string Picture(const std::string& name) const { return folder / (name + ".png"); }
    // The file scheme sends a load through the web request code without needing a server.
    std::string Url(const std::string& name) const { return "file://" + Picture(name); }

    // A load runs on a Behaviour and ends with it, so the tests can cut one short by destroying or
    // deactivating this object.
    Behaviour* Host(const std::string& name) { return GameObject::Create(name)->AddComponent<EmptyScript>(); }

    // Records "<tag>:<sprite width>" for every callback.
    ObjectUtility::SpriteCallback Note(const std::string& tag) {
        // A null sprite is written as "null" instead of being dropped, so a callback that should
        // not have happened still breaks the comparison with the expected list.
        return [this, tag](std::shared_ptr<engine::Sprite> sprite) {
            loaded.push_back(tag + ":" + (sprite ? std::to_string(sprite->texture()->width()) : "null"));
        };
    }

    // Web requests finish on another thread: step frames until `done` (bounded).
    bool StepUntil(const std::function<bool()>& done) {
        // Each round sleeps a millisecond, so the limit gives the other thread at least five
        // seconds. The condition is asked once more after the loop, so success on the very last
        // step still counts.
        for (int i = 0; i < 5000 && !done(); ++i) {
            world.Step(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    bool SlotFree() const { return ObjectUtility::downLoadCount == 0 && ObjectUtility::queue.empty(); }

    storage_test::TempFolder folder;
    std::vector<std::string> loaded;
};

TEST_F(SpriteLoadTest, AFileLoadCallsBackAtOnceAndHoldsTheSlotForAMoment) {
    Behaviour* host = Host("host");
    std::shared_ptr<engine::Sprite> sprite;
    // A null result means that the load started at once. A load that has to wait returns a handle,
    // which removeActionQueue accepts.
    EXPECT_EQ(
        ObjectUtility::loadSprite(host, Picture("b"), [&](std::shared_ptr<engine::Sprite> s) { sprite = s; }),
        nullptr);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->rect(), engine::Rect(0, 0, 2, 2));
    EXPECT_EQ(sprite->pivot().x, 0.5f);
    EXPECT_EQ(sprite->pivot().y, 0.5f);
    EXPECT_EQ(ObjectUtility::downLoadCount, 1);
    // The slot outlives the callback by a short pause: still held after 0.02 s, released by 0.04
    // s.
    Step(1, 0.02f);
    EXPECT_EQ(ObjectUtility::downLoadCount, 1);
    Step(1, 0.02f);
    EXPECT_EQ(ObjectUtility::downLoadCount, 0);
}

TEST_F(SpriteLoadTest, LoadsAskedForWhileOneIsInFlightWaitAndStartInOrder) {
    Behaviour* host = Host("host");
    EXPECT_EQ(ObjectUtility::loadSprite(host, Picture("a"), Note("a")), nullptr);
    auto second = ObjectUtility::loadSprite(host, Picture("b"), Note("b"));
    auto third = ObjectUtility::downloadSprite(host, Url("c"), Note("c"));
    ASSERT_TRUE(second);
    ASSERT_TRUE(third);
    EXPECT_NE(second, third);
    EXPECT_EQ(ObjectUtility::queue.size(), 2u);
    EXPECT_EQ(loaded, (std::vector<std::string>{"a:1"}));
    Step(1, 0.02f);
    EXPECT_EQ(loaded, (std::vector<std::string>{"a:1"}));
    Step(1, 0.02f);  // the first load lets go; the second starts and calls back within the frame
    EXPECT_EQ(loaded, (std::vector<std::string>{"a:1", "b:2"}));
    EXPECT_EQ(ObjectUtility::downLoadCount, 1);
    // The third load is a download and ends on another thread, so it can't be checked after a
    // fixed number of frames as the second was.
    ASSERT_TRUE(StepUntil([&] { return loaded.size() == 3 && SlotFree(); }));
    EXPECT_EQ(loaded, (std::vector<std::string>{"a:1", "b:2", "c:3"}));
}

TEST_F(SpriteLoadTest, RemoveActionQueueCancelsAWaitingLoad) {
    Behaviour* host = Host("host");
    ObjectUtility::loadSprite(host, Picture("a"), Note("a"));
    auto cancelled = ObjectUtility::loadSprite(host, Picture("b"), Note("b"));
    auto kept = ObjectUtility::loadSprite(host, Picture("c"), Note("c"));
    // Only the entry behind this handle may go: "c" was queued later and must still run once "a"
    // releases the slot.
    ObjectUtility::removeActionQueue(cancelled);
    ObjectUtility::removeActionQueue(cancelled);  // twice is harmless
    ObjectUtility::removeActionQueue(nullptr);
    EXPECT_EQ(ObjectUtility::queue.size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return SlotFree(); }));
    EXPECT_EQ(loaded, (std::vector<std::string>{"a:1", "c:3"}));
}

TEST_F(SpriteLoadTest, ADownloadMakesAWholePictureSprite) {
    Behaviour* host = Host("host");
    // Null because the slot was free, not because the download failed; the sprite arrives in a
    // later frame.
    EXPECT_EQ(ObjectUtility::downloadSprite(host, Url("c"), Note("c")), nullptr);
    EXPECT_EQ(ObjectUtility::downLoadCount, 1);
    ASSERT_TRUE(StepUntil([&] { return SlotFree(); }));
    EXPECT_EQ(loaded, (std::vector<std::string>{"c:3"}));
}

TEST_F(SpriteLoadTest, AFailedDownloadLogsTheAddressFreesTheSlotAndTheQueueMovesOn) {
    Behaviour* host = Host("host");
    // The file exists and starts with the BMP signature, so fetching it works and the failure has
    // to come from decoding. The missing file covers the other case, where the fetch itself fails.
    ASSERT_TRUE(engine::FileSystem::WriteAtomic(folder / "fake.png", std::string_view("BM not a picture")));
    const std::string missing = "file://" + (folder / "missing.png");
    const std::string fake = "file://" + (folder / "fake.png");

    // The minimum level is shared by the whole process, and the messages looked for are logged at
    // Info. The old level is kept here and put back before the first assertion that can leave the
    // test, which is why the result of StepUntil is stored first.
    const engine::LogLevel level = engine::Log::MinLevel();
    engine::Log::SetMinLevel(engine::LogLevel::Info);
    storage_test::LogCapture log;
    ObjectUtility::downloadSprite(host, missing, Note("missing"));
    ObjectUtility::downloadSprite(host, fake, Note("fake"));
    ObjectUtility::loadSprite(host, Picture("a"), Note("a"));
    const bool finished = StepUntil([&] { return SlotFree(); });
    engine::Log::SetMinLevel(level);

    ASSERT_TRUE(finished);
    // A failed download makes no callback, not even one with a null sprite, which would show up as
    // "missing:null" or "fake:null".
    EXPECT_EQ(loaded, (std::vector<std::string>{"a:1"}));
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "cannot download  sprite " + missing)) << log.All();
    EXPECT_TRUE(log.Has(engine::LogLevel::Info, "cannot download  sprite " + fake)) << log.All();
}

TEST_F(SpriteLoadTest, AFileThatIsNotAPictureIsReportedAndSkipped) {
    Behaviour* host = Host("host");
    storage_test::LogCapture log;
    // The same holds for a file load: it logs a warning, makes no callback, and leaves the slot
    // usable for "b".
    ObjectUtility::loadSprite(host, folder / "nothing-here.png", Note("nothing"));
    ObjectUtility::loadSprite(host, Picture("b"), Note("b"));
    ASSERT_TRUE(StepUntil([&] { return SlotFree(); }));
    EXPECT_EQ(loaded, (std::vector<std::string>{"b:2"}));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "nothing-here.png")) << log.All();
}

TEST_F(SpriteLoadTest, ACallerDestroyedMidDownloadFreesTheSlotForTheNextLoad) {
    Behaviour* doomed = Host("doomed");
    Behaviour* other = Host("other");
    ObjectUtility::downloadSprite(doomed, Url("a"), Note("doomed"));
    // The non-null handle proves that this load is waiting behind the first one. Without that, the
    // test would not show the slot being passed on.
    ASSERT_TRUE(ObjectUtility::downloadSprite(other, Url("b"), Note("other")));
    // No frame has been stepped yet, so the download is cut off before its callback could run.
    engine::Destroy(doomed->gameObject());
    ASSERT_TRUE(StepUntil([&] { return SlotFree(); }));
    EXPECT_EQ(loaded, (std::vector<std::string>{"other:2"}));
}

TEST_F(SpriteLoadTest, ACallerDeactivatedDuringItsPauseFreesTheSlot) {
    Behaviour* host = Host("host");
    Behaviour* other = Host("other");
    ObjectUtility::loadSprite(host, Picture("a"), Note("a"));
    ObjectUtility::loadSprite(other, Picture("b"), Note("b"));
    host->gameObject()->SetActive(false);  // stops its routines there and then
    // No frame is stepped between the deactivation and this check, so the slot must be released
    // and the next load started inside SetActive. "a" had already called back; only its pause was
    // cut short.
    EXPECT_EQ(loaded, (std::vector<std::string>{"a:1", "b:2"}));
    EXPECT_EQ(ObjectUtility::downLoadCount, 1);  // now held by the second load
    ASSERT_TRUE(StepUntil([&] { return SlotFree(); }));
}

TEST_F(SpriteLoadTest, AWaitingLoadWhoseCallerIsGoneIsSkipped) {
    Behaviour* first = Host("first");
    Behaviour* gone = Host("gone");
    Behaviour* last = Host("last");
    ObjectUtility::loadSprite(first, Picture("a"), Note("first"));
    ObjectUtility::loadSprite(gone, Picture("b"), Note("gone"));
    ObjectUtility::loadSprite(last, Picture("c"), Note("last"));
    // The caller goes while its load is still queued. Its callback must not run, and the load
    // behind it must still get its turn.
    engine::Destroy(gone->gameObject());
    ASSERT_TRUE(StepUntil([&] { return SlotFree(); }));
    EXPECT_EQ(loaded, (std::vector<std::string>{"first:1", "last:3"}));
    // With no caller at all nothing starts and nothing is held.
    EXPECT_EQ(ObjectUtility::loadSprite(nullptr, Picture("a"), Note("none")), nullptr);
    EXPECT_TRUE(SlotFree());
}

TEST_F(SpriteLoadTest, TearingDownTheWorldMidLoadFreesTheSlot) {
    {
        // The inner scope destroys this world while "a" holds the slot and "b" waits. Its teardown
        // must release the count and empty the queue without either callback running.
        engine::World local;
        Behaviour* host = GameObject::Create("host")->AddComponent<EmptyScript>();
        ObjectUtility::downloadSprite(host, Url("a"), Note("a"));
        ObjectUtility::downloadSprite(host, Url("b"), Note("b"));
        EXPECT_EQ(ObjectUtility::downLoadCount, 1);
    }
    EXPECT_TRUE(SlotFree());
    EXPECT_TRUE(loaded.empty());
}

TEST(ObjectUtilityCloneTest, CloneMakesAnIndependentCopy) {
    auto grey = engine::Material::FromShader("Custom/GreyNormal");
    // The colour is set before cloning, so the comparison shows that the material's own values
    // were carried over and not just its shader.
    grey->color = {1, 0, 0, 0.5f};
    auto copy = ObjectUtility::Clone(*grey);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), grey.get());
    EXPECT_EQ(copy->shader(), engine::ShaderKind::Grey);
    EXPECT_EQ(copy->color, grey->color);
}

}  // namespace
