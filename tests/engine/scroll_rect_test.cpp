#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/ColliderPointer.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PagedScroll.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIObject.h"
#include "support/WorldFixture.h"

using namespace engine;
using namespace engine::ui;
using Sim = InputSimulator;
using Movement = ScrollRect::MovementType;

namespace {

class Block : public Graphic {
public:
    void BuildDrawCommands(const UIDrawContext&, std::vector<DrawCommand>&) override {}
};

// A 300 × 400 view at (100, 100) on a 540 × 960 screen, its content pinned at the top left.
class ScrollRectTest : public testing_support::WorldTest {
protected:
    static constexpr float kViewX = 100, kViewY = 100, kViewW = 300, kViewH = 400;

    void SetUp() override {
        Input::Reset();
        ColliderPointer::Reset();
        Screen::width = 540;
        Screen::height = 960;
        Screen::dpi = 96;
        CreateUI("Canvas")->AddComponent<Canvas>();
        canvas = Canvas::All().back();
        GameObject::Create("EventSystem")->AddComponent<EventSystem>();

        GameObject* view = CreateUI("View", canvas->transform());
        Place(RectOf(view), {0, 0}, {kViewX, kViewY}, {kViewW, kViewH});
        view->AddComponent<Block>();
        view->AddComponent<RectMask2D>();
        scroll = view->AddComponent<ScrollRect>();
        GameObject* c = CreateUI("Content", view->transform());
        content = RectOf(c);
        Place(content, {0, 1}, {0, 0}, {kViewW, 2000});
        content->SetPivot({0, 1});
        scroll->content = content;
        scroll->horizontal = false;
        scroll->onValueChanged.AddListener([this](Vector2 p) { changes.push_back(p); });
        Step();
    }
    void TearDown() override {
        Input::Reset();
        ColliderPointer::Reset();
    }

    static void Place(RectTransform* rt, Vector2 anchor, Vector2 at, Vector2 size) {
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot({0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(at);
    }
    // Makes the content a row of `count` cells of `cellWidth`, scrolling sideways.
    void MakeRow(int count, float cellWidth) {
        scroll->horizontal = true;
        scroll->vertical = false;
        content->SetSizeDelta({count * cellWidth, kViewH});
        for (int i = 0; i < count; ++i) {
            GameObject* cell = CreateUI("Cell" + std::to_string(i), content);
            Place(RectOf(cell), {0, 1}, {i * cellWidth, -kViewH}, {cellWidth, kViewH});
            cell->AddComponent<Block>();
        }
    }
    float y() const { return content->anchoredPosition().y; }
    float x() const { return content->anchoredPosition().x; }

    // Drags with the mouse by `by`, in `steps` frames; releases when asked.
    void Drag(Vector2 from, Vector2 by, int steps, bool release = true) {
        Sim::Press(from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            Sim::MoveTo(from + by * (static_cast<float>(i) / steps));
            Step();
        }
        if (release) {
            Sim::Release(from + by);
            Step();
        }
    }
    // A quick flick: 30 pixels a frame up for 8 frames, then let go.
    void FlingUp() { Drag({250, 200}, {0, 240}, 8); }

    Vector2 mid{kViewX + kViewW / 2, kViewY + kViewH / 2};
    Canvas* canvas = nullptr;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vector2> changes;
};

TEST_F(ScrollRectTest, TheContentFollowsTheDragFromWhereItBegan) {
    Drag(mid, {0, 15}, 1, false);  // past the threshold: the drag begins here
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_NEAR(y(), 0, 0.01f);
    Sim::MoveTo(mid + Vector2{0, 115});
    Step();
    EXPECT_NEAR(y(), 100, 0.01f);
    // Sideways movement does not move a vertical list.
    Sim::MoveTo(mid + Vector2{60, 115});
    Step();
    EXPECT_NEAR(x(), 0, 0.01f);
}

TEST_F(ScrollRectTest, AFlingKeepsGlidingAndSlowsDownToAStop) {
    scroll->movementType = Movement::Unrestricted;
    FlingUp();
    float released = y();
    ASSERT_GT(scroll->velocity().y, 500);
    Step(10);
    float later = y();
    EXPECT_GT(later, released + 100);
    // It slows down: the next ten frames cover less ground.
    Step(10);
    EXPECT_LT(y() - later, later - released);
    Step(600);
    EXPECT_EQ(scroll->velocity(), Vector2{});
    float stopped = y();
    Step(5);
    EXPECT_EQ(y(), stopped);
}

TEST_F(ScrollRectTest, ATouchStopsAFling) {
    FlingUp();
    Step(3);
    ASSERT_GT(scroll->velocity().y, 0);
    Sim::TouchDown(1, mid);
    Step();
    float held = y();
    EXPECT_EQ(scroll->velocity(), Vector2{});
    Step(10);
    EXPECT_EQ(y(), held);
    Sim::TouchUp(1, mid);
    Step(10);
    EXPECT_EQ(y(), held);
}

TEST_F(ScrollRectTest, AClampedEndStaysPut) {
    scroll->movementType = Movement::Clamped;
    Drag(mid, {0, -200}, 5);  // pull down at the top
    EXPECT_EQ(y(), 0);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    // A fling towards the bottom stops there.
    scroll->SetVerticalNormalizedPosition(0.02f);
    Step();
    FlingUp();
    Step(120);
    EXPECT_NEAR(y(), 2000 - kViewH, 0.01f);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0);
}

TEST_F(ScrollRectTest, AnElasticEndGivesWayAndSpringsBack) {
    Drag(mid, {0, -210}, 5, false);
    // Pulled 200 past the end, it gives less than that.
    EXPECT_LT(y(), -20);
    EXPECT_GT(y(), -200);
    Sim::Release(mid + Vector2{0, -210});
    Step();
    Step(60);
    EXPECT_NEAR(y(), 0, 0.01f);
    EXPECT_EQ(scroll->velocity(), Vector2{});
}

TEST_F(ScrollRectTest, TheWheelScrolls) {
    scroll->movementType = Movement::Clamped;
    Sim::MoveTo(mid);
    Sim::Scroll({0, -2});  // towards the user: further down the list
    Step();
    EXPECT_NEAR(y(), 2 * scroll->scrollSensitivity, 0.01f);
    Sim::Scroll({0, 5});  // back up, held at the top
    Step();
    EXPECT_EQ(y(), 0);

    // Away from the list, the wheel does nothing to it.
    Sim::MoveTo({500, 800});
    Sim::Scroll({0, -2});
    Step();
    EXPECT_EQ(y(), 0);

    // A row takes the wheel sideways.
    MakeRow(6, 150);
    Step();
    Sim::MoveTo(mid);
    Sim::Scroll({0, -1});
    Step();
    EXPECT_NEAR(x(), -scroll->scrollSensitivity, 0.01f);
}

TEST_F(ScrollRectTest, OnValueChangedReportsMovesByDragAndByCode) {
    changes.clear();
    Step(5);
    EXPECT_TRUE(changes.empty());  // nothing moves, nothing is reported

    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_TRUE(changes.empty());  // reported once the frame moves the content
    Step();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_NEAR(changes.back().y, 0.5f, 1e-4f);

    changes.clear();
    scroll->inertia = false;
    Drag(mid, {0, 60}, 3);
    ASSERT_FALSE(changes.empty());
    EXPECT_LT(changes.back().y, 0.5f);
    EXPECT_NEAR(changes.back().y, scroll->verticalNormalizedPosition(), 1e-5f);
    size_t afterDrag = changes.size();
    Step(5);
    EXPECT_EQ(changes.size(), afterDrag);
}

TEST_F(ScrollRectTest, NormalizedPositionsMapToTheEnds) {
    struct Case {
        float normalized;
        float anchoredY;
    };
    for (Case c : {Case{1, 0}, Case{0, 1600}, Case{0.25f, 1200}, Case{0.5f, 800}}) {
        SCOPED_TRACE(c.normalized);
        scroll->SetVerticalNormalizedPosition(c.normalized);
        EXPECT_NEAR(y(), c.anchoredY, 0.01f);
        EXPECT_NEAR(scroll->verticalNormalizedPosition(), c.normalized, 1e-5f);
    }
    scroll->SetNormalizedPosition({0.3f, 1});
    EXPECT_NEAR(y(), 0, 0.01f);
}

TEST_F(ScrollRectTest, ContentSmallerThanTheViewStaysAtItsPivot) {
    content->SetSizeDelta({kViewW, 100});
    scroll->movementType = Movement::Clamped;
    Step();
    Drag(mid, {0, 150}, 5);
    EXPECT_EQ(y(), 0);
    scroll->movementType = Movement::Elastic;
    Drag(mid, {0, 150}, 5);
    Step(60);
    EXPECT_NEAR(y(), 0, 0.01f);
}

TEST_F(ScrollRectTest, ASwitchedOffViewStopsFollowingTheDrag) {
    Drag(mid, {0, 60}, 3, false);
    float before = y();
    scroll->SetEnabled(false);
    Sim::MoveTo(mid + Vector2{0, 200});
    Step();
    EXPECT_EQ(y(), before);
    scroll->SetEnabled(true);
    Sim::MoveTo(mid + Vector2{0, 250});
    Step();
    Sim::Release(mid + Vector2{0, 250});
    Step(30);
    EXPECT_EQ(y(), before);
}

TEST_F(ScrollRectTest, TheChildNearestTheCentreAndCentringOnAChild) {
    MakeRow(6, 100);  // 600 wide in a 300 view: cells 1..4 can be centred
    Step();
    EXPECT_EQ(scroll->NearestChildToCenter(), 1);  // cell 1 spans 100..200 around the centre 150
    scroll->CenterOnChild(3);
    EXPECT_NEAR(x(), -(350 - 150), 0.01f);
    EXPECT_EQ(scroll->NearestChildToCenter(), 3);
    // The last cell cannot reach the centre: the content stops at its end.
    scroll->CenterOnChild(5);
    EXPECT_NEAR(x(), -300, 0.01f);
    // Centres now at 120 (cell 3) and 220 (cell 4); a hidden cell does not count.
    scroll->SetContentAnchoredPosition({-230, 0});
    EXPECT_EQ(scroll->NearestChildToCenter(), 3);
    content->GetChild(3)->gameObject()->SetActive(false);
    EXPECT_EQ(scroll->NearestChildToCenter(), 4);
}

class PagedScrollTest : public ScrollRectTest {
protected:
    void SetUp() override {
        ScrollRectTest::SetUp();
        MakeRow(4, kViewW);  // four pages, each exactly the view
        pager = scroll->gameObject()->AddComponent<PagedScroll>();
        pager->onPageChanged.AddListener([this](int p) { pages.push_back(p); });
        Step();
    }
    PagedScroll* pager = nullptr;
    std::vector<int> pages;
};

TEST_F(PagedScrollTest, AReleasedDragSettlesOnAPage) {
    struct Case {
        const char* name;
        float dx;
        int frames;
        int page;
    };
    // Slow drags land on the nearest page; a quick swipe goes one page on.
    for (Case c : {Case{"slow, short", -100, 20, 0}, Case{"slow, past half", -200, 40, 1}, Case{"quick", -90, 3, 2},
                   Case{"quick, back", 90, 3, 1}}) {
        SCOPED_TRACE(c.name);
        Drag(mid, {c.dx, 0}, c.frames);
        Step(30);
        EXPECT_EQ(pager->currentPage(), c.page);
        EXPECT_NEAR(x(), -c.page * kViewW, 0.01f);
        EXPECT_FALSE(pager->isSnapping());
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 1}));
}

TEST_F(PagedScrollTest, GoToPageGlidesThereAndReports) {
    pager->GoToPage(3);
    EXPECT_TRUE(pager->isSnapping());
    Step(30);
    EXPECT_NEAR(x(), -3 * kViewW, 0.01f);
    pager->GoToPage(0, false);
    EXPECT_NEAR(x(), 0, 0.01f);
    pager->GoToPage(0);  // asking again still reports
    pager->GoToPage(9, false);
    EXPECT_EQ(pager->currentPage(), 3);
    EXPECT_EQ(pages, (std::vector<int>{3, 0, 0, 3}));
    EXPECT_EQ(pager->pageCount(), 4);
}

TEST_F(PagedScrollTest, APickerGlidesAndSettlesOnTheNearestCell) {
    // A picker: cells a third of the view wide, with a spacer either side so every cell can be
    // centred.
    for (int i = content->childCount() - 1; i >= 0; --i) DestroyImmediate(content->GetChild(i)->gameObject());
    const float cell = kViewW / 3;
    const int cells = 9;
    content->SetSizeDelta({(cells + 2) * cell, kViewH});
    for (int i = 0; i < cells + 2; ++i) {
        GameObject* go = CreateUI("Cell" + std::to_string(i), content);
        Place(RectOf(go), {0, 1}, {i * cell, -kViewH}, {cell, kViewH});
    }
    pager->onePagePerSwipe = false;
    Step();
    Drag(mid, {-120, 0}, 3);
    Step(240);
    int picked = pager->currentPage();
    EXPECT_GT(picked, 2);
    EXPECT_EQ(scroll->NearestChildToCenter(), picked);
    EXPECT_NEAR(x(), -(picked * cell + cell / 2 - kViewW / 2), 0.01f);
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(pages.back(), picked);
}

}  // namespace
