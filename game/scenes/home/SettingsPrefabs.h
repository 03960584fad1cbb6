#pragma once

#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

class SelectImageScene;
class SettingButton;
class SettingPanel;
class TroppyPanel;
class TutorialPopup;
class WalletView;

// The home screen's settings, trophies, coin counter and first-run tutorial, laid out at the
// 1080 x 1920 reference size with the skin. The full-screen panels (settings, trophies, tutorial)
// cover `parent` and are built inactive: the scene shows them. The top-bar pieces (buttons,
// wallet) come sized with their centre on the parent's; the scene anchors and places them.

// Sound, rotation and multi-select switches, the language choice, rate us (with its sheet), help,
// privacy, terms, and the back button.
SettingPanel* BuildSettingPanel(engine::Transform* parent, SelectImageScene* scene);
// The player's record in numbers (pictures completed, pieces placed, coins) and four milestones.
TroppyPanel* BuildTroppyPanel(engine::Transform* parent, SelectImageScene* scene);
// The trophy and settings buttons side by side, sliding their panels in over `target`.
SettingButton* BuildSettingButton(engine::Transform* parent, SelectImageScene* scene, SettingPanel* setting,
                                  TroppyPanel* troppy, engine::ui::RectTransform* target);
// The coin counter pill.
WalletView* BuildWallet(engine::Transform* parent);
// The whole tutorial popup: the loading cover, the introduction, the board with three pieces to
// drag into their places, and the completion (time, "excellent", the done button). Fills the
// scene's tutorial fields and tells the scene each time a piece reaches its place. Built inactive:
// the scene shows it while the tutorial is not done.
TutorialPopup* BuildTutorialPopup(engine::Transform* parent, SelectImageScene* scene);
