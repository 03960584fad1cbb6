/*
 * Arithmetic for a 2D vector that is changed in place, with angles in radians unless a name says
 * degrees.
 */
#include "game/geometry/Vec2.h"

#include <cmath>

#include "game/geometry/Constants.h"
#include "game/geometry/Math.h"

namespace Curves {

Vec2::Vec2(float x_, float y_, bool normalize) : x(x_), y(y_) {
    if (normalize) Normalize();
}

void Vec2::Set(float x_, float y_) {
    x = x_;
    y = y_;
}

void Vec2::Set(const Vec2& other) {
    Set(other.x, other.y);
}

float Vec2::Length() const {
    return std::sqrt(x * x + y * y);
}

void Vec2::Normalize() {
    // The length is taken once, before x changes: (3, 4) has length 5 and becomes (0.6, 0.8).
    const float length = Length();
    x /= length;
    y /= length;
}

void Vec2::Translate(float dx, float dy) {
    x += dx;
    y += dy;
}

void Vec2::Translate(const Vec2& offset) {
    Translate(offset.x, offset.y);
}

void Vec2::Rotate(float angle, const Vec2& pivot) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    // Both offsets are read before x is overwritten, since y needs the old x. Turning (2, 1) a
    // quarter turn about (1, 1) gives about (1, 2).
    const float dx = x - pivot.x;
    const float dy = y - pivot.y;
    x = pivot.x + c * dx - s * dy;
    y = pivot.y + s * dx + c * dy;
}

float Vec2::Angle() const {
    // In -pi..pi, so points below the x axis have negative angles.
    return std::atan2(y, x);
}

float Vec2::AngleDeg() const {
    return Angle() * 180.0f / Constants::PI;
}

float Vec2::Get(int axis) const {
    if (axis == 0) return x;
    if (axis == 1) return y;
    return 0;
}

void Vec2::SetAxis(int axis, float value) {
    if (axis == 1)
        y = value;
    else
        x = value;
}

bool Vec2::Equals(const Vec2& other) const {
    // Each axis is compared by itself, not the distance between the points, and a difference of
    // exactly EPSILON is already unequal.
    return std::fabs(x - other.x) < Constants::EPSILON && std::fabs(y - other.y) < Constants::EPSILON;
}

bool Vec2::IsWithinZeroAndOne() const {
    return Math::IsWithinZeroAndOne(x) && Math::IsWithinZeroAndOne(y);
}

}  // namespace Curves
