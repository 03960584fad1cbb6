#pragma once

#include <memory>
#include <string>

#include "engine/core/Color.h"
#include "engine/render/TextRasterizer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/Toggle.h"

// Builders for the game's skinned controls, so every screen puts together the same buttons,
// panels and lists the same way. Sizes are in units of the 1080 x 1920 reference layout.
namespace UiKit {

using engine::Transform;
using engine::Vector2;
namespace ui = engine::ui;

// A UI object placed by its centre at `position` from its parent's centre.
ui::RectTransform* Place(const std::string& name, Transform* parent, Vector2 position, Vector2 size);

// Anchors, pivot, size and anchored position of a UI object in one call.
ui::RectTransform* Anchored(engine::GameObject* go, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size,
                            Vector2 position = {});
// Tags a text with a language key: it shows the key's text in the player's language, and
// follows a change of language.
ui::Text* Localized(ui::Text* text, const std::string& key);

// The screen-covering root: a canvas scaled to the reference layout, on the scenes' canvas layer.
ui::Canvas* ScreenCanvas(const std::string& name, int sortingOrder = 0);
// The "Canvas" child of a scene's root (what BaseScene finds): a screen canvas scaled to the
// reference layout, with the raycaster the transition effects switch off while they animate.
ui::Canvas* SceneCanvas(Transform* sceneRoot);

ui::Image* Image(const std::string& name, Transform* parent, std::shared_ptr<engine::Sprite> sprite,
                 engine::Color color = engine::Color::white());
// A sliced image whose visible shape fills its rectangle (the baked shadow spills outside). It
// covers its parent unless `stretch` is false (then size and place it yourself).
ui::Image* Panel(const std::string& name, Transform* parent, const std::string& skinSprite,
                 engine::Color color = engine::Color::white(), bool stretch = true);
ui::Text* Label(const std::string& name, Transform* parent, const std::string& text, engine::TextStyle style,
                engine::Color color, ui::TextAnchor alignment = ui::TextAnchor::MiddleCenter);
// A Font Awesome glyph.
ui::Text* Icon(const std::string& name, Transform* parent, const char* glyph, engine::TextStyle style,
               engine::Color color);

// A tinted rounded button with a centred label.
ui::Button* TextButton(const std::string& name, Transform* parent, const std::string& label, engine::Color color,
                       bool pill = false);
// A round white button with a glyph.
ui::Button* IconButton(const std::string& name, Transform* parent, const char* glyph, engine::Color glyphColor);

// A pill tab that lights up when on.
ui::Toggle* TabToggle(const std::string& name, Transform* parent, const std::string& label);
// A rounded checkbox with a tick.
ui::Toggle* CheckToggle(const std::string& name, Transform* parent, const std::string& label);

// A progress bar: track and fill; returns the fill (set its fillAmount).
ui::Image* ProgressBar(const std::string& name, Transform* parent, engine::Color fillColor);

// A clipped vertical list: the scroll view with a viewport, and a content that grows with its
// rows (vertical layout, fitted to its children).
ui::ScrollRect* VerticalList(const std::string& name, Transform* parent, float spacing);
// A clipped horizontal strip.
ui::ScrollRect* HorizontalStrip(const std::string& name, Transform* parent, float spacing);

}  // namespace UiKit
