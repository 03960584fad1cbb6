/*
 * A state whose behaviour is supplied as callbacks or by overriding the virtual operations. Enter,
 * Exit, Tick and PhysicsTick each forward to the public callback of the matching name, so a state
 * built from an id alone does nothing until callbacks are assigned.
 */
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace Patterns {

using DelegateNoArg = std::function<void()>;

// One state of a FiniteStateMachine, keyed by an id of T. The four operations call their callbacks when
// set; a subclass overriding one calls the base operation first.
template <class T>
class State {
public:
    explicit State(T id) : id_(id) {}
    State(T id, std::string name) : name_(std::move(name)), id_(id) {}
    State(T id, DelegateNoArg onEnter, DelegateNoArg onExit = {}, DelegateNoArg onTick = {},
          DelegateNoArg onPhysicsTick = {})
        : OnEnter(std::move(onEnter)),
          OnExit(std::move(onExit)),
          OnTick(std::move(onTick)),
          OnPhysicsTick(std::move(onPhysicsTick)),
          id_(id) {}
    // Callbacks left out become empty functions, so a state can name just the ones it needs.
    State(T id, std::string name, DelegateNoArg onEnter, DelegateNoArg onExit = {}, DelegateNoArg onTick = {},
          DelegateNoArg onPhysicsTick = {})
        : OnEnter(std::move(onEnter)),
          OnExit(std::move(onExit)),
          OnTick(std::move(onTick)),
          OnPhysicsTick(std::move(onPhysicsTick)),
          name_(std::move(name)),
          id_(id) {}
    virtual ~State() = default;

    // Not copyable, so a derived state cannot be sliced into a plain State by accident.
    State(const State&) = delete;
    State& operator=(const State&) = delete;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    T ID() const { return id_; }

    // Each operation tests its callback first, because calling an empty std::function throws
    // std::bad_function_call.
    virtual void Enter() {
        if (OnEnter) OnEnter();
    }
    virtual void Exit() {
        if (OnExit) OnExit();
    }
    virtual void Tick() {
        if (OnTick) OnTick();
    }
    virtual void PhysicsTick() {
        if (OnPhysicsTick) OnPhysicsTick();
    }

    DelegateNoArg OnEnter;
    DelegateNoArg OnExit;
    DelegateNoArg OnTick;
    DelegateNoArg OnPhysicsTick;

private:
    std::string name_;
    T id_;
};

}  // namespace Patterns
