/*
 * Assembles the classic scene in two stages. Build creates the objects and wires the scene, the
 * jigsaw, the camera and the controls to each other; whatever depends on the picture's size waits
 * for the jigsaw's onBoardReady, which runs Table::Lay. Lay measures the board, asks ClassicLayout
 * for the arrangement, passes the regions to the game and the view to the camera, and draws the
 * backing, frame and table panels to fit. A second listener changes the play button's words as the
 * game changes state.
 */
#include "game/scenes/classic/ClassicSceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIObject.h"
#include "game/classic/ClassicPictures.h"
#include "game/classic/ClassicScene.h"
#include "game/classic/Jigsaw.h"
#include "game/classic/JigsawCamera.h"
#include "game/classic/JigsawUtils.h"
#include "game/classic/TilesGen.h"
#include "game/resources/LanguageTextUI.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/classic/ClassicLayout.h"
#include "game/scenes/skin/Icons.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/TypeScale.h"

using engine::Color;
using engine::GameObject;
using engine::Transform;
namespace ui = engine::ui;

namespace {

using UiKit::Anchored;

// A white rounded rectangle of `size` board units (its edge only, `ring` units wide, when `ring`
// is set), drawn at `texelsPerUnit` and shown at that size: the sprite renderer stretches a
// sprite whole, so the corners are drawn at the size they show at.
std::shared_ptr<engine::Sprite> RoundedRect(engine::Vector2 size, float radius, float ring,
                                            float texelsPerUnit) {
    const int w = std::max(2, static_cast<int>(std::lround(size.x * texelsPerUnit)));
    const int h = std::max(2, static_cast<int>(std::lround(size.y * texelsPerUnit)));
    // The radius is held to half the shorter side, which keeps the lower bound of the clamps below
    // from passing the upper one.
    const float r = std::min({radius * texelsPerUnit, w / 2.f, h / 2.f});
    const float band = ring * texelsPerUnit;
    auto tex = std::make_shared<engine::Texture2D>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The nearest point of the rectangle left after taking the radius off each side. With
            // r = 13, the corner texel's centre (0.5, 0.5) is about 17.7 from (13, 13), so it lies
            // 4.7 outside the edge and gets alpha 0; halfway along a side the first texel is 0.5
            // inside and gets alpha 1.
            const float cx = std::clamp(x + 0.5f, r, w - r), cy = std::clamp(y + 0.5f, r, h - r);
            // Distance inside the rounded edge, in texels.
            const float inside = std::min({r - std::hypot(x + 0.5f - cx, y + 0.5f - cy), x + 0.5f, y + 0.5f,
                                           w - x - 0.5f, h - y - 0.5f});
            float a = std::clamp(inside + 0.5f, 0.f, 1.f);
            // Fades the inside out to leave the ring. The frame's ring of 9 units at 0.5 texels
            // per unit is a band of 4.5: a texel 4.5 deep keeps half its alpha, and from 5 on it
            // is clear.
            if (band > 0) a *= std::clamp(band - inside + 0.5f, 0.f, 1.f);
            tex->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
        }
    tex->Apply();
    // Pixels per unit come from the rounded width, not from `texelsPerUnit`, so the sprite shows
    // at the asked width: 101 units at 0.25 round to 25 texels, and 25 texels at 25 / 101 per unit
    // are 101 units again. The centre pivot matches Cover, which places the sprite by the
    // rectangle's centre.
    return engine::Sprite::Create(tex, {0, 0, float(w), float(h)}, {0.5f, 0.5f}, float(w) / size.x);
}

engine::SpriteRenderer* WorldSprite(const std::string& name, Transform* parent, Color color,
                                    const char* layer, int order) {
    // Comes without a sprite, so there is nothing to see until Cover gives it one.
    auto* r = GameObject::Create(name, parent)->AddComponent<engine::SpriteRenderer>();
    r->color = color;
    r->SetSortingLayerName(layer);
    r->sortingOrder = order;
    return r;
}

// Shows a rounded rectangle over `rect`.
void Cover(engine::SpriteRenderer* r, const engine::Rect& rect, float radius, float ring,
           float texelsPerUnit) {
    // An empty rectangle leaves the renderer as it was, with whatever sprite and position it had.
    if (!r || rect.width <= 0 || rect.height <= 0) return;
    r->sprite = RoundedRect(rect.size(), radius, ring, texelsPerUnit);
    const engine::Vector2 c = rect.center();
    r->transform()->SetLocalPosition({c.x, c.y, 0});
}

// What the table's look needs once the picture's size is known.
struct Table {
    engine::Ref<Jigsaw> jigsaw;
    engine::Ref<JigsawCamera> camera;
    engine::Ref<engine::SpriteRenderer> backing, frame;
    engine::Ref<Transform> panels;

    void Lay() const {
        Jigsaw* game = jigsaw.Get();
        if (!game) return;
        const SplitImage& split = *game->mSplitImage;
        // The size worked out from the tile counts, with the margin on both sides, is the
        // fallback; the base texture's real size replaces it when there is one.
        float bw = float(split.mTilesX * SplitImage::kTileSize + 2 * SplitImage::kMargin);
        float bh = float(split.mTilesY * SplitImage::kTileSize + 2 * SplitImage::kMargin);
        if (split.mBaseTexture) {
            bw = float(split.mBaseTexture->width());
            bh = float(split.mBaseTexture->height());
        }
        const ClassicLayout layout = ClassicLayout::For(bw, bh, std::max(split.PieceCount(), 1));
        game->mRegions = layout.regions;
        if (JigsawCamera* cam = camera.Get()) {
            cam->view = layout.view;
            cam->Fit();
        }
        const float m = float(SplitImage::kMargin);
        const engine::Rect picture{m, m, bw - 2 * m, bh - 2 * m};
        Cover(backing.Get(), picture, 0, 0, 0.05f);
        // The frame's outer edge is 16 units outside the picture and its ring is 9 wide, which
        // leaves 7 units between ring and picture.
        Cover(frame.Get(), {picture.x - 16, picture.y - 16, picture.width + 32, picture.height + 32}, 26, 9,
              0.5f);
        if (Transform* parent = panels.Get()) {
            // The panels of an earlier board go first, so laying the table again does not pile new
            // panels on old ones.
            for (Transform* child : parent->children()) engine::Destroy(child->gameObject());
            int i = 0;
            for (const engine::Rect& t : layout.tables)
                Cover(WorldSprite("Table" + std::to_string(i++), parent, Palette::Hex(0xFFFFFF, 0.10f),
                                  "Background", 0),
                      t, 48, 0, 0.25f);
        }
    }
};

void BuildTopBar(Transform* canvas, ClassicScene* scene) {
    GameObject* bar = ui::CreateUI("TopBar", canvas);
    // Starts 30 below the screen's top and is 170 high, so it ends at 200, inside the 220 that
    // ClassicLayout::kTopBar keeps clear. Change the two together.
    Anchored(bar, {0, 1}, {1, 1}, {0.5f, 1}, {0, 170}, {0, -30});
    ui::Button* back = UiKit::IconButton("Back", bar->transform(), Icons::back, Palette::textDark);
    Anchored(back->gameObject(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {130, 130}, {30, 0});
    scene->btnBack = back;

    // Between the back button and the count, ending well short of the count: a long title shrinks
    // rather than run into them.
    ui::Text* title = UiKit::Label("Title", bar->transform(), "", TypeScale::title, Palette::textLight);
    // On a 1080-wide bar the title runs from 180 to 660 (1080 - 600 = 480 wide), while the count's
    // pill begins at 1080 - 30 - 320 = 730.
    Anchored(title->gameObject(), {0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {-600, 130}, {180, 0});
    title->resizeTextForBestFit = true;
    title->resizeTextMinSize = TypeScale::body.pixelSize;
    title->resizeTextMaxSize = TypeScale::title.pixelSize;
    scene->txtTitle = title;

    ui::Image* pill = UiKit::Panel("InPlace", bar->transform(), "pill", Palette::surface, false);
    Anchored(pill->gameObject(), {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {320, 110}, {-30, 0});
    ui::Text* icon =
        UiKit::Icon("Icon", pill->transform(), Icons::puzzle, TypeScale::iconSmall, Palette::primary);
    // Within the 320-wide pill the icon gets 24 to 84 and the count 96 to 300, so the two never
    // overlap.
    ui::RectOf(icon)->Stretch(24, 0, 236, 0);
    ui::Text* count =
        UiKit::Label("Count", pill->transform(), "0 / 0", TypeScale::heading, Palette::textDark);
    ui::RectOf(count)->Stretch(96, 0, 20, 0);
    count->resizeTextForBestFit = true;
    count->resizeTextMinSize = TypeScale::caption.pixelSize;
    count->resizeTextMaxSize = TypeScale::heading.pixelSize;
    scene->txtInPlace = count;
}

ui::Button* BuildBottom(Transform* canvas, ClassicScene* scene) {
    ui::Button* play = UiKit::TextButton("Play", canvas, "Play", Palette::accent, true);
    // Reaches from 70 to 240 above the bottom edge, inside the 290 that ClassicLayout::kBottomBar
    // keeps clear; the solved badge starts at 270, 30 above the button.
    Anchored(play->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {560, 170}, {0, 70});
    // Looked up while the label is still the button's only text: the play icon added below is a
    // Text too.
    if (ui::Text* label = play->gameObject()->GetComponentInChildren<ui::Text>(true)) {
        ui::RectOf(label)->Stretch(110, 0, 40, 0);
        UiKit::Localized(label, "Button_Play");
    }
    ui::Text* glyph =
        UiKit::Icon("PlayIcon", play->transform(), Icons::play, TypeScale::iconSmall, Palette::textLight);
    Anchored(glyph->gameObject(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {80, 80}, {100, 0});
    glyph->raycastTarget = false;

    ui::Image* badge = UiKit::Panel("Solved", canvas, "pill", Palette::success, false);
    Anchored(badge->gameObject(), {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {560, 120}, {0, 270});
    badge->raycastTarget = false;
    ui::Text* tick =
        UiKit::Icon("Tick", badge->transform(), Icons::check, TypeScale::iconSmall, Palette::textLight);
    Anchored(tick->gameObject(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {80, 80}, {70, 0});
    ui::Text* text =
        UiKit::Label("Text", badge->transform(), "Solved!", TypeScale::button, Palette::textLight);
    ui::RectOf(text)->Stretch(110, 0, 30, 0);
    text->horizontalOverflow = ui::Text::HorizontalWrapMode::Overflow;
    UiKit::Localized(text, "Classic_Solved");
    // Starts hidden; the scene gets the object itself through solvedBadge, so it can show and hide
    // the whole badge.
    badge->gameObject()->SetActive(false);
    scene->solvedBadge = badge->gameObject();
    return play;
}

// The two development views side by side: the board's edges around a 200-unit cell on the left,
// the classic template's around its cell on the right.
GameObject* BuildCurves(engine::World&) {
    GameObject* camObj = GameObject::Create("Main Camera");
    auto* cam = camObj->AddComponent<engine::Camera>();
    cam->backgroundColor = Palette::Hex(0x1E2340);
    camObj->transform()->SetLocalPosition({0, 0, -10});
    auto* fit = camObj->AddComponent<JigsawCamera>();
    fit->mCamera = cam;
    // Shows x from -30 to 420 and y from -40 to 260, which takes in the left cell at 0 to 200 and
    // the right one from 260.
    fit->view = {-30, -40, 450, 300};
    auto* tiles = GameObject::Create("TilesGen")->AddComponent<TilesGen>();
    tiles->ImageFilename = ClassicPictures::PathOf("mosaic");
    tiles->TestTileCurves();
    auto* utils = GameObject::Create("JigsawUtils")->AddComponent<JigsawUtils>();
    utils->transform()->SetLocalPosition({260, 0, 0});
    utils->ImageFilename = ClassicPictures::PathOf("mosaic");
    return camObj;
}

}  // namespace

// Everything is created under the returned root, so it belongs to that one object.
// ClassicScene::requestedPicture is read during the call and has to be set before it.
GameObject* ClassicSceneBuilder::Build(Transform* parent) {
    GameObject* root = GameObject::Create("ClassicScene", parent);
    auto* scene = root->AddComponent<ClassicScene>();

    GameObject* camObj = GameObject::Create("Main Camera", root->transform());
    auto* cam = camObj->AddComponent<engine::Camera>();
    // Half the 1920 reference height: a starting value, until Lay hands the camera the view for
    // the actual picture.
    cam->orthographicSize = 960;
    // The weights add up to 0.8, which gives a blend darker than the plain background. Alpha is
    // set to 1 afterwards, whatever the blend made of it.
    cam->backgroundColor = Palette::backgroundTop * 0.42f + Palette::backgroundBottom * 0.38f;
    cam->backgroundColor.a = 1;
    camObj->transform()->SetLocalPosition({500, 500, -500});
    auto* fit = camObj->AddComponent<JigsawCamera>();
    fit->mCamera = cam;

    GameObject* table = GameObject::Create("Table", root->transform());
    GameObject* panels = GameObject::Create("Panels", table->transform());
    engine::SpriteRenderer* backing =
        WorldSprite("Backing", table->transform(), Palette::Hex(0xFFFFFF, 0.30f), "Board", 0);
    auto* seeThrough =
        GameObject::Create("SeeThrough", table->transform())->AddComponent<engine::SpriteRenderer>();
    // On the Board layer the backing is 0, the picture 1 and the frame 2, so the frame's ring is
    // drawn over both. The table panels are on the Background layer.
    seeThrough->SetSortingLayerName("Board");
    seeThrough->sortingOrder = 1;
    engine::SpriteRenderer* frame =
        WorldSprite("Frame", table->transform(), Palette::Hex(0xFFFFFF, 0.85f), "Board", 2);

    GameObject* tiles = GameObject::Create("Tiles", root->transform());
    GameObject* board = GameObject::Create("Jigsaw", root->transform());
    auto* jigsaw = board->AddComponent<Jigsaw>();
    jigsaw->mImageFilename = ClassicScene::requestedPicture;
    const std::vector<std::string> pictures = ClassicPictures::All();
    // With no pictures at all the fallback name is left unset, since front() on an empty list is
    // undefined.
    if (!pictures.empty()) jigsaw->mFallbackImageFilename = pictures.front();
    jigsaw->mSpriteRenderer = seeThrough;
    jigsaw->TilesParent = tiles->transform();
    // A cool, deep shade under each piece, in the palette's shadow colour.
    auto shadow = std::make_shared<engine::Material>();
    shadow->color = Palette::Hex(0x10142E, 0.55f);
    jigsaw->mShadowMaterial = shadow;
    scene->jigsaw = jigsaw;

    Transform* canvas = UiKit::SceneCanvas(root->transform())->transform();
    BuildTopBar(canvas, scene);
    jigsaw->mPlayButton = BuildBottom(canvas, scene);

    Table parts{jigsaw, fit, backing, frame, panels->transform()};
    jigsaw->onBoardReady.AddListener(jigsaw, [parts] { parts.Lay(); });
    // The play button's words follow the game: a first shuffle, then another round.
    engine::Ref<ui::Button> playRef = jigsaw->mPlayButton;
    jigsaw->onStateEntered.AddListener(jigsaw, [playRef](Jigsaw::GameStates s) {
        ui::Button* play = playRef.Get();
        auto* label =
            play ? play->gameObject()->GetComponentInChildren<vantor::LanguageTextUI>(true) : nullptr;
        if (!label) return;
        // Other states keep the words they find, so the button still says "again" after a win
        // until the next LOADING.
        if (s != Jigsaw::GameStates::LOADING && s != Jigsaw::GameStates::WIN) return;
        label->key = s == Jigsaw::GameStates::WIN ? "Button_Play_Again" : "Button_Play";
        // Changing the key alone does not alter the words on show; this call fetches them for the
        // new key.
        label->initLangue();
    });
    return root;
}

// Nothing is built here. The builders run when a scene is asked for, so the requested picture is
// read at each opening and not at registration.
void ClassicSceneBuilder::Register() {
    engine::Prefab::Register(ClassicScene::kPath, [](Transform* parent) { return Build(parent); });
    engine::World::RegisterScene(kCurvesScene, [](engine::World& world) { BuildCurves(world); });
}
