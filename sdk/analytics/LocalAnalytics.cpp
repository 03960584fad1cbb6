#include "sdk/analytics/LocalAnalytics.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <variant>

#include "engine/core/Log.h"
#include "sdk/common/ServiceText.h"

namespace sdk::analytics {

namespace {

using Json = nlohmann::ordered_json;

// A name quoted for the log: cut short and without control characters, whatever the caller passed.
std::string Quoted(std::string_view name) {
    std::string out = "\"";
    for (char c : name.substr(0, 60)) out += static_cast<unsigned char>(c) < 0x20 ? '?' : c;
    return out + (name.size() > 60 ? "...\"" : "\"");
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::string path) : file_(std::move(path)) {}

bool LocalAnalytics::IsValidName(std::string_view name) {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (name.empty() || name.size() > kMaxNameLength || !letter(name.front())) return false;
    for (char c : name)
        if (!letter(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

void LocalAnalytics::LogEvent(const std::string& name) {
    LogEvent(name, {});
}

void LocalAnalytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    if (!IsValidName(name)) {
        engine::Log::Warning("analytics: event name " + Quoted(name) +
                             " is not 1-40 letters, digits or underscores starting with a letter; "
                             "the event is dropped");
        return;
    }
    Json params = Json::object();
    for (const Parameter& p : parameters) {
        if (!IsValidName(p.name)) {
            engine::Log::Warning("analytics: parameter name " + Quoted(p.name) + " of event " + name +
                                 " is not valid; the parameter is left out");
            continue;
        }
        // A whole number stays whole and a real stays real ("5.0"), so readers see the type;
        // infinities and NaN, which JSON lacks, come out as null.
        std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    }
    Json line = Json::object();
    line["time"] = UtcTimestamp(std::chrono::system_clock::now());
    line["name"] = name;
    line["parameters"] = std::move(params);
    // Text from the game may not be valid UTF-8; it is written with replacement characters
    // rather than thrown over.
    file_.Append(line.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace sdk::analytics
