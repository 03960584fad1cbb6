#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/Text.h"

// The play menu: piece counters, the clock, and the buttons other components listen to.
class Menu : public engine::Behaviour {
public:
    using DelegateOnClick = engine::Event<>;

    engine::Ref<engine::ui::Text> TextTotalTiles;
    engine::Ref<engine::ui::Text> TextTilesInPlace;
    engine::Ref<engine::ui::Text> TextTime;

    DelegateOnClick OnClickHome;
    DelegateOnClick OnClickZoomIn;
    DelegateOnClick OnClickReset;
    DelegateOnClick OnClickZoomOut;
    DelegateOnClick OnClickPlay;
    DelegateOnClick OnClickNext;

    // Home and Reset are ignored while this is off (the board is loading or waiting).
    static inline bool Enabled = true;

    void SetTotalTiles(int count);
    void SetTilesInPlace(int count);
    // hh:mm:ss; the hours drop whole days.
    void SetTimeInSeconds(double tt);
    static std::string FormatTime(double seconds);

    void OnClickBtnHome();
    void OnClickBtnReset();
    void OnClickBtnPlay();
    void OnClickBtnNext();
    // Kept for the states that call it; the play button has no visible state.
    void SetActivePlayBtn(bool) {}
};
