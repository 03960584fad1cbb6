/*
 * Tests a set of small helpers: Base64 conversion, text replacement over a list, optional-like
 * checks, random thinning of a list and cutting a flat list into rows. Most cases sit in tables of
 * input and expected output. The random test seeds the engine's shared generator before each pick,
 * so its results can be repeated.
 */
#include "game/utility/Extensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <stdexcept>

namespace {

using vantor::Extensions;

// The accented sample counts as six bytes, since its second letter takes two, so it fills two
// quads and needs no padding.
TEST(ExtensionsBase64, EncodesUtf8Bytes) {
    const struct {
        const char* text;
        const char* base64;
    } cases[] = {
        {"", ""},        {"f", "Zg=="},        {"fo", "Zm8="},
        {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"h\xC3\xA9llo", "aMOpbGxv"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Extensions::TOBase64(c.text), c.base64) << c.text;
        EXPECT_EQ(Extensions::FromBase64(c.base64), c.text) << c.base64;
    }
}

TEST(ExtensionsBase64, SkipsWhitespaceBetweenQuads) {
    EXPECT_EQ(Extensions::FromBase64(" Zm9v\r\nYmFy\t"), "foobar");
}

// The result itself is the only sign of failure, so callers cannot tell a rejected text from a
// decoded one. Rejected here are incomplete quads, as in Zm9 or Zm9v=, and padding before the last
// quad, as in Zg==Zg==.
TEST(ExtensionsBase64, TextThatIsNotBase64ComesBackUnchanged) {
    for (const char* text :
         {"Zm9", "Zm=v", "Z===", "Zg===", "====", "@@@@", "hello world", "Zm9v=", "Zg==Zg=="})
        EXPECT_EQ(Extensions::FromBase64(text), text) << text;
}

TEST(ExtensionsBase64, IllFormedUtf8IsReplaced) {
    // The quad carries 63 and 48, whose top eight bits are 0xFF. No UTF-8 text contains that byte,
    // so U+FFFD takes its place.
    EXPECT_EQ(Extensions::FromBase64("/w=="), "\xEF\xBF\xBD");  // a lone 0xFF byte
}

// Replacement runs before deduplication: a1, b1, a1 first becomes a2, b2, a2 and then loses its
// last entry.
TEST(ExtensionsRepace, ReplacesThenDropsLaterDuplicates) {
    const struct {
        std::vector<std::string> input;
        const char* from;
        const char* to;
        std::vector<std::string> expected;
    } cases[] = {
        {{"a1", "b1", "a1"}, "1", "2", {"a2", "b2"}},
        {{"1a1"}, "1", "22", {"22a22"}},
        {{"ab", "b"}, "a", "", {"b"}},     // duplicates made by the replacement merge too
        {{"b2", "b1"}, "1", "2", {"b2"}},  // the first occurrence wins
        {{"aaa"}, "aa", "b", {"ba"}},      // occurrences do not overlap
        {{"x", "x"}, "", "y", {"x"}},      // nothing to replace, still deduplicated
        {{}, "a", "b", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(Extensions::Repace(c.input, c.from, c.to), c.expected);
}

TEST(Extensions, ForEachRunsInOrderAndToleratesNoAction) {
    std::vector<int> values{1, 2, 3};
    std::vector<int> seen;
    Extensions::ForEach(values, [&](int& v) {
        seen.push_back(v);
        v *= 10;
    });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(values, (std::vector<int>{10, 20, 30}));
    // An empty action is accepted and leaves the values as they are.
    Extensions::ForEach(values, {});
    EXPECT_EQ(values, (std::vector<int>{10, 20, 30}));
}

TEST(Extensions, HasValue) {
    int calls = 0;
    EXPECT_FALSE(Extensions::HasValue(std::optional<int>{}, [&](const int&) { ++calls; }));
    EXPECT_TRUE(Extensions::HasValue(std::optional<int>{4}, [&](const int& v) { calls += v; }));
    EXPECT_TRUE(Extensions::HasValue(std::optional<int>{4}));
    // The sum is 4 only if the callback ran once, with the value 4; a call for the empty optional
    // would have made it 5.
    EXPECT_EQ(calls, 4);

    int target = 0;
    EXPECT_FALSE(Extensions::HasValue(static_cast<int*>(nullptr), [&](int&) { ++calls; }));
    EXPECT_TRUE(Extensions::HasValue(&target, [](int& v) { v = 9; }));
    EXPECT_EQ(target, 9);
    EXPECT_EQ(calls, 4);

    auto object = std::make_unique<engine::Object>("target");
    engine::Ref<engine::Object> ref(object.get());
    EXPECT_TRUE(Extensions::HasValue(ref));
    object.reset();
    EXPECT_FALSE(Extensions::HasValue(ref, [&](engine::Object&) { ++calls; }));  // destroyed reads as none
    EXPECT_EQ(calls, 4);
}

TEST(Extensions, RandomKeepsARandomSubsetInOrder) {
    const std::vector<int> original{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    auto pick = [&](uint64_t seed, int number) {
        engine::Random::InitState(seed);
        auto list = original;
        auto& result = Extensions::Random(list, number);
        EXPECT_EQ(&result, &list);  // the same list, changed in place
        return list;
    };
    auto kept = pick(11, 3);
    ASSERT_EQ(kept.size(), 3u);
    // The original is ascending, so a sorted result means the survivors kept their relative order.
    EXPECT_TRUE(std::is_sorted(kept.begin(), kept.end()));
    EXPECT_EQ(pick(11, 3), kept);  // the seed fixes the outcome
    EXPECT_EQ(pick(11, 10), original);
    EXPECT_EQ(pick(11, 50), original);
    EXPECT_TRUE(pick(11, 0).empty());
    EXPECT_TRUE(pick(11, -2).empty());

    std::set<int> everSeen;
    for (uint64_t seed = 1; seed < 200; ++seed)
        for (int v : pick(seed, 1)) everSeen.insert(v);
    // With one survivor per seed, 199 seeds must between them leave each of the ten values at
    // least once.
    EXPECT_EQ(everSeen.size(), original.size());  // every entry can survive
}

TEST(ExtensionsToArray, CutsRowsAndFlattensBack) {
    const std::vector<int> flat{1, 2, 3, 4, 5, 6};
    const auto grid = Extensions::ToArray(flat, 3);
    EXPECT_EQ(grid, (std::vector<std::vector<int>>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(Extensions::ToArray(flat, 1).size(), 6u);
    EXPECT_EQ(Extensions::ToArray(flat, 6).size(), 1u);
    EXPECT_EQ(Extensions::ToArray(grid), flat);
}

// With rows of 4 the second row would hold only 5 and 6, and with rows of 7 even the first is
// short. A row length of 0 is a bad argument in itself and gets its own exception type.
TEST(ExtensionsToArray, LengthNotAMultipleOfTheRowFails) {
    const std::vector<int> flat{1, 2, 3, 4, 5, 6};
    EXPECT_THROW(Extensions::ToArray(flat, 4), std::out_of_range);
    EXPECT_THROW(Extensions::ToArray(flat, 7), std::out_of_range);
    EXPECT_THROW(Extensions::ToArray(std::vector<int>{}, 2), std::out_of_range);  // no complete first row
    EXPECT_THROW(Extensions::ToArray(flat, 0), std::invalid_argument);
}

}  // namespace
