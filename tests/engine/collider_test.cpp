#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Screen.h"
#include "engine/input/BoxCollider2D.h"
#include "engine/input/ColliderPointer.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/input/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "support/WorldFixture.h"

using namespace engine;
using Sim = InputSimulator;
using Journal = std::vector<std::string>;

namespace {

// Draws nothing; it only has a place in the draw order and a size.
class StubRenderer : public Renderer {
public:
    Rect localRect{-0.5f, -0.5f, 1, 1};
    Rect worldBounds() const override {
        Vector3 p = transform()->position();
        return {p.x + localRect.x, p.y + localRect.y, localRect.width, localRect.height};
    }
    void BuildDrawCommands(const Camera&, RenderContext&, std::vector<DrawCommand>&) override {}
};

// Writes the pointer calls it receives as "<object>.Down", ".Drag", ".Up".
class PointerLog : public Behaviour {
public:
    explicit PointerLog(Journal* journal) : journal_(journal) {}
    void OnMouseDown() override { Note("Down", onDown); }
    void OnMouseDrag() override { Note("Drag", onDrag); }
    void OnMouseUp() override { Note("Up", onUp); }
    std::function<void()> onDown, onDrag, onUp;

private:
    void Note(const char* what, const std::function<void()>& then) {
        journal_->push_back(gameObject()->name + "." + what);
        if (then) then();
    }
    Journal* journal_;
};

// One world unit is one pixel; world (0, 0) is the middle of the 540 × 960 screen.
class ColliderTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        Screen::width = 540;
        Screen::height = 960;
        Input::Reset();
        ColliderPointer::Reset();
        GameObject* cam = GameObject::Create("Main Camera");
        cam->tag = "MainCamera";
        cam->AddComponent<Camera>()->orthographicSize = 480;
    }
    void TearDown() override {
        Input::Reset();
        ColliderPointer::Reset();
    }

    static Vector2 Screen(Vector2 world) { return {world.x + 270, world.y + 480}; }

    // A piece: a renderer in the given layer and order, a collider, and a pointer log.
    GameObject* Piece(const std::string& name, Vector2 at, Vector2 size, int order = 0, int layer = 0) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetPosition({at.x, at.y, 0});
        auto* r = go->AddComponent<StubRenderer>();
        r->sortingOrder = order;
        r->sortingLayerID = layer;
        go->AddComponent<BoxCollider2D>()->size = size;
        go->AddComponent<PointerLog>(&journal);
        return go;
    }
    PointerLog* Log(GameObject* go) { return go->GetComponent<PointerLog>(); }

    // Press at a world point, hold for `held` frames moving to `to`, release there.
    void Drag(Vector2 from, Vector2 to, int held = 2) {
        Sim::Press(Screen(from));
        Step();
        for (int i = 0; i < held; ++i) {
            Sim::MoveTo(Screen(Vector2::Lerp(from, to, float(i + 1) / float(held))));
            Step();
        }
        Sim::Release(Screen(to));
        Step();
    }
};

TEST_F(ColliderTest, OverlapPointFollowsTheTransform) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({100, 0, 0});
    parent->transform()->SetLocalScale({2, 2, 1});
    GameObject* go = GameObject::Create("box", parent->transform());
    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = {20, 4};
    box->offset = {10, 0};

    struct Case {
        float rotation;
        Vector2 point;
        bool inside;
    };
    // The parent doubles everything: unturned the box spans x 100..140, y -4..4.
    const Case cases[] = {
        {0, {110, 0}, true},
        {0, {140, 4}, true},
        {0, {141, 0}, false},
        {0, {110, 5}, false},
        {0, {99, 0}, false},
        // A quarter turn stands it up: x -4..4 around 100, y 0..40.
        {90, {100, 35}, true},
        {90, {103, 1}, true},
        {90, {120, 0}, false},
        {90, {100, -2}, false},
        // Half a right angle: along the diagonal, not on the axes.
        {45, {114, 14}, true},
        {45, {125, 0}, false},
        {45, {100, 25}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rotation << "deg (" << c.point.x << ", " << c.point.y << ")");
        go->transform()->SetLocalRotation(c.rotation);
        EXPECT_EQ(box->OverlapPoint(c.point), c.inside);
    }

    go->transform()->SetLocalRotation(90);
    Rect b = box->bounds();
    EXPECT_NEAR(b.xMin(), 96, 1e-3);
    EXPECT_NEAR(b.xMax(), 104, 1e-3);
    EXPECT_NEAR(b.yMin(), 0, 1e-3);
    EXPECT_NEAR(b.yMax(), 40, 1e-3);

    // Squashed flat, it covers nothing (and the inverse does not blow up).
    go->transform()->SetLocalScale({0, 1, 1});
    EXPECT_FALSE(box->OverlapPoint({100, 0}));
}

TEST_F(ColliderTest, TopmostFollowsTheDrawOrder) {
    struct Case {
        const char* name;
        int orderA, layerA, orderB, layerB;
        const char* top;
    };
    const Case cases[] = {
        {"higher order on top", 5, 0, 2, 0, "a"},
        {"higher order on top, created later", 2, 0, 5, 0, "b"},
        {"layer beats order", 100, 3, -100, 4, "b"},
        {"layer beats order, reversed", 0, 5, 50, 3, "a"},
        {"same place: the later one", 1, 1, 1, 1, "b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* a = Piece("a", {0, 0}, {100, 100}, c.orderA, c.layerA);
        GameObject* b = Piece("b", {20, 0}, {100, 100}, c.orderB, c.layerB);
        BoxCollider2D* top = Physics2D::OverlapPoint({10, 0});
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->gameObject()->name, c.top);
        auto all = Physics2D::OverlapPointAll({10, 0});
        ASSERT_EQ(all.size(), 2u);
        EXPECT_EQ(all[0], top);
        // Outside the overlap only one answers.
        EXPECT_EQ(Physics2D::OverlapPoint({-45, 0})->gameObject(), a);

        // The collider pointer presses the same one.
        journal.clear();
        Sim::Tap(Screen({10, 0}));
        Step(2);
        EXPECT_EQ(journal, (Journal{std::string(c.top) + ".Down", std::string(c.top) + ".Up"}));
        DestroyImmediate(a);
        DestroyImmediate(b);
    }
}

TEST_F(ColliderTest, CollidersWithoutRendererAreLowestAndSkippedWhenOff) {
    GameObject* drawn = Piece("drawn", {0, 0}, {50, 50}, -5, 0);
    GameObject* bare1 = GameObject::Create("bare1");
    auto* c1 = bare1->AddComponent<BoxCollider2D>();
    c1->size = {50, 50};
    GameObject* bare2 = GameObject::Create("bare2");
    auto* c2 = bare2->AddComponent<BoxCollider2D>();
    c2->size = {50, 50};

    auto all = Physics2D::OverlapPointAll({0, 0});
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0]->gameObject(), drawn);
    EXPECT_EQ(all[1], c2);  // among the undrawn, the later one
    EXPECT_EQ(all[2], c1);

    drawn->GetComponent<BoxCollider2D>()->SetEnabled(false);
    bare2->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), c1);
    EXPECT_FALSE(c2->OverlapPoint({0, 0}));
    c1->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_TRUE(Physics2D::OverlapPointAll({0, 0}).empty());

    // Back on: it answers again.
    bare2->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), c2);
}

TEST_F(ColliderTest, DragKeepsTheCaptureAndReleasesToTheCapturedObject) {
    GameObject* a = Piece("a", {0, 0}, {40, 40}, 1);
    Piece("b", {200, 0}, {40, 40}, 9);

    // Down; a still frame (drags are sent held or not moving); then off a, over b, release over b.
    Sim::Press(Screen({0, 0}));
    Step();
    EXPECT_EQ(journal, (Journal{"a.Down"}));
    EXPECT_EQ(ColliderPointer::captured(), a);
    Step();
    Sim::MoveTo(Screen({100, 0}));
    Step();
    Sim::MoveTo(Screen({200, 0}));
    Step();
    Sim::Release(Screen({200, 0}));
    Step();
    EXPECT_EQ(journal, (Journal{"a.Down", "a.Drag", "a.Drag", "a.Drag", "a.Up"}));
    EXPECT_EQ(ColliderPointer::captured(), nullptr);

    // Nothing more after the release; a press on empty space captures nothing.
    journal.clear();
    Step();
    Drag({-200, 0}, {0, 0});
    EXPECT_TRUE(journal.empty());
}

TEST_F(ColliderTest, QuickTapIsADownThenAnUpWithNoDrag) {
    Piece("a", {0, 0}, {40, 40});
    Sim::Tap(Screen({5, 5}));
    Step();
    EXPECT_EQ(journal, (Journal{"a.Down"}));
    Step(3);
    EXPECT_EQ(journal, (Journal{"a.Down", "a.Up"}));
}

TEST_F(ColliderTest, TurnedColliderIsHitWhereItIsDrawn) {
    // A long thin bar, stood up by a quarter turn.
    GameObject* bar = Piece("bar", {0, 0}, {200, 10});
    bar->transform()->SetRotation(90);
    Drag({80, 0}, {80, 0}, 1);  // where the unturned bar would be
    EXPECT_TRUE(journal.empty());
    Drag({0, 80}, {0, 80}, 1);
    EXPECT_EQ(journal, (Journal{"bar.Down", "bar.Drag", "bar.Up"}));
}

TEST_F(ColliderTest, EveryEnabledBehaviourOnTheObjectIsCalled) {
    GameObject* a = Piece("a", {0, 0}, {40, 40});
    auto* second = a->AddComponent<PointerLog>(&journal);
    auto* off = a->AddComponent<PointerLog>(&journal);
    off->SetEnabled(false);
    second->onDown = [&] { journal.push_back("second"); };
    Sim::Tap(Screen({0, 0}));
    Step(2);
    EXPECT_EQ(journal, (Journal{"a.Down", "a.Down", "second", "a.Up", "a.Up"}));
}

TEST_F(ColliderTest, DestroyedCapturedObjectStopsQuietly) {
    struct Case {
        const char* name;
        bool inOwnHandler;  // destroyed by its own OnMouseDown, or from outside mid-drag
    };
    for (const Case c : {Case{"from outside", false}, Case{"in its own handler", true}}) {
        SCOPED_TRACE(c.name);
        journal.clear();
        GameObject* a = Piece("a", {0, 0}, {40, 40});
        // A second behaviour after the one that destroys: it must not hear of the press.
        a->AddComponent<PointerLog>(&journal);
        if (c.inOwnHandler) Log(a)->onDown = [a] { Destroy(a); };
        Sim::Press(Screen({0, 0}));
        Step();
        if (!c.inOwnHandler) {
            Step();
            Destroy(a);
            EXPECT_EQ(ColliderPointer::captured(), nullptr);  // at once, not at the end of the frame
        }
        Sim::MoveTo(Screen({30, 0}));
        Step();
        Sim::Release(Screen({30, 0}));
        Step(2);
        Journal expected =
            c.inOwnHandler ? Journal{"a.Down"} : Journal{"a.Down", "a.Down", "a.Drag", "a.Drag"};
        EXPECT_EQ(journal, expected);
        EXPECT_EQ(ColliderPointer::captured(), nullptr);
    }
}

TEST_F(ColliderTest, DeactivatedCapturedObjectMissesCallsUntilActiveAgain) {
    GameObject* a = Piece("a", {0, 0}, {40, 40});
    Sim::Press(Screen({0, 0}));
    Step();
    a->SetActive(false);
    Step(2);
    EXPECT_EQ(journal, (Journal{"a.Down"}));
    a->SetActive(true);
    Step();
    Sim::Release(Screen({0, 0}));
    Step();
    EXPECT_EQ(journal, (Journal{"a.Down", "a.Drag", "a.Up"}));
}

TEST_F(ColliderTest, RemovingTheColliderMidDragKeepsTheCapture) {
    GameObject* a = Piece("a", {0, 0}, {40, 40});
    Sim::Press(Screen({0, 0}));
    Step();
    Destroy(a->GetComponent<BoxCollider2D>());
    Step();
    Sim::Release(Screen({0, 0}));
    Step();
    EXPECT_EQ(journal, (Journal{"a.Down", "a.Drag", "a.Up"}));
    journal.clear();
    Drag({0, 0}, {0, 0});
    EXPECT_TRUE(journal.empty());
}

TEST_F(ColliderTest, BlockedPressCallsNothing) {
    Piece("a", {0, 0}, {40, 40});
    ColliderPointer::SetBlocked(true);
    Drag({0, 0}, {10, 0});
    EXPECT_TRUE(journal.empty());
    ColliderPointer::SetBlocked(false);

    bool overUi = true;
    ColliderPointer::SetBlockPredicate([&] { return overUi; });
    Drag({0, 0}, {10, 0});
    EXPECT_TRUE(journal.empty());
    overUi = false;
    Drag({0, 0}, {0, 0}, 1);
    EXPECT_EQ(journal, (Journal{"a.Down", "a.Drag", "a.Up"}));

    // Blocking that starts mid-drag lets the drag run to its release.
    journal.clear();
    Sim::Press(Screen({0, 0}));
    Step();
    overUi = true;
    Step();
    Sim::Release(Screen({0, 0}));
    Step();
    EXPECT_EQ(journal, (Journal{"a.Down", "a.Drag", "a.Up"}));
}

TEST_F(ColliderTest, AFingerDrivesTheColliderPointer) {
    GameObject* a = Piece("a", {0, 0}, {40, 40});
    Piece("b", {100, 0}, {40, 40});
    Sim::TouchDown(1, Screen({0, 0}));
    Step();
    // A second finger on b changes nothing: only the first finger is the pointer.
    Sim::TouchDown(2, Screen({100, 0}));
    Sim::TouchMove(1, Screen({50, 0}));
    Step();
    EXPECT_EQ(ColliderPointer::captured(), a);
    Sim::TouchUp(1, Screen({50, 0}));
    Sim::TouchUp(2, Screen({100, 0}));
    Step(2);
    EXPECT_EQ(journal, (Journal{"a.Down", "a.Drag", "a.Up"}));
}

TEST_F(ColliderTest, NoCameraNoPress) {
    Piece("a", {0, 0}, {40, 40});
    DestroyImmediate(GameObject::Find("Main Camera"));
    Drag({0, 0}, {0, 0});
    EXPECT_TRUE(journal.empty());
}

TEST_F(ColliderTest, NewColliderCoversItsRenderer) {
    GameObject* go = GameObject::Create("sprite");
    go->transform()->SetPosition({10, 20, 0});
    auto* r = go->AddComponent<StubRenderer>();
    r->localRect = {0, 0, 140, 140};  // pivot at the lower left
    auto* box = go->AddComponent<BoxCollider2D>();
    EXPECT_EQ(box->size, Vector2(140, 140));
    EXPECT_EQ(box->offset, Vector2(70, 70));
    EXPECT_TRUE(box->OverlapPoint({145, 155}));
    EXPECT_FALSE(box->OverlapPoint({5, 20}));

    // Given a size before it wakes (on an inactive object), it keeps that size.
    GameObject* hidden = GameObject::Create("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<StubRenderer>()->localRect = {0, 0, 140, 140};
    auto* sized = hidden->AddComponent<BoxCollider2D>();
    sized->size = {30, 30};
    hidden->SetActive(true);
    EXPECT_EQ(sized->size, Vector2(30, 30));
    EXPECT_EQ(sized->offset, Vector2(0, 0));

    // With no renderer: the unit box.
    EXPECT_EQ(GameObject::Create("bare")->AddComponent<BoxCollider2D>()->size, Vector2(1, 1));
}

}  // namespace
