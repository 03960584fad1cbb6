/*
 * Drives a looping hint in one of two motions: a pulse in size, or a hand that presses, moves
 * between two points and fades. Update advances the clock and Pose derives the look from that time
 * alone, so enabling restarts the loop cleanly.
 */
#include "game/home/TutorialAnim.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"

namespace {

// Where `t` lies in [a, b], clamped to 0..1.
float Phase(float t, float a, float b) {
    // `b` must be greater than `a`, or the division fails.
    return std::clamp((t - a) / (b - a), 0.f, 1.f);
}

float SmoothStep(float x) {
    return x * x * (3 - 2 * x);
}

}  // namespace

void TutorialAnim::OnEnable() {
    elapsed_ = 0;
    Pose(0);
}

void TutorialAnim::Update() {
    const float dt = engine::Time::deltaTime;
    elapsed_ += dt;
    // The spin adds to the current rotation, so it stays outside Pose, which sets absolute values.
    if (motion == Motion::Pulse && spinSpeed != 0) transform()->Rotate(spinSpeed * dt);
    // Keeping the remainder avoids a hitch: with a period of 2, 2.1 becomes 0.1.
    if (period > 0 && elapsed_ > period) elapsed_ = std::fmod(elapsed_, period);
    Pose(elapsed_);
}

void TutorialAnim::Pose(float seconds) {
    engine::Transform* t = transform();
    const float loop = period > 0 ? period : 1.f;
    if (motion == Motion::Pulse) {
        // Runs from 0 up to 1 at half the loop and back, so the ends meet.
        const float wave = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * seconds / loop);
        const float s = 1 + (pulseScale - 1) * wave;
        t->SetLocalScale({s, s, 1});
        return;
    }
    engine::Transform* start = from.Get();
    engine::Transform* end = to.Get();
    if (!start || !end) return;
    // One loop, in fractions of the period: appear, press, travel, let go, fade, rest.
    const float u = seconds / loop;
    const float appear = Phase(u, 0.f, 0.12f);
    const float press = Phase(u, 0.12f, 0.2f);
    const float travel = SmoothStep(Phase(u, 0.2f, 0.62f));
    const float release = Phase(u, 0.62f, 0.7f);
    const float fade = Phase(u, 0.7f, 0.82f);
    const engine::Vector3 a = start->position(), b = end->position();
    t->SetPosition({a.x + (b.x - a.x) * travel, a.y + (b.y - a.y) * travel, t->position().z});
    // Shrinks to 0.85 while pressed and returns to 1 on release.
    const float s = 1 - 0.15f * press + 0.15f * release;
    t->SetLocalScale({s, s, 1});
    if (auto* g = group.Get()) g->alpha = appear * (1 - fade);
}
