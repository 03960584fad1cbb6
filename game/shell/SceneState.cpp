/*
 * Turns a scene state into the text of its enumerator.
 */
#include "game/shell/SceneState.h"

const char* ToString(SceneState state) {
    switch (state) {
        case SceneState::Opening:
            return "Opening";
        case SceneState::Opened:
            return "Opened";
        case SceneState::Hiding:
            return "Hiding";
        case SceneState::Hided:
            return "Hided";
        case SceneState::Showing:
            return "Showing";
        case SceneState::Showed:
            return "Showed";
        case SceneState::Closing:
            return "Closing";
        case SceneState::Closed:
            return "Closed";
        case SceneState::Completed:
            return "Completed";
    }
    // Reached only by a value outside the enumerators; with no default case, compilers can warn
    // when a new state is not handled above.
    return "?";
}
