/*
 * Scrolls a content rectangle behind a view by dragging, wheel, code or its own momentum. Pointer
 * handlers move the content straight away, and LateUpdate then applies glide and spring, measures
 * the drag's speed, and reports a change by comparing with the previous frame's snapshot.
 * ViewBounds, ContentBounds and ChildCenter all measure in the space of the content's parent, so
 * their differences can be added directly to the anchored position. CalculateOffset is the shared
 * rule for the ends: it gives the correction that brings the content back over the view.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {

float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far content dragged `over` past an end shows: less and less the further it goes, never
// more than the view's size.
float RubberDelta(float over, float viewSize) {
    if (viewSize <= 0 || over == 0) return 0;
    // In a view of 100, a drag 100 past the end shows about 35, and one 1000 past it about 85.
    return (1 - 1 / (std::fabs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1.f : 1.f);
}

// A critically damped spring towards `target` that takes about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
    // The floor keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    // A cheap approximation of exp(-x): x = 1 gives about 0.368.
    float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (speed + omega * change) * dt;
    // speed belongs to the caller and carries over to the next frame's step.
    speed = (speed - omega * temp) * decay;
    float next = target + (change + temp) * decay;
    // Never overshoot.
    if ((target - current > 0) == (next > target)) {
        next = target;
        speed = 0;
    }
    return next;
}

}  // namespace

RectTransform* ScrollRect::viewRect() const {
    // Without a viewport, the object's own rectangle is the view.
    if (RectTransform* v = viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

bool ScrollRect::IsActive() const { return isActiveAndEnabled() && content; }

Vector2 ScrollRect::ToContentSpace(Vector2 p) const {
    Transform* space = content ? content->parent() : nullptr;
    if (!space) return p;
    Vector3 local = space->InverseTransformPoint({p.x, p.y, 0});
    return {local.x, local.y};
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
    Bounds b;
    RectTransform* view = viewRect();
    if (!view) return b;
    auto corners = view->GetWorldCorners();
    // Starting from a real corner matters: starting from zero would stretch the box to the origin.
    // Taking the extremes of all corners also covers a rotated view.
    b.min = b.max = ToContentSpace({corners[0].x, corners[0].y});
    for (auto& c : corners) {
        Vector2 p = ToContentSpace({c.x, c.y});
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
    }
    return b;
}

ScrollRect::Bounds ScrollRect::ContentBounds(const Bounds& view) const {
    Bounds b;
    RectTransform* c = content.Get();
    if (!c) return b;
    Affine2D local = Affine2D::TRS({c->localPosition().x, c->localPosition().y}, c->localRotation(),
                                   {c->localScale().x, c->localScale().y});
    Rect r = c->rect();
    Vector2 pts[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    b.min = b.max = local.Apply(pts[0]);
    for (auto& p : pts) {
        Vector2 q = local.Apply(p);
        b.min = {std::min(b.min.x, q.x), std::min(b.min.y, q.y)};
        b.max = {std::max(b.max.x, q.x), std::max(b.max.y, q.y)};
    }
    // Content smaller than the view behaves as if it filled the view, grown away from its pivot.
    Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis) {
        float excess = At(view.size(), axis) - At(b.size(), axis);
        if (excess <= 0) continue;
        // For a view of 300 and content of 100, the excess is 200. Pivot 0 keeps the left edge and
        // extends the right one; pivot 1 lowers the left edge by 200 and keeps the right one.
        At(b.min, axis) -= excess * At(pivot, axis);
        At(b.max, axis) = At(b.min, axis) + At(view.size(), axis);
    }
    return b;
}

// Tests where the content would be after moving by delta. With the view at 0 to 100 and content at
// 0 to 300, a delta of 20 opens a gap at the low end and returns -20, while -250 opens one at the
// high end and returns 50. ContentBounds makes the content at least as large as the view, so both
// gaps cannot be open at once.
Vector2 ScrollRect::CalculateOffset(const Bounds& view, const Bounds& cb, Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    if (horizontal) {
        float minOffset = view.min.x - (cb.min.x + delta.x);
        float maxOffset = view.max.x - (cb.max.x + delta.x);
        if (minOffset < -0.001f)
            offset.x = minOffset;
        else if (maxOffset > 0.001f)
            offset.x = maxOffset;
    }
    if (vertical) {
        float minOffset = view.min.y - (cb.min.y + delta.y);
        float maxOffset = view.max.y - (cb.max.y + delta.y);
        if (maxOffset > 0.001f)
            offset.y = maxOffset;
        else if (minOffset < -0.001f)
            offset.y = minOffset;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.Get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    // Callers may pass both axes; one that does not scroll keeps its present value.
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) c->SetAnchoredPosition(position);
}

// ---------------------------------------------------------------------------------------------
// Normalized position

float ScrollRect::horizontalNormalizedPosition() const {
    Bounds view = ViewBounds(), cb = ContentBounds(view);
    float hidden = cb.size().x - view.size().x;
    // Nothing is hidden, so dividing would blow up; the answer is just which side the content is
    // on.
    if (hidden <= 0.001f) return view.min.x > cb.min.x + 0.001f ? 1.f : 0.f;
    // With the view at 0 to 100 and content at -50 to 250, 200 is hidden and the position is 50 /
    // 200 = 0.25.
    return (view.min.x - cb.min.x) / hidden;
}

float ScrollRect::verticalNormalizedPosition() const {
    Bounds view = ViewBounds(), cb = ContentBounds(view);
    float hidden = cb.size().y - view.size().y;
    if (hidden <= 0.001f) return view.min.y > cb.min.y + 0.001f ? 1.f : 0.f;
    return (view.min.y - cb.min.y) / hidden;
}

void ScrollRect::SetNormalized(int axis, float value) {
    RectTransform* c = content.Get();
    if (!c) return;
    Bounds view = ViewBounds(), cb = ContentBounds(view);
    float hidden = At(cb.size(), axis) - At(view.size(), axis);
    // The reverse of the getters: 0.25 with 200 hidden puts the content's low edge 50 before the
    // view's. The value is not clamped, and the position is written directly, so this also moves
    // an axis that the user cannot scroll.
    float wantedMin = At(view.min, axis) - value * hidden;
    float delta = wantedMin - At(cb.min, axis);
    if (std::fabs(delta) < 0.01f) return;
    Vector2 p = c->anchoredPosition();
    At(p, axis) += delta;
    c->SetAnchoredPosition(p);
}

void ScrollRect::SetHorizontalNormalizedPosition(float value) { SetNormalized(0, value); }
void ScrollRect::SetVerticalNormalizedPosition(float value) { SetNormalized(1, value); }
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetNormalized(0, p.x);
    SetNormalized(1, p.y);
}

// ---------------------------------------------------------------------------------------------
// Children

Vector2 ScrollRect::ChildCenter(int childIndex) const {
    auto* child = dynamic_cast<RectTransform*>(content->GetChild(childIndex));
    if (!child) {
        Vector3 p = content->GetChild(childIndex)->position();
        return ToContentSpace({p.x, p.y});
    }
    auto corners = child->GetWorldCorners();
    // Corners 0 and 2 are diagonal opposites, so their midpoint is the centre wherever the pivot
    // is.
    Vector2 a = ToContentSpace({corners[0].x, corners[0].y}), b = ToContentSpace({corners[2].x, corners[2].y});
    return (a + b) * 0.5f;
}

int ScrollRect::NearestChildToCenter() const {
    if (!content) return -1;
    Vector2 center = ViewBounds().center();
    // Stays -1 when no child is active. On equal distances the lower index wins, because the
    // comparison below is strict.
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < content->childCount(); ++i) {
        if (!content->GetChild(i)->gameObject()->activeSelf()) continue;
        Vector2 d = ChildCenter(i) - center;
        if (!horizontal) d.x = 0;
        if (!vertical) d.y = 0;
        float distance = d.sqrMagnitude();
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
    }
    return best;
}

Vector2 ScrollRect::ContentPositionCentering(int childIndex) const {
    if (!content) return {};
    Vector2 now = content->anchoredPosition();
    // An index out of range yields the present position, so centring on it moves nothing.
    if (childIndex < 0 || childIndex >= content->childCount()) return now;
    Bounds view = ViewBounds();
    Vector2 delta = view.center() - ChildCenter(childIndex);
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    // Children near an end may stop short of the centre. With the view at 0 to 100, content at 0
    // to 300 and a child centred at 20, delta is 30 and the correction -30, so the content stays
    // put.
    delta += CalculateOffset(view, ContentBounds(view), delta);
    return now + delta;
}

void ScrollRect::CenterOnChild(int childIndex) {
    StopMovement();
    SetContentAnchoredPosition(ContentPositionCentering(childIndex));
}

// ---------------------------------------------------------------------------------------------
// Pointer

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
    // A finger on a gliding list stops it.
    if (IsActive()) velocity_ = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!IsActive() || dragging_) return;
    // Applies to a view with one scrolling axis that is itself the drag target. An exact diagonal
    // is not off-axis and stays here.
    if (passOffAxisDragsToParent && horizontal != vertical && data.pointerDrag == gameObject()) {
        Vector2 move = data.position - data.pressPosition;
        bool offAxis = horizontal ? std::fabs(move.y) > std::fabs(move.x) : std::fabs(move.x) > std::fabs(move.y);
        Transform* parent = transform()->parent();
        GameObject* outer = offAxis && parent ? ExecuteEvents::GetEventHandler<IDragHandler>(parent->gameObject()) : nullptr;
        if (outer) {
            // Set before the calls below, so that an outer ScrollRect sees itself as the target
            // and can hand the drag on in turn. dragging_ stays false here, so this view ignores
            // the rest of the gesture.
            data.pointerDrag = outer;
            ExecuteEvents::Execute<IInitializePotentialDragHandler>(
                outer, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
            ExecuteEvents::Execute<IBeginDragHandler>(outer, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
            return;
        }
    }
    velocity_ = {};
    // OnDrag works from these starting points rather than adding up movements, so distance dragged
    // past an end is taken back as the pointer returns.
    pointerStart_ = ToContentSpace(data.position);
    contentStart_ = content->anchoredPosition();
    dragPointer_ = data.pointerId;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || data.pointerId != dragPointer_ || !IsActive()) return;
    Vector2 position = contentStart_ + (ToContentSpace(data.position) - pointerStart_);
    Bounds view = ViewBounds();
    Vector2 offset = CalculateOffset(view, ContentBounds(view), position - content->anchoredPosition());
    // This puts the content exactly at the end; the elastic case then lets part of the excess
    // show. Dragging 20 too far in a view of 100 gives an offset of -20 and shows about 9.9.
    position += offset;
    if (movementType == MovementType::Elastic) {
        position.x -= RubberDelta(offset.x, view.size().x);
        position.y -= RubberDelta(offset.y, view.size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& data) {
    // velocity_ is kept, so LateUpdate carries the drag's speed into the glide.
    if (data.pointerId == dragPointer_) dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!IsActive()) return;
    // Wheel away from the user shows what is above (or before); the content moves the other way.
    Vector2 delta{-data.scrollDelta.x, -data.scrollDelta.y};
    if (vertical && !horizontal) {
        // A view with one scrolling axis also follows the wheel's other axis when that movement is
        // the larger.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = -delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = -delta.y;
        delta.y = 0;
    }
    Vector2 now = content->anchoredPosition();
    Vector2 position = now + delta * scrollSensitivity;
    // An elastic view may go past its end here; LateUpdate springs it back.
    if (movementType == MovementType::Clamped) {
        Bounds view = ViewBounds();
        position += CalculateOffset(view, ContentBounds(view), position - now);
    }
    SetContentAnchoredPosition(position);
    // Makes the spring three times as quick in the next LateUpdate, which then clears the flag.
    scrolling_ = true;
}

// ---------------------------------------------------------------------------------------------
// The frame

void ScrollRect::OnEnable() { hasPrevious_ = false; }

// Ends any drag or glide, so neither resumes when the object is enabled again.
void ScrollRect::OnDisable() {
    dragging_ = false;
    scrolling_ = false;
    velocity_ = {};
}

void ScrollRect::RecordPrevious() {
    hasPrevious_ = true;
    prevContent_ = content;
    Bounds view = ViewBounds();
    prevView_ = view;
    prevContentBounds_ = ContentBounds(view);
    prevPosition_ = content ? content->anchoredPosition() : Vector2{};
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.Get();
    if (!c) return;
    // New content, or the first frame after enabling, gets a fresh baseline, so the switch is not
    // taken for movement.
    if (!hasPrevious_ || prevContent_.Get() != c) RecordPrevious();
    float dt = Time::unscaledDeltaTime;
    Bounds view = ViewBounds();
    Vector2 offset = CalculateOffset(view, ContentBounds(view), {});

    // A non-zero offset counts even at rest: content left past an end still has to return.
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            float& speed = At(velocity_, axis);
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float smoothTime = scrolling_ ? elasticity / 3 : elasticity;
                // The spring keeps its own speed to the end: zeroing a small one would leave the
                // content creeping the last pixel.
                At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis), speed,
                                                 smoothTime, dt);
            } else if (inertia) {
                // Raising the rate to dt makes the slowdown independent of frame rate: at a rate
                // of 0.25, half a second leaves half the speed, in however many frames.
                speed *= std::pow(decelerationRate, dt);
                if (std::fabs(speed) < 1) speed = 0;
                At(position, axis) += speed * dt;
            } else {
                speed = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            Bounds cb = ContentBounds(view);
            // Checks the intended position before it is applied, so clamped content is not shown
            // past its end.
            Vector2 back = CalculateOffset(view, cb, position - c->anchoredPosition());
            position += back;
            // Held at an end: the glide is over along that axis.
            if (back.x != 0) velocity_.x = 0;
            if (back.y != 0) velocity_.y = 0;
        }
        SetContentAnchoredPosition(position);
    }

    if (dragging_ && inertia && dt > 0) {
        Vector2 fresh = (c->anchoredPosition() - prevPosition_) / dt;
        // Blends towards the latest speed, so one uneven frame before release does not decide the
        // glide. A frame of 0.02 s moves it a fifth of the way; 0.1 s or more replaces it.
        velocity_ = Vector2::Lerp(velocity_, fresh, std::min(1.f, dt * 10));
    }

    // Measured again because the content may have moved above. Comparing with the snapshot also
    // catches moves made by other code.
    Bounds nowView = ViewBounds();
    Bounds nowContent = ContentBounds(nowView);
    bool changed = nowView != prevView_ || nowContent != prevContentBounds_ || c->anchoredPosition() != prevPosition_;
    // Taken before the event, so a handler that moves the content causes a new change report next
    // frame.
    RecordPrevious();
    scrolling_ = false;
    if (changed) onValueChanged.Invoke(normalizedPosition());
}

}  // namespace engine::ui
