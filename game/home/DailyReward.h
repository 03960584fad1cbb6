#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

// The daily reward popup: a few coins for coming back, three times as many after a rewarded video.
// The home screen shows it at most once a day; either button pays and closes it. Its child 0 is
// the backdrop, child 1 the dialog, which pops up a moment after the popup first shows.
class DailyReward : public engine::Behaviour {
public:
    static constexpr float kPopDelay = 1.f;
    static constexpr float kPopDuration = 0.25f;
    static constexpr int kVideoMultiplier = 3;

    // Set by the scene.
    engine::Ref<engine::ui::Button> btnOKWatchAd;
    engine::Ref<engine::ui::Button> btnOK;
    std::shared_ptr<engine::Prefab> coin;
    // Where the coins fly: the wallet (the home screen's `target` when not set).
    engine::Ref<engine::ui::RectTransform> target;
    // The coins' layer. It lies outside the popup, so they keep flying once it has closed.
    engine::Ref<engine::ui::RectTransform> coinContainer;
    // Where the coins take off (optional): the container is moved there first.
    engine::Ref<engine::ui::RectTransform> coinOrigin;
    // Shows "+" and the plain reward (optional).
    engine::Ref<engine::ui::Text> txtAmount;
    int numCoinRewar = 5;

    // Three or four coins from the dialog to the wallet.
    void spawnCoinEffect();
    void close();

    void Awake() override;
    void OnEnable() override;

private:
    // Pays `times` the reward once per showing: a late video reward after a plain claim pays nothing.
    void Claim(int times);
    void WatchVideo();

    bool claimed_ = false;
};
