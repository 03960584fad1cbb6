#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

// The coin counter: shows the player's coins and follows every change of the balance.
class WalletView : public engine::Behaviour {
public:
    // Set by the scene.
    engine::Ref<engine::ui::Text> txtWallet;

    // Writes the balance into txtWallet.
    void Refresh();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    engine::Event<>::Token walletListener_ = 0;
};
