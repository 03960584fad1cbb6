/*
 * Turns the player's progress record into three totals and a progress line for each goal. Count
 * gathers the totals, Value picks the one a goal measures, and Refresh writes them to the screen
 * at start and at each enabling. Closing is left to the caller: OnShow stores its callback and the
 * back button runs it.
 */
#include "game/home/TroppyPanel.h"

#include <algorithm>
#include <set>
#include <string>
#include <utility>

#include "engine/ui/LayoutRebuilder.h"
#include "game/progress/PlayerData.h"
#include "game/progress/PlayerDataStore.h"

namespace {

// A list built while hidden has had no layout: laid out now, it opens at its top and still, instead
// of springing from the size it had before.
void ShowFromTop(engine::ui::ScrollRect* list) {
    engine::ui::RectTransform* content = list ? list->content.Get() : nullptr;
    if (!content) return;
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(content);
    list->StopMovement();
    content->SetAnchoredPositionY(0);
}

}  // namespace

// Works from the record alone and touches no widget. The set drops repeats, so a picture finished
// three times counts once, while pieces are summed over the saved boards.
TroppyPanel::Stats TroppyPanel::Count(const PlayerData& record) {
    Stats stats;
    // The record lists a picture once per completion.
    const std::set<std::string> finished(record.levelCompleted.begin(), record.levelCompleted.end());
    stats.picturesCompleted = static_cast<int>(finished.size());
    for (const LevelData& level : record.levelData)
        stats.piecesPlaced += static_cast<int>(level.tiledInPlace.size());
    stats.coins = record.coin;
    return stats;
}

int TroppyPanel::Value(const Stats& stats, Stat stat) {
    switch (stat) {
        case Stat::Pictures:
            return stats.picturesCompleted;
        case Stat::Pieces:
            return stats.piecesPlaced;
        case Stat::Coins:
            return stats.coins;
    }
    // Reached only by a number outside the enum; such a goal shows no progress.
    return 0;
}

void TroppyPanel::Start() {
    if (auto* b = btnBack.Get()) b->onClick.AddListener(this, [this] { OnBackClicked(); });
    Refresh();
}

void TroppyPanel::OnEnable() {
    ShowFromTop(scrollList.Get());
    Refresh();
}

void TroppyPanel::OnShow(std::function<void()> closeCB) {
    closeAction = std::move(closeCB);
    if (auto* b = btnBack.Get()) b->interactable = true;
}

void TroppyPanel::OnBackClicked() {
    // A second tap while the panel slides away finds the button off.
    if (auto* b = btnBack.Get()) b->interactable = false;
    // The callback stays stored after it runs; the disabled button is what holds it to one run
    // until OnShow enables it again.
    if (closeAction) closeAction();
}

void TroppyPanel::Refresh() {
    const Stats stats = Count(PlayerDataStore::Get());
    if (auto* t = txtPictures.Get()) t->text = std::to_string(stats.picturesCompleted);
    if (auto* t = txtPieces.Get()) t->text = std::to_string(stats.piecesPlaced);
    if (auto* t = txtCoins.Get()) t->text = std::to_string(stats.coins);
    for (GoalView& view : goals) {
        const int value = std::max(0, Value(stats, view.goal.stat));
        // A target of at least 1 keeps the division below from dividing by zero.
        const int target = std::max(1, view.goal.target);
        // Compared before capping. With a target of 1000, 250 pieces fill 0.25 and read
        // "250/1000"; 1200 fill the bar and read "1000/1000".
        const bool reached = value >= target;
        if (auto* fill = view.fill.Get())
            fill->fillAmount = static_cast<float>(std::min(value, target)) / target;
        if (auto* count = view.count.Get())
            count->text = std::to_string(std::min(value, target)) + "/" + std::to_string(target);
        if (auto* medal = view.medal.Get()) medal->color = reached ? medalReached : medalAhead;
    }
}
