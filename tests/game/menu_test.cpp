/*
 * Tests the menu's clock format, its click events and its counter texts. The fixture builds a new
 * menu per test and hooks a counter to each of four click events. ClickAll calls the button
 * handlers directly, so a counter rises only when its handler lets the click through.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "game/play/Menu.h"
#include "support/WorldFixture.h"

namespace {

// The clock reads hh:mm:ss of the seconds played; whole days drop out of the hours.
TEST(MenuClock, FormatsSecondsAsHoursMinutesAndSeconds) {
    struct Case {
        double seconds;
        const char* text;
    };
    // Fractions are cut, not rounded, so 59.9 stays at 59 seconds. 25 * 3600 + 61 loses 24 hours
    // and leaves 01:01:01, and a negative time shows as zero.
    const Case cases[] = {
        {0, "00:00:00"},          {59.9, "00:00:59"},      {60, "00:01:00"},
        {3725, "01:02:05"},       {86399, "23:59:59"},     {25 * 3600, "01:00:00"},
        {25 * 3600 + 61, "01:01:01"}, {-5, "00:00:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Menu::FormatTime(c.seconds), c.text) << c.seconds;
}

class MenuTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        Menu::Enabled = true;
        menu = engine::GameObject::Create("Menu")->AddComponent<Menu>();
        menu->OnClickHome.AddListener([this] { ++home; });
        menu->OnClickReset.AddListener([this] { ++reset; });
        menu->OnClickPlay.AddListener([this] { ++play; });
        menu->OnClickNext.AddListener([this] { ++next; });
    }
    // The flag is static and outlives the menu, so a test that ends with it off must not pass that
    // on to the next.
    void TearDown() override { Menu::Enabled = true; }
    void ClickAll() {
        menu->OnClickBtnHome();
        menu->OnClickBtnReset();
        menu->OnClickBtnPlay();
        menu->OnClickBtnNext();
    }

    Menu* menu = nullptr;
    int home = 0, reset = 0, play = 0, next = 0;
};

// While the board loads Home and Reset must not act; Play and Next always do.
TEST_F(MenuTest, HomeAndResetAreIgnoredWhileTheMenuIsOff) {
    Menu::Enabled = false;
    ClickAll();
    EXPECT_EQ(home, 0);
    EXPECT_EQ(reset, 0);
    EXPECT_EQ(play, 1);
    EXPECT_EQ(next, 1);

    // The counts carry on from the first round: Home and Reset reach 1, not 2, because ignored
    // clicks are dropped rather than kept for later.
    Menu::Enabled = true;
    ClickAll();
    EXPECT_EQ(home, 1);
    EXPECT_EQ(reset, 1);
    EXPECT_EQ(play, 2);
    EXPECT_EQ(next, 2);
}

// The counters and the clock write into the texts the scene gave the menu.
TEST_F(MenuTest, CountersAndClockShowInTheirTexts) {
    auto* total = engine::ui::CreateUI("Total", menu->transform())->AddComponent<engine::ui::Text>();
    auto* placed = engine::ui::CreateUI("Placed", menu->transform())->AddComponent<engine::ui::Text>();
    auto* clock = engine::ui::CreateUI("Clock", menu->transform())->AddComponent<engine::ui::Text>();
    menu->TextTotalTiles = total;
    menu->TextTilesInPlace = placed;
    menu->TextTime = clock;
    menu->SetTotalTiles(400);
    menu->SetTilesInPlace(17);
    // 3600 + 2 * 60 + 5.7 seconds, with the .7 dropped.
    menu->SetTimeInSeconds(3725.7);
    EXPECT_EQ(total->text, "400");
    EXPECT_EQ(placed->text, "17");
    EXPECT_EQ(clock->text, "01:02:05");
}

}  // namespace
