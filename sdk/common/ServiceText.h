#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace sdk {

// "2026-01-31T12:00:00.250Z": the time stamp of every line the services write.
std::string UtcTimestamp(std::chrono::system_clock::time_point t);

// Whether the JSON text opens more than `maxDepth` arrays or objects inside one another. Files
// and servers the services read are outside input: a deep enough document would exhaust the
// parser's stack, so it is refused before parsing.
bool JsonNestsDeeperThan(std::string_view text, int maxDepth);

}  // namespace sdk
