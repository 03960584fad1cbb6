#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Vector2.h"

namespace engine::ui {

class ScrollRect;

// Makes the ScrollRect on the same object settle on one child of its content at a time, centred
// in the viewport: the pages of a carousel, or the cells of a picker.
//
// With onePagePerSwipe (a carousel) a released drag goes to the page nearest the centre, or to
// the next page in the direction of a quick swipe. Without it (a picker) the list glides on and,
// once it slows down, settles on the child nearest the centre. onPageChanged reports the page
// whenever a drag lands on a different one, and on every GoToPage.
class PagedScroll : public Behaviour {
public:
    bool onePagePerSwipe = true;
    // Seconds (unscaled) to glide to a page.
    float snapDuration = 0.25f;
    // A release faster than this (content units per second) counts as a swipe to the next page.
    float swipeSpeed = 400;
    // Without onePagePerSwipe, the glide settles once slower than this.
    float settleSpeed = 150;

    Event<int> onPageChanged;

    int currentPage() const { return page_; }
    int pageCount() const;
    // Goes to `page` (clamped to the pages there are) and reports it.
    void GoToPage(int page, bool animated = true);
    bool isSnapping() const { return snapping_; }

    void Update() override;

private:
    ScrollRect* scroll() const;
    int PageAfterSwipe(ScrollRect& s) const;
    void SnapTo(int page, bool animated, bool notifyAlways);

    int page_ = 0;
    bool wasDragging_ = false;
    bool settling_ = false;
    bool snapping_ = false;
    Vector2 snapFrom_{}, snapTo_{};
    float snapElapsed_ = 0;
};

}  // namespace engine::ui
