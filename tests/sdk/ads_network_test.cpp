#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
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
#include "engine/core/Screen.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "sdk/ads/InterstitialPage.h"
#include "sdk/ads/LocalAdsNetwork.h"
#include "sdk/ads/LocalBannerView.h"
#include "support/WorldFixture.h"

namespace {

using namespace sdk::ads;
using storage_test::LogCapture;

constexpr const char* kDevice = "0123456789ABCDEF0123456789ABCDEF";

// What the network reported, written from its thread, with where each report ran. Shared with the
// handlers, so a late report after a failed expectation writes into live memory.
class Journal {
public:
    void Add(std::string what) {
        std::lock_guard lock(mutex_);
        entries_.push_back({std::move(what), engine::MainThread::IsMainThread(), std::this_thread::get_id()});
    }
    std::vector<std::string> Names() const {
        std::lock_guard lock(mutex_);
        std::vector<std::string> out;
        for (const auto& e : entries_) out.push_back(e.what);
        return out;
    }
    int Count(const std::string& what) const {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const auto& e : entries_) n += e.what == what;
        return n;
    }
    bool Has(const std::string& what) const { return Count(what) > 0; }
    // Every report ran on `thread`, and none on the main thread.
    bool AllOn(std::thread::id thread) const {
        std::lock_guard lock(mutex_);
        for (const auto& e : entries_)
            if (e.onMain || e.thread != thread) return false;
        return true;
    }

private:
    struct Entry {
        std::string what;
        bool onMain;
        std::thread::id thread;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
};

// Lets the info lines through (the test main shows warnings and up only).
struct InfoLog {
    engine::LogLevel previous = engine::Log::MinLevel();
    InfoLog() { engine::Log::SetMinLevel(engine::LogLevel::Info); }
    ~InfoLog() { engine::Log::SetMinLevel(previous); }
};

std::string Paid(const AdValue& v) {
    return "paid " + std::to_string(v.valueMicros) + " " + v.currencyCode;
}
std::string Code(const char* what, const AdError& e) {
    return std::string(what) + " " + std::to_string(e.code);
}

void Watch(FullScreenAd& ad, const std::shared_ptr<Journal>& j) {
    ad.OnAdFullScreenContentOpened += [j] { j->Add("opened"); };
    ad.OnAdFullScreenContentClosed += [j] { j->Add("closed"); };
    ad.OnAdFullScreenContentFailed += [j](const AdError& e) { j->Add(Code("failed", e)); };
    ad.OnAdPaid += [j](const AdValue& v) { j->Add(Paid(v)); };
}

void Watch(BannerView& banner, const std::shared_ptr<Journal>& j) {
    banner.OnBannerAdLoaded += [j] { j->Add("loaded"); };
    banner.OnBannerAdLoadFailed += [j](const AdError& e) { j->Add(Code("load failed", e)); };
    banner.OnAdFullScreenContentOpened += [j] { j->Add("opened"); };
    banner.OnAdFullScreenContentClosed += [j] { j->Add("closed"); };
    banner.OnAdPaid += [j](const AdValue& v) { j->Add(Paid(v)); };
}

// The answer to one load of a full-screen ad.
template <class Ad>
struct Answer {
    std::mutex mutex;
    int calls = 0;
    std::shared_ptr<Ad> ad;
    std::optional<AdError> error;
    bool onMain = true;
    std::thread::id thread;

    auto Callback(const std::shared_ptr<Answer>& self) {
        return [self](std::shared_ptr<Ad> ad, std::optional<AdError> error) {
            std::lock_guard lock(self->mutex);
            ++self->calls;
            self->ad = std::move(ad);
            self->error = std::move(error);
            self->onMain = engine::MainThread::IsMainThread();
            self->thread = std::this_thread::get_id();
        };
    }
    int Calls() {
        std::lock_guard lock(mutex);
        return calls;
    }
};

class AdsNetworkTest : public testing_support::WorldTest {
protected:
    AdsNetworkTest() {
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        engine::Screen::dpi = 96;
    }
    ~AdsNetworkTest() override {
        engine::Application::internetReachability = engine::NetworkReachability::ReachableViaLocalAreaNetwork;
        engine::Screen::bottomInset = 0;
    }

    static LocalAdsSettings Quick() {
        LocalAdsSettings s;
        s.latencySeconds = 0.005;
        s.videoSeconds = 1;
        s.interstitialCloseDelaySeconds = 0.5;
        s.seed = 7;
        s.applicationId = "local-ads~test";
        s.deviceId = kDevice;
        return s;
    }

    // A network whose initialisation has completed; remembers the thread it answers on.
    std::unique_ptr<LocalAdsNetwork> Ready(LocalAdsSettings s = Quick()) {
        auto network = std::make_unique<LocalAdsNetwork>(s);
        auto done = std::make_shared<Journal>();
        auto thread = std::make_shared<std::thread::id>();
        network->Initialize([done, thread](const InitializationStatus&) {
            *thread = std::this_thread::get_id();
            done->Add("initialised");
        });
        EXPECT_TRUE(StepUntil([&] { return done->Has("initialised"); })) << "initialisation never completed";
        networkThread = *thread;
        return network;
    }

    // Steps frames, with short real-time pauses for the network's thread, until `done`.
    template <class Pred>
    bool StepUntil(Pred done, int frames = 600) {
        for (int i = 0; i < frames && !done(); ++i) {
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Waits in real time without stepping the world (for events that need no frame), so the
    // pages' clocks stay where the test put them.
    template <class Pred>
    static bool WaitFor(Pred done) {
        for (int i = 0; i < 2000 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return done();
    }

    template <class Ad, class Load>
    std::shared_ptr<Answer<Ad>> LoadWith(Load load) {
        auto answer = std::make_shared<Answer<Ad>>();
        load(answer->Callback(answer));
        EXPECT_TRUE(StepUntil([&] { return answer->Calls() == 1; })) << "the load never answered";
        return answer;
    }
    std::shared_ptr<InterstitialAd> Interstitial(LocalAdsNetwork& n,
                                                 const std::string& unit = "local-ads/interstitial/1") {
        auto answer = LoadWith<InterstitialAd>([&](auto cb) { n.LoadInterstitial(unit, {}, cb); });
        EXPECT_FALSE(answer->error) << answer->error->message;
        if (answer->ad) Watch(*answer->ad, journal_);
        return answer->ad;
    }
    std::shared_ptr<RewardedAd> Rewarded(LocalAdsNetwork& n) {
        auto answer = LoadWith<RewardedAd>([&](auto cb) { n.LoadRewarded("local-ads/rewarded/1", {}, cb); });
        EXPECT_FALSE(answer->error) << answer->error->message;
        if (answer->ad) Watch(*answer->ad, journal_);
        return answer->ad;
    }
    std::shared_ptr<BannerView> Banner(LocalAdsNetwork& n, bool collapsible = false) {
        auto banner =
            n.CreateBannerView("local-ads/banner/1", AdSize::PortraitAnchoredAdaptive(), AdPosition::Bottom);
        auto j = std::make_shared<Journal>();
        Watch(*banner, j);
        Watch(*banner, journal_);
        AdRequest request;
        if (collapsible) request.extras["collapsible"] = "bottom";
        banner->LoadAd(request);
        EXPECT_TRUE(StepUntil([&] { return j->Has("loaded") && j->Count("paid 400 USD") == 1; }))
            << "no banner";
        return banner;
    }

    // The active object at "Root/child/path", or null.
    static engine::GameObject* Find(const std::string& path) {
        const auto slash = path.find('/');
        engine::GameObject* root = engine::GameObject::Find(path.substr(0, slash));
        if (!root || slash == std::string::npos) return root;
        engine::Transform* t = root->transform()->Find(path.substr(slash + 1));
        return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
    }
    static engine::Vector2 CentreOf(const std::string& path) {
        engine::GameObject* go = Find(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? engine::ui::RectOf(go)->worldRect().center() : engine::Vector2{};
    }
    // Presses through the pointer, as a player would.
    void PressAt(engine::Vector2 at) {
        engine::InputSimulator::Tap(at);
        Step(3);
    }
    void Press(const std::string& path) { PressAt(CentreOf(path)); }
    static std::string LabelOf(const std::string& path) {
        engine::GameObject* go = Find(path);
        auto* text = go ? go->GetComponentInChildren<engine::ui::Text>() : nullptr;
        return text ? text->text : "<none>";
    }

    // A scene button covering the screen beneath the overlay; counts its clicks.
    int* SceneButton() {
        engine::GameObject* scene = engine::ui::CreateUI("SceneCanvas");
        scene->AddComponent<engine::ui::Canvas>();
        engine::GameObject* under = engine::ui::CreateUI("Under", scene->transform());
        engine::ui::RectOf(under)->Stretch();
        under->AddComponent<engine::ui::Image>();
        under->AddComponent<engine::ui::Button>()->onClick.AddListener([this] { ++sceneClicks_; });
        return &sceneClicks_;
    }

    std::shared_ptr<Journal> journal_ = std::make_shared<Journal>();
    std::thread::id networkThread;
    int sceneClicks_ = 0;
};

TEST_F(AdsNetworkTest, CompletionsAndEventsArriveOnTheNetworksOwnThread) {
    auto network = std::make_unique<LocalAdsNetwork>(Quick());
    EXPECT_FALSE(network->IsInitialized());
    struct Seen {
        std::mutex mutex;
        bool called = false, onMain = true, onNetwork = false, ready = false;
        std::thread::id thread;
    };
    auto seen = std::make_shared<Seen>();
    LocalAdsNetwork* raw = network.get();
    network->Initialize([seen, raw](const InitializationStatus& status) {
        std::lock_guard lock(seen->mutex);
        seen->called = true;
        seen->onMain = engine::MainThread::IsMainThread();
        seen->onNetwork = raw->IsNetworkThread();
        seen->ready = status.adapters.count("local_ads") && status.adapters.at("local_ads");
        seen->thread = std::this_thread::get_id();
    });
    ASSERT_TRUE(StepUntil([&] {
        std::lock_guard lock(seen->mutex);
        return seen->called;
    }));
    EXPECT_FALSE(seen->onMain);
    EXPECT_TRUE(seen->onNetwork);
    EXPECT_TRUE(seen->ready);
    EXPECT_NE(seen->thread, std::this_thread::get_id());
    EXPECT_TRUE(network->IsInitialized());

    auto answer = LoadWith<InterstitialAd>(
        [&](auto cb) { network->LoadInterstitial("local-ads/interstitial/1", {}, cb); });
    EXPECT_FALSE(answer->onMain);
    EXPECT_EQ(answer->thread, seen->thread);
    ASSERT_TRUE(answer->ad);
    Watch(*answer->ad, journal_);
    answer->ad->Show();
    ASSERT_TRUE(StepUntil([&] { return journal_->Has("opened"); }));
    Banner(*network);
    EXPECT_TRUE(journal_->AllOn(seen->thread)) << "every ad event on the network's thread";
}

TEST_F(AdsNetworkTest, LoadsFillOrFailWithTheReasonARealNetworkGives) {
    enum class Kind { Interstitial, Rewarded, Banner };
    struct Case {
        const char* what;
        Kind kind;
        std::string unit;
        double fillRate;
        bool online;
        bool initialised;
        std::optional<int> code;  // none: it fills
    };
    const Case cases[] = {
        {"an interstitial fills", Kind::Interstitial, "local-ads/interstitial/12", 1, true, true,
         std::nullopt},
        {"a rewarded video fills", Kind::Rewarded, "local-ads/rewarded/3", 1, true, true, std::nullopt},
        {"a banner fills", Kind::Banner, "local-ads/banner/7", 1, true, true, std::nullopt},
        {"the fill rate finds nothing", Kind::Interstitial, "local-ads/interstitial/1", 0, true, true,
         kNoFill},
        {"a nofill unit", Kind::Rewarded, "local-ads/rewarded/nofill", 1, true, true, kNoFill},
        {"a nofill banner", Kind::Banner, "local-ads/banner/nofill", 1, true, true, kNoFill},
        {"a unit of another network", Kind::Interstitial, "ca-app-pub-3940256099942544/1033173712", 1, true,
         true, kInvalidRequest},
        {"no number", Kind::Rewarded, "local-ads/rewarded/", 1, true, true, kInvalidRequest},
        {"not a number", Kind::Banner, "local-ads/banner/1x", 1, true, true, kInvalidRequest},
        {"a banner unit asked for an interstitial", Kind::Interstitial, "local-ads/banner/1", 1, true, true,
         kInvalidRequest},
        {"an interstitial unit asked for a banner", Kind::Banner, "local-ads/interstitial/1", 1, true, true,
         kInvalidRequest},
        {"offline", Kind::Rewarded, "local-ads/rewarded/1", 1, false, true, kNetworkError},
        {"offline banner", Kind::Banner, "local-ads/banner/1", 1, false, true, kNetworkError},
        {"before initialisation", Kind::Interstitial, "local-ads/interstitial/1", 1, true, false,
         kInternalError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Step(2);  // the last case's banner goes
        LocalAdsSettings s = Quick();
        s.fillRate = c.fillRate;
        std::unique_ptr<LocalAdsNetwork> network =
            c.initialised ? Ready(s) : std::make_unique<LocalAdsNetwork>(s);
        engine::Application::internetReachability =
            c.online ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                     : engine::NetworkReachability::NotReachable;
        LogCapture log;
        InfoLog info;

        std::optional<AdError> error;
        bool loaded = false;
        if (c.kind == Kind::Banner) {
            auto banner =
                network->CreateBannerView(c.unit, AdSize::PortraitAnchoredAdaptive(), AdPosition::Bottom);
            auto j = std::make_shared<Journal>();
            auto failure = std::make_shared<std::optional<AdError>>();
            banner->OnBannerAdLoadFailed += [j, failure](const AdError& e) {
                *failure = e;
                j->Add("failed");
            };
            banner->OnBannerAdLoaded += [j] { j->Add("loaded"); };
            banner->LoadAd({});
            ASSERT_TRUE(StepUntil([&] { return j->Has("loaded") || j->Has("failed"); }));
            loaded = j->Has("loaded");
            error = *failure;
            EXPECT_EQ(Find("BannerStrip") != nullptr, loaded);
            EXPECT_EQ(network->BannerAreaHeight() > 0, loaded);
        } else if (c.kind == Kind::Interstitial) {
            auto a = LoadWith<InterstitialAd>([&](auto cb) { network->LoadInterstitial(c.unit, {}, cb); });
            EXPECT_NE(a->ad == nullptr, a->error == std::nullopt) << "exactly one of the ad and the error";
            loaded = a->ad && a->ad->CanShowAd();
            error = a->error;
        } else {
            auto a = LoadWith<RewardedAd>([&](auto cb) { network->LoadRewarded(c.unit, {}, cb); });
            EXPECT_NE(a->ad == nullptr, a->error == std::nullopt) << "exactly one of the ad and the error";
            loaded = a->ad && a->ad->CanShowAd();
            error = a->error;
        }
        EXPECT_EQ(loaded, !c.code);
        ASSERT_EQ(error.has_value(), c.code.has_value());
        if (!c.code) continue;
        EXPECT_EQ(error->code, *c.code) << error->message;
        EXPECT_FALSE(error->message.empty());
        const auto level = *c.code == kInvalidRequest || *c.code == kInternalError ? engine::LogLevel::Warning
                                                                                   : engine::LogLevel::Info;
        EXPECT_TRUE(log.Has(level, "failed to load")) << log.All();
        EXPECT_TRUE(log.Has(level, c.unit.substr(0, 20))) << "the log names the unit\n" << log.All();
    }
}

// The same seed gives the same fills; a fill rate between 0 and 1 gives both outcomes.
TEST_F(AdsNetworkTest, AFixedSeedRepeatsTheSequenceOfFills) {
    auto run = [this] {
        LocalAdsSettings s = Quick();
        s.fillRate = 0.5;
        s.seed = 1234;
        auto network = Ready(s);
        std::vector<std::shared_ptr<Answer<InterstitialAd>>> answers;
        for (int i = 0; i < 24; ++i) {
            answers.push_back(std::make_shared<Answer<InterstitialAd>>());
            network->LoadInterstitial("local-ads/interstitial/1", {},
                                      answers.back()->Callback(answers.back()));
        }
        EXPECT_TRUE(StepUntil([&] {
            for (auto& a : answers)
                if (a->Calls() != 1) return false;
            return true;
        }));
        std::string fills;
        for (auto& a : answers) fills += a->ad ? 'F' : '-';
        return fills;
    };
    const std::string first = run();
    EXPECT_EQ(run(), first);
    EXPECT_NE(first.find('F'), std::string::npos) << first;
    EXPECT_NE(first.find('-'), std::string::npos) << first;
}

TEST_F(AdsNetworkTest, AdaptiveBannerHeightFollowsTheScreenWidthInDensityIndependentPixels) {
    struct Case {
        int width;
        float dpi;
    };
    for (const Case& c : {Case{320, 160}, Case{540, 96}, Case{720, 320}, Case{1080, 420}, Case{1440, 560},
                          Case{2048, 160}, Case{1080, 0}}) {
        SCOPED_TRACE(testing::Message() << c.width << " px at " << c.dpi << " dpi");
        engine::Screen::dpi = c.dpi;
        engine::Screen::height = c.width * 2;
        const float density = (c.dpi > 0 ? c.dpi : 160) / 160;
        const float dp = LocalBannerView::AdaptiveHeightPixels(c.width) / density;
        EXPECT_GE(dp, 49.5f);
        EXPECT_LE(dp, 90.5f);
        EXPECT_GE(LocalBannerView::AdaptiveHeightPixels(c.width + 200),
                  LocalBannerView::AdaptiveHeightPixels(c.width))
            << "a wider screen never gets a lower banner";
    }
    // A common phone: 411 dp wide gets the 64 dp a real network gives it.
    engine::Screen::dpi = 420;
    engine::Screen::height = 2340;
    EXPECT_NEAR(LocalBannerView::AdaptiveHeightPixels(1080), 64 * 420 / 160.f, 3);
}

TEST_F(AdsNetworkTest, ABannerReservesItsHeightAndAnnouncesEveryChange) {
    auto network = Ready();
    std::vector<float> announced;
    network->bannerAreaChanged.AddListener([&](float h) {
        EXPECT_TRUE(engine::MainThread::IsMainThread());
        announced.push_back(h);
    });
    EXPECT_EQ(network->BannerAreaHeight(), 0);

    auto banner = Banner(*network);
    const float height = banner->GetHeightInPixels();
    EXPECT_EQ(height, LocalBannerView::AdaptiveHeightPixels(engine::Screen::width));
    EXPECT_FALSE(banner->IsCollapsible());
    EXPECT_EQ(network->BannerAreaHeight(), height);
    EXPECT_EQ(engine::Screen::bottomInset, static_cast<int>(std::ceil(height)));
    EXPECT_EQ(announced, std::vector<float>{height});
    // The strip is drawn at the bottom, as tall as it says.
    const engine::Rect strip = engine::ui::RectOf(Find("BannerStrip"))->worldRect();
    EXPECT_NEAR(strip.y, 0, 0.5f);
    EXPECT_NEAR(strip.height, height, 0.5f);
    EXPECT_NEAR(strip.width, engine::Screen::width, 0.5f);

    banner->Hide();
    banner->Hide();
    EXPECT_EQ(Find("BannerStrip"), nullptr);
    EXPECT_EQ(banner->GetHeightInPixels(), 0);
    banner->Show();
    EXPECT_NE(Find("BannerStrip"), nullptr);
    EXPECT_EQ(announced, (std::vector<float>{height, 0, height}));

    // Only shown, loaded, live banners count: a second one hidden adds nothing.
    auto second = Banner(*network);
    second->Hide();
    banner->Destroy();
    EXPECT_EQ(network->BannerAreaHeight(), 0);
    EXPECT_EQ(engine::Screen::bottomInset, 0);
    EXPECT_EQ(announced, (std::vector<float>{height, 0, height, 0}));
    second->Show();
    EXPECT_EQ(network->BannerAreaHeight(), height);

    // A destroyed banner stays gone and says nothing more, even when asked to load.
    const auto before = journal_->Names().size();
    banner->LoadAd({});
    banner->Show();
    for (int i = 0; i < 30; ++i) {
        Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(journal_->Names().size(), before);
    EXPECT_EQ(banner->GetHeightInPixels(), 0);

    // Letting go of a banner without destroying it also frees its space, at the next frame.
    second.reset();
    Step(2);
    EXPECT_EQ(Find("BannerStrip"), nullptr);
    EXPECT_EQ(network->BannerAreaHeight(), 0);
    EXPECT_TRUE(journal_->AllOn(networkThread));
}

TEST_F(AdsNetworkTest, ACollapsibleBannerIsTallerUntilItsCollapseButtonIsPressed) {
    auto network = Ready();
    const float normal = LocalBannerView::AdaptiveHeightPixels(engine::Screen::width);
    auto collapsible = Banner(*network, /*collapsible=*/true);
    EXPECT_TRUE(collapsible->IsCollapsible());
    const float expanded = collapsible->GetHeightInPixels();
    EXPECT_GT(expanded, 2 * normal);
    EXPECT_EQ(network->BannerAreaHeight(), expanded);

    std::vector<float> announced;
    network->bannerAreaChanged.AddListener([&](float h) { announced.push_back(h); });
    Press("BannerStrip/Collapse");
    EXPECT_EQ(collapsible->GetHeightInPixels(), normal);
    EXPECT_TRUE(collapsible->IsCollapsible());
    EXPECT_EQ(announced, std::vector<float>{normal});
    Step();
    EXPECT_EQ(Find("BannerStrip/Collapse"), nullptr);
    EXPECT_NEAR(engine::ui::RectOf(Find("BannerStrip"))->worldRect().height, normal, 0.5f);
}

TEST_F(AdsNetworkTest, TappingABannerOpensTheAdvertisersPageUntilItIsClosed) {
    auto network = Ready();
    auto banner = Banner(*network);
    int* sceneClicks = SceneButton();
    Press("BannerStrip");
    ASSERT_NE(Find("AdvertiserPage"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return journal_->Has("opened"); }));
    PressAt({engine::Screen::width / 2.f, engine::Screen::height / 2.f});
    EXPECT_EQ(*sceneClicks, 0) << "the page covers the game";
    EXPECT_FALSE(journal_->Has("closed"));

    Press("AdvertiserPage/TopBar/Close");
    EXPECT_EQ(Find("AdvertiserPage"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return journal_->Has("closed"); }));
    EXPECT_NE(Find("BannerStrip"), nullptr);
    EXPECT_EQ(*sceneClicks, 0);
    EXPECT_TRUE(journal_->AllOn(networkThread));
}

TEST_F(AdsNetworkTest, AnInterstitialBlocksTheSceneAndClosesOnlyAfterItsDelay) {
    auto network = Ready();
    auto ad = Interstitial(*network);
    ASSERT_TRUE(ad);
    int* sceneClicks = SceneButton();
    ad->Show();
    EXPECT_FALSE(ad->CanShowAd());
    ASSERT_NE(Find("InterstitialPage"), nullptr);
    ASSERT_TRUE(WaitFor([&] { return journal_->Has("paid 2500 USD"); }));
    EXPECT_EQ(journal_->Names(), (std::vector<std::string>{"opened", "paid 2500 USD"}));
    EXPECT_EQ(LabelOf("InterstitialPage/Close"), "Close in 1");

    // Before the delay neither the close button nor the scene beneath takes the press.
    Press("InterstitialPage/Close");
    PressAt({5, 5});
    Step(10);
    EXPECT_NE(Find("InterstitialPage"), nullptr);
    EXPECT_EQ(*sceneClicks, 0);

    Step(20);  // past the half second
    EXPECT_EQ(LabelOf("InterstitialPage/Close"), "Close");
    EXPECT_FALSE(journal_->Has("closed"));
    Press("InterstitialPage/Close");
    EXPECT_EQ(Find("InterstitialPage"), nullptr);
    ASSERT_TRUE(StepUntil([&] { return journal_->Has("closed"); }));
    EXPECT_EQ(*sceneClicks, 0);
    EXPECT_TRUE(journal_->AllOn(networkThread));
}

TEST_F(AdsNetworkTest, AnAdThatCannotBeShownFailsAndDrawsNothing) {
    struct Case {
        const char* what;
        double showFailureRate;
        bool showFirst;
        bool destroyFirst;
        int code;
    };
    for (const Case& c :
         {Case{"shown twice", 0, true, false, kNotReady}, Case{"destroyed", 0, false, true, kNotReady},
          Case{"the show fails", 1, false, false, kShowFailed}}) {
        SCOPED_TRACE(c.what);
        journal_ = std::make_shared<Journal>();
        LocalAdsSettings s = Quick();
        s.showFailureRate = c.showFailureRate;
        auto network = Ready(s);
        auto ad = Interstitial(*network);
        ASSERT_TRUE(ad);
        if (c.showFirst) {
            ad->Show();
            ASSERT_TRUE(WaitFor([&] { return journal_->Has("opened"); }));
        }
        if (c.destroyFirst) ad->Destroy();
        EXPECT_EQ(ad->CanShowAd(), !c.showFirst && !c.destroyFirst);
        const auto pages = [this] { return world.FindObjectsOfType<InterstitialPage>().size(); };
        const size_t pagesBefore = pages();
        ad->Show();
        ASSERT_TRUE(WaitFor([&] {
            return journal_->Has(Code("failed", AdError{c.code, ""}));
        })) << testing::PrintToString(journal_->Names());
        EXPECT_EQ(pages(), pagesBefore) << "no page for a failed show";
        EXPECT_EQ(journal_->Count("opened"), static_cast<int>(pagesBefore));
        EXPECT_FALSE(ad->CanShowAd());
        if (pagesBefore) {
            Step(40);
            Press("InterstitialPage/Close");
        }
        Step(2);
    }
}

// The game lets go of a shown ad at once (it loads the next); its events still arrive.
TEST_F(AdsNetworkTest, AnAdReleasedWhileOnScreenStillReportsItsClose) {
    auto network = Ready();
    auto ad = Interstitial(*network);
    ASSERT_TRUE(ad);
    ad->Show();
    ad->Destroy();
    ad.reset();
    ASSERT_NE(Find("InterstitialPage"), nullptr);
    Step(40);
    Press("InterstitialPage/Close");
    ASSERT_TRUE(StepUntil([&] { return journal_->Has("closed"); }));
    EXPECT_EQ(journal_->Names(), (std::vector<std::string>{"opened", "paid 2500 USD", "closed"}));
}

TEST_F(AdsNetworkTest, ARewardIsEarnedOnlyByWatchingToTheEnd) {
    struct Case {
        const char* what;
        int framesBeforeClose;
        bool earned;
    };
    for (const Case& c : {Case{"watched to the end", 70, true}, Case{"closed half way", 30, false},
                          Case{"closed at once", 0, false}}) {
        SCOPED_TRACE(c.what);
        journal_ = std::make_shared<Journal>();
        auto network = Ready();
        auto ad = Rewarded(*network);
        ASSERT_TRUE(ad);
        auto j = journal_;
        ad->Show([j](const Reward& r) {
            j->Add("reward " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
        });
        ASSERT_NE(Find("RewardedPage"), nullptr);
        Step(c.framesBeforeClose);
        if (c.earned) {
            ASSERT_TRUE(StepUntil([&] { return journal_->Has("reward coins 1"); }));
            EXPECT_NE(LabelOf("RewardedPage/Status").find("Reward earned"), std::string::npos);
            EXPECT_FALSE(journal_->Has("closed")) << "the player closes it";
        }
        Press("RewardedPage/Close");
        EXPECT_EQ(Find("RewardedPage"), nullptr);
        ASSERT_TRUE(StepUntil([&] { return journal_->Has("closed"); }));
        Step(90);  // well past the video's end
        EXPECT_EQ(journal_->Count("reward coins 1"), c.earned ? 1 : 0);
        EXPECT_EQ(journal_->Count("paid 12000 USD"), 1);
        EXPECT_EQ(journal_->Names().front(), "opened");
        EXPECT_EQ(journal_->Names().back(), "closed");
        EXPECT_TRUE(journal_->AllOn(networkThread));
    }
}

TEST_F(AdsNetworkTest, PaidEventsCarryTheSettingsValuesPerKind) {
    LocalAdsSettings s = Quick();
    s.bannerMicros = 111;
    s.interstitialMicros = 2222;
    s.rewardedMicros = 33333;
    s.currency = "EUR";
    auto network = Ready(s);
    auto banner = network->CreateBannerView("local-ads/banner/1", AdSize::PortraitAnchoredAdaptive(),
                                            AdPosition::Bottom);
    Watch(*banner, journal_);
    banner->LoadAd({});
    auto inter = Interstitial(*network);
    auto video = Rewarded(*network);
    ASSERT_TRUE(inter && video);
    inter->Show();
    Step(40);
    Press("InterstitialPage/Close");
    video->Show(nullptr);
    ASSERT_TRUE(StepUntil([&] {
        return journal_->Has("paid 111 EUR") && journal_->Has("paid 2222 EUR") &&
               journal_->Has("paid 33333 EUR");
    })) << testing::PrintToString(journal_->Names());
}

TEST_F(AdsNetworkTest, OnlyATestDeviceGetsTheTestAdLabel) {
    struct Case {
        const char* what;
        std::vector<std::string> testDevices;
        bool label;
        bool warning;
    };
    for (const Case& c : {Case{"registered", {"ffffffffffffffffffffffffffffffff", kDevice}, true, false},
                          Case{"registered in lower case", {"0123456789abcdef0123456789abcdef"}, true, false},
                          Case{"another device", {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF"}, false, false},
                          Case{"not an identifier", {"my-phone"}, false, true}}) {
        SCOPED_TRACE(c.what);
        LogCapture log;
        auto network = Ready();
        network->SetRequestConfiguration(RequestConfiguration{c.testDevices});
        EXPECT_EQ(network->IsTestDevice(), c.label);
        EXPECT_EQ(log.Has(engine::LogLevel::Warning, "my-phone"), c.warning) << log.All();
        auto banner = Banner(*network);
        auto ad = Interstitial(*network);
        ASSERT_TRUE(ad);
        ad->Show();
        EXPECT_EQ(Find("InterstitialPage/TestAdLabel") != nullptr, c.label);
        EXPECT_EQ(Find("BannerStrip/TestAdLabel") != nullptr, c.label);
        Step(40);
        Press("InterstitialPage/Close");
        banner->Destroy();
        Step(2);
    }
}

// The game may hold ads past the network: nothing crashes and nothing more is reported.
TEST_F(AdsNetworkTest, DestroyingTheNetworkWithAdsStillHeldIsSafe) {
    auto network = Ready();
    auto banner = Banner(*network);
    auto shown = Interstitial(*network);
    auto kept = Interstitial(*network);
    auto video = Rewarded(*network);
    ASSERT_TRUE(shown && kept && video);
    shown->Show();
    // A load still in flight when the network goes.
    auto late = std::make_shared<Answer<RewardedAd>>();
    network->LoadRewarded("local-ads/rewarded/1", {}, late->Callback(late));
    network.reset();
    EXPECT_EQ(engine::Screen::bottomInset, 0);
    const auto before = journal_->Names();

    Step(40);
    Press("InterstitialPage/Close");
    kept->Show();
    banner->Hide();
    banner->Show();
    banner->LoadAd({});
    video->Show([](const Reward&) {});
    Step(80);
    Press("RewardedPage/Close");
    banner.reset();
    shown.reset();
    kept.reset();
    video.reset();
    Step(3);
    EXPECT_EQ(late->Calls(), 0);
    EXPECT_EQ(journal_->Names(), before);
    EXPECT_EQ(Find("BannerStrip"), nullptr) << "a banner let go of still leaves the screen";
}

TEST_F(AdsNetworkTest, TheSettingsFileAppliesGoodValuesAndNamesTheBadOnes) {
    storage_test::TempFolder folder;
    const std::string path = folder / "ads_network.json";
    struct Case {
        const char* what;
        const char* content;  // null: no file
        std::vector<std::string> problems;
        double fillRate, latency, video;
        std::int64_t bannerMicros;
        std::string currency;
        std::uint64_t seed;
    };
    const LocalAdsSettings d;
    const Case cases[] = {
        {"no file", nullptr, {}, d.fillRate, d.latencySeconds, d.videoSeconds, d.bannerMicros, "USD", 0},
        {"good values",
         R"({"fillRate": 0.25, "latencySeconds": 0, "videoSeconds": 2, "bannerMicros": 900,
                            "currency": "EUR", "seed": 42, "deviceId": "00112233445566778899aabbccddeeff"})",
         {},
         0.25,
         0,
         2,
         900,
         "EUR",
         42},
        {"not JSON",
         R"({"fillRate": 0.25)",
         {"not valid JSON"},
         d.fillRate,
         d.latencySeconds,
         d.videoSeconds,
         d.bannerMicros,
         "USD",
         0},
        {"not an object",
         "[0.5]",
         {"not a JSON object"},
         d.fillRate,
         d.latencySeconds,
         d.videoSeconds,
         d.bannerMicros,
         "USD",
         0},
        {"bad values kept, good ones applied",
         R"({"fillRate": 1.5, "videoSeconds": -1, "bannerMicros": "lots", "currency": "usd", "latencySeconds": 2,
             "seed": -3, "showFailureRate": true, "deviceId": "abc", "fillrate": 0.1})",
         {"fillRate", "videoSeconds", "bannerMicros", "currency", "seed", "showFailureRate", "deviceId",
          "unknown setting \"fillrate\""},
         d.fillRate,
         2,
         d.videoSeconds,
         d.bannerMicros,
         "USD",
         0},
        {"numbers out of range",
         R"({"latencySeconds": 1e300, "bannerMicros": 1.5, "interstitialMicros": -1})",
         {"latencySeconds", "bannerMicros", "interstitialMicros"},
         d.fillRate,
         d.latencySeconds,
         d.videoSeconds,
         d.bannerMicros,
         "USD",
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::FileSystem::Delete(path);
        if (c.content) storage_test::WriteFile(path, c.content);
        LocalAdsSettings s;
        const std::optional<std::string> message = LocalAdsSettings::LoadFile(path, s);
        EXPECT_EQ(message.has_value(), !c.problems.empty()) << message.value_or("");
        for (const std::string& p : c.problems)
            EXPECT_NE(message.value_or("").find(p), std::string::npos)
                << p << " in: " << message.value_or("");
        if (message) {
            EXPECT_NE(message->find("ads_network.json"), std::string::npos) << *message;
        }
        EXPECT_EQ(s.fillRate, c.fillRate);
        EXPECT_EQ(s.latencySeconds, c.latency);
        EXPECT_EQ(s.videoSeconds, c.video);
        EXPECT_EQ(s.bannerMicros, c.bannerMicros);
        EXPECT_EQ(s.currency, c.currency);
        EXPECT_EQ(s.seed, c.seed);
        EXPECT_TRUE(s.Clamp().empty()) << "a loaded file leaves nothing to clamp";
    }
}

// Command-line values reach the network unchecked; it brings them into range itself.
TEST_F(AdsNetworkTest, TheNetworkClampsWhatItIsGiven) {
    LocalAdsSettings s = Quick();
    s.fillRate = 3;
    s.showFailureRate = -1;
    s.videoSeconds = std::nan("");
    s.interstitialCloseDelaySeconds = 1e9;
    s.rewardedMicros = -5;
    s.currency = "dollars";
    s.deviceId = "not hex";
    LogCapture log;
    LocalAdsNetwork network(s);
    const LocalAdsSettings& used = network.settings();
    EXPECT_EQ(used.fillRate, 1);
    EXPECT_EQ(used.showFailureRate, 0);
    EXPECT_EQ(used.videoSeconds, LocalAdsSettings{}.videoSeconds);
    EXPECT_EQ(used.interstitialCloseDelaySeconds, 3600);
    EXPECT_EQ(used.rewardedMicros, 0);
    EXPECT_EQ(used.currency, "USD");
    EXPECT_TRUE(LocalAdsSettings::IsDeviceIdText(used.deviceId)) << "derived from the machine instead";
    EXPECT_EQ(used.deviceId, LocalAdsSettings::ThisMachineDeviceId());
    for (const char* field : {"fillRate", "showFailureRate", "videoSeconds", "interstitialCloseDelaySeconds",
                              "rewardedMicros", "currency", "deviceId"})
        EXPECT_TRUE(log.Has(engine::LogLevel::Warning, field)) << field << "\n" << log.All();
}

}  // namespace
