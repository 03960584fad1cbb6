/*
 * Logs through two writers, LocalAnalytics for events and LocalAttributionTracker for ad revenue,
 * then reads their files back and judges the text on disk. Each JSON-line test uses a fresh
 * temporary folder and passes the file through ReadLines, which parses with ordered_json because
 * the order of fields is part of what is compared. Refused input is judged from two sides: the
 * line or field is absent from the file, and LogCapture holds a warning. The pipe test is the
 * exception: it reads nothing and looks at the log alone.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/StorageTestSupport.h"
#include "sdk/analytics/LocalAnalytics.h"
#include "sdk/attribution/LocalAttributionTracker.h"

namespace {

using Json = nlohmann::ordered_json;
using sdk::analytics::LocalAnalytics;
using sdk::analytics::Parameter;
using storage_test::LogCapture;
using storage_test::ReadFile;
using storage_test::TempFolder;

// Every line of the file, each parsed; a line that is not one JSON object fails the test.
std::vector<Json> ReadLines(const std::string& path) {
    std::vector<Json> out;
    // When ReadText has no value the text is empty and the result has no lines, so a test can
    // expect zero lines from a writer that wrote nothing.
    std::istringstream in(engine::FileSystem::ReadText(path).value_or(""));
    for (std::string line; std::getline(in, line);) {
        // The third argument turns parse exceptions off. Broken text then gives a discarded value,
        // which is not an object, so the check below reports it and the remaining lines are still
        // read.
        Json j = Json::parse(line, nullptr, false);
        EXPECT_TRUE(j.is_object()) << "not a JSON object: " << line;
        out.push_back(std::move(j));
    }
    return out;
}

// The whole text must match, so two fraction digits, or an offset in place of the Z, fail. Only
// the shape is checked: a month of 99 would pass.
bool IsUtcWithMillis(const std::string& text) {
    static const std::regex pattern(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
    return std::regex_match(text, pattern);
}

TEST(LocalAnalytics, EachEventIsOneJsonLineWithTypedParameters) {
    TempFolder folder;
    LocalAnalytics analytics(folder / "analytics.jsonl");
    analytics.LogEvent("picture_start");
    // The C++ type of each value decides its JSON type. 5.0 is the telling case: printed as 5, it
    // would read back as an integer.
    analytics.LogEvent(
        "Ad_Impression_Revenue",
        {{"valuemicros", std::int64_t{2500}}, {"value", 0.0025}, {"whole", 5.0}, {"currency", "USD"}});

    const std::vector<Json> lines = ReadLines(analytics.path());
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["name"], "picture_start");
    // An event without parameters still has the field, as an empty object.
    EXPECT_EQ(lines[0]["parameters"], Json::object());
    EXPECT_TRUE(IsUtcWithMillis(lines[0]["time"].get<std::string>())) << lines[0]["time"];

    const Json& p = lines[1]["parameters"];
    EXPECT_EQ(lines[1]["name"], "Ad_Impression_Revenue");
    EXPECT_TRUE(p["valuemicros"].is_number_integer());
    EXPECT_EQ(p["valuemicros"], 2500);
    EXPECT_TRUE(p["value"].is_number_float());
    EXPECT_DOUBLE_EQ(p["value"].get<double>(), 0.0025);
    EXPECT_TRUE(p["whole"].is_number_float()) << "a real that happens to be whole stays a real";
    EXPECT_EQ(p["currency"], "USD");
    // Field order is part of the line's shape.
    std::vector<std::string> keys;
    for (auto it = lines[1].begin(); it != lines[1].end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"time", "name", "parameters"}));
}

TEST(LocalAnalytics, BadNamesAreDroppedWithAWarning) {
    // Exactly at the limit and valid; the case below that adds one more letter checks the other
    // side.
    const std::string longest(LocalAnalytics::kMaxNameLength, 'a');
    struct Case {
        std::string name;
        bool valid;
    };
    const std::vector<Case> cases = {
        {"view_5_ads", true},   {"A", true},
        {longest, true},        {"", false},
        {"5_views", false},     {"_private", false},
        {"has space", false},   {"ad-revenue", false},
        {longest + "a", false}, {"caf\xc3\xa9", false},
        {"line\nbreak", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A folder and a log for each case, so that the line count and the warning can only come
        // from this one name.
        TempFolder folder;
        LogCapture log;
        LocalAnalytics analytics(folder / "analytics.jsonl");
        // The static check and LogEvent must agree: a valid name gives one line and no such
        // warning, an invalid one gives no line and a warning.
        EXPECT_EQ(LocalAnalytics::IsValidName(c.name), c.valid);
        analytics.LogEvent(c.name, {{"value", 1.5}});
        EXPECT_EQ(ReadLines(analytics.path()).size(), c.valid ? 1u : 0u);
        EXPECT_EQ(log.Has(engine::LogLevel::Warning, "analytics: event name"), !c.valid) << log.All();
    }
}

TEST(LocalAnalytics, ANamedPipeAtThePathIsRefusedWithoutWaiting) {
    alarm(20);  // an ordinary open of a pipe waits for a reader: fail instead of hanging
    TempFolder folder;
    ASSERT_EQ(::mkfifo((folder / "analytics.jsonl").c_str(), 0644), 0);
    LogCapture log;
    LocalAnalytics analytics(folder / "analytics.jsonl");
    analytics.LogEvent("picture_start");
    analytics.LogEvent("picture_com_1");
    // Two events but one warning: a path that cannot be written is reported once, not for each
    // event.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << log.All();
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "cannot write")) << log.All();
    // Left armed, the alarm would end the whole process during some later test.
    alarm(0);
}

TEST(LocalAnalytics, ABadParameterNameLeavesOnlyThatParameterOut) {
    TempFolder folder;
    LogCapture log;
    LocalAnalytics analytics(folder / "analytics.jsonl");
    analytics.LogEvent("use_hint", {{"bad name", std::int64_t{1}}, {"count", std::int64_t{2}}});
    const std::vector<Json> lines = ReadLines(analytics.path());
    ASSERT_EQ(lines.size(), 1u);
    // Comparing the whole object also shows that the bad name was not written under some altered
    // spelling.
    EXPECT_EQ(lines[0]["parameters"], Json({{"count", 2}}));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "parameter name \"bad name\"")) << log.All();
}

TEST(LocalAnalytics, TextThatIsNotUtf8IsWrittenNotThrownOver) {
    TempFolder folder;
    LocalAnalytics analytics(folder / "analytics.jsonl");
    // The bytes 0xFF and 0xFE never occur in UTF-8, and nlohmann's dump throws on such text by
    // default. What replaces them is left open; the line only has to hold a string.
    analytics.LogEvent("picture_start", {{"picture", std::string("bad\xff\xfe")}});
    const std::vector<Json> lines = ReadLines(analytics.path());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0]["parameters"]["picture"].is_string());
}

TEST(LocalAnalytics, WritersOnSeveralThreadsGiveWholeLines) {
    TempFolder folder;
    LocalAnalytics analytics(folder / "analytics.jsonl");
    constexpr int kThreads = 8, kEvents = 200;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&analytics, t] {
            // The padding is 100 copies of the thread's own letter, 'a' for thread 0 up to 'h' for
            // thread 7, so a piece of one line landing inside another spoils the letters or the
            // JSON.
            for (int i = 0; i < kEvents; ++i)
                analytics.LogEvent("thread_event", {{"thread", std::int64_t{t}},
                                                    {"index", std::int64_t{i}},
                                                    {"padding", std::string(100, char('a' + t))}});
        });
    // The threads hold analytics by reference, and the file is complete only once all of them have
    // ended.
    for (auto& thread : threads) thread.join();

    const std::vector<Json> lines = ReadLines(analytics.path());
    // 8 threads with 200 events each make 1600 lines.
    ASSERT_EQ(lines.size(), size_t{kThreads * kEvents});
    // Each thread's events arrive whole and in its own order.
    std::vector<int> next(kThreads, 0);
    for (const Json& line : lines) {
        const int t = line["parameters"]["thread"].get<int>();
        // Both bounds are asserted because t indexes next below.
        ASSERT_GE(t, 0);
        ASSERT_LT(t, kThreads);
        // next[t] is the index expected from thread t and moves on with each of its lines. Threads
        // may interleave freely, but the lines of thread 3, for one, must count 0, 1, 2 up to 199.
        EXPECT_EQ(line["parameters"]["index"].get<int>(), next[t]++);
        EXPECT_EQ(line["parameters"]["padding"], std::string(100, char('a' + t)));
    }
}

TEST(LocalAttributionTracker, EachRevenueIsOneJsonLine) {
    TempFolder folder;
    LogCapture log;
    sdk::attribution::LocalAttributionTracker tracker(folder / "attribution.jsonl");
    sdk::attribution::AdRevenue revenue;
    revenue.monetizationNetwork = "local_ads";
    revenue.mediationNetwork = "local_ads";
    revenue.revenue = 0.0025;
    revenue.parameters = {{"ad_unit", "banner"}};
    tracker.LogAdRevenue(revenue);
    // Only the revenue changes between the two calls, so it alone keeps the second record out.
    // JSON has no way to write NaN as a number.
    revenue.revenue = std::numeric_limits<double>::quiet_NaN();
    tracker.LogAdRevenue(revenue);

    const std::vector<Json> lines = ReadLines(tracker.path());
    ASSERT_EQ(lines.size(), 1u) << "a revenue that is not a number is not written";
    const Json& line = lines[0];
    std::vector<std::string> keys;
    for (auto it = line.begin(); it != line.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"time", "monetizationNetwork", "mediationNetwork", "revenue",
                                              "currency", "parameters"}));
    EXPECT_TRUE(IsUtcWithMillis(line["time"].get<std::string>()));
    EXPECT_EQ(line["monetizationNetwork"], "local_ads");
    EXPECT_DOUBLE_EQ(line["revenue"].get<double>(), 0.0025);
    // No currency was set on the record, so this is a default.
    EXPECT_EQ(line["currency"], "USD");
    EXPECT_EQ(line["parameters"], Json({{"ad_unit", "banner"}}));
    EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "attribution:")) << log.All();
}

}  // namespace
