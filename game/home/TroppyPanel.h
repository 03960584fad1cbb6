#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

class PlayerData;

// The trophy screen of the home screen: what the player has done so far, read from the progress
// record each time it is shown, and the milestones on the way.
class TroppyPanel : public engine::Behaviour {
public:
    // What the player's record says, as the panel counts it.
    struct Stats {
        // Different pictures finished at least once.
        int picturesCompleted = 0;
        // Pieces in place on every board of the record.
        int piecesPlaced = 0;
        int coins = 0;
        friend bool operator==(const Stats&, const Stats&) = default;
    };
    enum class Stat { Pictures, Pieces, Coins };
    struct Goal {
        Stat stat;
        int target;
        // The language key of its line.
        const char* key;
    };
    static constexpr std::array<Goal, 4> kGoals{{
        {Stat::Pictures, 1, "Trophy_Goal_First"},
        {Stat::Pictures, 10, "Trophy_Goal_Ten"},
        {Stat::Pieces, 1000, "Trophy_Goal_Pieces"},
        {Stat::Coins, 500, "Trophy_Goal_Coins"},
    }};
    // One milestone's line on screen.
    struct GoalView {
        Goal goal;
        engine::Ref<engine::ui::Image> fill;
        engine::Ref<engine::ui::Text> count;
        // Lit when the goal is reached.
        engine::Ref<engine::ui::Graphic> medal;
    };

    // Set by the scene.
    engine::Ref<engine::ui::Button> btnBack;
    // The scrolling list of the panel, shown from its top at every showing.
    engine::Ref<engine::ui::ScrollRect> scrollList;
    engine::Ref<engine::ui::Text> txtPictures;
    engine::Ref<engine::ui::Text> txtPieces;
    engine::Ref<engine::ui::Text> txtCoins;
    std::vector<GoalView> goals;
    // The medal's colour once its goal is reached, and before.
    engine::Color medalReached = engine::Color::white();
    engine::Color medalAhead{1, 1, 1, 0.35f};

    // Run by the back button (once per showing).
    std::function<void()> closeAction;

    // Keeps `closeCB` for the back button and makes the button usable again.
    void OnShow(std::function<void()> closeCB);
    // Shows the player's record as it is now.
    void Refresh();

    static Stats Count(const PlayerData& record);
    static int Value(const Stats& stats, Stat stat);

    void Start() override;
    void OnEnable() override;

private:
    void OnBackClicked();
};
