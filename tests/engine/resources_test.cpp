/*
 * Checks how asset paths are turned into files, how loaded assets are cached and how loaders and
 * file-less entries are registered. A path goes in without regard to its extension, is matched to
 * a file or a virtual entry, is built by the loader for the requested type, and stays cached for
 * later loads. The fixture gives each test a fresh folder of small files to look in. Registry,
 * cache and data path are static, so what one test registers must be cleared before the next.
 */
#include "engine/storage/Resources.h"

#include <gtest/gtest.h>

#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using engine::FileSystem;
using engine::LogLevel;
using engine::Resources;
using engine::TextAsset;
using storage_test::LogCapture;
using storage_test::TempFolder;
using storage_test::WriteFile;

// A packaged-assets folder for one test, with the registry and cache reset around it.
class ResourcesTest : public ::testing::Test {
  protected:
    // The data path must point at the temporary folder before anything is resolved. The files are
    // chosen for their names: a file with no extension, twins that share a stem, a stem with a dot
    // in it and a name that starts with a dot.
    void SetUp() override {
        engine::Paths::SetDataPath(assets.path());
        Resources::ResetRegistrations();
        for (const char* folder : {"Audios", "Data/sub", "Scenes"})
            ASSERT_TRUE(FileSystem::CreateFolders(assets / folder));
        Put("Audios/button.ogg", "ogg bytes");
        Put("Data/config.json", R"({"a": 1})");
        Put("Data/readme", "no extension");
        Put("Data/both.json", "json twin");
        Put("Data/both.txt", "text twin");
        Put("Data/v1.2.txt", "dotted name");
        Put("Data/.hidden", "hidden");
    }
    // Some loaders and builders capture a test's local counters by reference, so they must be
    // dropped before another test could call them. The data path is reset too, since the folder it
    // names goes with the fixture.
    void TearDown() override {
        Resources::ResetRegistrations();
        engine::Paths::SetDataPath("");
    }
    void Put(const std::string& relative, const std::string& content) {
        WriteFile(assets / relative, content);
    }

    TempFolder assets;
};

TEST_F(ResourcesTest, TheExtensionIsDroppedAndTheStemFound) {
    struct Case {
        const char* asked;
        const char* found;  // relative to the assets folder; nullptr: nothing
    };
    // For "Data/both.png" the stem "Data/both" matches two files; neither ends in .png, so
    // both.json comes before both.txt. "Data/con" shows that a stem must match whole, not as a
    // prefix, and the paths starting with ".." or "/" that nothing outside the assets folder is
    // found.
    const Case cases[] = {
        {"Audios/button.mp3", "Audios/button.ogg"},
        {"Audios/button.wav", "Audios/button.ogg"},
        {"Audios/button", "Audios/button.ogg"},
        {"Data/config", "Data/config.json"},
        {"Data/config.txt", "Data/config.json"},
        {"Data/readme.txt", "Data/readme"},
        {"Data/readme", "Data/readme"},
        {"Data/both.txt", "Data/both.txt"},  // the asked extension wins among twins
        {"Data/both.json", "Data/both.json"},
        {"Data/both.png", "Data/both.json"},  // otherwise the first by name
        {"Data/v1.2.json", "Data/v1.2.txt"},
        {"Data/.hidden", "Data/.hidden"},
        {"Data/sub", nullptr},  // a folder is not an asset
        {"Data/con", nullptr},
        {"Data/config.json/x", nullptr},
        {"Audios/missing.mp3", nullptr},
        {"../Data/config", nullptr},
        {"/etc/passwd", nullptr},
        {"", nullptr},
    };
    for (const auto& c : cases) {
        auto found = Resources::Resolve(c.asked);
        if (c.found) {
            // ASSERT rather than EXPECT, because the next line dereferences the optional.
            ASSERT_TRUE(found.has_value()) << c.asked;
            EXPECT_EQ(*found, assets / c.found) << c.asked;
        } else {
            EXPECT_FALSE(found.has_value()) << c.asked << " found " << found.value_or("");
        }
    }
}

// Works on the string alone, so no fixture or files are needed. Only the last dot of the last part
// counts: "a/b.c.d" loses ".d", the dot in the folder "v1.2" is left alone, and a leading dot
// starts a name rather than an extension.
TEST(ResourcesPaths, DropExtensionTouchesOnlyTheLastPart) {
    EXPECT_EQ(Resources::DropExtension("Audios/button.mp3"), "Audios/button");
    EXPECT_EQ(Resources::DropExtension("Data/config"), "Data/config");
    EXPECT_EQ(Resources::DropExtension("v1.2/config"), "v1.2/config");
    EXPECT_EQ(Resources::DropExtension("a/b.c.d"), "a/b.c");
    EXPECT_EQ(Resources::DropExtension("a/.hidden"), "a/.hidden");
    EXPECT_EQ(Resources::DropExtension("name."), "name");
}

// The file is config.json although .txt was asked for, and the name carries neither folder nor
// extension. The second load compares pointers, so it proves that both spellings share one cache
// entry.
TEST_F(ResourcesTest, LoadTextReadsTheFileAndNamesItByItsStem) {
    auto asset = Resources::LoadText("Data/config.txt");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->name, "config");
    EXPECT_EQ(asset->text, R"({"a": 1})");
    EXPECT_EQ(std::string(asset->bytes.begin(), asset->bytes.end()), asset->text);
    EXPECT_EQ(Resources::Load<TextAsset>("Data/config"), asset) << "same asset from the cache";
}

// A failed load returns null and logs one warning, which quotes the path as it was asked for. A
// path that climbs out of the folder fails the same way, hence two warnings in all.
TEST_F(ResourcesTest, MissingAssetIsNullWithAWarning) {
    LogCapture log;
    EXPECT_EQ(Resources::LoadText("Data/nothing.json"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Data/nothing.json")) << log.All();
    EXPECT_EQ(Resources::LoadText("../escape"), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << log.All();
}

TEST_F(ResourcesTest, UnloadUnusedAssetsDropsOnlyWhatNobodyHolds) {
    auto held = Resources::LoadText("Data/config");
    // The returned shared_ptr dies at the end of this statement, so from here only the cache keeps
    // the asset alive. "held" has an owner outside the cache and must survive the unload, which
    // returns the number of assets dropped.
    std::weak_ptr<TextAsset> dropped = Resources::LoadText("Data/readme");
    ASSERT_FALSE(dropped.expired()) << "the cache keeps it";
    EXPECT_EQ(Resources::UnloadUnusedAssets(), 1);
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(Resources::LoadText("Data/config"), held);

    // After the cache lets go, a load reads the file again.
    Put("Data/config.json", "changed");
    // The cache does not notice that the file changed, so the old text comes back until
    // ClearCache(). Clearing gives up only the cache's own reference, so "held" still points to
    // the old asset.
    EXPECT_EQ(Resources::LoadText("Data/config")->text, R"({"a": 1})");
    Resources::ClearCache();
    EXPECT_EQ(Resources::LoadText("Data/config")->text, "changed");
    EXPECT_EQ(held->text, R"({"a": 1})") << "holders keep their copy";
}

// Carries the loader's two arguments back to the test, so it can see what the loader was given.
struct Clip {
    std::string file;
    std::string asked;
};

// The loader receives the resolved file with its real extension, and the path exactly as
// requested. Asking for .wav afterwards drops to the same stem, so the first clip is returned
// without a second call, still carrying the .mp3 path.
TEST_F(ResourcesTest, RegisteredLoaderGetsTheFoundFileAndTheAskedPath) {
    int calls = 0;
    Resources::Register<Clip>([&](const std::string& file, const std::string& asked) {
        ++calls;
        return std::make_shared<Clip>(Clip{file, asked});
    });
    auto clip = Resources::Load<Clip>("Audios/button.mp3");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->file, assets / "Audios/button.ogg");
    EXPECT_EQ(clip->asked, "Audios/button.mp3");
    EXPECT_EQ(Resources::Load<Clip>("Audios/button.wav"), clip);
    EXPECT_EQ(calls, 1);

    // Types are cached apart: the same path as text is another asset.
    auto text = Resources::LoadText("Audios/button");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "ogg bytes");
}

// The file exists and a loader is registered, so the null can only come from the loader itself.
// The warning names the file that was found.
TEST_F(ResourcesTest, LoaderThatRefusesGivesNullWithAWarning) {
    Resources::Register<Clip>([](const std::string&, const std::string&) { return std::shared_ptr<Clip>(); });
    LogCapture log;
    EXPECT_EQ(Resources::Load<Clip>("Audios/button"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "button.ogg")) << log.All();
}

// Relies on the fixture having cleared registrations, as other tests register a loader for Clip.
TEST_F(ResourcesTest, TypeWithoutALoaderGivesNullWithAWarning) {
    LogCapture log;
    EXPECT_EQ(Resources::Load<Clip>("Audios/button"), nullptr);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "no loader")) << log.All();
}

// builtBy tells which source made the asset: a builder, the file loader or the result of a nested
// load.
struct Prefab {
    std::string builtBy;
};

// No such file exists, so the asset can come only from the builder. Entries are keyed by type and
// by path without extension: adding ".prefab" finds the same cached asset, while asking for text
// finds nothing.
TEST_F(ResourcesTest, VirtualEntriesNeedNoFileAndAreBuiltOnce) {
    int built = 0;
    Resources::RegisterVirtual<Prefab>("Scenes/GameplayController", [&] {
        ++built;
        return std::make_shared<Prefab>(Prefab{"code"});
    });
    EXPECT_TRUE(Resources::HasVirtual(typeid(Prefab), "Scenes/GameplayController"));
    auto prefab = Resources::Load<Prefab>("Scenes/GameplayController");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(prefab->builtBy, "code");
    EXPECT_EQ(Resources::Load<Prefab>("Scenes/GameplayController.prefab"), prefab);
    EXPECT_EQ(built, 1);

    LogCapture log;
    EXPECT_EQ(Resources::LoadText("Scenes/GameplayController"), nullptr)
        << "the entry belongs to its type only";
    EXPECT_EQ(Resources::Load<Prefab>("Scenes/Other"), nullptr);
}

// Both a file with a working loader and a virtual entry answer to "Scenes/Menu"; "file" in builtBy
// would mean the wrong one won. The builder calls back into Resources, so Load must cope with the
// cache gaining an entry while a builder runs.
TEST_F(ResourcesTest, VirtualEntryWinsOverAFileAndMayLoadOthers) {
    Resources::Register<Prefab>(
        [](const std::string&, const std::string&) { return std::make_shared<Prefab>(Prefab{"file"}); });
    Put("Scenes/Menu.json", "{}");
    // A builder that loads another asset while it runs.
    Resources::RegisterVirtual<Prefab>("Scenes/Menu", [] {
        auto config = Resources::LoadText("Data/config");
        // "?" would show that the nested load failed, instead of dereferencing null.
        return std::make_shared<Prefab>(Prefab{config ? config->name : "?"});
    });
    auto menu = Resources::Load<Prefab>("Scenes/Menu");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->builtBy, "config");
}

// The second registration must also drop the asset cached under that path, or the next load would
// still return "one". The first asset lives on, unchanged, through its holder.
TEST_F(ResourcesTest, ReRegisteringAVirtualEntryReplacesTheCachedAsset) {
    Resources::RegisterVirtual<Prefab>("Scenes/X", [] { return std::make_shared<Prefab>(Prefab{"one"}); });
    auto first = Resources::Load<Prefab>("Scenes/X");
    Resources::RegisterVirtual<Prefab>("Scenes/X", [] { return std::make_shared<Prefab>(Prefab{"two"}); });
    auto second = Resources::Load<Prefab>("Scenes/X");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->builtBy, "two");
    EXPECT_EQ(first->builtBy, "one");
}

}  // namespace
