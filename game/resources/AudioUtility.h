#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace vantor {

// The game's sound effects, by packaged path (the file may be any of WAV, Ogg or MP3).
struct SoundPaths {
    static constexpr const char* kButton = "Audios/button.mp3";
    static constexpr const char* kSelectPiece = "Audios/select_piece.mp3";
    static constexpr const char* kMatchedPieces = "Audios/matched_pieces.mp3";
    static constexpr const char* kCompleted = "Audios/completed.mp3";
    static constexpr const char* kCornorFinish = "Audios/cornor_finish.mp3";
    static constexpr const char* kHintUsed = "Audios/hint_used.mp3";
    static constexpr const char* kCoinCollect = "Audios/coin_collect.mp3";
};

// One of the two long-lived audio managers: the sound manager plays effects, the music manager a
// background loop. Each keeps its own volume (0..1, remembered in the preferences under its
// object's name + "Volmune") and a pool of sources under its object that only grows: a source is
// reused once it has finished, and the pool keeps a few before reusing any.
class AudioUtility : public engine::Behaviour {
public:
    static constexpr const char* kSoundManagerName = "SoundManager";
    static constexpr const char* kMusicManagerName = "MusicManager";
    static constexpr const char* kVolumeKeySuffix = "Volmune";
    static constexpr float kDefaultVolume = 0.5f;

    // The managers, made on first use (and again if one was destroyed).
    static AudioUtility* GetSound();
    static AudioUtility* GetMusic();
    static inline engine::Ref<AudioUtility> soundManager;
    static inline engine::Ref<AudioUtility> musicManager;

    // The background loop now playing (music manager).
    engine::Ref<engine::AudioSource> curPlayloop;
    float volume = 1;
    // The pool, least recently taken first.
    std::vector<engine::Ref<engine::AudioSource>> soundEffects;

    bool IsMute() const { return volume <= 0; }

    // Plays the clip at `fileName` once at the manager's volume; null when the name is empty, the
    // manager is silent or the game is not running.
    engine::AudioSource* Play(const std::string& fileName);
    // Plays a clip over and over at half the manager's volume: `loopCount` times (until stopped
    // when negative), or for `loopTime` seconds rounded up to whole loops. Null for no loops.
    engine::AudioSource* PlayLoop(const std::string& fileName, int loopCount);
    engine::AudioSource* PlayLoop(std::shared_ptr<engine::AudioClip> clip, int loopCount);
    engine::AudioSource* PlayLoop(const std::string& fileName, float loopTime);

    // Starts `fileName` as the background loop, fading in, unless it is the loop already playing.
    void checkPlayBGM(const std::string& fileName);
    // Fades out and stops the background loop (whichever source is given).
    void Stop(engine::AudioSource* source);

    // Applies the volume to every source of the manager and remembers it; a manager coming back
    // from silence restarts its background loop.
    void SetVolume(float volume);
    // The remembered volume; 0 when none was ever set.
    float GetVolumn() const;

    // Plays the source, or keeps it stopped while the manager is silent.
    void PlayLoopAudioSource(engine::AudioSource* source, bool isUnlimitLoop);
    // A source to play on: a finished one from the pool, or a new one.
    engine::AudioSource* GetSoundEffect();

    // The preference holding this manager's volume.
    std::string VolumeKey() const;

private:
    static AudioUtility* Create(const char* name, engine::Ref<AudioUtility>& slot);
    static bool IsApplicationRunning();
};

}  // namespace vantor
