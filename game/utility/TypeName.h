#pragma once

#include <string>
#include <typeinfo>

namespace vantor {

// The readable name of a type, with or without its namespaces ("vantor::App" or "App").
std::string DemangledName(const std::type_info& type);
std::string ShortTypeName(const std::type_info& type);

template <class T>
std::string TypeName() {
    return ShortTypeName(typeid(T));
}
template <class T>
std::string FullTypeName() {
    return DemangledName(typeid(T));
}

}  // namespace vantor
