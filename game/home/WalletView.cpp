#include "game/home/WalletView.h"

#include <string>

#include "game/progress/PlayerData.h"
#include "game/progress/PlayerDataStore.h"

void WalletView::Awake() {
    walletListener_ = PlayerData::walletChanged.AddListener(this, [this] { Refresh(); });
}

// The scene sets txtWallet after adding the view, so the first showing waits for Start.
void WalletView::Start() {
    Refresh();
}

void WalletView::OnEnable() {
    Refresh();
}

void WalletView::OnDestroy() {
    PlayerData::walletChanged.RemoveListener(walletListener_);
    walletListener_ = 0;
}

void WalletView::Refresh() {
    if (engine::ui::Text* text = txtWallet.Get()) text->text = std::to_string(PlayerDataStore::Get().coin);
}
