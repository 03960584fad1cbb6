/*
 * Reads an ad unit identifier from left to right, prefix, kind word and then the last part, and
 * gives no unit as soon as a piece does not fit. Printable is separate and prepares such text for
 * log lines and error messages.
 */
#include "sdk/ads/LocalAdUnit.h"

#include <algorithm>

namespace sdk::ads {

namespace {
constexpr std::string_view kPrefix = "local-ads/";
constexpr AdKind kKinds[] = {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded};
constexpr std::size_t kMaxShown = 80;
}  // namespace

const char* AdKindName(AdKind kind) {
    switch (kind) {
        case AdKind::Interstitial:
            return "interstitial";
        case AdKind::Rewarded:
            return "rewarded";
        case AdKind::Banner:
            break;
    }
    return "banner";
}

std::optional<LocalAdUnit> LocalAdUnit::Parse(std::string_view id) {
    if (!id.starts_with(kPrefix)) return std::nullopt;
    id.remove_prefix(kPrefix.size());
    for (AdKind kind : kKinds) {
        const std::string_view name = AdKindName(kind);
        // The length is tested before the character after the word is read, so the index stays in
        // range. "local-ads/banner" and "local-ads/bannerx/1" both fail here for every kind.
        if (!id.starts_with(name) || id.size() <= name.size() || id[name.size()] != '/') continue;
        const std::string_view rest = id.substr(name.size() + 1);
        if (rest == "nofill") return LocalAdUnit{kind, true};
        // all_of is true for an empty range, so the empty case is excluded by hand and
        // "local-ads/banner/" is rejected. The digits are only checked; their value is not kept.
        const bool digits = !rest.empty() && std::all_of(rest.begin(), rest.end(),
                                                         [](char c) { return c >= '0' && c <= '9'; });
        if (digits) return LocalAdUnit{kind, false};
        return std::nullopt;
    }
    return std::nullopt;
}

std::string LocalAdUnit::Printable(std::string_view text) {
    std::string out;
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // replaced as control characters.
    for (char c : text.substr(0, kMaxShown))
        out += static_cast<unsigned char>(c) < 0x20 || c == 0x7f ? '?' : c;
    if (text.size() > kMaxShown) out += "...";
    return out;
}

}  // namespace sdk::ads
