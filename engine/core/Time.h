#pragma once

namespace engine {

// Frame timing, written by the World at the start of every frame.
struct Time {
    static inline float deltaTime = 0;
    static inline float unscaledDeltaTime = 0;
    static inline float fixedDeltaTime = 0.02f;
    static inline float time = 0;
    static inline float unscaledTime = 0;
    // The same clocks kept in double, so long sessions and waits do not drift with float rounding.
    static inline double timeAsDouble = 0;
    static inline double unscaledTimeAsDouble = 0;
    static inline float fixedTime = 0;
    static inline double realtimeSinceStartup = 0;
    static inline float timeScale = 1;
    // The longest frame the game is asked to simulate; longer stalls are clipped.
    static inline float maximumDeltaTime = 1.f / 3.f;
    static inline int frameCount = 0;
    // True while the fixed-step phase runs.
    static inline bool inFixedTimeStep = false;

    static void Reset() {
        deltaTime = unscaledDeltaTime = time = unscaledTime = fixedTime = 0;
        timeAsDouble = unscaledTimeAsDouble = 0;
        realtimeSinceStartup = 0;
        timeScale = 1;
        frameCount = 0;
        inFixedTimeStep = false;
    }
};

}  // namespace engine
