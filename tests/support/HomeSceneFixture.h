#pragma once

#include <string>
#include <vector>

#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/home/HomeClock.h"
#include "game/home/ImageView.h"
#include "game/home/SelectImageScene.h"
#include "game/scenes/home/HomeScene.h"
#include "support/PlaySceneWithServices.h"

namespace testing_support {

// The home screen opened through the scene manager, with the local services of a real run and
// a fresh user folder. "Today" is whatever the test sets on HomeClock (the real day unless set).
class HomeSceneFixture : public PlaySceneWithServices {
protected:
    SelectImageScene* home = nullptr;

    void SetUp() override {
        PlaySceneWithServices::SetUp();
        HomeScene::Register();
        SelectImageScene::homeCountForDaily = 0;
    }
    void TearDown() override {
        HomeClock::now = nullptr;
        SelectImageScene::homeCountForDaily = 0;
        PlaySceneWithServices::TearDown();
    }

    // Opens (or reopens) the home screen and lets its first frames run.
    void OpenHome(int frames = 10) {
        home = MySceneManager::Get().Navigation<SelectImageScene>(SelectImageScene::kPath);
        ASSERT_NE(home, nullptr);
        Step(frames);
    }
    void SkipTutorial() { engine::PlayerPrefs::SetInt("tutorial", 1); }

    std::vector<ImageView*> GridTiles() const {
        std::vector<ImageView*> out;
        engine::ui::RectTransform* grid = home ? home->viewContainer.Get() : nullptr;
        if (!grid) return out;
        for (int i = 0; i < grid->childCount(); ++i)
            if (auto* v = grid->GetChild(i)->gameObject()->GetComponent<ImageView>()) out.push_back(v);
        return out;
    }
    static std::string TextOf(const engine::Ref<engine::ui::Text>& t) { return t ? t->text : std::string(); }
};

}  // namespace testing_support
