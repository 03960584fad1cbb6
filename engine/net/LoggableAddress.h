#pragma once

#include <string>
#include <string_view>

namespace engine::net {

// An address as it may be written to a log or an error text: no user name or password, no query
// or fragment (where keys and tokens travel; "?..." says one was there), no control characters,
// and not endless.
std::string LoggableAddress(std::string_view url);

}  // namespace engine::net
