/*
 * Builds the visuals of ads out of UI objects and holds the house ad copy. Box and Label are the
 * two primitives: Button, BrandMark, AdBadge and TestAdLabel each put a Label inside a Box, while
 * TextLines makes Labels and positions them with Place. The class keeps no reference to what it
 * creates, so callers work with the returned pointer or the parent they passed in.
 */
#include "sdk/ads/AdArt.h"

#include "engine/ui/Image.h"
#include "engine/ui/UIObject.h"

namespace sdk::ads {

namespace ui = engine::ui;

const std::vector<AdCreative>& AdCreative::HouseAds() {
    // Made once, on the first call, and alive until exit, so callers may keep references into it.
    // Entries are filled by position, so their values must follow AdCreative's field order, ending
    // with brandColor and paleColor.
    static const std::vector<AdCreative> ads = {
        {"Tidewater Tea",
         "T",
         "Slow mornings, bright days.",
         "Loose-leaf teas from small gardens, packed the week they are picked.",
         "Shop now",
         {0.07f, 0.45f, 0.43f, 1},
         {0.88f, 0.96f, 0.95f, 1}},
        {"Northwind Maps",
         "N",
         "Every trail, even offline.",
         "Download whole regions and find your way where there is no signal.",
         "Install",
         {0.15f, 0.35f, 0.72f, 1},
         {0.9f, 0.93f, 0.99f, 1}},
        {"Cinder & Crumb",
         "C",
         "Bread worth waking up for.",
         "Order tonight and collect it warm from the oven tomorrow morning.",
         "Order",
         {0.74f, 0.34f, 0.2f, 1},
         {0.99f, 0.93f, 0.89f, 1}},
        {"Quillo Notes",
         "Q",
         "Your ideas, in one quiet place.",
         "Notes that follow you from phone to laptop, without the clutter.",
         "Try it free",
         {0.42f, 0.27f, 0.66f, 1},
         {0.95f, 0.92f, 0.99f, 1}},
    };
    return ads;
}

void AdArt::Place(engine::GameObject* go, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                  engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size) {
    ui::RectTransform* rect = ui::RectOf(go);
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    // The size delta is added to the span between the anchors, so it is the full size only on an
    // axis where both anchors meet.
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
}

engine::GameObject* AdArt::Box(const char* name, engine::Transform* parent, engine::Color color,
                               bool raycast) {
    engine::GameObject* go = ui::CreateUI(name, parent);
    auto* image = go->AddComponent<ui::Image>();
    image->color = color;
    image->raycastTarget = raycast;
    return go;
}

void AdArt::TextLines(engine::Transform* parent, float anchorY, float inset,
                      std::initializer_list<TextLine> lines) {
    for (const TextLine& line : lines) {
        ui::Text* text = Label(line.name, parent, line.text, line.size, line.color,
                               ui::TextAnchor::UpperCenter, line.bold);
        // Anchors at 0 and 1 across make the width the parent's less inset: 32 in a parent 320
        // wide leaves 288, centred by the 0.5 pivot. Both anchors share anchorY, so line.height is
        // the real height, and the pivot's 1 makes line.top position the label's upper edge.
        Place(text->gameObject(), {0, anchorY}, {1, anchorY}, {0.5f, 1}, {0, line.top},
              {-inset, line.height});
    }
}

ui::Text* AdArt::Label(const char* name, engine::Transform* parent, const std::string& text, int size,
                       engine::Color color, ui::TextAnchor alignment, bool bold) {
    engine::GameObject* go = ui::CreateUI(name, parent);
    auto* label = go->AddComponent<ui::Text>();
    label->text = text;
    label->fontSize = size;
    label->fontStyle = bold ? ui::Text::FontStyle::Bold : ui::Text::FontStyle::Normal;
    label->color = color;
    label->alignment = alignment;
    // Copy is shown as written, markup included, and the label is no pointer target, so a press
    // goes to what lies behind it, such as a Button's box.
    label->supportRichText = false;
    label->raycastTarget = false;
    return label;
}

ui::Button* AdArt::Button(const char* name, engine::Transform* parent, const std::string& label, int size,
                          engine::Color background, engine::Color ink) {
    engine::GameObject* go = Box(name, parent, background, true);
    auto* button = go->AddComponent<ui::Button>();
    // Box has already added this Image, which serves as the button's graphic and, with raycast on,
    // catches its presses.
    button->targetGraphic = go->GetComponent<ui::Image>();
    ui::Text* text = Label("Label", go->transform(), label, size, ink, ui::TextAnchor::MiddleCenter, true);
    ui::RectOf(text)->Stretch(8, 0, 8, 0);
    return button;
}

engine::GameObject* AdArt::BrandMark(engine::Transform* parent, const std::string& letter,
                                     engine::Color background, engine::Color ink, int fontSize) {
    engine::GameObject* mark = Box("BrandMark", parent, background);
    // The mark takes the parent's whole rectangle, so it is square only if the parent is.
    ui::RectOf(mark)->Stretch();
    ui::Text* text =
        Label("Letter", mark->transform(), letter, fontSize, ink, ui::TextAnchor::MiddleCenter, true);
    ui::RectOf(text)->Stretch();
    return mark;
}

// Only the label inside is stretched; the badge's own rectangle is left for the caller to set, for
// instance with Place.
engine::GameObject* AdArt::AdBadge(engine::Transform* parent, int fontSize) {
    engine::GameObject* badge = Box("AdBadge", parent, {0.98f, 0.77f, 0.18f, 1});
    ui::Text* text =
        Label("Label", badge->transform(), "Ad", fontSize, kInk, ui::TextAnchor::MiddleCenter, true);
    ui::RectOf(text)->Stretch();
    return badge;
}

// As with AdBadge, the caller sets the rectangle. The alpha of 0.65 lets the ad show through the
// black.
engine::GameObject* AdArt::TestAdLabel(engine::Transform* parent, int fontSize) {
    engine::GameObject* label = Box("TestAdLabel", parent, {0, 0, 0, 0.65f});
    ui::Text* text =
        Label("Label", label->transform(), "Test Ad", fontSize, kPaper, ui::TextAnchor::MiddleCenter, true);
    ui::RectOf(text)->Stretch();
    return label;
}

}  // namespace sdk::ads
