#pragma once

#include <string>

#include "game/progress/PlayerData.h"

// Holds the player's progress record for the run and keeps it in the preference store under
// "settingkia".
//
// The record is loaded the first time it is asked for and saved at pause and quit (Save). So that a
// killed process does not lose the play since the last pause, it is also written soon after every
// change: the record's operations (coins added, a piece placed, a level started again, a picture
// completed) mark it dirty, and Tick, run after every frame, writes it and saves the store once the
// first unsaved change is `flushDelay` old. Changes in between are batched into that one write.
// Change the record only through its operations: a field edited directly is not noticed.
//
// A stored text that cannot be read is kept aside under "settingkia.corrupt-<unix time>" and a fresh
// record starts, with an error in the log; one read only in part is kept aside the same way, with a
// warning, and what could be read is used.
class PlayerDataStore {
public:
    static constexpr const char* kKey = "settingkia";
    static constexpr const char* kAsidePrefix = "settingkia.corrupt-";
    static constexpr double kDefaultFlushDelay = 0.5;

    // The held record, loaded on first use. Never fails.
    static PlayerData& Get();
    static bool IsLoaded();
    // Writes the held record under the key now ("save => " and the text in the debug log). The store
    // itself reaches the disk with the pause or quit that asks for this, or with its own flush.
    static void Save();

    // Marks the held record changed. A change through `record` counts only when it is the held one.
    static void MarkDirty();
    static void NoteChange(const PlayerData* record);
    static bool IsDirty();
    // The per-frame hook (after the frame): writes and saves when the first unsaved change is old
    // enough. Times come from the frame clock.
    static void Tick();
    static void SetFlushDelay(double seconds);

    // Forgets the held record without saving it; the next Get loads again.
    static void Unload();
};
