#include "sdk/attribution/LocalAttributionTracker.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace sdk::attribution {

namespace {

using Json = nlohmann::ordered_json;

std::string UtcMillis(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char date[24];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &tm);
    char text[40];
    std::snprintf(text, sizeof text, "%s.%03dZ", date, static_cast<int>(((ms % 1000) + 1000) % 1000));
    return text;
}

}  // namespace

LocalAttributionTracker::LocalAttributionTracker(std::string path) : file_(std::move(path)) {}

void LocalAttributionTracker::LogAdRevenue(const AdRevenue& revenue) {
    if (!std::isfinite(revenue.revenue)) {
        engine::Log::Warning("attribution: an ad revenue that is not a finite number is dropped");
        return;
    }
    Json line = Json::object();
    line["time"] = UtcMillis(std::chrono::system_clock::now());
    line["monetizationNetwork"] = revenue.monetizationNetwork;
    line["mediationNetwork"] = revenue.mediationNetwork;
    line["revenue"] = revenue.revenue;
    line["currency"] = revenue.currency;
    Json parameters = Json::object();
    for (const auto& [key, value] : revenue.parameters) parameters[key] = value;
    line["parameters"] = std::move(parameters);
    file_.Append(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace sdk::attribution
