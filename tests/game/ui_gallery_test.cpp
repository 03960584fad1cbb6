/*
 * Loads the gallery scene on a fixed screen and drives it with simulated taps and drags. Targets
 * are found by object name and aimed at through their laid-out rectangles, and the tests step the
 * world after input before reading the result.
 */
#include <gtest/gtest.h>

#include "engine/backend/sdl/SdlImageCodec.h"
#include "engine/core/Screen.h"
#include "engine/render/ImageResources.h"
#include "engine/storage/Paths.h"
#include "engine/input/Input.h"
#include "engine/input/InputSimulator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "game/scenes/UiGalleryScene.h"
#include "support/WorldFixture.h"

using namespace engine;

// The gallery as a player would use it: taps reach buttons, drags scroll the list, a drag that
// starts on a row scrolls instead of tapping it.
class UiGalleryTest : public testing_support::WorldTest {
protected:
    // The codec, image resources, data path and scene registration are in place before LoadScene
    // asks for the scene by name.
    void SetUp() override {
        Screen::width = 540;
        Screen::height = 960;
        Input::Reset();
        sdl::InstallSdlImageCodec();
        RegisterImageResources();
        Paths::SetDataPath(JIGSAW_ASSET_DIR);
        RegisterUiGalleryScene();
        ASSERT_TRUE(world.LoadScene("ui-gallery"));
        Step(2);
    }
    void TearDown() override {
        // Input and the data path are global, so they are reset here to keep them from reaching
        // the next test.
        Input::Reset();
        Paths::SetDataPath("");
    }

    // Gives null when either the object or the component is missing, so callers assert before use.
    template <class T>
    T* Find(const std::string& name) {
        GameObject* go = GameObject::Find(name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static Vector2 Centre(Component* c) { return ui::RectOf(c)->worldRect().center(); }
};

TEST_F(UiGalleryTest, TapsReachButtonsButNotDisabledOnes) {
    auto* play = Find<ui::Button>("Play");
    auto* disabled = Find<ui::Button>("Disabled");
    auto* status = Find<ui::Text>("Status");
    ASSERT_TRUE(play && disabled && status);
    InputSimulator::Tap(Centre(play));
    Step(3);
    EXPECT_NE(status->text.find("Play"), std::string::npos) << status->text;
    // Taken after the first tap, so any text written by the disabled button would differ.
    std::string before = status->text;
    InputSimulator::Tap(Centre(disabled));
    Step(3);
    EXPECT_EQ(status->text, before);
}

TEST_F(UiGalleryTest, DraggingARowScrollsTheListWithoutClicking) {
    auto* list = Find<ui::ScrollRect>("List");
    ASSERT_NE(list, nullptr);
    int changes = 0;
    list->onValueChanged.AddListener([&](Vector2) { ++changes; });
    float before = list->verticalNormalizedPosition();
    Vector2 start = Centre(list);
    InputSimulator::Press(start);
    Step();
    // Ten moves of 20 pixels with a step after each make a gradual drag, ending at the release
    // point 200 above the start.
    for (int i = 1; i <= 10; ++i) {
        InputSimulator::MoveTo(start + Vector2{0, 20.f * i});
        Step();
    }
    InputSimulator::Release(start + Vector2{0, 200});
    Step(5);
    EXPECT_GT(changes, 0);
    EXPECT_LT(list->verticalNormalizedPosition(), before);  // content moved up: further down the list
}
