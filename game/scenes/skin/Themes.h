#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "game/play/ThemeConfig.h"

namespace engine {
class Camera;
class SpriteRenderer;
namespace ui {
class Image;
}
}  // namespace engine
class ExpandPiece;
class GameplayController;

// The play screen's element refs that take the theme (see Themes::ApplyTo). Plain pointers: they
// are only read during the call.
struct ThemedPlayScreen {
    GameplayController* scene = nullptr;
    engine::SpriteRenderer* board = nullptr;  // "Bg", the square under the pieces
    engine::SpriteRenderer* frame = nullptr;  // "Border", the frame round the board
    // UiKit::Panel holders (the object the builder returned), whose art child takes the sprite.
    engine::GameObject* trayPanel = nullptr;
    std::vector<engine::GameObject*> pills;
    // UiKit::IconButton objects: their round face takes the theme's face.
    std::vector<engine::GameObject*> roundButtons;
    // The tray's expand button: its glyph becomes the theme's expand / collapse icon.
    ExpandPiece* expand = nullptr;
    // Takes the theme's backdrop colour, now and at every theme change.
    engine::Camera* camera = nullptr;
    // Images that start in the backdrop colour (the cover hiding the board while it is built).
    std::vector<engine::ui::Image*> backdropImages;
};

// The theme picker Themes::BuildPicker makes: `node` (inactive) holds a small panel with one
// button per theme; button i carries a ThemeSelectedView for theme i, its swatch as the first
// child and its selection mark as the second.
struct ThemePicker {
    engine::GameObject* node = nullptr;
    std::vector<engine::GameObject*> buttons;
};

// The board themes, painted in code at start-up like the skin. Every theme is a list of sprites
// at the same positions (ThemeConfig::lstSpr):
//   0 kBoard       the square under the pieces: world space, pivot at its lower left, sized to the
//                  1200 x 1200 board (its translucency is painted in)
//   1 kTrayPanel   the tray's panel: sliced, with the skin panel's shadow room (Skin::Padding("panel"))
//   2 kExpanded    the expand button's icon while the tray is expanded (collapse)
//   3 kCollapsed   the same icon while it is collapsed (expand to the grid)
//   4 kPill        the top bar's counters: sliced, with the skin pill's room
//   5 kRoundButton the round tool buttons' face, with the skin round button's room
//   6 kBackdrop    a 4 x 4 swatch of the screen's backdrop colour (the camera's background)
//   7 kFrame       the frame round the board: world space, sliced, white-tintable shape in colour
class Themes {
public:
    enum Slot : int {
        kBoard = 0,
        kTrayPanel = 1,
        kExpanded = 2,
        kCollapsed = 3,
        kPill = 4,
        kRoundButton = 5,
        kBackdrop = 6,
        kFrame = 7,
        kSlotCount = 8,
    };
    static constexpr int kCount = 5;

    // Built on first use, then shared: what the gameplay scene's themeConfig holds.
    static const std::vector<ThemeConfig>& All();
    // A fresh set (the same pixels every time).
    static std::vector<ThemeConfig> Build();
    // "Daylight", "Night", "Wood", "Felt", "Paper", by theme index.
    static const std::array<const char*, kCount>& Names();
    // The language key of a theme's shown name ("Theme_Daylight"); empty for an index out of range.
    static std::string NameKey(int theme);

    // Whether every theme has the same number of sprites and none is missing; says what is wrong
    // in `problem` otherwise.
    static bool Consistent(const std::vector<ThemeConfig>& themes, std::string* problem = nullptr);

    // The backdrop colour of a theme (the first theme's for an index out of range).
    static engine::Color BackdropColor(int themeID);

    // Fills the scene's themeConfig (when empty) and puts ThemeLoaders on the screen's elements,
    // following the scene's theme changes from their first frame. Call it after the scene's
    // component is added (it reads the stored theme when it wakes).
    static void ApplyTo(const ThemedPlayScreen& screen);

    // The picker, built inactive under `parent` (a screen canvas): a dimmed backdrop and a panel
    // with a swatch button per theme. Pressing a button calls onSelect with its theme index; the
    // backdrop and the close button call onClose.
    static ThemePicker BuildPicker(engine::Transform* parent, std::function<void(int)> onSelect,
                                   std::function<void()> onClose);
};
