#pragma once

#include "engine/core/Prefab.h"
#include "engine/ui/RectTransform.h"

// The flying coins of every reward: three or four copies of `coin` pop up at random points of a
// small disc around `container`'s origin, wait a moment each, fly to `target` and vanish. The
// screens that pay coins (the end of a game, the home screen, the daily reward) all show it.
namespace CoinBurst {

inline constexpr float kDiscRadius = 60.f;

void Spawn(const engine::Prefab* coin, engine::ui::RectTransform* container, engine::ui::RectTransform* target);

}  // namespace CoinBurst
