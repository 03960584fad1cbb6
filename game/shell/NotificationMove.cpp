/*
 * Keeps one scrolling banner, created on demand and destroyed when its text has crossed. Get finds
 * or instantiates it, MoveContent sets the text and starts the tween, and the tween's completion
 * destroys the object, after which OnDestroy clears the shared instance.
 */
#include "game/shell/NotificationMove.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/ui/UiTweens.h"
#include "game/resources/LoaderUtility.h"

namespace {

// Characters, not bytes: a UTF-8 text counts each code point once.
int CharacterCount(const std::string& text) {
    int n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "é" is the two bytes C3 A9
    // and adds one.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

}  // namespace

NotificationMove* NotificationMove::Get() {
    if (NotificationMove* live = instance_.Get(); live && !live->IsDestroying()) return live;
    auto prefab = vantor::LoaderUtility::Get()->GetAsset<engine::Prefab>(kAssetPath);
    engine::GameObject* go = prefab ? engine::Instantiate(prefab, nullptr) : nullptr;
    if (!go) return nullptr;
    NotificationMove* banner = go->GetComponent<NotificationMove>();
    if (!banner) {
        engine::Log::Error(std::string(kAssetPath) + " has no NotificationMove");
        engine::Destroy(go);
        return nullptr;
    }
    instance_ = banner;
    return banner;
}

float NotificationMove::TargetX(float currentX, const std::string& text) {
    // From -400 with 10 characters the distance is 400 + 160, so the text ends at 560; from 400 it
    // ends at -560. A start at zero moves left.
    const float distance = std::fabs(currentX) + kCharacterWidth * static_cast<float>(CharacterCount(text));
    return currentX < 0 ? distance : -distance;
}

void NotificationMove::MoveContent(const std::string& text) {
    engine::ui::Text* label = txtContent.Get();
    if (!label) {
        engine::Log::Error("NotificationMove has no txtContent");
        return;
    }
    label->text = text;
    engine::ui::RectTransform* rt = label->rectTransform();
    if (!rt) return;
    if (move_ && move_->IsActive()) move_->Kill();
    engine::Ref<NotificationMove> self = this;
    move_ = engine::tween::DOAnchorPosX(rt, TargetX(rt->localPosition().x, text), kMoveDuration)
                ->SetUpdate(true)
                ->OnComplete([self] {
                    if (NotificationMove* banner = self.Get()) banner->Destroy();
                });
}

void NotificationMove::Destroy() {
    engine::Destroy(gameObject());
}

void NotificationMove::OnDestroy() {
    if (move_ && move_->IsActive()) move_->Kill();
    move_.reset();
    // Get may already have replaced a banner that was being destroyed; the old one must not clear
    // the new one's entry.
    if (instance_.Get() == this) instance_.Reset();
}
