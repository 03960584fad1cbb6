/*
 * Plays clips through SDL_mixer, one mixer channel per voice, and enlarges the channel pool when
 * it is full. A voice id encodes its channel, and live_ holds the id now sounding on each channel;
 * an id is live only while the two agree, so old ids go dead once their channel is reused. The
 * mixer's finished callback clears entries of live_, possibly on the audio thread, so they are
 * atomic, while the other voice state in channels_ is kept out of the callback. Playing time is
 * measured with a clock, not asked of the mixer.
 */
#include "engine/audio/sdl/SdlMixerDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioFileInfo.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// The open device's channel table, for the mixer's finished callback (SDL_mixer passes no user
// data to it). Null while no device is open.
std::atomic<std::atomic<VoiceId>*> openChannels{nullptr};

// SDL_mixer functions must not be called from this callback, so it only clears the channel's slot.
// The chunk is let go later, in FreeChannel.
void SDLCALL ChannelFinished(int channel) {
    std::atomic<VoiceId>* live = openChannels.load();
    if (live && channel >= 0 && channel < SdlMixerDevice::kMaxVoices) live[channel].store(0);
}

// MIX_MAX_VOLUME is 128, so 0.5 gives 64. Negatives must become 0 because Mix_Volume takes -1 as a
// query and changes nothing.
int MixVolume(float volume) {
    float v = volume > 0 ? std::min(volume, 1.f) : 0.f;
    return static_cast<int>(std::lround(v * MIX_MAX_VOLUME));
}

Mix_Chunk* AsChunk(const std::shared_ptr<void>& data) {
    return static_cast<Mix_Chunk*>(data.get());
}

}  // namespace

SdlMixerDevice::SdlMixerDevice() : SdlMixerDevice(Options{}) {}

SdlMixerDevice::SdlMixerDevice(Options options) : options_(options) {}

SdlMixerDevice::~SdlMixerDevice() {
    Close();
}

bool SdlMixerDevice::Open() {
    if (open_) return true;
    // The callback finds its table through a single global pointer, which a second open device
    // would take over.
    if (openChannels.load()) {
        lastError_ = "another SDL_mixer device is open";
        return false;
    }
    // Only a hint at override priority makes SDL pick a driver it does not offer by itself.
    if (!options_.driver.empty())
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, options_.driver.c_str(), SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        lastError_ = Format("no audio driver started ({0})", SDL_GetError());
        ForgetDriverHint();
        return false;
    }
    // The Ogg and MP3 decoders that Mix_LoadWAV_RW uses; WAV needs none. A missing one only means
    // those files will not load, which Decode reports.
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(options_.frequency, MIX_DEFAULT_FORMAT, options_.channels, options_.bufferSamples) !=
        0) {
        lastError_ =
            Format("the {0} audio driver did not open ({1})",
                   SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "default", Mix_GetError());
        // Undoes the steps above in reverse order, so that Open can be tried again.
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        ForgetDriverHint();
        return false;
    }
    Uint16 format = 0;
    Mix_QuerySpec(&frequency_, &format, &outputChannels_);
    // Bytes of one sample on all channels, from the format actually opened: 16-bit stereo gives 16
    // / 8 × 2 = 4. Decode turns chunk sizes into seconds with it: 176400 / 4 / 44100 = 1.
    bytesPerFrame_ = SDL_AUDIO_BITSIZE(format) / 8 * outputChannels_;
    const char* driver = SDL_GetCurrentAudioDriver();
    driver_ = driver ? driver : "?";

    live_ = std::make_unique<std::atomic<VoiceId>[]>(kMaxVoices);
    channels_.assign(kMaxVoices, Channel{});
    // The table is filled and published before the callback is registered, so the callback never
    // meets a half-built one.
    openChannels.store(live_.get());
    Mix_ChannelFinished(&ChannelFinished);
    allocated_ = Mix_AllocateChannels(std::clamp(options_.voices, 1, kMaxVoices));
    Mix_MasterVolume(MixVolume(master_));
    open_ = true;
    return true;
}

void SdlMixerDevice::Close() {
    if (!open_) return;
    // The callback is detached and the mixer halted and closed first, so nothing writes to live_
    // or reads a chunk when both are let go below.
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    openChannels.store(nullptr);
    channels_.clear();
    live_.reset();
    allocated_ = 0;
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ForgetDriverHint();
    open_ = false;
}

void SdlMixerDevice::ForgetDriverHint() {
    if (!options_.driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
}

std::shared_ptr<AudioClip> SdlMixerDevice::Decode(const std::string& clipName,
                                                  std::span<const std::uint8_t> bytes) {
    std::string probeError;
    auto info = AudioFileInfo::Probe(bytes, probeError);
    Mix_Chunk* chunk = nullptr;
    if (!open_) {
        lastError_ = "the mixer is not open";
    } else if (SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()))) {
        // The 1 makes the mixer close rw, whether or not the load succeeds.
        chunk = Mix_LoadWAV_RW(rw, 1);
        // When the header itself is broken, the probe's message is used instead of the mixer's.
        if (!chunk) lastError_ = info ? std::string(Mix_GetError()) : probeError;
    } else {
        lastError_ = SDL_GetError();
    }
    if (!chunk) {
        Log::Error(Format("AudioClip \"{0}\" cannot be loaded: {1}", clipName, lastError_));
        return nullptr;
    }
    // A WAV header gives the exact length; the decoded chunk is resampled to the output rate and
    // can lose a few samples. For compressed files the decoder's output is what will be heard.
    double decoded = bytesPerFrame_ > 0 ? static_cast<double>(chunk->alen) / bytesPerFrame_ / frequency_ : 0;
    bool exact = info && info->format == AudioFileFormat::Wav;
    auto clip =
        std::make_shared<AudioClip>(clipName, exact ? info->length : decoded, info ? info->frequency : 0,
                                    info ? info->channels : 0, info ? info->samples : 0);
    // The chunk is freed with its last reference. A channel playing it holds one too, so dropping
    // the clip does not pull the samples from under the mixer.
    clip->SetDeviceData(
        serial(), std::shared_ptr<void>(chunk, [](void* c) { Mix_FreeChunk(static_cast<Mix_Chunk*>(c)); }));
    return clip;
}

int SdlMixerDevice::ChannelOf(VoiceId voice) const {
    if (!open_ || voice == 0) return -1;
    // Reverses the formula in Play. Were kMaxVoices 64, serial 3 on channel 5 would give 3 × 64 +
    // 5 + 1 = 198, and 197 % 64 = 5. The added 1 keeps 0 free to mean no voice.
    int channel = static_cast<int>((voice - 1) % kMaxVoices);
    return live_[channel].load() == voice ? channel : -1;
}

// Scans for an idle channel and, if there is none, doubles the pool and scans only the new part:
// 16 channels become 32, cap permitting, and the search goes on from 16. Gives -1 at the cap or
// when the mixer adds none.
int SdlMixerDevice::FreeChannel() {
    for (int from = 0;;) {
        for (int ch = from; ch < allocated_; ++ch) {
            // Both tests must pass, because resetting the Channel drops its chunk reference, which
            // the mixer may need until it reports the channel idle.
            if (live_[ch].load() != 0 || Mix_Playing(ch)) continue;
            channels_[ch] = Channel{};  // the chunk it played is no longer read
            return ch;
        }
        if (allocated_ >= kMaxVoices) return -1;
        from = allocated_;
        allocated_ = Mix_AllocateChannels(std::min(kMaxVoices, allocated_ * 2));
        if (allocated_ <= from) return -1;
    }
}

VoiceId SdlMixerDevice::Play(const AudioClip& clip, float volume, bool loop, float /*pitch*/) {
    if (!open_) return 0;
    if (clip.deviceSerial() != serial() || !clip.deviceData()) {
        Log::Warning(
            Format("AudioClip \"{0}\" was not loaded by this audio device and cannot play", clip.name));
        return 0;
    }
    int ch = FreeChannel();
    if (ch < 0) {
        Log::Warning(Format("Audio: all {0} voices are busy; \"{1}\" does not play", allocated_, clip.name));
        return 0;
    }
    VoiceId voice = nextSerial_++ * kMaxVoices + static_cast<VoiceId>(ch) + 1;
    Channel& c = channels_[ch];
    c = Channel{voice, clip.deviceData(), clip.lengthAsDouble(), loop, false, Clock::now(), 0};
    // Marked live before it starts: a clip so short that it ends at once clears the mark itself.
    live_[ch].store(voice);
    // Set before the start, or the first samples could be heard at the level of the channel's
    // previous sound.
    Mix_Volume(ch, MixVolume(volume));
    if (Mix_PlayChannel(ch, AsChunk(c.chunk), loop ? -1 : 0) < 0) {
        // A channel that did not start brings no finished callback, so its slot and chunk
        // reference are given up here.
        live_[ch].store(0);
        c = Channel{};
        Log::Warning(Format("Audio: \"{0}\" does not play: {1}", clip.name, Mix_GetError()));
        return 0;
    }
    return voice;
}

void SdlMixerDevice::Stop(VoiceId voice) {
    int ch = ChannelOf(voice);
    if (ch < 0) return;
    Mix_HaltChannel(ch);
    // The chunk reference stays in channels_ until the channel is reused or the device closes.
    live_[ch].store(0);
}

void SdlMixerDevice::StopAll() {
    // The finished callback runs for the halted channels and clears their slots.
    if (open_) Mix_HaltChannel(-1);
}

void SdlMixerDevice::Pause(VoiceId voice) {
    int ch = ChannelOf(voice);
    if (ch < 0 || channels_[ch].paused) return;
    Channel& c = channels_[ch];
    // Elapsed looks at the paused flag, so the time is banked before the flag is set; otherwise
    // the current stretch would be lost.
    c.playedBefore = Elapsed(c);
    c.paused = true;
    Mix_Pause(ch);
}

void SdlMixerDevice::Resume(VoiceId voice) {
    int ch = ChannelOf(voice);
    if (ch < 0 || !channels_[ch].paused) return;
    channels_[ch].paused = false;
    // Starts a new stretch on top of playedBefore: 2 s played, 5 s paused and 1 s more make 3 s.
    channels_[ch].started = Clock::now();
    Mix_Resume(ch);
}

void SdlMixerDevice::SetVolume(VoiceId voice, float volume) {
    if (int ch = ChannelOf(voice); ch >= 0) Mix_Volume(ch, MixVolume(volume));
}

// Pitch is ignored here as in Play, which is why Elapsed has no speed factor.
void SdlMixerDevice::SetPitch(VoiceId, float) {}

void SdlMixerDevice::SetMasterVolume(float volume) {
    // Remembered while closed too, since Open applies it.
    master_ = volume;
    if (open_) Mix_MasterVolume(MixVolume(volume));
}

bool SdlMixerDevice::IsPlaying(VoiceId voice) const {
    return ChannelOf(voice) >= 0;
}

double SdlMixerDevice::Elapsed(const Channel& c) const {
    if (c.paused) return c.playedBefore;
    return c.playedBefore + std::chrono::duration<double>(Clock::now() - c.started).count();
}

double SdlMixerDevice::Time(VoiceId voice) const {
    int ch = ChannelOf(voice);
    if (ch < 0) return 0;
    const Channel& c = channels_[ch];
    double elapsed = Elapsed(c);
    // The clock can pass the clip's end before the mixer reports the channel finished, hence the
    // cap.
    if (!c.loop) return std::min(elapsed, c.length);
    return c.length > 0 ? std::fmod(elapsed, c.length) : 0.0;
}

}  // namespace engine
