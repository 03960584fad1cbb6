/*
 * Checks that the UI layout code turns anchors, layout groups, fitters and grids into the right
 * rectangles. The tests build a small tree of objects under one canvas, run a layout pass, then
 * compare the resulting boxes with numbers worked out by hand. Nearly all go through LayoutTest,
 * whose Layout sets the global screen size and forces the canvas to update, so a change to a group
 * or fitter field shows up at the next call. BoxInParent turns the engine's upward y axis into
 * offsets from the parent's top-left corner, and the expected tables are written in that form.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/UIObject.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;
using namespace engine::ui;

// Tolerance for boxes in canvas units. Checks on world rectangles mostly use the looser 0.01,
// since their values have been multiplied by the canvas scale.
constexpr float kEps = 1e-3f;

// A stand-in for a text or an image: fixed sizes at the priority graphics report at.
class FixedElement : public engine::Behaviour, public ILayoutElement {
public:
    // A size of -1 counts as not provided: the priority test below leaves minH at -1 on both
    // elements and reads back 0 as the minimum height.
    float minW = -1, prefW = -1, flexW = -1, minH = -1, prefH = -1, flexH = -1;
    int priority = 0;
    float minWidth() const override { return minW; }
    float preferredWidth() const override { return prefW; }
    float flexibleWidth() const override { return flexW; }
    float minHeight() const override { return minH; }
    float preferredHeight() const override { return prefH; }
    float flexibleHeight() const override { return flexH; }
    int layoutPriority() const override { return priority; }
};

// Behaves like wrapped text: `chars` glyphs 10 wide on lines 20 high, so its height depends on
// the width it was given.
class WrappingElement : public engine::Behaviour, public ILayoutElement {
public:
    int chars = 0;
    float preferredWidth() const override { return 10.f * static_cast<float>(chars); }
    // Stays 0 until the vertical pass has run, so a parent that asked for the height earlier would
    // reserve no room for it.
    float preferredHeight() const override { return height_; }
    // Reads the width the object has at this moment, so it gives a useful height only once the
    // horizontal pass has placed the object.
    void CalculateLayoutInputVertical() override {
        float width = RectOf(this)->rect().width;
        // At least one glyph goes on a line, which also keeps the division below from dividing by
        // zero when the width is under 10.
        int perLine = std::max(1, static_cast<int>(width / 10.f));
        // Integer division rounded up: 50 glyphs at 20 a line give (50 + 19) / 20 = 3 lines, so 60
        // high.
        height_ = 20.f * static_cast<float>((chars + perLine - 1) / perLine);
    }

private:
    float height_ = 0;
};

// A rectangle as a layout designer reads it: from its parent's top-left corner, downwards.
struct Box {
    float left, top, width, height;
};

// rect() is measured from the object's own pivot and localPosition() from the parent's, so adding
// the two gives an edge in the parent's space. The top is subtracted from the parent's yMax
// because y points up there and down in Box. Local scale is not applied, so the result is the
// drawn box only for objects at scale 1.
Box BoxInParent(const RectTransform& rt) {
    Rect pr = rt.parentRect();
    Rect r = rt.rect();
    Vector3 lp = rt.localPosition();
    return {lp.x + r.x - pr.x, pr.yMax() - (lp.y + r.yMax()), r.width, r.height};
}

// The do/while makes the four checks a single statement, which lets the macro be the body of a
// loop without braces. The local is called b_ because callers pass variables named b, and a local
// with that name would hide the argument inside its own initialiser. The rt argument is evaluated
// several times, so it must have no side effects.
#define EXPECT_BOX(rt, l, t, w, h)                         \
    do {                                                   \
        Box b_ = BoxInParent(*(rt));                       \
        EXPECT_NEAR(b_.left, (l), kEps) << (rt)->name;     \
        EXPECT_NEAR(b_.top, (t), kEps) << (rt)->name;      \
        EXPECT_NEAR(b_.width, (w), kEps) << (rt)->name;    \
        EXPECT_NEAR(b_.height, (h), kEps) << (rt)->name;   \
    } while (0)

// Fixture with an empty scaled canvas, plus helpers to build objects under it. The screen size is
// global state, so it is saved before a test and put back afterwards; otherwise a test that lays
// out at 540 × 960 would leave that size to the next one.
class LayoutTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        savedW_ = engine::Screen::width;
        savedH_ = engine::Screen::height;
        GameObject* go = CreateUI("Canvas");
        canvas = go->AddComponent<Canvas>();
        scaler = go->AddComponent<CanvasScaler>();
        root = RectOf(go);
    }
    void TearDown() override {
        engine::Screen::width = savedW_;
        engine::Screen::height = savedH_;
    }

    // The size has to be set before the update, which derives the scale factor from it. At the
    // default 1080 × 1920 the scale is 1, so canvas units and screen pixels coincide, and tests
    // that call this without arguments can check world positions against 1920 directly.
    void Layout(int w = 1080, int h = 1920) {
        engine::Screen::width = w;
        engine::Screen::height = h;
        canvas->ForceUpdateLayout();
    }

    // A UI object of a fixed size, centred on its parent.
    RectTransform* Node(const std::string& name, RectTransform* parent, Vector2 size = {100, 100}) {
        RectTransform* rt = RectOf(CreateUI(name, parent));
        rt->SetSizeDelta(size);
        return rt;
    }

    // A fixed-size panel pinned to the canvas's top-left corner, so its own place is known.
    RectTransform* Panel(const std::string& name, Vector2 size) {
        // Both anchors end up on the same point, so the size delta given to Node is the full size
        // of the panel. With the pivot on that corner as well, an anchored position of zero puts
        // the panel's top-left corner exactly on the canvas's.
        RectTransform* rt = Node(name, root, size);
        rt->SetAnchors({0, 1}, {0, 1});
        rt->SetPivot({0, 1});
        rt->SetAnchoredPosition({0, 0});
        return rt;
    }

    // Adds the component on first use and afterwards returns the one already there, so consecutive
    // calls for one object build up settings on a single element.
    static LayoutElement* Element(RectTransform* rt) {
        auto* e = rt->gameObject()->GetComponent<LayoutElement>();
        return e ? e : rt->gameObject()->AddComponent<LayoutElement>();
    }

    // These point to objects built in SetUp and owned by the world, so the fixture does not delete
    // them.
    Canvas* canvas = nullptr;
    CanvasScaler* scaler = nullptr;
    RectTransform* root = nullptr;

private:
    int savedW_ = 0, savedH_ = 0;
};

// ---------------------------------------------------------------------------------------------
// The canvas under its scaler.

struct ScreenCase {
    // The scale and root size are stored as expected results rather than computed in the test, so
    // a wrong formula in the scaler cannot agree with itself.
    int width, height;
    float scale;            // screen pixels per canvas unit
    float rootW, rootH;     // the root in canvas units
};

// Half-way between matching the 1080-wide and the 1920-high reference: sqrt(w/1080 · h/1920).
const ScreenCase kScreens[] = {
    {540, 960, 0.5f, 1080, 1920},
    {1080, 1920, 1.f, 1080, 1920},
    {1920, 1080, 1.f, 1920, 1080},
    {720, 1600, 0.745356f, 965.981f, 2146.625f},
    {540, 960, 0.5f, 1080, 1920},  // and back again after the others
};

// The tree is built once and laid out at five sizes in a row. Ending on the first size again shows
// that nothing from the earlier passes sticks to the objects.
TEST_F(LayoutTest, AnchoredObjectsKeepTheirPlaceAndSizeAtEveryScreenSize) {
    RectTransform* badge = Node("Badge", root, {100, 60});
    // Anchor and pivot are both the top-right corner, so the negative offsets move the badge
    // inwards by 20 and 30 units.
    badge->SetAnchors({1, 1}, {1, 1});
    badge->SetPivot({1, 1});
    badge->SetAnchoredPosition({-20, -30});

    RectTransform* panel = Node("Panel", root);
    panel->Stretch(10, 20, 30, 40);  // left, bottom, right, top
    RectTransform* label = Node("Label", panel, {300, 80});  // centred in the panel, like a text

    // With anchors spanning the full width, the size delta is added to the parent's width; 0
    // therefore means exactly as wide as the screen, while 150 is the real height because the
    // vertical anchors coincide.
    RectTransform* footer = Node("Footer", root, {0, 150});  // bottom strip across the screen
    footer->SetAnchors({0, 0}, {1, 0});
    footer->SetPivot({0.5f, 0});
    footer->SetAnchoredPosition({0, 0});

    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Layout(c.width, c.height);
        const float s = c.scale, w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        // For 720 × 1600 the factor is sqrt(0.6667 · 0.8333) = 0.745356, and the root measures 720
        // / 0.745356 = 965.981 units across. The root checks allow 0.01 because the table is
        // rounded to three decimals.
        EXPECT_NEAR(canvas->scaleFactor(), s, 1e-5f);
        EXPECT_NEAR(root->rect().width, c.rootW, 0.01f);
        EXPECT_NEAR(root->rect().height, c.rootH, 0.01f);

        // In world space the root must cover the screen in pixels whatever the scale, with the
        // origin in the bottom-left corner.
        Rect screen = root->worldRect();
        EXPECT_NEAR(screen.x, 0, kEps);
        EXPECT_NEAR(screen.y, 0, kEps);
        EXPECT_NEAR(screen.width, w, 0.01f);
        EXPECT_NEAR(screen.height, h, 0.01f);

        Rect b = badge->worldRect();
        // Offsets and sizes written in canvas units shrink with the scale: at 540 × 960 the right
        // edge is at 540 - 20 · 0.5 = 530 and the badge is 50 wide.
        EXPECT_NEAR(b.xMax(), w - 20 * s, 0.01f);
        EXPECT_NEAR(b.yMax(), h - 30 * s, 0.01f);
        EXPECT_NEAR(b.width, 100 * s, 0.01f);
        EXPECT_NEAR(b.height, 60 * s, 0.01f);

        Rect p = panel->worldRect();
        EXPECT_NEAR(p.x, 10 * s, 0.01f);
        EXPECT_NEAR(p.y, 20 * s, 0.01f);
        EXPECT_NEAR(p.xMax(), w - 30 * s, 0.01f);
        EXPECT_NEAR(p.yMax(), h - 40 * s, 0.01f);

        Rect l = label->worldRect();
        EXPECT_NEAR(l.width, 300 * s, 0.01f);
        EXPECT_NEAR(l.height, 80 * s, 0.01f);
        // The label has a fixed size and centred anchors, so its centre follows the panel's even
        // though the panel's margins are uneven.
        EXPECT_NEAR(l.center().x, p.center().x, 0.01f);
        EXPECT_NEAR(l.center().y, p.center().y, 0.01f);

        Rect f = footer->worldRect();
        EXPECT_NEAR(f.x, 0, 0.01f);
        EXPECT_NEAR(f.y, 0, 0.01f);
        EXPECT_NEAR(f.width, w, 0.01f);
        EXPECT_NEAR(f.height, 150 * s, 0.01f);
    }
}

// Combines a stretched parent with a layout group, so that a new root width has to reach the rows
// through the list.
TEST_F(LayoutTest, ScreenWideListFollowsTheWindowAcrossOrientations) {
    RectTransform* list = Node("List", root);
    list->Stretch(0, 0, 0, 0);
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom, so 40 + 40 comes off the width and the first row
    // starts 100 down.
    group->padding = {40, 40, 100, 0};
    group->spacing = 20;
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    std::vector<RectTransform*> rows;
    // The width of 10 is a value the group has to overwrite, since width control is left on. The
    // height of 200 survives because height control is off.
    for (int i = 0; i < 3; ++i) rows.push_back(Node("Row" + std::to_string(i), list, {10, 200}));

    for (const ScreenCase& c : kScreens) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        Layout(c.width, c.height);
        // Rows follow one another every 200 + 20 = 220 units at any screen size; only their width
        // depends on the root.
        for (int i = 0; i < 3; ++i) EXPECT_BOX(rows[i], 40, 100 + 220.f * i, c.rootW - 80, 200);
        // On screen the rows scale with the canvas.
        EXPECT_NEAR(rows[0]->worldRect().yMax(), static_cast<float>(c.height) - 100 * c.scale, 0.01f);
    }
}

// ---------------------------------------------------------------------------------------------
// Vertical lists: padding, spacing, alignment.

struct AlignCase {
    // xs holds the expected left edges of the three children and firstTop the top of the first.
    // The other tops follow from the child heights and the spacing.
    TextAnchor alignment;
    float xs[3];
    float firstTop;
};

class VerticalListAlignment : public LayoutTest, public ::testing::WithParamInterface<AlignCase> {};

// A 400 × 600 group, padding l10 r20 t30 b40, spacing 5, children 100 × 50, 200 × 60, 150 × 40
// left at their own sizes: 230 tall with its padding, 370 of room across.
TEST_P(VerticalListAlignment, PlacesChildrenInsideThePaddingByTheAlignment) {
    const AlignCase& c = GetParam();
    RectTransform* list = Panel("List", {400, 600});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    group->childAlignment = c.alignment;
    // With control and expansion off on both axes, the group may only move the children, which
    // leaves the alignment as the one thing that varies between cases.
    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;

    RectTransform* a = Node("A", list, {100, 50});
    RectTransform* b = Node("B", list, {200, 60});
    RectTransform* d = Node("C", list, {150, 40});
    // Where a child's pivot is must not matter to where it ends up.
    b->SetPivot({0, 0});
    d->SetPivot({1, 0.25f});
    Layout();

    EXPECT_BOX(a, c.xs[0], c.firstTop, 100, 50);
    // The steps are a child's height plus the spacing: 50 + 5 = 55, then 55 + 60 + 5 = 120.
    EXPECT_BOX(b, c.xs[1], c.firstTop + 55, 200, 60);
    EXPECT_BOX(d, c.xs[2], c.firstTop + 120, 150, 40);
    for (RectTransform* child : {a, b, d}) {
        // The group anchors its children to the parent's top-left corner, replacing the centred
        // anchors they were created with.
        EXPECT_EQ(child->anchorMin(), (Vector2{0, 1}));
        EXPECT_EQ(child->anchorMax(), (Vector2{0, 1}));
    }
    // Down: 30 + 50 + 5 + 60 + 5 + 40 + 40 = 230. Across: 10 + 200 + 20, which is also 230 but
    // comes from the widest child instead of a sum.
    EXPECT_NEAR(LayoutUtility::GetPreferredHeight(*list), 230, kEps);
    EXPECT_NEAR(LayoutUtility::GetPreferredWidth(*list), 230, kEps);
}

// The list has 600 - 230 = 370 spare, so the first child starts at 30 when upper, 30 + 185 = 215
// when middle and 30 + 370 = 400 when lower. Across, each child is aligned by its own width: the
// 100-wide one has 270 spare, giving 10, 10 + 135 = 145 or 10 + 270 = 280.
INSTANTIATE_TEST_SUITE_P(Alignments, VerticalListAlignment,
                         ::testing::Values(AlignCase{TextAnchor::UpperLeft, {10, 10, 10}, 30},
                                           AlignCase{TextAnchor::UpperRight, {280, 180, 230}, 30},
                                           AlignCase{TextAnchor::MiddleCenter, {145, 95, 120}, 215},
                                           AlignCase{TextAnchor::MiddleLeft, {10, 10, 10}, 215},
                                           AlignCase{TextAnchor::LowerCenter, {145, 95, 120}, 400},
                                           AlignCase{TextAnchor::LowerRight, {280, 180, 230}, 400}));

// Runs three passes on one list to show that leaving a child out also drops its spacing, and that
// the child can come back to its place in sibling order.
TEST_F(LayoutTest, InactiveAndIgnoredChildrenAreLeftOut) {
    RectTransform* list = Panel("List", {300, 500});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    RectTransform* a = Node("A", list, {100, 50});
    RectTransform* hidden = Node("Hidden", list, {100, 50});
    RectTransform* floating = Node("Floating", list, {80, 80});
    RectTransform* b = Node("B", list, {100, 50});
    hidden->gameObject()->SetActive(false);
    Element(floating)->SetIgnoreLayout(true);
    // Gives the ignored child a position that a layout pass would destroy if it touched the
    // object.
    floating->SetAnchoredPosition({7, 9});
    Layout();

    EXPECT_BOX(a, 0, 0, 100, 50);
    EXPECT_BOX(b, 0, 60, 100, 50);
    // Left where it was, centred on the list.
    EXPECT_EQ(floating->anchorMin(), (Vector2{0.5f, 0.5f}));
    // From the centre of the 300 × 500 list: 7 to the right gives 117, and 9 upwards gives a top
    // of 201, with half of the 80 × 80 size taken off both.
    EXPECT_BOX(floating, 150 - 40 + 7, 250 - 40 - 9, 80, 80);
    // Two children and one gap: 50 + 10 + 50. The two left out add neither size nor spacing.
    EXPECT_NEAR(LayoutUtility::GetPreferredHeight(*list), 110, kEps);

    // Disabling the element does not bring the object back; only clearing the flag does.
    Element(floating)->SetEnabled(false);
    Layout();
    EXPECT_EQ(floating->anchorMin(), (Vector2{0.5f, 0.5f}));
    EXPECT_BOX(b, 0, 60, 100, 50);

    // Shown again, it takes its place.
    hidden->gameObject()->SetActive(true);
    // Clearing the flag is enough even though the element was disabled above and is not enabled
    // again. Sibling order then decides the tops: A at 0, Hidden at 60, Floating at 120, and B at
    // 120 + 80 + 10 = 210.
    Element(floating)->SetIgnoreLayout(false);
    Layout();
    EXPECT_BOX(hidden, 0, 60, 100, 50);
    EXPECT_BOX(floating, 0, 120, 80, 80);
    EXPECT_BOX(b, 0, 210, 100, 50);
}

TEST_F(LayoutTest, ReverseArrangementLaysOutTheLastChildFirst) {
    RectTransform* list = Panel("List", {300, 500});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->reverseArrangement = true;
    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    RectTransform* a = Node("A", list, {100, 50});
    RectTransform* b = Node("B", list, {100, 30});
    Layout();
    // Unequal heights make the order visible: A starts at 30, the height of B, whereas in normal
    // order B would start at 50.
    EXPECT_BOX(b, 0, 0, 100, 30);
    EXPECT_BOX(a, 0, 30, 100, 50);
}

// ---------------------------------------------------------------------------------------------
// Rows: who gets how much room.

struct RowCase {
    // The name becomes the suffix of the generated test name, so it must be unique and made only
    // of characters valid in an identifier. The lefts and widths are listed in child order.
    const char* name;
    float groupWidth;
    bool control, expand;
    TextAnchor alignment;
    float lefts[3], widths[3];
};

class RowSizing : public LayoutTest, public ::testing::WithParamInterface<RowCase> {};

// Three children 10 apart. A: min 50, preferred 100. B: min 50, preferred 100, flexible 1.
// C: min 20, preferred 50, flexible 2. Without size control each is 80 wide of its own.
// In total: min 140, preferred 270.
TEST_P(RowSizing, SharesTheRoomByMinPreferredAndFlexibleSizes) {
    const RowCase& c = GetParam();
    RectTransform* row = Panel("Row", {c.groupWidth, 100});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    group->childAlignment = c.alignment;
    // With control the group sizes the children from their layout properties; without it those
    // properties are passed over and the 80 from Node counts.
    group->childControlWidth = c.control;
    group->childForceExpandWidth = c.expand;
    struct Spec {
        float min, pref, flex;
    };
    // The -1 leaves A without a flexible size, so it gets a share of the surplus only when
    // expansion is forced.
    const Spec specs[3] = {{50, 100, -1}, {50, 100, 1}, {20, 50, 2}};
    RectTransform* kids[3];
    for (int i = 0; i < 3; ++i) {
        kids[i] = Node(std::string(1, static_cast<char>('A' + i)), row, {80, 30});
        LayoutElement* e = Element(kids[i]);
        e->SetMinWidth(specs[i].min);
        e->SetPreferredWidth(specs[i].pref);
        e->SetFlexibleWidth(specs[i].flex);
    }
    Layout();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kids[i]->name);
        // Only the horizontal numbers are in the table, so the box is checked by hand instead of
        // with EXPECT_BOX, which would need a top and a height.
        Box b = BoxInParent(*kids[i]);
        EXPECT_NEAR(b.left, c.lefts[i], kEps);
        EXPECT_NEAR(b.width, c.widths[i], kEps);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RowSizing,
    ::testing::Values(
        // 330 spare over 3 flexible units: 110 each.
        RowCase{"FlexibleShareTheSurplus", 600, true, false, TextAnchor::UpperLeft, {0, 110, 330}, {100, 210, 270}},
        // Force expand: A counts 1 as well, 82.5 a unit.
        RowCase{"ForceExpandGivesEveryoneAShare", 600, true, true, TextAnchor::UpperLeft, {0, 192.5f, 385},
                {182.5f, 182.5f, 215}},
        // 200 is 60/130 of the way from the minimum to the preferred total.
        RowCase{"BetweenMinAndPreferred", 200, true, false, TextAnchor::UpperLeft, {0, 83.0769f, 166.1538f},
                {73.0769f, 73.0769f, 33.8462f}},
        RowCase{"BelowMinOverflows", 100, true, false, TextAnchor::UpperLeft, {0, 60, 120}, {50, 50, 20}},
        // Nothing flexible: the preferred block is aligned in the spare room.
        RowCase{"NoFlexibleRoomGoesToAlignment", 300, false, false, TextAnchor::UpperRight, {40, 130, 220},
                {80, 80, 80}},
        // Own sizes kept; each sits in a 193.3 cell, placed in it by the alignment.
        RowCase{"ExpandWithoutControlSpreadsCells", 600, false, true, TextAnchor::UpperLeft, {0, 203.3333f, 406.6667f},
                {80, 80, 80}},
        RowCase{"ExpandWithoutControlCentresInCells", 600, false, true, TextAnchor::MiddleCenter,
                {56.6667f, 260, 463.3333f}, {80, 80, 80}}),
    [](const ::testing::TestParamInfo<RowCase>& info) { return std::string(info.param.name); });

// Covers the axis a row does not stack along, where children are sized one by one against the
// inner height rather than sharing it.
TEST_F(LayoutTest, CrossAxisFillsOrKeepsPreferredHeight) {
    RectTransform* row = Panel("Row", {400, 100});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->padding = {0, 0, 10, 10};
    group->childAlignment = TextAnchor::MiddleLeft;
    group->childForceExpandWidth = false;
    RectTransform* a = Node("A", row);
    RectTransform* b = Node("B", row);
    RectTransform* flexible = Node("C", row);
    Element(a)->SetPreferredWidth(50);
    Element(a)->SetPreferredHeight(40);
    Element(b)->SetPreferredWidth(50);  // no height of its own: a controlled height collapses
    Element(flexible)->SetPreferredWidth(50);
    Element(flexible)->SetPreferredHeight(40);
    Element(flexible)->SetFlexibleHeight(1);

    group->childForceExpandHeight = false;
    Layout();
    // 10 + (80 - 40) / 2 = 30. B, with no height, collapses onto the middle line at 10 + 40 = 50,
    // while the flexible child fills the 80.
    EXPECT_BOX(a, 0, 30, 50, 40);  // centred in the 80 between the paddings
    EXPECT_BOX(b, 50, 50, 50, 0);
    EXPECT_BOX(flexible, 100, 10, 50, 80);

    // Forced expansion treats the children as flexible on this axis, so even B, which asks for
    // nothing, now fills the 80.
    group->childForceExpandHeight = true;
    Layout();
    EXPECT_BOX(a, 0, 10, 50, 80);
    EXPECT_BOX(b, 50, 10, 50, 80);
    // The row asks for its tallest child plus padding.
    EXPECT_NEAR(LayoutUtility::GetPreferredHeight(*row), 60, kEps);
    // Three preferred widths of 50 without spacing. The 60 above is 40 + 10 + 10, so forcing
    // expansion does not raise what the row asks for.
    EXPECT_NEAR(LayoutUtility::GetPreferredWidth(*row), 150, kEps);
}

TEST_F(LayoutTest, ChildScaleCountsInTheSpaceTaken) {
    RectTransform* row = Panel("Row", {400, 100});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    group->childControlWidth = group->childControlHeight = false;
    group->childForceExpandWidth = group->childForceExpandHeight = false;
    // Makes the group multiply a child's width by its local scale, so A counts as 100 · 0.5 = 50.
    group->childScaleWidth = true;
    RectTransform* a = Node("A", row, {100, 50});
    RectTransform* b = Node("B", row, {100, 50});
    a->SetLocalScale({0.5f, 0.5f, 1});
    Layout();
    // Checked through the position because BoxInParent ignores scale. A centred pivot in a 50-wide
    // slot lies at 25.
    EXPECT_NEAR(a->localPosition().x - row->rect().x, 25, kEps);  // pivot at half the scaled width
    EXPECT_BOX(b, 50, 0, 100, 50);
    // 50 for the scaled child plus 100 for the other; spacing is not set and adds nothing.
    EXPECT_NEAR(LayoutUtility::GetPreferredWidth(*row), 150, kEps);
}

// ---------------------------------------------------------------------------------------------
// Grids.

struct GridCase {
    // The three sampled children tell the layouts apart. Child 4 is the middle of a 3 × 3 block,
    // so corner and axis leave it in place and only the alignment moves it, while 0 and 6 show
    // where filling starts and which way it runs.
    const char* name;
    GridLayoutGroup::Corner corner;
    GridLayoutGroup::Axis axis;
    TextAnchor alignment;
    // Where children 0, 4 and 6 of seven land (left, top).
    Vector2 at0, at4, at6;
};

class GridPlacement : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

// Three columns of 100 × 50 cells, spacing 10 × 5, seven children in a 400 × 300 group: the
// block is 320 × 160.
TEST_P(GridPlacement, FillsFromTheStartCornerAlongTheStartAxis) {
    const GridCase& c = GetParam();
    RectTransform* gridRect = Panel("Grid", {400, 300});
    auto* grid = gridRect->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {100, 50};
    grid->spacing = {10, 5};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 3;
    grid->startCorner = c.corner;
    grid->startAxis = c.axis;
    grid->childAlignment = c.alignment;
    std::vector<RectTransform*> cells;
    // The children's own 30 × 30 has to be replaced by the cell size.
    for (int i = 0; i < 7; ++i) cells.push_back(Node("Cell" + std::to_string(i), gridRect, {30, 30}));
    Layout();

    EXPECT_BOX(cells[0], c.at0.x, c.at0.y, 100, 50);
    EXPECT_BOX(cells[4], c.at4.x, c.at4.y, 100, 50);
    EXPECT_BOX(cells[6], c.at6.x, c.at6.y, 100, 50);
    EXPECT_EQ(cells[3]->anchorMin(), (Vector2{0, 1}));
    // 3 · 100 + 2 · 10 = 320 across, and seven children in three columns need three rows: 3 · 50 +
    // 2 · 5 = 160.
    EXPECT_NEAR(LayoutUtility::GetPreferredWidth(*gridRect), 320, kEps);
    EXPECT_NEAR(LayoutUtility::GetPreferredHeight(*gridRect), 160, kEps);
}

using Corner = GridLayoutGroup::Corner;
using GAxis = GridLayoutGroup::Axis;
// Filling by rows puts child 6 in column 0 of row 2, at (0, 110); filling by columns puts it in
// column 2 of row 0, at (220, 0). Aligned to the centre, the block starts at ((400 - 320) / 2,
// (300 - 160) / 2) = (40, 70), and child 4 lands at (150, 125).
INSTANTIATE_TEST_SUITE_P(
    Cases, GridPlacement,
    ::testing::Values(
        GridCase{"UpperLeftRows", Corner::UpperLeft, GAxis::Horizontal, TextAnchor::UpperLeft, {0, 0}, {110, 55}, {0, 110}},
        GridCase{"UpperRightRows", Corner::UpperRight, GAxis::Horizontal, TextAnchor::UpperLeft, {220, 0}, {110, 55},
                 {220, 110}},
        GridCase{"LowerLeftRows", Corner::LowerLeft, GAxis::Horizontal, TextAnchor::UpperLeft, {0, 110}, {110, 55}, {0, 0}},
        GridCase{"LowerRightRows", Corner::LowerRight, GAxis::Horizontal, TextAnchor::UpperLeft, {220, 110}, {110, 55},
                 {220, 0}},
        GridCase{"UpperLeftColumns", Corner::UpperLeft, GAxis::Vertical, TextAnchor::UpperLeft, {0, 0}, {110, 55}, {220, 0}},
        GridCase{"CentredBlock", Corner::UpperLeft, GAxis::Horizontal, TextAnchor::MiddleCenter, {40, 70}, {150, 125},
                 {40, 180}},
        GridCase{"LowerRightBlock", Corner::UpperLeft, GAxis::Horizontal, TextAnchor::LowerRight, {80, 140}, {190, 195},
                 {80, 250}}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

// The column count comes from the width here, so the edge case is a width that fits exactly.
TEST_F(LayoutTest, FlexibleGridFitsAsManyColumnsAsTheWidthHolds) {
    // Exactly three cells and two gaps wide, a sum that rounds a hair below the exact value.
    const float cell = 50.1f, gap = 5.f, width = 3 * cell + 2 * gap;
    RectTransform* gridRect = Panel("Grid", {width, 400});
    auto* grid = gridRect->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {cell, 50};
    grid->spacing = {gap, 10};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(Node("Cell" + std::to_string(i), gridRect));
    Layout();
    // The third cell must still be on the first row. If rounding took (width + gap) / (cell + gap)
    // just under 3 and it were truncated, two columns would remain and this cell would wrap.
    EXPECT_BOX(cells[2], 2 * (cell + gap), 0, cell, 50);
    EXPECT_BOX(cells[3], 0, 60, cell, 50);
    EXPECT_NEAR(LayoutUtility::GetPreferredHeight(*gridRect), 110, kEps);

    gridRect->SetSizeDelta({width - 1, 400});  // too narrow for the third column
    Layout();
    EXPECT_BOX(cells[2], 0, 60, cell, 50);
    // Five cells in two columns need three rows: 3 · 50 + 2 · 10 = 170, against 110 for the two
    // rows before.
    EXPECT_NEAR(LayoutUtility::GetPreferredHeight(*gridRect), 170, kEps);
}

TEST_F(LayoutTest, FixedRowCountGridGrowsSideways) {
    RectTransform* gridRect = Panel("Strip", {100, 100});
    auto* grid = gridRect->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {80, 80};
    grid->spacing = {20, 20};
    grid->constraint = GridLayoutGroup::Constraint::FixedRowCount;
    grid->constraintCount = 1;
    auto* fitter = gridRect->gameObject()->AddComponent<ContentSizeFitter>();
    // Only the width is fitted, so the strip grows from 100 to 380 while its height stays as set.
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 4; ++i) cells.push_back(Node("Cell" + std::to_string(i), gridRect));
    Layout();
    EXPECT_NEAR(gridRect->rect().width, 4 * 80 + 3 * 20, kEps);
    // Cells repeat every 80 + 20 = 100, so the fourth starts at 300, well beyond the initial
    // width.
    EXPECT_BOX(cells[3], 300, 0, 80, 80);
}

// ---------------------------------------------------------------------------------------------
// Scroll-view contents that grow with their entries.

class ContentFitterTest : public LayoutTest {
protected:
    // A viewport with a content pinned to its top, stretched across it: the usual scroll view.
    void SetUp() override {
        // The base has to run first, because Panel hangs the viewport on the root it creates.
        LayoutTest::SetUp();
        viewport = Panel("Viewport", {500, 800});
        content = Node("Content", viewport, {0, 0});
        // The size delta of 0 across these anchors makes the content as wide as the viewport. The
        // pivot on the top edge keeps that edge fixed when the fitter changes the height, so
        // growth goes downwards.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetAnchoredPosition({0, 0});
        fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
        fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    }
    RectTransform* Add(Vector2 size = {60, 50}) {
        // The current child count serves as the number in the name, so entries are named in the
        // order they are added.
        return Node("Entry" + std::to_string(content->childCount()), content, size);
    }

    RectTransform* viewport = nullptr;
    RectTransform* content = nullptr;
    ContentSizeFitter* fitter = nullptr;
};

TEST_F(ContentFitterTest, ListContentGrowsWithItsEntries) {
    auto* list = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    list->padding = {10, 10, 20, 20};
    list->spacing = 10;
    list->childControlHeight = false;
    list->childForceExpandHeight = false;

    struct Step {
        int entries;
        float height;
    };
    // The steps must ascend, since the loop adds entries and takes none away. Empty content is
    // just the padding, 40; five entries need 40 + 5 · 50 + 4 · 10 = 330.
    for (Step s : {Step{0, 40}, Step{1, 90}, Step{5, 330}, Step{400, 40 + 400 * 50 + 399 * 10}}) {
        SCOPED_TRACE(s.entries);
        while (content->childCount() < s.entries) Add();
        Layout();
        EXPECT_BOX(content, 0, 0, 500, s.height);  // grows downwards from the viewport's top
        // There is no last entry to look at, and the index below would be -1.
        if (s.entries == 0) continue;
        RectTransform* last = dynamic_cast<RectTransform*>(content->GetChild(s.entries - 1));
        // The last entry ends 20 above the content's bottom, and its width is the 500 of the
        // viewport less 10 on either side.
        EXPECT_BOX(last, 10, s.height - 20 - 50, 480, 50);
    }

    // Scrolled, the entries move with the content.
    content->SetAnchoredPosition({0, 300});
    Layout();
    RectTransform* first = dynamic_cast<RectTransform*>(content->GetChild(0));
    // Moving the content up by 300 lifts the first entry that far above its resting place, 20
    // below the viewport's top.
    EXPECT_NEAR(first->worldRect().yMax(), viewport->worldRect().yMax() + 300 - 20, 0.01f);

    // Hidden entries give their room back.
    for (int i = 0; i < 395; ++i) content->GetChild(i)->gameObject()->SetActive(false);
    // Five of the 400 entries stay active, so the height falls back to the 330 of the five-entry
    // step.
    Layout();
    EXPECT_NEAR(content->rect().height, 330, kEps);
}

TEST_F(ContentFitterTest, GridContentGrowsByRows) {
    auto* grid = content->gameObject()->AddComponent<GridLayoutGroup>();
    grid->cellSize = {110, 150};
    grid->spacing = {10, 10};
    grid->padding = {10, 10, 10, 10};
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = 4;
    grid->childAlignment = TextAnchor::UpperCenter;

    struct Step {
        int entries;
        int rows;
    };
    for (Step s : {Step{1, 1}, Step{4, 1}, Step{5, 2}, Step{400, 100}}) {
        SCOPED_TRACE(s.entries);
        while (content->childCount() < s.entries) Add();
        Layout();
        // Padding, rows, and one gap fewer than rows: five entries make two rows, 20 + 300 + 10 =
        // 330.
        float height = 20 + 150.f * s.rows + 10.f * (s.rows - 1);
        EXPECT_BOX(content, 0, 0, 500, height);
        // The columns in use form a block centred in the 480 inside the padding: a lone entry
        // sits in the middle, four or more columns take 470.
        int used = std::min(s.entries, 4);
        // A column takes 110 + 10, less one trailing gap. One column leaves (480 - 110) / 2, so it
        // starts at 195; four take 470 and start at 15.
        float start = 10 + (480 - (120.f * used - 10)) / 2;
        RectTransform* last = dynamic_cast<RectTransform*>(content->GetChild(s.entries - 1));
        // Filling goes row by row, so the fifth entry is back in column 0.
        int col = (s.entries - 1) % 4;
        EXPECT_BOX(last, start + 120.f * col, height - 10 - 150, 110, 150);
    }
}

TEST_F(ContentFitterTest, MinSizeFitUsesTheMinimum) {
    fitter->verticalFit = ContentSizeFitter::FitMode::Unconstrained;
    fitter->horizontalFit = ContentSizeFitter::FitMode::MinSize;
    // Moves both anchors to the left edge so that the size delta is the whole width, no longer an
    // addition to the viewport's.
    content->SetAnchors({0, 1}, {0, 1});
    auto* row = content->gameObject()->AddComponent<HorizontalLayoutGroup>();
    row->spacing = 5;
    for (float min : {30.f, 40.f}) {
        LayoutElement* e = Element(Add());
        e->SetMinWidth(min);
        e->SetPreferredWidth(min * 3);
    }
    Layout();
    // 30 + 40 + 5 = 75 from the minimums; the same row fitted to its preferred size below needs 90
    // + 120 + 5 = 215.
    EXPECT_NEAR(content->rect().width, 75, kEps);
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    Layout();
    EXPECT_NEAR(content->rect().width, 215, kEps);
}

// ---------------------------------------------------------------------------------------------
// Nesting, measurement order, priorities.

TEST_F(LayoutTest, RowInsideColumnIsMeasuredAndPlacedAsOneElement) {
    // The 10 × 10 start size is far too small, so the expected column can only come from measuring
    // upwards through the row.
    RectTransform* column = Panel("Column", {10, 10});
    auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->padding = {8, 8, 4, 4};
    v->spacing = 6;
    v->childForceExpandHeight = false;
    auto* fit = column->gameObject()->AddComponent<ContentSizeFitter>();
    fit->horizontalFit = fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;

    RectTransform* title = Node("Title", column);
    Element(title)->SetPreferredHeight(30);
    RectTransform* row = Node("Row", column);
    auto* h = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    h->padding = {5, 5, 5, 5};
    h->spacing = 10;
    // Turning expansion off keeps the icon at its own 40 next to the taller label instead of
    // stretching it to the row's height.
    h->childForceExpandWidth = h->childForceExpandHeight = false;
    RectTransform* icon = Node("Icon", row);
    Element(icon)->SetPreferredWidth(100);
    Element(icon)->SetPreferredHeight(40);
    RectTransform* label = Node("Label", row);
    Element(label)->SetPreferredWidth(150);
    Element(label)->SetPreferredHeight(60);
    Layout();

    // The row asks for 5 + 100 + 10 + 150 + 5 by 5 + 60 + 5.
    EXPECT_NEAR(LayoutUtility::GetPreferredWidth(*row), 270, kEps);
    EXPECT_NEAR(LayoutUtility::GetPreferredHeight(*row), 70, kEps);
    // The row is the widest child, so the column is 8 + 270 + 8 = 286 wide, and the title is then
    // widened to the same 270.
    EXPECT_BOX(column, 0, 0, 286, 4 + 30 + 6 + 70 + 4);
    EXPECT_BOX(title, 8, 4, 270, 30);
    EXPECT_BOX(row, 8, 40, 270, 70);
    EXPECT_BOX(icon, 5, 5, 100, 40);
    EXPECT_BOX(label, 115, 5, 150, 60);
    // Re-anchored all the way down: the label sits where the sum of the offsets says on screen.
    Rect onScreen = label->worldRect();
    EXPECT_NEAR(onScreen.x, 8 + 115, 0.01f);
    EXPECT_NEAR(onScreen.yMax(), 1920 - 40 - 5, 0.01f);

    // Growing an inner child reflows everything around it in the same pass.
    Element(icon)->SetPreferredHeight(90);
    Layout();
    // The icon is now the tallest: 5 + 90 + 5 = 100 for the row, and 4 + 30 + 6 + 100 + 4 = 144
    // for the column. The label's top does not move, because children sit at the top of the row.
    EXPECT_BOX(row, 8, 40, 270, 100);
    EXPECT_NEAR(column->rect().height, 144, kEps);
    EXPECT_NEAR(label->worldRect().yMax(), 1920 - 40 - 5, 0.01f);
}

// Guards the order of a pass: widths have to be assigned before heights are measured. Measured too
// early, the text would still have the 100 from Node and ask for five lines, 100 high.
TEST_F(LayoutTest, HeightsAreMeasuredAfterWidthsAreGiven) {
    RectTransform* column = Panel("Column", {200, 10});
    auto* v = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    v->childForceExpandHeight = false;
    auto* fit = column->gameObject()->AddComponent<ContentSizeFitter>();
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* text = Node("Text", column);
    text->gameObject()->AddComponent<WrappingElement>()->chars = 50;  // 500 wide on one line
    Layout();
    // 20 glyphs a line at 200: three lines, right in the first pass.
    EXPECT_BOX(text, 0, 0, 200, 60);
    EXPECT_NEAR(column->rect().height, 60, kEps);

    // Passes the fitted height back unchanged so that only the width differs; all 50 glyphs then
    // fit on one line.
    column->SetSizeDelta({500, column->sizeDelta().y});
    Layout();
    EXPECT_BOX(text, 0, 0, 500, 20);
}

TEST_F(LayoutTest, LayoutPropertiesResolveByPriorityThenSize) {
    RectTransform* rt = Node("Item", root);
    auto* graphic = rt->gameObject()->AddComponent<FixedElement>();
    graphic->minW = 10;
    graphic->prefW = 120;
    graphic->prefH = 30;
    // A second element on the same object, also at priority 0, so the two compete on equal terms.
    auto* other = rt->gameObject()->AddComponent<FixedElement>();
    other->prefW = 80;
    other->flexW = 2;
    // Same priority: the largest value wins; unset values stay out.
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinWidth(*rt), 10);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*rt), 120);
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleWidth(*rt), 2);
    // No component provides a height minimum or flexibility, so the -1 values are skipped and the
    // result is 0, not -1.
    EXPECT_FLOAT_EQ(LayoutUtility::GetMinHeight(*rt), 0);
    EXPECT_FLOAT_EQ(LayoutUtility::GetFlexibleHeight(*rt), 0);

    // A LayoutElement outranks the graphics where it has a value, even with a smaller one.
    LayoutElement* e = Element(rt);
    e->SetPreferredWidth(50);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*rt), 50);
    // The LayoutElement has no preferred height, so the question falls through to the graphic's
    // 30. Priority is settled per property, not per component.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredHeight(*rt), 30);
    // The preferred size never drops below the minimum.
    e->SetMinWidth(70);
    // The element's own preferred 50 is raised to its minimum of 70.
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*rt), 70);
    // Disabled, it stops counting.
    e->SetEnabled(false);
    EXPECT_FLOAT_EQ(LayoutUtility::GetPreferredWidth(*rt), 120);
    // With no element providing a value the caller's default comes back; -7 is used because it
    // cannot be mistaken for 0 or the unset -1.
    EXPECT_FLOAT_EQ(LayoutUtility::GetLayoutProperty(*rt, &ILayoutElement::minHeight, -7), -7);
    // Axis 0 is the horizontal one, and the three sizes match what the single getters gave with
    // the LayoutElement out of play.
    LayoutSizes s = LayoutUtility::GetSizes(*rt, 0);
    EXPECT_FLOAT_EQ(s.min, 10);
    EXPECT_FLOAT_EQ(s.preferred, 120);
    EXPECT_FLOAT_EQ(s.flexible, 2);
}

TEST_F(LayoutTest, ForceRebuildPlacesChildrenAtOnce) {
    // Settles the canvas scale at 1 before the list exists. The later rebuild starts at the list,
    // so the world position checked at the end depends on this pass.
    Layout();
    RectTransform* list = Panel("List", {300, 500});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->spacing = 10;
    group->childControlHeight = false;
    group->childForceExpandHeight = false;
    Node("A", list, {100, 50});
    RectTransform* b = Node("B", list, {100, 50});
    LayoutRebuilder::ForceRebuildLayoutImmediate(list);
    // No canvas update runs in between: the rebuild alone has to widen B to 300 and put it at 50 +
    // 10.
    EXPECT_BOX(b, 0, 60, 300, 50);
    EXPECT_NEAR(b->worldRect().yMax(), 1920 - 60, 0.01f);
}

TEST_F(LayoutTest, AspectRatioFitterFitsOrCoversTheParent) {
    RectTransform* frame = Panel("Frame", {400, 200});
    RectTransform* picture = Node("Picture", frame);
    auto* fitter = picture->gameObject()->AddComponent<AspectRatioFitter>();
    fitter->aspectRatio = 1.f;
    fitter->aspectMode = AspectRatioFitter::AspectMode::FitInParent;
    Layout();
    // The ratio is width over height. The largest square inside 400 × 200 is 200 on a side, which
    // leaves 100 to the left and right.
    EXPECT_BOX(picture, 100, 0, 200, 200);
    fitter->aspectMode = AspectRatioFitter::AspectMode::EnvelopeParent;
    Layout();
    // Covering needs a 400 square, so it reaches 100 above and 100 below the frame.
    EXPECT_BOX(picture, 0, -100, 400, 400);
    fitter->aspectMode = AspectRatioFitter::AspectMode::WidthControlsHeight;
    fitter->aspectRatio = 2.f;
    Layout();
    // The 400 width carries over from the covering mode, and 400 / 2 gives the height.
    EXPECT_NEAR(picture->rect().height, 200, kEps);
}

}  // namespace
