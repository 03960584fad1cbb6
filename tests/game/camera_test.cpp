/*
 * Drives the board camera with simulated mouse, wheel and touch input and checks its position and
 * zoom afterwards. The fixture puts two components on one camera: CameraMovement frames the board
 * and serves the zoom slider, CameraController turns gestures into pans and zooms. Both sides meet
 * in the static panning switch of CameraMovement, which the fixture turns back on around a test.
 * The camera reacts during Step, so presses, moves and releases are separated by steps. Later
 * tests cover the other camera helpers, the size tween and DragCamera with its fling.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraTweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIObject.h"
#include "game/play/Camera2DHelper.h"
#include "game/play/CameraManiipulator2D.h"
#include "game/play/DragCamera.h"
#include "game/play/CameraController.h"
#include "game/play/CameraMovement.h"
#include "game/play/TouchDragCamera.h"
#include "game/resources/ResourceManager.h"
#include "tests/support/WorldFixture.h"

using engine::Camera;
using engine::GameObject;
using engine::InputSimulator;
using engine::Vector3;
using vantor::CameraController;
using vantor::CameraMovement;

namespace {

// The board camera as the gameplay scene holds it: framed at the board centre, both components.
class CameraTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        engine::Input::Reset();
        // At this height and the size of 1000 set below, one pixel covers 2 · 1000 / 960 ≈ 2.083
        // world units. The expected distances of the mouse tests rest on that ratio.
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        ResourceManager::curTileSizeIndex = 0;
        CameraMovement::SetCameraPanning(true);
        GameObject* go = GameObject::Create("Main Camera");
        go->tag = "MainCamera";
        cam = go->AddComponent<Camera>();
        cam->orthographicSize = 1000;
        go->transform()->SetPosition({600, 400, -500});
        movement = go->AddComponent<CameraMovement>();
        controller = go->AddComponent<CameraController>();
        // Runs the components' start code, which remembers the current position and size as the
        // home view. Camera position and size must therefore be set before this step.
        Step();
    }
    void TearDown() override {
        engine::Input::Reset();
        // The switch is static and outlives the camera, so a test that ends with panning off would
        // otherwise block the gestures of the tests after it.
        CameraMovement::SetCameraPanning(true);
    }
    Vector3 pos() const { return cam->transform()->position(); }

    Camera* cam = nullptr;
    CameraMovement* movement = nullptr;
    CameraController* controller = nullptr;
};

// The expected sizes fit 675 · height / width with a floor of 1200. A 1080 × 2340 phone gives 675
// · 2340 / 1080 = 1462.5; a 1536 × 2048 tablet would give 900 and gets 1200; 9:16 gives 1200
// exactly.
struct FramingCase {
    int width, height, sizeIndex, tiles;
    float size;
};

class CameraFramingTest : public CameraTest, public testing::WithParamInterface<FramingCase> {};

TEST_P(CameraFramingTest, FitsTheBoardAboveTheTray) {
    const FramingCase c = GetParam();
    engine::Screen::width = c.width;
    engine::Screen::height = c.height;
    ResourceManager::curTileSizeIndex = c.sizeIndex;
    // The third argument lowers the camera below the board centre: 6 pieces of 200 units make a
    // 1200-unit board, so x = 600 and y = 600 − 200 = 400. The other cases have more but smaller
    // pieces and must land on the same point.
    movement->RePositionCamera(c.tiles, c.tiles, 200);
    EXPECT_NEAR(cam->orthographicSize, c.size, 0.01f);
    EXPECT_EQ(pos(), (Vector3{600, 400, -500}));
    EXPECT_FLOAT_EQ(movement->mCameraSizeMax, cam->orthographicSize);
    EXPECT_EQ(movement->mOriginalPosition, (Vector3{600, 400, -500}));
    EXPECT_EQ(movement->numTilesY, c.tiles);
}

INSTANTIATE_TEST_SUITE_P(Screens, CameraFramingTest,
                         testing::Values(FramingCase{1080, 2340, 0, 6, 1462.5f},  // tall phone
                                         FramingCase{1536, 2048, 0, 6, 1200.f},   // tablet
                                         FramingCase{1080, 1920, 3, 12, 1200.f},  // 9:16 exactly
                                         FramingCase{1080, 2340, 5, 20, 1462.5f}));

TEST_F(CameraTest, FramingRoundsHalvesDownInIntegers) {
    ResourceManager::curTileSizeIndex = 0;  // 200-unit pieces
    // x = 600 / 2 = 300 and y = 200 / 2 − 50 = 50, so columns and rows are handled separately and
    // the offset touches y alone.
    movement->RePositionCamera(3, 1, 50);           // 600 × 200 board
    EXPECT_EQ(pos(), (Vector3{300, 50, -500}));
    ResourceManager::curTileSizeIndex = 4;  // 80-unit pieces
    movement->RePositionCamera(3, 3, 0);            // 240 / 2 = 120; odd counts stay exact
    EXPECT_EQ(pos(), (Vector3{120, 120, -500}));
}

TEST_F(CameraTest, SliderZoomIsClampedAndResetRestoresTheFrame) {
    movement->RePositionCamera(6, 6, 200);
    // Framing also sets the slider's far end. This 9:16 screen gives 1200, which slider value 0
    // stands for, while value 1 stands for 150.
    const float widest = cam->orthographicSize;
    movement->Zoom(1.f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 150.f);
    // The slider is already at 1, so a further step in must change neither the value nor the size.
    movement->ZoomIn();
    EXPECT_FLOAT_EQ(movement->mSliderZoomValue, 1.f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 150.f);
    // The size runs linearly between the two ends: 1200 − 0.5 · (1200 − 150) = 675. The ZoomOut
    // after it takes one step of 0.01 off the slider value.
    movement->Zoom(0.5f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, widest - 0.5f * (widest - 150.f));
    movement->ZoomOut();
    EXPECT_NEAR(movement->mSliderZoomValue, 0.49f, 1e-6f);
    cam->transform()->SetPosition({10, 20, -500});
    movement->ResetCameraView();
    EXPECT_FLOAT_EQ(cam->orthographicSize, widest);
    EXPECT_EQ(pos(), (Vector3{600, 400, -500}));
    EXPECT_FLOAT_EQ(movement->mSliderZoomValue, 0.f);
    // A value below 0 is treated as 0 and gives the widest view, not a size beyond it.
    movement->Zoom(-3.f);
    EXPECT_FLOAT_EQ(cam->orthographicSize, widest);
}

TEST_F(CameraTest, StartRemembersTheSceneView) {
    // No framing has happened yet, so these values come from the scene camera as it stood when the
    // components started. A reset before the first framing returns to them.
    EXPECT_FLOAT_EQ(movement->mCameraSizeMax, 1000.f);
    EXPECT_EQ(movement->mOriginalPosition, (Vector3{600, 400, -500}));
    EXPECT_FLOAT_EQ(controller->initialOrthographicSize, 1000.f);
}

TEST_F(CameraTest, WheelZoomsByStepsInsideTheLimits) {
    InputSimulator::Scroll({0, 1});
    Step();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 900.f);
    // One notch is worth 100 units. Ten more from 900 would give −100, so the size stops at the
    // lower limit of 500; twenty notches back would give 2500 and stop at 1200.
    InputSimulator::Scroll({0, 10});
    Step();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 500.f);
    InputSimulator::Scroll({0, -20});
    Step();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1200.f);
}

struct WheelCase {
    engine::Vector2 pointer;
    float wheel;
};

class CameraWheelTest : public CameraTest, public testing::WithParamInterface<WheelCase> {};

// The board point under the pointer stays under it, wherever the pointer is and whichever way
// the wheel turns (every case stays inside the position limits).
TEST_P(CameraWheelTest, ZoomsAboutThePointer) {
    const WheelCase c = GetParam();
    InputSimulator::MoveTo(c.pointer);
    Step();
    const Vector3 at{c.pointer.x, c.pointer.y, 0};
    // Read after the pointer has settled and before the wheel turns, so the comparison below sees
    // the effect of the zoom alone.
    const Vector3 before = cam->ScreenToWorldPoint(at);
    InputSimulator::Scroll({0, c.wheel});
    Step();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1000.f - c.wheel * controller->zoomSpeed);
    const Vector3 after = cam->ScreenToWorldPoint(at);
    EXPECT_NEAR(after.x, before.x, 0.01f);
    EXPECT_NEAR(after.y, before.y, 0.01f);
    EXPECT_FLOAT_EQ(pos().z, -500);
}

// The first pointer is the screen centre, where the camera need not move. At (0, 0) the corner
// lies 562.5 and 1000 units from the camera; at size 900 that shrinks to 506.25 and 900, so the
// camera must shift by −56.25 and −100 to hold the point.
INSTANTIATE_TEST_SUITE_P(Pointers, CameraWheelTest,
                         testing::Values(WheelCase{{270, 480}, 1}, WheelCase{{0, 0}, 1}, WheelCase{{540, 960}, -1},
                                         WheelCase{{100, 800}, 2}, WheelCase{{400, 150}, -1}));

// The right and the middle button move the board by exactly the pointer's movement, and only
// while held.
TEST_F(CameraTest, RightAndMiddleDragPanByThePointersMovement) {
    const float unitsPerPixel = 2.f * 1000.f / 960.f;
    for (int button : {1, 2}) {
        SCOPED_TRACE(button);
        cam->transform()->SetPosition({600, 400, -500});
        InputSimulator::MoveTo({200, 500});
        InputSimulator::Press({200, 500}, button);
        // This step lets the camera see the press at its starting point before the pointer moves;
        // the movement after it is what counts as the drag.
        Step();
        for (int i = 1; i <= 4; ++i) {
            InputSimulator::MoveTo({200.f + 20.f * i, 500.f - 10.f * i});
            Step();
        }
        // Four moves of (20, −10) pixels add up to (80, −40). The camera goes the opposite way at
        // full scale, 80 · 2.083 ≈ 166.7 left and 83.3 up, with no speed factor or frame time
        // involved, unlike the left-button drag.
        EXPECT_NEAR(pos().x, 600 - 80 * unitsPerPixel, 0.01f);
        EXPECT_NEAR(pos().y, 400 + 40 * unitsPerPixel, 0.01f);
        InputSimulator::Release({280, 460}, button);
        Step();
        const Vector3 after = pos();
        InputSimulator::MoveTo({100, 100});
        Step();
        EXPECT_EQ(pos(), after);
    }
}

TEST_F(CameraTest, MouseDragPansAgainstTheDragAndIsClamped) {
    controller->moveSpeed = 6;  // 0.1 of the drag per frame at 60 fps
    InputSimulator::Press({270, 480});
    Step();
    InputSimulator::MoveTo({370, 480});  // 100 px right: world units = px · 2 · size / height
    Step();
    // 100 pixels are about 208.3 world units, and a tenth of that, 20.8, is applied in this frame,
    // which leaves x near 579.2.
    const float worldDx = 100.f * 2.f * 1000.f / 960.f;
    EXPECT_NEAR(pos().x, 600 - worldDx * 0.1f, 0.05f);
    EXPECT_NEAR(pos().y, 400, 0.05f);
    controller->moveSpeed = 10000;
    // The pointer has not moved since the previous step, yet the camera travels on to minX: a held
    // left-button drag is measured from where it was pressed, not from the last frame.
    Step();
    EXPECT_FLOAT_EQ(pos().x, controller->minX);
    EXPECT_FLOAT_EQ(pos().z, -500);
    InputSimulator::Release({370, 480});
    Step();
    const Vector3 after = pos();
    // Several idle frames after the release show that this controller has no fling, in contrast to
    // DragCamera below.
    Step(3);
    EXPECT_EQ(pos(), after);
}

TEST_F(CameraTest, PinchOpeningZoomsInAndClosingZoomsOut) {
    // Keeps the simulated fingers from also being read as a mouse press, which would add a pan to
    // the pinch.
    engine::Input::simulateMouseWithTouches = false;
    controller->zoomSpeedMobile = 6;  // 0.1 size per pixel at 60 fps
    InputSimulator::TouchDown(1, {200, 480});
    InputSimulator::TouchDown(2, {340, 480});
    Step();
    InputSimulator::TouchMove(1, {150, 480});
    // The fingers go from 140 to 240 pixels apart, and 100 · 0.1 takes 10 off the size. With two
    // fingers down the gesture counts as a pinch, so isDragging stays false.
    InputSimulator::TouchMove(2, {390, 480});  // 100 px wider
    Step();
    EXPECT_NEAR(cam->orthographicSize, 990.f, 0.01f);
    EXPECT_FALSE(controller->isDragging);
    // Moves the camera away from home so that the re-centring on zooming out becomes visible; at
    // home it would pass unnoticed.
    cam->transform()->SetPosition({800, 700, -500});
    InputSimulator::TouchMove(1, {200, 480});
    InputSimulator::TouchMove(2, {340, 480});  // 100 px closer
    Step();
    EXPECT_NEAR(cam->orthographicSize, 1000.f, 0.01f);
    EXPECT_EQ(pos(), (Vector3{600, 400, -500}));  // zooming out re-centres
    // Now 200 pixels of opening ask for a change of over 300000 units, so the size has to stop at
    // minZoom.
    controller->zoomSpeedMobile = 100000;
    InputSimulator::TouchMove(1, {100, 480});
    InputSimulator::TouchMove(2, {440, 480});
    Step();
    EXPECT_FLOAT_EQ(cam->orthographicSize, controller->minZoom);
}

TEST_F(CameraTest, OneFingerDragPans) {
    engine::Input::simulateMouseWithTouches = false;
    controller->moveSpeedMobile = 6;  // 0.1 of the step each frame
    InputSimulator::TouchDown(1, {270, 480});
    Step();
    EXPECT_TRUE(controller->isDragging);
    InputSimulator::TouchMove(1, {370, 430});
    Step();
    // target = pos − delta · 0.1, approached by 0.1.
    EXPECT_NEAR(pos().x, 600 - 100 * 0.1f * 0.1f, 1e-3f);
    EXPECT_NEAR(pos().y, 400 + 50 * 0.1f * 0.1f, 1e-3f);
    InputSimulator::TouchUp(1, {370, 430});
    Step();
    EXPECT_FALSE(controller->isDragging);
}

TEST_F(CameraTest, NothingMovesWhilePanningIsOff) {
    engine::Input::simulateMouseWithTouches = false;
    // One switch has to stop the wheel, the mouse drag and the pinch alike, so the test mixes all
    // three and expects the start view unchanged.
    CameraMovement::SetCameraPanning(false);
    InputSimulator::Scroll({0, 1});
    InputSimulator::Press({270, 480});
    Step();
    InputSimulator::MoveTo({400, 300});
    InputSimulator::TouchDown(1, {200, 480});
    InputSimulator::TouchDown(2, {340, 480});
    Step();
    InputSimulator::TouchMove(1, {100, 480});
    InputSimulator::TouchMove(2, {440, 480});
    Step();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1000.f);
    EXPECT_EQ(pos(), (Vector3{600, 400, -500}));
}

// A press that began while gestures were off (a piece was being picked up, a button pressed)
// has no start point: once gestures come back mid-press the camera must not jump.
TEST_F(CameraTest, APressThatStartedBlockedNeverPans) {
    CameraMovement::SetCameraPanning(false);
    InputSimulator::Press({270, 480});
    Step();
    CameraMovement::SetCameraPanning(true);
    // The first pass repeats the press point and the later ones move away from it, so the test
    // covers both the frame in which gestures return and the frames after it.
    for (int i = 0; i < 5; ++i) {
        InputSimulator::MoveTo({270.f + 40.f * i, 480.f - 30.f * i});
        Step();
    }
    EXPECT_EQ(pos(), (Vector3{600, 400, -500}));
    InputSimulator::Release({430, 360});
    Step();
    // The next press on the board pans as usual.
    InputSimulator::Press({270, 480});
    Step();
    InputSimulator::MoveTo({370, 480});
    Step();
    EXPECT_LT(pos().x, 600.f);
}

TEST_F(CameraTest, AboveThePanLimitDragsStopButZoomStillWorks) {
    engine::Input::simulateMouseWithTouches = false;
    // Raises the zoom limit above the size used here; with the usual limit of 1200 the final wheel
    // notch could not reach 1600.
    controller->maxZoom = 2000;
    cam->orthographicSize = 1500;
    InputSimulator::Press({270, 480});
    Step();
    InputSimulator::MoveTo({400, 300});
    Step();
    EXPECT_EQ(pos(), (Vector3{600, 400, -500}));
    InputSimulator::Release({400, 300});
    InputSimulator::TouchDown(1, {270, 480});
    Step();
    InputSimulator::TouchMove(1, {400, 300});
    Step();
    EXPECT_EQ(pos(), (Vector3{600, 400, -500}));
    InputSimulator::TouchUp(1, {400, 300});
    Step();
    InputSimulator::Scroll({0, -1});
    Step();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1600.f);
}

TEST_F(CameraTest, ResetPosReturnsHomeAndSingletonFindsTheController) {
    // The depth is changed too, so the reset must restore z = −500 as well as x and y.
    cam->transform()->SetPosition({0, 0, -10});
    CameraController::Instance()->ResetPos();
    EXPECT_EQ(pos(), (Vector3{600, 400, -500}));
    EXPECT_EQ(CameraController::Instance(), controller);
}

TEST_F(CameraTest, TouchDragCameraHoldsPanningWhileSelected) {
    auto* handler = GameObject::Create("tray")->AddComponent<vantor::TouchDragCamera>();
    // The component reaches the camera through the static switch alone, so it works from an object
    // that has no camera of its own.
    handler->OnSelect();
    EXPECT_FALSE(CameraMovement::CameraPanning());
    handler->OnDeselect();
    EXPECT_TRUE(CameraMovement::CameraPanning());
}

TEST_F(CameraTest, Camera2DHelperFollowsTheScreenShape) {
    engine::Screen::width = 1000;
    engine::Screen::height = 1000;
    GameObject* go = GameObject::Create("helper");
    auto* c = go->AddComponent<Camera>();
    go->AddComponent<vantor::Camera2DHelper>();
    Step();
    EXPECT_FLOAT_EQ(c->orthographicSize, 7.2f);
    // Nothing tells the helper about the new width; it has to read the screen shape again while
    // running, not just when it starts.
    engine::Screen::width = 1600;
    Step();
    EXPECT_FLOAT_EQ(c->orthographicSize, 5.4f);
}

// A raycast target with nothing to draw.
class Panel : public engine::ui::Graphic {
public:
    void BuildDrawCommands(const engine::ui::UIDrawContext&, std::vector<engine::DrawCommand>&) override {}
};

TEST_F(CameraTest, GesturesOverTheUiAreIgnored) {
    engine::Input::simulateMouseWithTouches = false;
    GameObject* canvas = engine::ui::CreateUI("Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    GameObject* tray = engine::ui::CreateUI("Tray", canvas->transform());
    // With these anchors and no extra size the tray covers the full width and the lower half of
    // the screen, y from 0 to 480. The pointer positions 200 and 800 below are chosen to lie on
    // either side of that line.
    engine::ui::RectOf(tray)->SetAnchors({0, 0}, {1, 0.5f});
    engine::ui::RectOf(tray)->SetSizeDelta({0, 0});
    tray->AddComponent<Panel>();
    GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    Step();

    // Mouse over the tray: neither wheel nor drag.
    InputSimulator::MoveTo({270, 200});
    InputSimulator::Scroll({0, 1});
    InputSimulator::Press({270, 200});
    Step();
    InputSimulator::MoveTo({270, 100});
    Step();
    InputSimulator::Release({270, 100});
    Step();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1000.f);
    EXPECT_EQ(pos(), (Vector3{600, 400, -500}));

    // A pinch with one finger on the tray does nothing either.
    InputSimulator::MoveTo({270, 800});
    InputSimulator::TouchDown(1, {200, 200});
    InputSimulator::TouchDown(2, {340, 800});
    Step();
    InputSimulator::TouchMove(1, {100, 150});
    InputSimulator::TouchMove(2, {440, 900});
    Step();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 1000.f);

    // The same wheel above the tray zooms, so the guard is what stopped it.
    InputSimulator::TouchUp(1, {100, 150});
    InputSimulator::TouchUp(2, {440, 900});
    Step(2);
    InputSimulator::Scroll({0, 1});
    Step();
    EXPECT_FLOAT_EQ(cam->orthographicSize, 900.f);
}

TEST_F(CameraTest, OrthoSizeTweenReachesItsTargetAndDiesWithTheCamera) {
    engine::tween::DOOrthoSize(cam, 400.f, 0.2f);
    // 20 frames at 60 fps are about 0.33 s, longer than the 0.2 s tween, so the size must have
    // arrived exactly at its target.
    Step(20);
    EXPECT_FLOAT_EQ(cam->orthographicSize, 400.f);
    GameObject* other = GameObject::Create("other");
    Camera* second = other->AddComponent<Camera>();
    engine::tween::DOOrthoSize(second, 1.f, 1.f);
    // The one-second tween has just begun, so it is still pending during the five frames that
    // follow the destruction.
    engine::Destroy(other);
    Step(5);  // a tween whose camera is gone must not touch it (the sanitizer build watches)
}

TEST_F(CameraTest, ManipulatorPansByTheTouchFieldAndZoomsBySlider) {
    GameObject* go = GameObject::Create("cam2");
    Camera* c = go->AddComponent<Camera>();
    c->orthographicSize = 1000;
    go->transform()->SetPosition({0, 0, -10});
    auto* field = GameObject::Create("field")->AddComponent<vantor::TouchField>();
    auto* m = go->AddComponent<vantor::CameraManiipulator2D>();
    m->touchField = field;
    Step();
    // At 60 fps, 6 · 10 / 60 = 1 and −12 · 10 / 60 = −2, each applied with the opposite sign.
    // Update is called by hand so that exactly one pan is measured.
    field->TouchDist = {6, -12};
    m->Update();
    // −drag · dt · 10 per axis.
    EXPECT_NEAR(c->transform()->position().x, -1.f, 1e-4f);
    EXPECT_NEAR(c->transform()->position().y, 2.f, 1e-4f);
    m->OnSliderChanged(1.f);
    EXPECT_FLOAT_EQ(c->orthographicSize, 250.f);
    // With panning off, a drag of 60 would otherwise move the camera by 10 units, far outside the
    // tolerance.
    m->PanMode = false;
    field->TouchDist = {60, 60};
    m->Update();
    EXPECT_NEAR(c->transform()->position().x, -1.f, 1e-4f);
    m->ResetCameraView();
    EXPECT_EQ(c->transform()->position(), (Vector3{0, 0, -10}));
    EXPECT_FLOAT_EQ(c->orthographicSize, 1000.f);
    EXPECT_FLOAT_EQ(m->mSliderValue, 0.f);
}

class DragCameraTest : public CameraTest {
protected:
    void SetUp() override {
        // The base setup must come first because it creates the camera and the controller used
        // here.
        CameraTest::SetUp();
        engine::Input::simulateMouseWithTouches = false;
        // Both components read the same fingers; with the controller left on, the measured
        // movement would be the sum of two pans.
        controller->SetEnabled(false);
        drag = cam->gameObject()->AddComponent<vantor::DragCamera>();
        // Lies between the limits this component starts with: its zoom ratio in the fling test is
        // 20, and the pinch test stops just below 20.
        cam->orthographicSize = 10;
        Step();
    }
    vantor::DragCamera* drag = nullptr;
};

TEST_F(DragCameraTest, InitPicksTheMinimumBySizeIndex) {
    // Higher size indices stand for smaller pieces, and the minimum falls with them, so small
    // pieces can be viewed from closer.
    const float expected[] = {1200, 1000, 800, 600, 500, 400};
    for (int i = 0; i < 6; ++i) {
        drag->init(i);
        EXPECT_FLOAT_EQ(drag->minZoom, expected[i]) << i;
    }
}

TEST_F(DragCameraTest, FlingKeepsGoingAfterTheFingerLifts) {
    InputSimulator::TouchDown(1, {270, 480});
    Step();
    InputSimulator::TouchMove(1, {280, 480});
    Step();
    // −delta · maxZoom / minZoom · dt = −10 · 20 / 60.
    EXPECT_NEAR(pos().x, 600 - 200.f / 60.f, 1e-3f);
    // The direction is normalised: a 10-pixel move to the right gives −1, whatever its length.
    EXPECT_FLOAT_EQ(drag->scrollDirection.x, -1.f);
    InputSimulator::TouchUp(1, {280, 480});
    Step();
    // The speed must survive the release, since it carries the camera on during the ten frames
    // without a finger.
    EXPECT_LT(drag->velocity.x, 0.f);
    const float released = pos().x;
    Step(10);
    EXPECT_LT(pos().x, released);
    // Turning panning off has to clear the remaining speed as well; otherwise the fling would
    // resume once panning returns.
    CameraMovement::SetCameraPanning(false);
    Step();
    EXPECT_EQ(drag->velocity, (engine::Vector2{0, 0}));
}

TEST_F(DragCameraTest, PinchClampsJustInsideTheLimitsAndReleaseEasesBack) {
    InputSimulator::TouchDown(1, {200, 480});
    InputSimulator::TouchDown(2, {340, 480});
    Step();
    InputSimulator::TouchMove(1, {250, 480});
    InputSimulator::TouchMove(2, {290, 480});  // 100 px closer: size + 100
    Step();
    // 10 + 100 would be 110, so the size is held 0.001 below the upper limit of 20.
    EXPECT_NEAR(cam->orthographicSize, 20.f - 0.001f, 1e-4f);
    InputSimulator::TouchUp(1, {250, 480});
    InputSimulator::TouchUp(2, {290, 480});
    // Half a second after both fingers lift, the size has eased to 0.3 inside the limit and rests
    // there.
    Step(30);
    EXPECT_NEAR(cam->orthographicSize, 19.7f, 1e-4f);
}

}  // namespace
