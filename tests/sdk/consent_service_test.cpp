/*
 * Takes the local consent service through whole user journeys in a world stepped frame by frame:
 * refresh the status, show the form, tap a button, then look at the status, the stored file and
 * the callbacks. Completions arrive on another thread, so a test hands out an Outcome, whose state
 * is locked, and steps frames until its call count changes. Make gives each service of a test the
 * same storage path, so a second service plays the next run of the app and finds what the first
 * one stored. Order matters: the form appears only after a refresh has found that consent is
 * required.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/StorageTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/MainThread.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "sdk/consent/ConsentFormPage.h"
#include "sdk/consent/LocalConsentService.h"
#include "support/WorldFixture.h"

namespace {

using sdk::consent::ConsentAnswer;
using sdk::consent::ConsentRequestParameters;
using sdk::consent::ConsentStatus;
using sdk::consent::FormError;
using sdk::consent::LocalConsentService;
using sdk::consent::LocalConsentSettings;
using storage_test::LogCapture;
using storage_test::TempFolder;

// What one completion reported, written from the service's thread. Shared with the callback, so a
// late call after a failed expectation writes into live memory.
class Outcome {
public:
    // The lambda holds its own copy of the shared pointer and never touches this Outcome, which
    // may therefore go out of scope first. Calls are counted rather than flagged, so a completion
    // that runs twice shows up as 2.
    LocalConsentService::Completion Callback() {
        return [state = state_](std::optional<FormError> error) {
            std::lock_guard lock(state->mutex);
            ++state->calls;
            state->error = std::move(error);
            // Asked inside the callback, because the answer depends on the thread that runs it.
            state->onMainThread = engine::MainThread::IsMainThread();
        };
    }
    int calls() const {
        std::lock_guard lock(state_->mutex);
        return state_->calls;
    }
    // Returns a copy, since a reference would be read after the lock is released.
    std::optional<FormError> error() const {
        std::lock_guard lock(state_->mutex);
        return state_->error;
    }
    bool onMainThread() const {
        std::lock_guard lock(state_->mutex);
        return state_->onMainThread;
    }

private:
    // What the callback writes and the test reads; both sides take the mutex first.
    struct State {
        std::mutex mutex;
        int calls = 0;
        std::optional<FormError> error;
        bool onMainThread = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// gtest builds a new fixture for each test, so each starts with an empty folder and no stored
// answer.
class ConsentServiceTest : public testing_support::WorldTest {
protected:
    TempFolder folder;
    // Built from folder, so it has to stay declared after it.
    std::string file = folder / "consent.json";

    // Reachability is static and would leave later tests offline. Restoring it in the destructor
    // works even when a failed assertion ends the test early.
    ~ConsentServiceTest() override {
        engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    }

    // Each call uses the same file, so a new instance picks up what an earlier one stored unless
    // resetOnStart is set. No refresh is made here; that is left to the caller.
    std::unique_ptr<LocalConsentService> Make(bool required, bool resetOnStart = false) {
        LocalConsentSettings s;
        s.required = required;
        s.storagePath = file;
        s.resetOnStart = resetOnStart;
        // Ten milliseconds, far below the two seconds that StepUntil waits at the least before it
        // gives up.
        s.latencySeconds = 0.01;
        return std::make_unique<LocalConsentService>(s);
    }

    // Steps frames (with short real-time pauses for the service's thread) until `done`.
    template <class Pred>
    bool StepUntil(Pred done, int frames = 1000) {
        // The condition is tested before each step, so one that already holds costs no frame. By
        // default 1000 rounds with 2 ms pauses give at least two seconds.
        for (int i = 0; i < frames && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, so that a condition met by the last step still counts.
        return done();
    }

    // Makes the asynchronous Update read like a plain call: it waits for the one completion and
    // returns its error, which is empty on success. Tests that expect success therefore check that
    // the result is false.
    std::optional<FormError> Refresh(LocalConsentService& service, ConsentRequestParameters p = {}) {
        Outcome outcome;
        service.Update(p, outcome.Callback());
        EXPECT_TRUE(StepUntil([&] { return outcome.calls() == 1; })) << "the refresh never completed";
        EXPECT_FALSE(outcome.onMainThread());
        return outcome.error();
    }

    // Looks the form up afresh on each call, since it is destroyed when answered; nullptr means
    // that no form exists.
    static engine::GameObject* Form() {
        return engine::GameObject::Find(sdk::consent::ConsentFormPage::kRootName);
    }

    // Needs a form on show, so callers check for one first. A missing button is reported and gives
    // the zero vector.
    static engine::Vector2 CentreOf(const char* button) {
        engine::Transform* t = Form()->transform()->Find(std::string("Card/") + button);
        EXPECT_NE(t, nullptr) << button;
        return t ? engine::ui::RectOf(t->gameObject())->worldRect().center() : engine::Vector2{};
    }

    // Shows the form, presses `button` through the pointer, and waits for the dismissal.
    void AnswerThroughForm(LocalConsentService& service, const char* button) {
        Outcome dismissed;
        service.LoadAndShowConsentFormIfRequired(dismissed.Callback());
        // The form must exist as soon as the call returns, before any frame is stepped. A failed
        // assertion leaves only this helper; the calling test runs on.
        ASSERT_NE(Form(), nullptr);
        engine::InputSimulator::Tap(CentreOf(button));
        ASSERT_TRUE(StepUntil([&] { return dismissed.calls() == 1; }));
        EXPECT_FALSE(dismissed.error());
        EXPECT_FALSE(dismissed.onMainThread());
        EXPECT_EQ(Form(), nullptr);
    }
};

// Where nobody must be asked, ads are allowed after the refresh and no form ever shows.
TEST_F(ConsentServiceTest, WhenNoFormIsNeededAdsAreAllowedWithoutAsking) {
    // The two ways to need no form: consent is not required at all, or it is required but the
    // request carries the under-age tag.
    struct Case {
        const char* what;
        bool required;
        bool underAge;
    };
    for (const Case& c : {Case{"a region without a consent law", false, false},
                          Case{"a user tagged under the age of consent", true, true}}) {
        SCOPED_TRACE(c.what);
        auto service = Make(c.required);
        EXPECT_EQ(service->GetConsentStatus(), ConsentStatus::Unknown);
        EXPECT_FALSE(service->CanRequestAds()) << "nothing is known before the first refresh";

        ConsentRequestParameters p;
        p.tagForUnderAgeOfConsent = c.underAge;
        EXPECT_FALSE(Refresh(*service, p));
        EXPECT_EQ(service->GetConsentStatus(), ConsentStatus::NotRequired);
        EXPECT_TRUE(service->CanRequestAds());

        // Asking for a form that is not needed is no error: the completion still comes, once and
        // without one.
        Outcome shown;
        service->LoadAndShowConsentFormIfRequired(shown.Callback());
        ASSERT_TRUE(StepUntil([&] { return shown.calls() == 1; }));
        EXPECT_FALSE(shown.error());
        EXPECT_FALSE(shown.onMainThread());
        EXPECT_EQ(Form(), nullptr);
        EXPECT_FALSE(engine::FileSystem::Exists(file)) << "nothing to store without an answer";
    }
}

// Either answer is stored, allows ads, and is not asked for again by the next run.
TEST_F(ConsentServiceTest, AnAnswerIsStoredAndTheNextRunDoesNotAskAgain) {
    struct Case {
        const char* button;
        ConsentAnswer answer;
        const char* stored;
    };
    // The stored text is spelled out down to the space after the colon, so a change of wording or
    // layout fails here even if the service could still read its own file.
    for (const Case& c :
         {Case{"Consent", ConsentAnswer::Consent, "\"consent\": \"consent\""},
          Case{"DoNotConsent", ConsentAnswer::DoNotConsent, "\"consent\": \"do not consent\""}}) {
        SCOPED_TRACE(c.button);
        // With the first round's answer still on disk, the second round would get no form to
        // press.
        engine::FileSystem::Delete(file);
        {
            // Lives only in this block, so it is gone before the next run is built on the same
            // file.
            auto service = Make(true);
            EXPECT_FALSE(Refresh(*service));
            EXPECT_EQ(service->GetConsentStatus(), ConsentStatus::Required);
            EXPECT_FALSE(service->CanRequestAds());

            // A scene button covering the screen, under the form.
            engine::GameObject* scene = engine::ui::CreateUI("SceneCanvas");
            scene->AddComponent<engine::ui::Canvas>();
            engine::GameObject* under = engine::ui::CreateUI("Under", scene->transform());
            engine::ui::RectOf(under)->Stretch();
            under->AddComponent<engine::ui::Image>();
            int underClicks = 0;
            under->AddComponent<engine::ui::Button>()->onClick.AddListener([&] { ++underClicks; });

            Outcome dismissed;
            service->LoadAndShowConsentFormIfRequired(dismissed.Callback());
            ASSERT_NE(Form(), nullptr);
            // A second request while the form is up must fail, and must leave the first form and
            // its callback untouched.
            Outcome twice;
            service->LoadAndShowConsentFormIfRequired(twice.Callback());

            // A press on the dimmed backdrop reaches neither the scene nor an answer.
            engine::InputSimulator::Tap({5, 5});
            // Without these frames the checks below could pass merely because the tap had not been
            // handled yet.
            Step(4);
            EXPECT_EQ(underClicks, 0);
            EXPECT_NE(Form(), nullptr);
            EXPECT_EQ(dismissed.calls(), 0);
            ASSERT_TRUE(StepUntil([&] { return twice.calls() == 1; }));
            // An assertion, because the error is dereferenced on the next line.
            ASSERT_TRUE(twice.error());
            EXPECT_EQ(twice.error()->code, FormError::kInvalidOperation) << "one form at a time";

            engine::InputSimulator::Tap(CentreOf(c.button));
            ASSERT_TRUE(StepUntil([&] { return dismissed.calls() == 1; }));
            EXPECT_FALSE(dismissed.error());
            EXPECT_FALSE(dismissed.onMainThread());
            Step();
            EXPECT_EQ(Form(), nullptr);
            EXPECT_EQ(underClicks, 0);
            EXPECT_EQ(service->answer(), c.answer);
            EXPECT_EQ(service->GetConsentStatus(), ConsentStatus::Obtained);
            EXPECT_TRUE(service->CanRequestAds()) << "either answer allows (possibly non-personalised) ads";
            // The listener refers to underClicks, so the button has to go before that counter
            // does.
            engine::Destroy(scene);
        }
        const std::string stored = storage_test::ReadFile(file);
        EXPECT_NE(stored.find(c.stored), std::string::npos) << stored;
        EXPECT_NE(stored.find("\"status\": \"Obtained\""), std::string::npos) << stored;
        // The rest of the date depends on the day of the run, so only its start can be fixed.
        EXPECT_NE(stored.find("\"date\": \"20"), std::string::npos) << stored;

        // A new instance that has only the file to go by.
        auto next = Make(true);
        EXPECT_TRUE(next->CanRequestAds()) << "the stored answer holds before any refresh";
        // The settings still say that consent is required, yet the refresh must not turn Obtained
        // back into Required.
        EXPECT_FALSE(Refresh(*next));
        EXPECT_EQ(next->GetConsentStatus(), ConsentStatus::Obtained);
        Outcome none;
        next->LoadAndShowConsentFormIfRequired(none.Callback());
        ASSERT_TRUE(StepUntil([&] { return none.calls() == 1; }));
        EXPECT_FALSE(none.error());
        EXPECT_EQ(Form(), nullptr);
    }
}

TEST_F(ConsentServiceTest, ResetForgetsTheAnswerAndTheFormIsShownAgain) {
    {
        auto service = Make(true);
        Refresh(*service);
        AnswerThroughForm(*service, "Consent");
        // Forgets the answer, the status and the file together. The status falls to Unknown, not
        // Required, so another refresh has to come before the form can be shown again.
        service->Reset();
        EXPECT_EQ(service->GetConsentStatus(), ConsentStatus::Unknown);
        EXPECT_FALSE(service->CanRequestAds());
        EXPECT_FALSE(engine::FileSystem::Exists(file));
        Refresh(*service);
        EXPECT_EQ(service->GetConsentStatus(), ConsentStatus::Required);
        // Puts an answer back on disk, so that the start-up reset below has something to forget.
        AnswerThroughForm(*service, "DoNotConsent");
    }
    // The app's start-up reset does the same for a new run.
    auto fresh = Make(true, /*resetOnStart=*/true);
    // Checked before any refresh, so building the service is what cleared the answer.
    EXPECT_FALSE(fresh->answer());
    EXPECT_FALSE(fresh->CanRequestAds());
    Refresh(*fresh);
    EXPECT_EQ(fresh->GetConsentStatus(), ConsentStatus::Required);
}

// Whatever is in the file, a bad one means "ask again", with a warning, and the answer replaces it.
TEST_F(ConsentServiceTest, AnUnusableFileCountsAsNoAnswerAndIsReplaced) {
    // In turn: JSON cut short, an empty file, an array, an answer that is a number, an unknown
    // answer, and bytes that are not JSON. The fifth claims the status Obtained, which must count
    // for nothing without a usable answer.
    for (const char* content : {"{\"consent\": \"consent\"", "", "[\"consent\"]", "{\"consent\": 1}",
                                "{\"status\": \"Obtained\", \"consent\": \"maybe\"}", "\x89PNG\r\n"}) {
        SCOPED_TRACE(content);
        storage_test::WriteFile(file, content);
        // Has to exist before the service does, because the warning comes while it is being built.
        LogCapture log;
        auto service = Make(true);
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, "consent.json")) << log.All();
        EXPECT_FALSE(service->answer());
        EXPECT_FALSE(service->CanRequestAds());
        Refresh(*service);
        EXPECT_EQ(service->GetConsentStatus(), ConsentStatus::Required);
        AnswerThroughForm(*service, "Consent");
        // A new instance reads the file again, which shows that the answer replaced the bad
        // content on disk and not only in memory.
        EXPECT_EQ(Make(true)->answer(), ConsentAnswer::Consent) << storage_test::ReadFile(file);
    }
}

// Without a network the refresh fails as the real one does, and what is on record stays.
TEST_F(ConsentServiceTest, OfflineRefreshFailsAndKeepsWhatIsStored) {
    auto service = Make(true);
    Refresh(*service);
    AnswerThroughForm(*service, "DoNotConsent");
    // Kept whole, so the comparison after the failed refresh covers each byte, the date included.
    const std::string before = storage_test::ReadFile(file);

    // Switched only after the online refresh and the answer; from here to the end of the test
    // refreshes fail.
    engine::Application::internetReachability = engine::NetworkReachability::NotReachable;
    auto offline = Make(true);
    std::optional<FormError> error = Refresh(*offline);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, FormError::kNetworkError);
    EXPECT_NE(error->message.find("Network unavailable"), std::string::npos) << error->message;
    EXPECT_EQ(offline->GetConsentStatus(), ConsentStatus::Obtained);
    EXPECT_TRUE(offline->CanRequestAds());
    EXPECT_EQ(storage_test::ReadFile(file), before);

    // With nothing on record, an offline refresh leaves the status unknown: no form can be shown.
    offline->Reset();
    // The result holds the error, so true means that the refresh failed as it should.
    ASSERT_TRUE(Refresh(*offline));
    EXPECT_EQ(offline->GetConsentStatus(), ConsentStatus::Unknown);
    Outcome shown;
    offline->LoadAndShowConsentFormIfRequired(shown.Callback());
    // The completion must come even though no form can be shown, or a game waiting for it would
    // never go on.
    ASSERT_TRUE(StepUntil([&] { return shown.calls() == 1; }));
    EXPECT_EQ(Form(), nullptr);
}

// The form belongs to the service: it goes with it, and a late press answers nobody.
TEST_F(ConsentServiceTest, AFormOutlivingItsServiceIsRemovedQuietly) {
    auto service = Make(true);
    Refresh(*service);
    Outcome dismissed;
    service->LoadAndShowConsentFormIfRequired(dismissed.Callback());
    ASSERT_NE(Form(), nullptr);
    // Measured while the button exists; after the reset there is nothing left to measure.
    const engine::Vector2 consent = CentreOf("Consent");
    service.reset();
    engine::InputSimulator::Tap(consent);
    Step(4);
    EXPECT_EQ(Form(), nullptr);
    // Not even a call with an error is made, and the late press stores nothing.
    EXPECT_EQ(dismissed.calls(), 0);
    EXPECT_FALSE(engine::FileSystem::Exists(file));
}

// The form speaks whatever language the game gives it when it is built; a text left empty (or no
// source at all) reads the English default.
TEST_F(ConsentServiceTest, TheFormShowsTheTextsItIsGivenWithEnglishForTheMissing) {
    using sdk::consent::ConsentFormPage;
    using sdk::consent::ConsentFormTexts;
    // Default-constructed texts are the English ones, so the expectations follow any change of
    // their wording.
    const ConsentFormTexts english;
    struct Case {
        const char* name;
        std::function<ConsentFormTexts()> source;
        std::vector<std::string> expected;  // title, body, the two button labels
    };
    const std::vector<Case> cases{
        {"no source", nullptr, {english.title, english.body, english.consent, english.doNotConsent}},
        {"translated",
         [] {
             return ConsentFormTexts{"Quyền riêng tư", "Trò chơi miễn phí.", "Đồng ý", "Không đồng ý"};
         },
         {"Quyền riêng tư", "Trò chơi miễn phí.", "Đồng ý", "Không đồng ý"}},
        {"partly translated",
         [] {
             // Each text falls back by itself: the empty body and second label turn English while
             // the title and first label stay translated.
             return ConsentFormTexts{"Quyền riêng tư", "", "Đồng ý", ""};
         },
         {"Quyền riêng tư", english.body, "Đồng ý", english.doNotConsent}},
    };
    // Gives a marker naming the path when the form, the child or its text is missing, so the
    // comparison below shows what is absent instead of crashing.
    auto textAt = [](const std::string& path) {
        engine::Transform* t = Form() ? Form()->transform()->Find(path) : nullptr;
        auto* text = t ? t->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->text : "<no " + path + ">";
    };
    for (const Case& c : cases) {
        // Has to be set before Show, as the texts are read while the form is built.
        ConsentFormPage::texts = c.source;
        ConsentFormPage* page = ConsentFormPage::Show(nullptr);
        ASSERT_NE(page, nullptr) << c.name;
        const std::vector<std::string> shown{textAt("Card/Title"), textAt("Card/Body"),
                                             textAt("Card/Consent/Label"), textAt("Card/DoNotConsent/Label")};
        EXPECT_EQ(shown, c.expected) << c.name;
        // Answering closes this page and the step lets it go, so the next round's lookup by name
        // finds the new form.
        page->Answer(ConsentAnswer::Consent);
        Step();
    }
    // The source is static, so it would otherwise carry over into later tests.
    ConsentFormPage::texts = nullptr;
}

}  // namespace
