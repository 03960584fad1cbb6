#pragma once

namespace engine {

// Makes Resources::Load<AudioClip>(path) read the packaged file (whichever of WAV, Ogg or MP3 is
// there under that name) and decode it through the current audio device. A file that is not a
// sound gives a null clip and an error in the log.
void RegisterAudioResources();

}  // namespace engine
