/*
 * Snaps a scroll view to one child of its content at a time. Update polls the ScrollRect: during a
 * drag it cancels any snap, and on the first frame after release it either picks a page at once or
 * lets the list glide until it is slow enough. Both ways, like GoToPage, end in SnapTo, which
 * fixes the target position and records the page; later Updates then ease the content there.
 */
#include "engine/ui/PagedScroll.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

ScrollRect* PagedScroll::scroll() const { return GetComponent<ScrollRect>(); }

int PagedScroll::pageCount() const {
    ScrollRect* s = scroll();
    return s && s->content ? s->content->childCount() : 0;
}

void PagedScroll::GoToPage(int page, bool animated) {
    int count = pageCount();
    if (count == 0) return;
    SnapTo(std::clamp(page, 0, count - 1), animated, true);
}

void PagedScroll::SnapTo(int page, bool animated, bool notifyAlways) {
    ScrollRect* s = scroll();
    if (!s || !s->content) return;
    // Drops a pending settle and the view's own speed, so neither pulls against the new target.
    settling_ = false;
    s->StopMovement();
    Vector2 target = s->ContentPositionCentering(page);
    if (animated && snapDuration > 0 && isActiveAndEnabled()) {
        snapFrom_ = s->content->anchoredPosition();
        snapTo_ = target;
        snapElapsed_ = 0;
        snapping_ = true;
    } else {
        snapping_ = false;
        s->SetContentAnchoredPosition(target);
    }
    // The page is recorded and reported as the snap starts, so currentPage() already names the
    // destination while isSnapping() is still true.
    bool changed = page != page_;
    page_ = page;
    if (changed || notifyAlways) onPageChanged.Invoke(page);
}

int PagedScroll::PageAfterSwipe(ScrollRect& s) const {
    int nearest = s.NearestChildToCenter();
    Vector2 v = s.velocity();
    float speed = s.horizontal && !s.vertical ? std::fabs(v.x) : s.vertical && !s.horizontal ? std::fabs(v.y) : v.magnitude();
    int count = pageCount();
    // A slow release, or a page_ that is no longer among the children, falls back to the nearest
    // child, which is -1 when no child is active.
    if (speed < swipeSpeed || page_ < 0 || page_ >= count) return nearest;
    // The view travels over the content against the content's motion: take the closest page
    // that lies that way from the current one. (Page i's centre minus the current page's centre is
    // the difference of the content positions that centre them, the other way round.)
    Vector2 way = -v;
    if (!s.horizontal) way.x = 0;
    if (!s.vertical) way.y = 0;
    Vector2 from = s.ContentPositionCentering(page_);
    int best = page_;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        if (i == page_ || !s.content->GetChild(i)->gameObject()->activeSelf()) continue;
        Vector2 step = from - s.ContentPositionCentering(i);
        // With the current page centred at content x 0, page i at -300 and a velocity of -800,
        // step is 300 and way is 800, so the page lies ahead. Pages behind give a negative
        // product. If none lies ahead, page_ is returned and the view springs back to it.
        if (Vector2::Dot(step, way) <= 0.5f) continue;
        float distance = step.sqrMagnitude();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

void PagedScroll::Update() {
    ScrollRect* s = scroll();
    if (!s || !s->content) return;
    if (s->isDragging()) {
        snapping_ = settling_ = false;
        wasDragging_ = true;
        return;
    }
    if (wasDragging_) {
        wasDragging_ = false;
        if (onePagePerSwipe) {
            int page = PageAfterSwipe(*s);
            if (page >= 0) SnapTo(page, true, false);
        } else {
            settling_ = true;
        }
    }
    if (settling_) {
        Vector2 v = s->velocity();
        float speed = s->horizontal && !s->vertical ? std::fabs(v.x) : s->vertical && !s->horizontal ? std::fabs(v.y) : v.magnitude();
        if (speed < settleSpeed) {
            int page = s->NearestChildToCenter();
            settling_ = false;
            if (page >= 0) SnapTo(page, true, false);
        }
    }
    if (snapping_) {
        snapElapsed_ += Time::unscaledDeltaTime;
        float t = std::min(1.f, snapElapsed_ / snapDuration);
        // Fast at first, then slowing: at half the time, t = 0.5, the content has covered 0.75 of
        // the way.
        float eased = 1 - (1 - t) * (1 - t);
        s->StopMovement();
        s->SetContentAnchoredPosition(Vector2::Lerp(snapFrom_, snapTo_, eased));
        if (t >= 1) snapping_ = false;
    }
}

}  // namespace engine::ui
