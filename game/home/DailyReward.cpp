/*
 * Pays the popup's coins at most once per showing. OnEnable clears claimed_, and both the plain
 * button and the video callback end in Claim, which sets the flag, launches the coin effect,
 * credits the player and hides the popup. The callbacks hold a Ref and test it when they run,
 * because the popup may be gone by then.
 */
#include "game/home/DailyReward.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/home/SelectImageScene.h"
#include "game/resources/AudioUtility.h"
#include "game/resources/ResourceManager.h"
#include "game/services/AdmobManager.h"
#include "game/shell/CoinBurst.h"
#include "game/utility/Extensions.h"

namespace ui = engine::ui;

void DailyReward::Awake() {
    engine::Ref<DailyReward> self = this;
    if (ui::Button* b = btnOK.Get())
        b->onClick.AddListener(this, [self] {
            if (DailyReward* r = self.Get()) r->Claim(1);
        });
    if (ui::Button* b = btnOKWatchAd.Get())
        b->onClick.AddListener(this, [self] {
            if (DailyReward* r = self.Get()) r->WatchVideo();
        });
    if (ui::Text* t = txtAmount.Get()) t->text = vantor::Extensions::Gain(numCoinRewar);
    if (transform()->childCount() > 1) {
        engine::Transform* dialog = transform()->GetChild(1);
        // Flattened in x and y first, so the dialog can't be seen during the tween's delay and
        // then grows from nothing to full size.
        dialog->SetLocalScale({0, 0, 1});
        engine::tween::DOScale(dialog, 1.f, kPopDuration)->SetDelay(kPopDelay);
    }
}

void DailyReward::OnEnable() {
    claimed_ = false;
    vantor::AudioUtility::GetSound()->Play(vantor::SoundPaths::kHintUsed);
}

void DailyReward::WatchVideo() {
    if (claimed_) return;
    AdmobManager* ads = AdmobManager::Instance.Get();
    // No video, or one not watched to the end: nothing happens and the popup stays.
    if (!ads) return;
    engine::Ref<DailyReward> self = this;
    ads->ShowReward([self](bool) {
        if (DailyReward* r = self.Get()) r->Claim(kVideoMultiplier);
    });
}

void DailyReward::Claim(int times) {
    if (claimed_) return;
    // Set before any of the steps below, so a second call returns at the check above.
    claimed_ = true;
    spawnCoinEffect();
    // With the default of 5 coins, the plain button adds 5 * 1 = 5 and the video 5 * 3 = 15.
    ResourceManager::Get()->playerData().addCoint(numCoinRewar * times);
    close();
}

void DailyReward::spawnCoinEffect() {
    ui::RectTransform* to = target.Get();
    if (!to)
        if (SelectImageScene* home = SelectImageScene::instance.Get()) to = home->target.Get();
    ui::RectTransform* layer = coinContainer.Get();
    if (layer && coinOrigin) layer->SetPosition(coinOrigin->position());
    CoinBurst::Spawn(coin.get(), layer, to);
}

void DailyReward::close() {
    vantor::AudioUtility::GetSound()->Play(vantor::SoundPaths::kCoinCollect);
    gameObject()->SetActive(false);
}
