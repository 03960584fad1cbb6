#pragma once

#include "game/shell/NavigationEffect.h"

// A pop: the scene grows from nothing to a little past its size and settles, and shrinks away
// the same way. Width and height move on slightly different clocks, which gives the pop its
// wobble. The default popup effect. Tagged.
class ScaleEffect : public NavigationEffect {
public:
    ScaleEffect() : ScaleEffect(true, 0.2f) {}

    void Open(BaseScene* scene, Callback callback) override;
    void Show(BaseScene* scene, Callback callback) override;
    void Hide(BaseScene* scene, Callback callback) override;
    void Closed(BaseScene* scene, Callback callback) override;

protected:
    // `openGrowY`: how long the height takes to grow past its size on Open.
    ScaleEffect(bool tagged, float openGrowY) : tagged_(tagged), openGrowY_(openGrowY) {}

    bool tagged() const { return tagged_; }

private:
    bool tagged_;
    float openGrowY_;
};
