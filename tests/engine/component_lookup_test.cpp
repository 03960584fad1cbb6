#include <gtest/gtest.h>

#include <thread>
#include <utility>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "support/WorldFixture.h"

namespace {

struct Clickable {
    virtual ~Clickable() = default;
    virtual int Clicks() const = 0;
};
struct Named {
    virtual ~Named() = default;
    int tagValue = 7;
};

class Plain : public engine::Behaviour {};
// A component that is two interfaces too, the second of which sits at an offset inside it.
class Button : public engine::Behaviour, public Named, public Clickable {
public:
    int Clicks() const override { return clicks; }
    int clicks = 3;
};
class FancyButton : public Button {};

using ComponentLookupTest = testing_support::WorldTest;

// Lookups are remembered per pair of classes: every answer must hold the second time too, for
// the class, its bases, interfaces at an offset, and classes it is not.
TEST_F(ComponentLookupTest, EveryAnswerHoldsWhenAskedAgain) {
    engine::GameObject* go = engine::GameObject::Create("go");
    auto* plain = go->AddComponent<Plain>();
    auto* fancy = go->AddComponent<FancyButton>();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(go->GetComponent<Plain>(), plain);
        EXPECT_EQ(go->GetComponent<FancyButton>(), fancy);
        EXPECT_EQ(go->GetComponent<Button>(), fancy);
        EXPECT_EQ(go->GetComponent<engine::Behaviour>(), plain) << "the first one added";
        EXPECT_EQ(go->GetComponent<engine::Transform>(), go->transform());
        Clickable* c = go->GetComponent<Clickable>();
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c, static_cast<Clickable*>(fancy)) << "the interface's own address";
        EXPECT_EQ(c->Clicks(), 3);
        ASSERT_NE(go->GetComponent<Named>(), nullptr);
        EXPECT_EQ(go->GetComponent<Named>()->tagValue, 7);
        EXPECT_EQ(go->GetComponents<Button>().size(), 1u);
        EXPECT_EQ(go->GetComponents<engine::Behaviour>().size(), 2u);
    }
    // A Button that is not a FancyButton: the remembered "yes" of FancyButton is not reused.
    engine::GameObject* other = engine::GameObject::Create("other");
    other->AddComponent<Button>();
    EXPECT_EQ(other->GetComponent<FancyButton>(), nullptr);
    EXPECT_NE(other->GetComponent<Clickable>(), nullptr);
}

TEST_F(ComponentLookupTest, AComponentBeingDestroyedIsNoLongerFound) {
    engine::GameObject* go = engine::GameObject::Create("go");
    auto* first = go->AddComponent<Button>();
    auto* second = go->AddComponent<FancyButton>();
    EXPECT_EQ(go->GetComponent<Button>(), first);
    engine::Destroy(first);
    EXPECT_EQ(go->GetComponent<Button>(), second);
    EXPECT_EQ(go->GetComponents<Clickable>().size(), 1u);
}

// Each thread remembers for itself: lookups on another thread answer the same.
TEST_F(ComponentLookupTest, LookupsOnAnotherThreadAnswerTheSame) {
    engine::GameObject* go = engine::GameObject::Create("go");
    auto* button = go->AddComponent<FancyButton>();
    ASSERT_EQ(go->GetComponent<Clickable>(), static_cast<Clickable*>(button));
    Clickable* seen = nullptr;
    Plain* none = reinterpret_cast<Plain*>(1);
    std::thread t([&] {
        seen = go->GetComponent<Clickable>();
        none = go->GetComponent<Plain>();
    });
    t.join();
    EXPECT_EQ(seen, static_cast<Clickable*>(button));
    EXPECT_EQ(none, nullptr);
}

// Many classes of component share the table of remembered answers, so some push others out: every
// lookup must still find exactly its own class, however the classes fall in the table.
template <int N>
class Probe : public engine::Behaviour {
public:
    int id = N;
};

template <int... N>
void ExpectEveryProbeFoundOnce(std::integer_sequence<int, N...>) {
    engine::GameObject* go = engine::GameObject::Create("probes");
    (go->AddComponent<Probe<N>>(), ...);
    for (int round = 0; round < 3; ++round) {
        const bool right = ((go->GetComponent<Probe<N>>() && go->GetComponent<Probe<N>>()->id == N) && ...);
        EXPECT_TRUE(right) << "round " << round;
        EXPECT_EQ(go->GetComponents<engine::Behaviour>().size(), sizeof...(N));
        EXPECT_EQ(go->GetComponent<Button>(), nullptr);
    }
}

TEST_F(ComponentLookupTest, ManyClassesStillFindTheirOwn) {
    ExpectEveryProbeFoundOnce(std::make_integer_sequence<int, 48>{});
}

}  // namespace
