#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/ScrollRect.h"
#include "support/PlaySceneFixture.h"

namespace {

// The tray lays out and draws only the pictures of entries near its view: the rest hide theirs,
// and show them again as soon as the strip brings them near.
class TrayViewTest : public testing_support::PlaySceneFixture {
protected:
    std::vector<TileMovementUI*> Entries() const {
        std::vector<TileMovementUI*> out;
        engine::ui::RectTransform* strip = scene->tileContainer.Get();
        for (int i = 0; i < strip->childCount(); ++i)
            if (auto* e = strip->GetChild(i)->gameObject()->GetComponent<TileMovementUI>()) out.push_back(e);
        return out;
    }
    static bool Shown(TileMovementUI* e) { return e->content && e->content->gameObject()->activeSelf(); }
    // Whether the entry overlaps the viewport or lies within one viewport width of it.
    bool Near(TileMovementUI* e) const {
        const engine::Rect v = scene->scrollRect->viewport->worldRect();
        const engine::Rect r = engine::ui::RectOf(e)->worldRect();
        return r.xMax() > v.x - v.width && r.x < v.xMax() + v.width;
    }
    // Hidden entries cannot be pressed either: their selectables are off, which spares the frame a
    // few hundred of them weighing their state.
    void ExpectShownExactlyNearTheView() const {
        for (TileMovementUI* e : Entries()) {
            EXPECT_EQ(Shown(e), Near(e)) << e->gameObject()->name;
            ASSERT_TRUE(e->selectable);
            EXPECT_EQ(e->selectable->enabled(), Near(e)) << e->gameObject()->name;
        }
    }
};

TEST_F(TrayViewTest, OnlyEntriesNearTheViewShowTheirPicturesAndScrollingBringsThemBack) {
    ASSERT_NO_FATAL_FAILURE(OpenAndPlay({"1_1", 3, false, false, false}));  // 144 pieces
    ASSERT_TRUE(scene->scrollRect && scene->scrollRect->viewport);
    Step(2);
    std::vector<TileMovementUI*> entries = Entries();
    ASSERT_EQ(entries.size(), 144u);
    int shown = 0;
    for (TileMovementUI* e : entries) shown += Shown(e) ? 1 : 0;
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 40) << "entries far off the view still show their pictures";
    ExpectShownExactlyNearTheView();
    TileMovementUI* last = entries.back();
    EXPECT_FALSE(Shown(last));

    // The far end of the strip: the last entries show, the first hide.
    scene->scrollRect->SetNormalizedPosition({1, 0});
    Step(2);
    EXPECT_TRUE(Shown(last));
    EXPECT_FALSE(Shown(entries.front()));
    ExpectShownExactlyNearTheView();

    // An entry shown again can still be pulled onto the board.
    TileMovementUI* entry = nullptr;
    for (TileMovementUI* e : entries) {
        const engine::Rect r = engine::ui::RectOf(e)->worldRect();
        if (Shown(e) && r.x > 0 && r.xMax() < static_cast<float>(engine::Screen::width)) entry = e;
    }
    ASSERT_NE(entry, nullptr);
    TileMovement* piece = entry->tileMove.Get();
    ASSERT_NE(piece, nullptr);
    const engine::Vector2 from = EntryCentre(entry);
    Press(from);
    MoveFinger(from, {from.x, from.y + 600.f}, 10);
    EXPECT_TRUE(piece->gameObject()->activeSelf()) << "the piece did not come out of the tray";
    Release({from.x, from.y + 600.f});
    Step(2);
    EXPECT_TRUE(piece->isOutDest);
}

}  // namespace
