#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "game/catalog/ImageData.h"
#include "game/progress/LevelData.h"

// Raised after every change of the coin balance.
using WalletChanged = engine::Event<>;

// What the player owns and has done: the one persisted record of progress. The game holds one for
// the whole run (PlayerDataStore), which is also what saves it.
class PlayerData {
public:
    // No lower bound: the unlock screens check the balance before they subtract.
    std::int32_t coin = 100;
    // Written and never read: the live hint balance is HintBalance.
    std::int32_t hintCount = 3;
    // One entry per (url, size), in order of creation. A deque, so an entry handed out stays where it
    // is when later entries are added.
    std::deque<LevelData> levelData;
    // Addresses of completed pictures, once per completion.
    std::vector<std::string> levelCompleted;
    // Picture types of the unlocked collections.
    std::vector<std::string> CollectionUnlocked;

    static inline WalletChanged walletChanged;

    // The puzzle being played: the resource manager's urlImage and curTileSizeIndex, which it installs
    // here. Unset, the address is empty and the index is 0.
    static inline std::function<std::string()> currentUrl;
    static inline std::function<std::int32_t()> currentSizeIndex;

    // Adds `coint` (negative subtracts), then raises walletChanged when anyone listens.
    void addCoint(std::int32_t coint);
    // The first entry for imgData.url, whatever its size; null when none.
    LevelData* getLevel(const ImageData& imgData);
    // The entry for (url, size). When there is none: with `add`, a new one (pieces a side from the
    // current piece-size index, nothing in place, `imgData`) appended and returned; without, null.
    LevelData* getLevel(const ImageData& imgData, const std::string& url, std::int32_t size, bool add);
    // The entry of the picture being played at the current piece-size index, made when needed.
    LevelData& getCurLevel(const ImageData& imgData);
    // A piece of `level` (an entry of this record) put in place, by its object's name; once.
    void placePiece(LevelData& level, const std::string& pieceName);
    // `level` played again from the start: no piece in place.
    void resetLevel(LevelData& level);
    // The collection of picture type `type` bought; once.
    void unlockCollection(const std::string& type);
    // `size` is not used: a completion counts for the picture.
    void onLevelCompleted(const std::string& url, std::int32_t size);
    bool isImageCompleted(const std::string& imgUrl) const;

    // The stored form: one compact JSON object with the fields above as keys, in their order.
    std::string ToJson() const;
    // None when the text is not a JSON object. Absent keys keep their initial values and unknown ones
    // are ignored; `whole`, when given, tells whether every present value could be read.
    static std::optional<PlayerData> FromJson(std::string_view text, bool* whole = nullptr);

    friend bool operator==(const PlayerData&, const PlayerData&) = default;
};
