/*
 * Exercises a state machine keyed by an enum: which callbacks a switch runs and in what order,
 * where ticks go, and which calls throw. The fixture's states append to one shared journal, so a
 * test drives the machine and then compares the journal with an exact sequence, which pins down
 * order as well as occurrence. A state has to be added before it can be made current. The closing
 * tests use a state without a machine, and then a subclass whose override runs together with its
 * callback.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/play/FiniteStateMachine.h"

namespace {

using Patterns::FiniteStateMachine;
using Patterns::State;

// Unused is never added to a machine, so it can stand for an unknown id.
enum class Phase { A, B, C, Unused };

// A machine whose states write what they do into one journal.
class StateMachineTest : public ::testing::Test {
protected:
    // The machine takes ownership and the returned raw pointer only observes. Each callback
    // captures name by copy, because the parameter may refer to a temporary that is gone before
    // the callback runs.
    State<Phase>* AddLogged(Phase id, const std::string& name) {
        return fsm.Add(std::make_unique<State<Phase>>(
            id, name, [this, name] { journal.push_back(name + ".enter"); },
            [this, name] { journal.push_back(name + ".exit"); },
            [this, name] { journal.push_back(name + ".tick"); },
            [this, name] { journal.push_back(name + ".physics"); }));
    }

    FiniteStateMachine<Phase> fsm;
    std::vector<std::string> journal;
};

TEST_F(StateMachineTest, SwitchingExitsTheOldStateThenEntersTheNew) {
    AddLogged(Phase::A, "A");
    AddLogged(Phase::B, "B");
    fsm.SetCurrentState(Phase::A);
    fsm.SetCurrentState(Phase::B);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.enter", "A.exit", "B.enter"}));
    EXPECT_EQ(fsm.GetCurrentState()->ID(), Phase::B);
    EXPECT_EQ(fsm.GetCurrentState()->Name(), "B");
}

TEST_F(StateMachineTest, SwitchingToTheCurrentStateDoesNothing) {
    AddLogged(Phase::A, "A");
    fsm.SetCurrentState(Phase::A);
    // Drops A.enter, so anything found at the end comes from the repeated switches.
    journal.clear();
    fsm.SetCurrentState(Phase::A);
    // Switching by pointer has to recognise the current state just as switching by id does.
    fsm.SetCurrentState(fsm.GetState(Phase::A));
    EXPECT_TRUE(journal.empty());
}

TEST_F(StateMachineTest, FromNoneOnlyEntersAndToNoneOnlyExits) {
    AddLogged(Phase::A, "A");
    EXPECT_EQ(fsm.GetCurrentState(), nullptr);
    fsm.SetCurrentState(Phase::A);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.enter"}));
    journal.clear();
    fsm.SetCurrentState(nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"A.exit"}));
    EXPECT_EQ(fsm.GetCurrentState(), nullptr);
    fsm.Tick();
    fsm.PhysicsTick();
    EXPECT_EQ(journal.size(), 1u);  // nothing to forward to
}

TEST_F(StateMachineTest, SwitchInsideEnterExitsTheEnteredStateAndLeavesTheLaterOneCurrent) {
    AddLogged(Phase::C, "C");
    AddLogged(Phase::B, "B");
    // Entering A asks for B at once, as loading does when the board is ready within its own Enter.
    fsm.Add(std::make_unique<State<Phase>>(
        Phase::A,
        [this] {
            journal.push_back("A.enter");
            fsm.SetCurrentState(Phase::B);
            journal.push_back("A.enter returns");
        },
        [this] { journal.push_back("A.exit"); }));
    fsm.SetCurrentState(Phase::C);
    fsm.SetCurrentState(Phase::A);
    // The inner switch runs wholly within A's Enter. A already counts as current there, so it gets
    // A.exit before B.enter, and only then does A's callback resume. The outer switch must not
    // make A current again when it finishes.
    EXPECT_EQ(journal, (std::vector<std::string>{"C.enter", "C.exit", "A.enter", "A.exit", "B.enter",
                                                 "A.enter returns"}));
    EXPECT_EQ(fsm.GetCurrentState()->ID(), Phase::B);
    journal.clear();
    fsm.Tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"B.tick"}));  // A's tick never runs
}

TEST_F(StateMachineTest, TicksGoToTheCurrentState) {
    AddLogged(Phase::A, "A");
    fsm.SetCurrentState(Phase::A);
    journal.clear();
    fsm.Tick();
    fsm.PhysicsTick();
    fsm.Tick();
    EXPECT_EQ(journal, (std::vector<std::string>{"A.tick", "A.physics", "A.tick"}));
}

TEST_F(StateMachineTest, DuplicateIdIsAnErrorAndKeepsTheFirstState) {
    State<Phase>* first = AddLogged(Phase::A, "first");
    EXPECT_THROW(AddLogged(Phase::A, "second"), std::invalid_argument);
    // The id passed to Add decides what is a duplicate: the state's own id, C, is free, yet A is
    // taken.
    EXPECT_THROW(fsm.Add(Phase::A, std::make_unique<State<Phase>>(Phase::C)), std::invalid_argument);
    EXPECT_EQ(fsm.GetState(Phase::A), first);
}

TEST_F(StateMachineTest, UnknownIdIsAnErrorAndLeavesTheCurrentState) {
    AddLogged(Phase::A, "A");
    fsm.SetCurrentState(Phase::A);
    EXPECT_THROW(fsm.SetCurrentState(Phase::Unused), std::out_of_range);
    EXPECT_EQ(fsm.GetCurrentState()->ID(), Phase::A);
    // No A.exit here: the lookup has to fail before the current state is left.
    EXPECT_EQ(journal, (std::vector<std::string>{"A.enter"}));
    EXPECT_EQ(fsm.GetState(Phase::Unused), nullptr);
}

TEST_F(StateMachineTest, AddUnderAnExplicitIdStoresItThere) {
    State<Phase>* s = fsm.Add(Phase::B, std::make_unique<State<Phase>>(Phase::C, "named C"));
    EXPECT_EQ(fsm.GetState(Phase::B), s);
    EXPECT_EQ(fsm.GetState(Phase::C), nullptr);
    EXPECT_EQ(s->ID(), Phase::C);  // the state keeps its own id
}

TEST(State, OperationsWithoutCallbacksDoNothing) {
    int entered = 0;
    State<Phase> onlyEnter(Phase::A, [&] { ++entered; });
    onlyEnter.Tick();
    onlyEnter.PhysicsTick();
    onlyEnter.Exit();
    onlyEnter.Enter();
    EXPECT_EQ(entered, 1);
    State<Phase> bare(Phase::B);
    bare.Enter();
    bare.Tick();
    EXPECT_EQ(bare.Name(), "");
}

// A game state overrides an operation and calls the base first.
class CountingState : public State<Phase> {
public:
    CountingState(std::vector<std::string>& journal) : State<Phase>(Phase::A, "counting"), journal_(journal) {
        // The base Enter runs this callback, so "callback" lands in the journal before "override".
        OnEnter = [this] { journal_.push_back("callback"); };
    }
    void Enter() override {
        State<Phase>::Enter();
        journal_.push_back("override");
    }

private:
    std::vector<std::string>& journal_;
};

TEST(State, SubclassOverridesRunThroughTheMachine) {
    // Declared before the machine so that it is destroyed after the state that holds a reference
    // to it.
    std::vector<std::string> journal;
    FiniteStateMachine<Phase> fsm;
    fsm.Add(std::make_unique<CountingState>(journal));
    fsm.SetCurrentState(Phase::A);
    EXPECT_EQ(journal, (std::vector<std::string>{"callback", "override"}));
}

}  // namespace
