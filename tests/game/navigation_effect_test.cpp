/*
 * Checks the transitions that open, show, hide and close a scene: how long they take, when input
 * is blocked, when the callback runs and what state the scene is left in. Time advances only
 * through Step, at 60 frames a second, so durations are measured by counting frames. A table of
 * effects crossed with the four operations covers the common contract, and separate tests cover
 * interruption, destroyed or null scenes, the fade's pooled overlay, slides on other screen sizes
 * and the notification banner. Screen size, preferences, player data and resource registrations
 * are global state, which the fixture sets and puts back.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/StorageTestSupport.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/progress/PlayerDataStore.h"
#include "game/resources/ResourceManager.h"
#include "game/scenes/ShellPrefabs.h"
#include "game/scenes/UiKit.h"
#include "game/shell/BaseScene.h"
#include "game/shell/DelayEffect.h"
#include "game/shell/FadeEffect.h"
#include "game/shell/JoinEffect.h"
#include "game/shell/NavigationEffect.h"
#include "game/shell/NoJoinEffect.h"
#include "game/shell/NotificationMove.h"
#include "game/shell/PivotScaleEffect.h"
#include "game/shell/ScaleEffect.h"
#include "support/WorldFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Vector3;

constexpr float kFrame = 1.f / 60.f;

// A world with the shell's assets, a user folder for the resource manager (the fade overlay's
// pool lives there) and a 1920 x 1080 screen, on which the slides have time scale 1.
class EffectTest : public testing_support::WorldTest {
protected:
    storage_test::TempFolder folder;
    int savedWidth = 0, savedHeight = 0;

    // The old screen size is saved before it is overwritten. Registrations are reset before
    // ShellPrefabs::Register, since the other order would wipe what was just registered.
    void SetUp() override {
        savedWidth = engine::Screen::width;
        savedHeight = engine::Screen::height;
        SetScreen(1920, 1080);
        engine::PlayerPrefs::Open(folder.path());
        PlayerDataStore::Unload();
        engine::Resources::ResetRegistrations();
        engine::Resources::ClearCache();
        ShellPrefabs::Register();
    }
    // Player data is unloaded while the preferences are still open, and the screen size goes back
    // last, so nothing set here reaches the next test.
    void TearDown() override {
        engine::Resources::ResetRegistrations();
        engine::Resources::ClearCache();
        PlayerDataStore::Unload();
        engine::PlayerPrefs::Close();
        SetScreen(savedWidth, savedHeight);
    }
    static void SetScreen(int w, int h) {
        engine::Screen::width = w;
        engine::Screen::height = h;
    }

    // A scene as a scene asset builds it: a root with the scene component and its "Canvas" child,
    // stepped once so the canvas is up.
    BaseScene* MakeScene() {
        GameObject* root = GameObject::Create("Scene");
        UiKit::SceneCanvas(root->transform());
        auto* scene = root->AddComponent<BaseScene>();
        Step();
        return scene;
    }
    // Input counts as on when the canvas has an enabled raycaster. A canvas with no raycaster
    // counts as off, so a false result alone does not prove that one was disabled.
    static bool InputOn(BaseScene* scene) {
        auto* raycaster = scene->canvas()->gameObject()->GetComponent<engine::ui::GraphicRaycaster>();
        return raycaster && raycaster->enabled();
    }
    // Checks the condition before each frame and once more at the end, so a condition that already
    // holds costs no frame. A limit of 2 seconds means at most 120 frames.
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Step();
        return done();
    }
    // Rounds to the nearest frame, because a product such as 0.15f * 60 may land a hair off 9, and
    // truncation could then lose a frame.
    void StepSeconds(float seconds) { Step(static_cast<int>(std::lround(seconds * 60))); }

    // Null until something has created the overlay pool, so callers check it unless a fade has
    // already run in the test.
    Pool* OverlayPool() {
        auto& pools = ResourceManager::Get()->poolDict;
        auto it = pools.find(FadeEffect::kOverlayPool);
        return it == pools.end() ? nullptr : it->second.get();
    }
    // The overlay lying on the scene's canvas, if any.
    static engine::ui::Image* OverlayOn(BaseScene* scene) {
        for (engine::Transform* child : scene->canvas()->transform()->children())
            if (child->gameObject()->name == FadeEffect::kOverlayPool && child->gameObject()->activeSelf())
                return child->gameObject()->GetComponent<engine::ui::Image>();
        return nullptr;
    }
};

// ---- The contract, for every animated effect and operation ------------------------------------

enum class Kind { Fade, Scale, Join, NoJoin, PivotScale, Delay };
// The order matters: the value indexes EffectRow::duration and the names in EffectCaseName, so a
// new operation has to be added in the same place in all three.
enum class Op { Open, Show, Hide, Closed };

// What the contract test expects of one effect. The tagged flag says whether a tween is running
// under the scene's tag right after the start.
struct EffectRow {
    Kind kind;
    const char* name;
    bool tagged;
    // Seconds each operation takes: Open, Show, Hide, Closed.
    float duration[4];
};

// The Join times hold for the fixture's 1920 x 1080 screen. JoinSizeTest checks how its close
// stretches on others.
const EffectRow kEffects[] = {
    {Kind::Fade, "Fade", true, {0.49f, 0.39f, 0.1f, 0.1f}},
    {Kind::Scale, "Scale", true, {0.4f, 0.45f, 0.5f, 0.4f}},
    {Kind::Join, "Join", true, {0.5f, 0.6f, 0.6f, 0.6f}},
    {Kind::NoJoin, "NoJoin", false, {0.5f, 0.5f, 0.5f, 1.f}},
    {Kind::PivotScale, "PivotScale", false, {0.45f, 0.45f, 0.5f, 0.4f}},
    {Kind::Delay, "Delay", false, {0.3f, 0.3f, 0.3f, 0.3f}},
};

// Google Test finds this by argument lookup and uses it in failure messages, which would otherwise
// show the struct as raw bytes.
void PrintTo(const EffectRow& row, std::ostream* os) {
    *os << row.name;
}
void PrintTo(Op op, std::ostream* os) {
    *os << static_cast<int>(op);
}

// Builds a fresh effect for a table row. The delay of 0.3 s has to agree with the Delay row's
// durations. The null at the end is reached only by a value outside the enum.
std::shared_ptr<NavigationEffect> Make(Kind kind) {
    switch (kind) {
        case Kind::Fade:
            return std::make_shared<FadeEffect>();
        case Kind::Scale:
            return std::make_shared<ScaleEffect>();
        case Kind::Join:
            return std::make_shared<JoinEffect>(JoinEffectDir::Top);
        case Kind::NoJoin:
            return std::make_shared<NoJoinEffect>(JoinEffectDir::Left);
        case Kind::PivotScale:
            return std::make_shared<PivotScaleEffect>(Vector3{100, 200, 0});
        case Kind::Delay:
            return std::make_shared<DelayEffect>(0.3f);
    }
    return nullptr;
}

// Turns the Op parameter into the matching call. Just one branch runs, so the callback is moved
// once.
void RunOp(NavigationEffect& effect, Op op, BaseScene* scene, NavigationEffect::Callback done) {
    switch (op) {
        case Op::Open:
            effect.Open(scene, std::move(done));
            break;
        case Op::Show:
            effect.Show(scene, std::move(done));
            break;
        case Op::Hide:
            effect.Hide(scene, std::move(done));
            break;
        case Op::Closed:
            effect.Closed(scene, std::move(done));
            break;
    }
}

// What the scene looked like when the completion callback ran.
struct Seen {
    // A count rather than a flag, so a callback that runs twice is caught. The other fields mean
    // something only once this is 1.
    int calls = 0;
    bool inputOn = false;
    bool active = false;
    bool destroying = false;
};

// Joins the row name and the operation, as in "FadeOpen". Google Test needs these names to be
// unique and made of letters, digits and underscores, so row names may not contain spaces.
std::string EffectCaseName(const std::tuple<EffectRow, Op>& param) {
    static const char* const kOps[] = {"Open", "Show", "Hide", "Closed"};
    return std::string(std::get<0>(param).name) + kOps[static_cast<int>(std::get<1>(param))];
}

class EffectContractTest : public EffectTest,
                           public ::testing::WithParamInterface<std::tuple<EffectRow, Op>> {};

// Runs one operation of one effect and checks it at four moments: right after the call, just
// before its time is up, just after, and half a second later.
TEST_P(EffectContractTest, InputIsOffWhileItRunsAndTheEndComesInOrderOnTime) {
    const auto& [row, op] = GetParam();
    BaseScene* scene = MakeScene();
    // A close destroys the scene, after which the raw pointers dangle. The Ref can still be asked
    // whether it is alive.
    Ref<BaseScene> ref = scene;
    GameObject* shown = scene->GetSceneEffectTransform()->gameObject();
    if (op == Op::Show) shown->SetActive(false);  // hidden under a popup until now
    auto effect = Make(row.kind);

    Seen seen;
    // The state is read inside the callback, because the order of input, activation and
    // destruction around that moment is part of the contract and can no longer be seen afterwards.
    RunOp(*effect, op, scene, [&] {
        ++seen.calls;
        seen.inputOn = InputOn(scene);
        seen.active = shown->activeSelf();
        seen.destroying = scene->IsDestroying();
    });
    // No frame has passed yet, so input has to be blocked by the call itself. Otherwise a tap
    // could land before the first animated frame.
    EXPECT_FALSE(InputOn(scene));
    EXPECT_EQ(engine::tween::IsTweening(NavigationEffect::Tag(scene)), row.tagged);
    if (op == Op::Show) {
        EXPECT_EQ(shown->activeSelf(), row.kind != Kind::Fade) << "Show activates before animating";
    }

    const float d = row.duration[static_cast<int>(op)];
    // Allows 0.03 s either side of the expected time. For 0.5 s that is floor(28.2) = 28 frames
    // with no callback, then ceil(31.8) = 32 frames in total, by which it must have run.
    const int before = static_cast<int>(std::floor((d - 0.03f) * 60));
    Step(before);
    EXPECT_EQ(seen.calls, 0) << "done before " << d << " s";
    EXPECT_FALSE(InputOn(scene));
    Step(static_cast<int>(std::ceil((d + 0.03f) * 60)) - before);
    ASSERT_EQ(seen.calls, 1) << "not done by " << d << " s";
    // Half a second more would expose a second callback, and it gives a closed scene time to be
    // destroyed before the Ref is checked.
    Step(30);
    EXPECT_EQ(seen.calls, 1);

    switch (op) {
        case Op::Open:
        case Op::Show:
            EXPECT_FALSE(seen.inputOn) << "the callback comes before input is back";
            EXPECT_TRUE(InputOn(scene));
            EXPECT_EQ(scene->GetSceneEffectTransform()->localPosition(), Vector3::zero());
            EXPECT_EQ(scene->GetSceneEffectTransform()->localScale(), Vector3::one());
            break;
        case Op::Hide:
            EXPECT_TRUE(seen.inputOn) << "a hide gives input back before its callback";
            // The fade uncovers the scene and leaves it up; the others put it away, at rest.
            EXPECT_EQ(seen.active, row.kind == Kind::Fade);
            EXPECT_EQ(scene->GetSceneEffectTransform()->localPosition(), Vector3::zero());
            EXPECT_EQ(scene->GetSceneEffectTransform()->localScale(), Vector3::one());
            break;
        case Op::Closed:
            EXPECT_FALSE(seen.destroying) << "the callback comes before the object goes";
            EXPECT_FALSE(ref) << "the scene's object is destroyed";
            break;
    }
    // Effects that use no overlay may never create the pool, so a missing pool is fine here.
    if (Pool* pool = OverlayPool()) {
        EXPECT_EQ(pool->objectsInUse, 0) << "the overlay went back to its pool";
    }
}

// Six effects by four operations gives 24 tests.
INSTANTIATE_TEST_SUITE_P(AllEffects, EffectContractTest,
                         ::testing::Combine(::testing::ValuesIn(kEffects),
                                            ::testing::Values(Op::Open, Op::Show, Op::Hide, Op::Closed)),
                         [](const auto& info) { return EffectCaseName(info.param); });

// ---- Stopping, and scenes that die mid-way --------------------------------------------------------

TEST_F(EffectTest, ClosingAPopupDuringItsOpenStopsTheOpenAndClosesFromTheCurrentScale) {
    BaseScene* scene = MakeScene();
    Ref<BaseScene> ref = scene;
    engine::Transform* t = scene->GetSceneEffectTransform();
    int opened = 0, closed = 0;
    // The effect is a temporary that is gone when this statement ends, so the running animation
    // must not depend on the effect object.
    ScaleEffect().Open(scene, [&] { ++opened; });
    Step(6);  // 0.1 s into the 0.4 s open
    const Vector3 midway = t->localScale();
    // Makes sure the open was really caught in the middle. At either end of its range the
    // comparisons after the close would say little.
    ASSERT_GT(midway.x, 0.1f);
    ASSERT_LT(midway.x, 1.f);

    ScaleEffect().Closed(scene, [&] { ++closed; });
    Step();
    // The close grows on from where the open left it, toward 1.2, not from nothing or from 1.
    EXPECT_GT(t->localScale().x, midway.x);
    EXPECT_LT(t->localScale().x, midway.x + 0.2f);

    // Waits on the Ref and not on the transform, which goes away with the scene and may not be
    // read after this line.
    ASSERT_TRUE(StepUntil([&] { return !ref; }, 2.f));
    EXPECT_EQ(opened, 0) << "the stopped open never completes";
    EXPECT_EQ(closed, 1);
}

// A plain NavigationEffect does its work and runs the callback inside the call, so the counts are
// checked without stepping. The Join open started first must be stopped, or it would go on moving
// the scene.
TEST_F(EffectTest, TheBaseEffectIsImmediateAndStopsARunningTaggedOne) {
    BaseScene* scene = MakeScene();
    Ref<BaseScene> ref = scene;
    GameObject* go = scene->gameObject();
    int opened = 0, calls = 0;
    JoinEffect().Open(scene, [&] { ++opened; });
    NavigationEffect base;

    base.Hide(scene, [&] { ++calls; });
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(engine::tween::IsTweening(NavigationEffect::Tag(scene)));
    base.Show(scene, [&] { ++calls; });
    EXPECT_TRUE(go->activeSelf());
    base.Open(scene, [&] { ++calls; });
    base.Closed(scene, [&] {
        ++calls;
        EXPECT_FALSE(scene->IsDestroying());
    });
    EXPECT_EQ(calls, 4);
    // Destruction is only marked at this point, so the scene can still be read. The object is gone
    // after the steps below.
    EXPECT_TRUE(scene->IsDestroying());
    Step(60);
    EXPECT_FALSE(ref);
    EXPECT_EQ(opened, 0);
}

TEST_F(EffectTest, ASceneDestroyedMidwayRunsNothingMore) {
    // Fade and Join run under the scene's tag and Delay does not, so this covers both ways an
    // animation can be left behind by its scene.
    for (Kind kind : {Kind::Fade, Kind::Join, Kind::Delay}) {
        SCOPED_TRACE(static_cast<int>(kind));
        BaseScene* scene = MakeScene();
        int calls = 0;
        Make(kind)->Open(scene, [&] { ++calls; });
        Step(5);
        engine::Destroy(scene->gameObject());
        // One second is longer than the open time of these three effects, so a callback that
        // survived the scene would have run by now.
        Step(60);
        EXPECT_EQ(calls, 0);
    }
}

// With no scene the callback must still run, or navigation waiting for it would hang. No frame is
// stepped, so completion has to come within the call: six effects and the base make 7.
TEST_F(EffectTest, ANullSceneStillCompletes) {
    storage_test::LogCapture log;
    int calls = 0;
    for (Kind kind : {Kind::Fade, Kind::Scale, Kind::Join, Kind::NoJoin, Kind::PivotScale, Kind::Delay})
        Make(kind)->Closed(nullptr, [&] { ++calls; });
    NavigationEffect().Hide(nullptr, [&] { ++calls; });
    EXPECT_EQ(calls, 7);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "no scene to animate"));
}

// ---- The fade's overlay -------------------------------------------------------------------------

TEST_F(EffectTest, FadeHideCoversTheCanvasThenLeavesTheSceneVisibleWithTheOverlayBack) {
    BaseScene* scene = MakeScene();
    int hidden = 0;
    FadeEffect().Hide(scene, [&] { ++hidden; });
    // The fade's hide lasts 0.1 s, or 6 frames, so 3 frames is halfway and the alpha must lie
    // strictly between 0 and 1.
    Step(3);
    engine::ui::Image* overlay = OverlayOn(scene);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->transform()->GetSiblingIndex(), scene->canvas()->transform()->childCount() - 1)
        << "drawn over the scene";
    // Anchors at opposite corners with a zero size delta stretch the overlay over the whole
    // canvas, whatever its size.
    EXPECT_EQ(overlay->rectTransform()->anchorMin(), engine::Vector2(0, 0));
    EXPECT_EQ(overlay->rectTransform()->anchorMax(), engine::Vector2(1, 1));
    EXPECT_EQ(overlay->rectTransform()->sizeDelta(), engine::Vector2(0, 0));
    EXPECT_GT(overlay->color.a, 0.f);
    EXPECT_LT(overlay->color.a, 1.f);
    EXPECT_EQ(overlay->color.r, 1.f);

    Step(10);
    ASSERT_EQ(hidden, 1);
    EXPECT_EQ(OverlayOn(scene), nullptr);
    EXPECT_TRUE(scene->gameObject()->activeInHierarchy());
    EXPECT_TRUE(scene->canvas()->gameObject()->activeInHierarchy());
    EXPECT_EQ(OverlayPool()->objectsInUse, 0);
}

// Interrupting a fade must return its overlay at once, before any frame is stepped. The steps
// after that show that the stopped open stays silent and the new hide finishes.
TEST_F(EffectTest, AFadeStoppedByANewerEffectGivesItsOverlayBack) {
    BaseScene* scene = MakeScene();
    int opened = 0, hidden = 0;
    FadeEffect().Open(scene, [&] { ++opened; });
    Step(6);
    ASSERT_NE(OverlayOn(scene), nullptr);

    JoinEffect().Hide(scene, [&] { ++hidden; });
    EXPECT_EQ(OverlayOn(scene), nullptr) << "the black cover would stay on the scene for good";
    EXPECT_EQ(OverlayPool()->objectsInUse, 0);
    Step(60);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(hidden, 1);
}

// ---- The slides on different screens ----------------------------------------------------------

struct SlideRow {
    // The offset is in canvas units. On 2048 x 1536 the factor is 1536 / 1152 = 1.333, where 1152
    // is the height of a 16:9 screen 2048 wide, so 1080 becomes 1440 and 1920 becomes 2560.
    int width, height;
    JoinEffectDir dir;
    float timeScale;
    Vector3 offset;
};

void PrintTo(const SlideRow& row, std::ostream* os) {
    *os << row.width << "x" << row.height << " dir " << static_cast<int>(row.dir);
}

class JoinSizeTest : public EffectTest, public ::testing::WithParamInterface<SlideRow> {};

TEST_P(JoinSizeTest, OffsetsAndDurationsGrowWithTheScreensHeight) {
    const SlideRow& row = GetParam();
    // Set before the effect is built, because the time scale and offset are read from it directly
    // after construction.
    SetScreen(row.width, row.height);
    JoinEffect effect(row.dir);
    EXPECT_NEAR(effect.timeScale, row.timeScale, 1e-3f);
    EXPECT_NEAR(effect.currentDir.x, row.offset.x, 0.5f);
    EXPECT_NEAR(effect.currentDir.y, row.offset.y, 0.5f);
    EXPECT_EQ(effect.currentDir.z, 0.f);
    NoJoinEffect plain(row.dir);
    EXPECT_EQ(plain.currentDir, effect.currentDir);

    // The close swings back a little, then slides out to the offset in 0.6 x timeScale s.
    BaseScene* scene = MakeScene();
    engine::Transform* t = scene->GetSceneEffectTransform();
    // Filled in the callback, the last moment the transform can be read, since the scene is
    // destroyed after it. An empty value also shows that the close is still running.
    std::optional<Vector3> end;
    effect.Closed(scene, [&] { end = t->localPosition(); });
    const float d = 0.6f * row.timeScale;
    StepSeconds(0.1f * row.timeScale);
    // The swing back peaks at 5% of the offset on the opposite side. For Top on 1920 x 1080 that
    // is y = -54 after 0.1 s, and on 2048 x 1536 it is -72.
    EXPECT_NEAR(t->localPosition().x, -0.05f * row.offset.x, 2.f);
    EXPECT_NEAR(t->localPosition().y, -0.05f * row.offset.y, 2.f);
    // Subtracts the frames already stepped. At scale 1, floor(0.57 * 60) = 34 less 6 leaves 28,
    // and the 4 frames after that reach 38, past the end at 36.
    Step(static_cast<int>(std::floor((d - 0.03f) * 60)) -
         static_cast<int>(std::lround(0.1f * row.timeScale * 60)));
    EXPECT_FALSE(end.has_value());
    Step(4);
    ASSERT_TRUE(end.has_value());
    EXPECT_NEAR(end->x, row.offset.x, 0.5f);
    EXPECT_NEAR(end->y, row.offset.y, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, JoinSizeTest,
    ::testing::Values(SlideRow{1920, 1080, JoinEffectDir::Top, 1.f, {0, 1080}},
                      SlideRow{2048, 1536, JoinEffectDir::Top, 1536.f / 1152.f, {0, 1440}},
                      SlideRow{2048, 1536, JoinEffectDir::Left, 1536.f / 1152.f, {-2560, 0}},
                      SlideRow{2048, 1536, JoinEffectDir::Right, 1536.f / 1152.f, {2560, 0}},
                      SlideRow{2048, 1536, JoinEffectDir::Bottom, 1536.f / 1152.f, {0, -1440}},
                      // LeftBottom slides as Top does.
                      SlideRow{1920, 1080, JoinEffectDir::LeftBottom, 1.f, {0, 1080}},
                      SlideRow{2048, 1536, JoinEffectDir::LeftBottom, 1536.f / 1152.f, {0, 1440}}));

// Bottom starts one screen height down, placed there by the call itself so the scene is not first
// drawn at rest. It passes the rest position by 5% of 1080, which is 54, and is settled by 0.55 s.
// The null callback shows that an open may go without one.
TEST_F(EffectTest, JoinOpenStartsOffScreenAndOvershootsBeforeSettling) {
    BaseScene* scene = MakeScene();
    engine::Transform* t = scene->GetSceneEffectTransform();
    JoinEffect effect(JoinEffectDir::Bottom);
    effect.Open(scene, nullptr);
    EXPECT_EQ(t->localPosition(), Vector3(0, -1080));
    StepSeconds(0.4f);
    EXPECT_NEAR(t->localPosition().y, 54.f, 2.f) << "just past the rest position";
    StepSeconds(0.15f);
    EXPECT_EQ(t->localPosition(), Vector3::zero());
}

// ---- The notification banner --------------------------------------------------------------------

TEST(NotificationMoveTarget, ScrollsToTheOppositeSideByItsLength) {
    // The target is the start mirrored through zero, plus 16 units a character in the same
    // direction. From -10 with "abc" it is 10 + 48 = 58, and from 540 with "abcd" it is -540 - 64
    // = -604. The last row has two characters in three bytes and moves by 32, so characters are
    // counted, not bytes.
    struct Row {
        float x;
        const char* text;
        float target;
    };
    for (const Row& r :
         {Row{-10, "abc", 58}, Row{540, "abcd", -604}, Row{0, "", 0}, Row{-100, "h\xC3\xA9", 132}}) {
        EXPECT_FLOAT_EQ(NotificationMove::TargetX(r.x, r.text), r.target) << r.x << " " << r.text;
    }
}

// One banner is shared between calls to Get until its scroll ends. It then destroys itself, and
// the next Get makes another.
TEST_F(EffectTest, TheBannerIsOneAndGoesAwayAfterItsScroll) {
    NotificationMove* banner = NotificationMove::Get();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(NotificationMove::Get(), banner);
    Ref<NotificationMove> ref = banner;
    ASSERT_TRUE(banner->txtContent);
    engine::ui::RectTransform* rt = banner->txtContent->rectTransform();
    const float start = rt->anchoredPosition().x;
    const float target = NotificationMove::TargetX(rt->localPosition().x, "Hello");

    // Real time: a stopped game clock does not stop it.
    struct ClockStopped {
        // Restoring the clock in a destructor also covers an early return from a failed assertion,
        // which would otherwise leave time stopped for later tests.
        ClockStopped() { engine::Time::timeScale = 0; }
        ~ClockStopped() { engine::Time::timeScale = 1; }
    } stopped;
    banner->MoveContent("Hello");
    EXPECT_EQ(banner->txtContent->text, "Hello");
    StepSeconds(25);
    // Compares distances to the target, so the check does not depend on the exact easing, just on
    // progress after 25 of about 50 seconds.
    EXPECT_LT(std::fabs(rt->anchoredPosition().x - target), std::fabs(start - target));
    // A tenth of a second past 50 in total. The banner and its text are gone after this, so rt may
    // not be used any more.
    StepSeconds(25.1f);
    EXPECT_FALSE(ref);
    EXPECT_NE(NotificationMove::Get(), nullptr) << "made anew on the next use";
}

}  // namespace
