/*
 * Cuts an address down for display in a fixed order: login, query or fragment, length, and last
 * the control characters.
 */
#include "engine/net/LoggableAddress.h"

#include <algorithm>

namespace engine::net {

namespace {
constexpr size_t kLoggedAddressLength = 160;
}

std::string LoggableAddress(std::string_view url) {
    std::string out(url);
    if (const size_t scheme = out.find("://"); scheme != std::string::npos) {
        const size_t hostStart = scheme + 3;
        const size_t hostEnd = std::min(out.find_first_of("/?#", hostStart), out.size());
        // Searches back from the end of the host, so "a@b@host/x" after the scheme becomes
        // "host/x" and an @ in the path is left alone.
        const size_t at = out.rfind('@', hostEnd == 0 ? 0 : hostEnd - 1);
        if (at != std::string::npos && at >= hostStart) out.erase(hostStart, at + 1 - hostStart);
    }
    if (const size_t query = out.find_first_of("?#"); query != std::string::npos)
        out = out.substr(0, query) + "?...";
    if (out.size() > kLoggedAddressLength) out = out.substr(0, kLoggedAddressLength) + "...";
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
    return out;
}

}  // namespace engine::net
