#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sdk/analytics/Analytics.h"
#include "sdk/common/JsonLinesFile.h"

namespace sdk::analytics {

// The analytics service without an account: every event becomes one line of a JSON-lines file
// (the app uses "<user folder>/analytics.jsonl"):
//
//     {"time":"2025-01-31T12:00:00.250Z","name":"use_hint","parameters":{}}
//     {"time":"...","name":"Ad_Rev_3D","parameters":{"valuemicros":2500,"value":0.0025,"currency":"USD"}}
//
// Names are checked as the real service checks them (see IsValidName): an event with a bad name is
// dropped with a warning, a parameter with a bad name is left out of its event with a warning.
// Safe from any thread; lines are written whole.
class LocalAnalytics : public Analytics {
public:
    static constexpr size_t kMaxNameLength = 40;

    explicit LocalAnalytics(std::string path);

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::vector<Parameter>& parameters) override;

    // 1 to 40 characters, ASCII letters, digits and underscores, beginning with a letter.
    static bool IsValidName(std::string_view name);
    const std::string& path() const { return file_.path(); }

private:
    JsonLinesFile file_;
};

}  // namespace sdk::analytics
