/*
 * Checks which files the --import flag collects, in what order, when it is refused, and that the
 * usage text mentions it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CommandLine.h"

namespace {

struct ImportCase {
    std::vector<std::string> args;
    std::vector<std::string> files;  // what --import collected
    const char* error;               // a fragment of the message, or null
};

class ImportFlag : public ::testing::TestWithParam<ImportCase> {};

TEST_P(ImportFlag, TakesEveryFileUpToTheNextOption) {
    const ImportCase& c = GetParam();
    CommandLine cli;
    const auto error = CommandLine::Parse(c.args, cli);
    // A refused line ends here, so the `files` of an error row are never compared.
    if (c.error) {
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find(c.error), std::string::npos) << *error;
        return;
    }
    ASSERT_FALSE(error.has_value()) << *error;
    EXPECT_EQ(cli.imports, c.files);
}

// A second --import adds to the first one's files, giving a.png and then b.jpg. A file whose name
// starts with dashes gets through as "./--odd.png", since the argument then starts with a dot.
INSTANTIATE_TEST_SUITE_P(
    Lines, ImportFlag,
    ::testing::Values(
        ImportCase{{"--import", "a.png"}, {"a.png"}, nullptr},
        ImportCase{{"--import", "a.png", "my photo.jpg", "--headless", "--frames", "0"},
                   {"a.png", "my photo.jpg"},
                   nullptr},
        ImportCase{{"--import", "a.png", "--skip-intro", "--import", "b.jpg"}, {"a.png", "b.jpg"}, nullptr},
        ImportCase{{"--import", "./--odd.png"}, {"./--odd.png"}, nullptr},
        ImportCase{{"--import"}, {}, "--import needs"},
        ImportCase{{"--import", "--headless"}, {}, "--import needs"}));

TEST(ImportUsage, NamesTheFlag) {
    EXPECT_NE(CommandLine::Usage("jigsaw").find("--import FILE"), std::string::npos);
}

}  // namespace
