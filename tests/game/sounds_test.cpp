/*
 * Checks the packaged sound effects from two sides, driven by one table of paths, files and length
 * limits. One parameterised test loads a clip through the resource system by the path the game
 * uses; the other reads the WAV bytes directly and measures its samples. A separate fixture plays
 * one effect through the game's sound manager and steps frames until it should have ended. Both
 * fixtures set the data path, audio device and loaders through static calls, so their TearDown
 * must undo this before the next test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioResources.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "game/resources/AudioUtility.h"
#include "support/WorldFixture.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using engine::AudioClip;
using engine::Resources;
using vantor::SoundPaths;

struct Expected {
    const char* path;  // as the game asks for it
    const char* file;  // what is packaged
    double minSeconds;
    double maxSeconds;
};

// Every effect the game plays, each short enough for its moment.
const Expected kSounds[] = {
    {SoundPaths::kButton, "Audios/button.wav", 0.05, 0.3},
    {SoundPaths::kSelectPiece, "Audios/select_piece.wav", 0.05, 0.4},
    {SoundPaths::kMatchedPieces, "Audios/matched_pieces.wav", 0.1, 0.6},
    {SoundPaths::kCompleted, "Audios/completed.wav", 1.0, 3.5},
    {SoundPaths::kCornorFinish, "Audios/cornor_finish.wav", 0.4, 1.5},
    {SoundPaths::kHintUsed, "Audios/hint_used.wav", 0.3, 1.5},
    {SoundPaths::kCoinCollect, "Audios/coin_collect.wav", 0.2, 1.0},
};

void PrintTo(const Expected& e, std::ostream* os) {
    *os << e.path;
}

constexpr int kRate = 44100;

// The samples of a 16-bit mono PCM WAV as written by the generator (a 44-byte header), scaled to ±1.
struct Pcm {
    int rate = 0;
    int channels = 0;
    int bits = 0;
    std::vector<double> samples;
};

// Reads a little-endian number by walking from the highest byte down: 44 AC 00 00 becomes
// 0x0000AC44, which is 44100. There is no bounds check here, so the caller must know that at +
// bytes fits in the buffer.
std::uint32_t Le(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + i];
    return v;
}

// Works with fixed offsets, so a WAV that carries another chunk before "data" is refused, as is a
// non-PCM format. Channels, rate and bits are reported without being judged; the samples are read
// as 16-bit whatever the header says, which is why the test checks bits as well.
std::optional<Pcm> ReadPcm(const std::string& file) {
    auto bytes = engine::FileSystem::ReadBytes(file);
    if (!bytes || bytes->size() < 44) return std::nullopt;
    const auto& b = *bytes;
    if (std::string(b.begin(), b.begin() + 4) != "RIFF" ||
        std::string(b.begin() + 8, b.begin() + 12) != "WAVE" ||
        std::string(b.begin() + 36, b.begin() + 40) != "data" || Le(b, 20, 2) != 1)
        return std::nullopt;
    Pcm pcm;
    pcm.channels = static_cast<int>(Le(b, 22, 2));
    pcm.rate = static_cast<int>(Le(b, 24, 4));
    pcm.bits = static_cast<int>(Le(b, 34, 2));
    const std::size_t size = Le(b, 40, 4);
    // A header that promises more data than the file holds is refused here, before the loop could
    // read past the end.
    if (44 + size > b.size()) return std::nullopt;
    // Stopping at i + 1 drops an odd trailing byte. The cast to int16 restores the sign: 0x8000
    // becomes -32768 and scales to -1.0.
    for (std::size_t i = 44; i + 1 < 44 + size; i += 2)
        pcm.samples.push_back(static_cast<std::int16_t>(Le(b, i, 2)) / 32768.0);
    return pcm;
}

// Takes the half-open range [from, to), cut short at the end of the samples; an empty range gives
// 0.
double MaxAbs(const std::vector<double>& s, std::size_t from, std::size_t to) {
    double m = 0;
    for (std::size_t i = from; i < to && i < s.size(); ++i) m = std::max(m, std::fabs(s[i]));
    return m;
}

class SoundsTest : public testing_support::WorldTest, public ::testing::WithParamInterface<Expected> {
protected:
    void SetUp() override {
        engine::Paths::SetDataPath(JIGSAW_ASSET_DIR);
        engine::Audio::SetDevice(std::make_unique<engine::SilentAudioDevice>());
        engine::RegisterAudioResources();
    }
    void TearDown() override {
        Resources::ClearCache();
        engine::Audio::Shutdown();
        engine::Paths::SetDataPath("");
    }
    static std::string FileOf(const Expected& e) {
        return engine::FileSystem::Combine(JIGSAW_ASSET_DIR, e.file);
    }
};

}  // namespace

TEST_P(SoundsTest, LoadsByTheGamesPathWithASaneLength) {
    const Expected& e = GetParam();
    auto resolved = Resources::Resolve(e.path);
    ASSERT_TRUE(resolved) << e.path << " is not packaged";
    EXPECT_EQ(*resolved, FileOf(e));
    auto clip = Resources::Load<AudioClip>(e.path);
    ASSERT_TRUE(clip) << e.path;
    EXPECT_EQ(clip->frequency(), kRate);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_GE(clip->length(), e.minSeconds);
    EXPECT_LE(clip->length(), e.maxSeconds);
}

TEST_P(SoundsTest, StartsAndEndsInSilenceAndPeaksAtMinusOneDecibel) {
    auto pcm = ReadPcm(FileOf(GetParam()));
    ASSERT_TRUE(pcm) << "not a plain PCM WAV";
    EXPECT_EQ(pcm->rate, kRate);
    EXPECT_EQ(pcm->channels, 1);
    EXPECT_EQ(pcm->bits, 16);
    const auto& s = pcm->samples;
    // Also guards the windows below: with fewer than 44 samples, s.size() - kMs would wrap around,
    // being unsigned.
    ASSERT_GT(s.size(), 1000u);

    // No click: the sound rises from and falls back to nothing instead of starting or stopping on
    // a step. One millisecond in, it is still quiet; the last millisecond is nearly silent.
    constexpr std::size_t kMs = kRate / 1000;
    EXPECT_EQ(s.front(), 0.0);
    EXPECT_EQ(s.back(), 0.0);
    // kMs is 44, so this window is the first 11 samples.
    EXPECT_LT(MaxAbs(s, 0, kMs / 4), 0.05);
    EXPECT_LT(MaxAbs(s, s.size() - kMs, s.size()), 0.01);
    // The envelope grows smoothly at the start: each sample only a little louder than the last.
    for (std::size_t i = 1; i < kMs / 2; ++i) EXPECT_LT(std::fabs(s[i] - s[i - 1]), 0.05) << "sample " << i;

    // -1 dB is about 0.891 of full scale, and the tolerance accepts peaks from roughly 0.881 to
    // 0.902.
    const double peakDb = 20 * std::log10(MaxAbs(s, 0, s.size()));
    EXPECT_NEAR(peakDb, -1.0, 0.1);

    double sum = 0;
    for (double v : s) sum += v;
    EXPECT_LT(std::fabs(sum / s.size()), 0.01) << "no offset from the centre line";
}

// Names each case after its file without folder or extension: in "Audios/button.wav" the name
// starts at 7 and the dot is at 13, giving "button". GoogleTest needs these names to be unique and
// free of characters such as slashes and dots.
INSTANTIATE_TEST_SUITE_P(Effects, SoundsTest, ::testing::ValuesIn(kSounds), [](const auto& info) {
    const std::string file = info.param.file;
    const std::size_t slash = file.find('/') + 1;
    return file.substr(slash, file.find('.') - slash);
});

class PackagedSoundPlayTest : public testing_support::WorldTest {
protected:
    storage_test::TempFolder prefs;
    void SetUp() override {
        engine::Paths::SetDataPath(JIGSAW_ASSET_DIR);
        engine::Audio::SetDevice(std::make_unique<engine::SilentAudioDevice>());
        engine::RegisterAudioResources();
        engine::PlayerPrefs::Open(prefs.path());
    }
    void TearDown() override {
        engine::PlayerPrefs::Close();
        Resources::ClearCache();
        engine::Audio::Shutdown();
        engine::Paths::SetDataPath("");
    }
};

TEST_F(PackagedSoundPlayTest, TheSoundManagerPlaysAPackagedEffectForItsLength) {
    engine::AudioSource* source = vantor::AudioUtility::GetSound()->Play(SoundPaths::kCompleted);
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip()->name, "completed");
    const float length = source->clip()->length();
    // Counts frames at 60 per second and stays two short of the end to allow for rounding. A clip
    // of 1.5 s is checked as playing after 88 frames and as stopped after 92.
    Step(static_cast<int>(length * 60) - 2);
    EXPECT_TRUE(source->isPlaying());
    Step(4);
    EXPECT_FALSE(source->isPlaying());
}
