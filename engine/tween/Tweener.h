#pragma once

#include <functional>
#include <utility>

#include "engine/tween/Tween.h"

namespace engine::tween {

// One value of type T (float, Vector2, Vector3, Color, or anything with +, - and * float) moved
// from its start to its end through a getter and a setter. Made by To / FromTo and the shortcuts.
template <class T>
class Tweener final : public Tween {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    Tweener(Getter getter, Setter setter, T endValue, float duration)
        : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), endRaw_(endValue) {}

    // Starts from this value instead of the one the getter reads at start.
    void SetStartValue(T value) {
        startRaw_ = value;
        hasStart_ = true;
    }

    // The values in use (meaningful once the tween has started).
    T startValue() const { return start_; }
    T endValue() const { return started() ? end_ : endRaw_; }

protected:
    bool SupportsValueOptions() const override { return true; }

    void Startup() override {
        if (!TargetsAlive()) {
            EndQuietly();
            return;
        }
        bool needCurrent = !hasStart_ || relative_ || from_;
        T current = needCurrent && getter_ ? getter_() : startRaw_;
        T end = relative_ ? current + endRaw_ : endRaw_;
        if (from_) {
            start_ = end;
            end_ = current;
        } else {
            start_ = hasStart_ ? startRaw_ : current;
            end_ = end;
        }
    }

    void Render(int loop, double local) override {
        // Checked on every change: the setter may point into an object that died during this frame.
        if (!TargetsAlive()) {
            EndQuietly();
            return;
        }
        float u = duration_ > 0 ? static_cast<float>(local / duration_) : 1.f;
        if (loopType_ == LoopType::Yoyo && (loop & 1)) u = 1 - u;
        float e = EaseFunction(ease_, u);
        if (loopType_ == LoopType::Incremental && loop > 0) {
            setter_(start_ + (end_ - start_) * (static_cast<float>(loop) + e));
            return;
        }
        // The ends are set exactly, not through the arithmetic.
        if (e == 1.f)
            setter_(end_);
        else if (e == 0.f)
            setter_(start_);
        else
            setter_(start_ + (end_ - start_) * e);
    }

private:
    bool started() const { return HasStarted(); }

    Getter getter_;
    Setter setter_;
    T endRaw_;
    T startRaw_{};
    bool hasStart_ = false;
    T start_{};
    T end_{};
};

}  // namespace engine::tween
