#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

// Tolerant readers for the fields of the game's JSON records. They are written against the JSON
// library's interface without including it, so the records' headers stay free of it; only the .cpp
// files that map a record include the library and instantiate these.
//
// Every reader leaves `out` as it was when the key is absent or null, and returns false when the key
// is present with a value of the wrong kind (that value is ignored), so a caller can tell a record
// read in full from one that lost something on the way.
class JsonFields {
public:
    template <class Json>
    static bool Read(const Json& object, const char* key, std::string& out) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return true;
        if (!it->is_string()) return false;
        out = it->template get<std::string>();
        return true;
    }

    template <class Json>
    static bool Read(const Json& object, const char* key, bool& out) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return true;
        if (!it->is_boolean()) return false;
        out = it->template get<bool>();
        return true;
    }

    template <class Json>
    static bool Read(const Json& object, const char* key, std::int32_t& out) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return true;
        return ToInt32(*it, out);
    }

    template <class Json>
    static bool Read(const Json& object, const char* key, float& out) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return true;
        if (!it->is_number()) return false;
        const double v = it->template get<double>();
        if (!std::isfinite(v) || std::fabs(v) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(v);
        return true;
    }

    // A list of whole numbers; entries that are not are skipped.
    template <class Json>
    static bool Read(const Json& object, const char* key, std::vector<std::int32_t>& out) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return true;
        if (!it->is_array()) return false;
        bool whole = true;
        out.clear();
        for (const auto& element : *it) {
            std::int32_t v = 0;
            if (ToInt32(element, v))
                out.push_back(v);
            else
                whole = false;
        }
        return whole;
    }

    // A list of strings; entries of another kind are skipped.
    template <class Json>
    static bool Read(const Json& object, const char* key, std::vector<std::string>& out) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return true;
        if (!it->is_array()) return false;
        bool whole = true;
        out.clear();
        for (const auto& element : *it) {
            if (element.is_string())
                out.push_back(element.template get<std::string>());
            else
                whole = false;
        }
        return whole;
    }

    // A nested record, read by its own `ReadJson(json, record)`.
    template <class Json, class Record>
    static bool ReadRecord(const Json& object, const char* key, Record& out) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return true;
        if (!it->is_object()) return false;
        return ReadJson(*it, out);
    }

    // A list of records (any container with clear and push_back); entries that are not objects are
    // skipped.
    template <class Json, class List>
    static bool ReadRecords(const Json& object, const char* key, List& out) {
        auto it = object.find(key);
        if (it == object.end() || it->is_null()) return true;
        if (!it->is_array()) return false;
        bool whole = true;
        out.clear();
        for (const auto& element : *it) {
            if (!element.is_object()) {
                whole = false;
                continue;
            }
            typename List::value_type record{};
            whole = ReadJson(element, record) && whole;
            out.push_back(std::move(record));
        }
        return whole;
    }

    // Writes a list of records, each by its own `WriteJson(json, record)`; always an array.
    template <class Json, class List>
    static Json WriteRecords(const List& list) {
        Json array = Json::array();
        for (const auto& record : list) {
            Json element = Json::object();
            WriteJson(element, record);
            array.push_back(std::move(element));
        }
        return array;
    }

private:
    // Whole numbers only, within range: 12 and 12.0 read, 12.5 and 3e10 do not.
    template <class Json>
    static bool ToInt32(const Json& value, std::int32_t& out) {
        constexpr auto lo = std::numeric_limits<std::int32_t>::min();
        constexpr auto hi = std::numeric_limits<std::int32_t>::max();
        if (value.is_number_unsigned()) {
            auto v = value.template get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(hi)) return false;
            out = static_cast<std::int32_t>(v);
            return true;
        }
        if (value.is_number_integer()) {
            auto v = value.template get<std::int64_t>();
            if (v < lo || v > hi) return false;
            out = static_cast<std::int32_t>(v);
            return true;
        }
        if (value.is_number_float()) {
            double v = value.template get<double>();
            if (!std::isfinite(v) || v != std::floor(v) || v < lo || v > hi) return false;
            out = static_cast<std::int32_t>(v);
            return true;
        }
        return false;
    }
};
