#pragma once

// The assets of the navigation shell: the fade overlay's pool template "BlackUI" and the scene
// assets "Scenes/Pops/SimpleAlertPopup", "Scenes/Pops/WaitingPopup" and
// "Scenes/Notification/Notification_Move", laid out in the game's skin.
class ShellPrefabs {
public:
    // How many tip lines the alert has room for.
    static constexpr int kTipLines = 6;

    static void Register();
};
