#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace sdk::ads {

// Error codes the network reports, as a real ads SDK numbers them.
enum AdErrorCode : int {
    kInternalError = 0,
    kInvalidRequest = 1,  // e.g. an ad unit the network does not know, or of another kind
    kNetworkError = 2,    // no network reachability
    kNoFill = 3,
    kNotReady = 4,  // shown before it loaded, shown twice, or after it was destroyed
    kShowFailed = 5,
};

struct AdError {
    int code = kInternalError;
    std::string message;
};

// A paid event: what one impression earned.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode = "USD";
};

struct Reward {
    std::string type = "coins";
    double amount = 1;
};

// Extra key/value parameters travel with a request (the collapsible banner asks with
// "collapsible" = "bottom").
struct AdRequest {
    std::map<std::string, std::string> extras;
};

enum class AdPosition { Bottom, Top };

// Banner sizes. Widths and heights are in screen pixels; an adaptive size leaves the height to
// the network, which picks it from the width as a real network picks an anchored adaptive banner.
struct AdSize {
    int width = 0;
    int height = 0;
    bool adaptive = false;
    // Portrait anchored adaptive at the given width (0: the full width of the screen).
    static AdSize PortraitAnchoredAdaptive(int width = 0) { return AdSize{width, 0, true}; }
};

struct RequestConfiguration {
    // Devices that only ever get test ads (32 hexadecimal characters each).
    std::vector<std::string> testDeviceIds;
};

struct InitializationStatus {
    // Adapter name → ready.
    std::map<std::string, bool> adapters;
};

}  // namespace sdk::ads
