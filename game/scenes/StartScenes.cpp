/*
 * Registers the two engine scenes the game starts from and the builders of the start-up scene
 * assets. The first scene creates the object that carries GameApp and its ambient sound; the
 * second creates the long-lived objects: the event system, the online services and the application
 * object. Those objects survive scene loads, so the second scene can be loaded again and must not
 * create them twice. The asset builders each make a root with a controller component and a canvas
 * under it.
 */
#include "game/scenes/StartScenes.h"

#include "game/home/LoadImageScript.h"

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIObject.h"
#include "game/resources/AmbientSound.h"
#include "game/scenes/ConsentFormWords.h"
#include "game/scenes/ShellPrefabs.h"
#include "game/scenes/SpriteListPrefabs.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/skin/Icons.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/Skin.h"
#include "game/scenes/skin/TypeScale.h"
#include "game/services/OnlineServices.h"
#include "game/shell/AppStartScene.h"
#include "game/shell/ApplicationApp.h"
#include "game/shell/BackgroundController.h"
#include "game/shell/GameApp.h"
#include "game/shell/MyInputModule.h"
#include "game/shell/WellcomeScene.h"

using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace {

// The screen's gradient behind everything.
void Backdrop(Transform* canvas) {
    // Called before other widgets are added to the canvas, so it is the first sibling and draws
    // behind them.
    ui::Image* bg = UiKit::Image("Background", canvas, Skin::Instance().background());
    ui::RectOf(bg)->Stretch();
}

GameObject* BuildAppStart(Transform* parent) {
    GameObject* root = GameObject::Create("AppStartScene", parent);
    root->AddComponent<AppStartScene>();
    Backdrop(UiKit::SceneCanvas(root->transform())->transform());
    return root;
}

GameObject* BuildWellcome(Transform* parent) {
    GameObject* root = GameObject::Create("WellcomeScene", parent);
    auto* scene = root->AddComponent<WellcomeScene>();
    Transform* canvas = UiKit::SceneCanvas(root->transform())->transform();
    Backdrop(canvas);

    ui::RectTransform* logo = UiKit::Place("Logo", canvas, {0, 120}, {760, 900});
    // One group over the badge, the title and the tagline, so the scene can fade them together.
    // The backdrop is outside it and stays as it is.
    scene->img = logo->gameObject()->AddComponent<ui::CanvasGroup>();
    ui::Image* badge = UiKit::Image("Badge", logo, Skin::Instance().circle(), Palette::surface);
    ui::RectOf(badge)->SetAnchors({0.5f, 1}, {0.5f, 1});
    ui::RectOf(badge)->SetPivot({0.5f, 1});
    // Pinned to the top middle, the badge takes the first 420 of the logo's 900 units.
    ui::RectOf(badge)->SetSizeDelta({420, 420});
    ui::Text* piece = UiKit::Icon("Piece", badge->transform(), Icons::puzzle, {engine::FontFace::Icons, 240},
                                  Palette::primary);
    ui::RectOf(piece)->Stretch();
    ui::Text* title = UiKit::Label("Title", logo, "Jigsaw", TypeScale::display, Palette::textLight);
    // The second inset is from the bottom and the fourth from the top, so the title runs from 470
    // to 650, just under the badge.
    ui::RectOf(title)->Stretch(0, 250, 0, 470);
    ui::Text* tagline = UiKit::Localized(
        UiKit::Label("Tagline", logo, "A picture, piece by piece", TypeScale::body, Palette::textLight),
        "Start_Tagline");
    // Continues where the title ends, from 650 to 750 below the logo's top.
    ui::RectOf(tagline)->Stretch(0, 150, 0, 650);
    return root;
}

GameObject* BuildSceneBackground(Transform* parent) {
    GameObject* root = GameObject::Create("SceneBackground", parent);
    auto* controller = root->AddComponent<BackgroundController>();
    Transform* canvas = UiKit::SceneCanvas(root->transform())->transform();
    // No picture and zero alpha: nothing is seen until the colour is changed through the
    // controller's Background, yet the image already covers the screen.
    ui::Image* dim = UiKit::Image("Background", canvas, nullptr, engine::Color{0, 0, 0, 0});
    ui::RectOf(dim)->Stretch();
    // It stops the pointer from reaching the screen under a popup.
    dim->raycastTarget = true;
    controller->Background = dim;
    return root;
}

// The consent form's words are installed before GameApp exists, so they are in place whenever it
// starts its work. The sound component shares GameApp's object and so its lifetime.
void BuildStart(engine::World&) {
    ConsentFormWords::Install();
    GameObject* go = GameObject::Create("GameApp");
    auto* app = go->AddComponent<GameApp>();
    app->mAmbientSound = go->AddComponent<vantor::AmbientSound>();
}

void BuildJigsaw(engine::World&) {
    // Loaded again (the flow restarted from the top), it finds the run's objects still there.
    if (ApplicationApp::Instance) return;
    // An event system that is already current is kept, so a second one never competes for the same
    // input.
    if (!ui::EventSystem::current()) {
        GameObject* es = GameObject::Create("EventSystem");
        es->AddComponent<MyInputModule>();
        engine::DontDestroyOnLoad(es);
    }
    // Advertising and remote configuration run beside the flow from its first frame.
    OnlineServices::Start();
    GameObject* app = GameObject::Create("ApplicationApp");
    // Keeps the object, and the components added below, across scene loads. That is what the check
    // at the top of this function relies on when the scene is loaded again.
    engine::DontDestroyOnLoad(app);
    app->AddComponent<ApplicationApp>();
    // The one loader of pictures by address, for whatever screen asks (LoadImageScript::instance).
    app->AddComponent<LoadImageScript>();
}

}  // namespace

// The one call that also registers the shell assets and the icon lists. Assets go in before the
// scenes, so they can be found by the time a scene is built.
void StartScenes::Register() {
    ShellPrefabs::Register();
    SpriteListPrefabs::Register();
    engine::Prefab::Register(AppStartScene::kPath, BuildAppStart);
    engine::Prefab::Register(WellcomeScene::kPath, BuildWellcome);
    engine::Prefab::Register("Scenes/SceneBackground", BuildSceneBackground);
    engine::World::RegisterScene(kFirstScene, BuildStart);
    engine::World::RegisterScene(GameApp::kGameScene, BuildJigsaw);
}
