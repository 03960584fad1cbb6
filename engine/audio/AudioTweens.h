#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/tween/Tweens.h"

namespace engine::tween {

// Fades a source's volume; the tween ends quietly if the source is destroyed.
inline TweenPtr DOFade(AudioSource* source, float to, float duration) {
    return ToProperty(source, &AudioSource::volume, &AudioSource::SetVolume, to, duration);
}

}  // namespace engine::tween
