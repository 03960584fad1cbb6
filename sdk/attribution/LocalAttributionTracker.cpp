/*
 * Turns each ad-revenue report into a timestamped JSON object and appends it to the tracker's file
 * as one line.
 */
#include "sdk/attribution/LocalAttributionTracker.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "sdk/common/ServiceText.h"

namespace sdk::attribution {

namespace {

using Json = nlohmann::ordered_json;

}  // namespace

LocalAttributionTracker::LocalAttributionTracker(std::string path) : file_(std::move(path)) {}

void LocalAttributionTracker::LogAdRevenue(const AdRevenue& revenue) {
    // JSON has no infinity or NaN; the library would write null, leaving a line without a usable
    // amount.
    if (!std::isfinite(revenue.revenue)) {
        engine::Log::Warning("attribution: an ad revenue that is not a finite number is dropped");
        return;
    }
    Json line = Json::object();
    line["time"] = UtcTimestamp(std::chrono::system_clock::now());
    line["monetizationNetwork"] = revenue.monetizationNetwork;
    line["mediationNetwork"] = revenue.mediationNetwork;
    line["revenue"] = revenue.revenue;
    line["currency"] = revenue.currency;
    Json parameters = Json::object();
    for (const auto& [key, value] : revenue.parameters) parameters[key] = value;
    line["parameters"] = std::move(parameters);
    // The -1 indent keeps the object on a single line, as JsonLinesFile requires, and line breaks
    // inside strings are escaped. Invalid UTF-8 is replaced instead of making dump throw.
    file_.Append(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace sdk::attribution
