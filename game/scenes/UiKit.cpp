/*
 * Puts engine UI components together into ready controls and hands back the one component the
 * caller goes on to configure. Panel is the base of the buttons and the tab: it makes a clear
 * holder that takes the pointer and hangs the drawn art under it as child 0, which those controls
 * fetch again as their target graphic. Label and Icon supply words and glyphs with raycasts off,
 * so a tap reaches the control behind them. Both list builders go through one ScrollView that
 * differs only by axis. Objects are drawn in the order they are created under a parent, so the
 * order of calls matters.
 */
#include "game/scenes/UiKit.h"

#include "game/resources/LanguageTextUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/UIObject.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/Skin.h"
#include "game/scenes/skin/TypeScale.h"

namespace UiKit {

using engine::Color;
using engine::GameObject;

// Leaves the anchors and pivot as CreateUI sets them; a caller that changes the anchors afterwards
// has to set the position again, as CheckToggle does.
ui::RectTransform* Place(const std::string& name, Transform* parent, Vector2 position, Vector2 size) {
    GameObject* go = ui::CreateUI(name, parent);
    auto* rt = ui::RectOf(go);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

ui::RectTransform* Anchored(GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size,
                            Vector2 position) {
    auto* rt = ui::RectOf(go);
    // Anchors come first because size and position are measured against them. Where the two
    // anchors of an axis coincide, the size is a plain length; where they span the parent, it is
    // added to the span, so -600 in a 1080-wide parent leaves 480.
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// Returns the text it was given, so the call can wrap a Label call directly. The key belongs to
// the added component; the text's present string is not touched here.
ui::Text* Localized(ui::Text* text, const std::string& key) {
    text->gameObject()->AddComponent<vantor::LanguageTextUI>(key);
    return text;
}

ui::Canvas* ScreenCanvas(const std::string& name, int sortingOrder) {
    GameObject* go = ui::CreateUI(name);
    auto* canvas = go->AddComponent<ui::Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = go->AddComponent<ui::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    // 0.5 gives width and height equal weight when the screen's proportions differ from the
    // reference.
    scaler->matchWidthOrHeight = 0.5f;
    // Runs after the scaler's values are set, so this first layout already uses the reference
    // resolution.
    canvas->ForceUpdateLayout();
    return canvas;
}

ui::Canvas* SceneCanvas(Transform* sceneRoot) {
    GameObject* go = ui::CreateUI("Canvas", sceneRoot);
    auto* canvas = go->AddComponent<ui::Canvas>();
    auto* scaler = go->AddComponent<ui::CanvasScaler>();
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    go->AddComponent<ui::GraphicRaycaster>();
    return canvas;
}

ui::Image* Image(const std::string& name, Transform* parent, std::shared_ptr<engine::Sprite> sprite, Color color) {
    GameObject* go = ui::CreateUI(name, parent);
    auto* img = go->AddComponent<ui::Image>();
    // The sprite may be null: the classic chooser creates its pictures that way and fills them in
    // when it opens.
    img->sprite = std::move(sprite);
    img->color = color;
    return img;
}

// Returns the clear image on the holder, not the art. Turning off its raycastTarget makes the
// panel ignore the pointer, but setting its colour or sprite would not change the visible shape;
// that one is child 0. With `stretch` false the holder keeps its initial rectangle until the
// caller sizes it.
ui::Image* Panel(const std::string& name, Transform* parent, const std::string& skinSprite, Color color,
                 bool stretch) {
    const Skin& skin = Skin::Instance();
    // The visible shape fills the given rectangle; the shadow room is outside it.
    GameObject* holder = ui::CreateUI(name, parent);
    if (stretch) ui::RectOf(holder)->Stretch();
    // Created before anything else goes into the holder, which makes it child 0. TextButton,
    // IconButton and TabToggle depend on that position.
    auto* img = Image(name + "_art", holder->transform(), skin.Get(skinSprite), color);
    img->type = ui::Image::Type::Sliced;
    img->raycastTarget = false;
    SkinInsets pad = skin.Padding(skinSprite);
    // Negative insets push the art out past the holder: a left padding of 10 puts the art's left
    // edge 10 units outside it, so the shadow lies in the overhang and the shape itself meets the
    // holder's edges.
    ui::RectOf(img)->Stretch(-pad.left, -pad.bottom, -pad.right, -pad.top);
    // The holder catches the pointer over the visible shape.
    auto* hit = holder->AddComponent<ui::Image>();
    hit->color = Color::clear();
    return hit;
}

ui::Text* Label(const std::string& name, Transform* parent, const std::string& text, engine::TextStyle style,
                Color color, ui::TextAnchor alignment) {
    GameObject* go = ui::CreateUI(name, parent);
    auto* t = go->AddComponent<ui::Text>();
    t->text = text;
    t->fontSize = style.pixelSize;
    // Any face but Bold becomes Normal here, the icon face included; Icon picks its font
    // separately afterwards.
    t->fontStyle = style.face == engine::FontFace::Bold ? ui::Text::FontStyle::Bold : ui::Text::FontStyle::Normal;
    t->color = color;
    t->alignment = alignment;
    t->raycastTarget = false;
    // Fills the parent by default. Callers that need room for an icon call Stretch or Anchored
    // again on the returned text.
    ui::RectOf(go)->Stretch();
    return t;
}

ui::Text* Icon(const std::string& name, Transform* parent, const char* glyph, engine::TextStyle style, Color color) {
    ui::Text* t = Label(name, parent, glyph, style, color);
    t->font = engine::FontFace::Icons;
    // Lets a glyph wider than its rectangle still be drawn on its one line.
    t->horizontalOverflow = ui::Text::HorizontalWrapMode::Overflow;
    return t;
}

ui::Button* TextButton(const std::string& name, Transform* parent, const std::string& label, Color color, bool pill) {
    ui::Image* art = Panel(name, parent, pill ? "button_pill" : "button", color, false);
    GameObject* go = art->gameObject();
    auto* button = go->AddComponent<ui::Button>();
    // The button sits on the clear holder and takes the click there, so the art has to be named as
    // the target graphic for a press to be visible.
    button->targetGraphic = art->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>();
    Label(name + "_label", go->transform(), label, TypeScale::button, Palette::textLight);
    return button;
}

ui::Button* IconButton(const std::string& name, Transform* parent, const char* glyph, Color glyphColor) {
    ui::Image* art = Panel(name, parent, "button_round", Color::white(), false);
    GameObject* go = art->gameObject();
    auto* button = go->AddComponent<ui::Button>();
    button->targetGraphic = art->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>();
    Icon(name + "_icon", go->transform(), glyph, TypeScale::icon, glyphColor);
    return button;
}

ui::Toggle* TabToggle(const std::string& name, Transform* parent, const std::string& label) {
    ui::Image* track = Panel(name, parent, "pill", Palette::surfaceAlt, false);
    GameObject* go = track->gameObject();
    // The lit pill, shown when on.
    ui::Image* on = Panel(name + "_on", go->transform(), "pill", Palette::primary);
    auto* toggle = go->AddComponent<ui::Toggle>();
    toggle->targetGraphic = track->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>();
    // Only the art of the lit pill is switched by the toggle. The pill is created after the
    // track's art and before the label, so it covers the first and stays under the second.
    toggle->graphic = on->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>();
    Label(name + "_label", go->transform(), label, TypeScale::caption, Palette::textDark);
    return toggle;
}

ui::Toggle* CheckToggle(const std::string& name, Transform* parent, const std::string& label) {
    GameObject* go = ui::CreateUI(name, parent);
    // The clear image spans the whole row, so a tap on the words counts as well as one on the box.
    auto* hit = go->AddComponent<ui::Image>();
    hit->color = Color::clear();
    auto* box = Place(name + "_box", go->transform(), {0, 0}, {72, 72});
    box->SetAnchors({0, 0.5f}, {0, 0.5f});
    // Moving the anchors to the left edge changes what the position is measured from. With a
    // 72-unit box, a centre at 36 puts its left side flush with the row's edge (36 - 72 / 2 = 0);
    // the label's inset of 100 then leaves a gap of 28.
    box->SetAnchoredPosition({36, 0});
    Panel(name + "_frame", box, "card", Color::white());
    ui::Image* tick = Image(name + "_tick", box, Skin::Instance().tickBadge());
    ui::RectOf(tick)->Stretch(6, 6, 6, 6);
    auto* toggle = go->AddComponent<ui::Toggle>();
    toggle->targetGraphic = hit;
    toggle->graphic = tick;
    ui::Text* text = Label(name + "_label", go->transform(), label, TypeScale::body, Palette::textDark,
                           ui::TextAnchor::MiddleLeft);
    ui::RectOf(text)->Stretch(100, 0, 0, 0);
    return toggle;
}

// The bar's own object is the parent of the returned fill, so that parent is what a caller sizes
// and places.
ui::Image* ProgressBar(const std::string& name, Transform* parent, Color fillColor) {
    const Skin& skin = Skin::Instance();
    GameObject* go = ui::CreateUI(name, parent);
    ui::Image* track = Image(name + "_track", go->transform(), skin.progressTrack(), Palette::surfaceAlt);
    track->type = ui::Image::Type::Sliced;
    ui::RectOf(track)->Stretch();
    ui::Image* fill = Image(name + "_fill", go->transform(), skin.progressFill(), fillColor);
    fill->type = ui::Image::Type::Filled;
    fill->fillMethod = ui::Image::FillMethod::Horizontal;
    fill->fillAmount = 0.5f;
    // An inset of 6 on each side leaves the track showing as a rim around the fill.
    ui::RectOf(fill)->Stretch(6, 6, 6, 6);
    return fill;
}

namespace {
ui::ScrollRect* ScrollView(const std::string& name, Transform* parent, bool vertical, float spacing) {
    GameObject* go = ui::CreateUI(name, parent);
    // A clear image behind the rows gives drags something to hit in the gaps between them.
    auto* hit = go->AddComponent<ui::Image>();
    hit->color = Color::clear();
    GameObject* viewport = ui::CreateUI(name + "_viewport", go->transform());
    ui::RectOf(viewport)->Stretch();
    viewport->AddComponent<ui::RectMask2D>();
    GameObject* content = ui::CreateUI(name + "_content", viewport->transform());
    auto* crt = ui::RectOf(content);
    auto* scroll = go->AddComponent<ui::ScrollRect>();
    scroll->viewport = ui::RectOf(viewport);
    scroll->content = crt;
    scroll->horizontal = !vertical;
    scroll->vertical = vertical;
    auto* fitter = content->AddComponent<ui::ContentSizeFitter>();
    if (vertical) {
        // Pinned to the viewport's top edge across its full width, with the pivot on that edge, so
        // the content grows downwards as rows are added. Three rows of 100 with a spacing of 20
        // come to 24 + 300 + 40 + 24 = 388 units.
        crt->SetAnchors({0, 1}, {1, 1});
        crt->SetPivot({0.5f, 1});
        crt->SetSizeDelta({0, 0});
        crt->SetAnchoredPosition({0, 0});
        auto* layout = content->AddComponent<ui::VerticalLayoutGroup>();
        layout->spacing = spacing;
        layout->childForceExpandHeight = false;
        // Rows keep the heights they set themselves, so a row has to be given a size of its own.
        layout->childControlHeight = false;
        layout->padding = {24, 24, 24, 24};
        fitter->verticalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    } else {
        // The same arrangement turned on its side: pinned to the left edge over the full height,
        // growing to the right.
        crt->SetAnchors({0, 0}, {0, 1});
        crt->SetPivot({0, 0.5f});
        crt->SetSizeDelta({0, 0});
        crt->SetAnchoredPosition({0, 0});
        auto* layout = content->AddComponent<ui::HorizontalLayoutGroup>();
        layout->spacing = spacing;
        layout->childForceExpandWidth = false;
        layout->childControlWidth = false;
        layout->padding = {24, 24, 12, 12};
        fitter->horizontalFit = ui::ContentSizeFitter::FitMode::PreferredSize;
    }
    return scroll;
}
}  // namespace

ui::ScrollRect* VerticalList(const std::string& name, Transform* parent, float spacing) {
    return ScrollView(name, parent, true, spacing);
}

ui::ScrollRect* HorizontalStrip(const std::string& name, Transform* parent, float spacing) {
    return ScrollView(name, parent, false, spacing);
}

}  // namespace UiKit
