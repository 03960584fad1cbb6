#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/StorageTestSupport.h"
#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/render/ImageResources.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/UIObject.h"
#include "game/classic/Jigsaw.h"
#include "game/classic/JigsawFile.h"
#include "game/classic/SplitImage.h"
#include "game/classic/SplitTile.h"
#include "support/WorldFixture.h"

using engine::GameObject;
using engine::LogLevel;
using engine::Vector3;
using States = Jigsaw::GameStates;

namespace {

// A small picture of 300 x 200 pixels (3 x 2 pieces), painted here: saving and reading stay quick.
constexpr const char* kPicture = "testcard";
constexpr int kColumns = 3, kRows = 2;

// Where the first piece's fields lie in its file: the name (1 + 8 bytes), the columns and rows, the
// piece's name (1 + 8), its column and row, position and rectangle.
constexpr size_t kFirstPieceName = 1 + 8 + 4 + 4;
constexpr size_t kFirstPosition = kFirstPieceName + 1 + 8 + 4 + 4;
constexpr size_t kFirstPngLength = kFirstPosition + 12 + 16;

uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t{b[at]} | uint32_t{b[at + 1]} << 8 | uint32_t{b[at + 2]} << 16 | uint32_t{b[at + 3]} << 24;
}
void PutLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}
float LeFloat(const std::vector<uint8_t>& b, size_t at) {
    const uint32_t bits = Le32(b, at);
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// Games of the classic cut mode saved to and read from a fresh data folder.
class ClassicFileTest : public testing_support::WorldTest {
protected:
    storage_test::TempFolder folder;
    storage_test::LogCapture log;

    void SetUp() override {
        engine::Random::InitState(5);
        engine::sdl::InstallSdlImageCodec();
        engine::RegisterImageResources();
        engine::Paths::SetDataPath(JIGSAW_ASSET_DIR);
        engine::Paths::SetPersistentDataPath(folder.path());
        engine::Resources::RegisterVirtual<engine::Texture2D>(std::string("Images/Jigsaw/") + kPicture, [] {
            auto tex = std::make_shared<engine::Texture2D>(300, 200);
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 300; ++x)
                    tex->SetPixel32(
                        x, y,
                        {static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y), 255});
            tex->Apply();
            return tex;
        });
    }
    void TearDown() override {
        engine::FileSystem::SetWriteFaultHook(nullptr);
        DestroyAll();
        engine::Paths::SetDataPath("");
        engine::Paths::SetPersistentDataPath("");
    }
    void DestroyAll() {
        for (GameObject* root : std::vector<GameObject*>(world.roots())) engine::Destroy(root);
        Step();
    }

    // The game's objects under one root; the pieces' parent comes after the game, so when the
    // root goes the pieces go first (as a scene's do).
    Jigsaw* MakeGame(const std::string& picture) {
        GameObject* root = GameObject::Create("Classic");
        auto* seeThrough =
            GameObject::Create("SeeThrough", root->transform())->AddComponent<engine::SpriteRenderer>();
        auto* game = GameObject::Create("Jigsaw", root->transform())->AddComponent<Jigsaw>();
        GameObject* tiles = GameObject::Create("Tiles", root->transform());
        GameObject* play = engine::ui::CreateUI("Play", root->transform());
        game->mPlayButton = play->AddComponent<engine::ui::Button>();
        game->mImageFilename = picture;
        game->TilesParent = tiles->transform();
        game->mSpriteRenderer = seeThrough;
        game->mShadowMaterial = std::make_shared<engine::Material>();
        game->mRegions = {{-300, -500, 200, 150}};
        return game;
    }
    static GameObject* Piece(const Jigsaw* game, int i, int j) {
        return game->mSplitImage->mTileObjects[static_cast<size_t>(i)][static_cast<size_t>(j)].Get();
    }
    void ShuffleAndPlay(Jigsaw* game) {
        game->OnClicplPlayButton();
        for (int i = 0; i < 200 && game->state() != States::PLAYING; ++i) Step(1, 1.f / 30.f);
        Step(90, 1.f / 30.f);
        ASSERT_EQ(game->state(), States::PLAYING);
    }
    // A game played a little and saved when its scene went: its file's bytes.
    std::vector<uint8_t> SavedGame() {
        Jigsaw* game = MakeGame(kPicture);
        Step();
        ShuffleAndPlay(game);
        Piece(game, 0, 0)->transform()->SetLocalPosition({-123.25f, 456.5f, 0});
        Step();
        DestroyAll();
        auto bytes = engine::FileSystem::ReadBytes(JigsawFile::Path());
        return bytes ? *bytes : std::vector<uint8_t>{};
    }
    static bool SamePixels(const engine::Texture2D& a, const engine::Texture2D& b) {
        return a.width() == b.width() && a.height() == b.height() &&
               std::equal(a.data().begin(), a.data().end(), b.data().begin());
    }
};

// A game saved while playing comes back with the same pieces, positions and pixels, laid out in
// the file as documented, and play resumes at once, without a shuffle.
TEST_F(ClassicFileTest, ASavedGameReadsBackToTheSamePiecesAndPlayResumes) {
    Jigsaw* game = MakeGame(kPicture);
    Step();
    ASSERT_NO_FATAL_FAILURE(ShuffleAndPlay(game));
    Piece(game, 0, 0)->transform()->SetLocalPosition({-123.25f, 456.5f, 0});
    Piece(game, 2, 1)->transform()->SetLocalPosition(SplitImage::CorrectPosition(2, 1));
    Step();
    std::vector<Vector3> positions;
    std::vector<std::shared_ptr<engine::Texture2D>> textures;
    for (int i = 0; i < kColumns; ++i)
        for (int j = 0; j < kRows; ++j) {
            positions.push_back(Piece(game, i, j)->transform()->localPosition());
            textures.push_back(Piece(game, i, j)->GetComponent<engine::SpriteRenderer>()->sprite->texture());
        }
    const std::shared_ptr<engine::Texture2D> seeThrough = game->mSplitImage->mBaseTexture;
    DestroyAll();

    auto bytes = engine::FileSystem::ReadBytes(JigsawFile::Path());
    ASSERT_TRUE(bytes.has_value());
    const std::vector<uint8_t>& b = *bytes;
    ASSERT_GT(b.size(), kFirstPngLength + 4);
    EXPECT_EQ(b[0], 8);
    EXPECT_EQ(std::string(b.begin() + 1, b.begin() + 9), kPicture);
    EXPECT_EQ(Le32(b, 9), uint32_t{kColumns});
    EXPECT_EQ(Le32(b, 13), uint32_t{kRows});
    EXPECT_EQ(b[kFirstPieceName], 8);
    EXPECT_EQ(std::string(b.begin() + kFirstPieceName + 1, b.begin() + kFirstPieceName + 9), "Tile_0_0");
    EXPECT_EQ(LeFloat(b, kFirstPosition), -123.25f);
    EXPECT_EQ(LeFloat(b, kFirstPosition + 4), 456.5f);
    EXPECT_EQ(LeFloat(b, kFirstPosition + 12 + 8), 140.f);  // the sprite's width
    EXPECT_EQ(b[kFirstPngLength + 4], 0x89);                // a PNG follows its length
    EXPECT_EQ(b[kFirstPngLength + 5], 'P');

    Jigsaw* again = MakeGame(kPicture);
    Step();
    EXPECT_EQ(again->state(), States::PLAYING);
    EXPECT_FALSE(again->mPlayButton->gameObject()->activeSelf());
    Step(60, 1.f / 30.f);  // nothing glides: the pieces stay where they were saved
    size_t k = 0;
    for (int i = 0; i < kColumns; ++i)
        for (int j = 0; j < kRows; ++j, ++k) {
            GameObject* piece = Piece(again, i, j);
            ASSERT_NE(piece, nullptr);
            EXPECT_EQ(piece->name, "Tile_" + std::to_string(i) + "_" + std::to_string(j));
            const TileIndex index = piece->GetComponent<SplitTile>()->mIndex;
            EXPECT_EQ(index.x, i);
            EXPECT_EQ(index.y, j);
            const Vector3 p = piece->transform()->localPosition();
            EXPECT_EQ(p.x, positions[k].x);
            EXPECT_EQ(p.y, positions[k].y);
            EXPECT_TRUE(
                SamePixels(*piece->GetComponent<engine::SpriteRenderer>()->sprite->texture(), *textures[k]))
                << piece->name;
        }
    ASSERT_NE(again->mSplitImage->mBaseTexture, nullptr);
    EXPECT_TRUE(SamePixels(*again->mSplitImage->mBaseTexture, *seeThrough));
}

// A file that is cut, grown, lies in a length or count, or is not a game at all is refused with
// the reason in the log, put aside, and a fresh game is cut; nothing crashes and nothing the file
// claims is allocated.
TEST_F(ClassicFileTest, ADamagedOrHostileFileIsRefusedForAFreshGame) {
    const std::vector<uint8_t> good = SavedGame();
    ASSERT_GT(good.size(), 1000u);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"cut in half", {good.begin(), good.begin() + static_cast<long>(good.size() / 2)}});
    cases.push_back({"cut by a byte", {good.begin(), good.end() - 1}});
    auto grown = good;
    grown.push_back(0);
    cases.push_back({"grown by a byte", grown});
    auto pngLength = good;
    PutLe32(pngLength, kFirstPngLength, 0x7FFFFFFFu);
    cases.push_back({"a PNG length of 2^31 - 1", pngLength});
    std::vector<uint8_t> nameLength = {0xFF, 0xFF, 0xFF, 0xFF, 0x07};
    nameLength.insert(nameLength.end(), good.begin() + 9, good.end());
    cases.push_back({"a name length of 2^31 - 1", nameLength});
    auto columns = good;
    PutLe32(columns, 9, 0x7FFFFFFFu);
    cases.push_back({"2^31 - 1 columns", columns});
    auto rows = good;
    PutLe32(rows, 9, 20);  // within the limits, more than the file holds
    PutLe32(rows, 13, 20);
    cases.push_back({"more pieces than bytes", rows});
    auto notANumber = good;
    PutLe32(notANumber, kFirstPosition, 0x7FC00000u);
    cases.push_back({"a position that is not a number", notANumber});
    auto wrongPng = good;
    PutLe32(wrongPng, kFirstPngLength + 4 + 16, 0x8D000000u);  // the IHDR width, big-endian 141
    cases.push_back({"a piece PNG of another size", wrongPng});
    std::mt19937 bits(99);
    std::vector<uint8_t> noise(5000);
    for (uint8_t& v : noise) v = static_cast<uint8_t>(bits());
    cases.push_back({"random bytes", noise});
    cases.push_back({"no bytes", {}});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string why;
        EXPECT_FALSE(JigsawFile::Decode(c.bytes, why).has_value());
        EXPECT_FALSE(why.empty());

        ASSERT_TRUE(engine::FileSystem::WriteAtomic(JigsawFile::Path(), c.bytes));
        storage_test::LogCapture lines;
        Jigsaw* game = MakeGame(kPicture);
        Step();
        EXPECT_EQ(game->state(), States::LOADING);
        EXPECT_EQ(game->mSplitImage->PieceCount(), kColumns * kRows);
        EXPECT_EQ(game->mSplitImage->PiecesInPlace(), kColumns * kRows);
        EXPECT_TRUE(lines.Has(LogLevel::Error, "Failed to load jigsaw game. Reason: ")) << lines.All();
        EXPECT_FALSE(engine::FileSystem::Exists(JigsawFile::Path()));
        auto kept = engine::FileSystem::ReadBytes(JigsawFile::Path() + ".refused");
        ASSERT_TRUE(kept.has_value());
        EXPECT_EQ(*kept, c.bytes);
        DestroyAll();
    }
    // The unharmed file still loads.
    std::string why;
    EXPECT_TRUE(JigsawFile::Decode(good, why).has_value()) << why;
}

// A save goes to a temporary file renamed over the old one: when writing fails the old game is
// still there, whole, and no half-written file is left behind.
TEST_F(ClassicFileTest, AFailedSaveKeepsTheLastGoodFile) {
    Jigsaw* game = MakeGame(kPicture);
    Step();
    ASSERT_NO_FATAL_FAILURE(ShuffleAndPlay(game));
    game->SaveIfNeeded();
    const auto before = engine::FileSystem::ReadBytes(JigsawFile::Path());
    ASSERT_TRUE(before.has_value());

    // A folder that takes no new file (full, read-only), a disk that fills up mid-write, a flush
    // or a rename that fails.
    for (engine::WriteStage stage : {engine::WriteStage::Open, engine::WriteStage::Write,
                                     engine::WriteStage::Sync, engine::WriteStage::Rename}) {
        SCOPED_TRACE(engine::WriteStageName(stage));
        engine::FileSystem::SetWriteFaultHook([stage](engine::WriteStage s) { return s == stage; });
        Piece(game, 1, 1)->transform()->Translate({7, 0, 0});
        Step();
        storage_test::LogCapture lines;
        game->SaveIfNeeded();
        EXPECT_TRUE(lines.Has(LogLevel::Error, "Failed to save jigsaw game. Reason: ")) << lines.All();
        EXPECT_EQ(engine::FileSystem::ReadBytes(JigsawFile::Path()), before);
        for (const std::string& name : engine::FileSystem::List(folder.path()))
            EXPECT_EQ(name.find(engine::FileSystem::TempMarker()), std::string::npos) << name;
        // The game plays on: the piece still moves and the next frame runs.
        Piece(game, 1, 1)->transform()->Translate({0, 3, 0});
        Step();
        ASSERT_NE(Piece(game, 1, 1), nullptr);
    }
    // Once the disk works again the change is saved after all.
    engine::FileSystem::SetWriteFaultHook(nullptr);
    game->SaveIfNeeded();
    EXPECT_NE(engine::FileSystem::ReadBytes(JigsawFile::Path()), before);
}

}  // namespace
