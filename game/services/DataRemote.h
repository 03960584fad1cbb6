#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The advertising timings of remote configuration, stored under the game's remote key. Only the
// interstitial and rewarded-video delays are read; the rest travels along for the server's sake.
// A negative delay leaves the ads manager's own value.
struct DataRemote {
    std::vector<std::int32_t> RateTime;
    bool resume_inter = false;
    std::int32_t startSkipButton = 0;
    std::int32_t delayUnitBanner = 0;
    std::int32_t delaySetBanner = 20;
    std::int32_t delayUnitInter = 0;
    std::int32_t delaySetInter = 20;
    std::int32_t delayUnitReward = 1;
    std::int32_t delaySetReward = 30;

    // Compact JSON, keys in field order.
    std::string ToJson() const;
    // None when the text is not a JSON object; absent or ill-typed keys keep their defaults.
    static std::optional<DataRemote> FromJson(std::string_view text);
    friend bool operator==(const DataRemote&, const DataRemote&) = default;
};
