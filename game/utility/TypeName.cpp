/*
 * Turns the mangled names of type_info into readable ones through the C++ ABI's demangler, falling
 * back to the raw name when that fails.
 */
#include "game/utility/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace vantor {

std::string DemangledName(const std::type_info& type) {
    int status = 0;
    // The demangler returns a malloc'd buffer, hence std::free as the deleter.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string ShortTypeName(const std::type_info& type) {
    std::string full = DemangledName(type);
    // Strip namespaces but not template arguments: "a::B<c::D>" -> "B<c::D>".
    size_t angle = full.find('<');
    // Without the bound, rfind would stop at the "::" inside the arguments and return "D>" for
    // that example.
    size_t cut = full.rfind("::", angle == std::string::npos ? std::string::npos : angle);
    return cut == std::string::npos ? full : full.substr(cut + 2);
}

}  // namespace vantor
