#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Vector2.h"

// Signed distances in pixels (negative inside) of the shapes the skin is drawn from. A distance
// rather than an inside test gives every edge its anti-aliasing for free: the coverage of a
// pixel is how far its centre sits inside the edge, clamped to one pixel.
namespace SkinShapes {

using engine::Vector2;

inline float Length(float x, float y) {
    return std::sqrt(x * x + y * y);
}

// Axis-aligned rectangle with rounded corners, by its lower-left corner and size.
struct RoundRect {
    float x = 0, y = 0, w = 0, h = 0, r = 0;

    float operator()(Vector2 p) const {
        const float hw = w * 0.5f, hh = h * 0.5f;
        const float rr = std::min(r, std::min(hw, hh));
        const float qx = std::fabs(p.x - (x + hw)) - hw + rr;
        const float qy = std::fabs(p.y - (y + hh)) - hh + rr;
        return Length(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - rr;
    }
    RoundRect Moved(float dx, float dy) const { return {x + dx, y + dy, w, h, r}; }
    // Shrinks by d on every side (the corner shrinks with it).
    RoundRect Inset(float d) const { return {x + d, y + d, w - 2 * d, h - 2 * d, std::max(0.f, r - d)}; }
    float centreY() const { return y + h * 0.5f; }
};

struct Circle {
    Vector2 c;
    float r = 0;
    float operator()(Vector2 p) const { return Length(p.x - c.x, p.y - c.y) - r; }
};

// A band of `width` centred on a circle of radius r.
struct Ring {
    Vector2 c;
    float r = 0, width = 0;
    float operator()(Vector2 p) const { return std::fabs(Length(p.x - c.x, p.y - c.y) - r) - width * 0.5f; }
};

// Everything on the side of the line through `point` that `normal` points to.
struct HalfPlane {
    Vector2 point, normal;  // normal of unit length
    float operator()(Vector2 p) const { return -((p.x - point.x) * normal.x + (p.y - point.y) * normal.y); }
};

struct Segment {
    Vector2 a, b;
};

// Round-capped strokes of one width: check marks, letters, a shackle's legs.
struct Strokes {
    std::vector<Segment> segments;
    float width = 1;

    float operator()(Vector2 p) const {
        float best = 1e9f;
        for (const Segment& s : segments) {
            const Vector2 ab = s.b - s.a, ap = p - s.a;
            const float len2 = ab.sqrMagnitude();
            const float t = len2 > 0 ? std::clamp(Vector2::Dot(ap, ab) / len2, 0.f, 1.f) : 0.f;
            best = std::min(best, (ap - ab * t).magnitude());
        }
        return best - width * 0.5f;
    }
};

// A closed polygon (either winding), optionally with its corners rounded by `round` pixels
// (the outline grows by that much).
struct Polygon {
    std::vector<Vector2> points;
    float round = 0;

    float operator()(Vector2 p) const {
        float d2 = 1e18f;
        bool inside = false;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vector2 a = points[j], b = points[i];
            const Vector2 ab = b - a, ap = p - a;
            const float len2 = ab.sqrMagnitude();
            const float t = len2 > 0 ? std::clamp(Vector2::Dot(ap, ab) / len2, 0.f, 1.f) : 0.f;
            d2 = std::min(d2, (ap - ab * t).sqrMagnitude());
            if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * ab.x / ab.y) inside = !inside;
        }
        return (inside ? -std::sqrt(d2) : std::sqrt(d2)) - round;
    }
};

// A five-pointed star with one point up: outer and inner radius, pointed by `round`.
inline Polygon Star(Vector2 c, float outer, float inner, float round = 0) {
    Polygon star;
    star.round = round;
    for (int i = 0; i < 10; ++i) {
        const float angle = 1.5707963f + static_cast<float>(i) * 0.62831853f;
        const float r = (i % 2 == 0 ? outer : inner) - round;
        star.points.push_back({c.x + r * std::cos(angle), c.y + r * std::sin(angle)});
    }
    return star;
}

template <class A, class B>
struct UnionOf {
    A a;
    B b;
    float operator()(Vector2 p) const { return std::min(a(p), b(p)); }
};
template <class A, class B>
struct IntersectionOf {
    A a;
    B b;
    float operator()(Vector2 p) const { return std::max(a(p), b(p)); }
};
template <class A, class B>
struct DifferenceOf {
    A a;
    B b;
    float operator()(Vector2 p) const { return std::max(a(p), -b(p)); }
};
template <class A>
struct MovedBy {
    A a;
    Vector2 by;
    float operator()(Vector2 p) const { return a(p - by); }
};
template <class A>
struct GrownBy {
    A a;
    float by;
    float operator()(Vector2 p) const { return a(p) - by; }
};

template <class A, class B>
UnionOf<A, B> Union(A a, B b) {
    return {std::move(a), std::move(b)};
}
template <class A, class B>
IntersectionOf<A, B> Intersect(A a, B b) {
    return {std::move(a), std::move(b)};
}
template <class A, class B>
DifferenceOf<A, B> Subtract(A a, B b) {
    return {std::move(a), std::move(b)};
}
template <class A>
MovedBy<A> Move(A a, Vector2 by) {
    return {std::move(a), by};
}
template <class A>
GrownBy<A> Grow(A a, float by) {
    return {std::move(a), by};
}

}  // namespace SkinShapes
