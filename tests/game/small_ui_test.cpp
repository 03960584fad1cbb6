/*
 * Tests for the small behaviours that dress up the shell's UI: scaling, sweeping, spinning and
 * orbiting animations, a fade, key handling, a hold button and pointer focus. Each test builds
 * objects in the fixture's world, feeds in simulated input where it needs it, steps whole frames
 * of 1/32 s and reads the result back from the transforms, images or counters. Simulated input is
 * mostly followed by a step before its effect is checked. Screen size, time scale and input state
 * are shared statics, so the fixture sets or restores them around each test. The final test checks
 * that the popup prefabs carry these behaviours, wired as expected.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Prefab.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/UIObject.h"
#include "game/scenes/ShellPrefabs.h"
#include "game/shell/AutomaticRotation.h"
#include "game/shell/Breathe.h"
#include "game/shell/ButtonLightMask.h"
#include "game/shell/FadeAndDestroy.h"
#include "game/shell/FixedButton.h"
#include "game/shell/HandleKeyCode.h"
#include "game/shell/MoveCircle.h"
#include "game/shell/MyInputModule.h"
#include "game/shell/SimpleAlertPopup.h"
#include "game/shell/WaitingPopup.h"
#include "support/WorldFixture.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::KeyCode;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;
using Sim = engine::InputSimulator;
namespace ui = engine::ui;

// Powers of two, so the steps of the animations below fall on frames exactly.
constexpr float kDt = 1.f / 32.f;

// A 540 x 960 screen with one canvas in screen pixels.
class SmallUiTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        // The screen size is static and outlives the test, so the old values are kept for
        // TearDown. The new size is in place before the canvas is created.
        savedWidth_ = engine::Screen::width;
        savedHeight_ = engine::Screen::height;
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        engine::Input::Reset();
        canvas = ui::CreateUI("Canvas")->AddComponent<ui::Canvas>();
    }
    void TearDown() override {
        engine::Input::Reset();
        // Some tests stop or change game time. Restoring it here means a test that returns early
        // from a failed ASSERT cannot leave time stopped for the next one.
        engine::Time::timeScale = 1;
        engine::Screen::width = savedWidth_;
        engine::Screen::height = savedHeight_;
    }

    // A box of `size` centred at `centre` (screen pixels), with an image that catches the pointer.
    ui::Image* Box(const std::string& name, Vector2 centre, Vector2 size,
                   engine::Transform* parent = nullptr) {
        // Without a parent the box goes under the fixture's canvas. Only then is the centre a
        // screen position; under another parent it is measured from that parent.
        GameObject* go = ui::CreateUI(name, parent ? parent : canvas->transform());
        ui::RectTransform* rt = ui::RectOf(go);
        // Both anchors sit on the same corner, so the size delta is the full size of the box and
        // the anchored position is a plain pixel offset from that corner.
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(centre);
        return go->AddComponent<ui::Image>();
    }
    static std::shared_ptr<engine::Sprite> WhiteSprite() {
        auto texture = std::make_shared<engine::Texture2D>(4, 4);
        texture->Fill(engine::Color32(255, 255, 255, 255));
        texture->Apply();
        return engine::Sprite::Create(texture, engine::Rect(0, 0, 4, 4));
    }
    // Tests count frames instead of seconds: n frames are n/32 s, so 8 frames are exactly 0.25 s
    // with no rounding to build up.
    void StepFast(int frames) { Step(frames, kDt); }

    // Made afresh in SetUp and not deleted here; it belongs to the world the fixture steps.
    ui::Canvas* canvas = nullptr;

private:
    int savedWidth_ = 0, savedHeight_ = 0;
};

// Compares x and y only, with a small tolerance because the scales come out of interpolation. The
// label tells apart the several calls made in one test.
void ExpectScale(const engine::Transform* t, float x, float y, const std::string& where) {
    EXPECT_NEAR(t->localScale().x, x, 1e-4f) << where;
    EXPECT_NEAR(t->localScale().y, y, 1e-4f) << where;
}

// ---- Breathe --------------------------------------------------------------------------------------

TEST_F(SmallUiTest, BreatheWaitsItsDelayThenBeatsInThreeStepsForever) {
    GameObject* go = GameObject::Create("PlayButton");
    auto* breathe = go->AddComponent<Breathe>();
    breathe->delay = 0.5f;
    // A quarter second is 8 frames, and one beat takes 8 + 16 + 8 = 32 frames, which is where the
    // step counts below come from.
    breathe->timeLoop = 0.25f;

    // Started in the first frame, so the delay is out in the seventeenth.
    StepFast(16);
    EXPECT_TRUE(breathe->IsInvoking("startAnim"));
    EXPECT_FALSE(breathe->sequence);
    ExpectScale(go->transform(), 1, 1, "before the delay");

    // The beat starts in the frame the delay runs out in, and plays that frame's step at once.
    StepFast(1);
    ASSERT_TRUE(breathe->sequence && breathe->sequence->IsActive());
    EXPECT_FALSE(breathe->IsInvoking("startAnim"));
    // Seven frames and not eight, because the frame that started the beat already played the first
    // of the eight.
    StepFast(7);
    ExpectScale(go->transform(), 0.97f, 1.02f, "after the first step");
    StepFast(16);
    ExpectScale(go->transform(), 1.03f, 0.98f, "after the second, twice as long");
    StepFast(8);
    ExpectScale(go->transform(), 1, 1, "back to normal at the end of the beat");
    // Eight frames into the second beat the first pose is back, so the loop repeats without
    // waiting out the delay again.
    StepFast(8);
    ExpectScale(go->transform(), 0.97f, 1.02f, "the next beat");
}

TEST_F(SmallUiTest, BreatheBuildsOneLoopAndStopSequenceRemovesItself) {
    GameObject* go = GameObject::Create("PlayButton");
    auto* breathe = go->AddComponent<Breathe>();
    breathe->delay = 0;
    // A resting scale other than 1 lets the checks at the end tell a return to this setting from a
    // plain reset to 1.
    breathe->normalSizeScale = {1.5f, 1.5f};
    StepFast(3);
    ASSERT_TRUE(breathe->sequence);
    // Kept in a local because the component removes itself below, after which its own field can no
    // longer be read.
    const engine::tween::SequencePtr first = breathe->sequence;
    const int tweens = world.tweens().ActiveCount();

    // A second start while the loop exists must leave both the sequence and the number of active
    // tweens as they were; otherwise two loops would fight over one scale.
    breathe->startAnim();
    EXPECT_EQ(breathe->sequence, first);
    EXPECT_EQ(world.tweens().ActiveCount(), tweens);

    breathe->stopSequence();
    // The checks come a frame after the stop, when the component is gone. From here on the breathe
    // pointer must not be used.
    StepFast(1);
    EXPECT_FALSE(first->IsActive());
    EXPECT_EQ(go->GetComponent<Breathe>(), nullptr);
    ExpectScale(go->transform(), 1.5f, 1.5f, "stopped mid-beat");
    // A tween that survived the stop would move the scale again during these extra frames.
    StepFast(8);
    ExpectScale(go->transform(), 1.5f, 1.5f, "and it stays there");
}

// ---- ButtonLightMask ---------------------------------------------------------------------------------

TEST_F(SmallUiTest, TheLightSweepsAcrossTheButtonJumpsBackAndRests) {
    ui::Image* face = Box("Face", {270, 480}, {200, 80});
    face->sprite = WhiteSprite();
    auto* sweep = face->gameObject()->AddComponent<ButtonLightMask>();
    StepFast(1);

    ui::Image* light = sweep->LightImage.Get();
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->gameObject()->name, "Mask");
    EXPECT_EQ(light->transform()->parent(), face->transform());
    // The light lies over the button, so it must not catch the pointer, or it would take the taps
    // meant for the face.
    EXPECT_FALSE(light->raycastTarget);
    EXPECT_EQ(light->transform()->localScale(), Vector3(-1, 1, 1));
    EXPECT_EQ(ui::RectOf(light)->sizeDelta(), light->nativeSize());
    ui::Mask* mask = face->GetComponent<ui::Mask>();
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(sweep->LightMask.Get(), mask);
    EXPECT_TRUE(mask->showMaskGraphic);
    // The samples below rest on this reach: the centre travels from -240 to 240, 480 pixels in 48
    // frames, or 10 pixels a frame.
    ASSERT_FLOAT_EQ(sweep->Reach(), 240.f);

    // Frames since the start (1/32 s each) and where the light's centre is then: 1.5 s across,
    // straight back to the start, 5 s of rest, again. The first frame has played already.
    struct Sample {
        int frame;
        float x;
    };
    // Frame 12 gives -240 + 12 * 10 = -120 and frame 47 gives 230. Frame 48 is already back at
    // -240. The rest of 5 s is 160 frames, so the next sweep starts at frame 208 and is at the
    // middle 24 frames later. Frames 47 and 48, and 207, pin down the edges of the jump and the
    // rest.
    const Sample samples[] = {
        {12, -120}, {24, 0}, {36, 120}, {47, 230}, {48, -240}, {100, -240}, {207, -240}, {208 + 24, 0},
    };
    int at = 1;
    for (const Sample& s : samples) {
        // Sample frames are absolute, so only the difference is stepped: the first sample needs 12
        // - 1 = 11 more frames. The samples must stay in rising order.
        StepFast(s.frame - at);
        at = s.frame;
        EXPECT_NEAR(ui::RectOf(light)->anchoredPosition().x, s.x, 0.01f) << "frame " << s.frame;
    }
}

TEST_F(SmallUiTest, SetActiveSwitchesTheLightAndTheMaskTogether) {
    ui::Image* face = Box("Face", {270, 480}, {200, 80});
    face->sprite = WhiteSprite();
    auto* sweep = face->gameObject()->AddComponent<ButtonLightMask>();
    // Before it has made its light: the light is made hidden.
    sweep->SetActive(false);
    StepFast(1);
    ASSERT_TRUE(sweep->LightImage);
    EXPECT_FALSE(sweep->LightImage->gameObject()->activeSelf());
    EXPECT_FALSE(sweep->LightMask->enabled());

    // No frame is stepped between these calls and their checks, so once the light exists the
    // switch has to take effect at once.
    sweep->SetActive(true);
    EXPECT_TRUE(sweep->LightImage->gameObject()->activeSelf());
    EXPECT_TRUE(sweep->LightMask->enabled());
    sweep->SetActive(false);
    EXPECT_FALSE(sweep->LightImage->gameObject()->activeSelf());
    EXPECT_FALSE(sweep->LightMask->enabled());
}

// ---- HandleKeyCode ---------------------------------------------------------------------------------

struct KeyCase {
    KeyCode key;
    int clicks;
};

TEST_F(SmallUiTest, ReleasingReturnOrKeypadEnterClicksTheTarget) {
    ui::Image* art = Box("OK", {270, 480}, {200, 80});
    auto* ok = art->gameObject()->AddComponent<ui::Button>();
    int clicks = 0;
    ok->onClick.AddListener([&clicks] { ++clicks; });
    auto* keys = ok->gameObject()->AddComponent<HandleKeyCode>();
    keys->bunTarget = ok;
    StepFast(1);

    const KeyCase cases[] = {
        {KeyCode::Return, 1}, {KeyCode::KeypadEnter, 1}, {KeyCode::Space, 0}, {KeyCode::Escape, 0}};
    for (const KeyCase& c : cases) {
        // The listener counts into the same variable for every key, so it is cleared before each
        // case.
        clicks = 0;
        Sim::KeyDown(c.key);
        // Two frames with the key down show that neither the press nor holding it clicks.
        StepFast(2);
        EXPECT_EQ(clicks, 0) << "held, key " << static_cast<int>(c.key);
        Sim::KeyUp(c.key);
        StepFast(1);
        EXPECT_EQ(clicks, c.clicks) << "released, key " << static_cast<int>(c.key);
        // One more frame after the release catches a click that would repeat.
        StepFast(1);
        EXPECT_EQ(clicks, c.clicks) << "once, key " << static_cast<int>(c.key);
    }
}

TEST_F(SmallUiTest, AButtonThePlayerCannotTapIgnoresTheKeys) {
    // The game's event system lays out a canvas made this frame before anything hit-tests it.
    GameObject::Create("EventSystem")->AddComponent<MyInputModule>();
    struct Case {
        const char* what;
        std::function<void(ui::Button*)> spoil;
    };
    // The first case is the control: the same set-up does click when nothing is spoiled, so the
    // zeros of the others mean something. The covering popup must stay last, because the loop does
    // not destroy it and it would also block any case placed after it.
    const Case cases[] = {
        {"as it is", [](ui::Button*) {}},
        {"not interactable", [](ui::Button* b) { b->interactable = false; }},
        {"hidden", [](ui::Button* b) { b->gameObject()->SetActive(false); }},
        {"under another screen",
         [](ui::Button*) {
             auto* above = ui::CreateUI("Popup")->AddComponent<ui::Canvas>();
             // Puts this canvas in front of the fixture's, whose order is not set, so the
             // stretched backdrop is what a tap at the button's centre would meet.
             above->sortingOrder = 5;
             ui::RectOf(above)->Stretch();
             auto* dim = ui::CreateUI("Backdrop", above->transform())->AddComponent<ui::Image>();
             ui::RectOf(dim)->Stretch();
         }},
    };
    for (const Case& c : cases) {
        ui::Image* art = Box(std::string("OK ") + c.what, {270, 480}, {200, 80});
        auto* ok = art->gameObject()->AddComponent<ui::Button>();
        int clicks = 0;
        ok->onClick.AddListener([&clicks] { ++clicks; });
        // The keys live beside the button, so hiding the button leaves them running.
        auto* keys = GameObject::Create("Keys")->AddComponent<HandleKeyCode>();
        keys->bunTarget = ok;
        // Spoiled before the first step, so the key handler already meets the button in that state
        // when Return comes.
        c.spoil(ok);
        StepFast(1);
        Sim::KeyPress(KeyCode::Return);
        StepFast(2);
        EXPECT_EQ(clicks, std::string(c.what) == "as it is" ? 1 : 0) << c.what;
        // Every case puts its button in the same spot, so the old one and its keys go, with a
        // frame to finish, before the next is made. Leftover keys would also answer the next
        // Return.
        engine::Destroy(art->gameObject());
        engine::Destroy(keys->gameObject());
        StepFast(1);
    }
}

// ---- MoveCircle, AutomaticRotation --------------------------------------------------------------------

TEST_F(SmallUiTest, MoveCircleOrbitsClockwiseForMinusOne) {
    struct Case {
        float direction;
        Vector2 quarter;  // a quarter turn from the start at (wid, 0)
    };
    // With y pointing up, reaching (0, -10) from (30, 0) is a clockwise quarter turn and (0, 10)
    // an anticlockwise one. Different radii on the two axes would expose a swap of width and
    // height.
    for (const Case& c : {Case{-1, {0, -10}}, Case{1, {0, 10}}}) {
        GameObject* go = GameObject::Create("Star");
        auto* orbit = go->AddComponent<MoveCircle>();
        orbit->dicrection = c.direction;
        orbit->wid = 30;
        orbit->hei = 10;
        // A quarter turn in 16 frames.
        orbit->speed = (engine::Mathf::PI / 2) / (16 * kDt);
        // One frame is 1/16 of the quarter turn, about 0.098 radians: x is about 29.86 and y about
        // 0.98 either way. This catches an orbit going the wrong way, before the end point is
        // checked.
        StepFast(1);
        const Vector3 early = go->transform()->localPosition();
        EXPECT_GT(early.x, 29.f);
        EXPECT_EQ(early.y < 0, c.direction < 0) << c.direction;
        StepFast(15);
        const Vector3 p = go->transform()->localPosition();
        EXPECT_NEAR(p.x, c.quarter.x, 1e-3f) << c.direction;
        EXPECT_NEAR(p.y, c.quarter.y, 1e-3f) << c.direction;
        EXPECT_FLOAT_EQ(p.z, 0);
        engine::Destroy(go);
    }
}

// The signed turn from one angle to another, the short way round.
float Turned(float from, float to) {
    // Shifting by 180 before the wrap and back after it gives a result from -180 up to, but not
    // including, 180. From 10 to 220: 210 + 180 = 390 wraps to 30, and 30 - 180 = -150.
    return engine::Mathf::Repeat360(to - from + 180) - 180;
}

TEST_F(SmallUiTest, AutomaticRotationTurnsClockwiseAt300DegreesASecond) {
    struct Case {
        const char* what;
        float timeScale;
        bool unscaled;
        float turned;  // degrees after 0.5 s, anticlockwise positive
    };
    const Case cases[] = {
        {"game time", 1, false, -150},
        {"game time stopped", 0, false, 0},
        {"real time while game time is stopped", 0, true, -150},
    };
    for (const Case& c : cases) {
        GameObject* go = GameObject::Create("Spinner");
        // Starting away from zero shows that the spin adds to the rotation the object already has.
        go->transform()->SetLocalRotation(10);
        auto* spin = go->AddComponent<AutomaticRotation>();
        spin->unscaledTime = c.unscaled;
        engine::Time::timeScale = c.timeScale;
        // Sixteen frames are 0.5 s, and 300 degrees a second makes that 150, negative for
        // clockwise. It stays under half a turn, so the short way round is the way it really
        // turned.
        StepFast(16);
        // Put back before the clean-up step, so that frame and the next case do not run with time
        // stopped.
        engine::Time::timeScale = 1;
        EXPECT_NEAR(Turned(10, go->transform()->localEulerAngles().z), c.turned, 1e-2f) << c.what;
        engine::Destroy(go);
        StepFast(1);
    }
}

// ---- FadeAndDestroy ------------------------------------------------------------------------------------

// Writes down, after the tweens of each frame, the colour of a sprite on another object and
// whether that object is on its way out.
class ColorProbe : public engine::Behaviour {
public:
    // A checked reference, because the sprite is destroyed during the test while the probe lives
    // on and keeps updating.
    engine::Ref<engine::SpriteRenderer> sprite;
    std::vector<std::pair<Color, bool>> seen;
    // Adds one entry for each frame the sprite can still be reached and none after that, so the
    // length of the list is the number of frames it lasted.
    void LateUpdate() override {
        if (engine::SpriteRenderer* r = sprite.Get())
            seen.emplace_back(r->color, r->gameObject()->IsDestroying());
    }
};

TEST_F(SmallUiTest, FadeAndDestroyFadesToClearWhiteThenDestroysItsObject) {
    GameObject* go = GameObject::Create("Flash");
    auto* sprite = go->AddComponent<engine::SpriteRenderer>();
    // Opaque red: red is already at its target while green has to climb from 0 to 1, so the fade
    // of the colour can be checked apart from the fade of alpha.
    sprite->color = {1, 0, 0, 1};
    go->AddComponent<FadeAndDestroy>();
    auto* probe = GameObject::Create("Probe")->AddComponent<ColorProbe>();
    probe->sprite = sprite;
    Ref<GameObject> ref = go;

    // Stops in the frame the object goes. The limit of 32 frames, a full second, keeps the test
    // from hanging if it is never destroyed.
    for (int i = 0; i < 32 && ref; ++i) StepFast(1);
    EXPECT_FALSE(ref);
    // 0.2 s is 6.4 frames: the seventh frame ends the fade, clear white, and destroys the object.
    const auto& seen = probe->seen;
    ASSERT_EQ(seen.size(), 7u);
    const Color early = seen[2].first;  // 3/32 s: linear, so 15/32 of the way
    // 3/32 s out of 0.2 s is 15/32, so alpha has dropped from 1 to 17/32 while green has risen
    // from 0 to 15/32.
    EXPECT_NEAR(early.a, 1 - 15.f / 32.f, 1e-3f);
    EXPECT_NEAR(early.g, 15.f / 32.f, 1e-3f);
    EXPECT_NEAR(early.r, 1, 1e-6f);
    // The sixth frame is at 0.1875 s, still short of 0.2 s, so the object must not be on its way
    // out yet.
    EXPECT_FALSE(seen[5].second);
    EXPECT_EQ(seen.back().first, Color(1, 1, 1, 0));
    EXPECT_TRUE(seen.back().second);

    // Nothing to fade: gone at once rather than left behind.
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<FadeAndDestroy>();
    Ref<GameObject> bareRef = bare;
    StepFast(1);
    EXPECT_FALSE(bareRef);
}

// ---- FixedButton, MyInputModule ------------------------------------------------------------------------

TEST_F(SmallUiTest, FixedButtonIsPressedFromPointerDownToItsRelease) {
    GameObject::Create("EventSystem")->AddComponent<MyInputModule>();
    ui::Image* area = Box("Peek", {270, 480}, {200, 200});
    auto* hold = area->gameObject()->AddComponent<FixedButton>();
    std::vector<bool> changes;
    // Records every change in order, so a repeated or missing notification shows up in the final
    // comparison even where the flag itself looks right.
    hold->onPressedChanged.AddListener([&changes](bool on) { changes.push_back(on); });
    StepFast(1);

    Sim::MoveTo({270, 480});
    StepFast(1);
    EXPECT_FALSE(hold->Pressed) << "hovering is not holding";
    Sim::Press({270, 480});
    StepFast(1);
    EXPECT_TRUE(hold->Pressed);
    // Held while the finger wanders off it, released wherever it lifts.
    Sim::MoveTo({20, 20});
    StepFast(3);
    EXPECT_TRUE(hold->Pressed);
    Sim::Release({20, 20});
    StepFast(1);
    EXPECT_FALSE(hold->Pressed);

    // Switched off mid-press: the release never reaches it, so it lets go itself.
    Sim::Press({270, 480});
    StepFast(1);
    ASSERT_TRUE(hold->Pressed);
    // The flag is checked right after this with no frame in between, so letting go has to happen
    // while the object is being switched off.
    area->gameObject()->SetActive(false);
    EXPECT_FALSE(hold->Pressed);
    Sim::Release({270, 480});
    StepFast(1);
    // One pair for the normal press and one for the press cut short. The late release over the
    // hidden area adds no third false.
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true, false}));
}

TEST_F(SmallUiTest, CurrentFocusIsTheObjectUnderThePointer) {
    auto* module = GameObject::Create("EventSystem")->AddComponent<MyInputModule>();
    // The boxes cover x from 35 to 235 and from 305 to 505, both with y from 380 to 580, so they
    // do not overlap and (270, 900) is clear of both.
    ui::Image* left = Box("Left", {135, 480}, {200, 200});
    ui::Image* right = Box("Right", {405, 480}, {200, 200});
    // A label drawn over the left box that does not catch the pointer: the box keeps the focus.
    ui::Image* label = Box("Label", {135, 480}, {100, 100});
    label->raycastTarget = false;
    StepFast(1);

    struct Move {
        Vector2 to;
        GameObject* focus;
    };
    for (const Move& m : {Move{{135, 480}, left->gameObject()}, Move{{405, 480}, right->gameObject()},
                          Move{{270, 900}, nullptr}}) {
        Sim::MoveTo(m.to);
        StepFast(1);
        EXPECT_EQ(module->currentFocus(), m.focus) << m.to.x << "," << m.to.y;
    }

    // A finger: what it touches while it is down, nothing once it lifts.
    Sim::TouchDown(3, {405, 480});
    StepFast(1);
    EXPECT_EQ(module->currentFocus(), right->gameObject());
    Sim::TouchUp(3, {405, 480});
    StepFast(2);
    EXPECT_EQ(module->currentFocus(), nullptr);

    // Destroyed under the mouse, or the module switched off: no focus.
    Sim::MoveTo({135, 480});
    StepFast(1);
    ASSERT_EQ(module->currentFocus(), left->gameObject());
    // The mouse does not move, so the focus has to clear because its object is gone and not
    // because the pointer left it.
    engine::Destroy(left->gameObject());
    StepFast(1);
    EXPECT_EQ(module->currentFocus(), nullptr);
    Sim::MoveTo({405, 480});
    StepFast(1);
    // Read back without a step: a disabled module must report no focus at once, although the
    // pointer still rests on the right box.
    module->SetEnabled(false);
    EXPECT_EQ(module->currentFocus(), nullptr);
}

// ---- Where the shell's popups use them -------------------------------------------------------------

TEST_F(SmallUiTest, TheAlertTakesReturnOnItsButtonsAndTheWaitSpins) {
    // Starts from empty registrations and an empty cache, so the prefabs loaded below are the ones
    // Register sets up here and not leftovers.
    engine::Resources::ResetRegistrations();
    engine::Resources::ClearCache();
    ShellPrefabs::Register();
    auto alertPrefab = engine::Resources::Load<engine::Prefab>(SimpleAlertPopup::kAssetPath);
    auto waitPrefab = engine::Resources::Load<engine::Prefab>(WaitingPopup::kAssetPath);
    ASSERT_TRUE(alertPrefab && waitPrefab);

    GameObject* alertObj = engine::Instantiate(alertPrefab, nullptr);
    auto* alert = alertObj->GetComponent<SimpleAlertPopup>();
    ASSERT_NE(alert, nullptr);
    // Each of the two accepting buttons needs a key handler that targets that same button; a
    // handler pointing at the other would click the wrong one.
    for (const Ref<ui::Button>& b : {alert->btnOk, alert->btnConfirm}) {
        ASSERT_TRUE(b);
        auto* keys = b->gameObject()->GetComponent<HandleKeyCode>();
        ASSERT_NE(keys, nullptr) << b->gameObject()->name;
        EXPECT_EQ(keys->bunTarget.Get(), b.Get());
    }
    // Cancel must have no handler, or Return would also trigger it.
    EXPECT_EQ(alert->btnCancel->gameObject()->GetComponent<HandleKeyCode>(), nullptr);

    GameObject* waitObj = engine::Instantiate(waitPrefab, nullptr);
    // The lookup goes by object names, so renaming or moving any step of this path in the prefab
    // breaks the test.
    engine::Transform* spinner = waitObj->transform()->Find("Canvas/Content/Holder/Spinner");
    ASSERT_NE(spinner, nullptr);
    auto* spin = spinner->gameObject()->GetComponent<AutomaticRotation>();
    ASSERT_NE(spin, nullptr);
    // The wait spinner has to keep turning while game time is stopped, which the rotation test
    // above shows needs this flag.
    EXPECT_TRUE(spin->unscaledTime);
    // Registrations and cache are shared by the whole process, so they are emptied again for the
    // tests that follow.
    engine::Resources::ResetRegistrations();
    engine::Resources::ClearCache();
}

}  // namespace
