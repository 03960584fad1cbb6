#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "game/shell/EscapeInputManager.h"

// The list of the desktop's keys over a screen. F1 or "?" (the slash key, with or without Shift)
// opens it and closes it again; Escape and a click anywhere close it. While it is open, and in
// the frame it closes, `Busy()` is true: the screens' own keys stay quiet then, so the key that
// closes the list does nothing else.
class HelpOverlay : public engine::Behaviour {
public:
    // Set by the scene: the covering panel shown while the list is open.
    engine::Ref<engine::GameObject> panel;

    bool isOpen() const { return open_; }
    void Open();
    void Close();
    void Toggle();

    static bool Busy();

    void Update() override;
    void OnDisable() override;

private:
    bool open_ = false;
    EscapeInputManager::HandlerId escapeHandler_ = 0;
    // Weak, so a list that dies open (its world torn down) no longer counts.
    static inline std::vector<engine::Ref<HelpOverlay>> shown_;
    static inline engine::Ref<HelpOverlay> lastClosed_;
    static inline int closedFrame_ = -1;
};
