#include "game/home/SelectImageScene.h"

void SelectImageScene::OnCatalogReady() {}
void SelectImageScene::ShowDailyReward(bool) {}
void SelectImageScene::OpenCategoryPanel(const std::string&, const std::string&) {}
void SelectImageScene::OpenCollectionList() {}
void SelectImageScene::OpenMysteryPanel() {}
void SelectImageScene::ShowLastGameTile(const ImageData&, float, int) {}
