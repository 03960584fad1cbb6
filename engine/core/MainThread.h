#pragma once

#include <functional>

namespace engine {

// Work posted from any thread, run on the main thread at the start of the next frame.
class MainThread {
public:
    static void Post(std::function<void()> fn);
    // Runs everything posted so far (called by the World); returns how many ran.
    static int Drain();
    static void Clear();
    static bool IsMainThread();
    // The thread that calls this becomes the main thread (the World's constructor does).
    static void BindToCurrentThread();
};

}  // namespace engine
