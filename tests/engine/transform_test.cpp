/*
 * Checks how a child transform combines with its parent: world placement, reparenting and sibling
 * order. Each test builds a small hierarchy in the fixture's world and compares local and world
 * values, with no frame stepped in between. ExpectNear does the vector comparisons within a
 * thousandth.
 */
#include <gtest/gtest.h>

#include "support/WorldFixture.h"

using namespace engine;

class TransformTest : public testing_support::WorldTest {};

static void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
    EXPECT_NEAR(a.z, b.z, 1e-3f);
}

TEST_F(TransformTest, WorldFollowsRotatedScaledParent) {
    Transform* p = GameObject::Create("p")->transform();
    p->SetLocalPosition({10, 0, 0});
    p->SetLocalRotation(90);
    p->SetLocalScale({2, 2, 1});
    Transform* c = GameObject::Create("c", p)->transform();
    c->SetLocalPosition({1, 0, 0});
    // The child's (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2), then moved by the
    // parent's (10, 0).
    ExpectNear(c->position(), {10, 2, 0});
    EXPECT_NEAR(c->rotation(), 90, 1e-4f);
    ExpectNear(c->lossyScale(), {2, 2, 1});
    ExpectNear(p->InverseTransformPoint(c->position()), {1, 0, 0});

    c->SetPosition({10, 4, 0});
    // The inverse order: offset (0, 4) turns back to (4, 0) and is divided by scale 2.
    ExpectNear(c->localPosition(), {2, 0, 0});
}

TEST_F(TransformTest, SetParentKeepsOrResetsWorldPlacement) {
    Transform* p = GameObject::Create("p")->transform();
    p->SetLocalPosition({5, 5, 0});
    p->SetLocalRotation(30);
    p->SetLocalScale({2, 2, 1});
    Transform* c = GameObject::Create("c")->transform();
    c->SetLocalPosition({1, 2, 0});
    c->SetLocalRotation(45);

    c->SetParent(p, true);
    ExpectNear(c->position(), {1, 2, 0});
    EXPECT_NEAR(c->rotation(), 45, 1e-3f);
    ExpectNear(c->lossyScale(), {1, 1, 1});

    Vector3 local = c->localPosition();
    // With false the local values are kept, so the old local position becomes the world one.
    c->SetParent(nullptr, false);
    ExpectNear(c->position(), local);
    EXPECT_EQ(world.roots().back(), c->gameObject());
}

TEST_F(TransformTest, SiblingOrderAndCyclesRefused) {
    Transform* p = GameObject::Create("p")->transform();
    Transform* a = GameObject::Create("a", p)->transform();
    Transform* b = GameObject::Create("b", p)->transform();
    Transform* c = GameObject::Create("c", p)->transform();
    // The order becomes c, a, b.
    c->SetAsFirstSibling();
    EXPECT_EQ(p->GetChild(0), c);
    EXPECT_EQ(a->GetSiblingIndex(), 1);
    a->SetSiblingIndex(99);  // clamps to the end
    EXPECT_EQ(p->GetChild(2), a);
    EXPECT_EQ(b->GetSiblingIndex(), 1);
    p->SetParent(a);  // a is p's child: refused
    EXPECT_EQ(p->parent(), nullptr);
}
