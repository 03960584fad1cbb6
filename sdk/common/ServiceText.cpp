/*
 * Text helpers for the services: one formats a time point as a UTC stamp with milliseconds, the
 * other measures JSON nesting in a single pass without parsing.
 */
#include "sdk/common/ServiceText.h"

#include <cstdio>
#include <ctime>

namespace sdk {

std::string UtcTimestamp(std::chrono::system_clock::time_point t) {
    using namespace std::chrono;
    const auto ms = duration_cast<milliseconds>(t.time_since_epoch()).count();
    // Rounds down for times before 1970 too: -1 ms gives second -1, and the remainder below
    // becomes 999, not -1.
    const std::time_t seconds = static_cast<std::time_t>(ms >= 0 ? ms / 1000 : (ms - 999) / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char date[24];
    std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &tm);
    char text[40];
    std::snprintf(text, sizeof text, "%s.%03dZ", date, static_cast<int>(((ms % 1000) + 1000) % 1000));
    return text;
}

bool JsonNestsDeeperThan(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        // Brackets inside strings do not count, and an escaped quote does not end the string.
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // With maxDepth 2, "[[" passes and the third "[" returns true.
            if (++depth > maxDepth) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

}  // namespace sdk
