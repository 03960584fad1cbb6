#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Ad-unit identifiers that are tried together: one of them is picked by the day of the year.
struct IdGroup {
    std::vector<std::string> ids;
    friend bool operator==(const IdGroup&, const IdGroup&) = default;
};

// The identifier groups of one ad kind, tried in order after load failures. The three kinds share
// this shape; their own types keep a banner set from being handed over as an interstitial set.
struct AdsIdSet {
    std::vector<IdGroup> idGroups;

    bool empty() const { return idGroups.empty(); }
    // {"idGroups":[{"ids":[...]},...]}, compact.
    std::string ToJson() const;
    // False when the text is not a JSON object (`out` is then untouched); entries of the wrong kind
    // are skipped.
    static bool ReadJson(std::string_view text, AdsIdSet& out);
    friend bool operator==(const AdsIdSet&, const AdsIdSet&) = default;
};

struct BannerAdsId : AdsIdSet {};
struct InterAdsId : AdsIdSet {};
struct RewardAdsId : AdsIdSet {};

template <class Set>
std::optional<Set> ParseAdsIdSet(std::string_view text) {
    Set set;
    if (!AdsIdSet::ReadJson(text, set)) return std::nullopt;
    return set;
}
