#pragma once

#include <typeindex>
#include <typeinfo>

namespace vantor {

// A type attached to an enumeration member in its EnumTraits table, read back with
// EnumUtility::GetStringType. A default-constructed attribute means "no type on this member".
class TypeAttribute {
public:
    constexpr TypeAttribute() = default;

    template <class T>
    static constexpr TypeAttribute Of() {
        return TypeAttribute(&typeid(T));
    }

    constexpr bool HasType() const { return _type != nullptr; }
    // Only meaningful when HasType().
    std::type_index Type() const { return std::type_index(*_type); }

private:
    constexpr explicit TypeAttribute(const std::type_info* type) : _type(type) {}
    const std::type_info* _type = nullptr;
};

}  // namespace vantor
