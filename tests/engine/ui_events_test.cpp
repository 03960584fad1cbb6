/*
 * Drives the UI through simulated mouse and touch input and checks who receives which call. Every
 * test builds its own objects on a 540 by 960 canvas, feeds input through InputSimulator and steps
 * a frame so that the event system can turn it into enter, press, drag, click and selection. Small
 * probe components record the calls in the fixture's journal as text, which makes order as well as
 * content comparable. Input, pointer and screen settings are static, so the fixture resets them
 * around each test. The groups cover taps and drags, hit-testing, selection, switching the event
 * system off, colliders behind the UI and toggles.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/ColliderPointer.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UIObject.h"
#include "support/WorldFixture.h"

using namespace engine;
using namespace engine::ui;
using Sim = InputSimulator;

namespace {

// A rectangle that catches the pointer and draws nothing.
class Block : public Graphic {
public:
    void BuildDrawCommands(const UIDrawContext&, std::vector<DrawCommand>&) override {}
};

// Writes the pointer calls it gets into the journal as "<object>.<call>".
class Probe : public Behaviour,
              public IPointerEnterHandler,
              public IPointerExitHandler,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IPointerClickHandler {
public:
    // The journal is borrowed, not owned, and has to outlive the component. Several probes can
    // share one, which is how the order between different objects becomes visible.
    explicit Probe(std::vector<std::string>* journal) : journal_(journal) {}
    void OnPointerEnter(PointerEventData&) override { Note("enter"); }
    void OnPointerExit(PointerEventData&) override { Note("exit"); }
    void OnPointerDown(PointerEventData&) override { Note("down"); }
    void OnPointerUp(PointerEventData&) override { Note("up"); }
    void OnPointerClick(PointerEventData& d) override {
        Note("click");
        lastClickCount = d.clickCount;
    }
    int lastClickCount = 0;

private:
    // Entries carry the object's name, so objects whose calls a test tells apart need different
    // names.
    void Note(const char* what) { journal_->push_back(gameObject()->name + "." + what); }
    std::vector<std::string>* journal_;
};

// Takes drags and the wheel and writes them down.
class DragProbe : public Behaviour,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler,
                  public IEndDragHandler,
                  public IScrollHandler {
public:
    explicit DragProbe(std::vector<std::string>* journal) : journal_(journal) {}
    void OnInitializePotentialDrag(PointerEventData&) override { Note("init"); }
    void OnBeginDrag(PointerEventData& d) override {
        Note("begin");
        beganAt = d.position;
    }
    // Counted instead of written down, because the number of drag calls depends on how many frames
    // the movement takes.
    void OnDrag(PointerEventData&) override { ++drags; }
    void OnEndDrag(PointerEventData&) override { Note("end"); }
    void OnScroll(PointerEventData& d) override {
        Note("scroll");
        wheel = d.scrollDelta;
    }
    int drags = 0;
    Vector2 beganAt{};
    Vector2 wheel{};

private:
    void Note(const char* what) { journal_->push_back(gameObject()->name + "." + what); }
    std::vector<std::string>* journal_;
};

// A list tile that lets its scroll view scroll and still hears when the drag ends.
class Tile : public Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    void OnBeginDrag(PointerEventData& d) override {
        // The tile handles drags itself, so the scroll view above it does not get them unless they
        // are passed on. The search has to begin above this object: if it included the tile, the
        // call would come back here without end.
        ExecuteEvents::ExecuteInParents<IBeginDragHandler>(gameObject(), [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
    }
    void OnDrag(PointerEventData& d) override {
        ExecuteEvents::ExecuteInParents<IDragHandler>(gameObject(), [&](IDragHandler& h) { h.OnDrag(d); });
    }
    void OnEndDrag(PointerEventData& d) override {
        ExecuteEvents::ExecuteInParents<IEndDragHandler>(gameObject(), [&](IEndDragHandler& h) { h.OnEndDrag(d); });
        // Counted after the call has been passed on, so the scroll view has ended its drag by the
        // time the tile notes it.
        ++ends;
    }
    int ends = 0;
};

// Draws nothing in the world; a place in the draw order for a collider.
class StubRenderer : public Renderer {
public:
    Rect worldBounds() const override {
        Vector3 p = transform()->position();
        // A square of 100 units centred on the object, whatever its scale or collider size.
        return {p.x - 50, p.y - 50, 100, 100};
    }
    void BuildDrawCommands(const Camera&, RenderContext&, std::vector<DrawCommand>&) override {}
};

class MouseDownLog : public Behaviour {
public:
    void OnMouseDown() override { ++downs; }
    int downs = 0;
};

// A 540 × 960 screen, one canvas in pixels, an event system (the frame runs it).
class UiEventsTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        // Buttons or fingers still held from an earlier test would otherwise be taken as part of
        // the first gesture.
        Input::Reset();
        ColliderPointer::Reset();
        Screen::width = 540;
        Screen::height = 960;
        // Set again for each test because the drag threshold depends on it and some tests change
        // it.
        Screen::dpi = 96;
        canvas = NewCanvas("Canvas", 0);
        es = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
        // Runs a first frame with the canvas and the event system in place before a test adds its
        // own objects.
        Step();
    }
    void TearDown() override {
        Input::Reset();
        ColliderPointer::Reset();
    }

    Canvas* NewCanvas(const std::string& name, int order) {
        GameObject* go = CreateUI(name);
        auto* c = go->AddComponent<Canvas>();
        c->sortingOrder = order;
        return c;
    }
    // Parent for objects on the main canvas. Positions given to Box are then screen pixels from
    // the lower-left corner.
    Transform* root() { return canvas->transform(); }

    // A UI object with a Block whose lower-left corner sits at (r.x, r.y) from its parent's
    // lower-left corner (from its top-left corner with kTop).
    static constexpr Vector2 kBottom{0, 0};
    static constexpr Vector2 kTop{0, 1};
    GameObject* Box(const std::string& name, Transform* parent, Rect r, bool graphic = true, Vector2 anchor = kBottom) {
        GameObject* go = CreateUI(name, parent);
        RectTransform* rt = RectOf(go);
        // Both anchors on one point make the size independent of the parent, so the size delta set
        // below is the size itself. With the pivot at the lower-left corner, the anchored position
        // is that corner. Under kTop, y counts upwards from the parent's top edge: {0, -300, 540,
        // 300} fills the top 300 pixels.
        rt->SetAnchors(anchor, anchor);
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({r.width, r.height});
        rt->SetAnchoredPosition({r.x, r.y});
        // Without a graphic the object is a plain container that the pointer cannot hit by itself.
        if (graphic) go->AddComponent<Block>();
        return go;
    }
    Button* NewButton(const std::string& name, Transform* parent, Rect r, int* clicks, Vector2 anchor = kBottom) {
        GameObject* go = Box(name, parent, r, true, anchor);
        auto* b = go->AddComponent<Button>();
        // The listener keeps the pointer, so the counter must live as long as the button. Null
        // means that the test does not count clicks.
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // A scroll view at `r` with a content pinned at its top left: as wide as the view (three
    // times as wide when it scrolls sideways) and `contentHeight` tall.
    ScrollRect* NewScroll(const std::string& name, Transform* parent, Rect r, float contentHeight, bool h, bool v,
                          Vector2 anchor = kBottom) {
        GameObject* view = Box(name, parent, r, true, anchor);
        // Clips drawing and hits to the view, since the content is usually taller or wider than
        // it.
        view->AddComponent<RectMask2D>();
        auto* sr = view->AddComponent<ScrollRect>();
        GameObject* content = CreateUI(name + "Content", view->transform());
        RectTransform* c = RectOf(content);
        // Pinned to the top left, the content starts at offset 0. Dragging up makes its y grow,
        // and dragging left makes its x negative, which is what the tests read.
        c->SetAnchors({0, 1}, {0, 1});
        c->SetPivot({0, 1});
        c->SetSizeDelta({h ? r.width * 3 : r.width, contentHeight});
        c->SetAnchoredPosition({0, 0});
        sr->content = c;
        sr->horizontal = h;
        sr->vertical = v;
        return sr;
    }

    // Press and release get a frame each, so that both are seen as separate events.
    void Tap(Vector2 p) {
        Sim::Press(p);
        Step();
        Sim::Release(p);
        Step();
    }
    // Press, move in `steps` equal steps (a frame each), release.
    void MouseDrag(Vector2 from, Vector2 to, int steps = 5) {
        Sim::Press(from);
        Step();
        for (int i = 1; i <= steps; ++i) {
            // The last step lands on `to`. With five steps from 0 to 100 the pointer is seen at
            // 20, 40, 60, 80 and 100.
            Sim::MoveTo(Vector2::Lerp(from, to, static_cast<float>(i) / steps));
            Step();
        }
        Sim::Release(to);
        Step();
    }

    Canvas* canvas = nullptr;
    EventSystem* es = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Taps and drags

TEST_F(UiEventsTest, TapOnAButtonClicksItOnceWithTheCallsInOrder) {
    int clicks = 0;
    Button* b = NewButton("Button", root(), {100, 100, 200, 100}, &clicks);
    b->gameObject()->AddComponent<Probe>(&journal);
    // Lets the new objects take part in a frame before input arrives. The other tests do the same
    // after building their objects.
    Step();
    Tap({150, 150});
    EXPECT_EQ(clicks, 1);
    // Enter comes before down because the pointer first has to arrive on the object, and click
    // comes after up because it depends on where the release happened.
    EXPECT_EQ(journal, (std::vector<std::string>{"Button.enter", "Button.down", "Button.up", "Button.click"}));
    EXPECT_EQ(es->currentSelectedGameObject(), b->gameObject());

    // A touch is a tap too.
    Sim::TouchTap(7, {150, 150});
    Step(2);
    EXPECT_EQ(clicks, 2);
}

struct ThresholdCase {
    float dpi;
    float move;
    bool clicks;
};
// GoogleTest finds this by argument type and uses it to describe the parameter in its output. It
// has to stay in the same namespace as the struct to be found.
void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.move << " px at " << c.dpi << " dpi"; }

class DragThresholdTest : public UiEventsTest, public ::testing::WithParamInterface<ThresholdCase> {};

TEST_P(DragThresholdTest, APressThatMovesPastTheThresholdIsADragNotAClick) {
    const ThresholdCase& c = GetParam();
    // Overrides the 96 dpi of SetUp before any input is sent.
    Screen::dpi = c.dpi;
    int clicks = 0;
    ScrollRect* scroll = NewScroll("List", root(), {0, 0, 540, 960}, 3000, false, true);
    // The button fills the top of the list, from y = 660 to 960. Even the longest move, from 800
    // to 840, ends on it, so a missing click can be put down to the threshold and not to a release
    // elsewhere.
    NewButton("Button", scroll->content->transform(), {0, -300, 540, 300}, &clicks, kTop);
    auto* probe = scroll->gameObject()->AddComponent<DragProbe>(&journal);
    Step();
    MouseDrag({200, 800}, {200, 800 + c.move}, 3);
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
    // Click and drag exclude each other: exactly one of the two must have happened.
    EXPECT_EQ(probe->drags > 0, !c.clicks);
}

// At 96 dpi the limit lies between 9 and 10 pixels, with 10 already a drag. At 192 dpi 15 pixels
// still make a click, which would fail if the limit were a fixed number of pixels.
INSTANTIATE_TEST_SUITE_P(Moves, DragThresholdTest,
                         ::testing::Values(ThresholdCase{96, 0, true}, ThresholdCase{96, 9, true},
                                           ThresholdCase{96, 10, false}, ThresholdCase{96, 40, false},
                                           // On a denser screen the same distance is a smaller movement.
                                           ThresholdCase{192, 15, true}, ThresholdCase{192, 25, false}));

TEST_F(UiEventsTest, ReleasingAwayFromTheButtonDoesNotClickButReleasesIt) {
    int clicks = 0;
    Button* b = NewButton("Button", root(), {100, 100, 100, 100}, &clicks);
    b->gameObject()->AddComponent<Probe>(&journal);
    Step();
    // The first of five steps goes to (200, 240), above the button's top edge at 200, so exit is
    // reported well before the release.
    MouseDrag({150, 150}, {400, 600});
    EXPECT_EQ(clicks, 0);
    // The up call goes to the object that was pressed, wherever the pointer is by then. Without it
    // the button would stay pressed.
    EXPECT_EQ(journal, (std::vector<std::string>{"Button.enter", "Button.down", "Button.exit", "Button.up"}));
    EXPECT_FALSE(b->isPointerDown());
}

TEST_F(UiEventsTest, ADragThatStartsOnAButtonInsideAScrollViewScrollsTheView) {
    int clicks = 0;
    ScrollRect* scroll = NewScroll("List", root(), {0, 0, 540, 960}, 3000, false, true);
    Button* b = NewButton("Button", scroll->content->transform(), {0, -300, 540, 300}, &clicks, kTop);
    // Without a fade the tint takes its new value at once and can be compared after a single
    // frame.
    b->colors.fadeDuration = 0;
    Step();

    Sim::Press({200, 800});
    Step();
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_EQ(b->targetGraphic->tint, b->colors.pressedColor);
    // The first move, to 820, is already past the threshold and begins the drag. The list counts
    // from there, so the content moves by 80 although the pointer has travelled 100 since the
    // press.
    for (int y = 820; y <= 900; y += 20) {
        Sim::MoveTo({200, static_cast<float>(y)});
        Step();
    }
    // The drag took the gesture: the button shows it is no longer pressed and the list follows.
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_NE(b->currentSelectionState(), Selectable::SelectionState::Pressed);
    EXPECT_NE(b->targetGraphic->tint, b->colors.pressedColor);
    float moved = scroll->content->anchoredPosition().y;
    EXPECT_NEAR(moved, 900 - 820, 0.01f);  // from where the drag began
    Sim::Release({200, 900});
    Step();
    // The pointer is still over the button's old place when released, but a press that became a
    // drag gives no click.
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(UiEventsTest, ATileThatPassesItsDragOnScrollsTheViewAndHearsTheEnd) {
    ScrollRect* scroll = NewScroll("Tray", root(), {0, 0, 540, 200}, 200, true, false);
    GameObject* tileGo = Box("Tile", scroll->content->transform(), {0, -200, 150, 200}, true, kTop);
    auto* tile = tileGo->AddComponent<Tile>();
    // With inertia the content would coast on after the release and the final position could not
    // be predicted this simply.
    scroll->inertia = false;
    Step();
    MouseDrag({100, 100}, {20, 100}, 4);
    // Four steps of 20 take the pointer from 100 to 80, 60, 40 and 20. The drag begins at 80, so
    // the content follows the remaining 60 to the left.
    EXPECT_NEAR(scroll->content->anchoredPosition().x, -(80 - 20), 0.5f);
    // The tile hears the end once, and the view below has stopped dragging too, so both got the
    // same call.
    EXPECT_EQ(tile->ends, 1);
    EXPECT_FALSE(scroll->isDragging());
}

struct NestedCase {
    const char* name;
    Vector2 move;
    bool outerMoves;
    bool innerMoves;
};
void PrintTo(const NestedCase& c, std::ostream* os) { *os << c.name; }

class NestedScrollTest : public UiEventsTest, public ::testing::WithParamInterface<NestedCase> {};

TEST_P(NestedScrollTest, ADragAlongTheOtherAxisGoesToTheOuterView) {
    const NestedCase& c = GetParam();
    ScrollRect* outer = NewScroll("Outer", root(), {0, 0, 540, 960}, 3000, false, true);
    // The inner strip is as tall as its content and scrolls sideways, while the outer view scrolls
    // up and down. It lies between y = 560 and 860 on the screen, which is why the drag can start
    // at 700.
    ScrollRect* inner = NewScroll("Inner", outer->content->transform(), {0, -400, 540, 300}, 300, true, false, kTop);
    // Both contents start at their limit. Without bounds, drags in the direction where there is
    // nothing left to scroll, down and right here, still leave an offset that can be compared with
    // zero.
    outer->movementType = inner->movementType = ScrollRect::MovementType::Unrestricted;
    Step();
    Vector2 from{270, 700};  // inside the inner strip
    MouseDrag(from, from + c.move, 6);
    EXPECT_EQ(outer->content->anchoredPosition().y != 0, c.outerMoves) << c.name;
    EXPECT_EQ(inner->content->anchoredPosition().x != 0, c.innerMoves) << c.name;
}

// Each movement has a small part along the other axis, so the choice has to follow the larger
// part. The last argument names the cases; GoogleTest needs these names to be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Directions, NestedScrollTest,
                         ::testing::Values(NestedCase{"up", {20, 150}, true, false},
                                           NestedCase{"down", {-10, -120}, true, false},
                                           NestedCase{"left", {-150, 30}, false, true},
                                           NestedCase{"right", {120, -40}, false, true}),
                         [](const ::testing::TestParamInfo<NestedCase>& info) { return std::string(info.param.name); });

TEST_F(UiEventsTest, EnterAndExitFollowTheMouseAcrossTheHierarchy) {
    GameObject* panel = Box("Panel", root(), {0, 0, 300, 300});
    Box("A", panel->transform(), {0, 0, 100, 100})->AddComponent<Probe>(&journal);
    Box("B", panel->transform(), {150, 0, 100, 100})->AddComponent<Probe>(&journal);
    panel->AddComponent<Probe>(&journal);
    Step();
    // The stops are on A, on B, on the bare panel and outside everything. Moving from A to B
    // leaves the panel entered, since it is the parent of both, so it has a single enter and a
    // single exit.
    for (Vector2 p : {Vector2{50, 50}, Vector2{200, 50}, Vector2{200, 200}, Vector2{500, 500}}) {
        Sim::MoveTo(p);
        Step();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"A.enter", "Panel.enter", "A.exit", "B.enter", "B.exit",
                                                 "Panel.exit"}));
}

TEST_F(UiEventsTest, QuickSecondTapCountsAsADoubleClick) {
    Button* b = NewButton("Button", root(), {0, 0, 100, 100}, nullptr);
    auto* probe = b->gameObject()->AddComponent<Probe>(&journal);
    Step();
    Tap({50, 50});
    EXPECT_EQ(probe->lastClickCount, 1);
    Tap({50, 50});
    EXPECT_EQ(probe->lastClickCount, 2);
    // Thirty frames are long enough for the next tap to count as a new first click, whereas the
    // tap before followed at once.
    Step(30);
    Tap({50, 50});
    EXPECT_EQ(probe->lastClickCount, 1);
}

TEST_F(UiEventsTest, FingersArePointersOfTheirOwn) {
    int left = 0, right = 0;
    NewButton("Left", root(), {0, 0, 200, 200}, &left);
    NewButton("Right", root(), {300, 0, 200, 200}, &right);
    Step();
    // Both fingers go down in the same frame and come up in the same frame. Each has to keep its
    // own pressed object, or one click would be lost or go to the wrong button.
    Sim::TouchDown(1, {100, 100});
    Sim::TouchDown(2, {400, 100});
    Step();
    Sim::TouchUp(1, {100, 100});
    Sim::TouchUp(2, {400, 100});
    Step();
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);

    // A cancelled touch (the system took the screen) never clicks.
    Sim::TouchDown(3, {100, 100});
    Step();
    // The finger is still over the button, so it is the cancel and not the position that prevents
    // the click.
    Sim::TouchCancel(3, {100, 100});
    Step();
    EXPECT_EQ(left, 1);
}

TEST_F(UiEventsTest, ATappedButtonDoesNotStayHighlightedAfterTheFingerLifts) {
    Button* b = NewButton("Button", root(), {0, 0, 200, 200}, nullptr);
    Step();
    Sim::TouchTap(1, {100, 100});
    Step(3);
    // A finger that has lifted is nowhere. Without an exit at that point the button would stay
    // highlighted with no pointer on it.
    EXPECT_FALSE(b->isPointerInside());
    // The mouse moving again hovers as usual.
    Sim::MoveTo({120, 100});
    Step();
    EXPECT_TRUE(b->isPointerInside());
}

// ---------------------------------------------------------------------------------------------
// What the pointer hits

TEST_F(UiEventsTest, IsPointerOverGameObjectForTheMouseAndEachFinger) {
    Box("Panel", root(), {0, 0, 200, 200});
    Box("Label", root(), {300, 0, 200, 200})->GetComponent<Block>()->raycastTarget = false;
    GameObject* ghost = Box("Ghost", root(), {0, 500, 200, 200});
    // Switches off hits for everything in the group, though the block inside is still a raycast
    // target.
    ghost->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    GameObject* clear = Box("ClearHitArea", root(), {300, 500, 200, 200});
    // A fully transparent graphic still catches the pointer. Hits depend on the raycast settings
    // and not on what can be seen.
    clear->GetComponent<Block>()->color = Color::clear();
    Step();

    struct Case {
        Vector2 at;
        bool over;
    };
    for (Case c : {Case{{100, 100}, true}, Case{{400, 100}, false}, Case{{100, 600}, false}, Case{{400, 600}, true},
                   Case{{270, 900}, false}}) {
        // Adds the position to a failure message, since all cases share the same check.
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        Sim::MoveTo(c.at);
        Step();
        EXPECT_EQ(es->IsPointerOverGameObject(), c.over);
    }

    Sim::TouchDown(4, {100, 100});
    Sim::TouchDown(5, {270, 900});
    Step();
    // The argument is the finger's id. Each finger is judged at its own position, independent of
    // the mouse, which was last over an empty spot.
    EXPECT_TRUE(es->IsPointerOverGameObject(4));
    EXPECT_FALSE(es->IsPointerOverGameObject(5));
    EXPECT_FALSE(es->IsPointerOverGameObject(6));  // no such finger
}

TEST_F(UiEventsTest, RaycastAllListsHitsTopFirstAcrossCanvases) {
    // Created first but sorted above.
    Canvas* top = NewCanvas("Top", 5);
    Box("TopBox", top->transform(), {0, 0, 300, 300});
    GameObject* parent = Box("Parent", root(), {0, 0, 300, 300});
    Box("Child", parent->transform(), {0, 0, 100, 100});
    Box("LaterSibling", root(), {0, 0, 50, 50});
    // A nested canvas with its own sorting, below everything else.
    GameObject* nestedGo = Box("Nested", top->transform(), {0, 0, 200, 200}, false);
    auto* nested = nestedGo->AddComponent<Canvas>();
    nested->overrideSorting = true;
    nested->sortingOrder = -10;
    Box("UnderAll", nestedGo->transform(), {0, 0, 200, 200});
    Step();

    std::vector<std::string> names;
    for (auto& hit : EventSystem::RaycastAll({20, 20})) names.push_back(hit.gameObject->name);
    // The order is sorting order first, so the canvas with 5 leads and the nested one with -10
    // comes last although it sits inside the top canvas. Within a canvas, later drawn is higher:
    // the later sibling is above the earlier branch, and a child is above its parent.
    EXPECT_EQ(names, (std::vector<std::string>{"TopBox", "LaterSibling", "Child", "Parent", "UnderAll"}));

    // A canvas whose raycaster is switched off is not hit at all.
    top->gameObject()->AddComponent<GraphicRaycaster>()->SetEnabled(false);
    names.clear();
    for (auto& hit : EventSystem::RaycastAll({20, 20})) names.push_back(hit.gameObject->name);
    // The nested canvas stays hit even though its parent canvas is switched off for the pointer,
    // because it is tested as a canvas of its own.
    EXPECT_EQ(names, (std::vector<std::string>{"LaterSibling", "Child", "Parent", "UnderAll"}));
}

TEST_F(UiEventsTest, MasksClipWhatThePointerCanHit) {
    GameObject* rectMask = Box("RectMask", root(), {0, 0, 100, 100}, false);
    rectMask->AddComponent<RectMask2D>();
    // Reaches from x = 50 to 250 while the mask ends at 100. The point at 75 lies in both, the one
    // at 150 in the box but outside the mask.
    Box("Clipped", rectMask->transform(), {50, 0, 200, 100});
    GameObject* mask = Box("Mask", root(), {0, 300, 100, 100});
    mask->AddComponent<Mask>();
    Box("Masked", mask->transform(), {50, 0, 200, 100});
    Step();
    auto topName = [](Vector2 p) {
        // An empty result is turned into a dash, so that front() is not called on an empty list
        // and a miss can be compared like a name.
        auto hits = EventSystem::RaycastAll(p);
        return hits.empty() ? std::string("-") : hits.front().gameObject->name;
    };
    EXPECT_EQ(topName({75, 50}), "Clipped");
    EXPECT_EQ(topName({150, 50}), "-");
    EXPECT_EQ(topName({75, 350}), "Masked");
    EXPECT_EQ(topName({150, 350}), "-");
}

TEST_F(UiEventsTest, AButtonUnderANonInteractableGroupDoesNotRespondAndLooksDisabled) {
    int clicks = 0;
    GameObject* panel = Box("Panel", root(), {0, 0, 400, 400}, false);
    auto* group = panel->AddComponent<CanvasGroup>();
    // The button's own setting is left alone. It has to look at the groups above it to know that
    // it is disabled.
    group->interactable = false;
    Button* b = NewButton("Button", panel->transform(), {0, 0, 200, 200}, &clicks);
    b->colors.fadeDuration = 0;
    Step();
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Disabled);
    EXPECT_EQ(b->targetGraphic->tint, b->colors.disabledColor);
    Tap({100, 100});
    EXPECT_EQ(clicks, 0);
    // A press on a disabled control does not select it either.
    EXPECT_NE(es->currentSelectedGameObject(), b->gameObject());
    // It still covers what is behind it.
    Sim::MoveTo({100, 100});
    Step();
    EXPECT_TRUE(es->IsPointerOverGameObject());

    group->interactable = true;
    Step();
    // The look is refreshed within a frame of the group's change, without any pointer event on the
    // button.
    EXPECT_NE(b->targetGraphic->tint, b->colors.disabledColor);
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventsTest, AGroupThatDoesNotBlockRaycastsLetsThePointerThrough) {
    int clicks = 0;
    NewButton("Button", root(), {0, 0, 200, 200}, &clicks);
    // Drawn after the button and covering the whole screen, it would take the tap if its group did
    // not let the pointer through.
    GameObject* overlay = Box("Overlay", root(), {0, 0, 540, 960});
    overlay->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    Step();
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventsTest, NothingUnderAPopupBackdropReacts) {
    int clicks = 0;
    NewButton("Button", root(), {0, 0, 540, 200}, &clicks);
    ScrollRect* list = NewScroll("List", root(), {0, 200, 540, 760}, 3000, false, true);
    Canvas* popupCanvas = NewCanvas("PopupCanvas", 10);
    GameObject* popup = Box("Popup", popupCanvas->transform(), {0, 0, 540, 960});  // the backdrop
    int popupClicks = 0;
    NewButton("Ok", popup->transform(), {200, 400, 140, 80}, &popupClicks);
    Step();

    // Tries the three ways in which something behind the backdrop could react: a tap on the
    // button, a drag over the list and the wheel over the list.
    Tap({100, 100});
    MouseDrag({270, 600}, {270, 800});
    Sim::MoveTo({270, 600});
    Sim::Scroll({0, -3});
    Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(list->content->anchoredPosition().y, 0);
    // The backdrop takes the press and is not a control, so nothing becomes selected.
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);

    Tap({270, 440});
    EXPECT_EQ(popupClicks, 1);

    // Hit-testing one tree, as a scene manager does.
    EXPECT_TRUE(EventSystem::IsTopmostInside(popup, {100, 100}));
    // The button lies under this point but is covered by the popup. IsTopmostInside looks at the
    // uppermost hit of all, while IsInside just asks whether the tree is hit at all.
    EXPECT_FALSE(EventSystem::IsTopmostInside(canvas->gameObject(), {100, 100}));
    EXPECT_TRUE(EventSystem::IsInside(canvas->gameObject(), {100, 100}));
    auto within = EventSystem::RaycastWithin(canvas->gameObject(), {100, 100});
    // The list begins at y = 200, so the button is the single hit in this tree. The assertion also
    // keeps front() from being called on an empty result.
    ASSERT_EQ(within.size(), 1u);
    EXPECT_EQ(within.front().gameObject->name, "Button");

    // With the popup gone the screen works again.
    popup->SetActive(false);
    Tap({100, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiEventsTest, APopupDrawnLaterInTheSameCanvasCoversWhatIsBehind) {
    int clicks = 0;
    NewButton("Button", root(), {0, 0, 200, 200}, &clicks);
    Box("Backdrop", root(), {0, 0, 540, 960});
    Step();
    Tap({100, 100});
    EXPECT_EQ(clicks, 0);
}

// ---------------------------------------------------------------------------------------------
// Selection, the switch, the world below

TEST_F(UiEventsTest, APressSelectsTheControlAndAPressElsewhereClearsTheSelection) {
    Button* a = NewButton("A", root(), {0, 0, 100, 100}, nullptr);
    Button* b = NewButton("B", root(), {200, 0, 100, 100}, nullptr);
    Box("Plain", root(), {0, 500, 100, 100});
    Step();
    Tap({50, 50});
    EXPECT_EQ(es->currentSelectedGameObject(), a->gameObject());
    Tap({250, 50});
    EXPECT_EQ(es->currentSelectedGameObject(), b->gameObject());
    // A lost both the selection and the mouse, so it goes all the way back to Normal.
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Normal);
    Tap({50, 550});
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);

    // The selected object is known in the frame of the press, before any Update reads it.
    GameObject* seen = nullptr;
    auto* watcher = GameObject::Create("Watcher")->AddComponent<testing_support::Recorder>(&journal);
    // The lambda holds a reference to a local variable and runs in each frame that follows, so the
    // variable has to stay in scope until the last Step of the test.
    watcher->onUpdate = [&] {
        if (Input::GetMouseButtonDown(0)) seen = es->currentSelectedGameObject();
    };
    Sim::Press({250, 50});
    Step();
    EXPECT_EQ(seen, b->gameObject());
    Sim::Release({250, 50});
    Step();

    es->SetSelectedGameObject(a->gameObject());
    // Selecting by code changes the look of both buttons immediately, with no frame in between.
    // Selected shows on A although the mouse is over B.
    EXPECT_EQ(a->currentSelectionState(), Selectable::SelectionState::Selected);
    EXPECT_EQ(b->currentSelectionState(), Selectable::SelectionState::Highlighted);  // the mouse is on it
}

TEST_F(UiEventsTest, ASwitchedOffEventSystemIgnoresInputAndEndsTheGestureCleanly) {
    int clicks = 0;
    ScrollRect* list = NewScroll("List", root(), {0, 0, 540, 960}, 3000, false, true);
    list->gameObject()->AddComponent<DragProbe>(&journal);
    Button* b = NewButton("Button", list->content->transform(), {0, -300, 540, 300}, &clicks, kTop);
    Step();

    es->SetEnabled(false);
    Tap({200, 800});
    EXPECT_EQ(clicks, 0);
    // Switching off does not clear the current event system. Code that reaches it through
    // current() can still find it and enable it again.
    EXPECT_EQ(EventSystem::current(), es);  // still the one to switch back on

    es->SetEnabled(true);
    Tap({200, 800});
    EXPECT_EQ(clicks, 1);

    // Switched off in the middle of a drag: the drag ends, the press lets go.
    journal.clear();
    Sim::Press({200, 700});
    Step();
    Sim::MoveTo({200, 760});
    Step();
    // A fatal check, because everything after it is about breaking off a drag that is really under
    // way.
    ASSERT_TRUE(list->isDragging());
    es->SetEnabled(false);
    // These checks come before the next Step: SetEnabled itself has to end the drag, release the
    // button and clear the selection, since no update will run to do it later.
    EXPECT_FALSE(list->isDragging());
    EXPECT_FALSE(b->isPointerDown());
    EXPECT_EQ(journal, (std::vector<std::string>{"List.init", "List.begin", "List.end"}));
    EXPECT_EQ(es->currentSelectedGameObject(), nullptr);
    // Remembers where the list stood. Neither the moves while switched off nor those after
    // switching on with the old press may change it.
    float y = list->content->anchoredPosition().y;
    Sim::MoveTo({200, 900});
    Step();
    EXPECT_EQ(list->content->anchoredPosition().y, y);

    // Back on with the button still held: the old gesture is over, nothing happens until the
    // next press.
    es->SetEnabled(true);
    Step();
    Sim::MoveTo({200, 700});
    Step();
    // The release belongs to the press that was broken off. It must not count as a click, even
    // though it happens over the button.
    Sim::Release({200, 700});
    Step();
    EXPECT_EQ(list->content->anchoredPosition().y, y);
    EXPECT_EQ(clicks, 1);
    // A fresh press works again, so the old gesture has left nothing behind that blocks the
    // pointer.
    Tap({200, 700});
    EXPECT_EQ(clicks, 2);
}

TEST_F(UiEventsTest, AClickHandlerMaySwitchTheEventSystemOffOrDestroyItsButton) {
    Button* opener = NewButton("Opener", root(), {0, 0, 100, 100}, nullptr);
    // Runs inside the event system's own handling of the click, which then has to finish with
    // itself switched off.
    opener->onClick.AddListener([this] { es->SetEnabled(false); });
    Button* closer = NewButton("Closer", root(), {200, 0, 100, 100}, nullptr);
    closer->onClick.AddListener([closer] { Destroy(closer->gameObject()); });
    Step();
    Tap({50, 50});
    EXPECT_FALSE(es->enabled());
    es->SetEnabled(true);
    Tap({250, 50});
    // Aimed at the place of the destroyed button. The event system must not hold on to the old
    // object as pressed, hovered or selected.
    Tap({250, 50});
    Step();
    EXPECT_EQ(EventSystem::RaycastAll({250, 50}).size(), 0u);
}

TEST_F(UiEventsTest, CollidersDoNotGetAPressThatLandsOnTheUI) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    // Half the view's height, so 960 world units span the 960 pixels of the screen and one unit is
    // one pixel.
    cam->AddComponent<Camera>()->orthographicSize = 480;
    // A world piece covering the whole middle of the screen.
    GameObject* piece = GameObject::Create("Piece");
    piece->AddComponent<StubRenderer>();
    // Centred on the screen, the piece covers y = 280 to 680. The tray lies over its lowest 100
    // pixels, so 330 hits both and 480 just the piece.
    piece->AddComponent<BoxCollider2D>()->size = {540, 400};
    auto* log = piece->AddComponent<MouseDownLog>();
    Box("Tray", root(), {0, 280, 540, 100});
    Step();

    Tap({270, 330});  // on the tray, over the piece
    EXPECT_EQ(log->downs, 0);
    Tap({270, 480});  // on the piece only
    EXPECT_EQ(log->downs, 1);
    // Switched off (a scene transition), the UI still covers the world.
    es->SetEnabled(false);
    Tap({270, 330});
    // The count stays at 1: the disabled event system does not react itself, but its graphics
    // still keep the press from the collider behind them.
    EXPECT_EQ(log->downs, 1);
}

// ---------------------------------------------------------------------------------------------
// Toggles

class ToggleTest : public UiEventsTest {
protected:
    Toggle* NewToggle(const std::string& name, float x, ToggleGroup* group, bool on) {
        GameObject* go = Box(name, root(), {x, 0, 100, 100});
        auto* t = go->AddComponent<Toggle>();
        // The checkmark is a child in the middle of the toggle and catches the pointer as well. A
        // tap at the centre lands on it first and has to find its way up to the toggle.
        t->graphic = Box(name + "Check", go->transform(), {25, 25, 50, 50})->GetComponent<Block>();
        t->SetIsOnWithoutNotify(on);
        if (group) t->SetGroup(group);
        // Added last, so that setting the start state and joining the group leave no entries. The
        // name is captured by copy, because the parameter is a reference that may not outlive this
        // call.
        t->onValueChanged.AddListener([this, name](bool v) { journal.push_back(name + (v ? ".on" : ".off")); });
        return t;
    }
    static bool Shown(Toggle* t) { return t->graphic->enabled(); }
};

TEST_F(ToggleTest, ATapFlipsAToggleAndItsCheckmark) {
    Toggle* t = NewToggle("T", 0, nullptr, false);
    Step();
    EXPECT_FALSE(Shown(t));
    Tap({50, 50});
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(Shown(t));
    Tap({50, 50});
    EXPECT_FALSE(t->isOn());
    EXPECT_FALSE(Shown(t));
    EXPECT_EQ(journal, (std::vector<std::string>{"T.on", "T.off"}));

    t->SetIsOnWithoutNotify(true);
    // The silent setter still changes the value and the checkmark; it just leaves out the
    // listeners.
    EXPECT_TRUE(t->isOn());
    EXPECT_TRUE(Shown(t));
    t->SetIsOn(true);  // no change, no call
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(ToggleTest, AGroupKeepsOneToggleOn) {
    GameObject* tabs = CreateUI("Tabs", root());
    auto* group = tabs->AddComponent<ToggleGroup>();
    Toggle* a = NewToggle("A", 0, group, true);
    Toggle* b = NewToggle("B", 150, group, false);
    Toggle* c = NewToggle("C", 300, group, false);
    Step();

    Tap({200, 50});
    // The old toggle reports off before the new one reports on, so a listener does not hear of two
    // being on.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.off", "B.on"}));
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(a->isOn());
    EXPECT_FALSE(Shown(a));

    // The one that is on stays on when tapped again.
    journal.clear();
    Tap({200, 50});
    EXPECT_TRUE(b->isOn());
    EXPECT_TRUE(journal.empty());

    // Switching on by code switches the others off, and tells them.
    c->SetIsOn(true);
    EXPECT_EQ(journal, (std::vector<std::string>{"B.off", "C.on"}));
    // Exactly the one switched on last may be in the list.
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{c});

    // Without notifying, nobody hears, but the group stays valid.
    journal.clear();
    a->SetIsOnWithoutNotify(true);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{a});
}

TEST_F(ToggleTest, AGroupThatAllowsSwitchOffCanHaveNoneOn) {
    GameObject* tabs = CreateUI("Tabs", root());
    auto* group = tabs->AddComponent<ToggleGroup>();
    // Set before the toggles are added and before the first frame, so the group does not force one
    // on.
    group->allowSwitchOff = true;
    Toggle* a = NewToggle("A", 0, group, true);
    NewToggle("B", 150, group, false);
    Step();
    Tap({50, 50});
    EXPECT_FALSE(a->isOn());
    // Tapping the toggle that is on switches it off here, whereas the default group keeps it on.
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, AGroupStartingWithNoneOnSwitchesTheFirstOn) {
    GameObject* tabs = CreateUI("Tabs", root());
    auto* group = tabs->AddComponent<ToggleGroup>();
    Toggle* a = NewToggle("A", 0, group, false);
    Toggle* b = NewToggle("B", 150, group, false);
    Step();
    // The first frame is when the group enforces its rule. It picks the toggle added first.
    EXPECT_TRUE(a->isOn());
    EXPECT_FALSE(b->isOn());
    // The forced switch is reported like any other change, so listeners learn of the starting
    // state.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.on"}));
}

TEST_F(ToggleTest, ANonInteractableToggleIgnoresTaps) {
    Toggle* t = NewToggle("T", 0, nullptr, false);
    // Set on the toggle itself, without a group above it.
    t->interactable = false;
    Step();
    Tap({50, 50});
    EXPECT_FALSE(t->isOn());
}

}  // namespace
