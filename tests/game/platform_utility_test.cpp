/*
 * Checks language lookup, store links, quitting and address filtering without leaving the test
 * process. The fixture swaps the URL opener and the quit handler for recorders, so a test calls
 * the static PlatformUtility functions and then reads what landed in opened or quits. Handlers,
 * preferences and the application identifier are static state shared between tests, so whatever a
 * test changes has to be put back.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "game/utility/PlatformUtility.h"

namespace {

using vantor::PlatformUtility;

// Captures what would be opened and whether quit was asked, instead of doing it.
class PlatformUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::Open("");  // in memory
        // The setter returns the handler it replaces, which is kept for TearDown. Answering true
        // here means that a false from OpenURL comes from its own check of the address and not
        // from the opener.
        previousOpener_ = PlatformUtility::SetUrlOpener([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
        previousQuit_ = PlatformUtility::SetQuitHandler([this] { ++quits; });
    }
    void TearDown() override {
        // The recorders capture this, so the old handlers must be back before the fixture object
        // is destroyed.
        PlatformUtility::SetUrlOpener(std::move(previousOpener_));
        PlatformUtility::SetQuitHandler(std::move(previousQuit_));
        engine::PlayerPrefs::Close();
    }

    std::vector<std::string> opened;
    int quits = 0;

private:
    PlatformUtility::UrlOpener previousOpener_;
    PlatformUtility::QuitHandler previousQuit_;
};

TEST_F(PlatformUtilityTest, LanguageDefaultsToEnglish) {
    EXPECT_EQ(PlatformUtility::GetLanguage(), 10);
    engine::PlayerPrefs::SetInt("LanguageSelected", 39);
    EXPECT_EQ(PlatformUtility::GetLanguage(), 39);
    engine::PlayerPrefs::SetInt("LanguageSelected", 14);
    EXPECT_EQ(PlatformUtility::GetLanguage(), 14);  // stored as is; callers check support
    EXPECT_EQ(PlatformUtility::lstLanguageSupported, (std::vector<int>{10, 39}));
}

TEST_F(PlatformUtilityTest, OnlyTheMarketButtonOpensTheStoreOnDesktop) {
    PlatformUtility::OnRateUs();
    EXPECT_TRUE(opened.empty());
    PlatformUtility::OnMarketJoin();
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0],
              std::string(PlatformUtility::kAndroidStoreAddress) + PlatformUtility::ApplicationIdentifier());
    // rfind with start 0 can match at index 0 alone, which makes this a starts-with check.
    EXPECT_EQ(opened[0].rfind("https://", 0), 0u);
}

TEST_F(PlatformUtilityTest, PhoneOnlyActionsDoNothingAndQuitQuits) {
    PlatformUtility::OpenSetting();
    EXPECT_TRUE(opened.empty());
    EXPECT_FALSE(PlatformUtility::DeviceModelIphoneX());
    PlatformUtility::QuitApplication();
    EXPECT_EQ(quits, 1);
}

TEST_F(PlatformUtilityTest, OnlyPlainWebAddressesAreHandedOver) {
    const struct {
        const char* url;
        bool openable;
    } cases[] = {
        {"https://play.google.com/store/apps/details?id=a.b", true},
        {"HTTP://example.com", true},
        {"http://example.com/a b", false},  // a space could split the argument
        {"https://example.com/\n--help", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"-https://example.com", false},
        {"https://", false},
        {"https:///path", false},
        {"", false},
    };
    for (const auto& c : cases) {
        // Without clearing, an address accepted by an earlier case would still be counted. A
        // refused one must both return false and leave this list empty.
        opened.clear();
        EXPECT_EQ(PlatformUtility::OpenURL(c.url), c.openable) << c.url;
        EXPECT_EQ(opened.size(), c.openable ? 1u : 0u) << c.url;
    }
}

TEST_F(PlatformUtilityTest, ApplicationIdentifierIsPartOfTheStoreAddress) {
    const std::string previous = PlatformUtility::ApplicationIdentifier();
    PlatformUtility::SetApplicationIdentifier("com.example.puzzle");
    PlatformUtility::OnMarketJoin();
    // Put back before the assertions, because a failing ASSERT_EQ returns at once and would leave
    // the example identifier to later tests.
    PlatformUtility::SetApplicationIdentifier(previous);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.example.puzzle");
}

}  // namespace
