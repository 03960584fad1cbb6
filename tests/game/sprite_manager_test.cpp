/*
 * Follows sprites from a name to a picture along the game's different routes. BundlePatch builds
 * relative paths, and AssetbundleManager turns them into addresses, downloads with retries and
 * caches the result. SpriteManager lists find sprites by name, SpriteController keeps the game's
 * own lists, and AssetBundleUltility reads entries out of bundles built in memory. Download tests
 * talk to a small local server and let real time pass between frames. The managers keep static
 * state, so the fixture resets them before and after each test.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/AssetBundle.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/home/TroppyPanel.h"
#include "game/resources/AssetBundleUltility.h"
#include "game/resources/AssetbundleManager.h"
#include "game/resources/BundlePatch.h"
#include "game/resources/SpriteManager.h"
#include "game/scenes/SpriteListPrefabs.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/home/SettingsPrefabs.h"
#include "game/shell/SpriteController.h"
#include "support/TinyServer.h"
#include "support/WorldFixture.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using engine::LogLevel;
using storage_test::LogCapture;
using testing_support::TinyServer;
using vantor::AssetbundleManager;
using vantor::AssetBundleUltility;
using vantor::BundlePatch;
using vantor::SpriteController;
using vantor::SpriteManager;

// Returns the encoded bytes and not a texture, so that they can serve as an HTTP body or as a
// bundle entry.
std::vector<uint8_t> Png(int w, int h) {
    engine::Texture2D t(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) t.SetPixel32(x, y, {200, 40, 40, 255});
    return t.EncodeToPNG();
}

// Makes a new sprite on each call, so comparing pointers tells whether two lookups reached the
// same list.
std::shared_ptr<engine::Sprite> Named(const std::string& name) {
    auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(2, 2), {0, 0, 2, 2});
    sprite->name = name;
    return sprite;
}

class SpritesTest : public testing_support::WorldTest {
protected:
    storage_test::TempFolder folder;
    void SetUp() override {
        engine::sdl::InstallSdlImageCodec();
        engine::Paths::SetPersistentDataPath(folder.path());
        engine::PlayerPrefs::Open(folder.path());
        // A sprite or list left over from an earlier test would be answered from the cache, and
        // the request under test would never be made.
        AssetbundleManager::resetData();
        SpriteController::resetData();
    }
    void TearDown() override {
        // The address is static too; left in place, it would point the next test at a server that
        // has stopped.
        AssetbundleManager::spriteBaseAddress.clear();
        AssetbundleManager::resetData();
        SpriteController::resetData();
        engine::PlayerPrefs::Close();
        engine::Paths::SetPersistentDataPath("");
    }
    // Steps with real time passing until `done`; bounded so a lost request fails the test.
    template <class F>
    bool StepUntil(F done) {
        // The sleep gives the server and the web request real time to work, since stepping frames
        // alone could use up the rounds before an answer arrives. The limit is at least five
        // seconds.
        for (int i = 0; i < 5000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Step();
        }
        return done();
    }
};

TEST_F(SpritesTest, ASpriteThatNeverComesIsAskedForFourTimesThenGivenUpWithAnError) {
    TinyServer server(testing_support::Always(testing_support::Response(404, "Not Found", "")), 8);
    AssetbundleManager::spriteBaseAddress = server.Url("/pets/");
    LogCapture log;
    int called = 0;
    AssetbundleManager::Get().loadSprite(BundlePatch::getPetSprite("7", 2), [&](auto) { ++called; });
    ASSERT_TRUE(StepUntil([&] { return log.Has(LogLevel::Error); })) << log.All();
    // The error is already logged. These extra frames give a wrongly scheduled fifth request a
    // chance to go out before the requests are counted.
    Step(5);
    // One first attempt plus three retries.
    EXPECT_EQ(server.heads().size(), 4u);
    EXPECT_EQ(testing_support::PathOf(server.heads().front()), "/pets/PetIcons/Pet_7_Level_2.png");
    // The web layer says why each request failed; the loader's own lines are these.
    int retries = 0;
    for (const auto& line : log.Lines())
        retries +=
            line.level == LogLevel::Warning && line.text.find("retry load pet sprite") != std::string::npos;
    EXPECT_EQ(retries, 3) << log.All();
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << log.All();
    const std::string address = server.Url("/pets/PetIcons/Pet_7_Level_2.png");
    for (int attempt = 1; attempt <= 3; ++attempt)
        EXPECT_TRUE(
            log.Has(LogLevel::Warning, address + " retry load pet sprite at: " + std::to_string(attempt)));
    EXPECT_TRUE(log.Has(LogLevel::Error, "cannot download after retry 3 times"));
    // Giving up makes no callback, and nothing is stored for the path, so the failure is not
    // remembered as a loaded sprite.
    EXPECT_EQ(called, 0);
    EXPECT_TRUE(AssetbundleManager::Get().spriteLoadeds.empty());
}

TEST_F(SpritesTest, ALoadedSpriteIsCachedAndACachedPathAsksForNothing) {
    // Width and height differ, so a swap of the two would show in the rect.
    const std::vector<uint8_t> png = Png(6, 4);
    TinyServer server(testing_support::Always(testing_support::Response(
                          200, "OK", std::string(png.begin(), png.end()), "Content-Type: image/png\r\n")),
                      4);
    AssetbundleManager::spriteBaseAddress = server.Url("/");
    std::vector<std::shared_ptr<engine::Sprite>> got;
    auto keep = [&](std::shared_ptr<engine::Sprite> s) { got.push_back(std::move(s)); };
    AssetbundleManager::Get().loadSprite("PetIcons/a.png", keep);
    ASSERT_TRUE(StepUntil([&] { return !got.empty(); }));
    ASSERT_TRUE(got[0]);
    EXPECT_EQ(got[0]->rect().width, 6);
    EXPECT_EQ(got[0]->rect().height, 4);
    EXPECT_EQ(got[0]->pivot().x, 0.5f);
    EXPECT_EQ(got[0]->pivot().y, 0.5f);
    // The cache key is the relative path as asked for, not the full address with the server in
    // front.
    EXPECT_EQ(AssetbundleManager::Get().spriteLoadeds.at("PetIcons/a.png"), got[0]);

    AssetbundleManager::Get().loadSprite("PetIcons/a.png", keep);
    ASSERT_EQ(got.size(), 2u);  // at once, from the cache
    EXPECT_EQ(got[1], got[0]);
    {
        LogCapture log;
        // The path is refused before any request is made: the result is null, the callback is not
        // run, and the counts below stay as they were.
        EXPECT_FALSE(AssetbundleManager::Get().loadSprite("../secrets.png", keep));
        EXPECT_TRUE(log.Has(LogLevel::Warning, "climbs out of its folder")) << log.All();
    }
    // Leaves time for a stray request before the count is read. The single one belongs to the
    // first load; neither the cached path nor the refused one may add to it.
    Step(3);
    EXPECT_EQ(server.heads().size(), 1u);
    EXPECT_EQ(got.size(), 2u);
    // Unloading the bundles empties the sprite cache as well, although this sprite came from a
    // plain download.
    AssetbundleManager::Get().unloadAllBundle(false);
    EXPECT_TRUE(AssetbundleManager::Get().spriteLoadeds.empty());
}

TEST_F(SpritesTest, WithoutABaseAddressSpritesComeFromThePackagedFolder) {
    engine::Paths::SetDataPath("/opt/the game");
    EXPECT_EQ(AssetbundleManager::SpriteAddress("PetIcons/Pet_1_Level_1.png"),
              "file:///opt/the%20game/PetIcons/Pet_1_Level_1.png");
    engine::Paths::SetDataPath("");
}

TEST_F(SpritesTest, BundleNamesAreRecordedOnceAndUnloadedBundlesAreForgotten) {
    AssetbundleManager& manager = AssetbundleManager::Get();
    manager.startLoadBundle("worldview");
    manager.startLoadBundle("worldview");
    EXPECT_EQ(manager.lstLoading.size(), 1u);
    EXPECT_TRUE(manager.isBundleLoading("worldview"));
    // Two different bundles are offered under one name, to show which of them is kept.
    auto first = engine::AssetBundle::LoadFromMemory(engine::AssetBundle::Build({{"a.txt", {'a'}}}));
    auto second = engine::AssetBundle::LoadFromMemory(engine::AssetBundle::Build({{"b.txt", {'b'}}}));
    manager.addBundLoaded("worldview", first);
    // The first bundle wins and the second is not taken over. That is why unloading the name below
    // unloads the first and leaves the second as it was.
    manager.addBundLoaded("worldview", second);
    EXPECT_FALSE(manager.isBundleLoading("worldview"));
    EXPECT_EQ(manager.getBundle("worldview"), first);
    // Adding a null bundle does not mark the name as loaded.
    manager.addBundLoaded("empty", nullptr);
    EXPECT_FALSE(manager.isBundleLoaded("empty"));
    EXPECT_TRUE(manager.isBundleLoaded("worldview"));
    manager.unloadBundle("worldview", true);
    EXPECT_FALSE(manager.isBundleLoaded("worldview"));
    EXPECT_TRUE(first->isUnloaded());
    EXPECT_FALSE(second->isUnloaded());
}

TEST(BundlePatchTest, PathsAreBuiltFromPlainNamesOnly) {
    EXPECT_EQ(BundlePatch::getLimitedEventScene("Summer"), "event/eventSummer.data");
    EXPECT_EQ(BundlePatch::getIslandView(12), "islands/island_12.data");
    EXPECT_EQ(BundlePatch::getPetSprite("cat", 3), "PetIcons/Pet_cat_Level_3.png");
    EXPECT_EQ(BundlePatch::getPVEBundle("forest"), "pve/pve_forest.data");
    LogCapture log;
    // The last name is built with an explicit length of 3, because the bare literal would end at
    // the null character and become "a", which is a valid name.
    for (const std::string& bad :
         std::vector<std::string>{"../../x", "a/b", "a\\b", "", std::string("a\0b", 3)}) {
        EXPECT_EQ(BundlePatch::getPVEBundle(bad), "") << bad;
        EXPECT_EQ(BundlePatch::getPetSprite(bad, 1), "") << bad;
    }
    // Five bad names, each refused once by both functions, make ten warnings.
    EXPECT_EQ(log.Count(LogLevel::Warning), 10) << log.All();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "BundlePatch.getPVEBundle refused \"../../x\"")) << log.All();
}

// ---- Sprite lists -----------------------------------------------------------------------------

class SpriteListTest : public SpritesTest {
protected:
    void SetUp() override {
        SpritesTest::SetUp();
        // Registers a function that builds the list on demand. The order of the sprites matters,
        // since "first" is what the loader form falls back to.
        engine::Prefab::Register("SpriteManager/Test", [](engine::Transform* parent) {
            auto* go = engine::GameObject::Create("TestIcons", parent);
            go->AddComponent<SpriteManager>()->Sprites = {Named("first"), Named("second")};
            return go;
        });
    }
};

TEST_F(SpriteListTest, AMissingNameIsAWarningAndTheLoaderFormFallsBackToTheFirstSprite) {
    SpriteManager* list =
        vantor::LoaderUtility::Get()->GetAssetComponent<SpriteManager>("SpriteManager/Test");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetSprite("second"), list->Sprites[1]);
    LogCapture log;
    // The two forms treat an unknown name differently: asking the list itself gives null and a
    // warning, while the static form below returns the list's first sprite. The static form gives
    // null when the list's asset can't be found.
    EXPECT_EQ(list->GetSprite("third"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "TestIcons get sprite null  =>>>  third")) << log.All();
    // Comparing with this list's own sprite also shows that the asset was built once and reused,
    // as a second build would hold new sprites.
    EXPECT_EQ(SpriteManager::GetSprite("Application", "SpriteManager/Test", "third"), list->Sprites[0]);
    EXPECT_EQ(SpriteManager::GetSprite("Application", "SpriteManager/Test", "second"), list->Sprites[1]);
    EXPECT_EQ(SpriteManager::GetSprite("Application", "SpriteManager/Missing", "x"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Error, "cannot find asset SpriteManager/Missing")) << log.All();
}

TEST_F(SpriteListTest, TheControllerKeepsTheGameListsWithTheSkinsIcons) {
    engine::sdl::InstallSdlTextRasterizer();
    SpriteListPrefabs::Register();
    SpriteController& controller = SpriteController::Get();
    SpriteManager* inventory = controller.InventorySprite();
    ASSERT_TRUE(inventory);
    EXPECT_EQ(controller.InventorySprite(), inventory);  // kept, not built again
    for (const char* name : {"coin", "hint", "video", "trophy"}) {
        SCOPED_TRACE(name);
        auto sprite = inventory->GetSprite(name);
        ASSERT_TRUE(sprite);
        EXPECT_GT(sprite->rect().width, 8);
    }
    ASSERT_TRUE(controller.CardIcon());
    EXPECT_TRUE(controller.CardIcon()->GetSprite("badge_lock"));
    ASSERT_TRUE(controller.PetIcon());
    EXPECT_EQ(controller.PetIcon()->Sprites.size(), 5u);

    // The trophies screen counts coins with the inventory's coin.
    engine::Paths::SetDataPath(JIGSAW_ASSET_DIR);
    // The data path is set just before the panel is built and cleared again at the end, so it does
    // not reach later tests.
    TroppyPanel* trophies = BuildTroppyPanel(UiKit::ScreenCanvas("Canvas")->transform(), nullptr);
    // The coin picture is found as a sibling of the counter text, by going up to their shared
    // parent, so this depends on the panel's layout and on the object name "Coin".
    engine::Transform* coin = trophies->txtCoins->transform()->parent()->Find("Coin");
    ASSERT_TRUE(coin);
    // Compares the sprite pointers, so a separate coin that merely looks the same would fail.
    EXPECT_EQ(coin->gameObject()->GetComponent<engine::ui::Image>()->sprite, inventory->GetSprite("coin"));
    engine::Paths::SetDataPath("");
}

TEST_F(SpriteListTest, BundlesGiveSpritesTextsAndTheSceneObjectsTheyName) {
    const std::vector<uint8_t> png = Png(3, 5);
    // "star" exists both as a text and as a picture, so the loader has to choose by the kind asked
    // for. The prefab entries hold the path of a registered prefab: the first is
    // "SpriteManager/Test" with a newline that must not spoil the lookup, the second a path
    // leading out of the folder.
    auto bundle = engine::AssetBundle::LoadFromMemory(engine::AssetBundle::Build({
        {"icons/star.txt", {'h', 'i'}},
        {"icons/star.png", png},
        {"lists/icons.prefab",
         {'S', 'p', 'r', 'i', 't', 'e', 'M', 'a', 'n', 'a', 'g', 'e', 'r', '/', 'T', 'e', 's', 't', '\n'}},
        {"lists/evil.prefab", {'.', '.', '/', 'x'}},
    }));
    ASSERT_TRUE(bundle);
    auto sprite = AssetBundleUltility::LoadSpriteAsset(bundle, "star");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->name, "star");
    EXPECT_EQ(sprite->rect().height, 5);
    auto text = AssetBundleUltility::LoadTextAsset(bundle, "star");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "hi");
    EXPECT_FALSE(AssetBundleUltility::LoadSpriteAsset(bundle, "icons"));  // a scene object, not a picture
    EXPECT_FALSE(AssetBundleUltility::LoadTextAsset(bundle, "icons"));
    // The entry is "lists/icons.prefab", so the name is matched without folder, extension or case.
    // Asking again as "ICONS" must give the same object and not a second copy.
    SpriteManager* list = AssetBundleUltility::LoadAssetObject<SpriteManager>(bundle, "Icons");
    ASSERT_TRUE(list);
    EXPECT_EQ(AssetBundleUltility::LoadAssetObject<SpriteManager>(bundle, "ICONS"), list);
    LogCapture log;
    EXPECT_FALSE(AssetBundleUltility::LoadAssetObject<SpriteManager>(bundle, "evil"));
    EXPECT_TRUE(log.Has(LogLevel::Warning, "climbs out of its folder")) << log.All();
    // A null bundle is accepted and gives a null sprite.
    EXPECT_FALSE(AssetBundleUltility::LoadSpriteAsset(nullptr, "star"));
}

}  // namespace
