#pragma once

#include "game/shell/NavigationEffect.h"

// Through black: a black overlay over the scene's canvas fades out as the scene opens or shows,
// and in as it hides or closes. The default screen navigation effect. Tagged.
//
// The overlay comes from the "BlackUI" pool and goes back to it when the operation ends, also
// when a newer effect stops this one. Show does not activate the scene, and Hide leaves it
// active (uncovered once the overlay is back in its pool).
class FadeEffect : public NavigationEffect {
public:
    static constexpr const char* kOverlayPool = "BlackUI";

    void Open(BaseScene* scene, Callback callback) override;
    void Show(BaseScene* scene, Callback callback) override;
    void Hide(BaseScene* scene, Callback callback) override;
    void Closed(BaseScene* scene, Callback callback) override;
};
