/*
 * Runs callbacks later: after a wait, once a condition turns false, after a web request, or on a
 * timer. The delay and loop entry points check that the object is active and start a coroutine,
 * while StartNoCacheRequest only builds one for the caller to start. InVokeDelay uses a timer
 * instead, with invokeAction as its single slot.
 */
#include "game/utility/DelayBehaviour.h"

#include "engine/core/GameObject.h"

namespace vantor {

const engine::Wait& DelayBehaviour::waitForEndOfFrame() {
    static const engine::Wait wait = engine::WaitForEndOfFrame();
    return wait;
}

// Arguments come by value, so the coroutine keeps its own copies after DelayDo has returned.
engine::Routine DelayBehaviour::DelayRoutine(engine::Wait wait, std::function<void()> action) {
    co_await wait;
    if (action) action();
}

engine::Routine DelayBehaviour::LoopRoutine(std::function<bool()> func, std::function<void()> action) {
    // Waits before testing, as LoopDelayDo has already tested the condition once before starting
    // this.
    do {
        co_await waitForEndOfFrame();
    } while (func());
    if (action) action();
}

namespace {
void NoCacheHeaders(engine::WebRequest& request) {
    request.SetRequestHeader("Cache-Control", "max-age=0, no-cache, no-store");
    request.SetRequestHeader("Pragma", "no-cache");
}
}  // namespace

// The shared pointer held by the coroutine keeps the request alive until the callback returns.
engine::Routine DelayBehaviour::StartNoCacheRequest(std::shared_ptr<engine::WebRequest> request,
                                                    std::function<void(const engine::DownloadHandler&)> action) {
    NoCacheHeaders(*request);
    engine::Wait done = request->SendWebRequest();
    co_await done;
    if (action) action(request->downloadHandler());
}

engine::Routine DelayBehaviour::StartNoCacheRequest(std::shared_ptr<engine::WebRequest> request,
                                                    std::function<void(engine::WebRequest&)> action) {
    NoCacheHeaders(*request);
    engine::Wait done = request->SendWebRequest();
    co_await done;
    if (action) action(*request);
}

void DelayBehaviour::DelayDo(const engine::Wait& wait, std::function<void()> action) {
    if (!gameObject()->activeSelf()) return;
    StartRoutine(DelayRoutine(wait, std::move(action)));
}

void DelayBehaviour::DelayEndFrame(std::function<void()> action) { DelayDo(waitForEndOfFrame(), std::move(action)); }

void DelayBehaviour::LoopDelayDo(std::function<bool()> func, std::function<void()> action) {
    if (!gameObject()->activeSelf()) return;
    // With no condition, or one already false, the action runs inside this call, not at the end of
    // the frame.
    if (!func || !func()) {
        if (action) action();
        return;
    }
    StartRoutine(LoopRoutine(std::move(func), std::move(action)));
}

void DelayBehaviour::InVokeDelay(std::function<void()> action, float delay) {
    if (invokeAction) {
        auto pending = std::move(invokeAction);
        invokeAction = nullptr;
        pending();
    }
    invokeAction = std::move(action);
    // Earlier timers stay scheduled; they find nothing to run once the action was flushed.
    Invoke("tempFunction", delay, [this] { tempFunction(); });
}

void DelayBehaviour::tempFunction() {
    if (!invokeAction) return;
    // Emptied before the call, so the action may schedule a successor with InVokeDelay without it
    // being wiped here.
    auto pending = std::move(invokeAction);
    invokeAction = nullptr;
    pending();
}

}  // namespace vantor
