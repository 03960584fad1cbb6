#pragma once

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "game/play/State.h"

namespace Patterns {

// A state machine over the ids of T. The machine owns its states; GetState and GetCurrentState hand out
// borrowed pointers that live as long as the machine.
template <class T>
class FiniteStateMachine {
public:
    // Stores the state under its own ID. A second state under the same id is an error
    // (std::invalid_argument); the rejected state is destroyed.
    State<T>* Add(std::unique_ptr<State<T>> state) {
        if (!state) throw std::invalid_argument("FiniteStateMachine::Add: no state");
        const T id = state->ID();
        return Add(id, std::move(state));
    }

    // Stores the state under the given id, whatever its own ID says.
    State<T>* Add(T stateID, std::unique_ptr<State<T>> state) {
        if (!state) throw std::invalid_argument("FiniteStateMachine::Add: no state");
        auto [it, inserted] = mStates.try_emplace(stateID, std::move(state));
        if (!inserted)
            throw std::invalid_argument("FiniteStateMachine::Add: a state with id " + IdText(stateID) +
                                        " is already present");
        return it->second.get();
    }

    // The state stored under the id, or nullptr.
    State<T>* GetState(T stateID) const {
        auto it = mStates.find(stateID);
        return it == mStates.end() ? nullptr : it->second.get();
    }

    // Switches to the state stored under the id; an unknown id is an error (std::out_of_range).
    void SetCurrentState(T stateID) {
        State<T>* state = GetState(stateID);
        if (state == nullptr)
            throw std::out_of_range("FiniteStateMachine::SetCurrentState: no state with id " +
                                    IdText(stateID));
        SetCurrentState(state);
    }

    // Exits the current state and enters `state` (which may be nullptr, for no state). The new state is
    // current before its Enter runs, so a switch requested from inside Enter exits it again and the later
    // state stays current.
    void SetCurrentState(State<T>* state) {
        if (mCurrentState == state) return;
        if (mCurrentState != nullptr) mCurrentState->Exit();
        mCurrentState = state;
        if (mCurrentState != nullptr) mCurrentState->Enter();
    }

    State<T>* GetCurrentState() const { return mCurrentState; }

    void Tick() {
        if (mCurrentState != nullptr) mCurrentState->Tick();
    }
    void PhysicsTick() {
        if (mCurrentState != nullptr) mCurrentState->PhysicsTick();
    }

private:
    static std::string IdText(T id) {
        if constexpr (std::is_enum_v<T>)
            return std::to_string(static_cast<long long>(id));
        else if constexpr (std::is_arithmetic_v<T>)
            return std::to_string(id);
        else
            return "?";
    }

    std::map<T, std::unique_ptr<State<T>>> mStates;
    State<T>* mCurrentState = nullptr;
};

}  // namespace Patterns
