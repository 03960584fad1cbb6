#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/ui/RectTransform.h"
#include "game/catalog/ImageData.h"

class DayView;
class SelectImageScene;

// The picture of the day and its calendar. Every date gets one picture, drawn once and kept in
// the preferences under the date ("MM/dd/yyyy" → the picture's url), so a date shows the same
// picture for ever, whatever the catalog's order of the day. The panel lists the current month up
// to today (today's picture large, on top) and the whole previous month, latest day first, each
// month under a header that folds its days and counts the completed ones.
//
// Pictures are drawn from a pool of positions in the catalog's day order: the first T of them,
// T being the number of picture types. A position leaves the pool once its picture belongs to a
// date, so the days of the calendar show different pictures while the pool lasts.
class DailyPannel : public engine::Behaviour {
public:
    using Date = std::chrono::year_month_day;

    // Present once the first-run tutorial is done; before that the calendar shows packaged pictures.
    static constexpr const char* kTutorialKey = "tutorial";
    // The header's arrow (child 1) is flipped upside down by the sign of this scale.
    static constexpr float kArrowScale = 4.f;
    // The list's own rows before the months: the months start at this child.
    static constexpr int kFirstMonthChild = 3;

    bool inited = false;
    // Set by the scene.
    // Today's view, already in the list.
    engine::Ref<DayView> curDayView;
    // Copies of these fill the list: a day, a month's header (a button whose child 1 is the arrow),
    // a month's container of days.
    std::shared_ptr<engine::Prefab> dayView;
    std::shared_ptr<engine::Prefab> monthHeader;
    std::shared_ptr<engine::Prefab> container;
    // Where the headers and containers go.
    engine::Ref<engine::ui::RectTransform> list;
    // The scene whose preview a tapped day opens (the live home screen when not set).
    engine::Ref<SelectImageScene> scene;

    // The panel's own pool, made when it builds itself.
    std::vector<int> lstDayIndex;

    // Gives every date of the previous month, and of this month up to today, its picture when it
    // has none yet. The home screen calls it once its catalog is read.
    static void createDailyData();
    // The picture of `date`, drawn from `lstDayIndex` (and stored) when the date has none yet.
    // Anything of the catalog stands in when the pool is empty or the stored picture has left the
    // catalog; none only when there is no catalog or it has no pictures.
    static std::optional<ImageData> getStaticCurImageData(const Date& date, std::vector<int>& lstDayIndex);
    std::optional<ImageData> getCurImageData(const Date& date);

    // A fresh pool: the positions 0 .. T-1 that hold a picture.
    static std::vector<int> NewPool();

    // Calendar helpers, all on the local date of HomeClock.
    static Date Today();
    // "MM/dd/yyyy", the preference key of the date's picture.
    static std::string DateKey(const Date& date);
    // The month's name in the player's language ("February", "Tháng 2").
    static std::string MonthName(std::chrono::month month);
    static unsigned DaysIn(std::chrono::year_month month);
    // "February <color=#ABABAB>(3/28)</color>".
    static std::string HeaderText(std::chrono::month month, int completed, unsigned days);
    // The part after the month's name: " <color=#ABABAB>(3/28)</color>".
    static std::string HeaderCount(int completed, unsigned days);

    // Writes a month header's text, kept in the player's language.
    static void ShowHeader(engine::GameObject* header, std::chrono::month month, int completed,
                           unsigned days);

    // A month header was tapped: folds or unfolds its days and turns the arrow.
    void ToggleMonth(engine::GameObject* header, engine::GameObject* days);

    void OnEnable() override;

private:
    struct Month {
        engine::GameObject* header = nullptr;
        engine::GameObject* days = nullptr;
    };

    bool Build();
    // A header and a day container put in the list at `at` (its end when past it).
    Month AddMonth(int at);
    // The picture of day `day` of `date`'s month: the date's own one once the tutorial is done,
    // a packaged picture before.
    std::optional<ImageData> PictureOf(const Date& date, const std::vector<ImageData>& packaged,
                                       bool tutorialDone);
    // Binds a day view and tells whether its picture is completed (its mark shows then).
    bool ShowDay(DayView* view, unsigned day, const ImageData& picture, const std::string& month);
    void WireDay(DayView* view);
    void OpenPreview(DayView* view);
};
