#pragma once

#include <functional>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Wait.h"
#include "engine/net/WebRequest.h"

namespace vantor {

// A behaviour that can run actions after a wait. The waits are routines of this component, so
// an action never runs once the component or its object is destroyed or deactivated.
class DelayBehaviour : public engine::Behaviour {
public:
    // The action waiting for InVokeDelay's timer, if any.
    std::function<void()> invokeAction;

    // One end-of-frame wait shared by every instance.
    static const engine::Wait& waitForEndOfFrame();

    // The guarded operations do nothing (and never run the action) while the object is inactive.
    void DelayDo(const engine::Wait& wait, std::function<void()> action);
    void DelayEndFrame(std::function<void()> action);
    // Runs the action once `func` turns false, checking it now and then at the end of each frame.
    void LoopDelayDo(std::function<bool()> func, std::function<void()> action);

    // A single pending action: a second call flushes the first one at once.
    void InVokeDelay(std::function<void()> action, float delay);

    // A routine (not started) that fetches past every cache and hands over the result, success or
    // not, when the request ends.
    engine::Routine StartNoCacheRequest(std::shared_ptr<engine::WebRequest> request,
                                        std::function<void(const engine::DownloadHandler&)> action);
    engine::Routine StartNoCacheRequest(std::shared_ptr<engine::WebRequest> request,
                                        std::function<void(engine::WebRequest&)> action);

protected:
    engine::Routine DelayRoutine(engine::Wait wait, std::function<void()> action);

private:
    engine::Routine LoopRoutine(std::function<bool()> func, std::function<void()> action);
    void tempFunction();
};

}  // namespace vantor
