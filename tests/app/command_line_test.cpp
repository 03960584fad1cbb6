/*
 * Runs command lines through CommandLine::Parse and checks whether each is taken or refused, and
 * for which reason. Parse answers an optional message: no value means the line is good, and a
 * value holds the text in which the tests look for a fragment. The table-driven tests share Case
 * and ExpectParse, while the last test reads the parsed fields themselves. Nothing here starts the
 * game, so a rule is covered by adding a row to the table whose suite it belongs to.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

struct Case {
    std::vector<std::string> args;
    const char* error;  // a fragment of the message, or null when the line is good
};

// Parses the case's line into `cli`: an error containing the expected fragment, or none.
void ExpectParse(const Case& c, CommandLine& cli) {
    // This helper returns void because ASSERT_TRUE needs that. A failed ASSERT leaves the helper
    // but not the test that called it, so a caller that goes on to read `cli` has to check for it.
    auto error = CommandLine::Parse(c.args, cli);
    if (c.error) {
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.error), std::string::npos) << *error;
    } else {
        // The message is streamed only when the expectation fails, which is when `error` holds a
        // value, so the dereference is valid.
        EXPECT_FALSE(error.has_value()) << *error;
    }
}

class ServiceFlags : public ::testing::TestWithParam<Case> {};

TEST_P(ServiceFlags, AreCheckedBeforeTheGameStarts) {
    CommandLine cli;
    ExpectParse(GetParam(), cli);
}

// The fragment tells apart refusals that name the same flag: "--games 0" beside --autoplay fails
// on its value ("needs"), while "--games 3" alone fails on its missing partner ("goes with"). A
// row whose fragment is just the flag's name accepts either kind of message.
INSTANTIATE_TEST_SUITE_P(
    Lines, ServiceFlags,
    ::testing::Values(Case{{"--offline", "--consent-required", "--consent-reset"}, nullptr},
                      Case{{"--ads-fill", "0.25", "--ads-latency", "0", "--ads-seed", "42"}, nullptr},
                      Case{{"--ads-fill", "1.5"}, "--ads-fill"}, Case{{"--ads-fill", "x"}, "--ads-fill"},
                      Case{{"--ads-video", "0.1"}, "--ads-video"}, Case{{"--ads-latency"}, "--ads-latency"},
                      Case{{"--ads-seed", "-3"}, "--ads-seed"},
                      Case{{"--played-count", "-1"}, "--played-count"},
                      Case{{"--content-url", "file:///etc"}, "http"},
                      Case{{"--content-url", "https://pictures.example/"}, nullptr},
                      Case{{"--remote-config", "remote.json", "--remote-config-throttle", "60"}, nullptr},
                      Case{{"--remote-config-throttle", "nan"}, "--remote-config-throttle"},
                      Case{{"--press", "escape@30", "--press", "h@90"}, nullptr},
                      Case{{"--press", "esc@30"}, "--press"}, Case{{"--press", "escape"}, "--press"},
                      Case{{"--lang", "fr"}, "--lang"}, Case{{"--no-such-flag"}, "unknown argument"},
                      Case{{"--autoplay"}, nullptr}, Case{{"--autoplay", "--games", "3"}, nullptr},
                      Case{{"--play", "1_1", "--autoplay"}, nullptr},
                      Case{{"--games", "3"}, "--games goes with --autoplay"},
                      Case{{"--play", "1_1", "--autoplay", "--games", "2"}, "--games goes with --autoplay"},
                      Case{{"--autoplay", "--games", "0"}, "--games needs"},
                      Case{{"--autoplay", "--autoplay-seed", "7"}, nullptr},
                      Case{{"--autoplay", "--autoplay-seed", "-1"}, "--autoplay-seed needs"},
                      Case{{"--autoplay-seed", "7"}, "--autoplay-seed goes with --autoplay"},
                      Case{{"--autoplay", "--scene", "ui-gallery"}, "not --scene"},
                      Case{{"--autoplay", "--pieces", "64"}, nullptr},
                      Case{{"--pieces", "64"}, "goes with --play or --autoplay"},
                      Case{{"--rotate"}, "go with --play"}));

// The classic cut mode's picture goes with its scene only.
class ClassicFlags : public ServiceFlags {};

TEST_P(ClassicFlags, NameAPictureOnlyForTheClassicScene) {
    CommandLine cli;
    // Without this wrapper the test would carry on after a fatal failure inside ExpectParse and
    // check the scene of a line that was not parsed as expected.
    ASSERT_NO_FATAL_FAILURE(ExpectParse(GetParam(), cli));
    if (!GetParam().error) {
        EXPECT_EQ(cli.scene, CommandLine::kClassicScene);
    }
}

// The picture is accepted before or after its scene, so the pairing has to be judged on the whole
// line, not while the flags are read one by one.
INSTANTIATE_TEST_SUITE_P(
    Lines, ClassicFlags,
    ::testing::Values(Case{{"--scene", "classic"}, nullptr}, Case{{"--scene", "classic", "--picture", "harbour"}, nullptr},
                      Case{{"--picture", "harbour", "--scene", "classic"}, nullptr},
                      Case{{"--picture", "harbour"}, "--picture goes with --scene classic"},
                      Case{{"--scene", "ui-gallery", "--picture", "harbour"}, "--picture goes with --scene classic"},
                      Case{{"--play", "1_1", "--picture", "harbour"}, "--picture goes with --scene classic"},
                      Case{{"--scene", "classic", "--picture"}, "--picture needs"}));

TEST(ServiceFlagValues, ReachTheirFields) {
    CommandLine cli;
    ASSERT_FALSE(CommandLine::Parse({"--ads-close-delay", "5", "--played-count", "3", "--remote-config",
                                     "http://127.0.0.1:1/r.json", "--offline"},
                                    cli));
    // A delay that was never stored reads as -1 and fails the comparison, instead of dereferencing
    // an empty optional.
    EXPECT_DOUBLE_EQ(cli.services.adsCloseDelay.value_or(-1), 5);
    EXPECT_EQ(cli.services.playedCount, 3);
    EXPECT_EQ(cli.services.remoteConfig, "http://127.0.0.1:1/r.json");
    EXPECT_TRUE(cli.services.offline);
    // A flag that was not given leaves its optional empty, which keeps "not set" distinct from a
    // fill of 0.
    EXPECT_FALSE(cli.services.adsFill.has_value());

    CommandLine classic;
    ASSERT_FALSE(CommandLine::Parse({"--scene", "classic", "--picture", "mosaic"}, classic));
    EXPECT_EQ(classic.picture, "mosaic");
}

}  // namespace
