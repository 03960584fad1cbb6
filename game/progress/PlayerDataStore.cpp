/*
 * Owns the single progress record and decides when its text goes to PlayerPrefs. Get loads it on
 * first use; changes reach NoteChange, which starts a timer through MarkDirty, and Tick writes
 * once that timer has run out. Save writes at once and skips the timer. All calls share one State
 * without a lock, so they belong on one thread.
 */
#include "game/progress/PlayerDataStore.h"

#include <ctime>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"

using engine::Log;
using engine::PlayerPrefs;

namespace {

struct State {
    std::unique_ptr<PlayerData> held;
    // The text the key holds as far as this store knows, so an unchanged record is not rewritten.
    std::string lastWritten;
    // dirtySince means something only while this is set; it holds the time of the first unsaved
    // change.
    bool dirty = false;
    double dirtySince = 0;
    double flushDelay = PlayerDataStore::kDefaultFlushDelay;
};

State& state() {
    static State s;
    return s;
}

double Now() {
    return engine::Time::realtimeSinceStartup;
}

void Write(State& s, std::string text) {
    Log::Debug("save => " + text);
    PlayerPrefs::SetString(PlayerDataStore::kKey, text);
    // The text is moved only after PlayerPrefs has received it, and lastWritten then matches the
    // key again.
    s.lastWritten = std::move(text);
    s.dirty = false;
}

std::string KeepAside(const std::string& text) {
    std::string key =
        PlayerDataStore::kAsidePrefix + std::to_string(static_cast<long long>(std::time(nullptr)));
    std::string unique = key;
    // Two records set aside in the same second get separate keys: the second one ends in "-1", the
    // next in "-2".
    for (int n = 1; PlayerPrefs::HasKey(unique); ++n) unique = key + "-" + std::to_string(n);
    PlayerPrefs::SetString(unique, text);
    return unique;
}

void Load(State& s) {
    std::string text =
        PlayerPrefs::HasKey(PlayerDataStore::kKey) ? PlayerPrefs::GetString(PlayerDataStore::kKey) : "";
    // A missing key and an empty text are treated alike: a new record starts in memory, and
    // nothing is written until a change or a Save.
    if (text.empty()) {
        s.held = std::make_unique<PlayerData>();
            s.lastWritten.clear();
        return;
    }
    Log::Debug(text);
    bool whole = true;
    std::optional<PlayerData> parsed = PlayerData::FromJson(text, &whole);
    if (!parsed) {
        std::string aside = KeepAside(text);
        Log::Error("The stored progress record is not readable; it is kept as \"" + aside +
                   "\" and a new record starts");
        s.held = std::make_unique<PlayerData>();
        // The key holds a readable record from now on, so the next start does not set it aside again.
        Write(s, s.held->ToJson());
        return;
    }
    s.held = std::make_unique<PlayerData>(std::move(*parsed));
    if (!whole) {
        // The original text is put aside before Write replaces it under the main key; the other
        // order would lose the unread parts.
        std::string aside = KeepAside(text);
        Log::Warning("Parts of the stored progress record could not be read; the original is kept as \"" +
                     aside + "\"");
        Write(s, s.held->ToJson());
        return;
    }
    s.lastWritten = std::move(text);
}

}  // namespace

PlayerData& PlayerDataStore::Get() {
    State& s = state();
    if (!s.held) Load(s);
    // The reference lasts until Unload, which destroys the record.
    return *s.held;
}

bool PlayerDataStore::IsLoaded() {
    return state().held != nullptr;
}

void PlayerDataStore::Save() {
    State& s = state();
    if (!s.held) Load(s);
    Write(s, s.held->ToJson());
}

void PlayerDataStore::MarkDirty() {
    State& s = state();
    // An already dirty record keeps its first time, so steady play cannot push the write back for
    // ever. With a delay of 0.5, changes at 10.0 and 10.4 are both written by the first Tick at
    // 10.5 or later.
    if (!s.held || s.dirty) return;
    s.dirty = true;
    s.dirtySince = Now();
}

void PlayerDataStore::NoteChange(const PlayerData* record) {
    if (record && record == state().held.get()) MarkDirty();
}

bool PlayerDataStore::IsDirty() { return state().dirty; }

void PlayerDataStore::Tick() {
    State& s = state();
    if (!s.held || !s.dirty) return;
    double t = Now();
    // A new world starts its clock again; the change is then counted from here.
    if (t < s.dirtySince) s.dirtySince = t;
    if (t - s.dirtySince < s.flushDelay) return;
    // A change that was undone in the meantime gives the same text and skips Write, so the flag is
    // cleared separately below.
    if (std::string text = s.held->ToJson(); text != s.lastWritten) Write(s, std::move(text));
    s.dirty = false;
    PlayerPrefs::Save();
}

void PlayerDataStore::SetFlushDelay(double seconds) {
    state().flushDelay = seconds < 0 ? 0 : seconds;
}

void PlayerDataStore::Unload() {
    State& s = state();
    s.held.reset();
    s.dirty = false;
    s.lastWritten.clear();
}
