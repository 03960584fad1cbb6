/*
 * Drops a tutorial piece at a set distance from its slot and checks the outcome after one step.
 * Close enough, the piece snaps to the slot, both are hidden and ActionDoneTut fires once;
 * otherwise the piece stays put and nothing fires.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/UIObject.h"
#include "game/play/TileMoveTut.h"
#include "support/WorldFixture.h"

using namespace engine;

namespace {

// The tutorial's sample piece, let go at a distance from its slot.
class TileMoveTutTest : public testing_support::WorldTest, public testing::WithParamInterface<std::pair<float, bool>> {};

TEST_P(TileMoveTutTest, ReleasedCloseEnoughFinishesTheStep) {
    const auto [distance, done] = GetParam();
    Input::Reset();
    GameObject* panel = ui::CreateUI("Panel");
    GameObject* slot = ui::CreateUI("Slot", panel->transform());
    slot->transform()->SetPosition({300, 500, 0});
    GameObject* pieceObj = ui::CreateUI("Piece", panel->transform());
    auto* piece = pieceObj->AddComponent<TileMoveTut>();
    piece->palFocus = slot->transform();
    GameObject* hand = ui::CreateUI("Hand", panel->transform());
    piece->hand = hand;
    int finished = 0;
    // The event is static and the listener refers to a local counter, so it must be removed before
    // the test ends. Only EXPECT checks follow, which never return early.
    auto token = TileMoveTut::ActionDoneTut.AddListener([&finished] { ++finished; });

    piece->StartDrag();
    EXPECT_FALSE(hand->activeSelf());
    pieceObj->transform()->SetPosition({300 + distance, 500, 0});
    // Clearing the flag stands for the release, which the next step acts on.
    piece->isDrag = false;  // let go where it is
    Step();
    EXPECT_EQ(finished, done ? 1 : 0);
    EXPECT_EQ(pieceObj->activeSelf(), !done);
    EXPECT_EQ(slot->activeSelf(), !done);
    if (done) EXPECT_EQ(pieceObj->transform()->position().x, 300.f);
    else EXPECT_EQ(pieceObj->transform()->position().x, 300.f + distance);
    TileMoveTut::ActionDoneTut.RemoveListener(token);
}

// 119 and 121 bracket the snapping limit from both sides.
INSTANTIATE_TEST_SUITE_P(Distances, TileMoveTutTest,
                         testing::Values(std::pair{119.f, true}, std::pair{121.f, false}, std::pair{0.f, true}));

}  // namespace
