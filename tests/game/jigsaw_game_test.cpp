#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/progress/HintBalance.h"
#include "game/resources/AudioUtility.h"
#include "support/PlaySceneFixture.h"

using engine::Vector3;

namespace {

std::string NameOf(int x, int y) {
    return "TileGameObj_" + std::to_string(x) + "_" + std::to_string(y);
}

long Occurrences(const std::vector<std::string>& list, const std::string& name) {
    return std::count(list.begin(), list.end(), name);
}

class JigsawGameTest : public testing_support::PlaySceneFixture {
protected:
    static inline const PlayOptions kPlain{"1_1", 0, false, false, false};

    std::vector<TileMovement*> Where(bool (*pred)(TileMovement*)) const {
        std::vector<TileMovement*> out;
        for (TileMovement* tm : game->Pieces())
            if (pred(tm)) out.push_back(tm);
        return out;
    }
    static bool Border(TileMovement* tm) { return tm->tile->isCornor(); }
    static bool Inner(TileMovement* tm) { return !tm->tile->isCornor(); }
    static bool EntryShows(TileMovement* tm) { return Entry(tm)->gameObject()->activeSelf(); }
    static bool PieceShows(TileMovement* tm) { return tm->gameObject()->activeSelf(); }
};

// A saved game comes back with exactly its pieces in place and the counter matching; a name the
// board does not know changes nothing, and restoring writes no name a second time.
TEST_F(JigsawGameTest, AResumedBoardShowsExactlyTheSavedPiecesInPlace) {
    ASSERT_NO_FATAL_FAILURE(Open(kPlain));
    std::vector<std::string> saved;
    for (int i = 0; i < 10; ++i) saved.push_back(NameOf(i % 6, (i * 7 + i / 6) % 6));
    std::sort(saved.begin(), saved.end());
    ASSERT_EQ(std::unique(saved.begin(), saved.end()), saved.end()) << "ten different pieces";
    std::vector<std::string> record = saved;
    record.push_back("TileGameObj_17_3");
    Record().tiledInPlace = record;

    ASSERT_TRUE(StepToPlaying());
    EXPECT_EQ(InPlace(), 10);
    EXPECT_EQ(Counter(), 10);
    EXPECT_EQ(scene->menu->TextTilesInPlace->text, "10");
    EXPECT_EQ(scene->menu->TextTotalTiles->text, "36");
    for (TileMovement* tm : game->Pieces()) {
        const std::string& name = tm->gameObject()->name;
        const bool wanted = std::find(saved.begin(), saved.end(), name) != saved.end();
        EXPECT_EQ(tm->isInplace, wanted) << name;
        if (wanted) {
            EXPECT_EQ(tm->transform()->position(), tm->GetCorrectPosition()) << name;
            EXPECT_FALSE(EntryShows(tm)) << name << " is still in the tray";
        } else {
            EXPECT_TRUE(EntryShows(tm)) << name << " left the tray";
        }
    }
    EXPECT_EQ(State(), JigsawGameStates::PLAYING);
    EXPECT_TRUE(ResourceManager::Get()->playerData().levelCompleted.empty());
    for (const std::string& name : saved) EXPECT_EQ(Occurrences(Record().tiledInPlace, name), 1) << name;
    EXPECT_EQ(Record().tiledInPlace.size(), record.size()) << "restoring added names";

    // Playing on appends the next piece, once.
    game->hint();
    EXPECT_EQ(Counter(), 11);
    EXPECT_EQ(Record().tiledInPlace.size(), record.size() + 1);
}

// A record of a finished picture is a new game: nothing in place and the list starts over.
TEST_F(JigsawGameTest, AResumedRecordOfAFinishedPictureStartsFromScratch) {
    ASSERT_NO_FATAL_FAILURE(Open(kPlain));
    std::vector<std::string> all;
    for (int x = 0; x < 6; ++x)
        for (int y = 0; y < 6; ++y) all.push_back(NameOf(x, y));
    LevelData& level = Record();
    level.tiledInPlace = all;
    ASSERT_FLOAT_EQ(level.getPercent(), 1.f);

    ASSERT_TRUE(StepToPlaying());
    EXPECT_EQ(InPlace(), 0);
    EXPECT_EQ(Counter(), 0);
    EXPECT_EQ(scene->menu->TextTilesInPlace->text, "0");
    EXPECT_TRUE(Record().tiledInPlace.empty());
    EXPECT_EQ(State(), JigsawGameStates::PLAYING);
    EXPECT_TRUE(ResourceManager::Get()->playerData().levelCompleted.empty());
}

// The last piece ends the game once: one state change, one completion in the record, one sound,
// one next-game panel, and the clock stops. Hints with nothing left change nothing.
TEST_F(JigsawGameTest, PlacingTheLastPieceCompletesTheGameOnce) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(kPlain));
    int panels = 0;
    scene->onShowNextGame.AddListener([&panels] { ++panels; });
    Step(90);
    EXPECT_GE(JigsawGameData::Instance()->mSecondsSinceStart, 1.0) << "the clock runs while playing";

    for (int i = 0; i < 35; ++i) game->hint();
    EXPECT_EQ(Counter(), 35);
    EXPECT_EQ(State(), JigsawGameStates::PLAYING);
    EXPECT_EQ(Played(vantor::SoundPaths::kCompleted), 0);

    game->hint();
    EXPECT_EQ(State(), JigsawGameStates::COMPLETED);
    EXPECT_EQ(Counter(), game->NumTilesX() * game->NumTilesY());
    EXPECT_EQ(InPlace(), 36);
    EXPECT_EQ(scene->menu->TextTilesInPlace->text, "36");
    const std::string url = ResourceManager::Get()->urlImage;
    EXPECT_EQ(Occurrences(ResourceManager::Get()->playerData().levelCompleted, url), 1);
    EXPECT_EQ(Record().tiledInPlace.size(), 36u);

    const double clock = JigsawGameData::Instance()->mSecondsSinceStart;
    game->hint();
    game->hint();
    Step(60 * 6);
    EXPECT_EQ(JigsawGameData::Instance()->mSecondsSinceStart, clock) << "the clock kept running";
    EXPECT_EQ(Counter(), 36);
    EXPECT_EQ(State(), JigsawGameStates::COMPLETED);
    EXPECT_EQ(Occurrences(ResourceManager::Get()->playerData().levelCompleted, url), 1);
    EXPECT_EQ(Played(vantor::SoundPaths::kCompleted), 1);
    EXPECT_EQ(panels, 1);
    EXPECT_EQ(Record().tiledInPlace.size(), 36u);
}

// A hint puts the first loose piece in place, wherever it lies, and takes its entry out of the tray.
TEST_F(JigsawGameTest, AHintPlacesTheFirstLoosePieceAndHidesItsEntry) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(kPlain));
    std::vector<TileMovement*> pieces = game->Pieces();
    ASSERT_EQ(pieces.size(), 36u);
    pieces[0]->setInDestinationPos();
    // The next one in order lies loose on the board, the one after in the tray.
    DropOnBoard(pieces[1], pieces[1]->GetCorrectPosition() + Vector3{0, 3 * TileSize(), 0});
    ASSERT_FALSE(pieces[1]->isInplace);

    game->hint();
    EXPECT_TRUE(pieces[1]->isInplace);
    EXPECT_EQ(pieces[1]->transform()->position(), pieces[1]->GetCorrectPosition());
    EXPECT_FALSE(pieces[2]->isInplace);
    EXPECT_EQ(Counter(), 2);

    game->hint();
    EXPECT_TRUE(pieces[2]->isInplace);
    TileMovementUI* entry = Entry(pieces[2]);
    EXPECT_EQ(entry->gameObject()->name, pieces[2]->gameObject()->name + "_UI");
    EXPECT_FALSE(entry->gameObject()->activeSelf());
    int shown = 0;
    for (size_t i = 3; i < pieces.size(); ++i) shown += EntryShows(pieces[i]) ? 1 : 0;
    EXPECT_EQ(shown, 33) << "a hint hid another entry";
}

// The hint button spends one of the balance; with none left it places nothing and shows the
// "watch a video" badge instead of the count.
TEST_F(JigsawGameTest, TheHintButtonSpendsTheBalanceAndDoesNothingAtZero) {
    struct Case {
        int balance;
        int placed;
        int after;
    };
    for (const Case c : {Case{2, 1, 1}, Case{1, 1, 0}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.balance);
        if (c.balance == 2)
            ASSERT_NO_FATAL_FAILURE(OpenAndPlay(kPlain));
        else {
            ASSERT_NO_FATAL_FAILURE(Reopen(kPlain));
            ASSERT_TRUE(StepToPlaying());
        }
        engine::PlayerPrefs::SetInt(HintBalance::kKey, c.balance);
        // The board resumes with the pieces earlier hints placed.
        const int before = InPlace();
        scene->hintImage();
        EXPECT_EQ(InPlace() - before, c.placed);
        EXPECT_EQ(HintBalance::Get(), c.after);
        const bool none = c.after == 0;
        EXPECT_EQ(scene->hintAdsObject->activeSelf(), none);
        EXPECT_EQ(scene->hintTxt->gameObject()->activeSelf(), !none);
        if (!none) {
            EXPECT_EQ(scene->hintTxt->text, std::to_string(c.after));
        }
    }
}

// The border view hides every loose inner piece, on the board and in the tray, and brings each
// back where it was; placed pieces are left alone.
TEST_F(JigsawGameTest, TheBorderViewHidesInnerPiecesAndRestoresThemWhereTheyWere) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(kPlain));
    TileMovement* innerOnBoard = Piece(2, 2);
    TileMovement* borderOnBoard = Piece(0, 3);
    TileMovement* innerPlaced = Piece(3, 3);
    DropOnBoard(innerOnBoard, {700, 900, 0});
    DropOnBoard(borderOnBoard, {300, 500, 0});
    innerPlaced->setInDestinationPos();
    ASSERT_FALSE(innerOnBoard->isInplace);
    ASSERT_FALSE(borderOnBoard->isInplace);
    const Vector3 innerAt = innerOnBoard->transform()->position();
    const Vector3 borderAt = borderOnBoard->transform()->position();
    auto inTray = [](TileMovement* tm) { return !tm->isInplace && !tm->isOutDest; };

    game->showCornor(true);
    EXPECT_FALSE(PieceShows(innerOnBoard));
    EXPECT_TRUE(PieceShows(borderOnBoard));
    EXPECT_TRUE(PieceShows(innerPlaced));
    for (TileMovement* tm : game->Pieces()) {
        if (!inTray(tm)) continue;
        EXPECT_EQ(EntryShows(tm), tm->tile->isCornor()) << tm->gameObject()->name;
        EXPECT_FALSE(PieceShows(tm)) << tm->gameObject()->name;
    }
    EXPECT_FALSE(game->isOutOfCornor());

    game->showCornor(false);
    EXPECT_TRUE(PieceShows(innerOnBoard));
    EXPECT_TRUE(PieceShows(borderOnBoard));
    EXPECT_EQ(innerOnBoard->transform()->position(), innerAt);
    EXPECT_EQ(borderOnBoard->transform()->position(), borderAt);
    EXPECT_FALSE(EntryShows(innerOnBoard)) << "a piece on the board came back in the tray too";
    EXPECT_FALSE(EntryShows(borderOnBoard)) << "a piece on the board came back in the tray too";
    for (TileMovement* tm : game->Pieces()) {
        if (!inTray(tm)) continue;
        EXPECT_TRUE(EntryShows(tm)) << tm->gameObject()->name;
        EXPECT_FALSE(PieceShows(tm)) << tm->gameObject()->name;
    }
}

// Once every border piece is placed the border is done, inner pieces or not; placing the last one
// with the border view on turns the view off and says so.
TEST_F(JigsawGameTest, PlacingTheLastBorderPieceEndsTheBorderView) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(kPlain));
    std::vector<TileMovement*> border = Where(&JigsawGameTest::Border);
    std::vector<TileMovement*> inner = Where(&JigsawGameTest::Inner);
    ASSERT_EQ(border.size(), 20u);
    ASSERT_EQ(inner.size(), 16u);
    for (size_t i = 0; i + 1 < border.size(); ++i) border[i]->setInDestinationPos();
    EXPECT_FALSE(game->isOutOfCornor());

    scene->showCornor();
    ASSERT_TRUE(scene->isShowCornor);
    for (TileMovement* tm : inner) EXPECT_FALSE(EntryShows(tm)) << tm->gameObject()->name;
    const int finished = Played(vantor::SoundPaths::kCornorFinish);

    border.back()->setInDestinationPos();
    EXPECT_TRUE(game->isOutOfCornor());
    EXPECT_FALSE(scene->isShowCornor);
    for (TileMovement* tm : inner) {
        EXPECT_TRUE(EntryShows(tm)) << tm->gameObject()->name;
        EXPECT_FALSE(tm->isInplace);
    }
    EXPECT_TRUE(scene->cornorDoneEff->activeSelf());
    EXPECT_EQ(Played(vantor::SoundPaths::kCornorFinish), finished + 1);
    EXPECT_EQ(State(), JigsawGameStates::PLAYING);

    // With the border done the button has nothing to show.
    scene->showCornor();
    EXPECT_FALSE(scene->isShowCornor);
    for (TileMovement* tm : inner) EXPECT_TRUE(EntryShows(tm)) << tm->gameObject()->name;
}

// A board takes its pieces and entries from the pools and gives them all back; the next board
// builds no new copies, and the copies it reuses carry nothing from the last game.
TEST_F(JigsawGameTest, PiecesGoBackToThePoolsAndTheNextBoardReusesThemClean) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(kPlain));
    ResourceManager* rm = ResourceManager::Get();
    ASSERT_TRUE(rm->poolDict.contains("TileObject_0"));
    ASSERT_TRUE(rm->poolDict.contains("TileUI/TileObject_UI_0"));
    Pool& pieces = *rm->poolDict["TileObject_0"];
    Pool& entries = *rm->poolDict["TileUI/TileObject_UI_0"];
    EXPECT_EQ(pieces.objectsInUse, 36);
    EXPECT_EQ(entries.objectsInUse, 36);
    for (int i = 0; i < 5; ++i) game->hint();
    DropOnBoard(Piece(5, 5), {100, 900, 0});
    Piece(4, 4)->setRotate(2);

    game->ReturnPiecesToPools();
    EXPECT_EQ(pieces.objectsInUse, 0);
    EXPECT_EQ(entries.objectsInUse, 0);
    EXPECT_TRUE(game->Pieces().empty());
    const auto madePieces = pieces.createdCount();
    const auto madeEntries = entries.createdCount();
    // A fresh game of the same picture, not a resumed one.
    Record().tiledInPlace.clear();

    ASSERT_NO_FATAL_FAILURE(Reopen(kPlain));
    ASSERT_TRUE(StepToPlaying());
    // No new piece pools (the scene transition's fade keeps a pool of its own).
    EXPECT_EQ(std::count_if(rm->poolDict.begin(), rm->poolDict.end(),
                            [](const auto& pool) { return pool.first.rfind("Tile", 0) == 0; }),
              2);
    EXPECT_EQ(pieces.createdCount(), madePieces);
    EXPECT_EQ(entries.createdCount(), madeEntries);
    EXPECT_EQ(pieces.objectsInUse, 36);
    EXPECT_EQ(entries.objectsInUse, 36);
    ASSERT_EQ(game->Pieces().size(), 36u);
    EXPECT_EQ(InPlace(), 0);
    EXPECT_EQ(Counter(), 0);
    for (TileMovement* tm : game->Pieces()) {
        const std::string& name = tm->gameObject()->name;
        EXPECT_FALSE(tm->isOutDest) << name;
        EXPECT_EQ(tm->rotateValue, 0) << name;
        EXPECT_TRUE(tm->enabled()) << name << " is still switched off from its last placing";
        EXPECT_TRUE(tm->collider->enabled()) << name;
        EXPECT_EQ(tm->mSpriteRenderer->sprite, rm->curImage) << name << " shows its last game's cut";
        EXPECT_EQ(tm->mSpriteRenderer->maskInteraction, engine::SpriteMaskInteraction::VisibleInsideMask) << name;
        EXPECT_EQ(tm->gameObject()->GetComponent<engine::SpriteRenderer>()->sortingLayerName(), "Tiles") << name;
        EXPECT_TRUE(EntryShows(tm)) << name;
        EXPECT_EQ(Entry(tm)->gameObject()->name, name + "_UI");
        EXPECT_EQ(Entry(tm)->transform()->parent(), scene->tileContainer.Get()) << name;
    }
    // The reused pieces still play.
    game->hint();
    EXPECT_EQ(Counter(), 1);
}

}  // namespace

// "Back to the tray": every loose piece on the board flies to one tray entry, then goes back into
// the tray; placed pieces stay.
TEST_F(JigsawGameTest, BackToTheTraySendsEveryLoosePieceHome) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(kPlain));
    const float T = TileSize();
    std::vector<TileMovement*> loose{Piece(0, 0), Piece(2, 3), Piece(5, 1)};
    for (TileMovement* tm : loose) {
        ASSERT_NE(tm, nullptr);
        DropOnBoard(tm, tm->GetCorrectPosition() + engine::Vector3{2.5f * T, 0.5f * T, 0});
        ASSERT_TRUE(tm->gameObject()->activeSelf());
        ASSERT_FALSE(tm->isInplace);
    }
    TileMovement* placed = Piece(4, 4);
    placed->setInDestinationPos();

    game->setInDock();
    Step(30);
    for (TileMovement* tm : loose) {
        EXPECT_FALSE(tm->gameObject()->activeSelf()) << tm->gameObject()->name;
        EXPECT_FALSE(tm->isOutDest) << tm->gameObject()->name;
        EXPECT_TRUE(Entry(tm)->gameObject()->activeSelf()) << tm->gameObject()->name;
        EXPECT_EQ(Entry(tm)->transform()->parent(), scene->tileContainer.Get()) << tm->gameObject()->name;
    }
    EXPECT_TRUE(placed->isInplace);
    EXPECT_TRUE(placed->gameObject()->activeSelf());
    EXPECT_EQ(placed->transform()->position(), placed->GetCorrectPosition());
}
