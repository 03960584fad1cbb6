/*
 * Runs an action after a wait by starting a small coroutine on a behaviour, which is also what
 * cancelling acts on. The object overloads find or add an EmptyScript as host, while the
 * ObjectUtility functions use the caller itself and check it again after the wait.
 */
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/utility/EmptyScript.h"
#include "game/utility/Extensions.h"
#include "game/utility/ObjectUtility.h"

namespace vantor {

namespace {

// The parameters are taken by value because the coroutine outlives the call that starts it;
// references could dangle by the time it resumes.
engine::Routine WaitThen(engine::Wait wait, std::function<void()> action) {
    co_await wait;
    if (action) action();
}

engine::Routine WaitThenIfAlive(engine::Ref<engine::Behaviour> caller, engine::Wait wait,
                                std::function<void()> action) {
    co_await wait;
    // The caller may be destroyed during the wait, so the reference is tested only after resuming.
    if (caller && action) action();
}

}  // namespace

void Extensions::DelayDo(engine::Behaviour* component, const engine::Wait& wait, std::function<void()> action) {
    if (!component) return;
    component->StartRoutine(WaitThen(wait, std::move(action)));
}

void Extensions::DelayDo(engine::GameObject* gameObject, const engine::Wait& wait, std::function<void()> action) {
    if (!gameObject) return;
    // Reusing one host keeps all of an object's delays where a single CancelDelay can stop them.
    EmptyScript* host = gameObject->GetComponent<EmptyScript>();
    if (!host) host = gameObject->AddComponent<EmptyScript>();
    DelayDo(host, wait, std::move(action));
}

void Extensions::CancelDelay(engine::Behaviour* component) {
    if (component) component->StopAllRoutines();
}

void Extensions::CancelDelay(engine::GameObject* gameObject) {
    if (!gameObject) return;
    // An object without a host has no delays of this kind, so none is added just to cancel.
    if (auto* host = gameObject->GetComponent<EmptyScript>()) host->StopAllRoutines();
}

void ObjectUtility::waitSecond(engine::Behaviour* caller, std::function<void()> action, float timeDelay) {
    if (!caller) return;
    caller->StartRoutine(WaitThenIfAlive(caller, engine::WaitForSeconds(timeDelay), std::move(action)));
}

void ObjectUtility::waitEndOfFrame(engine::Behaviour* caller, std::function<void()> action) {
    if (!caller) return;
    caller->StartRoutine(WaitThenIfAlive(caller, engine::WaitForEndOfFrame(), std::move(action)));
}

}  // namespace vantor
