// The player's progress record: the JSON text the preference store keeps under "settingkia",
// with one entry per picture and piece count. Two things are checked: the record itself reads
// back the same once written (and a written record always reads in full), and loading it through
// the store never loses the stored text: a record that cannot be read, wholly or in part, is kept
// aside word for word before anything replaces it, and what the store then holds loads cleanly.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "fuzz/support/FuzzCheck.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerDataStore.h"

namespace {

using engine::PlayerPrefs;

void CheckRecordRoundTrip(const PlayerData& record) {
    const std::string text = record.ToJson();
    bool whole = false;
    const std::optional<PlayerData> reread = PlayerData::FromJson(text, &whole);
    FUZZ_CHECK(reread.has_value());
    FUZZ_CHECK(whole);
    FUZZ_CHECK(*reread == record);
    FUZZ_CHECK(reread->ToJson() == text);
    for (const LevelData& level : record.levelData) {
        FUZZ_CHECK(level.MatchesItsBoard());
        const float percent = level.getPercent();
        FUZZ_CHECK(percent >= 0.f && percent <= 1.f);
    }
}

// The store's load of `stored` as the game does it at start.
void CheckStoreLoad(const std::string& text) {
    PlayerPrefs::DeleteAll();
    PlayerPrefs::SetString(PlayerDataStore::kKey, text);
    // What the store holds: it replaces bytes that are not UTF-8 as the value goes in.
    const std::string stored = PlayerPrefs::GetString(PlayerDataStore::kKey);
    PlayerDataStore::Unload();
    const PlayerData& held = PlayerDataStore::Get();

    bool whole = true;
    const std::optional<PlayerData> parsed =
        stored.empty() ? std::optional<PlayerData>(PlayerData{}) : PlayerData::FromJson(stored, &whole);
    const std::vector<std::string> aside = PlayerPrefs::KeysWithPrefix(PlayerDataStore::kAsidePrefix);
    if (!parsed || !whole) {
        FUZZ_CHECK(aside.size() == 1);
        FUZZ_CHECK(PlayerPrefs::GetString(aside.front()) == stored);
    } else {
        FUZZ_CHECK(aside.empty());
    }
    FUZZ_CHECK(held == parsed.value_or(PlayerData{}));

    // The next start must load the same record, and set nothing aside again.
    const std::string now = PlayerPrefs::GetString(PlayerDataStore::kKey);
    if (!now.empty()) {
        bool nowWhole = false;
        const std::optional<PlayerData> next = PlayerData::FromJson(now, &nowWhole);
        FUZZ_CHECK(next.has_value());
        FUZZ_CHECK(nowWhole);
        FUZZ_CHECK(*next == held);
    }
    PlayerDataStore::Unload();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    // An in-memory store: nothing of the fuzzer's reaches a disk.
    static const bool opened = (PlayerPrefs::Open(""), true);
    (void)opened;

    const std::string text(fuzzing::AsText(data, size));
    bool whole = false;
    if (const std::optional<PlayerData> record = PlayerData::FromJson(text, &whole))
        CheckRecordRoundTrip(*record);
    CheckStoreLoad(text);
    return 0;
}
