/*
 * Tests the daily pictures, the calendar that shows them and the daily reward popup. Each test
 * fixes a date and a catalog, lets DailyPannel store one picture url per date in PlayerPrefs, and
 * then reads back either those entries or the panel built from them. Clock and catalog are static,
 * so the fixture clears them after each test. Order matters: date and catalog come before the
 * assignments, and a day can be completed only once it has a picture. The last part renders the
 * screens to image files on request.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/backend/sdl/SdlHeadlessBackend.h"
#include "engine/backend/sdl/SdlTextRasterizer.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderPipeline.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "game/catalog/CatalogLookups.h"
#include "game/catalog/Config.h"
#include "game/home/DailyPannel.h"
#include "game/home/DailyReward.h"
#include "game/home/DayView.h"
#include "game/home/HomeClock.h"
#include "game/home/ImageView.h"
#include "game/resources/ResourceManager.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/home/DailyPrefabs.h"
#include "game/scenes/home/HomeTiles.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/Skin.h"
#include "game/services/AdmobManager.h"
#include "sdk/LocalServices.h"
#include "support/HomeSceneFixture.h"
#include "support/PlaySceneWithServices.h"

namespace {

namespace chr = std::chrono;
namespace ui = engine::ui;
using engine::PlayerPrefs;
using Date = DailyPannel::Date;

constexpr Date D(int y, unsigned m, unsigned d) {
    return chr::year{y} / chr::month{m} / chr::day{d};
}

// Noon of a local date, far from any change of the clocks.
HomeClock::TimePoint Noon(const Date& date) {
    // A tm counts years from 1900 and months from 0, so March 2025 is stored as 125 and 2. The
    // fields not set here stay zero.
    std::tm t{};
    t.tm_year = static_cast<int>(date.year()) - 1900;
    t.tm_mon = static_cast<int>(static_cast<unsigned>(date.month())) - 1;
    t.tm_mday = static_cast<int>(static_cast<unsigned>(date.day()));
    t.tm_hour = 12;
    // With -1 mktime works out by itself whether daylight saving applies on that date. A fixed 0
    // could move the result by an hour in summer.
    t.tm_isdst = -1;
    return chr::system_clock::from_time_t(std::mktime(&t));
}

// Every date from `first` to `last`, both included.
std::vector<Date> Dates(const Date& first, const Date& last) {
    // Stepping in sys_days lets the calendar handle month lengths and leap years: the day after
    // 2025-02-28 is 2025-03-01. If first lies after last, the list is empty.
    std::vector<Date> out;
    for (chr::sys_days d = first; d <= chr::sys_days(last); d += chr::days{1}) out.push_back(d);
    return out;
}

// The player's world of a home screen with a catalog of its own, a fixed "today", and the local
// services (ads that load at once) when a test starts them.
class DailyTest : public testing_support::PlaySceneWithServices {
protected:
    // Types, each with one packaged and one remote picture: T = `types`, twice as many pictures.
    static constexpr int kTypes = 70;
    ui::Canvas* canvas = nullptr;

    void SetUp() override {
        PlaySceneWithServices::SetUp();
        HomeTiles::Register();
        canvas = UiKit::ScreenCanvas("Canvas");
    }
    void TearDown() override {
        // The clock and the catalog are static and would otherwise carry over into the next test,
        // where one case expects to find no catalog at all.
        HomeClock::now = nullptr;
        CatalogLookups::configData.reset();
        PlaySceneWithServices::TearDown();
    }

    // The lambda keeps the time point by value, so the clock stands still at noon however many
    // frames a test steps through.
    void SetToday(const Date& date) {
        const HomeClock::TimePoint at = Noon(date);
        HomeClock::now = [at] { return at; };
    }

    // A catalog ordered for `orderDay` (another day draws another order).
    static std::shared_ptr<Config> Catalog(int types, const std::string& orderDay) {
        auto config = std::make_shared<Config>();
        for (int t = 1; t <= types; ++t) config->images.push_back({std::to_string(t), "1", "2"});
        // The order comes from this string, and the same string gives the same order again. The
        // reopening test depends on that when it rebuilds the catalog for the same day.
        config->init(orderDay);
        return config;
    }
    void UseCatalog(const std::string& orderDay, int types = kTypes) {
        CatalogLookups::configData = Catalog(types, orderDay);
    }

    // Every stored daily picture: date key → url.
    static std::map<std::string, std::string> Assignments() {
        std::map<std::string, std::string> out;
        for (const std::string& key : PlayerPrefs::KeysWithPrefix(""))
            if (key.size() == 10 && key[2] == '/' && key[5] == '/') out[key] = PlayerPrefs::GetString(key);
        return out;
    }
    // Gives the index in the day's order, or -1 for a url the catalog does not hold. Tests use it
    // both as a membership check and to see whether a picture is among the first T.
    static int PositionOf(const std::string& url) {
        const auto& pictures = CatalogLookups::configData->lstImage;
        for (size_t i = 0; i < pictures.size(); ++i)
            if (pictures[i].url == url) return static_cast<int>(i);
        return -1;
    }
    // Looks up the url stored for the date and marks that picture as completed, so the date must
    // already have its assignment.
    static void Complete(const Date& date) {
        ResourceManager::Get()->playerData().onLevelCompleted(
            PlayerPrefs::GetString(DailyPannel::DateKey(date)), 0);
    }
    static int Coins() { return ResourceManager::Get()->playerData().coin; }

    // Looks at direct children only and keeps their order, which the tests compare with the order
    // of the days on screen.
    static std::vector<DayView*> DaysIn(engine::Transform* container) {
        std::vector<DayView*> out;
        for (engine::Transform* child : container->children())
            if (auto* v = child->gameObject()->GetComponent<DayView>()) out.push_back(v);
        return out;
    }
    // Inactive objects are searched as well, so a hidden label is still read. A header without
    // text gives an empty string, which then fails the comparison instead of crashing.
    static std::string HeaderOf(engine::Transform* header) {
        auto* text = header->gameObject()->GetComponentInChildren<ui::Text>(true);
        return text ? text->text : std::string();
    }
    static bool Done(DayView* view) {
        engine::GameObject* mark = view->doneMark();
        return mark && mark->activeSelf();
    }
};

// ---------------------------------------------------------------------------------------------
// Assignments

struct WindowCase {
    const char* name;
    Date today;
    Date firstOfPrevious;
    Date lastOfPrevious;
};

class DailyWindow : public DailyTest, public ::testing::WithParamInterface<WindowCase> {};

// The previous month whole and this month up to today, each date once, each picture once, all from
// the first T pictures of the day's order; nothing before or after.
TEST_P(DailyWindow, EveryDateOfTheWindowGetsItsOwnPictureFromTheFirstT) {
    // The three windows hold 28 + 5 = 33, 29 + 31 = 60 and 31 + 1 = 32 dates. Two whole months
    // have at most 62 days, so 70 types are enough for each date to get a picture of its own.
    const WindowCase& c = GetParam();
    SetToday(c.today);
    UseCatalog("1/1/2000");
    DailyPannel::createDailyData();

    std::vector<Date> window = Dates(c.firstOfPrevious, c.lastOfPrevious);
    for (const Date& d : Dates(c.today.year() / c.today.month() / chr::day{1}, c.today)) window.push_back(d);
    const auto stored = Assignments();
    // Equal sizes, together with each window date being found below, prove that no date outside
    // the window was stored.
    ASSERT_EQ(stored.size(), window.size());
    std::set<std::string> urls;
    for (const Date& d : window) {
        const std::string key = DailyPannel::DateKey(d);
        ASSERT_EQ(stored.count(key), 1u) << key;
        const int at = PositionOf(stored.at(key));
        EXPECT_GE(at, 0) << key;
        EXPECT_LT(at, kTypes) << key << " is not among the first T pictures";
        urls.insert(stored.at(key));
    }
    EXPECT_EQ(urls.size(), window.size()) << "a picture was given twice";
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << log.All();
}

INSTANTIATE_TEST_SUITE_P(
    Months, DailyWindow,
    ::testing::Values(WindowCase{"AfterFebruary", D(2025, 3, 5), D(2025, 2, 1), D(2025, 2, 28)},
                      WindowCase{"AfterALeapFebruary", D(2024, 3, 31), D(2024, 2, 1), D(2024, 2, 29)},
                      WindowCase{"AcrossTheYear", D(2025, 1, 1), D(2024, 12, 1), D(2024, 12, 31)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyTest, KeysAreTwoDigitMonthAndDayAndTheFullYear) {
    EXPECT_EQ(DailyPannel::DateKey(D(2025, 3, 5)), "03/05/2025");
    EXPECT_EQ(DailyPannel::DateKey(D(2024, 12, 31)), "12/31/2024");
}

// A second opening the same day draws nothing; a restart on the next day, with a new order of the
// catalog, keeps every stored picture and gives the new day one that no other day has.
TEST_F(DailyTest, AssignmentsSurviveReopeningRestartsAndANewDayOrder) {
    // Two things must hold at once: dates that already have a picture keep it even when the
    // catalog is in another order, and the new date draws from what the others have not used.
    SetToday(D(2025, 3, 5));
    UseCatalog("3/5/2025");
    DailyPannel::createDailyData();
    const auto first = Assignments();
    UseCatalog("3/5/2025");
    DailyPannel::createDailyData();
    EXPECT_EQ(Assignments(), first);

    // Saving, closing and opening the same folder again imitates a restart, so what follows is
    // read from disk and not from memory.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::Close();
    ASSERT_TRUE(PlayerPrefs::Open(folder.path()));
    SetToday(D(2025, 3, 6));
    // This is a copy, because UseCatalog replaces the config that owns the list.
    const std::vector<ImageData> before = CatalogLookups::configData->lstImage;
    UseCatalog("3/6/2025");
    ASSERT_NE(CatalogLookups::configData->lstImage, before) << "the new day should bring a new order";
    DailyPannel::createDailyData();

    auto after = Assignments();
    const std::string today = after.at("03/06/2025");
    // With the new day taken out, the rest must equal the earlier map exactly, which shows that no
    // entry was added, lost or changed.
    after.erase("03/06/2025");
    EXPECT_EQ(after, first);
    for (const auto& [key, url] : first) EXPECT_NE(url, today) << "03/06 repeats " << key;
}

// On the first of a month the month gets its day 1 and the month before keeps all its days.
TEST_F(DailyTest, ANewMonthGetsItsFirstDayAndTheOldOneKeepsItsPictures) {
    // On 31 March the store holds 28 + 31 = 59 dates, and 1 April adds one more.
    SetToday(D(2025, 3, 31));
    UseCatalog("3/31/2025");
    DailyPannel::createDailyData();
    const auto march = Assignments();

    SetToday(D(2025, 4, 1));
    UseCatalog("4/1/2025");
    DailyPannel::createDailyData();
    auto april = Assignments();
    ASSERT_EQ(april.count("04/01/2025"), 1u);
    const std::string first = april.at("04/01/2025");
    april.erase("04/01/2025");
    EXPECT_EQ(april, march) << "February stays too: entries are never removed";
    for (const auto& [key, url] : march) {
        // February lies outside the window of 1 April, so its pictures are not compared: only a
        // repeat within the window counts as wrong.
        if (key.starts_with("03/")) {
            EXPECT_NE(url, first) << key;
        }
    }
}

// A picture found already given to a date leaves the pool too, so a new date cannot repeat it.
TEST_F(DailyTest, APictureAlreadyGivenLeavesThePool) {
    // Three types give six pictures, but the pool holds only the indexes 0 to 2. Pictures 2 and 0
    // are already stored, so looking those dates up shrinks the pool to {1}, and the third date
    // has a single choice left whatever way the draw is made.
    UseCatalog("3/5/2025", 3);
    const auto& pictures = CatalogLookups::configData->lstImage;
    PlayerPrefs::SetString("03/01/2025", pictures[2].url);
    PlayerPrefs::SetString("03/02/2025", pictures[0].url);
    std::vector<int> pool = DailyPannel::NewPool();
    ASSERT_EQ(pool, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(DailyPannel::getStaticCurImageData(D(2025, 3, 1), pool), pictures[2]);
    EXPECT_EQ(DailyPannel::getStaticCurImageData(D(2025, 3, 2), pool), pictures[0]);
    EXPECT_EQ(pool, std::vector<int>{1});
    EXPECT_EQ(DailyPannel::getStaticCurImageData(D(2025, 3, 3), pool), pictures[1]);
    EXPECT_EQ(PlayerPrefs::GetString("03/03/2025"), pictures[1].url);
    EXPECT_TRUE(pool.empty());
}

// ---------------------------------------------------------------------------------------------
// Pictures that cannot be had

TEST_F(DailyTest, AnEmptyPoolFallsBackToAnyPictureOfTheCatalog) {
    SetToday(D(2025, 3, 5));
    // No picture types at all: the pool starts empty, but the catalog has pictures.
    auto config = std::make_shared<Config>();
    // The picture list is filled directly and no types are added, so T is 0 and the pool has
    // nothing to give. The 28 + 5 = 33 dates then share two pictures: repeats are accepted here, a
    // date without a picture is not.
    config->lstImage = {ImageData("1", "", true, "1_1"), ImageData("1", "", true, "1_2")};
    CatalogLookups::configData = config;
    DailyPannel::createDailyData();

    const auto stored = Assignments();
    EXPECT_EQ(stored.size(), 33u);
    for (const auto& [key, url] : stored) EXPECT_GE(PositionOf(url), 0) << key << " got " << url;
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "no picture left in the pool")) << log.All();
}

TEST_F(DailyTest, APictureThatLeftTheCatalogIsStoodInForAndKept) {
    SetToday(D(2025, 3, 5));
    UseCatalog("3/5/2025");
    // The url is stored before the lookup, so the date counts as assigned and only its picture is
    // missing. The result must be a catalog picture, while the stored entry stays as it was.
    PlayerPrefs::SetString("03/05/2025", "local/gone_1");
    std::vector<int> pool = DailyPannel::NewPool();
    const auto shown = DailyPannel::getStaticCurImageData(D(2025, 3, 5), pool);
    ASSERT_TRUE(shown);
    EXPECT_GE(PositionOf(shown->url), 0);
    EXPECT_EQ(DailyPannel::getStaticCurImageData(D(2025, 3, 5), pool), shown)
        << "the same stand-in every time";
    EXPECT_EQ(PlayerPrefs::GetString("03/05/2025"), "local/gone_1") << "the player's data is not rewritten";
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "not in the catalog")) << log.All();
}

TEST_F(DailyTest, WithoutACatalogNothingIsAssigned) {
    SetToday(D(2025, 3, 5));
    DailyPannel::createDailyData();
    // The pool has indexes to offer, yet without a catalog they point at nothing, so the lookup
    // returns no picture and writes no entry.
    std::vector<int> pool{0, 1, 2};
    EXPECT_FALSE(DailyPannel::getStaticCurImageData(D(2025, 3, 5), pool));
    EXPECT_TRUE(Assignments().empty());
}

// ---------------------------------------------------------------------------------------------
// The calendar panel

class DailyPanelTest : public DailyTest {
protected:
    DailyPannel* panel = nullptr;
    engine::Transform* list = nullptr;

    // Expects the date and the catalog to be set already, because the panel builds its months
    // while it is being created. A failed ASSERT leaves only this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE to stop as well.
    void Open() {
        panel = DailyPrefabs::BuildDailyPanel(canvas->transform(), nullptr);
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->inited);
        list = panel->list->transform();
        Step(2);
    }
};

// 5 March 2025: this month (days 1-5, today on top) before February (28 days), each month's days
// latest first, the headers counting completed days, the marks on exactly those days.
TEST_F(DailyPanelTest, MonthsShowTheirDaysLatestFirstUnderACountingHeader) {
    SetToday(D(2025, 3, 5));
    UseCatalog("3/5/2025");
    // Marks the tutorial as done. Without it the days would show packaged pictures instead of the
    // stored assignments compared below.
    PlayerPrefs::SetInt(DailyPannel::kTutorialKey, 1);
    DailyPannel::createDailyData();
    const std::set<unsigned> februaryDone{2, 10, 28}, marchDone{3, 5};
    for (unsigned d : februaryDone) Complete(D(2025, 2, d));
    for (unsigned d : marchDone) Complete(D(2025, 3, d));
    ASSERT_NO_FATAL_FAILURE(Open());

    // Three fixed rows come first, then a header and a container of days for each month: March at
    // 3 and 4, February at 5 and 6. The other panel tests use the same indexes.
    ASSERT_EQ(list->childCount(), 7);
    // The second number is the length of the whole month, 31, even though only five days of March
    // have been reached. The first counts completed days and includes today.
    EXPECT_EQ(HeaderOf(list->GetChild(3)), "March <color=#ABABAB>(2/31)</color>");
    EXPECT_EQ(HeaderOf(list->GetChild(5)), "February <color=#ABABAB>(3/28)</color>");

    struct MonthCase {
        int child;
        unsigned month, latest;
        const std::set<unsigned>& done;
    };
    // March starts at day 4 because today has its own view above the list. Entry i shows day
    // latest - i, so entry 0 of February is the 28th and entry 27 is the 1st.
    for (const MonthCase& m : {MonthCase{4, 3, 4, marchDone}, MonthCase{6, 2, 28, februaryDone}}) {
        SCOPED_TRACE(m.month);
        const std::vector<DayView*> days = DaysIn(list->GetChild(m.child));
        ASSERT_EQ(days.size(), m.latest);
        for (size_t i = 0; i < days.size(); ++i) {
            const unsigned d = m.latest - static_cast<unsigned>(i);
            const std::string key = DailyPannel::DateKey(D(2025, m.month, d));
            EXPECT_EQ(days[i]->txtDay->text, std::to_string(d));
            EXPECT_EQ(days[i]->imgView->imgData.url, PlayerPrefs::GetString(key)) << key;
            EXPECT_EQ(Done(days[i]), m.done.count(d) == 1) << key;
        }
    }

    // Today is checked apart from the list, since its view also names the month and it is
    // completed in this test.
    DayView* today = panel->curDayView.Get();
    EXPECT_EQ(today->txtDay->text, "5");
    EXPECT_EQ(today->txdtMonth->text, "March");
    EXPECT_EQ(today->imgView->imgData.url, PlayerPrefs::GetString("03/05/2025"));
    EXPECT_TRUE(Done(today));
}

TEST_F(DailyPanelTest, AHeaderFoldsItsDaysAndTurnsItsArrow) {
    SetToday(D(2025, 3, 5));
    UseCatalog("3/5/2025");
    ASSERT_NO_FATAL_FAILURE(Open());
    engine::Transform* header = list->GetChild(5);
    engine::GameObject* days = list->GetChild(6)->gameObject();
    engine::Transform* arrow = header->GetChild(1);
    ASSERT_TRUE(days->activeSelf());
    EXPECT_EQ(arrow->localScale().y, 4.f);

    // A press switches the day container off or on and changes the sign of the arrow's vertical
    // scale, 4 to -4 and back. The size of the scale must stay the same, or the arrow would change
    // shape with each fold.
    Press(header->gameObject());
    EXPECT_FALSE(days->activeSelf());
    EXPECT_EQ(arrow->localScale().y, -4.f);
    EXPECT_EQ(arrow->localScale().x, 4.f) << "only the vertical scale turns";
    Press(header->gameObject());
    EXPECT_TRUE(days->activeSelf());
    EXPECT_EQ(arrow->localScale().y, 4.f);
    EXPECT_TRUE(list->GetChild(4)->gameObject()->activeSelf()) << "the other month is left as it was";
}

TEST_F(DailyPanelTest, ThePanelBuildsItselfOnce) {
    SetToday(D(2025, 3, 5));
    UseCatalog("3/5/2025");
    ASSERT_NO_FATAL_FAILURE(Open());
    const int rows = list->childCount();
    const size_t february = DaysIn(list->GetChild(6)).size();
    // Hiding and showing the panel runs its activation again. The inited flag has to stop a second
    // build, which would add the month rows once more.
    panel->gameObject()->SetActive(false);
    Step();
    panel->gameObject()->SetActive(true);
    Step();
    EXPECT_EQ(list->childCount(), rows);
    EXPECT_EQ(DaysIn(list->GetChild(6)).size(), february);
}

// Before the tutorial is done every day shows a packaged picture, day d the d-th of them, and the
// panel stores no assignment of its own.
TEST_F(DailyPanelTest, BeforeTheTutorialDaysShowPackagedPictures) {
    SetToday(D(2025, 3, 5));
    UseCatalog("3/5/2025");
    const std::vector<ImageData> packaged = CatalogLookups::configData->GetImageLocal();
    // Day d takes index d, so index 0 stays unused and a 31st needs at least 32 entries. The
    // fixture's 70 types supply one packaged picture each.
    ASSERT_GT(packaged.size(), 31u);
    ASSERT_NO_FATAL_FAILURE(Open());
    for (DayView* day : DaysIn(list->GetChild(6))) {
        const size_t d = std::stoul(day->txtDay->text);
        EXPECT_EQ(day->imgView->imgData, packaged[d]) << "February " << d;
    }
    EXPECT_EQ(panel->curDayView->imgView->imgData, packaged[5]);
    // No assignments were created beforehand, so any entry found here would have been written by
    // the panel.
    EXPECT_TRUE(Assignments().empty());
}

TEST_F(DailyPanelTest, WithoutACatalogThePanelWaitsForTheNextShowing) {
    SetToday(D(2025, 3, 5));
    panel = DailyPrefabs::BuildDailyPanel(canvas->transform(), nullptr);
    Step();
    EXPECT_FALSE(panel->inited);
    // Only the three fixed rows exist, because the months cannot be built without pictures.
    EXPECT_EQ(panel->list->childCount(), 3);
    UseCatalog("3/5/2025");
    // Switching the panel off and on is what triggers the second attempt. It builds at once, as no
    // frame is stepped before the checks.
    panel->gameObject()->SetActive(false);
    panel->gameObject()->SetActive(true);
    EXPECT_TRUE(panel->inited);
    EXPECT_EQ(panel->list->childCount(), 7);
}

// On the home screen: tapping a day puts its picture into the preview and slides the preview in.
class DailyOnTheHomeScreen : public testing_support::HomeSceneFixture {};

TEST_F(DailyOnTheHomeScreen, TappingADayOpensItsPictureInThePreview) {
    ASSERT_NO_FATAL_FAILURE(StartServices());
    // The tutorial is skipped before the home screen opens, so today's tile shows the stored
    // assignment that the check on urlImage expects.
    SkipTutorial();
    ASSERT_NO_FATAL_FAILURE(OpenHome());
    ASSERT_GT(home->panel.size(), 1u);
    engine::GameObject* page = home->panel[1].Get();
    ASSERT_NE(page, nullptr);
    DailyPannel* panel = page->GetComponentInChildren<DailyPannel>(true);
    // Works whether or not the home screen already carries a daily panel: one is built on the page
    // only if none is found, hidden ones included.
    if (!panel) panel = DailyPrefabs::BuildDailyPanel(page->transform(), home);
    home->lstToggle[1]->SetIsOn(true);
    Step(2);
    ASSERT_TRUE(panel->inited);

    ImageView* tile = panel->curDayView->imgView.Get();
    // The picture has to have arrived before the tile is pressed, since the preview is expected to
    // show a sprite right afterwards.
    ASSERT_TRUE(StepUntil([&] { return tile->isDownloaded; }, 300)) << "today's picture never arrived";
    // The screen takes the pointer once its opening transition is over.
    ASSERT_TRUE(StepUntil([&] {
        const auto hits = engine::ui::EventSystem::RaycastAll(ui::RectOf(tile)->worldRect().center());
        // Until the topmost hit at the tile's centre is the tile itself, something else lies over
        // it and would take the press.
        return !hits.empty() && hits.front().gameObject == tile->gameObject();
    }));
    Press(tile);
    // No date is fixed in this test, so the expected key comes from the panel's own idea of today.
    EXPECT_EQ(ResourceManager::Get()->urlImage,
              PlayerPrefs::GetString(DailyPannel::DateKey(DailyPannel::Today())));
    EXPECT_TRUE(home->preview->gameObject()->activeSelf());
    EXPECT_NE(home->sprPreview->sprite, nullptr);
}

// ---------------------------------------------------------------------------------------------
// The daily reward

struct RewardCase {
    const char* name;
    bool video;
    // A rate of 1 means a video is available on request, 0 means that none ever is.
    double fillRate;  // of the rewarded videos
    int paid;
};

class DailyRewardTest : public DailyTest, public ::testing::WithParamInterface<RewardCase> {
protected:
    DailyReward* reward = nullptr;
    ui::RectTransform* wallet = nullptr;

    // The popup is built inactive and gets its wallet target before it is switched on, because
    // activation starts it: the opening sound has been played by the time this returns.
    void Show() {
        wallet = UiKit::Place("Wallet", canvas->transform(), {0, 800}, {100, 100});
        reward = DailyPrefabs::BuildDailyReward(canvas->transform(), nullptr);
        ASSERT_NE(reward, nullptr);
        reward->target = wallet;
        ASSERT_FALSE(reward->gameObject()->activeSelf()) << "the scene decides when it shows";
        reward->gameObject()->SetActive(true);
    }
    engine::Transform* Dialog() const { return reward->transform()->GetChild(1); }
    // The container holds the coins still in flight, so a count of zero after a payment means that
    // all have landed.
    int FlyingCoins() const { return reward->coinContainer->transform()->childCount(); }
};

TEST_P(DailyRewardTest, PaysFiveOrFifteenAfterAVideoAndCloses) {
    const RewardCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(
        StartServices([&c](sdk::LocalServiceSettings& s) { s.ads.fillRate = c.fillRate; }));
    AdmobManager::Instance->UpdateIDAds({}, {}, {});
    ASSERT_NO_FATAL_FAILURE(Show());
    EXPECT_EQ(Played("Audios/hint_used.mp3"), 1);
    EXPECT_EQ(reward->txtAmount->text, "+5");
    Step();
    EXPECT_EQ(Dialog()->localScale().x, 0.f) << "the dialog waits a second before it pops up";
    // Eighty steps outlast both the wait of a second and the pop-up animation, so the dialog has
    // its full size before a button is pressed.
    Step(80);
    EXPECT_EQ(Dialog()->localScale().x, 1.f);

    const int coins = Coins();
    if (c.video) {
        // The result of this wait is ignored on purpose. In the NoVideo case no ad ever loads, so
        // the wait runs out after 120 steps and the button is pressed anyway, which must then pay
        // nothing. The wait for the coins below runs out in the same way.
        StepUntil([] { return AdmobManager::Instance->rewardedAd != nullptr; }, 120);
        Press(reward->btnOKWatchAd.Get());
        StepUntil([&] { return Coins() != coins; }, 240);
        // The video's page closes through its own button once the reward is in.
        if (engine::GameObject* page = engine::GameObject::Find("RewardedPage"))
            if (engine::Transform* close = page->transform()->Find("Close")) Press(close->gameObject());
    } else {
        Press(reward->btnOK.Get());
    }
    // The expected gain is 5 for the plain button, 15 after a video and 0 without one. Closing,
    // the coin sound and the flying coins all depend on whether anything was paid.
    EXPECT_EQ(Coins(), coins + c.paid);
    EXPECT_EQ(reward->gameObject()->activeSelf(), c.paid == 0) << "only a payment closes the popup";
    EXPECT_EQ(Played("Audios/coin_collect.mp3"), c.paid ? 1 : 0);
    if (c.paid) {
        // The number of coins on screen is 3 or 4 and does not follow the amount, so 15 coins paid
        // do not mean 15 coins flying.
        EXPECT_GE(FlyingCoins(), 3);
        EXPECT_LE(FlyingCoins(), 4);
        EXPECT_TRUE(StepUntil([&] { return FlyingCoins() == 0; }, 120)) << "the coins land and go";
    }
}

INSTANTIATE_TEST_SUITE_P(Claims, DailyRewardTest,
                         ::testing::Values(RewardCase{"Plain", false, 1, 5}, RewardCase{"Video", true, 1, 15},
                                           RewardCase{"NoVideo", true, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// A look at it: JIGSAW_DAILY_SHEET=/tmp/daily.png writes the calendar and the reward popup as the
// home screen shows them (daily.png, daily_reward.png, daily_scrolled.png further down with this
// month folded, and daily_small.png at 540 x 960). Off by default, so test runs write no files.

class DailySheet : public DailyTest {
protected:
    // `scrolled`: March folded and the list moved down to February.
    void Shoot(int width, int height, const std::string& path, bool withReward, bool scrolled = false) {
        // Screen size, backend and canvas have to agree, so the size is set before any of them is
        // created. The layout then fits the picture being written, at 540 x 960 as well as at full
        // size.
        engine::Screen::width = width;
        engine::Screen::height = height;
        auto backend = engine::sdl::SdlHeadlessBackend::Create(width, height);
        ASSERT_NE(backend, nullptr);
        engine::RenderPipeline pipeline;
        // Draws the world to the backend in each frame's render phase. The lambda refers to the
        // local backend and pipeline, so the hook may not outlive this function.
        world.renderPhase = [&] { pipeline.Render(backend->device()); };
        ui::Canvas* screen = UiKit::ScreenCanvas("Screen");
        ui::Image* bg = UiKit::Image("Background", screen->transform(), Skin::Instance().background());
        ui::RectOf(bg)->Stretch();
        // The home screen's page area, between its top bar and its tabs.
        engine::GameObject* page = engine::ui::CreateUI("Daily", screen->transform());
        ui::RectOf(page)->Stretch(0, 200, 0, 190);
        DailyPannel* panel = DailyPrefabs::BuildDailyPanel(page->transform(), nullptr);
        // One step lets the panel finish building before its rows are looked up by index, with
        // March's header at 3 and its days at 4. A second step after folding lets the layout take
        // its new height, on which the normalised scroll position depends.
        if (scrolled) {
            Step();
            engine::Transform* list = panel->list->transform();
            panel->ToggleMonth(list->GetChild(3)->gameObject(), list->GetChild(4)->gameObject());
            Step();
            if (auto* scroll = panel->GetComponentInChildren<ui::ScrollRect>())
                scroll->SetVerticalNormalizedPosition(0.6f);
        }
        // The reward is created after the panel on the same canvas, so it is drawn on top of the
        // calendar. As in the reward tests, its target is set before it is activated.
        if (withReward) {
            DailyReward* reward = DailyPrefabs::BuildDailyReward(screen->transform(), nullptr);
            reward->target = UiKit::Place("Wallet", screen->transform(), {400, 900}, {80, 80});
            reward->gameObject()->SetActive(true);
        }
        // Until every tile on screen has its picture (remote ones come from the content loader).
        StepUntil(
            [&] {
                // Only tiles fully on screen hold up the picture, since those further down may
                // never load. After 600 steps the wait ends and the screenshot is taken with what
                // has arrived.
                for (ImageView* v : panel->GetComponentsInChildren<ImageView>())
                    if (!v->isDownloaded && ImageView::IsFullyVisibleFrom(*v->rect, nullptr, 0, 0))
                        return false;
                return true;
            },
            600);
        // Gives the reward dialog time for its delay of a second and its pop-up, so that it is not
        // caught half open.
        Step(90);
        ASSERT_TRUE(backend->SaveScreenshot(path));
        // The hook is cleared while the backend and pipeline it refers to still exist. Otherwise
        // the next frame would draw through objects that are gone.
        world.renderPhase = nullptr;
        // The screen is destroyed at once, so the next picture does not contain leftovers of this
        // one.
        engine::DestroyImmediate(screen->gameObject());
    }
};

TEST_F(DailySheet, WritesTheCalendarAndTheRewardWhenAsked) {
    const char* path = std::getenv("JIGSAW_DAILY_SHEET");
    if (!path || !*path) GTEST_SKIP() << "set JIGSAW_DAILY_SHEET to a .png path to write the pictures";
    // Installed only after the skip, so an ordinary test run does not set up real text drawing.
    engine::sdl::InstallSdlTextRasterizer();
    ASSERT_NO_FATAL_FAILURE(StartServices());
    SetToday(D(2025, 3, 5));
    // Uses the catalog that ships with the game instead of the made-up one, because these pictures
    // are meant to be looked at.
    ASSERT_TRUE(CatalogLookups::LoadPackaged());
    PlayerPrefs::SetInt(DailyPannel::kTutorialKey, 1);
    // Assignments come before the completed days below, which look up each date's stored url. The
    // chosen days put done marks in both months and on today.
    DailyPannel::createDailyData();
    for (unsigned d : {1u, 3u, 5u}) Complete(D(2025, 3, d));
    for (unsigned d : {26u, 27u}) Complete(D(2025, 2, d));

    std::string base = path;
    // Cuts the extension so that suffixes can be added: /tmp/daily.png becomes /tmp/daily and then
    // /tmp/daily_reward.png. A path without .png is used whole as the base.
    const size_t dot = base.rfind(".png");
    base = dot == std::string::npos ? base : base.substr(0, dot);
    ASSERT_NO_FATAL_FAILURE(Shoot(1080, 1920, base + ".png", false));
    ASSERT_NO_FATAL_FAILURE(Shoot(1080, 1920, base + "_reward.png", true));
    ASSERT_NO_FATAL_FAILURE(Shoot(540, 960, base + "_small.png", false));
    ASSERT_NO_FATAL_FAILURE(Shoot(1080, 1920, base + "_scrolled.png", false, true));
    EXPECT_TRUE(engine::FileSystem::IsFile(base + ".png"));
}

}  // namespace
