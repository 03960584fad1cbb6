/*
 * Fades a logo in, holds it, fades it out and then navigates to the next scene. Start, the end of
 * the fade-in, UnLoad and down all report through Signal, whose first call only sets showCompleted
 * and whose later ones run Transfer. Tween callbacks hold a Ref and test it, since the scene may
 * be gone when they fire.
 */
#include "game/shell/WellcomeScene.h"

#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/Paths.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"
#include "game/resources/FileAsynUtility.h"
#include "game/shell/MySceneManager.h"

using namespace engine::tween;

void WellcomeScene::Start() {
    engine::ui::CanvasGroup* logo = img.Get();
    if (logo) logo->alpha = 0.f;
    engine::Ref<WellcomeScene> self = this;
    auto fadeIn = Sequence();
    if (logo) fadeIn->Append(DOFade(logo, 1.f, kFadeIn));
    // Without a logo the 1.5 s fade becomes an equal wait, so the timing stays the same.
    fadeIn->AppendInterval(logo ? 0.f : kFadeIn)->AppendCallback([self] {
        if (WellcomeScene* s = self.Get()) s->Signal();
    });
    Signal();
}

void WellcomeScene::UnLoad() {
    Signal();
}

void WellcomeScene::Signal() {
    if (showCompleted)
        Transfer();
    else
        showCompleted = true;
}

void WellcomeScene::Transfer() {
    engine::Ref<WellcomeScene> self = this;
    auto out = Sequence();
    out->AppendInterval(kHold);
    if (engine::ui::CanvasGroup* logo = img.Get())
        out->Append(DOFade(logo, 0.f, kFadeOut));
    else
        out->AppendInterval(kFadeOut);
    out->AppendCallback([self] {
        if (!self) return;
        MySceneManager::Get().Navigation("SelectImageScene", kNextPath);
    });
}

engine::Routine WellcomeScene::down(std::string address) {
    auto request = engine::WebRequest::Get(address);
    co_await request->SendWebRequest();
    if (request->result() == engine::WebRequestResult::Success)
        vantor::FileAsynUtility::SaveFile(engine::Paths::persistentDataPath(), "config.txt",
                                          request->downloadHandler().text());
    else
        engine::Log::Info("cannot download  file " + address);
    // Given after a failed download as well as a successful one.
    Signal();
}
