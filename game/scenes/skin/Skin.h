#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Sprite.h"

// The transparent room a skin sprite keeps around its visible shape for the baked shadow, in
// texture pixels. A layout that wants the visible panel to fill a rectangle grows the image by
// this much.
struct SkinInsets {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool operator==(const SkinInsets&) const = default;
};

// One generated sprite of the skin.
struct SkinSprite {
    std::shared_ptr<engine::Sprite> sprite;
    SkinInsets padding;
};

// The game's generated UI look: every sprite by name, built once (Instance) by SkinFactory.
// Sliced sprites carry their nine-slice border; white ones are meant to be tinted by the
// image's colour (Palette), the coloured ones (coin, badges, background) are drawn in white.
class Skin {
public:
    static constexpr float kPixelsPerUnit = 100.f;

    // Built by SkinFactory on first use, then shared.
    static const Skin& Instance();
    // Makes every sprite of the instance loadable as a Sprite resource at "Skin/" + name.
    static void RegisterResources();

    void Add(const std::string& name, SkinSprite entry);

    // Null when the skin has no such sprite.
    std::shared_ptr<engine::Sprite> Get(const std::string& name) const;
    SkinInsets Padding(const std::string& name) const;
    bool Has(const std::string& name) const { return index_.count(name) != 0; }
    // In the order they were added.
    const std::vector<std::string>& names() const { return names_; }

    // The Image.pixelsPerUnitMultiplier that draws a sliced sprite with its visible shape
    // `height` canvas units tall, corners scaled with it (a pill stays a pill); the image then
    // needs a rectangle of the sprite's texture height divided by the multiplier.
    float SliceMultiplierForHeight(const std::string& name, float height) const;

    // 1 x 1 white: flat fills, dimming overlays, lines.
    std::shared_ptr<engine::Sprite> white() const { return Get("white"); }
    // Screen background: the palette's vertical gradient (stretch it over the screen).
    std::shared_ptr<engine::Sprite> background() const { return Get("gradient_bg"); }
    // Popups and panels: white, rounded, soft shadow (sliced).
    std::shared_ptr<engine::Sprite> panel() const { return Get("panel"); }
    // Smaller rounded card with a light shadow: tiles, list rows (sliced).
    std::shared_ptr<engine::Sprite> card() const { return Get("card"); }
    // The card's shape without shadow: a mask that rounds picture thumbnails (sliced).
    std::shared_ptr<engine::Sprite> cardMask() const { return Get("card_mask"); }
    // Rounded-rectangle button with a darker lip, highlight and shadow; tint it (sliced).
    std::shared_ptr<engine::Sprite> button() const { return Get("button"); }
    // The same button as a pill (sliced horizontally).
    std::shared_ptr<engine::Sprite> buttonPill() const { return Get("button_pill"); }
    // Round icon button (back, settings).
    std::shared_ptr<engine::Sprite> buttonRound() const { return Get("button_round"); }
    std::shared_ptr<engine::Sprite> circle() const { return Get("circle"); }
    std::shared_ptr<engine::Sprite> ring() const { return Get("ring"); }
    // Flat pill: chips, counters, switch tracks (sliced).
    std::shared_ptr<engine::Sprite> pill() const { return Get("pill"); }
    // White disc with a shadow: switch knobs, carousel dots.
    std::shared_ptr<engine::Sprite> knob() const { return Get("knob"); }
    // Soft round shadow blob to put under things that float.
    std::shared_ptr<engine::Sprite> shadow() const { return Get("shadow"); }
    std::shared_ptr<engine::Sprite> coin() const { return Get("coin"); }
    // The coin drawn for text-sized use (beside a number).
    std::shared_ptr<engine::Sprite> coinSmall() const { return Get("coin_small"); }
    std::shared_ptr<engine::Sprite> tickBadge() const { return Get("badge_tick"); }
    std::shared_ptr<engine::Sprite> lockBadge() const { return Get("badge_lock"); }
    // The "NEW" ribbon with the word drawn in.
    std::shared_ptr<engine::Sprite> newBadge() const { return Get("badge_new"); }
    // The same ribbon without a word, for a Text on top (sliced).
    std::shared_ptr<engine::Sprite> newBadgeBlank() const { return Get("badge_new_blank"); }
    std::shared_ptr<engine::Sprite> progressTrack() const { return Get("progress_track"); }
    std::shared_ptr<engine::Sprite> progressFill() const { return Get("progress_fill"); }

private:
    std::vector<std::string> names_;
    std::vector<SkinSprite> entries_;
    std::unordered_map<std::string, size_t> index_;
};
