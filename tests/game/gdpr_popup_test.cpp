/*
 * Runs GDPRPopup against a local consent service that keeps its record in a temporary file, and
 * checks when the form appears and how GatherConsent reports back. A test builds a service, hands
 * it to a popup, then steps frames until the form, the completion or the service's status shows
 * the flow has moved on. Completion records each report, so a missing, repeated or off-thread call
 * can be told apart.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "engine/StorageTestSupport.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/UIObject.h"
#include "game/services/GDPRPopup.h"
#include "sdk/consent/ConsentFormPage.h"
#include "sdk/consent/LocalConsentService.h"
#include "support/WorldFixture.h"

namespace {

using sdk::consent::ConsentStatus;
using sdk::consent::LocalConsentService;
using storage_test::LogCapture;
using storage_test::TempFolder;

// What GatherConsent's completion was given. It runs on the main thread, so no lock.
struct Completion {
    // A count rather than a flag, so that a second call is noticed.
    int calls = 0;
    // Empty both after a success and before any call, so check calls first.
    std::optional<std::string> error;
    bool onMainThread = false;
    // The returned function keeps a pointer to this object, so the Completion must stay in place
    // and outlive any flow that may still call it.
    std::function<void(std::optional<std::string>)> Callback() {
        return [this](std::optional<std::string> e) {
            ++calls;
            error = std::move(e);
            onMainThread = engine::MainThread::IsMainThread();
        };
    }
};

class GDPRPopupTest : public testing_support::WorldTest {
protected:
    // Must stay declared before file: members are initialized in declaration order, and the path
    // is built from the folder.
    TempFolder folder;
    std::string file = folder / "consent.json";

    // Reachability is a global that would carry over into later tests. Restoring it here also
    // covers a test that a fatal assertion ended early while offline.
    ~GDPRPopupTest() override {
        engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    }

    std::shared_ptr<LocalConsentService> Service(bool required) {
        sdk::consent::LocalConsentSettings s;
        s.required = required;
        s.storagePath = file;
        s.latencySeconds = 0.01;
        return std::make_shared<LocalConsentService>(s);
    }

    // Both fields are set before any frame is stepped, so a popup that asks on start already has
    // its service. A null service is allowed and leads to the "No consent service" error.
    GDPRPopup* Popup(std::shared_ptr<LocalConsentService> service, bool askOnStart) {
        auto* popup = engine::GameObject::Create("GDPR")->AddComponent<GDPRPopup>();
        popup->askOnStart = askOnStart;
        popup->service = std::move(service);
        return popup;
    }

    // Sleeps between frames so that real time passes for the service's latency: 0.01 s is about
    // five sleeps of 2 ms, and the full 1000 frames wait at least two seconds. The predicate runs
    // once more for the return value, so it must bear repeated calls.
    template <class Pred>
    bool StepUntil(Pred done, int frames = 1000) {
        for (int i = 0; i < frames && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }

    static engine::GameObject* Form() {
        return engine::GameObject::Find(sdk::consent::ConsentFormPage::kRootName);
    }
    // Form() is used without a null check, so wait until the form exists before calling this.
    static void Press(const char* button) {
        engine::Transform* t = Form()->transform()->Find(std::string("Card/") + button);
        ASSERT_NE(t, nullptr);
        engine::InputSimulator::Tap(engine::ui::RectOf(t->gameObject())->worldRect().center());
    }
};

TEST_F(GDPRPopupTest, ConsentOnRecordMeansNoFormAndASuccessfulCompletion) {
    storage_test::WriteFile(
        file, R"({"status": "Obtained", "consent": "consent", "date": "2024-03-01T10:00:00Z"})");
    GDPRPopup* popup = Popup(Service(true), false);
    EXPECT_TRUE(popup->CanRequestAds());

    // The message is logged at debug level, so the level is lowered for this one call. It must be
    // logged inside GatherConsent itself, because no frame is stepped before the check.
    engine::Log::SetMinLevel(engine::LogLevel::Debug);
    LogCapture log;
    Completion done;
    popup->GatherConsent(done.Callback());
    engine::Log::SetMinLevel(engine::LogLevel::Warning);
    EXPECT_TRUE(log.Has(engine::LogLevel::Debug, "Gathering consent.")) << log.All();

    bool formSeen = false;
    ASSERT_TRUE(StepUntil([&] {
        // Remembers a form from any frame of the wait; a single look at the end would miss one
        // that came and went.
        formSeen = formSeen || Form() != nullptr;
        return done.calls == 1;
    }));
    EXPECT_FALSE(formSeen);
    EXPECT_EQ(done.error, std::nullopt);
    EXPECT_TRUE(done.onMainThread);
    Step(5);
    EXPECT_EQ(done.calls, 1);
}

TEST_F(GDPRPopupTest, WithoutAskOnStartNothingHappensUntilAsked) {
    auto service = Service(true);
    GDPRPopup* popup = Popup(service, false);
    Step(20);
    EXPECT_EQ(service->GetConsentStatus(), ConsentStatus::Unknown) << "no refresh was asked for";
    EXPECT_EQ(Form(), nullptr);

    Completion done;
    popup->GatherConsent(done.Callback());
    ASSERT_TRUE(StepUntil([&] { return Form() != nullptr; }));
    EXPECT_FALSE(popup->CanRequestAds());
    EXPECT_EQ(done.calls, 0) << "the flow waits for the answer";
    Press("DoNotConsent");
    ASSERT_TRUE(StepUntil([&] { return done.calls == 1; }));
    // Refusing is an answer too: the flow ends without an error and ads may be requested.
    EXPECT_EQ(done.error, std::nullopt);
    EXPECT_TRUE(done.onMainThread);
    EXPECT_TRUE(popup->CanRequestAds());
}

TEST_F(GDPRPopupTest, AskOnStartShowsTheFormWhenOneIsRequired) {
    auto service = Service(true);
    Popup(service, true);
    ASSERT_TRUE(StepUntil([&] { return Form() != nullptr; }));
    Press("Consent");
    ASSERT_TRUE(StepUntil([&] { return service->GetConsentStatus() == ConsentStatus::Obtained; }));
    Step(3);
    EXPECT_EQ(Form(), nullptr);
}

TEST_F(GDPRPopupTest, AFailureReachesTheCompletionWithItsMessage) {
    struct Case {
        const char* what;
        bool offline;
        bool withService;
        const char* message;
    };
    // Each case breaks one thing only: the first has a service but no network, the second a
    // network but no service.
    for (const Case& c : {Case{"no network", true, true, "Network unavailable"},
                          Case{"no service", false, false, "No consent service"}}) {
        SCOPED_TRACE(c.what);
        engine::Application::internetReachability =
            c.offline ? engine::NetworkReachability::NotReachable
                      : engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        GDPRPopup* popup = Popup(c.withService ? Service(true) : nullptr, false);
        EXPECT_FALSE(popup->CanRequestAds());
        LogCapture log;
        Completion done;
        popup->GatherConsent(done.Callback());
        ASSERT_TRUE(StepUntil([&] { return done.calls == 1; }));
        ASSERT_TRUE(done.error);
        EXPECT_NE(done.error->find(c.message), std::string::npos) << *done.error;
        EXPECT_TRUE(done.onMainThread);
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, c.message)) << log.All();
        EXPECT_EQ(Form(), nullptr);
        // The popup goes before done and log leave scope, so its callback cannot be used after
        // them, and the next case starts without it.
        engine::Destroy(popup->gameObject());
        Step();
    }
}

// The service answers after the popup is gone: the answer is dropped, nothing touches the popup.
TEST_F(GDPRPopupTest, APopupDestroyedMeanwhileIsNeverCompleted) {
    auto service = Service(false);
    GDPRPopup* popup = Popup(service, false);
    Completion done;
    popup->GatherConsent(done.Callback());
    engine::Destroy(popup->gameObject());
    // Waiting for the service's own status proves the answer did arrive, so zero calls below means
    // it was dropped and not merely late.
    ASSERT_TRUE(StepUntil([&] { return service->GetConsentStatus() == ConsentStatus::NotRequired; }));
    Step(5);
    EXPECT_EQ(done.calls, 0);
}

}  // namespace
