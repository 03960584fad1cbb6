#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "game/utility/TypeAttribute.h"

namespace vantor {

// One declared member of an enumeration: its value, its name as written, and an optional type.
template <class E>
struct EnumEntry {
    E value;
    std::string_view name;
    TypeAttribute attribute{};
};

// The member table of an enumeration, in declaration order. Specialise it with VANTOR_ENUM_TABLE; the
// helpers below only work for enumerations that have one.
template <class E>
struct EnumTraits;

template <class E>
concept ReflectedEnum = std::is_enum_v<E> && requires {
    EnumTraits<E>::entries;
};

// Declares the member table of `Enum` (a fully qualified name), at global namespace scope:
//   VANTOR_ENUM_TABLE(vantor::EventID, VANTOR_ENUM_ENTRY(vantor::EventID, overSize), ...)
#define VANTOR_ENUM_TABLE(Enum, ...)                                          \
    template <>                                                               \
    struct vantor::EnumTraits<Enum> {                                         \
        static constexpr ::vantor::EnumEntry<Enum> entries[] = {__VA_ARGS__}; \
    }
#define VANTOR_ENUM_ENTRY(Enum, member) \
    ::vantor::EnumEntry<Enum> {         \
        Enum::member, #member           \
    }
#define VANTOR_ENUM_ENTRY_TYPED(Enum, member, Type)                \
    ::vantor::EnumEntry<Enum> {                                    \
        Enum::member, #member, ::vantor::TypeAttribute::Of<Type>() \
    }

class EnumUtility {
public:
    template <ReflectedEnum E>
    static constexpr std::span<const EnumEntry<E>> Entries() {
        return std::span<const EnumEntry<E>>(EnumTraits<E>::entries);
    }

    // The declared entry of a value (the first one when several members share it), or nullptr.
    template <ReflectedEnum E>
    static constexpr const EnumEntry<E>* Find(E value) {
        for (const auto& entry : Entries<E>())
            if (entry.value == value) return &entry;
        return nullptr;
    }

    // The member's name, or the empty string for a value no member has.
    template <ReflectedEnum E>
    static constexpr std::string_view GetName(E value) {
        for (const auto& entry : Entries<E>())
            if (entry.value == value) return entry.name;
        return {};
    }

    // The type attached to the member named by the value, or none.
    template <ReflectedEnum E>
    static std::optional<std::type_index> GetStringType(E value) {
        const auto* entry = Find(value);
        if (entry == nullptr || !entry->attribute.HasType()) return std::nullopt;
        return entry->attribute.Type();
    }

    // The member whose number is `code`, or the default when no member has it.
    template <ReflectedEnum E>
    static constexpr E GetEnumType(int code, E defaultVaule) {
        for (const auto& entry : Entries<E>())
            if (static_cast<long long>(entry.value) == code) return entry.value;
        return defaultVaule;
    }

    // The member named exactly `code` (case-sensitive), or the default.
    template <ReflectedEnum E>
    static constexpr E GetEnumType(std::string_view code, E defaultVaule) {
        for (const auto& entry : Entries<E>())
            if (entry.name == code) return entry.value;
        return defaultVaule;
    }

    // The member whose name matches ignoring ASCII case, or none.
    template <ReflectedEnum E>
    static constexpr std::optional<E> ParseIgnoreCase(std::string_view name) {
        for (const auto& entry : Entries<E>())
            if (EqualsIgnoreCase(entry.name, name)) return entry.value;
        return std::nullopt;
    }

    // The member declared after the value; after the last comes the first. A value no member has is
    // followed by the first member too.
    template <ReflectedEnum E>
    static constexpr E Next(E value) {
        const auto entries = Entries<E>();
        for (std::size_t i = 0; i < entries.size(); ++i)
            if (entries[i].value == value) return entries[(i + 1) % entries.size()].value;
        return entries[0].value;
    }

private:
    static constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
            if (lower(a[i]) != lower(b[i])) return false;
        }
        return true;
    }
};

}  // namespace vantor
