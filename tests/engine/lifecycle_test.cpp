/*
 * Checks the order in which the engine calls component callbacks as objects are created, toggled,
 * reparented, destroyed and carried across a scene load. Each Recorder is handed the fixture's
 * journal, where entries read "name.Callback", and Step advances the world by whole frames. Tests
 * clear the journal between phases, so each comparison covers only the calls made since then and
 * fails on an extra, missing or misplaced one.
 */
#include <gtest/gtest.h>

#include "support/WorldFixture.h"

using namespace engine;
using testing_support::Recorder;
using Journal = std::vector<std::string>;

class LifecycleTest : public testing_support::WorldTest {
protected:
    // The new object is active, so "Awake" and "OnEnable" are already in the journal when this
    // returns. Tests that don't care about them clear the journal afterwards.
    Recorder* Make(const std::string& name, Transform* parent = nullptr) {
        return GameObject::Create(name, parent)->AddComponent<Recorder>(&journal);
    }
};

TEST_F(LifecycleTest, FrameOrderFromAddToDestroy) {
    Make("a");
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    Step();
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
    journal.clear();
    // Destroy only schedules the removal; the callbacks run inside the next Step.
    Destroy(GameObject::Find("a"));
    Step();
    // Destroyed during the frame: no Update or LateUpdate that frame.
    EXPECT_EQ(journal, (Journal{"a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersAwakeUntilActivated) {
    GameObject* go = GameObject::Create("a");
    go->SetActive(false);
    go->AddComponent<Recorder>(&journal);
    Step();
    EXPECT_TRUE(journal.empty());
    // Activation runs the deferred Awake and OnEnable at once, without waiting for a frame.
    go->SetActive(true);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable"}));
    Step();
    EXPECT_EQ(journal.back(), "a.LateUpdate");
}

TEST_F(LifecycleTest, DisabledBehaviourStartsOnlyWhenEnabled) {
    Recorder* r = Make("a");
    // Disabling before the first frame leaves Start pending, and two frames pass without it.
    r->SetEnabled(false);
    Step(2);
    EXPECT_EQ(journal, (Journal{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    journal.clear();
    r->SetEnabled(true);
    Step();
    EXPECT_EQ(journal, (Journal{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, ActivationCascadesThroughChildrenButRespectsActiveSelf) {
    Recorder* parent = Make("p");
    Recorder* child = Make("c", parent->transform());
    Recorder* hidden = Make("h", parent->transform());
    // Turns off h's own flag first, so that h and c differ only in activeSelf when the parent is
    // toggled.
    hidden->gameObject()->SetActive(false);
    journal.clear();

    parent->gameObject()->SetActive(false);
    // Nothing is expected from h, which was inactive already. Parents are notified before
    // children, and Awake is not repeated on reactivation.
    EXPECT_EQ(journal, (Journal{"p.OnDisable", "c.OnDisable"}));
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    EXPECT_TRUE(child->gameObject()->activeSelf());

    journal.clear();
    parent->gameObject()->SetActive(true);
    EXPECT_EQ(journal, (Journal{"p.OnEnable", "c.OnEnable"}));
    EXPECT_FALSE(hidden->gameObject()->activeInHierarchy());

    // Moving an active child under an inactive parent deactivates it.
    journal.clear();
    child->transform()->SetParent(hidden->transform());
    EXPECT_EQ(journal, (Journal{"c.OnDisable"}));
}

TEST_F(LifecycleTest, DestroyDuringOwnUpdateAndAnothersUpdate) {
    Recorder* a = Make("a");
    Recorder* b = Make("b");
    Recorder* c = Make("c");
    Step();
    // The raw pointer b dangles once the object is gone, so the check after the frame needs a Ref.
    Ref<GameObject> bRef = b->gameObject();
    // a destroys b before b's turn; c destroys itself during its own update.
    a->onUpdate = [&] { Destroy(bRef.Get()); };
    c->onUpdate = [&] { Destroy(c->gameObject()); };
    journal.clear();
    Step();
    // b loses its Update because a runs first; c finishes its own Update but gets no LateUpdate.
    // Teardown follows the order of the Destroy calls: b, then c.
    EXPECT_EQ(journal, (Journal{"a.Update", "c.Update", "a.LateUpdate", "b.OnDisable", "b.OnDestroy",
                                "c.OnDisable", "c.OnDestroy"}));
    EXPECT_FALSE(bRef);
    EXPECT_EQ(world.objectCount(), 1u);
}

TEST_F(LifecycleTest, DestroyRunsChildrenFirstAndRefsExpire) {
    Recorder* p = Make("p");
    Recorder* c = Make("c", p->transform());
    Make("g", c->transform());
    Ref<Recorder> childRef = c;
    journal.clear();
    Destroy(p->gameObject());
    Destroy(c->gameObject());  // already going with its parent: harmless
    EXPECT_TRUE(childRef);     // still alive until the end of the frame
    Step();
    // Teardown goes from the deepest descendant upwards, and the second Destroy on c adds no
    // duplicate entries.
    EXPECT_EQ(journal, (Journal{"g.OnDisable", "g.OnDestroy", "c.OnDisable", "c.OnDestroy", "p.OnDisable",
                                "p.OnDestroy"}));
    EXPECT_FALSE(childRef);
    EXPECT_TRUE(childRef.Expired());
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    Recorder* a = Make("a");
    Step();
    journal.clear();
    // Given a component instead of an object, Destroy removes just that component.
    Destroy(a);
    Step();
    EXPECT_EQ(journal, (Journal{"a.OnDisable", "a.OnDestroy"}));
    GameObject* go = GameObject::Find("a");
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
}

TEST_F(LifecycleTest, FixedUpdateRunsAsManyStepsAsTimeAsks) {
    Recorder* a = Make("a");
    a->recordFixed = true;
    // 0.05 / 0.02 gives two fixed steps and leaves 0.01, which the 0.01 frame below brings to one
    // more full step.
    Step(1, 0.05f);  // 2.5 fixed steps of 0.02
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.FixedUpdate"), 2);
    journal.clear();
    Step(1, 0.01f);  // the half step left over completes
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.FixedUpdate"), 1);
}

TEST_F(LifecycleTest, ComponentQueries) {
    GameObject* root = GameObject::Create("root");
    GameObject* mid = GameObject::Create("mid", root->transform());
    GameObject* leaf = GameObject::Create("leaf", mid->transform());
    Recorder* onLeaf = leaf->AddComponent<Recorder>(&journal);
    Recorder* onRoot = root->AddComponent<Recorder>(&journal);
    // The upward search starts at the object itself, so leaf finds its own component; mid has none
    // and climbs to root.
    EXPECT_EQ(leaf->GetComponentInParent<Recorder>(), onLeaf);
    EXPECT_EQ(mid->GetComponentInParent<Recorder>(), onRoot);
    EXPECT_EQ(mid->GetComponentInChildren<Recorder>(), onLeaf);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 2u);
    // leaf keeps its own active flag but is now inactive through mid, so the default queries skip
    // it and passing true brings it back.
    mid->SetActive(false);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>().size(), 1u);
    EXPECT_EQ(root->GetComponentsInChildren<Recorder>(true).size(), 2u);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), onRoot);
    EXPECT_EQ(world.FindObjectsOfType<Recorder>(true).size(), 2u);
    EXPECT_EQ(root->transform()->Find("mid/leaf"), leaf->transform());
}

TEST_F(LifecycleTest, SceneLoadKeepsOnlyPersistentRoots) {
    World::RegisterScene("test-scene-b", [](World&) { GameObject::Create("fromB"); });
    GameObject* keep = GameObject::Create("keep");
    GameObject::Create("child", keep->transform());
    DontDestroyOnLoad(keep->transform()->GetChild(0));  // marks the root
    Make("drop");
    journal.clear();
    // Loading tears down "drop" immediately, with no Step needed. "keep" survives along with its
    // child although only the child was passed in.
    EXPECT_TRUE(world.LoadScene("test-scene-b"));
    EXPECT_EQ(journal, (Journal{"drop.OnDisable", "drop.OnDestroy"}));
    EXPECT_NE(GameObject::Find("keep"), nullptr);
    EXPECT_NE(GameObject::Find("child"), nullptr);
    EXPECT_NE(GameObject::Find("fromB"), nullptr);
    EXPECT_EQ(world.activeSceneName(), "test-scene-b");
    EXPECT_FALSE(world.LoadScene("no-such-scene"));
}
