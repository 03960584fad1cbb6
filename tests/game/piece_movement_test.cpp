#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/input/ColliderPointer.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/resources/AudioUtility.h"
#include "support/PlaySceneFixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

constexpr const char* kDrop = vantor::SoundPaths::kMatchedPieces;

class PieceMovementTest : public testing_support::PlaySceneFixture {
protected:
    static bool Recorded(const std::string& name) {
        const auto& list = Record().tiledInPlace;
        return std::find(list.begin(), list.end(), name) != list.end();
    }
    // Where a piece turned `turns` quarters lies when it covers its own cell: it turns about its
    // origin, a corner of the cell.
    Vector3 OverItsCell(TileMovement* tm, int turns) {
        static constexpr float kShift[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const float T = TileSize();
        return tm->GetCorrectPosition() + Vector3{kShift[turns][0] * T, kShift[turns][1] * T, 0};
    }
};

// Let go within one piece edge (200 units at 36 pieces) of its place a piece snaps there; a unit
// further it stays where it was dropped. Driven by the mouse, from a spot the piece was parked at.
TEST_F(PieceMovementTest, APieceDroppedWithinOneEdgeOfItsPlaceSnapsAndOneUnitFurtherStays) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 0, false, false, false}));
    ASSERT_EQ(TileSize(), 200.f);
    struct Case {
        int x, y;
        Vector3 offset;
        bool snaps;
    };
    const Case cases[] = {
        {1, 1, {199, 0, 0}, true},    {1, 4, {201, 0, 0}, false},   {4, 1, {0, -199, 0}, true},
        {4, 3, {-141, -141, 0}, true}, {4, 4, {-201, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cell " << c.x << "," << c.y << " offset " << c.offset.x << ","
                                        << c.offset.y);
        TileMovement* tm = Piece(c.x, c.y);
        ASSERT_NE(tm, nullptr);
        const Vector3 place = tm->GetCorrectPosition();
        const Vector3 target = place + c.offset;
        const Vector3 parked = target - Vector3{0, 300, 0};
        DropOnBoard(tm, parked);
        ASSERT_FALSE(tm->isInplace) << "parked too close";
        const int before = Counter();
        ASSERT_NO_FATAL_FAILURE(DragPieceBy(tm, target - parked));

        EXPECT_EQ(tm->isInplace, c.snaps);
        if (c.snaps) {
            EXPECT_EQ(tm->transform()->position(), place) << "snapped exactly, not near";
            EXPECT_EQ(Counter(), before + 1);
            EXPECT_EQ(scene->menu->TextTilesInPlace->text, std::to_string(before + 1));
            EXPECT_TRUE(Recorded(tm->gameObject()->name));
        } else {
            EXPECT_NEAR(Vector3::Distance(tm->transform()->position(), target), 0.f, 0.5f);
            EXPECT_EQ(Counter(), before);
            EXPECT_FALSE(Recorded(tm->gameObject()->name));
        }
    }
    EXPECT_EQ(Counter(), 3);
    EXPECT_EQ(InPlace(), 3);
}

// The same tolerance without the mouse: the drop test alone, as a drop from the tray runs it.
TEST_F(PieceMovementTest, TheDropTestSnapsUpToOneEdgeAtEverySize) {
    struct Case {
        int sizeIndex;
        float edge;
    };
    for (const Case c : {Case{0, 200}, Case{3, 100}, Case{5, 60}}) {
        SCOPED_TRACE(c.sizeIndex);
        if (c.sizeIndex == 0)
            ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", c.sizeIndex, false, false, false}));
        else {
            ASSERT_NO_FATAL_FAILURE(Reopen({"1_1", c.sizeIndex, false, false, false}));
            ASSERT_TRUE(StepToPlaying());
        }
        ASSERT_EQ(TileSize(), c.edge);
        TileMovement* near = Piece(1, 1);
        TileMovement* far = Piece(3, 3);
        ASSERT_TRUE(near && far);
        DropOnBoard(near, near->GetCorrectPosition() + Vector3{0, c.edge - 1, 0});
        DropOnBoard(far, far->GetCorrectPosition() + Vector3{0, c.edge + 1, 0});
        EXPECT_TRUE(near->isInplace);
        EXPECT_FALSE(far->isInplace);
        EXPECT_EQ(Counter(), 1);
    }
}

// Pieces come off the board turned 0, 1 or 2 quarters; never 3, so none needs three taps.
TEST_F(PieceMovementTest, RotationModeDealsPiecesTurnedZeroOneOrTwoQuarters) {
    engine::Random::InitState(11);
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 0, true, false, false}));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("screenType")) << "the option of one game is no setting";
    std::set<int> seen;
    for (TileMovement* tm : game->Pieces()) {
        ASSERT_TRUE(tm->isRotateMode);
        ASSERT_GE(tm->rotateValue, 0) << tm->gameObject()->name;
        ASSERT_LE(tm->rotateValue, 2) << tm->gameObject()->name;
        EXPECT_FLOAT_EQ(tm->transform()->eulerAngles().z, tm->rotateValue * 90.f) << tm->gameObject()->name;
        seen.insert(tm->rotateValue);
    }
    EXPECT_EQ(seen.size(), 3u) << "36 pieces show every allowed turn";
}

// Pieces come from a pool shared by every board of a size: a piece of the next game takes that
// game's options, not those of the game it last served.
TEST_F(PieceMovementTest, APooledPieceTakesTheOptionsOfItsNewBoard) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 0, true, false, false}));
    const std::vector<TileMovement*> first = game->Pieces();
    // As leaving a game does: the pieces go back to their pool for the next board.
    game->ReturnPiecesToPools();
    ASSERT_NO_FATAL_FAILURE(Reopen({"1_2", 0, false, false, false}));
    ASSERT_TRUE(StepToPlaying());
    const std::vector<TileMovement*> second = game->Pieces();
    ASSERT_FALSE(second.empty());
    EXPECT_NE(std::find(first.begin(), first.end(), second.front()), first.end()) << "the pool was not reused";
    for (TileMovement* tm : second) {
        EXPECT_FALSE(tm->isRotateMode) << tm->gameObject()->name;
        EXPECT_EQ(tm->rotateValue, 0) << tm->gameObject()->name;
        EXPECT_EQ(tm->context.get(), scene->context.get()) << tm->gameObject()->name;
    }
}

// A tap turns a piece a quarter clockwise and it stays over the same cell; a tap is no drop, so
// it makes no drop sound.
TEST_F(PieceMovementTest, ATapTurnsAPieceClockwiseInPlaceWithoutTheDropSound) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 0, true, false, false}));
    TileMovement* tm = Piece(2, 2);
    ASSERT_NE(tm, nullptr);
    tm->setRotate(0);
    DropOnBoard(tm, tm->GetCorrectPosition() + Vector3{2 * TileSize(), 0, 0});
    ASSERT_FALSE(tm->isInplace);
    const Vector3 cell = CellCentre(tm);
    const int drops = Played(kDrop);

    const int expectedTurns[] = {3, 2, 1, 0};
    for (int turns : expectedTurns) {
        SCOPED_TRACE(turns);
        ASSERT_NO_FATAL_FAILURE(TapPiece(tm));
        EXPECT_EQ(tm->rotateValue, turns);
        EXPECT_FLOAT_EQ(tm->transform()->eulerAngles().z, turns * 90.f);
        EXPECT_NEAR(Vector3::Distance(CellCentre(tm), cell), 0.f, 0.01f) << "the piece moved off its cell";
        EXPECT_EQ(tm->transform()->position(), (OverItsCell(tm, turns) + Vector3{2 * TileSize(), 0, 0}));
    }
    EXPECT_FALSE(tm->isInplace);
    EXPECT_EQ(Played(kDrop), drops) << "taps played the drop sound";
}

// A turned piece let go right over its place stays loose (a held drop, with its sound); the taps
// that set it upright snap it on the last one.
TEST_F(PieceMovementTest, ATurnedPieceSnapsOnlyOnceTapsSetItUpright) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 0, true, false, false}));
    struct Case {
        int x, y, turns;
    };
    for (const Case c : {Case{1, 1, 1}, Case{4, 1, 2}, Case{2, 4, 3}}) {
        SCOPED_TRACE(testing::Message() << "turned " << c.turns);
        TileMovement* tm = Piece(c.x, c.y);
        ASSERT_NE(tm, nullptr);
        tm->setRotate(c.turns);
        DropOnBoard(tm, OverItsCell(tm, c.turns));
        EXPECT_FALSE(tm->isInplace) << "a turned piece snapped";
        EXPECT_NEAR(Vector3::Distance(CellCentre(tm), tm->GetCorrectPosition() + Vector3{100, 100, 0}), 0.f, 0.01f);

        const int drops = Played(kDrop);
        ASSERT_NO_FATAL_FAILURE(DragPieceBy(tm, {0, 0, 0}));
        EXPECT_FALSE(tm->isInplace) << "a turned piece snapped";
        EXPECT_EQ(tm->rotateValue, c.turns) << "a held drop is no tap";
        EXPECT_EQ(Played(kDrop), drops + 1) << "a held drop sounds";

        const int before = Counter();
        for (int tap = 1; tap <= c.turns; ++tap) {
            ASSERT_NO_FATAL_FAILURE(TapPiece(tm));
            EXPECT_EQ(tm->isInplace, tap == c.turns) << "after tap " << tap;
        }
        EXPECT_EQ(tm->rotateValue, 0);
        EXPECT_EQ(tm->transform()->position(), tm->GetCorrectPosition());
        EXPECT_EQ(Counter(), before + 1);
    }
}

// A piece let go in line with loose pieces it belongs next to makes the match sound once for each
// of them; a plain drop makes it once.
TEST_F(PieceMovementTest, ADropInLineWithLoosePiecesSoundsOncePerMatch) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 0, false, false, false}));
    const Vector3 shift{3 * TileSize(), 0, 0};
    TileMovement* below = Piece(1, 1);
    TileMovement* above = Piece(1, 3);
    TileMovement* middle = Piece(1, 2);
    ASSERT_TRUE(below && above && middle);
    int drops = Played(kDrop);
    DropOnBoard(below, below->GetCorrectPosition() + shift);
    EXPECT_EQ(Played(kDrop), drops + 1) << "a plain drop";
    drops = Played(kDrop);
    DropOnBoard(above, above->GetCorrectPosition() + shift);
    EXPECT_EQ(Played(kDrop), drops + 1) << "in line with one piece";
    drops = Played(kDrop);
    DropOnBoard(middle, middle->GetCorrectPosition() + shift);
    EXPECT_FALSE(middle->isInplace);
    EXPECT_EQ(Played(kDrop), drops + 2) << "in line with two pieces";
}

struct Orders {
    int picture, back, front;
    std::string name;
};

Orders OrdersOf(TileMovement* tm) {
    engine::SpriteMask* m = tm->sprMask.Get();
    return {tm->drawOrder(), m ? m->backSortingOrder : 0, m ? m->frontSortingOrder : 0, tm->gameObject()->name};
}

// On a 400-piece board every loose piece's mask covers its own picture and no other piece's; the
// piece in the hand is drawn above them all, and a placed piece sinks to order 0.
TEST_F(PieceMovementTest, LoosePiecesNeverShareMasksAndTheHeldPieceIsOnTop) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 5, false, false, false}));
    ASSERT_EQ(game->Pieces().size(), 400u);
    const float T = TileSize();
    // Scattered upside down, so no piece lies near its place or lines up with a neighbour.
    for (TileMovement* tm : game->Pieces())
        DropOnBoard(tm, {(21 - tm->tile->xIndex) * T, (21 - tm->tile->yIndex) * T, 0});
    ASSERT_EQ(InPlace(), 0);

    std::vector<Orders> loose;
    for (TileMovement* tm : game->Pieces()) {
        const Orders o = OrdersOf(tm);
        EXPECT_EQ(o.picture, tm->tile->xIndex * 100 + tm->tile->yIndex * 5 + 450) << o.name;
        EXPECT_EQ(o.back, o.picture - 1) << o.name;
        EXPECT_EQ(o.front, o.picture + 1) << o.name;
        loose.push_back(o);
    }
    std::sort(loose.begin(), loose.end(), [](const Orders& a, const Orders& b) { return a.back < b.back; });
    for (size_t i = 1; i < loose.size(); ++i)
        EXPECT_GT(loose[i].back, loose[i - 1].front) << loose[i - 1].name << " and " << loose[i].name << " share a mask range";

    // Pick up whatever lies under the finger in the middle of the board.
    const Vector2 at = ScreenOf({600, 600, 0});
    ASSERT_FALSE(OverUI(at));
    Press(at);
    engine::GameObject* held = engine::ColliderPointer::captured();
    ASSERT_NE(held, nullptr);
    TileMovement* tm = held->GetComponent<TileMovement>();
    ASSERT_NE(tm, nullptr);
    const Orders h = OrdersOf(tm);
    EXPECT_GT(h.back, loose.back().front) << "the held piece is drawn under a loose one";
    EXPECT_EQ(h.picture, TileMovement::kHeldBase + TileMovement::kHeldLift);
    EXPECT_EQ(tm->sprDepth->sortingOrder, h.picture + 1);
    Release(at);
    EXPECT_EQ(OrdersOf(tm).picture, tm->baseOrder() + TileMovement::kLooseLift) << "let go, it is loose again";

    TileMovement* placed = Piece(10, 10);
    placed->setInDestinationPos();
    ASSERT_TRUE(placed->isInplace);
    EXPECT_EQ(placed->drawOrder(), 0);
    EXPECT_EQ(placed->gameObject()->GetComponent<engine::SpriteRenderer>()->sortingLayerName(), "TilesInPlace");
}

}  // namespace
