// The home scene's calls into its other panels: the calendar's assignments, the daily reward,
// the category, collection and mystery panels and the saved-puzzle tile.
#include "game/home/DailyPannel.h"
#include "game/home/DailyReward.h"
#include "game/home/LastestGame.h"
#include "game/home/MysteryImage.h"
#include "game/home/SelectCategorie.h"
#include "game/home/SelectCollection.h"
#include "game/home/SelectImageScene.h"
#include "game/resources/LanguageManage.h"
#include "engine/ui/UIObject.h"

void SelectImageScene::OnCatalogReady() {
    // Without a catalog the calendar gets no assignments, so this must run after configData is
    // filled.
    if (configData) DailyPannel::createDailyData();
}

void SelectImageScene::ShowDailyReward(bool show) {
    if (DailyReward* reward = dailyReward.Get()) reward->gameObject()->SetActive(show);
}

// `type` picks the pictures from the catalog, while `name` is only the heading. The panel is
// filled before showPanel slides it in from the right over the picture grid.
void SelectImageScene::OpenCategoryPanel(const std::string& type, const std::string& name) {
    SelectCategorie* panel = selectCategorie.Get();
    if (!panel) return;
    panel->show(name, getImageType(type));
    showPanel(engine::ui::RectOf(panel), allImage.Get(), 1);
}

void SelectImageScene::OpenCollectionList() {
    // The collections are a tab of their own.
    if (lstToggle.size() > 2 && lstToggle[2]) lstToggle[2]->SetIsOn(true);
    // Called even when there is no third tab or it is already on, so the list does not depend on
    // the toggle.
    if (SelectCollection* list = selectCollection.Get()) list->show();
}

void SelectImageScene::OpenMysteryPanel() {
    MysteryImage* panel = mysteryImage.Get();
    if (!panel || !configData) return;
    std::string title = vantor::LanguageManage::Get().getText("Mystery_Puzzles");
    // A language without this key would leave the heading blank, so English stands in.
    if (title.empty()) title = "Mystery Puzzles";
    // The whole catalog is handed over unfiltered, unlike the category panel's list.
    panel->show(title, configData->lstImage);
    showPanel(engine::ui::RectOf(panel), allImage.Get(), 1);
}

void SelectImageScene::ShowLastGameTile(const ImageData& picture, float fraction, int totalPiece) {
    if (LastestGame* tile = lastedGame.Get()) tile->showLastedGame(picture, fraction, totalPiece);
}
