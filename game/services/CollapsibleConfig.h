#pragma once

#include <optional>
#include <string>
#include <string_view>

// How often the bottom banner is replaced by a collapsible one, and with which ad unit.
struct CollapsibleConfig {
    bool enableCollapsible = true;
    std::string collapId;
    float refreshTime = 30.f;

    // Compact JSON, keys in field order.
    std::string ToJson() const;
    // None when the text is not a JSON object; absent or ill-typed keys keep their defaults.
    static std::optional<CollapsibleConfig> FromJson(std::string_view text);
    friend bool operator==(const CollapsibleConfig&, const CollapsibleConfig&) = default;
};
