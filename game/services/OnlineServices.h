#pragma once

#include "sdk/Services.h"

// The game's end of the outside services: which services this run talks to, and the long-lived
// components that use them (the ads manager, remote configuration, the consent prompt). The
// application installs the services at start-up; the first scene starts the components, which
// then survive every scene change.
class OnlineServices {
public:
    static void Install(sdk::Services services);
    // Drops the services (at the end of the run, on the main thread, after the world is gone).
    static void Uninstall();
    static const sdk::Services& services();

    // Creates "AdmobManager", "GameRemote" and "GDPRPopup" in the current world from the packaged
    // deployment settings, once: a second call, or a call with no services installed, does
    // nothing. Without them the game plays on with no advertising.
    static void Start();
};
