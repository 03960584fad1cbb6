#pragma once

#include <map>
#include <string>

namespace sdk::attribution {

// One impression's revenue as the attribution tracker takes it.
struct AdRevenue {
    std::string monetizationNetwork;  // the tracker's name for the ads network that showed the ad
    std::string mediationNetwork;     // the mediation kind (here the same network)
    double revenue = 0;
    std::string currency = "USD";
    std::map<std::string, std::string> parameters;
};

// The attribution tracker's ad-revenue reports. Safe to call from any thread.
class AttributionTracker {
public:
    virtual ~AttributionTracker() = default;
    virtual void LogAdRevenue(const AdRevenue& revenue) = 0;
};

}  // namespace sdk::attribution
