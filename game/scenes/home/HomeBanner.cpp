/*
 * Lays out one tappable card inside a caller's row and hands back its art and button. Positions
 * are fixed offsets from the card's edges, so the pieces fit together by arithmetic; no tap
 * listener is attached here.
 */
#include "game/scenes/home/HomeBanner.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "game/scenes/UiKit.h"
#include "game/scenes/skin/Icons.h"
#include "game/scenes/skin/Palette.h"
#include "game/scenes/skin/Skin.h"
#include "game/scenes/skin/TypeScale.h"

namespace HomeBanner {

namespace ui = engine::ui;
using UiKit::Anchored;
using UiKit::Localized;

Parts Build(engine::Transform* row, const char* name, engine::Color colour, const char* icon, const char* titleKey,
            const char* subtitleKey, float titleRight) {
    Parts parts;
    parts.art = UiKit::Panel(name, row, "card", colour);
    parts.button = parts.art->gameObject()->AddComponent<ui::Button>();
    // The button tints the Image on the panel's first child, so nothing may be inserted ahead of
    // that child.
    parts.button->targetGraphic = parts.art->transform()->GetChild(0)->gameObject()->GetComponent<ui::Image>();
    engine::Transform* art = parts.art->transform();
    ui::Image* disc = UiKit::Image("Disc", art, Skin::Instance().circle(), Palette::Hex(0xFFFFFF, 0.22f));
    // The disc spans 40 to 200 from the left edge, which is why both texts start at 230.
    Anchored(disc->gameObject(), {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {160, 160}, {120, 0});
    disc->raycastTarget = false;
    ui::Text* glyph = UiKit::Icon("Icon", disc->transform(), icon, TypeScale::iconLarge, Palette::textLight);
    ui::RectOf(glyph)->Stretch();
    ui::Text* title =
        UiKit::Label("Title", art, titleKey, TypeScale::heading, Palette::textLight, ui::TextAnchor::MiddleLeft);
    ui::RectOf(title)->Stretch(230, 104, titleRight, 22);
    Localized(title, titleKey);
    ui::Text* subtitle = UiKit::Label("Subtitle", art, subtitleKey, TypeScale::caption, Palette::textLight,
                                      ui::TextAnchor::MiddleLeft);
    // The chevron is 80 wide and centred 70 from the right, so it starts 110 from that edge; the
    // subtitle stops there, as the title does by default.
    ui::RectOf(subtitle)->Stretch(230, 40, 110, 120);
    subtitle->horizontalOverflow = ui::Text::HorizontalWrapMode::Overflow;
    Localized(subtitle, subtitleKey);
    ui::Text* chevron = UiKit::Icon("Go", art, Icons::play, TypeScale::iconSmall, Palette::textLight);
    Anchored(chevron->gameObject(), {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {80, 80}, {-70, 0});
    return parts;
}

}  // namespace HomeBanner
