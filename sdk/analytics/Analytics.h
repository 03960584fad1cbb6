#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace sdk::analytics {

// One typed parameter of an event.
struct Parameter {
    std::string name;
    std::variant<std::int64_t, double, std::string> value;
};

// The analytics service: named events, with or without parameters. Safe to call from any thread
// (ad revenue is reported from the ads network's thread).
class Analytics {
public:
    virtual ~Analytics() = default;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
};

}  // namespace sdk::analytics
