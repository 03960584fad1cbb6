/*
 * Turns numbers, money amounts, durations, times, colours and JSON into the forms the game uses,
 * mostly text. Number text takes one of two paths: toNumber ends in Assemble, with grouped digits
 * and a fixed count of decimals, while the money abbreviations divide, round half to even and
 * print through DefaultFormat, leaving small amounts to toNumber. Floating-point text on both
 * paths starts from ShortestDigits. No state is kept between calls.
 */
#include "game/utility/ObjectUtility.h"

#include <charconv>
#include <cmath>
#include <ctime>
#include <system_error>

namespace vantor {

namespace {

// Inserts a comma between groups of three digits of a run of decimal digits.
std::string GroupDigits(const std::string& digits) {
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    // The leading group takes the leftover one or two digits, or three when none are left over, so
    // no comma comes first: "1234567" gives "1", then ",234" and ",567".
    const size_t first = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, first);
    for (size_t i = first; i < digits.size(); i += 3) {
        out += ',';
        out.append(digits, i, 3);
    }
    return out;
}

// Assembles the "N" form from the magnitude's integer and fraction digits (fraction already exactly
// `numDecimal` long). A value that rounded to zero loses its sign.
std::string Assemble(bool negative, const std::string& integer, const std::string& fraction) {
    // The sign is settled after rounding: -0.004 at two decimals arrives as "0" and "00" and must
    // read "0.00", not "-0.00".
    const bool zero = integer.find_first_not_of('0') == std::string::npos &&
                      fraction.find_first_not_of('0') == std::string::npos;
    std::string out = (negative && !zero) ? "-" : "";
    out += GroupDigits(integer);
    if (!fraction.empty()) {
        out += '.';
        out += fraction;
    }
    return out;
}

std::string FormatIntegerN(bool negative, uint64_t magnitude, uint8_t numDecimal) {
    return Assemble(negative, std::to_string(magnitude), std::string(numDecimal, '0'));
}

// Splits a shortest scientific rendering ("d.ddde+XX") into its significant digits and the power of
// ten of the first digit.
template <class F>
void ShortestDigits(F value, std::string& digits, int& exponent) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string_view s(buf, static_cast<size_t>(res.ptr - buf));
    const size_t e = s.find('e');
    digits.clear();
    for (char c : s.substr(0, e))
        if (c >= '0' && c <= '9') digits += c;
    exponent = 0;
    // from_chars accepts a minus but not a plus sign, so a '+' is stepped over. 1500 is rendered
    // "1.5e+03", giving digits "15" and exponent 3.
    std::from_chars(s.data() + e + 1 + (s[e + 1] == '+' ? 1 : 0), s.data() + s.size(), exponent);
}

// Rounds on decimal digits as text, so binary error does not disturb a tie. F stays float for
// float input: 0.1f has the shortest digits "1", but widened to double it would bring in the
// digits of 0.10000000149.
template <class F>
std::string FormatFloatingN(F value, uint8_t numDecimal) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    const bool negative = std::signbit(value);
    std::string digits;
    int exponent;
    ShortestDigits(std::fabs(value), digits, exponent);

    // Lay the digits out in fixed point: `integer` holds the units and above, `fraction` the rest.
    std::string integer, fraction;
    // The first exponent + 1 digits form the integer part, padded with zeros if too few: "15" with
    // exponent 3 becomes "1500". A negative exponent puts zeros before the digits instead: 0.05 is
    // "5" with exponent -2, so the fraction is "05".
    if (exponent >= 0) {
        const size_t intLen = static_cast<size_t>(exponent) + 1;
        integer = digits.substr(0, std::min(intLen, digits.size()));
        integer.append(intLen > digits.size() ? intLen - digits.size() : 0, '0');
        if (digits.size() > intLen) fraction = digits.substr(intLen);
    } else {
        integer = "0";
        fraction = std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    }

    // Half away from zero: the first dropped digit decides.
    bool roundUp = false;
    if (fraction.size() > numDecimal) {
        roundUp = fraction[numDecimal] >= '5';
        fraction.resize(numDecimal);
    }
    fraction.append(numDecimal - fraction.size(), '0');
    if (roundUp) {
        // Both parts are joined so a carry can cross the point. At two decimals 2.675 is cut to
        // "267" and becomes "268"; 9.995 is cut to "999", turns into "000" and gains a leading 1.
        // Splitting "1000" from the end then gives "10" and "00".
        std::string all = integer + fraction;
        size_t i = all.size();
        while (i > 0) {
            --i;
            if (all[i] == '9') {
                all[i] = '0';
            } else {
                ++all[i];
                break;
            }
            if (i == 0) all.insert(all.begin(), '1');
        }
        integer = all.substr(0, all.size() - numDecimal);
        fraction = all.substr(all.size() - numDecimal);
    }
    return Assemble(negative, integer, fraction);
}

// Rounds to `digits` decimals with ties to even, by scaling as the platform's decimal rounding does: a
// tie is judged on the scaled binary value.
double RoundHalfEven(double value, int digits) {
    // From 1e16 up a double has no fractional part left to round; NaN and infinities pass through
    // for DefaultFormat to name.
    if (!std::isfinite(value) || std::fabs(value) >= 1e16) return value;
    const double power = std::pow(10.0, digits);
    // nearbyint follows the current rounding mode, ties to even unless changed: 1.125 at two
    // decimals scales to 112.5 and gives 1.12.
    return std::nearbyint(value * power) / power;
}

// The shortest text that reads back as the same double, in the general default form: plain digits,
// or an exponent ("1E+21", "1E-07") for very large and very small magnitudes.
std::string DefaultFormat(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    if (value == 0) return "0";
    std::string digits;
    int exponent;
    ShortestDigits(std::fabs(value), digits, exponent);
    std::string out = value < 0 ? "-" : "";
    // Exponents -5 to 14 stay in plain digits, so 0.00001 is written out and 0.000001 becomes
    // "1E-06". These bounds also keep the fixed text within the buffer below.
    if (exponent >= 15 || exponent < -5) {
        out += digits[0];
        if (digits.size() > 1) {
            out += '.';
            out.append(digits, 1, std::string::npos);
        }
        out += exponent < 0 ? "E-" : "E+";
        const std::string e = std::to_string(std::abs(exponent));
        if (e.size() < 2) out += '0';
        out += e;
        return out;
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::fixed);
    out.append(buf, res.ptr);
    return out;
}

std::string Abbreviate(double quotient, int decimals, const char* suffix) {
    return DefaultFormat(RoundHalfEven(quotient, decimals)) + suffix;
}

std::string TwoDigits(int v) {
    std::string s = std::to_string(std::abs(v));
    if (s.size() < 2) s.insert(s.begin(), '0');
    return v < 0 ? "-" + s : s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

std::string ObjectUtility::toNumber(int64_t value, uint8_t numDecimal) {
    const bool negative = value < 0;
    // Negating in unsigned arithmetic gives the right magnitude even for the lowest int64_t, whose
    // positive counterpart does not fit the signed type.
    const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return FormatIntegerN(negative, magnitude, numDecimal);
}

std::string ObjectUtility::toNumber(int32_t value, uint8_t numDecimal) {
    return toNumber(static_cast<int64_t>(value), numDecimal);
}

std::string ObjectUtility::toNumber(double value, uint8_t numDecimal) {
    return FormatFloatingN(value, numDecimal);
}

std::string ObjectUtility::toNumber(float value, uint8_t numDecimal) {
    return FormatFloatingN(value, numDecimal);
}

// Round amounts stay below the limits: 1000000 prints as "1,000,000" and 1000000000 as "1000M".
// There is no K step, and negative amounts go to toNumber whatever their size.
std::string ObjectUtility::toGoldString(int64_t value) {
    if (value >= 1000000001LL) return Abbreviate(static_cast<float>(value) / 1e9f, 2, "B");
    if (value >= 1000001LL) return Abbreviate(static_cast<double>(value) / 1e6, 2, "M");
    return toNumber(value, 0);
}

// Unlike the integer overload, this one abbreviates the round amounts and has a K step, so the
// argument's type changes the text. The unit is chosen before rounding: 999999 becomes 999.999 and
// prints "1000K".
std::string ObjectUtility::toGoldString(double value) {
    if (value >= 1e9) return Abbreviate(value / 1e9, 2, "B");
    if (value >= 1e6) return Abbreviate(value / 1e6, 2, "M");
    if (value >= 1e3) return Abbreviate(value / 1e3, 2, "K");
    return toNumber(value, 0);
}

std::string ObjectUtility::toBetString(int32_t value) {
    if (value > 1000000000) return Abbreviate(value / 1e9, 1, "B");
    if (value > 1000000) return Abbreviate(value / 1e6, 1, "M");
    if (value > 1000) return Abbreviate(value / 1e3, 1, "K");
    return toNumber(value, 0);
}

// Abbreviates from the round amounts on: 1000 gives "1K" here, where toBetString gives "1,000".
std::string ObjectUtility::toShortedMoney(int32_t value) {
    if (value > 999999999) return Abbreviate(static_cast<float>(value) / 1e9f, 1, "B");
    if (value > 999999) return Abbreviate(static_cast<float>(value) / 1e6f, 1, "M");
    if (value >= 1000) return Abbreviate(static_cast<float>(value) / 1e3f, 1, "K");
    return toNumber(value, 0);
}

std::string ObjectUtility::getDecimalFormat(uint8_t numDecimal) {
    if (numDecimal == 0) return {};
    std::string out(1, '.');
    out.append(numDecimal, '0');
    return out;
}

std::string ObjectUtility::toTimeCountDown(int32_t totalSecond) {
    const int days = totalSecond / 86400;
    const int hours = totalSecond / 3600 - days * 24;
    // Whole days stay in this value, which does not show because the days branch returns before
    // minutes is read. For 7380 seconds, hours is 2 and minutes is 123 - 120 = 3, giving "2h:03".
    const int minutes = totalSecond / 60 - hours * 60;
    const int seconds = totalSecond % 60;
    if (days > 0) return std::to_string(days) + "d:" + TwoDigits(hours);
    if (hours > 0) return std::to_string(hours) + "h:" + TwoDigits(minutes);
    if (minutes > 0) return std::to_string(minutes) + ":" + TwoDigits(seconds);
    return "00:" + TwoDigits(seconds);
}

ObjectUtility::LocalTime ObjectUtility::toLocalTime(std::chrono::system_clock::time_point utc) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    // system_clock counts in UTC, so adding the zone's current offset gives the wall clock of now.
    // The same offset then serves for `utc`, even if another one applies at that date.
    const LocalTime localNow{now.time_since_epoch() + seconds(local.tm_gmtoff)};
    return localNow + duration_cast<system_clock::duration>(round<milliseconds>(utc - now));
}

// Each pair is divided by 255: "FF8000" gives red 1, green 128/255 and blue 0. Alpha is read only
// at a length of exactly 8; other lengths from 6 up use the first six characters with full alpha.
// A leading '#' gives white.
engine::Color ObjectUtility::toColor(std::string_view hex) {
    if (hex.size() < 6) return engine::Color::white();
    auto pair = [&](size_t at) {
        const int hi = HexDigit(hex[at]), lo = HexDigit(hex[at + 1]);
        return (hi < 0 || lo < 0) ? -1 : hi * 16 + lo;
    };
    const int r = pair(0), g = pair(2), b = pair(4);
    const int a = hex.size() == 8 ? pair(6) : 255;
    if (r < 0 || g < 0 || b < 0 || a < 0) return engine::Color::white();
    return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

std::string ObjectUtility::addstring(std::string_view string1, std::string_view stringAddMore,
                                     char delimiter) {
    if (string1.empty()) return std::string(stringAddMore);
    std::string out(string1);
    out += delimiter;
    out += stringAddMore;
    return out;
}

std::optional<std::map<std::string, JsonValue>> ObjectUtility::jsonToDictionary(std::string_view json) {
    auto parsed = JsonValue::Parse(json);
    if (!parsed) return std::nullopt;
    return parsed->Members();
}

std::optional<JsonValue> ObjectUtility::FindNode(const std::map<std::string, JsonValue>& dictionary,
                                                 const std::string& key) {
    auto it = dictionary.find(key);
    if (it == dictionary.end()) return std::nullopt;
    return it->second;
}

}  // namespace vantor
