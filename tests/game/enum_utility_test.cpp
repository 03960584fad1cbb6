/*
 * Checks the lookups between an enum's values, numbers, names and attached types, using a small
 * test enum and its table. Two members share the number 5, which pins down the entry a lookup
 * settles on. A lookup that finds nothing answers with the caller's fallback, an empty optional or
 * an empty name, depending on the call.
 */
#include <gtest/gtest.h>

#include <typeindex>

#include "game/utility/EnumUtility.h"
#include "game/utility/EventID.h"
#include "game/utility/ObjectUtility.h"

namespace fruit_test {
struct BananaInfo {};
struct CherryInfo {};
enum class Fruit { Apple = 1, Banana = 5, Cherry = 7, Plum = 5 };  // Plum shares Banana's number
}  // namespace fruit_test

// The order of entries is part of what is tested: Banana stands before Plum, so the number 5 reads
// as Banana, and NextValue walks the entries in this order.
VANTOR_ENUM_TABLE(fruit_test::Fruit, VANTOR_ENUM_ENTRY(fruit_test::Fruit, Apple),
                  VANTOR_ENUM_ENTRY_TYPED(fruit_test::Fruit, Banana, fruit_test::BananaInfo),
                  VANTOR_ENUM_ENTRY_TYPED(fruit_test::Fruit, Cherry, fruit_test::CherryInfo),
                  VANTOR_ENUM_ENTRY(fruit_test::Fruit, Plum));

namespace {

using fruit_test::Fruit;
using vantor::EnumUtility;
using vantor::ObjectUtility;

TEST(EnumUtility, GetStringTypeReadsTheMemberAttribute) {
    EXPECT_EQ(EnumUtility::GetStringType(Fruit::Banana), std::type_index(typeid(fruit_test::BananaInfo)));
    EXPECT_EQ(EnumUtility::GetStringType(Fruit::Cherry), std::type_index(typeid(fruit_test::CherryInfo)));
    EXPECT_FALSE(EnumUtility::GetStringType(Fruit::Apple));
    EXPECT_FALSE(EnumUtility::GetStringType(static_cast<Fruit>(99)));
}

TEST(EnumUtility, GetEnumTypeByNumberFallsBackForUndeclaredNumbers) {
    EXPECT_EQ(EnumUtility::GetEnumType(5, Fruit::Apple), Fruit::Banana);
    EXPECT_EQ(EnumUtility::GetEnumType(1, Fruit::Cherry), Fruit::Apple);
    // No entry has the number 2, so the fallback comes back instead of a Fruit holding 2.
    EXPECT_EQ(EnumUtility::GetEnumType(2, Fruit::Cherry), Fruit::Cherry);
    EXPECT_EQ(EnumUtility::GetEnumType(-1, Fruit::Apple), Fruit::Apple);
}

TEST(EnumUtility, GetEnumTypeByNameIsCaseSensitive) {
    EXPECT_EQ(EnumUtility::GetEnumType("Cherry", Fruit::Apple), Fruit::Cherry);
    EXPECT_EQ(EnumUtility::GetEnumType("cherry", Fruit::Apple), Fruit::Apple);
    EXPECT_EQ(EnumUtility::GetEnumType("", Fruit::Banana), Fruit::Banana);
    // The trailing space is not trimmed, so this name matches no entry.
    EXPECT_EQ(EnumUtility::GetEnumType("Cherry ", Fruit::Apple), Fruit::Apple);
}

TEST(EnumUtility, ToEnumIgnoresCase) {
    EXPECT_EQ(ObjectUtility::toEnum<Fruit>("bAnAnA"), Fruit::Banana);
    EXPECT_EQ(ObjectUtility::toEnum<Fruit>("APPLE"), Fruit::Apple);
    EXPECT_FALSE(ObjectUtility::toEnum<Fruit>("Kiwi"));
    // Ignoring case does not loosen the length: a prefix of Apple is no match.
    EXPECT_FALSE(ObjectUtility::toEnum<Fruit>("Appl"));
    EXPECT_EQ(ObjectUtility::toEnum<vantor::EventID>("OVERSIZE"), vantor::EventID::overSize);
}

TEST(EnumUtility, NextValueFollowsDeclarationOrderAndWraps) {
    EXPECT_EQ(ObjectUtility::NextValue(Fruit::Apple), Fruit::Banana);
    EXPECT_EQ(ObjectUtility::NextValue(Fruit::Banana), Fruit::Cherry);
    // Plum is Banana's number, so it is found at Banana's place.
    EXPECT_EQ(ObjectUtility::NextValue(Fruit::Plum), Fruit::Cherry);
    EXPECT_EQ(ObjectUtility::NextValue(vantor::EventID::checkApp), vantor::EventID::overSize);
    // A value with no entry has no place to advance from and yields the first entry.
    EXPECT_EQ(ObjectUtility::NextValue(static_cast<Fruit>(99)), Fruit::Apple);
}

TEST(EnumUtility, TablesAreUsableAtCompileTime) {
    // A wrong answer here stops the build rather than failing the test run.
    static_assert(EnumUtility::GetName(Fruit::Cherry) == "Cherry");
    static_assert(EnumUtility::GetEnumType(7, Fruit::Apple) == Fruit::Cherry);
    static_assert(EnumUtility::Entries<vantor::EventID>().size() == 2);
    EXPECT_EQ(EnumUtility::GetName(static_cast<Fruit>(99)), "");
}

}  // namespace
