/*
 * Gives each coin a sequence of its own that grows it, waits, flies it to the target and destroys
 * it. Nothing is handed back, so a caller cannot stop or await a burst through this code.
 */
#include "game/shell/CoinBurst.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/Tweens.h"

namespace CoinBurst {

using namespace engine::tween;

void Spawn(const engine::Prefab* coin, engine::ui::RectTransform* container, engine::ui::RectTransform* target) {
    if (!coin || !container || !target) return;
    // The upper bound is exclusive, which gives 3 or 4 coins.
    const int count = engine::Random::Range(3, 5);
    for (int i = 0; i < count; ++i) {
        engine::GameObject* copy = engine::Instantiate(coin, container->transform());
        if (!copy) return;
        auto* rt = dynamic_cast<engine::ui::RectTransform*>(copy->transform());
        if (!rt) return;
        // Uniform over the disc, not bunched at its centre.
        const float r = kDiscRadius * std::sqrt(engine::Random::Range(0.f, 1.f));
        // A full turn in radians. With the root above, a draw of 0.25 lands 30 units out, so a
        // quarter of the draws fall within half the radius, which is a quarter of the area.
        const float a = engine::Random::Range(0.f, 6.2831853f);
        rt->SetAnchoredPosition({r * std::cos(a), r * std::sin(a)});
        copy->transform()->SetLocalScale({0, 0, 1});
        engine::Ref<engine::GameObject> flying = copy;
        auto seq = Sequence();
        seq->Append(DOScale(copy->transform(), 1.f, 0.25f));
        seq->AppendInterval(engine::Random::Range(0.15f, 0.3f));
        // The target's position is read now, before the flight starts, so a target that moves
        // later is not followed. A coin's whole life lasts from 0.75 to 1.15 s.
        seq->Append(DOMove(copy->transform(), target->transform()->position(), engine::Random::Range(0.35f, 0.6f)));
        // The coin may have been destroyed along with its container before the sequence ends.
        seq->AppendCallback([flying] {
            if (engine::GameObject* go = flying.Get()) engine::Destroy(go);
        });
    }
}

}  // namespace CoinBurst
