/*
 * Turns number keys into tab changes on the home screen. Update filters out moments when keys must
 * stay quiet, then OpenTab checks that the tab exists, is usable and is not covered before
 * switching it on.
 */
#include "game/home/HomeKeys.h"

#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UIObject.h"
#include "game/home/SelectImageScene.h"
#include "game/shell/HelpOverlay.h"
#include "game/shell/KeyShortcuts.h"

namespace ui = engine::ui;
using engine::Input;
using engine::KeyCode;

namespace {

constexpr KeyCode kTopRow[] = {KeyCode::Alpha1, KeyCode::Alpha2, KeyCode::Alpha3, KeyCode::Alpha4};
// Paired by position with the row above: the key 3 of either sits at index 2 and opens tab 2.
constexpr KeyCode kKeypad[] = {KeyCode::Keypad1, KeyCode::Keypad2, KeyCode::Keypad3, KeyCode::Keypad4};

}  // namespace

bool HomeKeys::OpenTab(int index) {
    SelectImageScene* s = scene.Get();
    if (!s || index < 0 || index >= static_cast<int>(s->lstToggle.size())) return false;
    ui::Toggle* tab = s->lstToggle[static_cast<size_t>(index)].Get();
    if (!tab || !tab->isActiveAndEnabled() || !tab->IsInteractable()) return false;
    const ui::RectTransform* rt = ui::RectOf(tab);
    if (!rt) return false;
    const auto hits = ui::EventSystem::RaycastAll(rt->worldRect().center());
    // The front hit at the tab's centre must belong to the tab's own hierarchy; anything else
    // there means it is covered.
    if (hits.empty() || !hits.front().gameObject->transform()->IsChildOf(tab->transform())) return false;
    tab->SetIsOn(true);
    return true;
}

void HomeKeys::Update() {
    if (HelpOverlay::Busy() || !KeyShortcuts::Allowed()) return;
    for (int i = 0; i < 4; ++i)
        if (Input::GetKeyDown(kTopRow[i]) || Input::GetKeyDown(kKeypad[i])) OpenTab(i);
}
