#pragma once

#include "engine/core/Behaviour.h"
#include "engine/ui/EventHandlers.h"

// Swallows drags and the wheel on its object: the event system hands those to the nearest handler
// up the hierarchy, so a panel laid over a scrolling list keeps the list behind it still. It must
// take the drag itself (not only its begin and end) to become the drag's target.
class ScrollController : public engine::Behaviour,
                         public engine::ui::IBeginDragHandler,
                         public engine::ui::IDragHandler,
                         public engine::ui::IEndDragHandler,
                         public engine::ui::IScrollHandler {
public:
    void OnBeginDrag(engine::ui::PointerEventData& data) override;
    void OnDrag(engine::ui::PointerEventData& data) override;
    void OnEndDrag(engine::ui::PointerEventData& data) override;
    void OnScroll(engine::ui::PointerEventData& data) override;
};
