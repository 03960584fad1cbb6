/*
 * Reads and writes the hint count straight through PlayerPrefs, keeping no copy, so Use and
 * GrantAfterVideo start from the stored value.
 */
#include "game/progress/HintBalance.h"

#include "engine/storage/PlayerPrefs.h"

int HintBalance::Get() {
    return engine::PlayerPrefs::GetInt(kKey, kInitial);
}

void HintBalance::Set(int count) {
    engine::PlayerPrefs::SetInt(kKey, count);
}

void HintBalance::Use() {
    Set(Get() - 1);
}

void HintBalance::GrantAfterVideo() {
    if (Get() <= 0) Set(1);
}
