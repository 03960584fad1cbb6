/*
 * Runs the photo library on real files in a temporary folder and checks three views after each
 * step: the list the library holds, the files on disk, and what a second library opened on the
 * same folder reads. The fixture also points the process-wide paths, preferences and player record
 * at that folder, and resets them around each test. Steps that must fail are framed by a copy of
 * the list and a Snapshot of the folder, taken before and compared after. Write failures come from
 * a hook inside FileSystem, so the order in which files are made matters.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/StorageTestSupport.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/render/ImageCodec.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerDataStore.h"
#include "game/resources/PhotoLibrary.h"

namespace {

using engine::FileSystem;
using Bytes = std::vector<std::uint8_t>;
using Outcome = PhotoLibrary::Outcome;

// Three upright bands, red, green and blue: a crop shows which part of the picture it kept.
Bytes Bands(int w, int h) {
    // Four bytes a pixel, rows one after another. The sides are widened before multiplying, so the
    // product is not computed in int.
    Bytes rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p =
                &rgba[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
            // Integer division gives bands 0, 1 and 2 and never 3, because x stays below w. With w
            // = 1600, x = 533 gives 1599 / 1600 = 0, x = 534 gives 1, and x = 1599 gives 4797 /
            // 1600 = 2.
            const int band = x * 3 / w;
            p[0] = band == 0 ? 255 : 0;
            p[1] = band == 1 ? 255 : 0;
            p[2] = band == 2 ? 255 : 0;
            p[3] = 255;
        }
    return rgba;
}

Bytes Png(int w, int h) {
    return engine::ImageCodec::EncodePNG(w, h, Bands(w, h));
}

// JPEG is lossy, so the tests look at the size of a picture made here and leave exact colours to
// the PNG ones.
Bytes Jpeg(int w, int h) {
    return engine::sdl::EncodeJPEG(w, h, Bands(w, h), 90);
}

class PhotoLibraryTest : public ::testing::Test {
protected:
    storage_test::TempFolder folder;
    storage_test::LogCapture log;
    std::string photos;

    // The folder is set before the stores are reset, so that whatever is loaded next comes from
    // this test's folder and not from the one before.
    void SetUp() override {
        engine::sdl::InstallSdlImageCodec();
        engine::Paths::SetPersistentDataPath(folder.path());
        engine::PlayerPrefs::Open(folder.path());
        PlayerDataStore::Unload();
        PhotoLibrary::ForgetShared();
        photos = folder / PhotoLibrary::kFolderName;
    }
    void TearDown() override {
        // The hook goes first: the one in PhotoWriteFailure holds references to locals of the test
        // body, which no longer exist here, so no write may reach it.
        engine::FileSystem::SetWriteFaultHook({});
        PhotoLibrary::ForgetShared();
        PlayerDataStore::Unload();
        engine::PlayerPrefs::Close();
    }

    // A file outside the library, as a player would drop it.
    std::string Outside(const std::string& name, const Bytes& bytes) {
        // The file lands beside the photos folder, not in it, so Snapshot does not see it. The
        // write goes through FileSystem, and therefore through a write fault hook if one is set.
        const std::string path = folder / name;
        EXPECT_TRUE(FileSystem::WriteAtomic(path, std::span<const std::uint8_t>(bytes)));
        return path;
    }
    // Every file of the library folder with its contents: what must not change.
    std::vector<std::pair<std::string, std::string>> Snapshot() const {
        std::vector<std::pair<std::string, std::string>> out;
        // A file that cannot be read is listed with empty contents instead of being left out, so
        // its name still counts in the comparison.
        for (const std::string& name : FileSystem::List(photos))
            out.emplace_back(name, FileSystem::ReadText(FileSystem::Combine(photos, name)).value_or(""));
        return out;
    }
    static engine::DecodedImage Decode(const std::string& path) {
        engine::DecodedImage image;
        std::string error;
        const auto bytes = FileSystem::ReadBytes(path);
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. After a failure the caller still gets an image, possibly an empty one.
        EXPECT_TRUE(bytes && engine::ImageCodec::Decode(*bytes, image, error)) << path << ": " << error;
        return image;
    }
    static std::array<int, 3> Pixel(const engine::DecodedImage& image, int x, int y) {
        // No bounds check: the caller makes sure the point is inside. In a 1200-wide image, (5,
        // 600) starts at byte (600 * 1200 + 5) * 4 = 2880020. Alpha is left out.
        const size_t at =
            (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
        return {image.rgba[at], image.rgba[at + 1], image.rgba[at + 2]};
    }
};

TEST_F(PhotoLibraryTest, APngAndAJpegBecomeBoardSquaresThatSurviveAReload) {
    PhotoLibrary library(photos);
    const auto wide = library.ImportFile(Outside("beach.png", Png(1600, 900)));
    ASSERT_TRUE(wide.ok()) << wide.detail;
    const auto square = library.ImportFile(Outside("Grandma's cat.jpg", Jpeg(300, 300)));
    ASSERT_TRUE(square.ok()) << square.detail;
    EXPECT_EQ(wide.id, "photo_1");
    EXPECT_EQ(square.id, "photo_2");

    // The wide picture keeps its middle square: red at the left edge, green in the middle, blue
    // at the right edge, scaled to the board.
    const engine::DecodedImage board = Decode(library.PathOf(wide.id));
    // Fatal on purpose: the Pixel calls below would index past the buffer if the board were
    // smaller.
    ASSERT_EQ(board.width, 1200);
    ASSERT_EQ(board.height, 1200);
    // The middle 900 columns of 1600 start at x = 350 and grow by 4/3. Board x = 5 comes from
    // about 353 (red ends at 533), 600 from 800 (green) and 1194 from about 1245 (blue starts at
    // 1067). A crop taken from the left would show green at 1194.
    EXPECT_EQ(Pixel(board, 5, 600), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(Pixel(board, 600, 600), (std::array<int, 3>{0, 255, 0}));
    EXPECT_EQ(Pixel(board, 1194, 600), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(Decode(library.PathOf(square.id)).width, 1200);

    // Opened while the first library is still alive, so equal lists mean the index on disk is
    // already up to date after an import.
    PhotoLibrary reloaded(photos);
    EXPECT_EQ(reloaded.photos(), library.photos());
    ASSERT_EQ(reloaded.photos().size(), 2u);
    EXPECT_EQ(reloaded.photos()[0].title, "beach");
    EXPECT_EQ(reloaded.photos()[1].title, "Grandma's cat");
    // The url is also the key under which the player record stores levels and completion, so its
    // form has to stay stable between runs.
    const ImageData picture = PhotoLibrary::PictureOf(reloaded.photos()[1]);
    EXPECT_EQ(picture.url, "photos/photo_2");
    EXPECT_EQ(picture.fileName, "photo_2");
    EXPECT_TRUE(PhotoLibrary::IsPhoto(picture));
    auto sprite = reloaded.LoadSprite("photo_2");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(reloaded.LoadSprite("photo_2"), sprite) << "one decode while it is held";
}

TEST_F(PhotoLibraryTest, IdsAreOursAndNeverTakenFromOutside) {
    for (const char* id : {"photo_1", "photo_42"}) EXPECT_TRUE(PhotoLibrary::IsValidId(id)) << id;
    // An id becomes a file name through PathOf, so path parts must not pass. Zero and leading
    // zeros are refused as well, which leaves one spelling for each number.
    for (const char* id :
         {"photo_", "photo_0", "photo_01", "photo_1/../x", "../photo_1", "1_1", "photo_1.png", ""})
        EXPECT_FALSE(PhotoLibrary::IsValidId(id)) << id;
    EXPECT_FALSE(PhotoLibrary::IsPhotoUrl("local/1_1"));
    EXPECT_EQ(PhotoLibrary::TitleOf("/tmp/a\tb.png"), "ab");
    // A long name is cut on a character boundary.
    const std::string title = PhotoLibrary::TitleOf(std::string(39, 'x') + "é.png");
    EXPECT_EQ(title, std::string(39, 'x') + "…");
}

// The bytes come from a function, so a picture is encoded when its case runs. The name carries an
// extension that the contents need not match.
struct Refusal {
    const char* name;
    std::function<Bytes()> bytes;
    Outcome outcome;
};

TEST_F(PhotoLibraryTest, RefusedFilesLeaveTheLibraryAsItWas) {
    PhotoLibrary library(photos);
    // One photo is already in place, so an unchanged library is told apart from an emptied one.
    ASSERT_TRUE(library.ImportFile(Outside("kept.png", Png(400, 400))).ok());
    const auto before = Snapshot();
    const std::vector<Photo> listed = library.photos();

    // Each picture breaks the rule it is named for. 900 x 300 has the short side that 300 x 300
    // passes with elsewhere, so its shape is what refuses it. The huge one is even longer for its
    // height, so TooLarge has to win over TooNarrow.
    const std::vector<Refusal> cases = {
        {"notes.png", [] { return Bytes{'h', 'e', 'l', 'l', 'o', '\n'}; }, Outcome::NotAPicture},
        {"empty.jpg", [] { return Bytes{}; }, Outcome::NotAPicture},
        {"cut.png",
         [] {
             // Half the file keeps the PNG signature: it is recognised as a picture and then fails
             // to decode, which separates Damaged from NotAPicture.
             Bytes b = Png(400, 400);
             b.resize(b.size() / 2);
             return b;
         },
         Outcome::Damaged},
        {"cut.jpg",
         [] {
             Bytes b = Jpeg(400, 400);
             b.resize(b.size() * 2 / 3);
             return b;
         },
         Outcome::Damaged},
        {"tiny.png", [] { return Png(150, 150); }, Outcome::TooSmall},
        {"banner.png", [] { return Png(900, 300); }, Outcome::TooNarrow},
        {"huge.png", [] { return Png(engine::ImageCodec::kMaxSide + 1, 300); }, Outcome::TooLarge},
    };
    for (const Refusal& c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = library.ImportFile(Outside(c.name, c.bytes()));
        EXPECT_EQ(result.outcome, c.outcome) << result.detail;
        EXPECT_FALSE(result.detail.empty());
        EXPECT_EQ(library.photos(), listed);
        EXPECT_EQ(Snapshot(), before);
    }
    EXPECT_EQ(library.ImportFile(folder / "missing.png").outcome, Outcome::Unreadable);
    // A library opened afresh shows that the refusals left the index on disk alone too, not just
    // the list in memory.
    EXPECT_EQ(PhotoLibrary(photos).photos(), listed);
}

TEST_F(PhotoLibraryTest, ADamagedIndexIsKeptAsideAndThePhotosComeBackFromTheirFiles) {
    {
        // The inner scope ends this library before its index is overwritten below.
        PhotoLibrary library(photos);
        ASSERT_TRUE(library.ImportFile(Outside("a.png", Png(300, 300))).ok());
        ASSERT_TRUE(library.ImportFile(Outside("b.png", Png(300, 300))).ok());
    }
    const std::string index = FileSystem::Combine(photos, PhotoLibrary::kIndexName);
    // Two kinds of damage: valid JSON whose id points outside the folder, and text that does not
    // parse. Both must lead to the same recovery.
    for (const char* damage : {"{\"photos\": [{\"id\": \"../../prefs\"}]}", "not json at all"}) {
        SCOPED_TRACE(damage);
        storage_test::WriteFile(index, damage);
        PhotoLibrary library(photos);
        ASSERT_EQ(library.photos().size(), 2u);
        // The ids have to be the old ones, because progress is stored under urls built from them.
        EXPECT_EQ(library.photos()[0].id, "photo_1");
        EXPECT_EQ(library.photos()[1].id, "photo_2");
        EXPECT_TRUE(log.Has(engine::LogLevel::Error, "photo index")) << log.All();
        const auto aside = storage_test::NamesWith(photos, PhotoLibrary::kAsidePrefix);
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(storage_test::ReadFile(FileSystem::Combine(photos, aside[0])), damage);
        // Cleared so that the next round again finds exactly one file set aside.
        FileSystem::Delete(FileSystem::Combine(photos, aside[0]));
        // A new photo takes a name no file has.
        const auto next = library.ImportFile(Outside("c.png", Png(300, 300)));
        ASSERT_TRUE(next.ok());
        EXPECT_EQ(next.id, "photo_3");
        // Takes the library back to two photos, so the second round starts like the first and
        // expects photo_3 again.
        ASSERT_TRUE(library.Remove("photo_3"));
    }
}

TEST_F(PhotoLibraryTest, RemovingAPhotoTakesItsPictureProgressAndCompletion) {
    PhotoLibrary library(photos);
    ASSERT_TRUE(library.ImportFile(Outside("a.png", Png(300, 300))).ok());
    ASSERT_TRUE(library.ImportFile(Outside("b.png", Png(300, 300))).ok());
    PlayerData& record = PlayerDataStore::Get();
    for (const char* id : {"photo_1", "photo_2"}) {
        const ImageData picture = PhotoLibrary::PictureOf(*library.Find(id));
        // Two sizes for each of two photos make four levels. Removing one photo must leave two,
        // both of the other photo.
        for (int size : {0, 2})
            record.getLevel(picture, picture.url, size, true)->tiledInPlace = {"TileGameObj_0_0"};
        record.onLevelCompleted(picture.url, 0);
    }
    // The photo's url is just the tail of this key, so the removal cannot find it by looking up
    // the url alone.
    engine::PlayerPrefs::SetInt("12/26/2026photos/photo_1", 0);
    // Saved here so that the dirty flag checked below can come from nothing but the removal.
    PlayerDataStore::Save();

    ASSERT_TRUE(library.Remove("photo_1"));
    EXPECT_FALSE(FileSystem::Exists(library.PathOf("photo_1")));
    EXPECT_TRUE(FileSystem::Exists(library.PathOf("photo_2")));
    EXPECT_FALSE(record.isImageCompleted("photos/photo_1"));
    EXPECT_TRUE(record.isImageCompleted("photos/photo_2"));
    for (const LevelData& level : record.levelData) EXPECT_EQ(level.url, "photos/photo_2");
    // The loop above would also pass on an empty list; the count shows that the other photo kept
    // its levels.
    EXPECT_EQ(record.levelData.size(), 2u);
    EXPECT_TRUE(PlayerDataStore::IsDirty());
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("12/26/2026photos/photo_1"));
    EXPECT_FALSE(library.Remove("photo_1"));

    // What a restart reads.
    PlayerDataStore::Save();
    // The record reference belongs to the data dropped here, so the next check asks the store
    // again.
    PlayerDataStore::Unload();
    EXPECT_FALSE(PlayerDataStore::Get().isImageCompleted("photos/photo_1"));
    const PhotoLibrary reloaded(photos);
    ASSERT_EQ(reloaded.photos().size(), 1u);
    EXPECT_EQ(reloaded.photos()[0].id, "photo_2");
}

// Which write of a step fails: the picture (the first write) or the index (the second).
class PhotoWriteFailure : public PhotoLibraryTest, public ::testing::WithParamInterface<int> {};

TEST_P(PhotoWriteFailure, ReportsAClearErrorAndKeepsWhatWasThere) {
    PhotoLibrary library(photos);
    ASSERT_TRUE(library.ImportFile(Outside("kept.png", Png(300, 300))).ok());
    // Made before the hook is set, since Outside writes through the same FileSystem and would be
    // counted.
    const std::string dropped = Outside("new.png", Png(300, 300));
    const auto before = Snapshot();
    const std::vector<Photo> listed = library.photos();
    int opens = 0;
    const int failing = GetParam();
    // Each write opens once and renames later, so opens is the number of the write in progress.
    // With failing = 2, the first rename sees 1 and passes; the second open makes it 2 and that
    // rename fails.
    engine::FileSystem::SetWriteFaultHook([&](engine::WriteStage stage) {
        if (stage == engine::WriteStage::Open) ++opens;
        return opens == failing && stage == engine::WriteStage::Rename;
    });

    const auto result = library.ImportFile(dropped);
    EXPECT_EQ(result.outcome, Outcome::WriteFailed);
    EXPECT_NE(result.detail.find("cannot write"), std::string::npos) << result.detail;
    EXPECT_STREQ(result.MessageKey(), "Photo_WriteFailed");
    EXPECT_EQ(library.photos(), listed);
    // When the index write fails, the new picture is already in the folder, so the import has to
    // take it away again for this to hold.
    EXPECT_EQ(Snapshot(), before);

    // A removal whose index cannot be written keeps the photo and its picture.
    engine::FileSystem::SetWriteFaultHook(
        [](engine::WriteStage stage) { return stage == engine::WriteStage::Rename; });
    // This requires the index to be written before the picture is deleted; the other way round, a
    // listed photo would be left without its file.
    EXPECT_FALSE(library.Remove("photo_1"));
    EXPECT_FALSE(library.lastError().empty());
    EXPECT_EQ(library.photos(), listed);
    EXPECT_TRUE(FileSystem::Exists(library.PathOf("photo_1")));

    engine::FileSystem::SetWriteFaultHook({});
    EXPECT_EQ(PhotoLibrary(photos).photos(), listed);
    // The same library object is used again, so a failed import must not leave it in a state that
    // blocks the next.
    EXPECT_TRUE(library.ImportFile(dropped).ok()) << "works again once the disk does";
}

INSTANTIATE_TEST_SUITE_P(Writes, PhotoWriteFailure, ::testing::Values(1, 2));

}  // namespace
