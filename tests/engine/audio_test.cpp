/*
 * Tests engine sound from two sides. AudioSource components are stepped frame by frame against
 * whichever device Audio currently holds: a silent one that keeps time, a recording one that
 * stores what it was told, or the SDL mixer. Separately, WAV, Ogg and MP3 bytes built in memory go
 * through AudioFileInfo::Probe, and the same builders feed Resources and the mixer's Decode. The
 * current device, listener volume, time scale, resource registrations and data path are global, so
 * the fixtures set them before a test and reset them after it. Derived fixtures run the base SetUp
 * first and the base TearDown last.
 */
#include "engine/audio/Audio.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioFileInfo.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioResources.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioTweens.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/audio/sdl/OpenBestAudioDevice.h"
#include "engine/audio/sdl/SdlMixerDevice.h"
#include "engine/core/Time.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/Resources.h"
#include "support/WorldFixture.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using engine::Audio;
using engine::AudioClip;
using engine::AudioDevice;
using engine::AudioFileFormat;
using engine::AudioFileInfo;
using engine::AudioListener;
using engine::AudioSource;
using engine::GameObject;
using engine::LogLevel;
using engine::SdlMixerDevice;
using engine::SilentAudioDevice;
using engine::VoiceId;
using Bytes = std::vector<std::uint8_t>;
using storage_test::LogCapture;

// ---- Sound files made on the spot ------------------------------------------------------------

void Put16(Bytes& b, std::uint32_t v) {
    // Low byte first, as WAV, Ogg and the Opus header expect. Bits above the sixteenth are
    // dropped.
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void Put32(Bytes& b, std::uint32_t v) {
    // The low half goes first, so 0x12345678 is stored as 78 56 34 12.
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void Put64(Bytes& b, std::uint64_t v) {
    Put32(b, static_cast<std::uint32_t>(v));
    Put32(b, static_cast<std::uint32_t>(v >> 32));
}
void PutTag(Bytes& b, const char* tag) {
    // Exactly four characters are copied, with no terminator, so the tag must have at least four.
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(tag[i]));
}
void Patch16(Bytes& b, size_t at, std::uint32_t v) {
    // Overwrites two bytes in place, so both must already exist. On a four-byte field such as the
    // rate at 24 only the low half changes; writing 0 there gives a rate of 0 because 16000 has
    // nothing in the upper half.
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

// Tests fill this by position, as in {16000, 1, 16, 1, false}, so reordering the fields would
// silently change what those files contain.
struct WavSpec {
    int rate = 22050;
    int channels = 1;
    int bits = 16;
    int encoding = 1;  // PCM; 3 is float
    bool extensible = false;
};

// A RIFF header and `frames` frames of a quiet saw wave. The fmt chunk starts at byte 12, so its
// fields sit at 20 (encoding), 22 (channels), 24 (rate), 32 (block size) and 34 (bits).
Bytes MakeWav(int frames, WavSpec spec = {}) {
    // Bytes per frame over all channels. Stereo 24-bit gives 2 * 24 / 8 = 6.
    const int block = spec.channels * spec.bits / 8;
    // The extensible form adds 24 bytes: 2 + 2 + 4 + 2 + 14, written in the branch below.
    const std::uint32_t fmtSize = spec.extensible ? 40 : 16;
    const std::uint32_t dataSize = static_cast<std::uint32_t>(frames * block);
    Bytes b;
    PutTag(b, "RIFF");
    // A RIFF size counts what follows the size field itself. For 4000 mono 16-bit frames that is 4
    // + 8 + 16 + 8 + 8000 = 8036, in a file of 8044 bytes.
    Put32(b, 4 + 8 + fmtSize + 8 + dataSize);
    PutTag(b, "WAVE");
    PutTag(b, "fmt ");
    Put32(b, fmtSize);
    // An extensible file carries 0xFFFE here and its real encoding at the start of the sub-format
    // further on, so a reader has to look there to tell PCM from float.
    Put16(b, spec.extensible ? 0xFFFE : spec.encoding);
    Put16(b, spec.channels);
    Put32(b, spec.rate);
    Put32(b, spec.rate * block);
    Put16(b, block);
    Put16(b, spec.bits);
    if (spec.extensible) {
        // Size of the extension after this count: 2 bytes of valid bits, a 4-byte channel mask and
        // the 16-byte sub-format.
        Put16(b, 22);
        Put16(b, spec.bits);
        Put32(b, 0);
        Put16(b, spec.encoding);
        for (int i = 0; i < 14; ++i) b.push_back(0);  // the rest of the sub-format GUID
    }
    // With the 16-byte fmt chunk this tag lands at byte 12 + 8 + 16 = 36 and the samples start at
    // 44. The header tests corrupt byte 36 by number.
    PutTag(b, "data");
    Put32(b, dataSize);
    // Bytes stay in 0 to 31, so a 16-bit sample is at most 31 * 256 + 31 = 7967.
    for (std::uint32_t i = 0; i < dataSize; ++i) b.push_back(static_cast<std::uint8_t>(i * 7 % 32));
    return b;
}

// 0.25 s at 16000 Hz, mono, 16-bit.
Bytes QuarterSecondWav() {
    // 4000 frames / 16000 Hz = 0.25 s, the same length as the fixture's beep, so the frame counts
    // in the tests carry over.
    return MakeWav(4000, {16000, 1, 16, 1, false});
}

// Builds one page holding one whole packet. The type byte is a set of flags: 2 marks the first
// page of a stream and 4 the last. The granule is the position in samples at which the page ends.
Bytes OggPage(std::uint32_t serial, std::uint64_t granule, std::uint8_t type, const Bytes& packet) {
    Bytes b;
    PutTag(b, "OggS");
    b.push_back(0);
    b.push_back(type);
    Put64(b, granule);
    Put32(b, serial);
    Put32(b, 0);  // page sequence
    Put32(b, 0);  // checksum: not read
    // Ogg stores a packet's size as a run of 255s and a final smaller byte. 300 bytes become 255,
    // 45; exactly 255 become 255, 0, where the zero is what ends the packet. The segment count is
    // a single byte, so packets must stay below 65025 bytes.
    size_t full = packet.size() / 255;
    b.push_back(static_cast<std::uint8_t>(full + 1));
    for (size_t i = 0; i < full; ++i) b.push_back(255);
    b.push_back(static_cast<std::uint8_t>(packet.size() % 255));
    b.insert(b.end(), packet.begin(), packet.end());
    return b;
}

// The first packet of a Vorbis stream, 30 bytes long: the signature, a zero version, then the
// channels and rate that the probe tests read back.
Bytes VorbisIdHeader(int channels, int rate) {
    Bytes p{1, 'v', 'o', 'r', 'b', 'i', 's'};
    Put32(p, 0);
    p.push_back(static_cast<std::uint8_t>(channels));
    Put32(p, rate);
    for (int i = 0; i < 12; ++i) p.push_back(0);  // bitrates
    p.push_back(0xB8);
    p.push_back(1);
    return p;
}

// The first packet of an Opus stream, 19 bytes long. The pre-skip counts samples at 48 kHz that a
// decoder drops from the start, so it has to come off the final granule when a length is worked
// out.
Bytes OpusHead(int channels, int preSkip) {
    Bytes p{'O', 'p', 'u', 's', 'H', 'e', 'a', 'd', 1, static_cast<std::uint8_t>(channels)};
    Put16(p, preSkip);
    Put32(p, 44100);  // the source's rate, which an Opus decoder ignores
    Put16(p, 0);
    p.push_back(0);
    return p;
}

// A stream: the identification page, an audio page ending at `granule`, and a trailing page on
// which no packet ends (granule -1), which must not count.
Bytes MakeOgg(const Bytes& idHeader, std::uint64_t granule) {
    Bytes b = OggPage(7, 0, 2, idHeader);
    // Filler bytes, not encoded sound. A length found in such a file can come only from the
    // headers and granules, so these streams suit the probe but not a decoder.
    Bytes audio(300, 0x55);
    // Halfway through the stream, so a reader that stopped at the first audio page would report
    // half the length.
    Bytes middle = OggPage(7, granule / 2, 0, audio);
    Bytes last = OggPage(7, granule, 4, audio);
    Bytes open = OggPage(7, ~std::uint64_t{0}, 0, Bytes(40, 0x33));
    // The open page goes in after the one flagged last, so the final page in the file is not the
    // one that holds the end position.
    for (const Bytes* page : {&middle, &last, &open}) b.insert(b.end(), page->begin(), page->end());
    return b;
}

// MPEG-1 layer III, 128 kbit/s, 44100 Hz, stereo: 417-byte frames of 1152 samples. Zeroed side
// information makes each frame a valid frame of silence.
Bytes Mp3Frames(int count, std::uint8_t b1 = 0xFB, std::uint8_t b2 = 0x90, std::uint8_t b3 = 0x00,
                int frameSize = 417) {
    // The frame size has to agree with the header bytes, because a reader finds the next frame by
    // working out the size of this one. Here 144 * 128000 / 44100 rounds down to 417.
    Bytes b;
    for (int i = 0; i < count; ++i) {
        b.insert(b.end(), {0xFF, b1, b2, b3});
        // The four header bytes are already in, so zeros fill the rest of the frame.
        b.resize(b.size() + frameSize - 4, 0);
    }
    return b;
}

// ---- A device that remembers what it was told ---------------------------------------------

class RecordingDevice final : public AudioDevice {
public:
    // Play fills the first three fields by position and leaves the voice unpaused.
    struct Voice {
        float volume;
        bool loop;
        float pitch;
        bool paused = false;
    };
    // Ids only grow, so begin() is the oldest living voice and rbegin() the newest. The volume
    // tests tell the main clip from a one-shot this way.
    std::map<VoiceId, Voice> voices;
    // Starts outside the 0 to 1 range, so a device that was never given a master volume shows up
    // in a comparison.
    float master = -1;
    int plays = 0;

    const char* name() const override { return "recording"; }
    bool Open() override { return open_ = true; }
    // Drops the voices but keeps the id counter, so an id from before a close is not given out
    // again after reopening.
    void Close() override {
        open_ = false;
        voices.clear();
    }
    bool isOpen() const override { return open_; }
    std::shared_ptr<AudioClip> Decode(const std::string&, std::span<const std::uint8_t>) override {
        // Nothing is decoded here; the tests on this device play the hand-made beep.
        return nullptr;
    }
    VoiceId Play(const AudioClip&, float volume, bool loop, float pitch) override {
        ++plays;
        // The voice stays until Stop, StopAll or Close, as this device has no clock to end it. Ids
        // start at 1, which leaves 0 free to mean no voice.
        voices[next_] = Voice{volume, loop, pitch};
        return next_++;
    }
    void Stop(VoiceId v) override { voices.erase(v); }
    void StopAll() override { voices.clear(); }
    void Pause(VoiceId v) override {
        // The check matters here and in the setters below: indexing the map with an ended id would
        // create a voice, and IsPlaying would then report it as alive.
        if (voices.count(v)) voices[v].paused = true;
    }
    void Resume(VoiceId v) override {
        if (voices.count(v)) voices[v].paused = false;
    }
    void SetVolume(VoiceId v, float volume) override {
        if (voices.count(v)) voices[v].volume = volume;
    }
    void SetPitch(VoiceId v, float pitch) override {
        if (voices.count(v)) voices[v].pitch = pitch;
    }
    void SetMasterVolume(float volume) override { master = volume; }
    // Counts a paused voice as playing too, since it only asks whether the voice still exists.
    bool IsPlaying(VoiceId v) const override { return voices.count(v) != 0; }
    double Time(VoiceId) const override { return 0; }

    // Gives -1 for a voice that is gone, so it cannot be mistaken for one muted to 0.
    float VolumeOf(VoiceId v) const { return voices.count(v) ? voices.at(v).volume : -1.f; }

private:
    bool open_ = false;
    VoiceId next_ = 1;
};

// ---- Fixture -------------------------------------------------------------------------------

// A World stepped by hand, on a fresh silent device, with a 0.25 s clip.
class AudioTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        // Comes before the device is set, because a new device is handed the listener volume at
        // that moment.
        AudioListener::SetVolume(1);
        auto device = std::make_unique<SilentAudioDevice>();
        // Audio takes ownership of the device, so this pointer is good only while that device
        // stays the current one.
        silent = device.get();
        Audio::SetDevice(std::move(device));
        // Built from a name and a length alone, with no samples. That is enough for the silent
        // device, which only counts time.
        beep = std::make_shared<AudioClip>("beep", 0.25);
    }
    // Undoes the global state, so that a test which changes the volume or the time scale does not
    // affect the next one.
    void TearDown() override {
        Audio::Shutdown();
        AudioListener::SetVolume(1);
        engine::Time::timeScale = 1;
    }

    // Creates a new object with a source that has the beep set but is not yet playing. A parent is
    // given where a test needs to switch off or destroy the object from above.
    AudioSource* MakeSource(const std::string& name = "speaker", engine::Transform* parent = nullptr) {
        auto* source = GameObject::Create(name, parent)->AddComponent<AudioSource>();
        source->SetClip(beep);
        return source;
    }

    // Swaps the device and returns a pointer for inspection; Audio owns it. Clearing `silent`
    // keeps a test from reading the device that was replaced.
    RecordingDevice* UseRecordingDevice() {
        auto device = std::make_unique<RecordingDevice>();
        RecordingDevice* raw = device.get();
        Audio::SetDevice(std::move(device));
        silent = nullptr;
        return raw;
    }

    SilentAudioDevice* silent = nullptr;
    std::shared_ptr<AudioClip> beep;
};

// ---- Time keeping on the silent device -------------------------------------------------------

TEST_F(AudioTest, AClipEndsInTheFrameItsLengthIsUpAndNotBefore) {
    // The frame count follows from dt * pitch: at 0.1 s the sums are 0.1, 0.2, 0.3, so frame 3 is
    // the first past 0.25. At 1/64 s and pitch 2, 8 * 2 / 64 is exactly 0.25, which shows that
    // reaching the length already ends the clip.
    struct Case {
        float dt;
        float timeScale;
        float pitch;
        int frames;  // the frame after Play in which a 0.25 s clip has ended
    };
    const Case cases[] = {
        {1.f / 60, 1, 1, 15},  // 15 float sixtieths add up to a hair over 0.25
        {1.f / 64, 1, 1, 16},     {0.1f, 1, 1, 3},
        {1.f / 64, 0, 1, 16},  // paused game time does not hold sound
        {1.f / 64, 0.25f, 1, 16}, {1.f / 64, 1, 2, 8},
        {1.f / 64, 1, 0.5f, 32},
    };
    // One source serves every case, so each run also depends on the previous clip having ended and
    // reset.
    AudioSource* source = MakeSource();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "dt " << c.dt << ", time scale " << c.timeScale << ", pitch " << c.pitch);
        engine::Time::timeScale = c.timeScale;
        source->SetPitch(c.pitch);
        source->Play();
        ASSERT_TRUE(source->isPlaying());
        for (int frame = 1; frame < c.frames; ++frame) {
            Step(1, c.dt);
            ASSERT_TRUE(source->isPlaying()) << "ended early, in frame " << frame;
            // The position moves with dt and pitch but not with the time scale. At dt 1/64 and
            // pitch 2, frame 3 stands at 0.09375 s.
            EXPECT_NEAR(source->time(), frame * c.dt * c.pitch, 1e-4);
        }
        Step(1, c.dt);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(source->time(), 0);
        // The finished voice must leave the device as well, not just be reported as stopped.
        EXPECT_EQ(silent->voiceCount(), 0);
    }
}

// A sound started inside a frame's Update is not charged for that frame. The starting step and 15
// more leave it playing, and the next one, the 16th after the start, ends it.
TEST_F(AudioTest, PlayFromUpdateEndsOnTheSameFrameCount) {
    AudioSource* source = MakeSource();
    bool started = false;
    auto* driver = GameObject::Create("driver")->AddComponent<testing_support::Recorder>(&journal);
    driver->onUpdate = [&] {
        // Without the flag, Update would restart the clip in every frame and it would never end.
        if (!started) source->Play();
        started = true;
    };
    Step(1, 1.f / 64);  // plays during this frame's Update
    for (int frame = 1; frame < 16; ++frame) {
        Step(1, 1.f / 64);
        ASSERT_TRUE(source->isPlaying()) << frame;
    }
    Step(1, 1.f / 64);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ALoopingClipKeepsPlayingAndItsTimeWraps) {
    AudioSource* source = MakeSource();
    source->SetLoop(true);
    source->Play();
    Step(20, 1.f / 64);  // 0.3125 s
    EXPECT_TRUE(source->isPlaying());
    // 0.3125 - 0.25 = 0.0625: the remainder past the end carries over, where a reset to 0 would
    // lose it.
    EXPECT_NEAR(source->time(), 0.0625, 1e-5);
    Step(1000, 1.f / 64);  // 15.9375 s
    EXPECT_TRUE(source->isPlaying());
    // 1020 steps in all: 15.9375 s is 63 full rounds (15.75 s) plus 0.1875 s.
    EXPECT_NEAR(source->time(), 0.1875, 1e-4);
    EXPECT_LT(source->time(), beep->length());
}

TEST_F(AudioTest, StopEndsEverySoundAtOnceAndPlayStartsOver) {
    AudioSource* source = MakeSource();
    source->SetLoop(true);
    source->Play();
    // A one-shot runs beside the looping clip, to show that Stop ends both.
    source->PlayOneShot(beep);
    Step(5, 1.f / 64);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
    EXPECT_EQ(silent->voiceCount(), 0);
    source->Stop();  // twice is harmless

    source->Play();
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

// A second Play replaces the main voice where another one-shot would add to it, so the count stays
// at 1. The 15 steps that follow make 25 since the first start, well past the 16 it would have
// lasted.
TEST_F(AudioTest, PlayRestartsTheMainClip) {
    AudioSource* source = MakeSource();
    source->Play();
    Step(10, 1.f / 64);
    source->Play();
    EXPECT_EQ(silent->voiceCount(), 1);
    Step(15, 1.f / 64);
    EXPECT_TRUE(source->isPlaying()) << "the restarted clip runs its full length";
    Step(1, 1.f / 64);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, PauseHoldsTheClipWhereItIs) {
    AudioSource* source = MakeSource();
    source->Play();
    Step(8, 1.f / 64);
    source->Pause();
    // A paused source reports that it is not playing, yet its voice stays on the device. The voice
    // count below is what tells a pause from a stop.
    EXPECT_FALSE(source->isPlaying());
    Step(100, 1.f / 64);
    EXPECT_NEAR(source->time(), 0.125, 1e-5);
    EXPECT_EQ(silent->voiceCount(), 1);

    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // Half the clip was left, 8 frames of 1/64 s, so it plays through seven more and ends in the
    // eighth.
    Step(7, 1.f / 64);
    EXPECT_TRUE(source->isPlaying());
    Step(1, 1.f / 64);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, OneShotsOverlapEachOtherAndTheMainClip) {
    AudioSource* source = MakeSource();
    source->PlayOneShot(beep);
    Step(8, 1.f / 64);
    // Starts 8 frames after the first one-shot, so the two end 8 frames apart and the count can be
    // seen to drop in stages.
    source->PlayOneShot(beep);
    source->Play();
    EXPECT_EQ(silent->voiceCount(), 3);
    source->Play();  // restarting the main clip leaves the one-shots alone
    EXPECT_EQ(silent->voiceCount(), 3);

    Step(8, 1.f / 64);  // the first one-shot is done
    EXPECT_EQ(silent->voiceCount(), 2);
    EXPECT_TRUE(source->isPlaying());
    // The second one-shot and the restarted main clip both began at frame 8, so they both end at
    // frame 24.
    Step(7, 1.f / 64);
    EXPECT_TRUE(source->isPlaying());
    Step(1, 1.f / 64);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(silent->voiceCount(), 0);
}

TEST_F(AudioTest, ASoundStopsWithItsObject) {
    enum class Cut {
        DeactivateObject,
        DeactivateParent,
        DisableSource,
        DestroyObject,
        DestroyParent,
        DestroySource
    };
    struct Case {
        const char* name;
        Cut cut;
    };
    const Case cases[] = {
        {"deactivate the object", Cut::DeactivateObject}, {"deactivate its parent", Cut::DeactivateParent},
        {"disable the source", Cut::DisableSource},       {"destroy the object", Cut::DestroyObject},
        {"destroy its parent", Cut::DestroyParent},       {"destroy the source", Cut::DestroySource},
    };
    // Loops through all six cases to prove that a cut silences the affected object and leaves
    // other sources alone.
    AudioSource* bystander = MakeSource("bystander");
    bystander->SetLoop(true);
    bystander->Play();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* parent = GameObject::Create("parent");
        // Becomes empty once the parent is destroyed, so the cleanup at the end of the case can
        // skip a parent that is already gone.
        engine::Ref<GameObject> parentRef(parent);
        AudioSource* source = MakeSource("speaker", parent->transform());
        source->SetLoop(true);
        source->PlayOneShot(beep);
        source->Play();
        Step(1);
        // The bystander, the looping clip and the one-shot.
        ASSERT_EQ(silent->voiceCount(), 3);
        switch (c.cut) {
            case Cut::DeactivateObject:
                source->gameObject()->SetActive(false);
                break;
            case Cut::DeactivateParent:
                parent->SetActive(false);
                break;
            case Cut::DisableSource:
                source->SetEnabled(false);
                break;
            case Cut::DestroyObject:
                engine::Destroy(source->gameObject());
                break;
            case Cut::DestroyParent:
                engine::Destroy(parent);
                break;
            case Cut::DestroySource:
                engine::Destroy(source);
                break;
        }
        Step(1);
        EXPECT_EQ(silent->voiceCount(), 1) << "only the bystander is left";
        EXPECT_TRUE(bystander->isPlaying());
        if (parentRef) engine::Destroy(parentRef.Get());
        Step(1);
    }
}

TEST_F(AudioTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    GameObject* go = GameObject::Create("ambience");
    // The object is inactive while the source is set up. Otherwise the source would be enabled as
    // it is added, before it had a clip or the playOnAwake flag.
    go->SetActive(false);
    auto* source = go->AddComponent<AudioSource>();
    source->SetClip(beep);
    source->SetLoop(true);
    source->playOnAwake = true;
    EXPECT_FALSE(source->isPlaying());

    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    Step(8, 1.f / 64);
    go->SetActive(false);
    EXPECT_EQ(silent->voiceCount(), 0);
    go->SetActive(true);
    EXPECT_TRUE(source->isPlaying());
    // Enabling again starts from the beginning and does not resume at the 0.125 s reached before.
    EXPECT_EQ(source->time(), 0);

    AudioSource* quiet = MakeSource("quiet");  // playOnAwake is off by default
    quiet->gameObject()->SetActive(false);
    quiet->gameObject()->SetActive(true);
    EXPECT_FALSE(quiet->isPlaying());
}

// Two ways for Play to do nothing: a disabled source logs a warning, while an enabled source
// without a clip stays silent about it.
TEST_F(AudioTest, ADisabledSourceRefusesToPlay) {
    AudioSource* source = MakeSource();
    source->SetEnabled(false);
    LogCapture log;
    source->Play();
    source->PlayOneShot(beep);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(silent->voiceCount(), 0);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "disabled audio source")) << log.All();

    source->SetEnabled(true);
    source->SetClip(nullptr);
    source->Play();  // no clip: nothing, quietly
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, ChangingTheClipStopsTheMainSoundOnly) {
    AudioSource* source = MakeSource();
    source->PlayOneShot(beep);
    source->Play();
    source->SetClip(beep);  // the same clip: nothing changes
    EXPECT_EQ(silent->voiceCount(), 2);
    source->SetClip(std::make_shared<AudioClip>("other", 1.0));
    // The other clip ends the main voice; the one-shot keeps its own.
    EXPECT_EQ(silent->voiceCount(), 1);
    // Still true because a one-shot counts as playing, while time() follows the main clip alone
    // and so reads 0.
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
}

TEST_F(AudioTest, VoicesOfAReplacedDeviceAreGone) {
    AudioSource* source = MakeSource();
    source->SetLoop(true);
    source->Play();
    // The source still remembers a voice of the old device, which has to count as ended. `silent`
    // points at that old device, so it must not be used from here on.
    Audio::SetDevice(std::make_unique<SilentAudioDevice>());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0);
    source->SetVolume(0.5f);  // talks to no device
    source->Stop();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
}

// ---- Volumes ---------------------------------------------------------------------------------

TEST_F(AudioTest, VolumesReachTheDevice) {
    // Set before the swap, so the recording device can learn of it only by being handed the
    // current volume.
    AudioListener::SetVolume(0.5f);
    RecordingDevice* device = UseRecordingDevice();
    EXPECT_FLOAT_EQ(device->master, 0.5f) << "a new device starts at the listener volume";

    AudioSource* source = MakeSource();
    source->SetVolume(0.4f);
    source->Play();
    ASSERT_EQ(device->voices.size(), 1u);
    VoiceId main = device->voices.begin()->first;
    EXPECT_FLOAT_EQ(device->VolumeOf(main), 0.4f);

    source->PlayOneShot(beep, 0.5f);
    VoiceId shot = device->voices.rbegin()->first;
    // Source volume times one-shot scale: 0.4 * 0.5 = 0.2. After the change to 0.8 the same scale
    // gives 0.4.
    EXPECT_FLOAT_EQ(device->VolumeOf(shot), 0.2f);

    source->SetVolume(0.8f);
    EXPECT_FLOAT_EQ(device->VolumeOf(main), 0.8f);
    EXPECT_FLOAT_EQ(device->VolumeOf(shot), 0.4f) << "the one-shot keeps its scale";

    source->SetMute(true);
    EXPECT_FLOAT_EQ(device->VolumeOf(main), 0.f);
    EXPECT_FLOAT_EQ(device->VolumeOf(shot), 0.f);
    // Muting sends 0 to the voices but leaves the source's own volume alone, which is how 0.8
    // comes back.
    source->SetMute(false);
    EXPECT_FLOAT_EQ(device->VolumeOf(main), 0.8f);

    AudioListener::SetVolume(0.25f);
    EXPECT_FLOAT_EQ(device->master, 0.25f);
    EXPECT_FLOAT_EQ(device->VolumeOf(main), 0.8f) << "the master volume is the device's business";

    source->SetPitch(1.5f);
    EXPECT_FLOAT_EQ(device->voices[main].pitch, 1.5f);
}

TEST_F(AudioTest, VolumesAreClampedToZeroToOne) {
    RecordingDevice* device = UseRecordingDevice();
    AudioSource* source = MakeSource();
    // Pairs of input and expected result. NaN needs its own row because comparisons with it are
    // false, so a plain range check lets it through.
    const float cases[][2] = {{-1, 0}, {0, 0}, {0.3f, 0.3f}, {1, 1}, {7, 1}, {NAN, 0}};
    for (const auto& c : cases) {
        source->SetVolume(c[0]);
        EXPECT_FLOAT_EQ(source->volume(), c[1]) << c[0];
        AudioListener::SetVolume(c[0]);
        EXPECT_FLOAT_EQ(AudioListener::volume(), c[1]) << c[0];
        EXPECT_FLOAT_EQ(device->master, c[1]) << c[0];
    }
    source->SetVolume(1);
    // The scale is limited too: 1 * 3 reaches the device as 1. The source was never started with
    // Play, so the one-shot is the device's only voice.
    source->PlayOneShot(beep, 3);
    EXPECT_FLOAT_EQ(device->voices.begin()->second.volume, 1.f);
}

TEST_F(AudioTest, DOFadeMovesTheVolumeAndDiesWithTheSource) {
    RecordingDevice* device = UseRecordingDevice();
    AudioSource* source = MakeSource();
    source->SetLoop(true);
    source->Play();
    VoiceId voice = device->voices.begin()->first;

    engine::tween::DOFade(source, 0, 0.5f);
    // 15 steps leave the fade part way; the 20 after them carry it past its end.
    Step(15);
    EXPECT_GT(source->volume(), 0.f);
    EXPECT_LT(source->volume(), 1.f);
    EXPECT_FLOAT_EQ(device->VolumeOf(voice), source->volume());
    Step(20);
    // Compared exactly: a finished fade lands on its target, with no rounding left over.
    EXPECT_EQ(source->volume(), 0.f);
    EXPECT_EQ(device->VolumeOf(voice), 0.f);

    engine::tween::DOFade(source, 1, 0.5f);
    Step(5);
    // Destroyed while the second fade is still running. The steps that follow outlast it, so a
    // tween that kept going would reach for a source that no longer exists.
    engine::Destroy(source->gameObject());
    Step(40);  // the tween ends quietly with its target
    EXPECT_TRUE(device->voices.empty());
}

// ---- Clip files ------------------------------------------------------------------------------

TEST(AudioFileInfoTest, WavLengthsAndFormats) {
    struct Case {
        const char* name;
        int frames;
        WavSpec spec;
    };
    const Case cases[] = {
        {"mono 16-bit", 5512, {22050, 1, 16, 1, false}},
        {"stereo 8-bit", 2756, {11025, 2, 8, 1, false}},
        {"stereo 24-bit", 12000, {48000, 2, 24, 1, false}},
        {"mono float", 11025, {44100, 1, 32, 3, false}},
        {"extensible 16-bit stereo", 4000, {16000, 2, 16, 1, true}},
        {"empty", 0, {22050, 1, 16, 1, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto info = AudioFileInfo::Probe(MakeWav(c.frames, c.spec), error);
        ASSERT_TRUE(info) << error;
        EXPECT_EQ(info->format, AudioFileFormat::Wav);
        EXPECT_EQ(info->frequency, c.spec.rate);
        EXPECT_EQ(info->channels, c.spec.channels);
        // Samples are counted per channel, so 12000 frames of stereo 24-bit sound give 12000 and
        // not 24000. The empty file is valid too, with a length of 0.
        EXPECT_EQ(info->samples, c.frames);
        EXPECT_DOUBLE_EQ(info->length, static_cast<double>(c.frames) / c.spec.rate);
    }
}

TEST(AudioFileInfoTest, ACutOffWavPlaysWhatIsThere) {
    Bytes wav = QuarterSecondWav();
    // 1000 frames of 2 bytes go, leaving 6044 bytes: 44 of header and 6000 of samples, which is
    // 3000 frames.
    wav.resize(wav.size() - 2 * 1000);  // the header still claims 4000 frames
    std::string error;
    auto info = AudioFileInfo::Probe(wav, error);
    ASSERT_TRUE(info) << error;
    EXPECT_EQ(info->samples, 4000 - 1000);
}

TEST(AudioFileInfoTest, BrokenWavHeadersAreRefusedWithAReason) {
    struct Case {
        const char* name;
        void (*corrupt)(Bytes&);
        const char* reason;
    };
    // Each row spoils one thing in an otherwise good file, so the reason can come from nothing
    // else. Offsets count from the start of the 44-byte header: the tags sit at 8, 12 and 36, the
    // fmt size at 16. A block size of 3 is refused because mono 16-bit needs 2, and 0x55 is 85 in
    // the message.
    const Case cases[] = {
        {"not WAVE", [](Bytes& b) { b[8] = 'X'; }, "not WAVE"},
        {"no fmt chunk", [](Bytes& b) { b[12] = 'j'; }, "without a fmt chunk"},
        {"no data chunk", [](Bytes& b) { b[36] = 'j'; }, "without a data chunk"},
        {"no channels", [](Bytes& b) { Patch16(b, 22, 0); }, "0 channels"},
        {"forty channels", [](Bytes& b) { Patch16(b, 22, 40); }, "40 channels"},
        {"no rate", [](Bytes& b) { Patch16(b, 24, 0); }, "0 Hz"},
        {"no block size", [](Bytes& b) { Patch16(b, 32, 0); }, "block size of 0"},
        {"block size off", [](Bytes& b) { Patch16(b, 32, 3); }, "block size 3"},
        {"12-bit samples", [](Bytes& b) { Patch16(b, 34, 12); }, "12-bit"},
        {"unknown encoding", [](Bytes& b) { Patch16(b, 20, 0x55); }, "encoding 85"},
        {"fmt claims more than the file", [](Bytes& b) { b[16] = 0xFF, b[17] = 0xFF, b[18] = 0xFF; },
         "cut short"},
        {"header only", [](Bytes& b) { b.resize(12); }, "without a fmt chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy for each case, so damage does not add up.
        Bytes wav = QuarterSecondWav();
        c.corrupt(wav);
        std::string error;
        EXPECT_FALSE(AudioFileInfo::Probe(wav, error));
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(AudioFileInfoTest, OggLengthsComeFromTheLastGranule) {
    std::string error;
    // 11025 samples / 44100 Hz = 0.25 s, read from the last page on which a packet ends and not
    // from the -1 page after it.
    auto vorbis = AudioFileInfo::Probe(MakeOgg(VorbisIdHeader(2, 44100), 11025), error);
    ASSERT_TRUE(vorbis) << error;
    EXPECT_EQ(vorbis->format, AudioFileFormat::OggVorbis);
    EXPECT_EQ(vorbis->channels, 2);
    EXPECT_EQ(vorbis->frequency, 44100);
    EXPECT_DOUBLE_EQ(vorbis->length, 0.25);

    // The stream ends at 12312; without the 312 samples of pre-skip that is 12000 / 48000 = 0.25
    // s.
    auto opus = AudioFileInfo::Probe(MakeOgg(OpusHead(1, 312), 312 + 12000), error);
    ASSERT_TRUE(opus) << error;
    EXPECT_EQ(opus->format, AudioFileFormat::OggOpus);
    EXPECT_EQ(opus->frequency, 48000) << "Opus decodes at 48 kHz whatever the source was";
    EXPECT_DOUBLE_EQ(opus->length, 0.25) << "the pre-skip is not heard";

    Bytes other = MakeOgg(Bytes{'f', 'L', 'a', 'C', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 100);
    EXPECT_FALSE(AudioFileInfo::Probe(other, error));
    EXPECT_NE(error.find("neither Vorbis nor Opus"), std::string::npos) << error;

    // Identification page alone, ending at 0: a valid stream of no length.
    Bytes headerOnly = OggPage(7, 0, 2, VorbisIdHeader(2, 44100));
    auto empty = AudioFileInfo::Probe(headerOnly, error);
    ASSERT_TRUE(empty) << error;
    EXPECT_EQ(empty->length, 0);

    // The one page here ends no packet, so nothing gives an end position. This is refused, unlike
    // the empty stream above.
    Bytes unfinished = OggPage(7, ~std::uint64_t{0}, 2, VorbisIdHeader(2, 44100));
    EXPECT_FALSE(AudioFileInfo::Probe(unfinished, error));
    EXPECT_NE(error.find("without an end position"), std::string::npos) << error;
}

TEST(AudioFileInfoTest, Mp3LengthsCountFrames) {
    struct Case {
        const char* name;
        Bytes file;
        int frequency;
        int channels;
        double length;
    };
    // ID3v2 sizes use 7 bits per byte, so the last two bytes read as 1 * 128 + 72 = 200.
    Bytes tagged{'I', 'D', '3', 3, 0, 0, 0, 0, 1, 0x48};  // a 200-byte ID3v2 tag
    tagged.resize(tagged.size() + 200, 'x');
    Bytes frames = Mp3Frames(40);
    tagged.insert(tagged.end(), frames.begin(), frames.end());
    Bytes trailed = Mp3Frames(40);
    // An ID3v1 tag is a fixed 128 bytes at the end of the file, starting with TAG. It must not be
    // counted as sound.
    Bytes id3v1(128, 0);
    id3v1[0] = 'T', id3v1[1] = 'A', id3v1[2] = 'G';
    trailed.insert(trailed.end(), id3v1.begin(), id3v1.end());
    Bytes xing = Mp3Frames(4);
    // The tag, a flag saying that a frame count follows, and the count of 100. The file really
    // holds 4 frames, so a length of 100 frames proves that the count was used.
    const char tagXing[] = {'X', 'i', 'n', 'g', 0, 0, 0, 1, 0, 0, 0, 100};
    // Past the 4-byte frame header and the 32 bytes of side information of an MPEG-1 stereo frame,
    // which is where readers look for this tag.
    std::copy(std::begin(tagXing), std::end(tagXing), xing.begin() + 4 + 32);
    Bytes junkFirst(100, 0xFF);  // sync-like bytes that are not a frame
    junkFirst.insert(junkFirst.end(), frames.begin(), frames.end());

    const Case cases[] = {
        {"plain", Mp3Frames(40), 44100, 2, 40 * 1152 / 44100.0},
        {"after an ID3v2 tag", tagged, 44100, 2, 40 * 1152 / 44100.0},
        {"before an ID3v1 tag", trailed, 44100, 2, 40 * 1152 / 44100.0},
        {"counted by a Xing header", xing, 44100, 2, 100 * 1152 / 44100.0},
        {"after junk", junkFirst, 44100, 2, 40 * 1152 / 44100.0},
        // MPEG-2 layer III, 64 kbit/s, 22050 Hz, mono: 208-byte frames of 576 samples.
        {"MPEG-2 mono", Mp3Frames(50, 0xF3, 0x80, 0xC0, 208), 22050, 1, 50 * 576 / 22050.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto info = AudioFileInfo::Probe(c.file, error);
        ASSERT_TRUE(info) << error;
        EXPECT_EQ(info->format, AudioFileFormat::Mp3);
        EXPECT_EQ(info->frequency, c.frequency);
        EXPECT_EQ(info->channels, c.channels);
        EXPECT_NEAR(info->length, c.length, 1e-9);
    }
}

TEST(AudioFileInfoTest, SomethingElseIsNotASound) {
    std::string error;
    for (const std::string& text :
         {std::string("hello, world"), std::string(), std::string("\x89PNG\r\n\x1a\n....")}) {
        Bytes bytes(text.begin(), text.end());
        // Text, no bytes at all and the start of a PNG must each be refused with a reason, without
        // reading past what is there.
        EXPECT_FALSE(AudioFileInfo::Probe(bytes, error)) << text;
        EXPECT_FALSE(error.empty());
    }
}

TEST(AudioFileInfoTest, EveryCutOfAFileIsSafeToProbe) {
    const Bytes files[] = {QuarterSecondWav(), MakeOgg(VorbisIdHeader(2, 44100), 11025), Mp3Frames(6)};
    for (const Bytes& file : files) {
        std::string error;
        double full = AudioFileInfo::Probe(file, error)->length;
        // Runs from no bytes up to and including the whole file.
        for (size_t n = 0; n <= file.size(); ++n) {
            auto info = AudioFileInfo::Probe(std::span(file.data(), n), error);
            // Refusing a cut file is fine. If it is accepted, its length must be finite, not
            // negative and no longer than that of the whole file.
            if (!info) continue;
            EXPECT_TRUE(std::isfinite(info->length)) << n;
            EXPECT_GE(info->length, 0) << n;
            EXPECT_LE(info->length, full + 1e-9) << n;
        }
    }
}

// ---- Loading through Resources ---------------------------------------------------------------

class AudioResourcesTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        // Points loading at a temporary folder, so the test sees only the files it writes there.
        engine::Paths::SetDataPath(assets.path());
        // Clears what an earlier test may have registered, so the audio loaders start from a known
        // state.
        engine::Resources::ResetRegistrations();
        engine::RegisterAudioResources();
        ASSERT_TRUE(engine::FileSystem::CreateFolders(assets / "Audios"));
    }
    void TearDown() override {
        engine::Resources::ResetRegistrations();
        engine::Paths::SetDataPath("");
        AudioTest::TearDown();
    }
    void Put(const std::string& relative, const Bytes& bytes) {
        // A failed ASSERT leaves just this helper, not the test that called it; the test is still
        // marked as failed.
        ASSERT_TRUE(engine::FileSystem::WriteAtomic(assets / relative, std::span<const std::uint8_t>(bytes)));
    }
    storage_test::TempFolder assets;
};

TEST_F(AudioResourcesTest, AClipLoadsByItsNameWhateverTheExtension) {
    Put("Audios/button.wav", QuarterSecondWav());
    Put("Audios/theme.ogg", MakeOgg(VorbisIdHeader(2, 44100), 44100 * 3));
    // The file on disk is button.wav. The extension asked for does not decide which file is found,
    // and the clip's name carries neither folder nor extension.
    auto button = engine::Resources::Load<AudioClip>("Audios/button.mp3");
    ASSERT_TRUE(button);
    EXPECT_EQ(button->name, "button");
    EXPECT_DOUBLE_EQ(button->lengthAsDouble(), 0.25);
    EXPECT_EQ(button->frequency(), 16000);
    auto theme = engine::Resources::Load<AudioClip>("Audios/theme.mp3");
    ASSERT_TRUE(theme);
    // 132300 samples / 44100 Hz. The audio pages are filler, so this length has to come from the
    // headers and granules.
    EXPECT_DOUBLE_EQ(theme->lengthAsDouble(), 3.0);

    // The clip plays its full length on the silent device.
    AudioSource* source = MakeSource();
    source->SetClip(button);
    source->Play();
    Step(15, 1.f / 64);
    EXPECT_TRUE(source->isPlaying());
    Step(1, 1.f / 64);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioResourcesTest, ACorruptFileIsANullClipWithAnError) {
    Bytes wav = QuarterSecondWav();
    Patch16(wav, 22, 0);
    Put("Audios/broken.wav", wav);
    LogCapture log;
    EXPECT_FALSE(engine::Resources::Load<AudioClip>("Audios/broken.mp3"));
    EXPECT_TRUE(log.Has(LogLevel::Error, "AudioClip \"broken\" cannot be loaded: WAV file with 0 channels"))
        << log.All();

    // Playing what did not load does nothing, and does not crash.
    AudioSource* source = MakeSource();
    // The load fails again and gives null, so the source is left without a clip and Play has
    // nothing to start.
    source->SetClip(engine::Resources::Load<AudioClip>("Audios/broken.mp3"));
    source->Play();
    EXPECT_FALSE(source->isPlaying());
}

// ---- The SDL mixer, on SDL's dummy driver (plays nowhere, in real time) ----------------------

class MixerTest : public AudioTest {
protected:
    void SetUp() override {
        AudioTest::SetUp();
        SdlMixerDevice::Options options;
        options.driver = "dummy";
        // The mixer stays outside Audio, whose current device is still the silent one. Tests call
        // it directly unless they hand it over.
        mixer = std::make_unique<SdlMixerDevice>(options);
        // A machine on which the mixer cannot open skips the test instead of failing it. The body
        // does not run then, but TearDown still does.
        if (!mixer->Open())
            GTEST_SKIP() << "the mixer does not open on the dummy driver: " << mixer->lastError();
    }
    void TearDown() override {
        // Goes before the base fixture shuts audio down. Does nothing if a test has already moved
        // the mixer into Audio.
        mixer.reset();
        AudioTest::TearDown();
    }
    std::unique_ptr<SdlMixerDevice> mixer;
};

TEST_F(MixerTest, DecodesClipsWithTheirLengths) {
    auto wav = mixer->Decode("beep", QuarterSecondWav());  // resampled from 16000 Hz
    ASSERT_TRUE(wav) << mixer->lastError();
    EXPECT_EQ(wav->name, "beep");
    EXPECT_DOUBLE_EQ(wav->lengthAsDouble(), 0.25);
    // The clip reports the file's own rate, not the one the mixer resamples to.
    EXPECT_EQ(wav->frequency(), 16000);
    EXPECT_EQ(wav->channels(), 1);
    // Ties the clip to the mixer that decoded it; Play refuses clips from elsewhere.
    EXPECT_EQ(wav->deviceSerial(), mixer->serial());

    auto mp3 = mixer->Decode("silence", Mp3Frames(40));
    ASSERT_TRUE(mp3) << mixer->lastError();
    EXPECT_NEAR(mp3->lengthAsDouble(), 40 * 1152 / 44100.0, 0.01) << "the header's count matches the decoder";

    Bytes broken = QuarterSecondWav();
    Patch16(broken, 22, 0);
    LogCapture log;
    EXPECT_FALSE(mixer->Decode("broken", broken));
    EXPECT_TRUE(log.Has(LogLevel::Error, "AudioClip \"broken\" cannot be loaded")) << log.All();
}

TEST_F(MixerTest, VoicesPlayStopAndFinish) {
    auto clip = mixer->Decode("beep", QuarterSecondWav());
    ASSERT_TRUE(clip);
    VoiceId looping = mixer->Play(*clip, 0.5f, true, 1);
    ASSERT_NE(looping, 0u);
    EXPECT_TRUE(mixer->IsPlaying(looping));
    // The playback clock runs in real time, so only the range can be checked: a looping voice
    // stays within the clip's 0.25 s.
    EXPECT_GE(mixer->Time(looping), 0);
    EXPECT_LE(mixer->Time(looping), 0.25);
    mixer->Pause(looping);
    // Changing volumes while the voice is paused must not end it.
    mixer->SetVolume(looping, 0.25f);
    mixer->SetMasterVolume(0.5f);
    mixer->Resume(looping);
    EXPECT_TRUE(mixer->IsPlaying(looping));
    mixer->Stop(looping);
    EXPECT_FALSE(mixer->IsPlaying(looping));
    mixer->Stop(looping);  // an ended voice is ignored

    // More voices than the channels allocated at first: the mixer grows.
    std::vector<VoiceId> voices;
    // Looping, so that none of the 40 can run out before the checks below, however slow the
    // machine is.
    for (int i = 0; i < 40; ++i) voices.push_back(mixer->Play(*clip, 1, true, 1));
    for (VoiceId v : voices) EXPECT_TRUE(mixer->IsPlaying(v));
    EXPECT_GE(mixer->mixerChannels(), 40);
    mixer->StopAll();
    for (VoiceId v : voices) EXPECT_FALSE(mixer->IsPlaying(v));

    // A clip that does not loop ends by itself: the mixer thread reports it. The generous limit is
    // for a loaded machine; the clip lasts a quarter of a second.
    VoiceId once = mixer->Play(*clip, 1, false, 1);
    ASSERT_NE(once, 0u);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (mixer->IsPlaying(once) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(mixer->IsPlaying(once));
    EXPECT_EQ(mixer->Time(once), 0);
}

TEST_F(MixerTest, AClipOfAnotherDeviceDoesNotPlay) {
    LogCapture log;
    // The beep was built by hand and not decoded by this mixer, so Play returns 0, the id that
    // means no voice.
    EXPECT_EQ(mixer->Play(*beep, 1, false, 1), 0u);
    EXPECT_TRUE(log.Has(LogLevel::Warning, "was not loaded by this audio device")) << log.All();
}

TEST_F(MixerTest, OnlyOneMixerOpensAndItReopens) {
    SdlMixerDevice::Options options;
    options.driver = "dummy";
    SdlMixerDevice second(options);
    // The fixture's mixer is open, so a second one is turned away with a message that names the
    // cause.
    EXPECT_FALSE(second.Open());
    EXPECT_NE(second.lastError().find("another"), std::string::npos);
    mixer->Close();
    EXPECT_FALSE(mixer->isOpen());
    ASSERT_TRUE(second.Open()) << second.lastError();
    // The second has to close first, or the fixture's mixer would be refused in its turn.
    second.Close();
    EXPECT_TRUE(mixer->Open());
}

TEST_F(MixerTest, ASourcePlaysThroughTheMixerAndStopsWithItsObject) {
    // Decoded before the mixer is handed over, since `mixer` is null after the move. The raw
    // pointer is kept for the same reason.
    auto clip = mixer->Decode("beep", QuarterSecondWav());
    ASSERT_TRUE(clip);
    SdlMixerDevice* raw = mixer.get();
    Audio::SetDevice(std::move(mixer));
    AudioSource* source = MakeSource();
    // Replaces the beep that MakeSource set, which this mixer would refuse to play.
    source->SetClip(clip);
    source->SetLoop(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    source->SetVolume(0.5f);
    AudioListener::SetVolume(0.5f);
    source->gameObject()->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(raw->serial(), Audio::device().serial());
}

TEST(OpenBestAudioDeviceTest, NoSoundWantedIsTheSilentDevice) {
    // The log level is global. It is lowered to Info so the line under test is certain to get
    // through, then put back.
    LogLevel saved = engine::Log::MinLevel();
    engine::Log::SetMinLevel(LogLevel::Info);
    {
        LogCapture log;
        auto device = engine::OpenBestAudioDevice(false);
        ASSERT_TRUE(device);
        EXPECT_STREQ(device->name(), "silent");
        EXPECT_TRUE(device->isOpen());
        // Exactly one Info line: the choice of device is announced once.
        EXPECT_EQ(log.Count(LogLevel::Info), 1);
        EXPECT_TRUE(log.Has(LogLevel::Info, "Audio: silent device")) << log.All();
    }
    engine::Log::SetMinLevel(saved);
}

}  // namespace
