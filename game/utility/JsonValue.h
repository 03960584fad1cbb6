#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

// One parsed JSON value, kept as its compact JSON text so headers need no JSON library. Arrays and
// objects are opened on demand with Elements() and Members().
class JsonValue {
public:
    enum class Kind { Null, Bool, Number, String, Array, Object };

    JsonValue() = default;  // null

    // None when the text is not one complete JSON value.
    static std::optional<JsonValue> Parse(std::string_view text);

    Kind GetKind() const { return kind_; }
    bool IsNull() const { return kind_ == Kind::Null; }
    // The value as compact JSON text ("null", "true", "12.5", "\"text\"", "[1,2]", ...).
    const std::string& Text() const { return text_; }

    // The entries of an array in order; empty for anything else.
    std::vector<JsonValue> Elements() const;
    // The members of an object; none for anything else.
    std::optional<std::map<std::string, JsonValue>> Members() const;

    // Loose conversions in the spirit of a converter that falls back: numbers from numbers, numeric text
    // and booleans; booleans from booleans, numbers and "true"/"false" text; text from anything. Integers
    // from fractional numbers round half to even; out-of-range numbers fail. False when not convertible
    // (null only converts to text, as the empty string).
    bool TryGet(int32_t& out) const;
    bool TryGet(int64_t& out) const;
    bool TryGet(double& out) const;
    bool TryGet(float& out) const;
    bool TryGet(bool& out) const;
    bool TryGet(std::string& out) const;

    friend bool operator==(const JsonValue& a, const JsonValue& b) { return a.text_ == b.text_; }

private:
    JsonValue(Kind kind, std::string text) : kind_(kind), text_(std::move(text)) {}
    friend class JsonValueAccess;

    Kind kind_ = Kind::Null;
    std::string text_ = "null";
};

}  // namespace vantor
