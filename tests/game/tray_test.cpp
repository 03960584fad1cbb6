#include <gtest/gtest.h>

#include "engine/core/Screen.h"

#include <string>
#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEventData.h"
#include "game/play/ExpandPiece.h"
#include "game/resources/AudioUtility.h"
#include "support/PlaySceneFixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

class TrayTest : public testing_support::PlaySceneFixture {
protected:
    static inline const PlayOptions kMultiSelect{"1_1", 0, false, true, false};
    static inline const PlayOptions kPlain{"1_1", 0, false, false, false};

    std::vector<TileMovementUI*> EntriesIn(engine::ui::RectTransform* container) const {
        std::vector<TileMovementUI*> out;
        for (int i = 0; i < container->childCount(); ++i)
            if (auto* e = container->GetChild(i)->gameObject()->GetComponent<TileMovementUI>()) out.push_back(e);
        return out;
    }
    static void Click(TileMovementUI* entry) {
        engine::ui::PointerEventData data;
        entry->OnPointerClick(data);
    }
    // An entry of the single row wholly on screen.
    TileMovementUI* VisibleEntry() const {
        for (TileMovementUI* e : EntriesIn(scene->tileContainer.Get())) {
            if (!e->gameObject()->activeInHierarchy() || e->outSize) continue;
            const engine::Rect r = engine::ui::RectOf(e)->worldRect();
            if (r.x >= 0 && r.x + r.width <= static_cast<float>(engine::Screen::width)) return e;
        }
        return nullptr;
    }
    // A finger point that brings the piece's middle well away from its own place.
    Vector2 FingerAwayFromPlace(TileMovement* tm) const {
        const Vector3 place = tm->GetCorrectPosition() + Vector3{TileSize() / 2, TileSize() / 2, 0};
        Vector3 drop{300, 700, 0};
        if (Vector3::Distance(drop, place) < 2 * TileSize()) drop = {900, 700, 0};
        Vector2 finger = ScreenOf(drop);
        finger.y -= LiftPixels();
        return finger;
    }
};

// Ticked pieces drop around the board's middle when the tray closes: the centre row first
// (0, +1, -1, +2, -2 columns), then the row above, 1.3 edges apart.
TEST_F(TrayTest, TickedPiecesDropInRowsAroundTheMiddle) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(kMultiSelect));
    scene->changeView(true, false);
    std::vector<TileMovementUI*> grid = EntriesIn(scene->tileContainerMultible.Get());
    ASSERT_EQ(grid.size(), 36u);
    std::vector<TileMovementUI*> ticked(grid.begin(), grid.begin() + 7);
    for (TileMovementUI* e : ticked) Click(e);
    ASSERT_EQ(scene->selected.size(), 7u);
    for (TileMovementUI* e : ticked) EXPECT_TRUE(e->checkSelected->activeSelf());

    scene->changeView(false, false);
    const float columns[] = {0, 1, -1, 2, -2, 0, 1};
    const float rows[] = {0, 0, 0, 0, 0, 1, 1};
    for (size_t i = 0; i < ticked.size(); ++i) {
        SCOPED_TRACE(i);
        TileMovement* tm = ticked[i]->tileMove.Get();
        ASSERT_NE(tm, nullptr);
        const Vector3 expected{550 + columns[i] * 260, 450 + rows[i] * 260, 0};
        EXPECT_EQ(tm->transform()->position(), expected);
        EXPECT_TRUE(tm->gameObject()->activeSelf());
        EXPECT_TRUE(tm->isOutDest);
        EXPECT_FALSE(ticked[i]->gameObject()->activeSelf()) << "its entry stayed in the tray";
        EXPECT_FALSE(ticked[i]->isSelected);
        EXPECT_FALSE(ticked[i]->checkSelected->activeSelf());
    }
    EXPECT_TRUE(scene->selected.empty());
    EXPECT_EQ(EntriesIn(scene->tileContainer.Get()).size(), 36u) << "entries are back in the single row";
}

// The offsets themselves at other sizes: the row of offsets grows with the piece count.
TEST_F(TrayTest, MultiSelectOffsetsFollowThePieceCount) {
    struct Case {
        int index, sizeIndex;
        Vector2 offset;
    };
    const Case cases[] = {
        {0, 0, {0, 0}},   {4, 0, {-2, 0}}, {5, 0, {0, 1}}, {11, 0, {1, -1}}, {30, 0, {0, -2}},
        {6, 2, {-3, 0}},  {8, 2, {-4, 0}}, {9, 2, {0, 1}}, {20, 5, {3, 1}},  {14, 5, {-7, 0}},
    };
    for (const Case& c : cases) {
        const Vector2 got = TileMovementUI::MultiSelectOffset(c.index, c.sizeIndex);
        EXPECT_EQ(got.x, c.offset.x) << "index " << c.index << " size " << c.sizeIndex;
        EXPECT_EQ(got.y, c.offset.y) << "index " << c.index << " size " << c.sizeIndex;
    }
}

// Twenty ticks at most; unticking is always allowed and frees a tick.
TEST_F(TrayTest, ATwentyFirstTickIsRefusedUntilOneIsUnticked) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(kMultiSelect));
    scene->changeView(true, false);
    std::vector<TileMovementUI*> grid = EntriesIn(scene->tileContainerMultible.Get());
    ASSERT_GE(grid.size(), 21u);
    for (int i = 0; i < 20; ++i) Click(grid[i]);
    ASSERT_EQ(scene->selected.size(), 20u);

    Click(grid[20]);
    EXPECT_FALSE(grid[20]->isSelected);
    EXPECT_FALSE(grid[20]->checkSelected->activeSelf());
    EXPECT_EQ(scene->selected.size(), 20u);

    Click(grid[3]);
    EXPECT_FALSE(grid[3]->isSelected);
    EXPECT_EQ(scene->selected.size(), 19u);
    Click(grid[20]);
    EXPECT_TRUE(grid[20]->isSelected);
    EXPECT_TRUE(grid[20]->checkSelected->activeSelf());
    EXPECT_EQ(scene->selected.size(), 20u);
    EXPECT_EQ(scene->selected.back().Get(), grid[20]);
}

// The expand button shows only with multi-select on; without it an entry cannot be ticked.
TEST_F(TrayTest, TheExpandButtonFollowsTheMultiSelectSetting) {
    struct Case {
        const char* name;
        bool option;   // --multiselect for this game
        int setting;   // the stored "multiselect", or -1 for none
        bool shown;
    };
    const Case cases[] = {
        {"neither", false, -1, false},
        {"the option of one game", true, -1, true},
        {"the player's setting", false, 1, true},
        {"the setting switched off", false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.setting < 0) engine::PlayerPrefs::DeleteKey("multiselect");
        else engine::PlayerPrefs::SetInt("multiselect", c.setting);
        if (c.setting >= 0) {
            // The way the home screen opens a game: the hand-over, and the settings as stored.
            ASSERT_TRUE(PlayScene::HandOver({"1_1", 0, false, false, false}));
            ASSERT_NE(MySceneManager::Get().Navigation<GameplayController>(PlayScene::kPath), nullptr);
            Bind();
        } else {
            ASSERT_NO_FATAL_FAILURE(Reopen({"1_1", 0, false, c.option, false}));
        }
        ASSERT_TRUE(StepToPlaying());
        EXPECT_EQ(engine::PlayerPrefs::GetInt("multiselect", -1), c.setting) << "opening a game changes no setting";
        ExpandPiece* expand = nullptr;
        engine::Transform* tools = scene->btnHint->transform()->parent();
        for (int i = 0; i < tools->childCount() && !expand; ++i)
            expand = tools->GetChild(i)->gameObject()->GetComponent<ExpandPiece>();
        ASSERT_NE(expand, nullptr);
        EXPECT_EQ(expand->gameObject()->activeSelf(), c.shown);

        TileMovementUI* entry = EntriesIn(scene->tileContainer.Get()).front();
        Click(entry);
        EXPECT_FALSE(entry->isSelected) << "ticked in the single row";
        EXPECT_TRUE(scene->selected.empty());
    }
}

// Pulled up out of the tray, the entry's piece rides above the finger on the board; let go there,
// the piece stays and the entry is gone.
TEST_F(TrayTest, DraggingAnEntryUpPutsItsPieceOnTheBoardAboveTheFinger) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(kPlain));
    TileMovementUI* entry = VisibleEntry();
    ASSERT_NE(entry, nullptr);
    TileMovement* tm = entry->tileMove.Get();
    ASSERT_NE(tm, nullptr);
    ASSERT_FALSE(tm->gameObject()->activeSelf());
    const Vector2 from = EntryCentre(entry);
    const Vector2 to = FingerAwayFromPlace(tm);
    ASSERT_FALSE(OverUI(to));
    const int drops = Played(vantor::SoundPaths::kMatchedPieces);

    Press(from);
    Step();
    MoveFinger(from, to, 12);
    Step(2);
    ASSERT_TRUE(tm->gameObject()->activeSelf()) << "no piece on the board";
    EXPECT_TRUE(tm->isOutDest);
    EXPECT_NEAR(Vector3::Distance(CellCentre(tm), BoardOf({to.x, to.y + LiftPixels()})), 0.f, 0.5f)
        << "the piece's middle is not just above the finger";
    EXPECT_EQ(entry->canvasGroup->alpha, 0.f) << "the entry still shows under the finger";

    Release(to);
    Step(3);
    EXPECT_FALSE(entry->gameObject()->activeSelf());
    EXPECT_TRUE(tm->gameObject()->activeSelf());
    EXPECT_TRUE(tm->isOutDest);
    EXPECT_FALSE(tm->isInplace);
    EXPECT_NEAR(Vector3::Distance(CellCentre(tm), BoardOf({to.x, to.y + LiftPixels()})), 0.f, 0.5f);
    EXPECT_EQ(tm->drawOrder(), tm->baseOrder() + TileMovement::kLooseLift) << "still drawn as held";
    EXPECT_EQ(Played(vantor::SoundPaths::kMatchedPieces), drops + 1) << "one drop, one sound";
    EXPECT_TRUE(vantor::CameraMovement::CameraPanning()) << "the camera stays locked after the drag";
}

// In rotation mode a piece comes out of the tray turned; it still rides with its middle above the
// finger, whatever its turn.
TEST_F(TrayTest, ATurnedPiecePulledFromTheTrayRidesWithItsMiddleAboveTheFinger) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 0, true, false, false}));
    TileMovementUI* entry = VisibleEntry();
    ASSERT_NE(entry, nullptr);
    TileMovement* tm = entry->tileMove.Get();
    tm->setRotate(2);
    const Vector2 from = EntryCentre(entry);
    const Vector2 to = FingerAwayFromPlace(tm);
    Press(from);
    Step();
    MoveFinger(from, to, 12);
    Step(2);
    ASSERT_TRUE(tm->gameObject()->activeSelf());
    EXPECT_NEAR(Vector3::Distance(CellCentre(tm), BoardOf({to.x, to.y + LiftPixels()})), 0.f, 0.5f)
        << "the turned piece hangs off the finger";
    Release(to);
    Step(3);
}

// Brought back over the tray in the same drag, the piece leaves the board and the entry takes a
// place in the row again.
TEST_F(TrayTest, DraggingAnEntryBackOverTheTrayPutsItBackInTheRow) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay(kPlain));
    TileMovementUI* entry = VisibleEntry();
    ASSERT_NE(entry, nullptr);
    TileMovement* tm = entry->tileMove.Get();
    const Vector2 from = EntryCentre(entry);
    const Vector2 up = FingerAwayFromPlace(tm);
    const Vector2 back{from.x + 40, from.y};
    const int drops = Played(vantor::SoundPaths::kMatchedPieces);

    Press(from);
    Step();
    MoveFinger(from, up, 12);
    Step(2);
    ASSERT_TRUE(tm->gameObject()->activeSelf());
    MoveFinger(up, back, 12);
    Step(2);
    EXPECT_FALSE(tm->gameObject()->activeSelf()) << "the piece stayed on the board";
    EXPECT_FALSE(tm->isOutDest);
    Release(back);
    Step(30);

    EXPECT_TRUE(entry->gameObject()->activeSelf());
    EXPECT_EQ(entry->transform()->parent(), scene->tileContainer.Get());
    EXPECT_EQ(entry->canvasGroup->alpha, 1.f);
    EXPECT_EQ(EntriesIn(scene->tileContainer.Get()).size(), 36u);
    EXPECT_FALSE(tm->gameObject()->activeSelf());
    EXPECT_FALSE(tm->isOutDest);
    EXPECT_FALSE(tm->isInplace);
    EXPECT_EQ(Counter(), 0);
    EXPECT_EQ(Played(vantor::SoundPaths::kMatchedPieces), drops) << "no drop happened";
    EXPECT_TRUE(vantor::CameraMovement::CameraPanning());
}

}  // namespace

// A sideways drag that starts on an entry scrolls the strip and leaves the piece in the tray; the
// wheel over the tray scrolls it too.
TEST_F(TrayTest, DragsAlongTheStripAndTheWheelScrollTheTray) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 3, false, false, false}));
    engine::ui::RectTransform* strip = scene->tileContainer.Get();
    TileMovementUI* entry = VisibleEntry();
    ASSERT_TRUE(strip && entry);
    const float start = strip->anchoredPosition().x;
    // From an entry near the right edge, leftwards, staying on the screen.
    TileMovementUI* right = entry;
    for (TileMovementUI* e : EntriesIn(strip))
        if (EntryCentre(e).x < engine::Screen::width * 0.9f && EntryCentre(e).x > EntryCentre(right).x) right = e;
    entry = right;
    const Vector2 from = EntryCentre(entry);
    const Vector2 to{from.x - 250.f, from.y};
    ASSERT_GT(to.x, 20.f);
    Press(from);
    MoveFinger(from, to, 10);
    Release(to);
    Step(2);
    const float afterDrag = strip->anchoredPosition().x;
    EXPECT_LT(afterDrag, start - 150.f) << "the strip did not follow the finger";
    EXPECT_FALSE(entry->tileMove->gameObject()->activeSelf()) << "the piece came out of the tray";
    EXPECT_TRUE(entry->gameObject()->activeSelf());

    Step(120);  // the fling settles
    const float settled = strip->anchoredPosition().x;
    engine::InputSimulator::MoveTo(EntryCentre(VisibleEntry()));
    engine::InputSimulator::Scroll({0, -2});
    Step(2);
    EXPECT_LT(strip->anchoredPosition().x, settled - 50.f) << "the wheel did not scroll the strip";
}

// The expanded tray opens at its top and stays there: the grid's top edge is the tray's, so the
// first row lies wholly inside, whether the tray grows at once or slides open.
TEST_F(TrayTest, TheExpandedTrayOpensWithItsFirstRowInView) {
    for (const bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "sliding open" : "at once");
        ASSERT_NO_FATAL_FAILURE(OpenAndPlay(kMultiSelect));
        scene->changeView(true, animated);
        Step(40);
        const std::vector<TileMovementUI*> grid = EntriesIn(scene->tileContainerMultible.Get());
        ASSERT_GE(grid.size(), 6u);
        const engine::Rect view = scene->scrollRect->viewport->worldRect();
        const engine::Rect content = scene->tileContainerMultible->worldRect();
        const engine::Rect first = engine::ui::RectOf(grid.front())->worldRect();
        EXPECT_NEAR(content.y + content.height, view.y + view.height, 1.f) << "the grid glided off its top";
        EXPECT_LE(first.y + first.height, view.y + view.height) << "the first row is cut by the tray's top";
        // Every entry of the rows in view shows its picture, not only those near the strip's start.
        for (size_t i = 0; i < grid.size(); ++i) {
            const engine::Rect r = engine::ui::RectOf(grid[i])->worldRect();
            if (r.y >= view.y && r.y + r.height <= view.y + view.height) {
                EXPECT_FALSE(grid[i]->outSize) << i;
            }
        }
    }
}
