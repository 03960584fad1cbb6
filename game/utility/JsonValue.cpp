/*
 * Converts between JSON text and values that hold just a kind and their compact text, keeping the
 * JSON library inside this source file. Parsing builds a library tree and turns its root into such
 * a value; Elements and Members parse the stored text again and do the same for each child. The
 * numeric and bool conversions also parse again on each call, then apply loose rules by the type
 * found. Parse errors are caught in one helper and come out as no value or false.
 */
#include "game/utility/JsonValue.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace vantor {

using Json = nlohmann::json;

// A friend of JsonValue, so it can reach the private constructor while the header stays free of
// any library type.
class JsonValueAccess {
public:
    // Each value gets its own dumped text, so a child does not depend on its parent. The library
    // sorts object keys, so {"b":1,"a":2} is stored as {"a":2,"b":1} and member order does not
    // affect equality. Number form does: 1 and 1.0 keep different texts.
    static JsonValue From(const Json& j) {
        JsonValue::Kind kind = JsonValue::Kind::Null;
        switch (j.type()) {
            case Json::value_t::boolean:
                kind = JsonValue::Kind::Bool;
                break;
            case Json::value_t::number_integer:
            case Json::value_t::number_unsigned:
            case Json::value_t::number_float:
                kind = JsonValue::Kind::Number;
                break;
            case Json::value_t::string:
                kind = JsonValue::Kind::String;
                break;
            case Json::value_t::array:
                kind = JsonValue::Kind::Array;
                break;
            case Json::value_t::object:
                kind = JsonValue::Kind::Object;
                break;
            default:
                break;
        }
        // Invalid UTF-8 inside strings is replaced rather than allowed to throw later.
        return JsonValue(kind, j.dump(-1, ' ', false, Json::error_handler_t::replace));
    }
};

namespace {

std::optional<Json> ParseJson(std::string_view text) {
    try {
        // The library throws on malformed input and also on anything but whitespace after the
        // first value.
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception&) {
        return std::nullopt;
    }
}

// The casts matter: std::isspace is undefined for a negative char, which UTF-8 bytes can be.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// std::from_chars accepts neither leading spaces nor a plus sign, so both are stripped first: "
// +2.5 " gives 2.5. The whole text must be used up, so "12px" fails. Read `out` only when this
// returns true.
bool ParseDouble(std::string_view s, double& out) {
    s = Trim(s);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size();
}

// The value as a double, for the numeric conversions.
bool AsDouble(const Json& j, double& out) {
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    if (j.is_boolean()) {
        out = j.get<bool>() ? 1 : 0;
        return true;
    }
    if (j.is_string()) return ParseDouble(j.get_ref<const std::string&>(), out);
    return false;
}

// Integers are range-checked as integers, because going through a double would lose digits above
// 2^53. Text must be a whole integer, and only booleans and fractional numbers take the double
// route at the end.
template <class Int>
bool AsInteger(const Json& j, Int& out) {
    // The library's integer test is also true for unsigned values, which need their own branch
    // because they may exceed int64_t.
    if (j.is_number_integer() && !j.is_number_unsigned()) {
        const auto v = j.get<int64_t>();
        if (v < std::numeric_limits<Int>::min() || v > std::numeric_limits<Int>::max()) return false;
        out = static_cast<Int>(v);
        return true;
    }
    if (j.is_number_unsigned()) {
        const auto v = j.get<uint64_t>();
        if (v > static_cast<uint64_t>(std::numeric_limits<Int>::max())) return false;
        out = static_cast<Int>(v);
        return true;
    }
    if (j.is_string()) {
        std::string_view s = Trim(j.get_ref<const std::string&>());
        if (!s.empty() && s.front() == '+') s.remove_prefix(1);
        Int v{};
        auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) {
            out = v;
            return true;
        }
    }
    double d;
    // Text that failed above stops here, so the string "12.5" is refused although the number 12.5
    // becomes 12.
    if (j.is_string() || !AsDouble(j, d) || !std::isfinite(d)) return false;
    d = std::nearbyint(d);  // ties to even in the default rounding mode
    // Powers of two bound the range exactly; the maximum itself is not representable as a double.
    constexpr double limit = static_cast<double>(std::numeric_limits<Int>::max()) + 1.0;
    // For int32_t the limit is 2147483648: -2147483648 passes and 2147483648 fails. The check has
    // to come before the cast, which is undefined for values out of range.
    if (d < -limit || d >= limit) return false;
    out = static_cast<Int>(d);
    return true;
}

}  // namespace

std::optional<JsonValue> JsonValue::Parse(std::string_view text) {
    auto j = ParseJson(text);
    if (!j) return std::nullopt;
    return JsonValueAccess::From(*j);
}

std::vector<JsonValue> JsonValue::Elements() const {
    std::vector<JsonValue> out;
    // The kind is tested first, so other values skip the parse.
    if (kind_ != Kind::Array) return out;
    auto j = ParseJson(text_);
    if (!j) return out;
    out.reserve(j->size());
    for (const auto& e : *j) out.push_back(JsonValueAccess::From(e));
    return out;
}

std::optional<std::map<std::string, JsonValue>> JsonValue::Members() const {
    if (kind_ != Kind::Object) return std::nullopt;
    auto j = ParseJson(text_);
    if (!j || !j->is_object()) return std::nullopt;
    std::map<std::string, JsonValue> out;
    // The result is ordered by key, not by position in the source text.
    for (auto it = j->begin(); it != j->end(); ++it) out.emplace(it.key(), JsonValueAccess::From(it.value()));
    return out;
}

bool JsonValue::TryGet(int32_t& out) const {
    auto j = ParseJson(text_);
    return j && AsInteger(*j, out);
}

bool JsonValue::TryGet(int64_t& out) const {
    auto j = ParseJson(text_);
    return j && AsInteger(*j, out);
}

bool JsonValue::TryGet(double& out) const {
    auto j = ParseJson(text_);
    return j && AsDouble(*j, out);
}

bool JsonValue::TryGet(float& out) const {
    double d;
    if (!TryGet(d)) return false;
    out = static_cast<float>(d);
    return true;
}

bool JsonValue::TryGet(bool& out) const {
    auto j = ParseJson(text_);
    if (!j) return false;
    if (j->is_boolean()) {
        out = j->get<bool>();
        return true;
    }
    if (j->is_number()) {
        // Any nonzero number is true, so 0.5 counts as true.
        out = j->get<double>() != 0;
        return true;
    }
    if (j->is_string()) {
        // Only the two words are accepted, in any case and with outer spaces; the text "1" fails
        // although the number 1 succeeds.
        const std::string_view s = Trim(j->get_ref<const std::string&>());
        if (EqualsIgnoreCase(s, "true")) {
            out = true;
            return true;
        }
        if (EqualsIgnoreCase(s, "false")) {
            out = false;
            return true;
        }
    }
    return false;
}

bool JsonValue::TryGet(std::string& out) const {
    switch (kind_) {
        case Kind::Null:
            out.clear();
            return true;
        case Kind::Bool:
            // The capitalised words differ from Text(), which keeps the JSON spelling.
            out = text_ == "true" ? "True" : "False";
            return true;
        case Kind::String: {
            // The stored text still has its quotes and escapes, and parsing it again removes them.
            auto j = ParseJson(text_);
            if (!j) return false;
            out = j->get<std::string>();
            return true;
        }
        default:
            // Numbers, arrays and objects come out as their compact JSON text.
            out = text_;
            return true;
    }
}

}  // namespace vantor
