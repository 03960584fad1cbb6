/*
 * Turns outside input into usable settings: JSON text, values the caller has already set, and the
 * system's machine id. LoadFile hands the file's text to LoadText, which refuses the whole text if
 * it is unusable and otherwise passes its keys one by one to Apply. Apply and Clamp walk the same
 * tables of keys, members and limits, so both accept the same ranges; Apply skips a bad value,
 * while Clamp replaces it. Problems come back as text for the caller to report.
 */
#include "sdk/ads/LocalAdsSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/storage/FileSystem.h"
#include "sdk/common/ServiceText.h"

namespace sdk::ads {

namespace {

using Json = nlohmann::ordered_json;
using S = LocalAdsSettings;

// Long enough for any sensible wait, and short enough that a delay never overflows a clock.
constexpr double kMaxSeconds = 3600;
// A million dollars an impression is already absurd.
constexpr std::int64_t kMaxMicros = 1'000'000'000'000;
// Counted in bytes, so a non-ASCII letter uses up more than one. The message in kTexts spells out
// the same 200 and must change with it.
constexpr std::size_t kMaxTextLength = 200;
// A dozen short settings: anything much bigger is not ours.
constexpr std::size_t kMaxFileBytes = 64 * 1024;
// The settings are flat. A value is shown in the message by writing it out, which recurses once a
// level: 64 KB of brackets is deep enough to exhaust the stack.
constexpr int kMaxDepth = 16;

struct RealField {
    const char* key;
    double S::*member;
    double max;
};
// A row added here is both read from the file and clamped, with no further code. The lower bound
// is 0 for all rows and is written into Apply, Clamp and RangeText.
constexpr RealField kReals[] = {
    {"fillRate", &S::fillRate, 1},
    {"latencySeconds", &S::latencySeconds, kMaxSeconds},
    {"videoSeconds", &S::videoSeconds, kMaxSeconds},
    {"interstitialCloseDelaySeconds", &S::interstitialCloseDelaySeconds, kMaxSeconds},
    {"showFailureRate", &S::showFailureRate, 1},
};

struct MicrosField {
    const char* key;
    std::int64_t S::*member;
};
constexpr MicrosField kMicros[] = {
    {"bannerMicros", &S::bannerMicros},
    {"interstitialMicros", &S::interstitialMicros},
    {"rewardedMicros", &S::rewardedMicros},
};

bool IsCurrency(const std::string& text) {
    return text.size() == 3 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}
// Refuses control characters, line breaks included; empty text passes. Where char is signed, the
// bytes of non-ASCII UTF-8 letters are negative, and without the cast they would count as below
// 0x20.
bool IsPlainText(const std::string& text) {
    return text.size() <= kMaxTextLength && std::none_of(text.begin(), text.end(), [](char c) {
               return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
           });
}
bool IsDeviceIdOrEmpty(const std::string& text) {
    return text.empty() || S::IsDeviceIdText(text);
}

struct TextField {
    const char* key;
    std::string S::*member;
    bool (*valid)(const std::string&);
    const char* expected;
};
const TextField kTexts[] = {
    {"currency", &S::currency, IsCurrency, "a currency code of three capital letters"},
    {"applicationId", &S::applicationId, IsPlainText, "a line of text of at most 200 characters"},
    {"deviceId", &S::deviceId, IsDeviceIdOrEmpty, "32 hexadecimal characters (or empty)"},
};

std::string RangeText(double max) {
    return engine::Format("a number from 0 to {0}", max);
}

std::string Shown(const Json& value) {
    std::string text = value.dump();
    if (text.size() > 40) text = text.substr(0, 40) + "...";
    return text;
}

std::string Join(const std::vector<std::string>& parts) {
    std::string out;
    for (const auto& p : parts) out += (out.empty() ? "" : "; ") + p;
    return out;
}

// One setting of the file; a message when it cannot be used.
std::optional<std::string> Apply(const std::string& key, const Json& value, S& out) {
    for (const RealField& f : kReals) {
        if (key != f.key) continue;
        // Anything that is not a number becomes NaN, so the one test below refuses wrong types and
        // out-of-range numbers alike.
        const double v = value.is_number() ? value.get<double>() : std::nan("");
        if (!std::isfinite(v) || v < 0 || v > f.max)
            return engine::Format("{0} must be {1}, not {2}", key, RangeText(f.max), Shown(value));
        out.*f.member = v;
        return std::nullopt;
    }
    for (const MicrosField& f : kMicros) {
        if (key != f.key) continue;
        // An unsigned number is compared before it is converted, because a huge one could turn
        // negative as int64_t. Whatever does not fit becomes -1 and fails the range test, and so
        // does 400.0, which the parser does not store as an integer.
        const bool fits = value.is_number_integer() &&
                          (!value.is_number_unsigned() ||
                           value.get<std::uint64_t>() <= static_cast<std::uint64_t>(kMaxMicros));
        const std::int64_t v = fits ? value.get<std::int64_t>() : -1;
        if (v < 0 || v > kMaxMicros)
            return engine::Format("{0} must be a whole number of micro-units from 0 to {1}, not {2}", key,
                                  kMaxMicros, Shown(value));
        out.*f.member = v;
        return std::nullopt;
    }
    for (const TextField& f : kTexts) {
        if (key != f.key) continue;
        if (!value.is_string() || !f.valid(value.get_ref<const std::string&>()))
            return engine::Format("{0} must be {1}, not {2}", key, f.expected, Shown(value));
        out.*f.member = value.get<std::string>();
        return std::nullopt;
    }
    if (key == "seed") {
        // The parser stores numbers from 0 up as unsigned, so only signed ones need the test
        // against 0. A number too big for 64 bits is parsed as floating point and refused.
        if (!value.is_number_integer() || (!value.is_number_unsigned() && value.get<std::int64_t>() < 0))
            return engine::Format("seed must be a whole number from 0 up, not {0}", Shown(value));
        out.seed = value.get<std::uint64_t>();
        return std::nullopt;
    }
    return engine::Format("unknown setting \"{0}\"", key.size() > 40 ? key.substr(0, 40) + "..." : key);
}

// The start value is a parameter so that one hash can seed the next.
std::uint64_t Fnv1a(const std::string& text, std::uint64_t hash) {
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

}  // namespace

bool LocalAdsSettings::IsDeviceIdText(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

std::optional<std::string> LocalAdsSettings::LoadFile(const std::string& path, LocalAdsSettings& inOut) {
    if (!engine::FileSystem::Exists(path)) return std::nullopt;
    std::optional<std::string> text = engine::FileSystem::ReadText(path);
    if (!text) return engine::Format("{0} cannot be read; the ads network keeps its settings", path);
    return LoadText(*text, path, inOut);
}

std::optional<std::string> LocalAdsSettings::LoadText(std::string_view text, const std::string& source,
                                                      LocalAdsSettings& inOut) {
    const auto unusable = [&source](const char* why) {
        return engine::Format("{0} {1}; the ads network keeps its settings", source, why);
    };
    // Both limits are checked on the raw text, so an oversized or deeply nested file never reaches
    // the parser or Shown.
    if (text.size() > kMaxFileBytes) return unusable("is too large");
    if (JsonNestsDeeperThan(text, kMaxDepth)) return unusable("nests too deep");
    const Json root = Json::parse(text.begin(), text.end(), nullptr, false);
    if (root.is_discarded()) return unusable("is not valid JSON");
    if (!root.is_object()) return unusable("is not a JSON object");

    std::vector<std::string> problems;
    // Each good setting is stored at once, and a bad one does not undo it: {"fillRate": 0.5,
    // "seed": -1} sets the fill rate and reports the seed.
    for (const auto& [key, value] : root.items())
        if (std::optional<std::string> problem = Apply(key, value, inOut)) problems.push_back(*problem);
    if (problems.empty()) return std::nullopt;
    return engine::Format("{0}: {1} (kept the current value)", source, Join(problems));
}

std::vector<std::string> LocalAdsSettings::Clamp() {
    const LocalAdsSettings defaults;
    std::vector<std::string> changes;
    for (const RealField& f : kReals) {
        double& v = this->*f.member;
        // Finite values go to the nearest bound, NaN and infinities to the default: a
        // latencySeconds of -2 becomes 0, 5000 becomes 3600 and NaN becomes 0.3. NaN compares
        // unequal to everything, so its replacement is reported too.
        const double fixed = !std::isfinite(v) ? defaults.*f.member : std::clamp(v, 0.0, f.max);
        if (fixed != v)
            changes.push_back(
                engine::Format("{0} {1} is not {2}; using {3}", f.key, v, RangeText(f.max), fixed));
        v = fixed;
    }
    for (const MicrosField& f : kMicros) {
        std::int64_t& v = this->*f.member;
        const std::int64_t fixed = std::clamp<std::int64_t>(v, 0, kMaxMicros);
        if (fixed != v)
            changes.push_back(engine::Format("{0} {1} is out of range; using {2}", f.key, v, fixed));
        v = fixed;
    }
    for (const TextField& f : kTexts) {
        std::string& v = this->*f.member;
        if (f.valid(v)) continue;
        changes.push_back(
            engine::Format("{0} is not {1}; using \"{2}\"", f.key, f.expected, defaults.*f.member));
        v = defaults.*f.member;
    }
    return changes;
}

std::string LocalAdsSettings::ThisMachineDeviceId() {
    std::string machine = "no machine id";
    // The first file with 1 to 256 bytes wins; if neither qualifies, the fixed text above is
    // hashed instead.
    for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
        std::optional<std::string> text = engine::FileSystem::ReadText(path);
        if (!text || text->empty() || text->size() > 256) continue;
        machine = *text;
        break;
    }
    while (!machine.empty() && (machine.back() == '\n' || machine.back() == ' ')) machine.pop_back();
    // The second hash starts from the first and has its salt at the other end, so the two halves
    // differ. Changing a salt or a constant changes the id of every machine, and test device lists
    // naming the old id stop matching.
    const std::uint64_t high = Fnv1a("local_ads device:" + machine, 14695981039346656037ull);
    const std::uint64_t low = Fnv1a(machine + ":local_ads device", high ^ 0x9e3779b97f4a7c15ull);
    char id[33];
    // Zero-padding keeps each half at 16 digits, so the result has 32 characters and passes
    // IsDeviceIdText; the 33rd byte is the terminator.
    std::snprintf(id, sizeof id, "%016llX%016llX", static_cast<unsigned long long>(high),
                  static_cast<unsigned long long>(low));
    return id;
}

}  // namespace sdk::ads
