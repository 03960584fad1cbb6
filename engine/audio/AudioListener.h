#pragma once

namespace engine {

// What the player hears: the master volume (0..1) that scales every source.
class AudioListener {
public:
    static float volume();
    // Clamped to 0..1; applies to the sounds already playing too.
    static void SetVolume(float volume);
};

}  // namespace engine
