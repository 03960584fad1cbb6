/*
 * Exercises the object pools and the hand-over data of the resource manager in a small game world.
 * Take asks for a copy by pool name: the first request builds a pool from the registered template,
 * later ones pop free copies and enlarge the pool when a single one is left, and returned copies
 * go back on the stack. The templates count their runs in builds, which tells reuse from new
 * copies. Preferences, progress record and hooks are global, so they are reset around each test.
 * Destroyed objects vanish only once Step has run a frame, hence the steps after Destroy and
 * ClearPool.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/StorageTestSupport.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "game/progress/PlayerDataStore.h"
#include "game/resources/PoolName.h"
#include "game/resources/ResourceManager.h"
#include "support/WorldFixture.h"

using engine::GameObject;
using engine::LogLevel;
using engine::Ref;
using engine::Transform;

namespace {

// Something a pooled template carries, to check that copies come from the template.
class Marker : public engine::Behaviour {};

// Gives a test its own preferences folder and three templates that can be pooled. The folder is a
// member, so it still exists when TearDown closes the preferences.
class ResourceManagerTest : public testing_support::WorldTest {
protected:
    storage_test::TempFolder folder;
    storage_test::LogCapture log;
    // Goes up by one for each copy built from one of the three templates. Comparing it before and
    // after a request shows how many copies the pool had to add.
    int builds = 0;

    void SetUp() override {
        // The progress record is stored in the preferences, so they are open before the record is
        // first unloaded here and close only after TearDown has unloaded it again.
        engine::PlayerPrefs::Open(folder.path());
        ResetGlobals();
        for (const char* path : {"BlackUI", "TileObject_2", "TileUI/TileObject_UI_2"}) {
            // The builder captures this to count its runs, so it must not be called once the
            // fixture is gone.
            engine::Prefab::Register(path, [this](Transform* parent) {
                ++builds;
                GameObject* go = GameObject::Create("copy", parent);
                go->AddComponent<Marker>();
                return go;
            });
        }
    }
    void TearDown() override {
        ResetGlobals();
        engine::PlayerPrefs::Close();
    }
    // These values are static and outlive a test. Without the reset a size index of 5 would leak
    // into the next test, and hooks left over from an earlier manager would make the hook test
    // pass for the wrong reason.
    static void ResetGlobals() {
        engine::Resources::ResetRegistrations();
        engine::Resources::ClearCache();
        PlayerDataStore::Unload();
        ResourceManager::curTileSizeIndex = 0;
        PlayerData::currentUrl = nullptr;
        PlayerData::currentSizeIndex = nullptr;
    }

    ResourceManager* rm() { return ResourceManager::Get(); }
    // Throws when no pool has that name, so a request must have created it first. Fetch the
    // reference again after the pool is cleared, because a later request makes a new one.
    Pool& pool(const std::string& name) { return *rm()->poolDict.at(name); }
    // The cast to int lets the size be compared with objectsInUse and plain literals without
    // mixing signed and unsigned values.
    static int freeCount(const Pool& p) { return static_cast<int>(p.availableObjStack.size()); }
    // The manager hands out a component rather than an object, so this asks for the Transform and
    // steps back to its owner. A refused request comes through as null, for the test to assert on.
    GameObject* Take(const std::string& name, Transform* parent) {
        auto* t = rm()->GetObjectFromPoolParent<Transform>(name, parent);
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(ResourceManagerTest, IsOneObjectNamedAfterItselfKeptAcrossSceneLoadsWithEmptyHandOver) {
    ResourceManager* first = ResourceManager::Get();
    EXPECT_EQ(ResourceManager::Get(), first);
    EXPECT_EQ(first->gameObject()->name, "ResourceManager");
    EXPECT_TRUE(first->gameObject()->dontDestroyOnLoad());
    EXPECT_EQ(ResourceManager::mInstance.Get(), first);

    // A fresh manager must carry no puzzle from before: no theme, no image, no next image and no
    // pools.
    EXPECT_EQ(first->themeID, 0);
    EXPECT_EQ(first->urlImage, "");
    EXPECT_EQ(first->curImage, nullptr);
    EXPECT_FALSE(first->nextImg.has_value());
    EXPECT_FALSE(first->isMystery);
    EXPECT_TRUE(first->poolDict.empty());
}

TEST_F(ResourceManagerTest, HandOverFieldsKeepTheirValuesUntilChangedAndTheSizeIndexOutlivesTheInstance) {
    ResourceManager* first = rm();
    first->urlImage = "local/animals_3";
    first->isMystery = true;
    first->themeID = 4;
    first->nextImg = ImageData("animals", "local/animals_4", true, "animals_4");
    ResourceManager::curTileSizeIndex = 5;
    // Several frames pass, to show that the manager's own per-frame work does not clear the
    // hand-over.
    Step(3);
    EXPECT_EQ(rm()->urlImage, "local/animals_3");
    EXPECT_TRUE(rm()->isMystery);
    EXPECT_EQ(rm()->themeID, 4);
    ASSERT_TRUE(rm()->nextImg.has_value());
    EXPECT_EQ(rm()->nextImg->url, "local/animals_4");

    // The size index is class-wide: a replacement instance starts with a fresh hand-over but the
    // player's piece count stays chosen.
    engine::Destroy(first->gameObject());
    // The old manager is gone only after this frame; asking for the instance before it could still
    // find the dying one.
    Step();
    ResourceManager* second = rm();
    // Compared with null and not with first, because the new object may be given the address of
    // the destroyed one.
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(second->urlImage, "");
    EXPECT_EQ(ResourceManager::curTileSizeIndex, 5);
}

TEST_F(ResourceManagerTest, InstallsTheCurrentPuzzleHooksOfTheProgressRecordAndRemovesThemWhenDestroyed) {
    ResourceManager* manager = rm();
    // Fetching the manager is enough to install both hooks; no frame has run yet. ASSERT stops the
    // test here, since calling an empty hook further down would fail.
    ASSERT_TRUE(PlayerData::currentUrl);
    ASSERT_TRUE(PlayerData::currentSizeIndex);
    manager->urlImage = "local/flowers_1";
    ResourceManager::curTileSizeIndex = 3;
    EXPECT_EQ(PlayerData::currentUrl(), "local/flowers_1");
    EXPECT_EQ(PlayerData::currentSizeIndex(), 3);

    // The progress record's current level follows the hand-over.
    EXPECT_EQ(&manager->playerData(), &PlayerDataStore::Get());
    // The argument is an empty ImageData, so the url and size found in the level can only have
    // come through the two hooks. Size index 3 gives a level of 12 pieces.
    LevelData& level = manager->playerData().getCurLevel(ImageData());
    EXPECT_EQ(level.url, "local/flowers_1");
    EXPECT_EQ(level.size, 3);
    EXPECT_EQ(level.totalPiece, 12);

    engine::Destroy(manager->gameObject());
    Step();
    // Both hooks must be empty again, or the progress record would keep calling into a destroyed
    // manager.
    EXPECT_FALSE(PlayerData::currentUrl);
    EXPECT_FALSE(PlayerData::currentSizeIndex);
}

TEST_F(ResourceManagerTest, LoadsTheProgressRecordOnItsFirstFrameAndSavesIt) {
    rm();
    // Creating the manager does not load the record; that waits for its first frame. Code that
    // runs earlier cannot count on it being loaded.
    EXPECT_FALSE(PlayerDataStore::IsLoaded());
    Step();
    EXPECT_TRUE(PlayerDataStore::IsLoaded());

    rm()->playerData().coin = 321;
    rm()->savePlayerData();
    // Reads the raw text back from the preferences and parses it afresh, so the check covers what
    // was really stored and not the record still held in memory.
    auto stored = PlayerData::FromJson(engine::PlayerPrefs::GetString(PlayerDataStore::kKey, ""));
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->coin, 321);
}

TEST_F(ResourceManagerTest, FirstRequestMakesADoublingPoolOfTwoAndLaterRequestsGrowByInUsePlusFree) {
    GameObject* scene = GameObject::Create("Scene");
    // The parent stands away from the world origin on purpose. A copy that kept its world position
    // while being moved would show a local position of -50, -60 instead of 0, 0.
    scene->transform()->SetLocalPosition({50, 60, 0});

    GameObject* a = Take("BlackUI", scene->transform());
    ASSERT_NE(a, nullptr);
    Pool& p = pool("BlackUI");
    EXPECT_EQ(p.inflationType, PoolInflationType::DOUBLE);
    // Two copies are built and one is handed out at once, which leaves one free and one in use.
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(freeCount(p), 1);
    EXPECT_EQ(p.objectsInUse, 1);

    // Free copies lie inactive, named after the pool, under "<name>Pool" under the manager.
    ASSERT_TRUE(p.rootObj);
    EXPECT_EQ(p.rootObj->name, "BlackUIPool");
    EXPECT_EQ(p.rootObj->transform()->parent(), rm()->transform());
    // The back of the stack is its top, so this is the copy the next request would take.
    GameObject* spare = p.availableObjStack.back()->gameObject();
    EXPECT_FALSE(spare->activeSelf());
    EXPECT_EQ(spare->name, "BlackUI");
    EXPECT_EQ(spare->transform()->parent(), p.rootObj->transform());
    EXPECT_NE(spare->GetComponent<Marker>(), nullptr);

    // The taken copy is active at its new parent's origin, scale one, and marked as in use.
    EXPECT_TRUE(a->activeInHierarchy());
    EXPECT_EQ(a->transform()->parent(), scene->transform());
    EXPECT_EQ(a->transform()->localPosition().x, 0);
    EXPECT_EQ(a->transform()->localPosition().y, 0);
    EXPECT_EQ(a->transform()->localScale().x, 1);
    EXPECT_FALSE(a->GetComponent<PoolObject>()->isPooled);
    EXPECT_EQ(a->GetComponent<PoolObject>()->poolName, "BlackUI");

    struct Expect {
        int builds, free, inUse;
    };
    // 1 free: grows by 1 in use + 1 free; 2 free: none; 1 free: grows by 3 + 1.
    const std::vector<Expect> next = {{4, 2, 2}, {4, 1, 3}, {8, 4, 4}, {8, 3, 5}};
    // Traced from 1 free and 1 in use: the first pass adds 2, making 3 free, and takes one, so 4
    // built, 2 free, 2 in use. The second only takes. The third starts with 1 free and 3 in use,
    // adds 4 to make 5 free and takes one, so 8 built, 4 free, 4 in use. The fourth only takes
    // again.
    for (size_t i = 0; i < next.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(Take("BlackUI", scene->transform()), nullptr);
        EXPECT_EQ(builds, next[i].builds);
        EXPECT_EQ(freeCount(p), next[i].free);
        EXPECT_EQ(p.objectsInUse, next[i].inUse);
    }
}

TEST_F(ResourceManagerTest, AReturnedObjectComesBackDeactivatedUnderThePoolAndIsReusedWithoutBuilding) {
    GameObject* scene = GameObject::Create("Scene");
    GameObject* a = Take("BlackUI", scene->transform());
    // Moves the copy off its origin, so that the zero position after the second Take proves that
    // the pool resets it.
    a->transform()->SetLocalPosition({7, 8, 0});
    int builtBefore = builds;
    Pool& p = pool("BlackUI");

    // The name passed in does not choose the pool: the copy still lands in BlackUI, the pool noted
    // in its own PoolObject.
    rm()->ReturnObjectToPool(a, "ignored");
    EXPECT_EQ(p.objectsInUse, 0);
    EXPECT_EQ(freeCount(p), 2);
    EXPECT_FALSE(a->activeSelf());
    EXPECT_TRUE(a->GetComponent<PoolObject>()->isPooled);
    EXPECT_EQ(a->transform()->parent(), p.rootObj->transform());

    // Last in, first out: the same copy, and nothing new is built.
    EXPECT_EQ(Take("BlackUI", scene->transform()), a);
    EXPECT_EQ(builds, builtBefore);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_EQ(a->transform()->localPosition().x, 0);
}

TEST_F(ResourceManagerTest, ReturningTheSameObjectTwiceCountsTwiceButStacksItOnce) {
    GameObject* scene = GameObject::Create("Scene");
    GameObject* a = Take("BlackUI", scene->transform());
    // A second copy is taken so that the in-use count stands at 2. Two returns of the same object
    // bring it to 0, while the free copies go from 2 to 3 and not to 4; a double entry would let
    // one object be handed out twice.
    ASSERT_NE(Take("BlackUI", scene->transform()), nullptr);
    Pool& p = pool("BlackUI");
    int freeBefore = freeCount(p);

    rm()->ReturnObjectToPool(a, "");
    rm()->ReturnObjectToPool(a, "");
    EXPECT_EQ(p.objectsInUse, 0);
    EXPECT_EQ(freeCount(p), freeBefore + 1);
}

TEST_F(ResourceManagerTest, ThePoolRefusesAnObjectOfAnotherPool) {
    GameObject* scene = GameObject::Create("Scene");
    GameObject* tile = Take("TileObject_2", scene->transform());
    ASSERT_NE(Take("BlackUI", scene->transform()), nullptr);
    Pool& black = pool("BlackUI");

    // Calls the pool directly, since the manager would send the tile to its own pool and the
    // refusal would not be reached. The counts of both pools must stay as they were.
    black.ReturnObjectToPool(tile->GetComponent<PoolObject>());
    EXPECT_TRUE(log.Has(LogLevel::Error, "Trying to add object to incorrect pool TileObject_2 BlackUI"));
    EXPECT_EQ(black.objectsInUse, 1);
    EXPECT_EQ(freeCount(black), 1);
    EXPECT_TRUE(tile->activeSelf());
    EXPECT_EQ(pool("TileObject_2").objectsInUse, 1);
}

TEST_F(ResourceManagerTest, ClearingAPoolDestroysItsFreeCopiesAndLaterReturnsDestroyTheObjectsInUse) {
    GameObject* scene = GameObject::Create("Scene");
    // Ref is used here instead of a plain pointer because it turns false once its object is
    // destroyed, which is what the checks after Step rely on.
    Ref<GameObject> inUse = Take("BlackUI", scene->transform());
    Ref<GameObject> root = pool("BlackUI").rootObj;
    Ref<GameObject> spare = pool("BlackUI").availableObjStack.back()->gameObject();

    // The dictionary entry goes at once, the root and the spare with the next frame. The copy in
    // use survives because it hangs under the scene and not under the pool's root.
    rm()->ClearPool("BlackUI");
    EXPECT_FALSE(rm()->poolDict.contains("BlackUI"));
    Step();
    EXPECT_FALSE(root);
    EXPECT_FALSE(spare);
    ASSERT_TRUE(inUse);
    EXPECT_TRUE(inUse->activeSelf());

    // With its pool gone, the object is switched off and detached immediately and destroyed in the
    // following frame. The return must not bring the pool back to life.
    rm()->ReturnObjectToPool(inUse.Get(), "BlackUI");
    EXPECT_FALSE(inUse->activeSelf());
    EXPECT_EQ(inUse->transform()->parent(), nullptr);
    Step();
    EXPECT_FALSE(inUse);
    EXPECT_FALSE(rm()->poolDict.contains("BlackUI"));

    // Asked for again, the pool starts afresh.
    ASSERT_NE(Take("BlackUI", scene->transform()), nullptr);
    EXPECT_EQ(freeCount(pool("BlackUI")), 1);
}

TEST_F(ResourceManagerTest, ClearAllPoolEmptiesTheDictionary) {
    GameObject* scene = GameObject::Create("Scene");
    Take("BlackUI", scene->transform());
    Take("TileObject_2", scene->transform());
    Ref<GameObject> root = pool("TileObject_2").rootObj;
    rm()->ClearAllPool();
    EXPECT_TRUE(rm()->poolDict.empty());
    Step();
    EXPECT_FALSE(root);
}

TEST_F(ResourceManagerTest, ReturningAnObjectThatWasNeverPooledLeavesItDetachedAndInactive) {
    GameObject* scene = GameObject::Create("Scene");
    Ref<GameObject> loose = GameObject::Create("Loose", scene->transform());
    // The object carries no PoolObject, so there is no pool name to go by. It is kept, not
    // destroyed, which is why it must still be there after a frame.
    rm()->ReturnTransformToPool(loose->transform());
    Step();
    ASSERT_TRUE(loose);
    EXPECT_FALSE(loose->activeSelf());
    EXPECT_EQ(loose->transform()->parent(), nullptr);
    EXPECT_EQ(loose->GetComponent<PoolObject>(), nullptr);
    // The empty name is tried as a pool and has no template.
    EXPECT_TRUE(log.Has(LogLevel::Error, "[ResourceManager] Invalide prefab name for pooling :"));
    EXPECT_TRUE(rm()->poolDict.empty());

    // Null is accepted by both return methods, and naming a pool along with a null object does not
    // create that pool.
    rm()->ReturnTransformToPool(nullptr);
    rm()->ReturnObjectToPool(nullptr, "BlackUI");
    EXPECT_TRUE(rm()->poolDict.empty());
}

TEST_F(ResourceManagerTest, ReturnTransformToPoolPutsAPooledObjectBackInItsPool) {
    GameObject* scene = GameObject::Create("Scene");
    GameObject* a = Take("BlackUI", scene->transform());
    rm()->ReturnTransformToPool(a->transform());
    EXPECT_EQ(pool("BlackUI").objectsInUse, 0);
    EXPECT_EQ(a->transform()->parent(), pool("BlackUI").rootObj->transform());
    EXPECT_FALSE(a->activeSelf());
}

TEST_F(ResourceManagerTest, ARequestForAMissingTemplateReturnsNoneAndMakesNoPool) {
    GameObject* scene = GameObject::Create("Scene");
    EXPECT_EQ(rm()->GetObjectFromPoolParent<Transform>("Prefabs/Missing", scene->transform()), nullptr);
    EXPECT_TRUE(
        log.Has(LogLevel::Error, "[ResourceManager] Invalide prefab name for pooling :Prefabs/Missing"));
    // A failed request leaves two errors: one from making the pool, one from the request that then
    // finds no pool.
    EXPECT_TRUE(log.Has(LogLevel::Error, "load object Pool is Null Prefabs/Missing"));
    EXPECT_TRUE(rm()->poolDict.empty());
    // The route that creates pools with a given size must also come back empty-handed when the
    // template is not registered.
    EXPECT_EQ(rm()->GetObjectFromPool<Transform>(PoolName::DiamondPiece, true, 3), nullptr);
    EXPECT_EQ(scene->transform()->childCount(), 0);
}

TEST_F(ResourceManagerTest, AutoCreateMakesAnIncrementingPoolThatGrowsByOne) {
    // Here the caller picks the pool size. Asking for 3 builds four copies, one to hand out and
    // three left free.
    auto* t = rm()->GetObjectFromPool<Transform>("TileObject_2", false, 3);
    ASSERT_NE(t, nullptr);
    Pool& p = pool("TileObject_2");
    EXPECT_EQ(p.inflationType, PoolInflationType::INCREMENT);
    EXPECT_EQ(builds, 4);
    EXPECT_EQ(freeCount(p), 3);
    // Not asked to activate: it stays inactive where the pool kept it.
    EXPECT_FALSE(t->gameObject()->activeSelf());
    EXPECT_EQ(t->parent(), p.rootObj->transform());

    rm()->GetObjectFromPool<Transform>("TileObject_2", false, 3);
    rm()->GetObjectFromPool<Transform>("TileObject_2", false, 3);  // down to 1 free, no growth yet
    EXPECT_EQ(builds, 4);
    EXPECT_EQ(freeCount(p), 1);
    // With 1 free the pool adds a single copy, making 2, and hands one out, so it is back at 1
    // free. A doubling pool would have added 3 + 1 here.
    rm()->GetObjectFromPool<Transform>("TileObject_2", false, 3);  // 1 free: one more
    EXPECT_EQ(builds, 5);
    EXPECT_EQ(freeCount(p), 1);
    EXPECT_EQ(p.objectsInUse, 4);
}

// Boards are built in a scene and die with it without their pieces being handed back. Every round
// of play must cost the same: the pool must not keep counting the dead pieces as in use, or each
// growth copies more objects than the last.
TEST_F(ResourceManagerTest, PiecesDestroyedWithTheirSceneStopCountingSoRoundsDoNotGrowThePool) {
    constexpr int kPieces = 36;
    const std::string name = "TileObject_" + std::to_string(2);
    std::vector<int> buildsPerRound;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        GameObject* board = GameObject::Create("Board");
        int before = builds;
        for (int i = 0; i < kPieces; ++i) ASSERT_NE(Take(name, board->transform()), nullptr);
        buildsPerRound.push_back(builds - before);
        EXPECT_EQ(pool(name).objectsInUse, kPieces);
        EXPECT_LE(freeCount(pool(name)), 2 * kPieces + 2);
        // The pieces die as children of the board; nothing is returned to the pool, so the pool
        // has to notice the loss by itself.
        engine::Destroy(board);
        Step();
    }
    // Each round builds back what the last one lost, and the rounds repeat in a short cycle
    // rather than copying more each time.
    for (int round = 1; round < 20; ++round) EXPECT_LE(buildsPerRound[round], 2 * kPieces + 2) << round;
    // Traced with 36 pieces: round 0 builds 64 and leaves 28 free. Round 1 then builds 28 and
    // leaves 20, round 2 builds 20 and leaves 4, round 3 builds 60 and leaves 28 again. From there
    // 28, 20, 60 repeats. The comparison starts at round 4 because round 0 had to build the pool
    // from nothing, 64 copies against the 60 of round 3.
    for (int round = 4; round < 20; ++round)
        EXPECT_EQ(buildsPerRound[round], buildsPerRound[round - 3]) << round;
}

TEST_F(ResourceManagerTest, ASceneRebuiltInTheFrameItIsDestroyedDoesNotCountTheDyingPieces) {
    const std::string name = "TileObject_2";
    GameObject* board = GameObject::Create("Board");
    for (int i = 0; i < 10; ++i) Take(name, board->transform());
    Step();
    engine::Destroy(board);
    // No Step lies between the destroy and the new board, so the ten old pieces still exist but
    // are already doomed. Counting them would give 20 in use instead of 10.
    GameObject* next = GameObject::Create("Board");
    for (int i = 0; i < 10; ++i) Take(name, next->transform());
    EXPECT_EQ(pool(name).objectsInUse, 10);

    // Handing back a dying piece neither stacks it nor counts it out twice.
    GameObject* dying = GameObject::Create("Dying");
    GameObject* piece = Take(name, dying->transform());
    engine::Destroy(dying);
    int freeBefore = freeCount(pool(name));
    // The piece is doomed with its parent. Stacking it would leave a dead entry to be handed out
    // later.
    rm()->ReturnObjectToPool(piece, name);
    EXPECT_EQ(freeCount(pool(name)), freeBefore);
    Step();
    ASSERT_NE(Take(name, next->transform()), nullptr);
    // Ten live pieces on the new board plus the one just taken. A dying piece still counted would
    // give 12, one subtracted twice would give 10.
    EXPECT_EQ(pool(name).objectsInUse, 11);
    for (const auto& free : pool(name).availableObjStack) EXPECT_TRUE(free);
}

TEST_F(ResourceManagerTest, TrayPoolNamesFollowTheSizeIndex) {
    ResourceManager::curTileSizeIndex = 2;
    GameObject* tray = GameObject::Create("Tray");
    // Asks for Marker instead of Transform, which shows that the component is looked up on the
    // copy. Pool names may contain slashes, and the root object keeps them in its name.
    auto* entry = rm()->GetObjectFromPoolParent<Marker>(
        "TileUI/TileObject_UI_" + std::to_string(ResourceManager::curTileSizeIndex), tray->transform());
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->gameObject()->transform()->parent(), tray->transform());
    EXPECT_TRUE(rm()->poolDict.contains("TileUI/TileObject_UI_2"));
    EXPECT_EQ(pool("TileUI/TileObject_UI_2").rootObj->name, "TileUI/TileObject_UI_2Pool");
}

TEST_F(ResourceManagerTest, CheckGetLanguageWaitsOneFrameEnd) {
    rm()->CheckGetLanguage(1);
    // The routine is started by the call itself and still waits here; a single frame lets it
    // finish.
    EXPECT_EQ(rm()->runningRoutineCount(), 1);
    Step();
    EXPECT_EQ(rm()->runningRoutineCount(), 0);
}

}  // namespace
