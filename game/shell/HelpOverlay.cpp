#include "game/shell/HelpOverlay.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "game/shell/KeyShortcuts.h"

using engine::Input;
using engine::KeyCode;

namespace {

EscapeInputManager* BackKeys() {
    if (EscapeInputManager::HasInstance()) return EscapeInputManager::Get();
    return engine::World::Current().FindObjectOfType<EscapeInputManager>();
}

}  // namespace

void HelpOverlay::Open() {
    if (open_) return;
    open_ = true;
    shown_.emplace_back(this);
    if (engine::GameObject* p = panel.Get()) {
        p->SetActive(true);
        p->transform()->SetAsLastSibling();
    }
    // Where the screens share the back key, the list takes it before any of them.
    if (EscapeInputManager* keys = BackKeys()) {
        engine::Ref<HelpOverlay> self = this;
        escapeHandler_ = keys->InsertTop(
            [self] {
                HelpOverlay* h = self.Get();
                if (!h || !h->isOpen()) return false;
                h->Close();
                return true;
            },
            this);
    }
}

void HelpOverlay::Close() {
    // The panel hides even when the list was not counted open (its scene was switched off and on).
    if (engine::GameObject* p = panel.Get())
        if (!p->IsDestroying()) p->SetActive(false);
    if (!open_) return;
    open_ = false;
    lastClosed_ = this;
    closedFrame_ = engine::Time::frameCount;
    if (escapeHandler_ != 0) {
        if (EscapeInputManager* keys = BackKeys()) keys->Remove(escapeHandler_);
        escapeHandler_ = 0;
    }
}

void HelpOverlay::Toggle() {
    if (open_)
        Close();
    else
        Open();
}

bool HelpOverlay::Busy() {
    std::erase_if(shown_, [](const engine::Ref<HelpOverlay>& r) {
        const HelpOverlay* h = r.Get();
        return !h || !h->open_;
    });
    return !shown_.empty() || (lastClosed_ && closedFrame_ == engine::Time::frameCount);
}

void HelpOverlay::Update() {
    if (KeyShortcuts::Pressed(KeyCode::F1) || KeyShortcuts::Pressed(KeyCode::Slash)) {
        Toggle();
        return;
    }
    // With no shared back-key handling (a board opened straight from the command line) the list
    // answers Escape itself.
    if (open_ && escapeHandler_ == 0 && Input::GetKeyDown(KeyCode::Escape)) Close();
}

void HelpOverlay::OnDisable() {
    Close();
}
