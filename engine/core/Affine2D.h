/*
 * Composes, applies and inverts 2D maps held as two axis columns and an offset.
 */
#pragma once

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Vector2.h"

namespace engine {

// A 2D affine map: | a c tx |
//                  | b d ty |
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    // Scales first, then rotates, then moves: 90 degrees with scale (2, 1) sends (1, 0) to (0, 2)
    // before t is added.
    static Affine2D TRS(Vector2 t, float degrees, Vector2 s) {
        float r = degrees * Mathf::Deg2Rad;
        float cs = std::cos(r), sn = std::sin(r);
        return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
    }

    // The right-hand map is applied first.
    Affine2D operator*(const Affine2D& o) const {
        return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
    }
    Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vector2 ApplyVector(Vector2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

    Affine2D Inverse() const {
        float det = a * d - b * c;
        // A collapsed map, such as one with a zero scale, yields the identity.
        if (std::fabs(det) < 1e-12f) return {};
        float id = 1.f / det;
        Affine2D r{d * id, -b * id, -c * id, a * id, 0, 0};
        // Uses the linear part already inverted in r, so Apply undoes the offset too.
        r.tx = -(r.a * tx + r.c * ty);
        r.ty = -(r.b * tx + r.d * ty);
        return r;
    }
    float RotationDegrees() const { return std::atan2(b, a) * Mathf::Rad2Deg; }
};

}  // namespace engine
