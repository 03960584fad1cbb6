#pragma once

namespace engine {
class Transform;
}  // namespace engine

class SelectImageScene;

// The home screen's panels beyond the library and the preview: the calendar and collections tabs,
// my puzzles, the category, collection and mystery panels, the saved-puzzle tile, the daily
// reward, settings and trophies in the top bar, and the first-run tutorial.
namespace HomePanels {

// The home screen's bars, in reference units; the pages fill what lies between them.
inline constexpr float kTopBarHeight = 190.f;
inline constexpr float kTabBarHeight = 200.f;

// `pages` holds the sliding pages, `canvas` the popups above them, `topBar` the wallet and the
// settings buttons.
void Build(SelectImageScene* scene, engine::Transform* pages, engine::Transform* canvas, engine::Transform* topBar);

}  // namespace HomePanels
