/*
 * Turns pointer, selection and interactability into one visual state and moves the target
 * graphic's tint to that state's colour. The event handlers set flags and then re-evaluate; Update
 * re-evaluates too, because `interactable` or a canvas group can change without an event reaching
 * the control. A new state goes through DoStateTransition to StartTint, which either writes the
 * tint at once or records a fade that Update advances on unscaled time.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {

// CanvasGroup::Combined(...).interactable without building component lists: it runs every frame
// for every control.
bool GroupsAllowInteraction(const Transform* t) {
    for (; t; t = t->parent()) {
        bool stop = false;
        for (auto& c : t->gameObject()->components()) {
            auto* g = engine::detail::ComponentCast<CanvasGroup>(c.get());
            if (!g || !g->isActiveAndEnabled()) continue;
            // A blocking group wins over its own ignoreParentGroups, and the climb stops only
            // after this object's other components were looked at, so a second group on the same
            // object still counts.
            if (!g->interactable) return false;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return true;
}

}  // namespace

bool Selectable::IsInteractable() const {
    return interactable && GroupsAllowInteraction(transform());
}

void Selectable::Select() {
    if (EventSystem* es = EventSystem::current(); es && !es->alreadySelecting()) es->SetSelectedGameObject(gameObject());
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

Graphic* Selectable::target() {
    // A graphic added after the control still counts, unless one was set and has gone.
    if (!targetGraphic && !targetGraphic.Expired()) targetGraphic = GetComponent<Graphic>();
    return targetGraphic.Get();
}

void Selectable::OnEnable() {
    // hasSelection_ is not reset here because OnDisable does that. The instant transition writes
    // the colour even when the state is unchanged.
    pointerDown_ = pointerInside_ = false;
    EvaluateAndTransition(true);
}

void Selectable::OnDisable() {
    pointerDown_ = pointerInside_ = hasSelection_ = false;
    fading_ = false;
    // Set directly, since Evaluate() would give Disabled for a control whose `interactable` is
    // off.
    state_ = SelectionState::Normal;
    DoStateTransition(state_, true);
}

void Selectable::Update() {
    SelectionState now = Evaluate();
    if (now != state_) {
        state_ = now;
        DoStateTransition(state_, false);
    }
    if (!fading_) return;
    Graphic* g = target();
    if (!g) {
        fading_ = false;
        return;
    }
    fadeElapsed_ += Time::unscaledDeltaTime;
    float t = fadeLength_ > 0 ? fadeElapsed_ / fadeLength_ : 1.f;
    if (t >= 1) {
        g->tint = fadeTo_;
        fading_ = false;
    } else {
        g->tint = Color::Lerp(fadeFrom_, fadeTo_, t);
    }
}

Selectable::SelectionState Selectable::Evaluate() const {
    // The order of the tests is the priority. A press whose pointer slides off shows Selected, or
    // Normal without the selection, and returns to Pressed if the pointer comes back before the
    // release.
    if (!IsInteractable()) return SelectionState::Disabled;
    if (pointerDown_ && pointerInside_) return SelectionState::Pressed;
    if (hasSelection_) return SelectionState::Selected;
    if (pointerInside_) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::EvaluateAndTransition(bool instant) {
    SelectionState now = Evaluate();
    if (now == state_ && !instant) return;
    state_ = now;
    DoStateTransition(state_, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
    if (transition != Transition::ColorTint) return;
    Color c;
    switch (state) {
        case SelectionState::Normal: c = colors.normalColor; break;
        case SelectionState::Highlighted: c = colors.highlightedColor; break;
        case SelectionState::Pressed: c = colors.pressedColor; break;
        case SelectionState::Selected: c = colors.selectedColor; break;
        case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    StartTint(c * colors.colorMultiplier, instant);
}

void Selectable::StartTint(Color color, bool instant) {
    Graphic* g = target();
    if (!g) return;
    // Update carries the fade, so a switched-off control would never finish one and gets its
    // colour at once.
    if (instant || colors.fadeDuration <= 0 || !isActiveAndEnabled()) {
        g->tint = color;
        fading_ = false;
        return;
    }
    // Starting from the tint shown now lets a new state interrupt a running fade without a jump.
    fadeFrom_ = g->tint;
    fadeTo_ = color;
    fadeElapsed_ = 0;
    fadeLength_ = colors.fadeDuration;
    fading_ = true;
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    Select();
    pointerDown_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Not guarded by IsInteractable(): a control disabled in mid-press must still forget the
    // press, or it could look pressed once it is interactable again.
    pointerDown_ = false;
    EvaluateAndTransition();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    EvaluateAndTransition();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    EvaluateAndTransition();
}

void Selectable::OnSelect() {
    hasSelection_ = true;
    EvaluateAndTransition();
}

void Selectable::OnDeselect() {
    hasSelection_ = false;
    EvaluateAndTransition();
}

}  // namespace engine::ui
