#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"

namespace sdk {

// The services' own screen layer, drawn above every scene (the "Overlay" sorting layer at the
// top order): banners, ad pages and the consent form live here. One per world, made on first
// use, kept across scene loads. It keeps an event system current, so its pages answer the
// pointer even when a scene has none. Main thread only.
class Overlay : public engine::Behaviour {
public:
    static constexpr int kSortingOrder = 32000;

    // The overlay canvas of the current world (created if needed). Pages are children of it,
    // laid out in the 1080 × 1920 reference units of the game's screens.
    static engine::ui::Canvas* Canvas();
    // Whether the current world has one (without making it).
    static bool Exists();

    void Update() override;

private:
    engine::Ref<engine::GameObject> ownEventSystem_;
};

}  // namespace sdk
