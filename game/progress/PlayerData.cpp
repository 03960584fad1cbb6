/*
 * Applies every rule for changing the progress record and turns it into JSON text and back. The
 * changing operations end by passing `this` to PlayerDataStore::NoteChange, which schedules a
 * write only if this is the held record, so copies can be altered without touching the store. The
 * puzzle being played is known only through the currentUrl and currentSizeIndex hooks. FromJson
 * fills a separate record and drops board entries that do not fit.
 */
#include "game/progress/PlayerData.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "game/catalog/JsonFields.h"
#include "game/progress/PlayerDataStore.h"

using Json = nlohmann::ordered_json;

void PlayerData::addCoint(std::int32_t coint) {
    // Saturating, so a runaway reward cannot wrap the balance round to a large debt.
    std::int64_t sum = static_cast<std::int64_t>(coin) + coint;
    // The sum is formed in 64 bits and then clamped: 2147483600 plus 100 stays at 2147483647.
    coin = static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
    PlayerDataStore::NoteChange(this);
    // Listeners run after the balance is updated and the change noted, so they see the new value.
    if (walletChanged.listenerCount() > 0) walletChanged.Invoke();
}

LevelData* PlayerData::getLevel(const ImageData& imgData) {
    for (LevelData& level : levelData)
        if (level.url == imgData.url) return &level;
    return nullptr;
}

// The search uses `url` and `size`; `imgData` is only stored in a new entry and does not refresh
// one that already exists.
LevelData* PlayerData::getLevel(const ImageData& imgData, const std::string& url, std::int32_t size,
                                bool add) {
    for (LevelData& level : levelData)
        if (level.url == url && level.size == size) return &level;
    if (!add) return nullptr;
    LevelData& created = levelData.emplace_back();
    created.url = url;
    created.size = size;
    created.totalPiece = LevelData::PiecesPerSide(currentSizeIndex ? currentSizeIndex() : 0);
    created.imgData = imgData;
    PlayerDataStore::NoteChange(this);
    return &created;
}

LevelData& PlayerData::getCurLevel(const ImageData& imgData) {
    std::string url = currentUrl ? currentUrl() : std::string();
    std::int32_t size = currentSizeIndex ? currentSizeIndex() : 0;
    // With `add` true the lookup cannot return null, so the result may be dereferenced. The
    // reference stays good while entries are appended, but not once the record is replaced or
    // destroyed.
    return *getLevel(imgData, url, size, true);
}

// A picture finished twice is listed twice; isImageCompleted needs only one match.
void PlayerData::onLevelCompleted(const std::string& url, std::int32_t /*size*/) {
    levelCompleted.push_back(url);
    PlayerDataStore::NoteChange(this);
}

bool PlayerData::isImageCompleted(const std::string& imgUrl) const {
    return std::find(levelCompleted.begin(), levelCompleted.end(), imgUrl) != levelCompleted.end();
}

std::string PlayerData::ToJson() const {
    Json out = Json::object();
    out["coin"] = coin;
    out["hintCount"] = hintCount;
    out["levelData"] = JsonFields::WriteRecords<Json>(levelData);
    out["levelCompleted"] = levelCompleted;
    out["CollectionUnlocked"] = CollectionUnlocked;
    // Invalid UTF-8 in a name is replaced rather than allowed to stop the save.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<PlayerData> PlayerData::FromJson(std::string_view text, bool* whole) {
    // The last argument turns parse exceptions off, so malformed text comes back as a discarded
    // value and is tested on the next line.
    Json in = Json::parse(text.begin(), text.end(), nullptr, false);
    if (in.is_discarded() || !in.is_object()) return std::nullopt;
    PlayerData record;
    bool all = JsonFields::Read(in, "coin", record.coin);
    all = JsonFields::Read(in, "hintCount", record.hintCount) && all;
    all = JsonFields::ReadRecords(in, "levelData", record.levelData) && all;
    // An entry that cannot be its board's progress goes: that picture starts afresh, and the
    // caller keeps the original record aside as for any part it could not read.
    for (auto it = record.levelData.begin(); it != record.levelData.end();) {
        // The iterator advances only past an entry that is kept; erase already returns the one
        // after the removed entry. An entry with size 0 and totalPiece 8 is removed, for instance,
        // since that board has 6 a side.
        std::string why;
        if (it->MatchesItsBoard(&why)) {
            ++it;
            continue;
        }
        engine::Log::Warning("The progress of " + it->url + " does not fit its board (" + why + "); it starts afresh");
        it = record.levelData.erase(it);
        all = false;
    }
    all = JsonFields::Read(in, "levelCompleted", record.levelCompleted) && all;
    all = JsonFields::Read(in, "CollectionUnlocked", record.CollectionUnlocked) && all;
    // `whole` is left untouched when the function returns nothing, so callers test the result
    // first.
    if (whole) *whole = all;
    return record;
}

void PlayerData::placePiece(LevelData& level, const std::string& pieceName) {
    auto& placed = level.tiledInPlace;
    // A repeated name would raise getPercent and make MatchesItsBoard refuse the entry at the next
    // load.
    if (std::find(placed.begin(), placed.end(), pieceName) != placed.end()) return;
    placed.push_back(pieceName);
    PlayerDataStore::NoteChange(this);
}

void PlayerData::resetLevel(LevelData& level) {
    // A level with nothing placed is left alone, so no write is scheduled for it.
    if (level.tiledInPlace.empty()) return;
    level.tiledInPlace.clear();
    PlayerDataStore::NoteChange(this);
}

void PlayerData::unlockCollection(const std::string& type) {
    if (std::find(CollectionUnlocked.begin(), CollectionUnlocked.end(), type) != CollectionUnlocked.end()) return;
    CollectionUnlocked.push_back(type);
    PlayerDataStore::NoteChange(this);
}
