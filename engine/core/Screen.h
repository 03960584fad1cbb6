#pragma once

namespace engine {

// The drawable area, in pixels, written by the backend.
struct Screen {
    static inline int width = 540;
    static inline int height = 960;
    static inline float dpi = 96.f;
    static inline bool fullScreen = false;
    // Pixels at the bottom taken by the platform (a shown banner ad). Cameras and scene canvases
    // use the area above it, as a phone's scenes keep to its safe area; canvases marked
    // `fullScreen` (the services' own overlay) still cover everything.
    static inline int bottomInset = 0;
    // The height scenes lay out and frame in.
    static int safeHeight() { return height - bottomInset > 1 ? height - bottomInset : 1; }
};

}  // namespace engine
