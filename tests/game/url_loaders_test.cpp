#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/ColliderPointer.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "game/home/LoadImageFromURLScript.h"
#include "game/home/LoadImageScript.h"
#include "support/TinyServer.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;
using engine::Vector2;
using testing_support::Always;
using testing_support::Response;
using testing_support::TinyServer;
namespace ui = engine::ui;

// An 8 × 4 picture: red on the left half, blue on the right, as PNG bytes.
std::string TestPng(int width = 8, int height = 4) {
    engine::Texture2D t(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            t.SetPixel32(x, y,
                         x < width / 2 ? engine::Color32{255, 0, 0, 255} : engine::Color32{0, 0, 255, 255});
    const auto png = t.EncodeToPNG();
    return std::string(png.begin(), png.end());
}

std::string Ok(const std::string& body, const std::string& type = "image/png") {
    return Response(200, "OK", body, "Content-Type: " + type + "\r\n");
}

class UrlLoadersTest : public testing_support::WorldTest {
protected:
    static void SetUpTestSuite() { engine::sdl::InstallSdlImageCodec(); }

    void SetUp() override {
        engine::Input::Reset();
        engine::ColliderPointer::Reset();
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        previousLevel_ = engine::Log::MinLevel();
        engine::Log::SetMinLevel(engine::LogLevel::Info);
        previousSink_ = engine::Log::SetSink([this](engine::LogLevel level, std::string_view line) {
            std::lock_guard lock(logMutex_);
            log_.push_back({level, std::string(line)});
        });
        LoadImageScript::timeoutSeconds = 5;
    }
    void TearDown() override {
        engine::Log::SetSink(previousSink_);
        engine::Log::SetMinLevel(previousLevel_);
        LoadImageScript::timeoutSeconds = 60;
        engine::Input::Reset();
        engine::ColliderPointer::Reset();
    }

    LoadImageScript* NewLoader(const std::string& name = "Loader") {
        return GameObject::Create(name)->AddComponent<LoadImageScript>();
    }
    ui::Image* NewBar(GameObject* parent) {
        GameObject* go = ui::CreateUI("Bar", parent->transform());
        go->SetActive(false);
        auto* bar = go->AddComponent<ui::Image>();
        bar->type = ui::Image::Type::Filled;
        return bar;
    }

    // Web requests finish on the network thread: frames are stepped until `done` (bounded, so a
    // broken load fails the test instead of hanging it).
    bool StepUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    bool Logged(engine::LogLevel level, const std::string& part) const {
        std::lock_guard lock(logMutex_);
        for (const auto& [l, line] : log_)
            if (l == level && line.find(part) != std::string::npos) return true;
        return false;
    }
    bool LoggedAnywhere(const std::string& part) const {
        std::lock_guard lock(logMutex_);
        for (const auto& entry : log_)
            if (entry.second.find(part) != std::string::npos) return true;
        return false;
    }
    std::string LogText() const {
        std::lock_guard lock(logMutex_);
        std::string all;
        for (const auto& entry : log_) all += entry.second + "\n";
        return all;
    }

    // Records what a load calls back with.
    struct Outcome {
        bool called = false;
        std::shared_ptr<engine::Sprite> sprite;
    };
    LoadImageScript::Callback Into(std::shared_ptr<Outcome> outcome) {
        return [outcome](std::shared_ptr<engine::Sprite> s) {
            EXPECT_FALSE(outcome->called) << "the callback runs once";
            outcome->called = true;
            outcome->sprite = std::move(s);
        };
    }

    mutable std::mutex logMutex_;
    std::vector<std::pair<engine::LogLevel, std::string>> log_;
    engine::Log::Sink previousSink_;
    engine::LogLevel previousLevel_ = engine::LogLevel::Warning;
};

// ---------------------------------------------------------------------------------------------
// Fitting

TEST(UrlLoadersFit, ShrinksToFitKeepingTheShape) {
    struct Case {
        float w, h;
        int maxHeight, maxWidth;
        Vector2 expected;
    };
    const Case cases[] = {
        {800, 400, 400, 400, {400, 200}},
        {400, 800, 400, 400, {200, 400}},
        {1000, 1000, 300, 400, {300, 300}},
        {300, 200, 400, 400, {300, 200}},  // fits: kept
        {400, 400, 400, 400, {400, 400}},
        {800, 400, 100, 400, {200, 100}},  // the height decides
        {1, 1, 0, 400, {0, 0}},            // no room at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.w << " x " << c.h << " into " << c.maxWidth << " x " << c.maxHeight);
        const Vector2 fitted = LoadImageScript::FitSize(c.w, c.h, c.maxHeight, c.maxWidth);
        EXPECT_NEAR(fitted.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(fitted.y, c.expected.y, 1e-3f);
    }
    // An awkward shape shrinks in steps of about a pixel on the shorter side and stays in shape.
    const Vector2 odd = LoadImageScript::FitSize(1201, 601, 400, 400);
    EXPECT_LE(odd.x, 400.f);
    EXPECT_GT(odd.x, 398.f);
    EXPECT_NEAR(odd.x / odd.y, 1201.f / 601.f, 0.01f);
}

TEST(UrlLoadersFit, GetSizeDeltaTakesTheHeightFirstAndReadsTheTexture) {
    auto sprite = engine::Sprite::Create(std::make_shared<engine::Texture2D>(800, 400), {0, 0, 800, 400});
    EXPECT_EQ(LoadImageScript::GetSizeDelta(400, 400, sprite), (Vector2{400, 200}));
    EXPECT_EQ(LoadImageScript::GetSizeDelta(100, 400, sprite), (Vector2{200, 100}));
    EXPECT_EQ(LoadImageScript::GetSizeDelta(400, 100, sprite), (Vector2{100, 50}));
    EXPECT_EQ(LoadImageScript::GetSizeDelta(400, 400, nullptr), (Vector2{0, 0}));
}

TEST(UrlLoadersAddresses, OnlyWebAddressesAreFetched) {
    for (const char* yes : {"http://127.0.0.1/a.png", "HTTPS://example.org/a.png", "https://example.org"})
        EXPECT_TRUE(LoadImageScript::IsWebAddress(yes)) << yes;
    for (const char* no : {"file:///etc/passwd", "ftp://example.org/a.png", "http://", "https:///a.png",
                           "javascript:alert(1)", "example.org/a.png", "", " http://example.org"})
        EXPECT_FALSE(LoadImageScript::IsWebAddress(no)) << no;
}

// ---------------------------------------------------------------------------------------------
// One loader

TEST_F(UrlLoadersTest, ASecondLoaderRemovesItselfAndTheFirstStays) {
    LoadImageScript* first = NewLoader("First");
    GameObject* secondObject = GameObject::Create("Second");
    secondObject->AddComponent<LoadImageScript>();
    Step();
    EXPECT_EQ(LoadImageScript::instance.Get(), first);
    EXPECT_EQ(secondObject->GetComponent<LoadImageScript>(), nullptr) << "the component goes";
    EXPECT_FALSE(secondObject->IsDestroying()) << "its object stays";

    engine::Destroy(first->gameObject());
    Step();
    EXPECT_FALSE(LoadImageScript::instance);
    LoadImageScript* third = NewLoader("Third");
    EXPECT_EQ(LoadImageScript::instance.Get(), third);
}

TEST_F(UrlLoadersTest, ADownloadedPictureBecomesAWholeSpritePivotedAtItsCorner) {
    TinyServer server(Always(Ok(TestPng())));
    LoadImageScript* loader = NewLoader();
    auto outcome = std::make_shared<Outcome>();
    loader->LoadImageFromURLWithCallback(Into(outcome), server.Url("/picture.png"));
    EXPECT_FALSE(outcome->called) << "the callback comes in a later frame";
    ASSERT_TRUE(StepUntil([&] { return outcome->called; }));
    ASSERT_TRUE(outcome->sprite);
    const auto& texture = outcome->sprite->texture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 8);
    EXPECT_EQ(texture->height(), 4);
    EXPECT_EQ(outcome->sprite->rect(), (engine::Rect{0, 0, 8, 4}));
    EXPECT_EQ(outcome->sprite->pivot(), (Vector2{0, 0}));
    EXPECT_EQ(texture->GetPixel32(0, 0), (engine::Color32{255, 0, 0, 255}));
    EXPECT_EQ(texture->GetPixel32(7, 3), (engine::Color32{0, 0, 255, 255}));
    EXPECT_EQ(server.connections(), 1);
}

TEST_F(UrlLoadersTest, AFailedLoadLogsWhyAndCallsBackWithNothing) {
    const std::string png = TestPng(64, 64);
    struct Case {
        const char* name;
        std::string reply;
        const char* logged;
    };
    const Case cases[] = {
        {"missing", Response(404, "Not Found", "no such picture"), "404"},
        {"not a picture", Ok("<html>hello</html>", "text/html"), "not a usable picture"},
        {"broken picture", Ok(png.substr(0, 16) + std::string(200, 'x')), "not a usable picture"},
        {"cut picture", Ok(png.substr(0, png.size() / 2)), "not a usable picture"},
        {"cut download",
         "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(png.size()) +
             "\r\nConnection: close\r\n\r\n" + png.substr(0, png.size() / 2),
         "bytes"},
    };
    LoadImageScript* loader = NewLoader();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TinyServer server(Always(c.reply));
        auto outcome = std::make_shared<Outcome>();
        loader->LoadImageFromURLWithCallback(Into(outcome), server.Url("/p.png"));
        ASSERT_TRUE(StepUntil([&] { return outcome->called; }));
        EXPECT_FALSE(outcome->sprite);
        EXPECT_TRUE(Logged(engine::LogLevel::Error, c.logged)) << LogText();
    }
}

TEST_F(UrlLoadersTest, OtherAddressesAreRefusedWithoutTouchingTheNetwork) {
    LoadImageScript* loader = NewLoader();
    for (const std::string url : {"file:///etc/passwd", "ftp://127.0.0.1/a.png", "", "not an address"}) {
        SCOPED_TRACE(url);
        auto outcome = std::make_shared<Outcome>();
        loader->LoadImageFromURLWithCallback(Into(outcome), url);
        ASSERT_TRUE(StepUntil([&] { return outcome->called; }));
        EXPECT_FALSE(outcome->sprite);
    }
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "only http and https"));
    EXPECT_FALSE(LoggedAnywhere("WebRequest")) << "no request was made";
}

TEST_F(UrlLoadersTest, TheProgressBarShowsWhileLoadingAndFillsAsTheBytesCome) {
    // Half the announced body, then nothing: the download stalls half way until it times out.
    const std::string png = TestPng(64, 64);
    const std::string half = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(png.size()) +
                             "\r\nConnection: close\r\n\r\n" + png.substr(0, png.size() / 2);
    TinyServer server(Always(half, /*holdOpen=*/true));
    // Long enough that a busy machine sees the half-way progress before the stall times out.
    LoadImageScript::timeoutSeconds = 4;
    LoadImageScript* loader = NewLoader();
    ui::Image* bar = NewBar(loader->gameObject());
    auto outcome = std::make_shared<Outcome>();
    loader->LoadImageFromURLWithCallbackAndProgressBar(Into(outcome), server.Url("/p.png"), bar);
    EXPECT_TRUE(bar->gameObject()->activeSelf()) << "shown at once";
    EXPECT_EQ(bar->fillAmount, 0.f);

    ASSERT_TRUE(StepUntil([&] { return bar->fillAmount > 0.4f || outcome->called; }));
    EXPECT_FALSE(outcome->called);
    EXPECT_NEAR(bar->fillAmount, 0.5f, 0.05f);
    EXPECT_TRUE(bar->gameObject()->activeSelf());

    ASSERT_TRUE(StepUntil([&] { return outcome->called; }));
    EXPECT_FALSE(outcome->sprite);
    EXPECT_FALSE(bar->gameObject()->activeSelf()) << "hidden when done";
}

TEST_F(UrlLoadersTest, ALoaderDestroyedMidDownloadNeverCallsBack) {
    const std::string png = TestPng(64, 64);
    const std::string half = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(png.size()) +
                             "\r\nConnection: close\r\n\r\n" + png.substr(0, png.size() / 2);
    TinyServer server(Always(half, /*holdOpen=*/true));
    LoadImageScript* loader = NewLoader();
    auto outcome = std::make_shared<Outcome>();
    loader->LoadImageFromURLWithCallback(Into(outcome), server.Url("/p.png"));
    ASSERT_TRUE(StepUntil([&] { return server.connections() == 1; }));
    engine::Destroy(loader->gameObject());
    Step(5);
    EXPECT_FALSE(outcome->called);
    ASSERT_TRUE(StepUntil([&] { return server.served() == 1; }));
    EXPECT_TRUE(server.clientHungUp()) << "the download was dropped, not left running";
}

// ---------------------------------------------------------------------------------------------
// The address field

class UrlFieldTest : public UrlLoadersTest {
protected:
    void SetUp() override {
        UrlLoadersTest::SetUp();
        GameObject* canvasGo = ui::CreateUI("Canvas");
        canvasGo->AddComponent<ui::Canvas>();
        GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();

        GameObject* fieldGo = Box("Field", canvasGo, {20, 800, 500, 80});
        fieldGo->AddComponent<ui::Image>();
        field = fieldGo->AddComponent<ui::InputField>();
        GameObject* textGo = ui::CreateUI("Text", fieldGo->transform());
        ui::RectOf(textGo)->SetAnchors({0, 0}, {1, 1});
        ui::RectOf(textGo)->Stretch(10, 0, 10, 0);
        auto* text = textGo->AddComponent<ui::Text>();
        text->raycastTarget = false;
        field->textComponent = text;

        picture = Box("Picture", canvasGo, {20, 200, 100, 100})->AddComponent<ui::Image>();
        bar = NewBar(canvasGo);
        GameObject* host = GameObject::Create("UrlLoader");
        script = host->AddComponent<LoadImageFromURLScript>();
        script->placeImageOnLoad = picture;
        script->imageRect = ui::RectOf(picture);
        script->desiredWidth = 40;
        script->desiredHeight = 40;
        script->urlInputField = field;
        script->progressBarImage = bar;
        Step();
    }

    static GameObject* Box(const std::string& name, GameObject* parent, engine::Rect r) {
        GameObject* go = ui::CreateUI(name, parent->transform());
        ui::RectTransform* rt = ui::RectOf(go);
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetSizeDelta({r.width, r.height});
        rt->SetAnchoredPosition({r.x, r.y});
        return go;
    }

    // Types into the field as a player would and presses Enter.
    void Enter(const std::string& text) {
        engine::InputSimulator::Tap({400, 840});
        Step(2);
        engine::InputSimulator::Type(text);
        engine::InputSimulator::KeyPress(engine::KeyCode::Return);
        Step(2);
    }

    ui::InputField* field = nullptr;
    ui::Image* picture = nullptr;
    ui::Image* bar = nullptr;
    LoadImageFromURLScript* script = nullptr;
};

TEST_F(UrlFieldTest, AnAddressTypedAndEnteredShowsThePictureFitted) {
    TinyServer server(Always(Ok(TestPng(80, 40))));
    Enter(server.Url("/wide.png"));
    ASSERT_TRUE(StepUntil([&] { return picture->sprite != nullptr; }));
    EXPECT_EQ(picture->sprite->texture()->width(), 80);
    EXPECT_EQ(ui::RectOf(picture)->size(), (Vector2{40, 20}));
    EXPECT_FALSE(bar->gameObject()->activeSelf());
    EXPECT_TRUE(Logged(engine::LogLevel::Info, server.Url("/wide.png"))) << "the address is written down";
    EXPECT_TRUE(Logged(engine::LogLevel::Info, "Image loaded successfully"));
}

TEST_F(UrlFieldTest, AFailedAddressLeavesThePictureAndSaysSo) {
    auto before = engine::Sprite::Create(std::make_shared<engine::Texture2D>(2, 2), {0, 0, 2, 2});
    picture->sprite = before;
    TinyServer server(Always(Response(404, "Not Found", "")));
    Enter(server.Url("/gone.png"));
    ASSERT_TRUE(StepUntil([&] {
        return Logged(engine::LogLevel::Error,
                      "There was an error loading the image, see console above for more details.");
    }));
    EXPECT_EQ(picture->sprite, before);
    EXPECT_EQ(ui::RectOf(picture)->size(), (Vector2{100, 100}));
    EXPECT_TRUE(Logged(engine::LogLevel::Error, "404")) << "the request's own error comes first";
}

TEST_F(UrlFieldTest, ABlankAddressLoadsNothingAndSecretsStayOutOfTheLog) {
    Enter("   ");
    Step(5);
    EXPECT_FALSE(LoggedAnywhere("Image loaded")) << LogText();
    EXPECT_FALSE(LoggedAnywhere("error loading")) << LogText();

    TinyServer server(Always(Ok(TestPng())));
    const std::string url =
        "http://reader:hunter2@127.0.0.1:" + std::to_string(server.port()) + "/a.png?key=s3cret";
    field->SetTextWithoutNotify("");
    Enter(url);
    ASSERT_TRUE(StepUntil([&] { return picture->sprite != nullptr; }));
    EXPECT_FALSE(LoggedAnywhere("hunter2")) << LogText();
    EXPECT_FALSE(LoggedAnywhere("s3cret")) << LogText();
}

}  // namespace
