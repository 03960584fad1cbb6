#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace sdk::ads {

enum class AdKind { Banner, Interstitial, Rewarded };

// "banner", "interstitial", "rewarded": the kind's word in ad-unit identifiers and log lines.
const char* AdKindName(AdKind kind);

// An ad unit of the local network: "local-ads/<kind>/<n>" (n: one or more digits) serves ads of
// its kind; "local-ads/<kind>/nofill" never fills, so the game's retries can be watched.
struct LocalAdUnit {
    AdKind kind = AdKind::Banner;
    bool noFill = false;

    // None for anything else.
    static std::optional<LocalAdUnit> Parse(std::string_view adUnitId);
    // `text` made safe for a log line: control characters replaced, at most 80 characters.
    static std::string Printable(std::string_view text);
};

}  // namespace sdk::ads
