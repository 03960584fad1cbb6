#include <gtest/gtest.h>

#include <string>

#include "engine/ui/PointerEventData.h"
#include "game/resources/LanguageManage.h"
#include "support/PlaySceneWithServices.h"
#include "support/ScreenWriter.h"

namespace {

// JIGSAW_PLAY_SCREENS=<folder> draws the play screen at 1080 x 1920 in both languages for a
// person to look at: a fresh board, the border-only view, the preview, the theme picker, a game
// half done, a hint, the end with its claim and the next-game panel, the rotation mode, and the
// expanded tray with pieces ticked. Off by default, so test runs write no files.
class PlayScreensTest : public testing_support::PlaySceneWithServices {
protected:
    testing_support::ScreenWriter screens;

    void SetUp() override {
        if (!screens.Open("JIGSAW_PLAY_SCREENS"))
            GTEST_SKIP() << "set JIGSAW_PLAY_SCREENS to a folder to draw the play screen";
        PlaySceneWithServices::SetUp();
        // Before any board: the camera frames the board for the screen it finds.
        ASSERT_TRUE(screens.Attach(world));
        // The end's suggestions load their thumbnails through the content loader, as in a run.
        StartServices();
    }
    void TearDown() override {
        if (!screens.enabled()) return;
        screens.Detach(world);
        PlaySceneWithServices::TearDown();
    }

    void Shot(const std::string& name, int frames = 20) {
        EXPECT_TRUE(screens.Shot(name, frames, [this] { Step(); })) << name;
    }
    // Lets the piece go over its place: it snaps and counts as a player's drop would.
    static void Place(TileMovement* tm) { DropOnBoard(tm, tm->GetCorrectPosition()); }
    void PlaceWhere(bool (*which)(TileMovement*)) {
        for (TileMovement* tm : game->Pieces())
            if (!tm->isInplace && which(tm)) Place(tm);
    }
    static bool Border(TileMovement* tm) { return tm->tile && tm->tile->isCornor(); }
    static bool Any(TileMovement*) { return true; }
    // The border and the lower half: a picture taking shape.
    static bool HalfDone(TileMovement* tm) {
        return Border(tm) || (tm->tile && tm->tile->yIndex < Puzzle::Tile::numTile() / 2);
    }
};

TEST_F(PlayScreensTest, DrawsThePlayScreen) {
    for (const char* lang : {"en", "vi"}) {
        const std::string l = lang;
        vantor::LanguageManage::Get().SelectLanguage(static_cast<int>(
            l == "vi" ? vantor::SystemLanguage::Vietnamese : vantor::SystemLanguage::English));

        ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 1, false, false, false}));
        Shot(l + "_play_start", 40);
        scene->showCornor();
        Shot(l + "_play_border");
        scene->showCornor();
        scene->onSelectPreView();
        Shot(l + "_play_preview");
        scene->onSelectPreView();
        scene->changeBG();
        Shot(l + "_play_themes");
        scene->closeSelectThem();
        PlaceWhere(HalfDone);
        Shot(l + "_play_midway", 30);
        scene->hintImage();
        Shot(l + "_play_hint", 8);
        PlaceWhere(Any);
        ASSERT_TRUE(StepUntil([&] { return scene->winPopup->activeSelf(); }, 900))
            << "the end-of-game popup never came";
        Shot(l + "_play_end", 60);
        scene->ClaimCoin(1);
        Shot(l + "_play_claim", 20);
        Shot(l + "_play_next", 180);

        ASSERT_NO_FATAL_FAILURE(Reopen({"1_1", 0, true, false, false}));
        ASSERT_TRUE(StepToPlaying());
        // A few turned pieces out on the board, beside their places.
        int loose = 0;
        for (TileMovement* tm : game->Pieces())
            if (!Border(tm) && tm->rotateValue != 0 && loose++ < 8)
                DropOnBoard(
                    tm, tm->GetCorrectPosition() + engine::Vector3{TileSize() * 0.5f, TileSize() * 0.4f, 0});
        Shot(l + "_play_rotate", 40);

        ASSERT_NO_FATAL_FAILURE(Reopen({"1_1", 0, false, true, false}));
        ASSERT_TRUE(StepToPlaying());
        scene->changeView(true, false);
        Shot(l + "_play_tray_expanded");
        // Every other entry in view ticked, as taps on them would.
        engine::ui::PointerEventData press;
        engine::ui::RectTransform* grid = scene->tileContainerMultible.Get();
        const engine::Rect view = scene->scrollRect->viewport->worldRect();
        int ticked = 0;
        for (int i = 0; i < grid->childCount(); i += 2) {
            auto* entry = grid->GetChild(i)->gameObject()->GetComponent<TileMovementUI>();
            const engine::Vector2 at = entry ? EntryCentre(entry) : engine::Vector2{};
            if (entry && view.Contains(at) && ticked++ < 8) entry->ClickEntry(press);
        }
        EXPECT_GT(scene->selected.size(), 0u) << "no entry of the expanded tray could be ticked";
        Shot(l + "_play_multiselect");
    }
}

}  // namespace
