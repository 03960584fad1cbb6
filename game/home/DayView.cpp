/*
 * Fills one calendar cell, skipping the views that are not set, and finds the completed mark by
 * position alone, so a child added after it would be taken for the mark.
 */
#include "game/home/DayView.h"

#include "engine/core/GameObject.h"

void DayView::setData(const std::string& dayStr, const ImageData& imgData, const std::string& month) {
    if (ImageView* view = imgView.Get()) view->init(imgData, "", false);
    if (engine::ui::Text* t = txtDay.Get()) t->text = dayStr;
    if (engine::ui::Text* t = txdtMonth.Get()) t->text = month;
    gameObject()->SetActive(true);
}

engine::GameObject* DayView::doneMark() const {
    const engine::Transform* t = transform();
    return t->childCount() > 0 ? t->GetChild(t->childCount() - 1)->gameObject() : nullptr;
}
