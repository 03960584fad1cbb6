#pragma once

namespace Curves {

// A 2D point or vector of the curve toolkit. Axis 0 is x, axis 1 is y.
class Vec2 {
public:
    static constexpr int Size = 2;

    float x = 0;
    float y = 0;

    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2(const Vec2& other) = default;
    // Divides both components by the length when `normalize` is set (a zero vector is not guarded).
    Vec2(float x_, float y_, bool normalize);
    Vec2& operator=(const Vec2& other) = default;

    void Set(float x_, float y_);
    void Set(const Vec2& other);
    float Length() const;
    void Normalize();
    void Translate(float dx, float dy);
    void Translate(const Vec2& offset);
    // Counter-clockwise by `angle` radians about `pivot`.
    void Rotate(float angle, const Vec2& pivot);
    float Angle() const;     // atan2(y, x), radians
    float AngleDeg() const;  // degrees

    // Axis access. Reading an axis other than 0 or 1 gives 0; writing one sets x.
    float Get(int axis) const;
    void SetAxis(int axis, float value);

    // What the indexer hands out, so that reads and writes keep their own rules for stray axes.
    class AxisRef {
    public:
        AxisRef(Vec2& v, int axis) : v_(v), axis_(axis) {}
        operator float() const { return v_.Get(axis_); }
        AxisRef& operator=(float value) {
            v_.SetAxis(axis_, value);
            return *this;
        }
        AxisRef& operator=(const AxisRef& other) { return *this = static_cast<float>(other); }

    private:
        Vec2& v_;
        int axis_;
    };
    AxisRef operator[](int axis) { return AxisRef(*this, axis); }
    float operator[](int axis) const { return Get(axis); }

    // True when both axes differ by less than EPSILON.
    bool Equals(const Vec2& other) const;
    bool IsWithinZeroAndOne() const;

    Vec2 operator+(const Vec2& other) const { return {x + other.x, y + other.y}; }
    Vec2 operator-(const Vec2& other) const { return {x - other.x, y - other.y}; }
    Vec2 operator*(int k) const { return {x * static_cast<float>(k), y * static_cast<float>(k)}; }
};

}  // namespace Curves
