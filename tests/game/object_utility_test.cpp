/*
 * Pins down the text and value helpers by tables of input and expected output: number grouping,
 * short money forms, countdowns, time zones, colours, small copies and JSON conversion. The money
 * helpers look alike but differ in where a unit starts, in the precision of the division and in
 * how ties round, so their tables are not interchangeable. The tests share no fixture, and the
 * time zone test is the one that changes process state and restores it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "game/utility/ObjectUtility.h"

namespace {

using vantor::JsonValue;
using vantor::ObjectUtility;

// One row for the whole-number overloads. Tables print their input on failure, so a broken row can
// be found without a debugger.
struct IntegerNumberCase {
    int64_t value;
    uint8_t decimals;
    const char* expected;
};

TEST(ObjectUtilityToNumber, GroupsIntegerDigitsWithCommas) {
    // Whole numbers get zeros for their decimals. The lowest 64-bit value is here because its
    // magnitude does not fit in int64_t, so simply negating it before formatting would overflow.
    const IntegerNumberCase cases[] = {
        {0, 0, "0"},
        {999, 0, "999"},
        {1000, 0, "1,000"},
        {100000, 0, "100,000"},
        {1234567, 0, "1,234,567"},
        {-1234567, 2, "-1,234,567.00"},
        {42, 3, "42.000"},
        {std::numeric_limits<int64_t>::min(), 0, "-9,223,372,036,854,775,808"},
        {std::numeric_limits<int64_t>::max(), 0, "9,223,372,036,854,775,807"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectUtility::toNumber(c.value, c.decimals), c.expected) << c.value;
    EXPECT_EQ(ObjectUtility::toNumber(int32_t{12345}, 1), "12,345.0");
    // The lowest 32-bit value written as a subtraction, which keeps every step within int.
    EXPECT_EQ(ObjectUtility::toNumber(int32_t{-2147483647 - 1}, 0), "-2,147,483,648");
}

struct DoubleNumberCase {
    double value;
    uint8_t decimals;
    const char* expected;
};

TEST(ObjectUtilityToNumber, RoundsDoublesHalfAwayFromZeroOnTheirDecimalForm) {
    // Rounding works on the shortest decimal text of the value, not on its exact binary value. A
    // carry can add a group, as 999.995 becomes 1,000.00, and extra places are filled with zeros:
    // 0.1 at 20 places shows none of its binary tail.
    const DoubleNumberCase cases[] = {
        {1234.5678, 2, "1,234.57"},
        {2.675, 2, "2.68"},  // stored as 2.67499..., but written 2.675
        {0.125, 2, "0.13"},
        {-0.125, 2, "-0.13"},
        {0.5, 0, "1"},
        {1.5, 0, "2"},
        {2.5, 0, "3"},  // away from zero, not to even
        {999.995, 2, "1,000.00"},
        {9999999.5, 0, "10,000,000"},
        {-0.001, 2, "0.00"},  // a value that rounds to zero loses its sign
        {0.0005, 3, "0.001"},
        {1.5e-7, 3, "0.000"},
        {1e21, 0, "1,000,000,000,000,000,000,000"},
        {0.1, 20, "0.10000000000000000000"},
        {-1234.4, 0, "-1,234"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectUtility::toNumber(c.value, c.decimals), c.expected) << c.value;
}

// A float must not be widened to double first. 1.005f widens to about 1.004999995, which would
// round to 1.00, while its own shortest form 1.005 gives 1.01.
TEST(ObjectUtilityToNumber, FloatsUseTheirOwnShortestForm) {
    EXPECT_EQ(ObjectUtility::toNumber(1.005f, 2), "1.01");
    EXPECT_EQ(ObjectUtility::toNumber(0.1f, 3), "0.100");
    EXPECT_EQ(ObjectUtility::toNumber(16777216.f, 1), "16,777,216.0");
}

// These have no digits to group, so the requested number of decimals has no effect.
TEST(ObjectUtilityToNumber, NonFiniteValues) {
    EXPECT_EQ(ObjectUtility::toNumber(std::nan(""), 2), "NaN");
    EXPECT_EQ(ObjectUtility::toNumber(std::numeric_limits<double>::infinity(), 2), "Infinity");
    EXPECT_EQ(ObjectUtility::toNumber(-std::numeric_limits<double>::infinity(), 2), "-Infinity");
}

struct MoneyCase {
    int64_t value;
    const char* expected;
};

// A unit is used only strictly above its threshold, so exactly one million stays grouped, and
// negative amounts never reach one. Up to two decimals are kept and trailing zeros dropped:
// 1,000,001 gives 1.000001 and prints as 1M. The division is in single precision, which decides
// near-ties such as 1.055 and 1.065.
TEST(ObjectUtilityMoney, GoldStringOfWholeAmounts) {
    const MoneyCase cases[] = {
        {0, "0"},
        {999, "999"},
        {1000000, "1,000,000"},  // grouped, no letter
        {1000001, "1M"},
        {1234567, "1.23M"},
        {1125000, "1.12M"},     // a tie rounds to even
        {1000000000, "1000M"},  // the B row starts above one billion
        {1000000001, "1B"},
        {2500000000, "2.5B"},
        {1234567890, "1.23B"},
        {1055000000, "1.05B"},  // single-precision quotient 1.0549999...
        {1065000000, "1.07B"},  // single-precision quotient 1.0650000...
        {-5000000, "-5,000,000"},
    };
    for (const auto& c : cases) EXPECT_EQ(ObjectUtility::toGoldString(c.value), c.expected) << c.value;
}

// Here units start at K and keep one decimal. The value is scaled by ten and rounded to even: 1150
// gives 11.5, then 12, so 1.2K, while 1450 gives 14.5, then 14, so 1.4K. Exactly 1000 stays
// grouped.
TEST(ObjectUtilityMoney, BetStringUsesDoubleDivisionAndStrictThresholds) {
    const MoneyCase cases[] = {
        {1000, "1,000"}, {1001, "1K"},          {1150, "1.2K"},  // 11.5 after scaling: a tie, to even
        {1250, "1.2K"},  {1350, "1.4K"},        {1450, "1.4K"},       {1000000, "1000K"},
        {1000001, "1M"}, {1000000000, "1000M"}, {2147483647, "2.1B"}, {-5000, "-5,000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectUtility::toBetString(static_cast<int32_t>(c.value)), c.expected) << c.value;
}

// Unlike the bet form, a unit starts at its threshold, so 1000 is already 1K. The unit is chosen
// before rounding, which is why 999,999 becomes 1000K and not 1M. Single precision puts 1.15 just
// below the tie, hence 1.1K where the bet form gives 1.2K.
TEST(ObjectUtilityMoney, ShortedMoneyUsesSinglePrecisionDivision) {
    const MoneyCase cases[] = {
        {999, "999"},      {1000, "1K"},    {1150, "1.1K"},  // 1.15f is 1.1499999...
        {1450, "1.5K"},                                      // 1.45f is 1.4500000...
        {999999, "1000K"}, {1000000, "1M"}, {1150000, "1.1M"}, {999999999, "1000M"}, {1000000000, "1B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectUtility::toShortedMoney(static_cast<int32_t>(c.value)), c.expected) << c.value;
}

// The overload for doubles has a K row and includes the thresholds, so 1000 gives 1K where the
// whole-number overload would group it. 999.5 is below the row when it is chosen and is rounded
// afterwards, giving 1,000. A very large quotient falls back to exponent form.
TEST(ObjectUtilityMoney, GoldStringOfFractionalAmounts) {
    const struct {
        double value;
        const char* expected;
    } cases[] = {
        {999.4, "999"}, {999.5, "1,000"},  // below the K row, so toNumber's rounding applies
        {1000, "1K"},   {1250, "1.25K"},  {1125, "1.12K"},  {1234.5, "1.23K"},
        {1e6, "1M"},    {2.5e9, "2.5B"},  {1e30, "1E+21B"},
    };
    for (const auto& c : cases) EXPECT_EQ(ObjectUtility::toGoldString(c.value), c.expected) << c.value;
}

// Zero decimals give an empty string, without a lone point.
TEST(ObjectUtility, DecimalFormat) {
    EXPECT_EQ(ObjectUtility::getDecimalFormat(0), "");
    EXPECT_EQ(ObjectUtility::getDecimalFormat(1), ".0");
    EXPECT_EQ(ObjectUtility::getDecimalFormat(3), ".000");
}

// Shows two units and drops the smaller ones. Under a minute the minutes are a fixed 00, under an
// hour it is minutes and seconds, under a day hours and minutes, then days and hours. So 184 is
// 3:04, and 90061, one day, one hour, one minute and one second, is 1d:01.
TEST(ObjectUtility, TimeCountDown) {
    const struct {
        int32_t seconds;
        const char* expected;
    } cases[] = {
        {0, "00:00"},     {7, "00:07"},     {59, "00:59"},      {60, "1:00"},      {184, "3:04"},
        {3599, "59:59"},  {3600, "1h:00"},  {7380, "2h:03"},    {86399, "23h:59"}, {86400, "1d:00"},
        {90061, "1d:01"}, {93600, "1d:02"}, {864000, "10d:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(ObjectUtility::toTimeCountDown(c.seconds), c.expected) << c.seconds;
}

TEST(ObjectUtility, ToLocalTimeShiftsByTheLocalOffset) {
    const char* previous = std::getenv("TZ");
    // Copied at once, because the pointer from getenv may stop being valid when setenv changes the
    // variable.
    const std::string saved = previous ? previous : "";
    // POSIX writes the offset as what is added to local time to get UTC, so east of Greenwich is
    // negative.
    setenv("TZ", "XYZ-3", 1);  // three hours east of UTC, no daylight saving
    tzset();

    using namespace std::chrono;
    const auto utc = system_clock::now() - hours(30);
    const auto local = ObjectUtility::toLocalTime(utc);
    const auto shift = local.time_since_epoch() - utc.time_since_epoch();
    // A tolerance of 1 ms leaves room for rounding in the conversion. The check is non-fatal, so
    // the time zone is restored below even when it fails.
    EXPECT_LE(std::chrono::abs(shift - hours(3)), milliseconds(1));

    // An unset TZ and an empty one mean different things to the C library, so an unset variable is
    // removed again rather than set to an empty string.
    if (previous)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}

// Either letter case is read, two digits a channel. The pair 80 is 128, so alpha becomes 128 /
// 255, about 0.502. A seventh digit on its own is ignored and alpha stays 1.
TEST(ObjectUtility, ToColorReadsHexPairs) {
    EXPECT_EQ(ObjectUtility::toColor("FF0000"), engine::Color(1, 0, 0, 1));
    EXPECT_EQ(ObjectUtility::toColor("00ff0080"), engine::Color(0, 1, 0, 128 / 255.f));
    EXPECT_EQ(ObjectUtility::toColor("0000FF8"), engine::Color(0, 0, 1, 1));  // alpha only with 8 digits
    EXPECT_EQ(ObjectUtility::toColor("336699"), engine::Color(0x33 / 255.f, 0x66 / 255.f, 0x99 / 255.f, 1));
}

// Fewer than six digits, or a bad digit in any pair including alpha, gives white for the whole
// colour and not a partly read one.
TEST(ObjectUtility, ToColorFallsBackToWhite) {
    EXPECT_EQ(ObjectUtility::toColor(""), engine::Color::white());
    EXPECT_EQ(ObjectUtility::toColor("fff"), engine::Color::white());
    EXPECT_EQ(ObjectUtility::toColor("GG0000"), engine::Color::white());
    EXPECT_EQ(ObjectUtility::toColor("000000zz"), engine::Color::white());
}

TEST(ObjectUtility, AddStringAndCopiesWithOneComponentChanged) {
    // The separator depends on the first string alone: none is added when that is empty, but one
    // is added even when the second is empty, giving "a;".
    EXPECT_EQ(ObjectUtility::addstring("", "b", ','), "b");
    EXPECT_EQ(ObjectUtility::addstring("a", "b", ','), "a,b");
    EXPECT_EQ(ObjectUtility::addstring("a", "", ';'), "a;");

    const engine::Vector3 v{1, 2, 3};
    EXPECT_EQ(ObjectUtility::changeX(v, 9), engine::Vector3(9, 2, 3));
    EXPECT_EQ(ObjectUtility::changeY(v, 9), engine::Vector3(1, 9, 3));
    EXPECT_EQ(ObjectUtility::changeZ(v, 9), engine::Vector3(1, 2, 9));
    EXPECT_EQ(ObjectUtility::changeX(engine::Vector2(1, 2), 9), engine::Vector2(9, 2));
    EXPECT_EQ(ObjectUtility::changeY(engine::Vector2(1, 2), 9), engine::Vector2(1, 9));
    EXPECT_EQ(ObjectUtility::changeAlpha(engine::Color(0.1f, 0.2f, 0.3f, 1), 0.5f),
              engine::Color(0.1f, 0.2f, 0.3f, 0.5f));
}

TEST(ObjectUtilityJson, DictionaryOfAnObject) {
    auto dict = ObjectUtility::jsonToDictionary(
        R"({"a": 1, "b": "x", "c": [1, 2, null], "d": null, "e": {"f": true}})");
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->size(), 5u);
    EXPECT_EQ(ObjectUtility::toValue<int32_t>(*ObjectUtility::FindNode(*dict, "a")), 1);
    EXPECT_EQ(ObjectUtility::toValue<std::string>(*ObjectUtility::FindNode(*dict, "b")), "x");
    // A null inside a list becomes the type's default, here 0, and keeps its place, so later
    // indexes do not shift.
    EXPECT_EQ(ObjectUtility::toList<int32_t>(*ObjectUtility::FindNode(*dict, "c")),
              (std::vector<int32_t>{1, 2, 0}));
    // A key that holds null is found and reports null, while an absent key gives no node at all.
    // Callers can tell the two apart.
    EXPECT_TRUE(ObjectUtility::FindNode(*dict, "d")->IsNull());
    EXPECT_FALSE(ObjectUtility::FindNode(*dict, "missing"));

    auto inner = ObjectUtility::FindNode(*dict, "e")->Members();
    ASSERT_TRUE(inner);
    EXPECT_TRUE(ObjectUtility::toValue<bool>(inner->at("f")));
}

TEST(ObjectUtilityJson, DictionaryIsNoneForAnythingButAnObject) {
    // Broken or cut-off text and valid JSON of another kind give the same empty result, so a
    // caller needs one check for both.
    for (const char* text : {"", "not json", "[1, 2]", "42", "\"text\"", "{\"a\": 1", "null"})
        EXPECT_FALSE(ObjectUtility::jsonToDictionary(text)) << text;
}

TEST(ObjectUtilityJson, ListsConvertEachEntry) {
    EXPECT_EQ(ObjectUtility::jsonToList<double>(R"([1.5, "2.5", true])"), (std::vector<double>{1.5, 2.5, 1}));
    EXPECT_EQ(ObjectUtility::jsonToList<std::string>(R"(["a", null, 3])"),
              (std::vector<std::string>{"a", "", "3"}));
    // This is 2 to the power 53 plus 1, the first whole number a double cannot hold. Reading it by
    // way of double would give ...992.
    EXPECT_EQ(ObjectUtility::jsonToList<int64_t>("[9007199254740993]"),
              (std::vector<int64_t>{9007199254740993}));
    // A wrong kind of JSON and broken text both give an empty list, which looks the same as an
    // empty array.
    EXPECT_TRUE(ObjectUtility::jsonToList<int32_t>("{\"a\": 1}").empty());
    EXPECT_TRUE(ObjectUtility::jsonToList<int32_t>("[1,").empty());
}

TEST(ObjectUtilityJson, ValueConversions) {
    // Takes the parse result without checking it, so every text passed in has to be valid JSON.
    auto value = [](const char* json) { return *JsonValue::Parse(json); };
    EXPECT_EQ(ObjectUtility::toValue<int32_t>(value("2.5")), 2);  // ties to even
    EXPECT_EQ(ObjectUtility::toValue<int32_t>(value("3.5")), 4);
    EXPECT_EQ(ObjectUtility::toValue<int32_t>(value("\" 17 \"")), 17);
    // A number with a fraction is rounded, but a string has to be a whole number, with spaces
    // around it allowed. "1.5" in quotes therefore gives the fallback.
    EXPECT_EQ(ObjectUtility::toValue<int32_t>(value("\"1.5\""), -1), -1);
    EXPECT_EQ(ObjectUtility::toValue<int32_t>(value("3e10"), -1), -1);  // out of range
    EXPECT_EQ(ObjectUtility::toValue<int32_t>(value("null"), -1), -1);
    EXPECT_EQ(ObjectUtility::toValue<int32_t>(value("true")), 1);
    EXPECT_TRUE(ObjectUtility::toValue<bool>(value("\"TRUE\"")));
    EXPECT_FALSE(ObjectUtility::toValue<bool>(value("0"), true));
    EXPECT_TRUE(ObjectUtility::toValue<bool>(value("\"yes\""), true));  // not a boolean: the fallback
    EXPECT_FLOAT_EQ(ObjectUtility::toValue<float>(value("\"0.25\"")), 0.25f);
    EXPECT_EQ(ObjectUtility::toValue<std::string>(value("false")), "False");
    // A list asked for as a string comes back as its JSON text, not as an empty string.
    EXPECT_EQ(ObjectUtility::toValue<std::string>(value("[1,2]")), "[1,2]");
}

}  // namespace
