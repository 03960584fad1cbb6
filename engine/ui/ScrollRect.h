#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/EventHandlers.h"

namespace engine::ui {

class RectTransform;

// A scroll view: the player drags `content` inside `viewport` (with a finger, the mouse or the
// wheel); released, it keeps gliding and slows down (inertia); past an end it is held at the end
// (Clamped), or pulled back with a spring (Elastic), or left (Unrestricted). A press stops a
// glide. Drags that start on a control inside reach the scroll view (the controls have no drag
// handler), and the control under the finger is not clicked once the drag has begun.
//
// Positions and velocities are in the units of content's parent (where its anchored position
// lives); the viewport can be any rectangle on screen, usually content's parent. Normalized
// positions run from 0 (left, bottom) to 1 (right, top). A content smaller than the viewport rests
// where its pivot puts it (a top-left pivot: at the top left).
//
// The content moves in LateUpdate on unscaled time, and onValueChanged reports the normalized
// position once in each LateUpdate in which the content moved or resized, whatever moved it (a
// drag, inertia, the wheel, the spring, or code).
class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    // This object's rectangle when not set.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    // Seconds the spring takes (roughly) to pull the content back.
    float elasticity = 0.1f;
    bool inertia = true;
    // The share of the velocity that is left after one second of gliding.
    float decelerationRate = 0.135f;
    // Content units per wheel notch.
    float scrollSensitivity = 60;
    // A view that scrolls along one axis hands a drag that starts along the other axis to the
    // nearest drag handler above it (a horizontal strip inside a vertical list lets the list
    // scroll). Decided once, when the drag begins.
    bool passOffAxisDragsToParent = true;

    Event<Vector2> onValueChanged;

    RectTransform* viewRect() const;
    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float value);
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float value);

    // Moves the content (only along the axes that scroll).
    void SetContentAnchoredPosition(Vector2 position);

    // For lists that pick one child (a paged carousel, a picker): the sibling index of content's
    // active child whose centre is nearest the viewport's centre (along the axes that scroll), or
    // -1; the content position that brings a child's centre to the viewport's centre, kept within
    // the ends unless Unrestricted; and a jump there.
    int NearestChildToCenter() const;
    Vector2 ContentPositionCentering(int childIndex) const;
    void CenterOnChild(int childIndex);

    void OnInitializePotentialDrag(PointerEventData& data) override;
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

protected:
    bool IsActive() const;

private:
    struct Bounds {
        Vector2 min, max;
        Vector2 size() const { return max - min; }
        Vector2 center() const { return (min + max) * 0.5f; }
        bool operator==(const Bounds&) const = default;
    };
    // Both in content's parent's space; the content's grown to the viewport where it is smaller.
    Bounds ViewBounds() const;
    Bounds ContentBounds(const Bounds& view) const;
    // How far the content must move to be back within the ends after moving by `delta`.
    Vector2 CalculateOffset(const Bounds& view, const Bounds& contentBounds, Vector2 delta) const;
    Vector2 ToContentSpace(Vector2 screenPoint) const;
    Vector2 ChildCenter(int childIndex) const;
    void SetNormalized(int axis, float value);
    void RecordPrevious();

    Vector2 velocity_{};
    bool dragging_ = false;
    bool scrolling_ = false;
    long long dragPointer_ = 0;
    Vector2 pointerStart_{};
    Vector2 contentStart_{};

    bool hasPrevious_ = false;
    Ref<RectTransform> prevContent_;
    Vector2 prevPosition_{};
    Bounds prevView_{}, prevContentBounds_{};
};

}  // namespace engine::ui
