/*
 * Being found as the handler is what counts, so the four bodies stay empty.
 */
#include "game/home/ScrollController.h"

void ScrollController::OnBeginDrag(engine::ui::PointerEventData&) {}

void ScrollController::OnDrag(engine::ui::PointerEventData&) {}

void ScrollController::OnEndDrag(engine::ui::PointerEventData&) {}

void ScrollController::OnScroll(engine::ui::PointerEventData&) {}
