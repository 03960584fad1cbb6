/*
 * Gives each calendar date a picture and shows the previous and the current month as lists of
 * days. A date's choice is kept in PlayerPrefs under DateKey, so it stays the same from one run to
 * the next; new choices are drawn from a pool of catalog positions that shrinks with each draw,
 * which keeps days from sharing a picture while it lasts. createDailyData makes the choices ahead
 * of time with a pool of its own, and OnEnable builds the panel once with lstDayIndex. Both need
 * the catalog to be loaded first.
 */
#include "game/home/DailyPannel.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/catalog/CatalogLookups.h"
#include "game/home/DateCaption.h"
#include "game/home/DayView.h"
#include "game/home/HomeClock.h"
#include "game/home/SelectImageScene.h"
#include "game/resources/ResourceManager.h"

namespace chr = std::chrono;
namespace ui = engine::ui;
using engine::PlayerPrefs;

namespace {

// Null means the catalog is not loaded, which differs from a loaded but empty list. The pointer
// leads into the shared catalog and is not a copy.
const std::vector<ImageData>* Pictures() {
    const auto& config = CatalogLookups::configData;
    return config ? &config->lstImage : nullptr;
}

// A picture for a date whose own one cannot be shown: the same one every time for that date, so
// the calendar does not change from one opening to the next.
size_t StandInIndex(const DailyPannel::Date& date, size_t count) {
    const long long days = chr::sys_days(date).time_since_epoch().count();
    const long long n = static_cast<long long>(count);
    // The second remainder keeps dates before the epoch in range: day -1 with 5 pictures gives -1,
    // then 4. The count must not be zero.
    return static_cast<size_t>(((days % n) + n) % n);
}

// Removes by value, as the pool holds picture positions and shrinks out of step with them. A
// position already taken changes nothing.
void Take(std::vector<int>& pool, size_t position) {
    std::erase(pool, static_cast<int>(position));
}

PlayerData& Player() {
    return ResourceManager::Get()->playerData();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Calendar

DailyPannel::Date DailyPannel::Today() {
    const std::tm t = HomeClock::Today();
    // The C calendar counts years from 1900 and months from 0, so tm_mon 2 is March.
    return chr::year{t.tm_year + 1900} / chr::month{static_cast<unsigned>(t.tm_mon + 1)} /
           chr::day{static_cast<unsigned>(t.tm_mday)};
}

std::string DailyPannel::DateKey(const Date& date) {
    // This text is the storage key, month first and zero-padded: the fifth of March starts with
    // "03/05/". Changing the layout would cut every date off from its stored picture.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u/%02u/%04d", static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()), static_cast<int>(date.year()));
    return buf;
}

std::string DailyPannel::MonthName(chr::month month) {
    return DateCaption::MonthName(static_cast<int>(static_cast<unsigned>(month)));
}

unsigned DailyPannel::DaysIn(chr::year_month month) {
    // The calendar resolves the last day, so February gives 28 or 29 depending on the year.
    return static_cast<unsigned>((month / chr::last).day());
}

std::string DailyPannel::HeaderText(chr::month month, int completed, unsigned days) {
    return MonthName(month) + HeaderCount(completed, days);
}

std::string DailyPannel::HeaderCount(int completed, unsigned days) {
    // The leading space separates it from the month name it is appended to; 3 of 31 reads
    // "(3/31)".
    return " <color=#ABABAB>(" + std::to_string(completed) + "/" + std::to_string(days) + ")</color>";
}

void DailyPannel::ShowHeader(engine::GameObject* header, chr::month month, int completed, unsigned days) {
    if (auto* text = header->GetComponentInChildren<ui::Text>(true))
        DateCaption::Tag(text, DateCaption::Form::Month, static_cast<int>(static_cast<unsigned>(month)), 1,
                         HeaderCount(completed, days));
}

// ---------------------------------------------------------------------------------------------
// Assignments

std::vector<int> DailyPannel::NewPool() {
    std::vector<int> pool;
    const auto& config = CatalogLookups::configData;
    if (!config) return pool;
    // Positions past the end of the picture list (types listing no picture) hold nothing to draw.
    const size_t count = std::min(config->images.size(), config->lstImage.size());
    for (size_t i = 0; i < count; ++i) pool.push_back(static_cast<int>(i));
    return pool;
}

std::optional<ImageData> DailyPannel::getStaticCurImageData(const Date& date, std::vector<int>& lstDayIndex) {
    const std::vector<ImageData>* pictures = Pictures();
    const std::string key = DateKey(date);
    if (!pictures || pictures->empty()) {
        engine::Log::Warning("DailyPannel: no catalog to find the picture of " + key + " in");
        return std::nullopt;
    }
    if (PlayerPrefs::HasKey(key)) {
        const std::string url = PlayerPrefs::GetString(key, "");
        // The choice is stored by url, not by position, so it survives a catalog whose order has
        // changed.
        for (size_t i = 0; i < pictures->size(); ++i) {
            if ((*pictures)[i].url != url) continue;
            Take(lstDayIndex, i);
            return (*pictures)[i];
        }
        // The stored choice stays: a later catalog may have the picture again.
        const size_t at = StandInIndex(date, pictures->size());
        Take(lstDayIndex, at);
        engine::Log::Warning(
            engine::Format("DailyPannel: the picture of {0} ({1}) is not in the catalog; {2} stands in", key,
                           url, (*pictures)[at].url));
        return (*pictures)[at];
    }
    // Each pass removes one entry before looking at it, so the loop ends even when no position
    // fits the catalog.
    while (!lstDayIndex.empty()) {
        const size_t drawn =
            static_cast<size_t>(engine::Random::Range(0, static_cast<int>(lstDayIndex.size())));
        const int position = lstDayIndex[drawn];
        lstDayIndex.erase(lstDayIndex.begin() + static_cast<std::ptrdiff_t>(drawn));
        // The pool belongs to the caller and may hold positions this list does not have.
        if (position < 0 || static_cast<size_t>(position) >= pictures->size()) continue;
        const ImageData& picture = (*pictures)[static_cast<size_t>(position)];
        PlayerPrefs::SetString(key, picture.url);
        return picture;
    }
    // With the pool used up, days may share a picture. This choice is stored like a drawn one, so
    // the date keeps it.
    const ImageData& any =
        (*pictures)[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pictures->size())))];
    engine::Log::Warning(
        engine::Format("DailyPannel: no picture left in the pool for {0}; it gets {1}", key, any.url));
    PlayerPrefs::SetString(key, any.url);
    return any;
}

std::optional<ImageData> DailyPannel::getCurImageData(const Date& date) {
    // Uses the panel's own pool, so days asked for one after another draw from what the earlier
    // ones left.
    return getStaticCurImageData(date, lstDayIndex);
}

void DailyPannel::createDailyData() {
    if (!Pictures()) {
        engine::Log::Warning("DailyPannel: no catalog yet; the days get their pictures later");
        return;
    }
    // One pool serves both months, so their new days get different pictures while it lasts. The
    // returned pictures are dropped; what counts here is that each date's choice gets stored.
    std::vector<int> pool = NewPool();
    const Date today = Today();
    const chr::year_month month = today.year() / today.month();
    // Stops at today: on the 5th, five days of this month are settled, then the whole previous
    // month.
    for (unsigned d = 1; d <= static_cast<unsigned>(today.day()); ++d)
        getStaticCurImageData(month / chr::day{d}, pool);
    // Subtracting a month carries into the year, so January leads to December of the year before.
    const chr::year_month previous = month - chr::months{1};
    for (unsigned d = 1, n = DaysIn(previous); d <= n; ++d)
        getStaticCurImageData(previous / chr::day{d}, pool);
}

// ---------------------------------------------------------------------------------------------
// The calendar panel

void DailyPannel::OnEnable() {
    if (inited) return;
    // Without a catalog (or before the scene has set the panel up) the next showing tries again.
    if (!Pictures() || !list || !dayView || !monthHeader || !container) return;
    // Set only once everything needed is there, so an early showing does not use up the single
    // build.
    inited = true;
    Build();
}

// Adds a month's header and day container to the list as neighbours, with the header at `at` or as
// near to it as the list allows. The header comes back inactive so that the caller can caption it
// first; an empty Month means a copy could not be made.
DailyPannel::Month DailyPannel::AddMonth(int at) {
    ui::RectTransform* parent = list.Get();
    Month m{engine::Instantiate(monthHeader, parent), engine::Instantiate(container, parent)};
    if (!m.header || !m.days) return {};
    // Both copies are already in the list, so this is the highest place that leaves room for the
    // days after the header. Three children become five, which makes it 3, with the days at 4.
    const int last = parent->childCount() - 2;
    m.header->transform()->SetSiblingIndex(std::clamp(at, 0, last));
    m.days->transform()->SetSiblingIndex(std::clamp(at, 0, last) + 1);
    m.days->SetActive(true);
    if (m.header->transform()->childCount() > 1) {
        engine::Transform* arrow = m.header->transform()->GetChild(1);
        engine::Vector3 s = arrow->localScale();
        // The days start out open, so the arrow gets the scale ToggleMonth uses for open.
        s.y = kArrowScale;
        arrow->SetLocalScale(s);
    }
    if (auto* button = m.header->GetComponent<ui::Button>()) {
        // The click handler holds references, not raw pointers; ToggleMonth returns if either
        // object is gone by then.
        engine::Ref<engine::GameObject> header = m.header, days = m.days;
        button->onClick.AddListener(this, [this, header, days] { ToggleMonth(header.Get(), days.Get()); });
    }
    m.header->SetActive(false);
    return m;
}

void DailyPannel::ToggleMonth(engine::GameObject* header, engine::GameObject* days) {
    if (!header || !days) return;
    days->SetActive(!days->activeSelf());
    if (header->transform()->childCount() < 2) return;
    engine::Transform* arrow = header->transform()->GetChild(1);
    engine::Vector3 s = arrow->localScale();
    // Read after the switch, so the arrow shows the new state; the negative scale flips it upside
    // down for closed days.
    s.y = days->activeSelf() ? kArrowScale : -kArrowScale;
    arrow->SetLocalScale(s);
}

std::optional<ImageData> DailyPannel::PictureOf(const Date& date, const std::vector<ImageData>& packaged,
                                                bool tutorialDone) {
    if (tutorialDone || packaged.empty()) return getCurImageData(date);
    // Before the tutorial only packaged pictures show: day d gets the d-th of them (a catalog with
    // fewer than a month's worth starts over).
    const size_t day = static_cast<unsigned>(date.day());
    // With 10 packaged pictures day 3 takes position 3, day 10 position 0 and day 13 position 3
    // again. Nothing is stored, so the date is still free to get its own picture after the
    // tutorial.
    return packaged[day % packaged.size()];
}

// Returns whether the day's picture is completed, which Build adds up for the month's header. It
// also adds click listeners, so it should run once per view.
bool DailyPannel::ShowDay(DayView* view, unsigned day, const ImageData& picture, const std::string& month) {
    view->setData(std::to_string(day), picture, month);
    const bool completed = Player().isImageCompleted(picture.url);
    if (engine::GameObject* mark = view->doneMark()) mark->SetActive(completed);
    WireDay(view);
    return completed;
}

void DailyPannel::WireDay(DayView* view) {
    // The listener may outlive the square, so it looks the view up again at the click.
    engine::Ref<DayView> ref = view;
    for (ui::Button* button : view->GetComponentsInChildren<ui::Button>(true))
        button->onClick.AddListener(this, [this, ref] {
            if (DayView* v = ref.Get()) OpenPreview(v);
        });
}

void DailyPannel::OpenPreview(DayView* view) {
    // The scene set on the panel goes first, then the global instance; without either a click does
    // nothing.
    SelectImageScene* home = scene ? scene.Get() : SelectImageScene::instance.Get();
    ImageView* tile = view->imgView.Get();
    if (!home || !tile) return;
    // The preview receives the sprite the square is showing at that moment, which may be null.
    std::shared_ptr<engine::Sprite> sprite = tile->img ? tile->img->sprite : nullptr;
    // Over the calendar itself when it is the page on screen, so back returns to it.
    if (home->setPreviewImage(tile->imgData.url, std::move(sprite), false)) home->showPreView();
}

// Fills the previous month first and then puts the current one above it. Days are made in
// ascending order, and a day without a picture or a view is left out of both the list and the
// count.
bool DailyPannel::Build() {
    lstDayIndex = NewPool();
    const bool tutorialDone = PlayerPrefs::HasKey(kTutorialKey);
    // The catalog is used unchecked here; OnEnable calls this only after finding it loaded.
    const std::vector<ImageData> packaged =
        tutorialDone ? std::vector<ImageData>{} : CatalogLookups::configData->GetImageLocal();
    const Date today = Today();
    const chr::year_month month = today.year() / today.month();
    const chr::year_month previous = month - chr::months{1};

    // Each new day goes in first, so the latest is on top.
    auto newDay = [this](engine::GameObject* days) -> DayView* {
        engine::GameObject* copy = engine::Instantiate(dayView, days->transform());
        DayView* view = copy ? copy->GetComponent<DayView>() : nullptr;
        if (!view) {
            engine::Log::Error("DailyPannel: the day template has no DayView");
            if (copy) engine::Destroy(copy);
            return nullptr;
        }
        copy->transform()->SetAsFirstSibling();
        return view;
    };

    // The child count is read before the copies are added, so this month lands at the end of the
    // list.
    const Month before = AddMonth(list->childCount());
    if (!before.header) return false;
    int completed = 0;
    for (unsigned d = 1, n = DaysIn(previous); d <= n; ++d) {
        const std::optional<ImageData> picture = PictureOf(previous / chr::day{d}, packaged, tutorialDone);
        if (!picture) continue;
        if (DayView* view = newDay(before.days)) completed += ShowDay(view, d, *picture, "") ? 1 : 0;
    }
    ShowHeader(before.header, previous.month(), completed, DaysIn(previous));
    before.header->SetActive(true);

    const Month now = AddMonth(kFirstMonthChild);
    if (!now.header) return false;
    completed = 0;
    for (unsigned d = 1, n = static_cast<unsigned>(today.day()); d <= n; ++d) {
        const std::optional<ImageData> picture = PictureOf(month / chr::day{d}, packaged, tutorialDone);
        if (!picture) continue;
        const bool isToday = d == n;
        // Today uses the panel's own square when there is one; otherwise it gets a copy among the
        // other days.
        DayView* view = isToday && curDayView ? curDayView.Get() : newDay(now.days);
        if (!view) continue;
        completed += ShowDay(view, d, *picture, isToday ? MonthName(month.month()) : "") ? 1 : 0;
        // Only today's square names the month, and it follows a change of language.
        if (isToday)
            DateCaption::Tag(view->txdtMonth.Get(), DateCaption::Form::Month,
                             static_cast<int>(static_cast<unsigned>(month.month())));
    }
    // The total is the whole month although only the days up to today are listed: two completed by
    // the 5th of a 31-day month show as 2/31.
    ShowHeader(now.header, month.month(), completed, DaysIn(month));
    now.header->SetActive(true);
    return true;
}
