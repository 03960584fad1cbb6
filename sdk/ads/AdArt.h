#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

namespace sdk::ads {

// One of the network's own house ads: what its banner, pages and videos show.
struct AdCreative {
    std::string brand;
    std::string mark;  // the letter on the brand mark
    std::string headline;
    std::string body;
    std::string callToAction;
    engine::Color brandColor;
    engine::Color paleColor;  // the brand's light tint, for backgrounds

    static const std::vector<AdCreative>& HouseAds();
};

// The building blocks of the ad pages, drawn with plain UI: an Image with no sprite is a
// rectangle of its colour. Sizes are canvas units of the services' overlay.
class AdArt {
public:
    static constexpr engine::Color kInk{0.13f, 0.15f, 0.2f, 1};
    static constexpr engine::Color kMuted{0.38f, 0.4f, 0.45f, 1};
    static constexpr engine::Color kPaper{1, 1, 1, 1};

    // Sets the rectangle of `go`: anchors, pivot, anchored position and size delta.
    static void Place(engine::GameObject* go, engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                      engine::Vector2 pivot, engine::Vector2 position, engine::Vector2 size);
    // A rectangle of `color`; with `raycast` it catches the pointer (and stops it).
    static engine::GameObject* Box(const char* name, engine::Transform* parent, engine::Color color,
                                   bool raycast = false);
    static engine::ui::Text* Label(const char* name, engine::Transform* parent, const std::string& text,
                                   int size, engine::Color color, engine::ui::TextAnchor alignment,
                                   bool bold = false);
    // One line of an ad's copy: a label across its parent, its top `top` below the anchor line.
    struct TextLine {
        const char* name;
        const std::string& text;
        int size;
        bool bold;
        engine::Color color;
        float top;
        float height;
    };
    // The lines, each spanning the parent's width less `inset`, hung from the anchor line at
    // `anchorY` (0 bottom, 1 top).
    static void TextLines(engine::Transform* parent, float anchorY, float inset,
                          std::initializer_list<TextLine> lines);
    // A coloured button with a centred label (its child "Label").
    static engine::ui::Button* Button(const char* name, engine::Transform* parent, const std::string& label,
                                      int size, engine::Color background, engine::Color ink);
    // A brand's letter on a square of colour, filling `parent`.
    static engine::GameObject* BrandMark(engine::Transform* parent, const std::string& letter,
                                         engine::Color background, engine::Color ink, int fontSize);
    // The small "Ad" badge every ad carries.
    static engine::GameObject* AdBadge(engine::Transform* parent, int fontSize);
    // The "Test Ad" label of ads served to a test device.
    static engine::GameObject* TestAdLabel(engine::Transform* parent, int fontSize);
};

}  // namespace sdk::ads
