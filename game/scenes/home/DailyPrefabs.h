#pragma once

namespace engine {
class Transform;
}  // namespace engine

class DailyPannel;
class DailyReward;
class SelectImageScene;

// The layouts of the daily picture's calendar and of the daily reward popup, wired to the home
// screen that shows them.
namespace DailyPrefabs {

// The calendar filling `parent` (a tab panel): a scrolling list with a title, today's picture
// large, a line under it, then the months (this one first), each a header that folds its days
// and a grid of day tiles, latest first. It builds its days the first time it shows.
DailyPannel* BuildDailyPanel(engine::Transform* parent, SelectImageScene* scene);

// The reward popup over `parent`, inactive until the scene shows it: a dimmed backdrop, the
// dialog (a gift, the reward, "Claim" and "Claim x3" for a video), and beside the popup the layer
// its coins fly in, towards the scene's `target`.
DailyReward* BuildDailyReward(engine::Transform* parent, SelectImageScene* scene);

}  // namespace DailyPrefabs
