/*
 * Simulates playback by arithmetic on a clock: voices are not advanced frame by frame, their
 * position is worked out when someone asks. Each voice stores the position it had at its anchor
 * time, and Rebase moves that pair to the present before a pause or a pitch change, so the stretch
 * already played keeps its old speed. Lookups go through Find, which treats an ended voice as gone
 * even while it is still in the map.
 */
#include "engine/audio/SilentAudioDevice.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFileInfo.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
// Frame times are sums of float deltas; this keeps a clip of exactly n frames from lasting n + 1.
constexpr double kEndTolerance = 1e-6;

// A NaN or negative pitch becomes 0, which holds the voice still instead of running it backwards.
float Pitch(float pitch) {
    return pitch > 0 ? pitch : 0.f;
}
}  // namespace

SilentAudioDevice::SilentAudioDevice(Clock clock) : clock_(std::move(clock)) {}

bool SilentAudioDevice::Open() {
    open_ = true;
    return true;
}

void SilentAudioDevice::Close() {
    voices_.clear();
    open_ = false;
}

std::shared_ptr<AudioClip> SilentAudioDevice::Decode(const std::string& clipName,
                                                     std::span<const std::uint8_t> bytes) {
    auto info = AudioFileInfo::Probe(bytes, lastError_);
    if (!info) {
        Log::Error(Format("AudioClip \"{0}\" cannot be loaded: {1}", clipName, lastError_));
        return nullptr;
    }
    return std::make_shared<AudioClip>(clipName, info->length, info->frequency, info->channels,
                                       info->samples);
}

double SilentAudioDevice::Now() const {
    return clock_ ? clock_() : Time::unscaledTimeAsDouble;
}

// A voice at 2 s with anchor 10 and pitch 1.5 is at 2 + 2 × 1.5 = 5 s when the clock reads 12.
double SilentAudioDevice::Position(const Voice& v) const {
    if (v.paused) return v.position;
    // A clock that went back (a new World resets time) does not rewind the voice.
    return v.position + std::max(0.0, Now() - v.anchor) * v.pitch;
}

bool SilentAudioDevice::Ended(const Voice& v) const {
    return !v.loop && Position(v) >= v.length - kEndTolerance;
}

const SilentAudioDevice::Voice* SilentAudioDevice::Find(VoiceId id) const {
    auto it = voices_.find(id);
    return it == voices_.end() || Ended(it->second) ? nullptr : &it->second;
}

SilentAudioDevice::Voice* SilentAudioDevice::Find(VoiceId id) {
    return const_cast<Voice*>(static_cast<const SilentAudioDevice*>(this)->Find(id));
}

void SilentAudioDevice::Rebase(Voice& v) {
    // Position reads the old anchor, so it has to be taken before the anchor moves.
    v.position = Position(v);
    v.anchor = Now();
}

void SilentAudioDevice::DropEnded() {
    std::erase_if(voices_, [this](const auto& entry) { return Ended(entry.second); });
}

VoiceId SilentAudioDevice::Play(const AudioClip& clip, float volume, bool loop, float pitch) {
    if (!open_) return 0;
    DropEnded();
    VoiceId id = nextVoice_++;
    voices_.emplace(id, Voice{clip.lengthAsDouble(), 0.0, Now(), volume, Pitch(pitch), loop});
    return id;
}

void SilentAudioDevice::Stop(VoiceId voice) {
    voices_.erase(voice);
}

void SilentAudioDevice::StopAll() {
    voices_.clear();
}

void SilentAudioDevice::Pause(VoiceId voice) {
    if (Voice* v = Find(voice); v && !v->paused) {
        Rebase(*v);
        v->paused = true;
    }
}

void SilentAudioDevice::Resume(VoiceId voice) {
    if (Voice* v = Find(voice); v && v->paused) {
        v->paused = false;
        // The position was saved by Pause; moving only the anchor leaves the time spent paused
        // uncounted.
        v->anchor = Now();
    }
}

void SilentAudioDevice::SetVolume(VoiceId voice, float volume) {
    if (Voice* v = Find(voice)) v->volume = volume;
}

void SilentAudioDevice::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) {
        // Without this, a voice 4 s in at pitch 1 would jump to 8 s when the pitch became 2.
        Rebase(*v);
        v->pitch = Pitch(pitch);
    }
}

bool SilentAudioDevice::IsPlaying(VoiceId voice) const {
    return Find(voice) != nullptr;
}

double SilentAudioDevice::Time(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) return 0;
    double position = Position(*v);
    if (!v->loop) return std::min(position, v->length);
    // Positions of loops are not wrapped: 7.5 s into a 3 s clip reports 1.5. A zero length would
    // make fmod return NaN.
    return v->length > 0 ? std::fmod(position, v->length) : 0.0;
}

int SilentAudioDevice::voiceCount() const {
    // Ended voices can stay in the map until the next Play, so its size would count too many.
    // Paused voices do count.
    return static_cast<int>(std::count_if(voices_.begin(), voices_.end(),
                                          [this](const auto& entry) { return !Ended(entry.second); }));
}

float SilentAudioDevice::volumeOf(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->volume : 0.f;
}

bool SilentAudioDevice::IsPaused(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v && v->paused;
}

}  // namespace engine
