#pragma once

#include <functional>
#include <string>

#include "engine/core/Transform.h"
#include "engine/tween/SequenceTween.h"

class BaseScene;

// How a scene opens, hides under a popup, shows again and closes. The base runs every operation
// at once (no animation); the subclasses animate on unscaled time. Every operation is given the
// scene (for the length of the call; keep a Ref if the animation needs it later) and a completion
// callback, which may be empty.
//
// Tagged effects give their tweens the scene's tag, so a newer effect on the same scene stops the
// running one first, without its completion.
class NavigationEffect {
public:
    using Callback = std::function<void()>;

    virtual ~NavigationEffect() = default;

    virtual void Open(BaseScene* scene, Callback callback);
    virtual void Show(BaseScene* scene, Callback callback);
    virtual void Hide(BaseScene* scene, Callback callback);
    // Runs the callback, then destroys the scene's object.
    virtual void Closed(BaseScene* scene, Callback callback);

    // "NavigationEffect_<instance id>".
    static std::string Tag(const BaseScene* scene);

protected:
    // What follows an animated operation's own clean-up, in order.
    enum class Ending {
        CallbackThenInput,    // Open, Show
        InputThenCallback,    // Hide
        CallbackThenDestroy,  // Closed
    };

    // Starts an animated operation: the scene's input off and, for a tagged effect, the scene's
    // running tagged effect stopped without its completion. Returns the sequence to fill (unscaled,
    // tagged when `tagged`, ending quietly when the scene dies); for a null scene, runs `callback`
    // and returns null.
    static engine::tween::SequencePtr Begin(BaseScene* scene, bool tagged, const Callback& callback);
    // Gives the sequence its completion: `cleanup`, then the callback, input and destruction as
    // `ending` says. Nothing runs once the scene is gone.
    static void Finish(const engine::tween::SequencePtr& sequence, BaseScene* scene, Ending ending,
                       Callback cleanup, Callback callback);
    // The clean-up of a slide's Hide: the transform back at its rest position and its object off,
    // so a later Show starts cleanly.
    static Callback ParkAtRest(engine::Transform* transform);
};
