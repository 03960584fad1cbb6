/*
 * Plays sounds through two managers that survive scene changes, each with its own volume and its
 * own pool of child sources. Play and the PlayLoop overloads take a source from GetSoundEffect,
 * which reuses an idle one or adds one, and set its clip, loop flag and volume before starting it.
 * The background loop is an endless PlayLoop whose source checkPlayBGM remembers in curPlayloop,
 * where Stop and SetVolume find it. A volume of 0 is silence: Play then does nothing, while loops
 * are set up but kept stopped.
 */
#include "game/resources/AudioUtility.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/audio/AudioTweens.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Wait.h"
#include "engine/core/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/resources/LoaderUtility.h"
#include "game/utility/Extensions.h"

namespace vantor {

namespace {

// The pool keeps this many sources before it reuses a finished one.
constexpr std::size_t kPoolBeforeReuse = 3;
constexpr float kLoopVolumeScale = 0.5f;
constexpr float kMusicFadeSeconds = 0.2f;

std::shared_ptr<engine::AudioClip> LoadClip(const std::string& fileName) {
    return LoaderUtility::Get()->GetAsset<engine::AudioClip>(fileName);
}

// A stopped loop no longer loops, so the pool may hand its source out again.
void StopLoop(engine::AudioSource* source) {
    source->Stop();
    source->SetLoop(false);
}

// Fades a background loop; a new fade of the same source replaces the one under way, so a loop
// stopped while it is still fading in does not swell back up.
void FadeLoop(engine::AudioSource* source, float from, float to, std::function<void()> done = {}) {
    // The tag carries the source's instance id, so Kill ends only this source's fade and an old
    // loop can fade out while a new one fades in.
    const std::string tag = "AudioUtility.fade." + std::to_string(source->GetInstanceID());
    engine::tween::Kill(tag);
    source->SetVolume(from);
    auto fade = engine::tween::DOFade(source, to, kMusicFadeSeconds)->SetUpdate(true)->SetId(tag);
    if (done) fade->OnComplete(std::move(done));
}

}  // namespace

AudioUtility* AudioUtility::GetSound() {
    if (AudioUtility* live = soundManager.Get(); live && !live->IsDestroying()) return live;
    return Create(kSoundManagerName, soundManager);
}

AudioUtility* AudioUtility::GetMusic() {
    if (AudioUtility* live = musicManager.Get(); live && !live->IsDestroying()) return live;
    return Create(kMusicManagerName, musicManager);
}

AudioUtility* AudioUtility::Create(const char* name, engine::Ref<AudioUtility>& slot) {
    engine::GameObject* go = engine::GameObject::Create(name);
    AudioUtility* manager = go->AddComponent<AudioUtility>();
    slot = manager;
    // Read, not written: the preference appears only once the player changes the volume.
    manager->volume = engine::PlayerPrefs::GetFloat(manager->VolumeKey(), kDefaultVolume);
    engine::DontDestroyOnLoad(go);
    return manager;
}

bool AudioUtility::IsApplicationRunning() {
    engine::World* world = engine::World::CurrentOrNull();
    return world && !world->quitRequested();
}

// Built from the object's name, so renaming the object loses the stored volume: SoundManager reads
// SoundManagerVolmune.
std::string AudioUtility::VolumeKey() const {
    return gameObject()->name + kVolumeKeySuffix;
}

engine::AudioSource* AudioUtility::GetSoundEffect() {
    // Destroyed sources go first, because the search below dereferences the entries.
    std::erase_if(soundEffects, [](const engine::Ref<engine::AudioSource>& s) { return !s; });
    engine::AudioSource* source = nullptr;
    // The first four sources are made without looking for a free one; with four in the pool, the
    // search starts at the front, at the one taken longest ago.
    if (soundEffects.size() > kPoolBeforeReuse) {
        // A source with its loop flag set is skipped even when it is not playing: a loop started
        // in silence is stopped but still in use.
        auto free = std::find_if(soundEffects.begin(), soundEffects.end(),
                                 [](const auto& s) { return !s->loop() && !s->isPlaying(); });
        if (free != soundEffects.end()) {
            source = free->Get();
            source->Stop();
            // A stop still scheduled for the source's previous sound must not cut the next one.
            Extensions::CancelDelay(source->gameObject());
            soundEffects.erase(free);
        }
    }
    if (!source) {
        // A child of the manager, so that SetVolume reaches it.
        engine::GameObject* go = engine::GameObject::Create("Audio Source", transform());
        source = go->AddComponent<engine::AudioSource>();
    }
    soundEffects.emplace_back(source);
    return source;
}

engine::AudioSource* AudioUtility::Play(const std::string& fileName) {
    if (fileName.empty() || IsMute() || !IsApplicationRunning()) return nullptr;
    engine::Log::Info("play soundddd " + fileName);
    engine::AudioSource* source = GetSoundEffect();
    source->gameObject()->name = "audio " + fileName;
    source->SetClip(LoadClip(fileName));
    source->SetLoop(false);
    source->SetVolume(volume);
    source->Play();
    return source;
}

engine::AudioSource* AudioUtility::PlayLoop(std::shared_ptr<engine::AudioClip> clip, int loopCount) {
    if (loopCount == 0 || !IsApplicationRunning()) return nullptr;
    engine::AudioSource* source = GetSoundEffect();
    const float length = clip ? clip->length() : 0.f;
    source->SetClip(std::move(clip));
    source->SetLoop(true);
    source->SetVolume(volume * kLoopVolumeScale);
    PlayLoopAudioSource(source, loopCount < 0);
    if (loopCount < 0) return source;
    engine::Ref<engine::AudioSource> ref(source);
    // A 2 second clip played 3 times is stopped after 6 seconds of real time. The weak reference
    // covers a source destroyed before then, and GetSoundEffect cancels the delay when it hands
    // the source out again.
    Extensions::DelayDo(source->gameObject(), engine::WaitForSecondsRealtime(length * loopCount), [ref] {
        if (ref) StopLoop(ref.Get());
    });
    return source;
}

engine::AudioSource* AudioUtility::PlayLoop(const std::string& fileName, int loopCount) {
    if (loopCount == 0 || fileName.empty()) return nullptr;
    return PlayLoop(LoadClip(fileName), loopCount);
}

engine::AudioSource* AudioUtility::PlayLoop(const std::string& fileName, float loopTime) {
    // Written as a negation so that NaN is refused too.
    if (fileName.empty() || !(loopTime > 0)) return nullptr;
    auto clip = LoadClip(fileName);
    // A clip of no length cannot be counted in loops: play it once.
    const float length = clip ? clip->length() : 0.f;
    // For 5 seconds of a 2 second clip, 2.5 loops are rounded up to 3, so it plays for 6 seconds.
    const int loopCount = length > 0 ? static_cast<int>(std::ceil(loopTime / length)) : 1;
    return PlayLoop(std::move(clip), loopCount);
}

void AudioUtility::PlayLoopAudioSource(engine::AudioSource* source, bool /*isUnlimitLoop*/) {
    if (!source) return;
    if (IsMute())
        source->Stop();
    else
        source->Play();
}

void AudioUtility::checkPlayBGM(const std::string& fileName) {
    if (engine::AudioSource* current = curPlayloop.Get()) {
        const auto& clip = current->clip();
        // It counts as the same music when the playing clip's name occurs in the path: "theme" is
        // found in "Audios/theme.mp3".
        if (clip && !clip->name.empty() && fileName.find(clip->name) != std::string::npos) return;
        Stop(current);
    }
    engine::AudioSource* loop = PlayLoop(fileName, -1);
    curPlayloop = loop;
    // PlayLoop set half the manager's volume; the fade replaces that, going from 0 to the full
    // volume.
    if (loop) FadeLoop(loop, 0.f, volume);
}

void AudioUtility::Stop(engine::AudioSource* /*source*/) {
    engine::AudioSource* loop = curPlayloop.Get();
    // Forgotten before the fade starts, so that a new loop can take its place and SetVolume does
    // not restart this one.
    curPlayloop.Reset();
    if (!loop) return;
    engine::Ref<engine::AudioSource> ref(loop);
    FadeLoop(loop, volume, 0.f, [ref] {
        if (ref) StopLoop(ref.Get());
    });
}

void AudioUtility::SetVolume(float newVolume) {
    newVolume = std::clamp(newVolume, 0.f, 1.f);
    // Compares with the old volume, so it has to come before `volume` is overwritten.
    if (volume <= 0 && newVolume > 0)
        if (engine::AudioSource* loop = curPlayloop.Get(); loop && !loop->isPlaying()) loop->Play();
    engine::Log::Info(engine::Format("set volume {0}", newVolume));
    volume = newVolume;
    for (engine::AudioSource* source : GetComponentsInChildren<engine::AudioSource>(true))
        source->SetVolume(newVolume);
    engine::PlayerPrefs::SetFloat(VolumeKey(), newVolume);
}

float AudioUtility::GetVolumn() const {
    // Reads the preference, not `volume`: before the first SetVolume it gives 0 although the
    // manager plays at kDefaultVolume.
    return engine::PlayerPrefs::GetFloat(VolumeKey(), 0.f);
}

}  // namespace vantor
