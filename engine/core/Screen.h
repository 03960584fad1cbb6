#pragma once

namespace engine {

// The drawable area, in pixels, written by the backend.
struct Screen {
    static inline int width = 540;
    static inline int height = 960;
    static inline float dpi = 96.f;
    static inline bool fullScreen = false;
};

}  // namespace engine
