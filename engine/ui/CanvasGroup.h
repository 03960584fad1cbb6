#pragma once

#include "engine/core/Behaviour.h"

namespace engine::ui {

// Fades and switches off interaction for a whole subtree. Nested groups multiply their alpha and
// combine their switches, unless a group ignores the ones above it.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1.f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The combined effect of every enabled group from `t` up to the root (or an ignoring group).
    struct Effect {
        float alpha = 1.f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static Effect Combined(const Transform* t);
};

}  // namespace engine::ui
