/*
 * Ties the classic game to its screen. Open records the requested picture and then navigates;
 * Start attaches the back button, the back key and the game's events. From then on the title and
 * the badge follow those events, while the piece count is polled in Update.
 */
#include "game/classic/ClassicScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/classic/ClassicPictures.h"
#include "game/classic/Jigsaw.h"
#include "game/resources/LanguageTextUI.h"
#include "game/shell/EscapeInputManager.h"
#include "game/shell/MySceneManager.h"

ClassicScene* ClassicScene::Open(const std::string& picture) {
    if (!picture.empty() && !ClassicPictures::Has(picture)) {
        engine::Log::Error("no classic picture named '" + picture + "' under " + ClassicPictures::kFolder);
        return nullptr;
    }
    // Stored before navigating, since the new scene takes the picture from here.
    requestedPicture = picture;
    return MySceneManager::Get().Navigation<ClassicScene>(kPath);
}

void ClassicScene::Awake() {
    BaseScene::Awake();
    instance = this;
}

void ClassicScene::Start() {
    if (engine::ui::Button* back = btnBack.Get()) back->onClick.AddListener(this, [this] { backToHome(); });
    EscapeInputManager::Get()->Append(
        [this] {
            backToHome();
            return true;
        },
        this);
    // The game raises onBoardReady while entering LOADING, so these listeners have to be attached
    // before that.
    if (Jigsaw* game = jigsaw.Get()) {
        game->onStateEntered.AddListener(this, [this](Jigsaw::GameStates s) {
            // Runs for each state, so leaving WIN for another shuffle hides the badge again.
            if (engine::GameObject* badge = solvedBadge.Get()) badge->SetActive(s == Jigsaw::GameStates::WIN);
        });
        game->onBoardReady.AddListener(this, [this] {
            if (Jigsaw* g = jigsaw.Get()) ShowTitle(g->mImageFilename);
        });
    }
}

void ClassicScene::ShowTitle(const std::string& picture) {
    engine::ui::Text* title = txtTitle.Get();
    if (!title) return;
    auto* localized = title->gameObject()->GetComponent<vantor::LanguageTextUI>();
    if (ClassicPictures::Has(picture)) {
        if (!localized) localized = title->gameObject()->AddComponent<vantor::LanguageTextUI>();
        localized->key = ClassicPictures::TitleKey(picture);
        localized->initLangue();
        return;
    }
    // A name with no packaged picture has no title key, so the component goes and the raw name is
    // shown.
    if (localized) engine::Destroy(localized);
    title->text = picture;
}

void ClassicScene::Update() {
    Jigsaw* game = jigsaw.Get();
    // On a keyboard, Space or Return presses the play button while it shows.
    if (game && !engine::Input::textInputActive() &&
        (engine::Input::GetKeyDown(engine::KeyCode::Space) ||
         engine::Input::GetKeyDown(engine::KeyCode::Return)))
        if (engine::ui::Button* play = game->mPlayButton.Get();
            play && play->gameObject()->activeInHierarchy())
            play->onClick.Invoke();
    engine::ui::Text* count = txtInPlace.Get();
    if (!game || !count) return;
    const int inPlace = game->mSplitImage->PiecesInPlace(), total = game->mSplitImage->PieceCount();
    // The shown values start at -1, so the first pass writes even "0 / 0"; later the text is
    // rebuilt only on a change.
    if (inPlace == shownInPlace_ && total == shownTotal_) return;
    shownInPlace_ = inPlace;
    shownTotal_ = total;
    count->text = std::to_string(inPlace) + " / " + std::to_string(total);
}

void ClassicScene::backToHome() {
    // The button and the back key both lead here; a second call must not navigate again.
    if (leaving_) return;
    leaving_ = true;
    // Saved now, while every piece is still on the table; the scene itself goes a little later.
    if (Jigsaw* game = jigsaw.Get()) game->SaveIfNeeded();
    MySceneManager::Get().Navigation("SelectImageScene", kHomePath);
}

void ClassicScene::OnDestroy() {
    BaseScene::OnDestroy();
    // Another scene's Awake may have taken over `instance`; only its current holder may clear it.
    if (instance.Get() == this) instance.Reset();
}
