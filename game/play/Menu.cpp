/*
 * Shows the piece counts and the clock and passes button presses on to listeners. Text fields that
 * are not set are skipped.
 */
#include "game/play/Menu.h"

#include <cmath>
#include <cstdio>
#include <string>

void Menu::SetTotalTiles(int count) {
    if (auto* t = TextTotalTiles.Get()) t->text = std::to_string(count);
}

void Menu::SetTilesInPlace(int count) {
    if (auto* t = TextTilesInPlace.Get()) t->text = std::to_string(count);
}

std::string Menu::FormatTime(double seconds) {
    // A time span's components: whole seconds, hours within the day. The clock never runs backwards.
    const auto total = seconds > 0 ? static_cast<long long>(std::trunc(seconds)) : 0LL;
    // For example, 90061.7 s is cut to 90061, which is 25 h 1 min 1 s and prints as 01:01:01.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (total / 3600) % 24, (total / 60) % 60, total % 60);
    return buf;
}

void Menu::SetTimeInSeconds(double tt) {
    if (auto* t = TextTime.Get()) t->text = FormatTime(tt);
}

void Menu::OnClickBtnHome() {
    if (Enabled) OnClickHome.Invoke();
}

void Menu::OnClickBtnReset() {
    if (Enabled) OnClickReset.Invoke();
}

// Not tied to Enabled: that flag is still off while the board waits, and this press is what ends
// the waiting.
void Menu::OnClickBtnPlay() {
    OnClickPlay.Invoke();
}

void Menu::OnClickBtnNext() {
    OnClickNext.Invoke();
}
