#pragma once

#include <string>

#include "sdk/attribution/AttributionTracker.h"
#include "sdk/common/JsonLinesFile.h"

namespace sdk::attribution {

// The attribution tracker without an account: each ad-revenue report becomes one line of a
// JSON-lines file (the app uses "<user folder>/attribution.jsonl"):
//
//     {"time":"2025-01-31T12:00:00.250Z","monetizationNetwork":"local","mediationNetwork":"local",
//      "revenue":0.0025,"currency":"USD","parameters":{"ad_unit":"banner"}}
//
// A report whose revenue is not a finite number is dropped with a warning. Safe from any thread.
class LocalAttributionTracker : public AttributionTracker {
public:
    explicit LocalAttributionTracker(std::string path);

    void LogAdRevenue(const AdRevenue& revenue) override;

    const std::string& path() const { return file_.path(); }

private:
    JsonLinesFile file_;
};

}  // namespace sdk::attribution
