/*
 * Checks the sound and music managers, the ambient cross-fade and the click companion against a
 * silent audio device and made-up clips of known length. Time moves only when a test steps frames,
 * so volumes and playing states can be read at chosen moments of a fade or loop. A manager is made
 * when first asked for and reads its stored volume then, so a test that wants a stored value must
 * write it before that call. Each manager keeps its sources in soundEffects, whose size and order
 * show whether a source was reused or newly made.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentAudioDevice.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/resources/AmbientSound.h"
#include "game/resources/AudioUtility.h"
#include "game/resources/SelectableSound.h"
#include "support/WorldFixture.h"
#include "tests/engine/StorageTestSupport.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::LogLevel;
using engine::PlayerPrefs;
using engine::Resources;
using storage_test::LogCapture;
using vantor::AmbientSound;
using vantor::AudioUtility;
using vantor::SelectableSound;

constexpr const char* kSecond = "Audios/second.mp3";  // a 1 s clip
constexpr const char* kMusic = "Audios/music.mp3";    // a 4 s clip
constexpr const char* kOther = "Audios/rain_theme.mp3";

// 1/64 s frames add up exactly, so waits end on predictable frames.
constexpr float kFrame = 1.f / 64.f;

// Steps `seconds` of time (a whole number of frames).
class AudioTest : public testing_support::WorldTest {
protected:
    // A new folder for each test, so no volume stored by another test is found.
    storage_test::TempFolder prefs;

    void SetUp() override {
        Resources::ResetRegistrations();
        engine::Audio::SetDevice(std::make_unique<engine::SilentAudioDevice>());
        // The ambient test lowers the listener volume, which is shared by the whole process, so
        // every test first sets it back to full.
        engine::AudioListener::SetVolume(1);
        PlayerPrefs::Open(prefs.path());
        RegisterClip(kSecond, "second", 1.0);
        RegisterClip(kMusic, "music", 4.0);
        RegisterClip(kOther, "rain_theme", 4.0);
        RegisterClip(vantor::SoundPaths::kButton, "button", 0.1);
    }
    void TearDown() override {
        PlayerPrefs::Close();
        engine::Audio::Shutdown();
        Resources::ResetRegistrations();
    }

    static void RegisterClip(const std::string& path, const std::string& name, double seconds) {
        // The factory holds its own copies of name and length, so it can run after this function
        // has returned.
        Resources::RegisterVirtual<AudioClip>(
            path, [name, seconds] { return std::make_shared<AudioClip>(name, seconds); });
    }
    // Rounds to the nearest whole frame: 1.1 s is 70.4 frames, so 70 are stepped, or 1.094 s. That
    // is still past the end of a 1 s clip.
    void Run(double seconds) { Step(static_cast<int>(seconds * 64 + 0.5), kFrame); }

    static int PoolSize(AudioUtility* manager) { return static_cast<int>(manager->soundEffects.size()); }
    // Counts the source components that really exist below the manager, while PoolSize counts list
    // entries. Comparing the two shows that reuse leaves no extra source behind.
    static int SourcesUnder(AudioUtility* manager) {
        return static_cast<int>(manager->GetComponentsInChildren<AudioSource>(true).size());
    }
};

// Lets Info lines through to a capture for the length of a test.
struct InfoLog {
    // Initialised before the constructor body changes the level, so it holds the old one for the
    // destructor to put back.
    engine::LogLevel saved = engine::Log::MinLevel();
    LogCapture capture;
    InfoLog() { engine::Log::SetMinLevel(LogLevel::Info); }
    ~InfoLog() { engine::Log::SetMinLevel(saved); }
};

}  // namespace

// ---- The managers and their volumes -----------------------------------------------------------

TEST_F(AudioTest, OnAFreshInstallBothManagersStartAtHalfVolumeAndWriteNothing) {
    AudioUtility* sound = AudioUtility::GetSound();
    AudioUtility* music = AudioUtility::GetMusic();
    ASSERT_NE(sound, music);
    EXPECT_EQ(sound->gameObject()->name, "SoundManager");
    EXPECT_EQ(music->gameObject()->name, "MusicManager");
    EXPECT_EQ(AudioUtility::GetSound(), sound);
    EXPECT_FLOAT_EQ(sound->volume, 0.5f);
    EXPECT_FLOAT_EQ(music->volume, 0.5f);
    EXPECT_FALSE(sound->IsMute());
    EXPECT_FALSE(PlayerPrefs::HasKey("SoundManagerVolmune"));
    EXPECT_FALSE(PlayerPrefs::HasKey("MusicManagerVolmune"));
    // With no stored value GetVolumn gives 0 while the volume field holds the default 0.5, so the
    // two differ until SetVolume writes the key.
    EXPECT_FLOAT_EQ(sound->GetVolumn(), 0.f) << "nothing stored yet";
    EXPECT_TRUE(sound->gameObject()->dontDestroyOnLoad());
    EXPECT_TRUE(music->gameObject()->dontDestroyOnLoad());
}

TEST_F(AudioTest, TheStoredVolumeIsReadWhenAManagerIsMade) {
    // Written before the first GetMusic, because the value is read when the manager is made. Only
    // the music key is set, so the sound manager must keep its default.
    PlayerPrefs::SetFloat("MusicManagerVolmune", 0.25f);
    EXPECT_FLOAT_EQ(AudioUtility::GetMusic()->volume, 0.25f);
    EXPECT_FLOAT_EQ(AudioUtility::GetSound()->volume, 0.5f);
}

TEST_F(AudioTest, SetVolumeIsStoredUnderTheManagersKeyAndAppliedToEverySource) {
    AudioUtility* sound = AudioUtility::GetSound();
    // Two effects give the manager two sources, so the loop below proves that the volume reaches
    // more than one.
    sound->Play(kSecond);
    sound->Play(kSecond);
    sound->SetVolume(1);
    // The default of -1 is no valid volume, so a missing key cannot pass for a stored one.
    EXPECT_FLOAT_EQ(PlayerPrefs::GetFloat("SoundManagerVolmune", -1), 1.f);
    EXPECT_FALSE(PlayerPrefs::HasKey("MusicManagerVolmune"));
    sound->SetVolume(0.3f);
    EXPECT_FLOAT_EQ(sound->GetVolumn(), 0.3f);
    for (AudioSource* source : sound->GetComponentsInChildren<AudioSource>(true))
        EXPECT_FLOAT_EQ(source->volume(), 0.3f);

    // The next run reads it back.
    engine::Destroy(sound->gameObject());
    // Lets the destruction finish, so that GetSound has to make a new manager and 0.3 can only
    // come from the preferences.
    Step();
    EXPECT_FLOAT_EQ(AudioUtility::GetSound()->volume, 0.3f);
}

TEST_F(AudioTest, ASilentManagerPlaysNoEffects) {
    AudioUtility* sound = AudioUtility::GetSound();
    sound->SetVolume(0);
    EXPECT_TRUE(sound->IsMute());
    // A silent Play returns null and adds nothing to the pool, so callers must expect null even
    // for a clip that exists.
    EXPECT_EQ(sound->Play(kSecond), nullptr);
    EXPECT_EQ(PoolSize(sound), 0);
    sound->SetVolume(0.6f);
    EXPECT_NE(sound->Play(kSecond), nullptr);
}

TEST_F(AudioTest, VolumeChangesAndEffectsAreLogged) {
    InfoLog log;
    AudioUtility::GetSound()->SetVolume(0.75f);
    AudioUtility::GetSound()->Play(kSecond);
    EXPECT_TRUE(log.capture.Has(LogLevel::Info, "set volume 0.75")) << log.capture.All();
    // The text is matched as written, spelling included, so the log line and this check have to
    // change together.
    EXPECT_TRUE(log.capture.Has(LogLevel::Info, "play soundddd Audios/second.mp3")) << log.capture.All();
}

// ---- Effects and the pool -------------------------------------------------------------------

TEST_F(AudioTest, PlayStartsTheClipOnceAtTheManagersVolume) {
    AudioUtility* sound = AudioUtility::GetSound();
    AudioSource* source = sound->Play(kSecond);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->gameObject()->name, "audio Audios/second.mp3");
    EXPECT_EQ(source->transform()->parent(), sound->transform());
    ASSERT_TRUE(source->clip());
    EXPECT_EQ(source->clip()->name, "second");
    EXPECT_FALSE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 0.5f);
    EXPECT_TRUE(source->isPlaying());
    Run(1.1);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(sound->Play(""), nullptr);
}

TEST_F(AudioTest, AMissingClipLeavesTheSourceSilent) {
    LogCapture log;
    // A missing clip still yields a source, just one without a clip. A non-null result therefore
    // doesn't prove that anything is heard.
    AudioSource* source = AudioUtility::GetSound()->Play("Audios/nothing.mp3");
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->clip());
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(log.Has(LogLevel::Error, "cannot find asset Audios/nothing.mp3")) << log.All();
}

TEST_F(AudioTest, NothingPlaysOnceTheGameIsQuitting) {
    world.RequestQuit();
    // The manager can still be fetched while quitting; it is Play and PlayLoop that refuse and
    // return null.
    EXPECT_EQ(AudioUtility::GetSound()->Play(kSecond), nullptr);
    EXPECT_EQ(AudioUtility::GetSound()->PlayLoop(kSecond, 2), nullptr);
}

TEST_F(AudioTest, ThePoolKeepsFourSourcesBeforeReusingAFinishedOne) {
    AudioUtility* sound = AudioUtility::GetSound();
    std::vector<AudioSource*> made;
    // Each earlier source is free again by the next turn, yet a new one is made every time,
    // because reuse only begins once the pool holds four.
    for (int i = 0; i < 4; ++i) {
        made.push_back(sound->Play(kSecond));
        Run(1.1);  // each one has finished before the next
    }
    EXPECT_EQ(SourcesUnder(sound), 4);
    for (int i = 1; i < 4; ++i) EXPECT_NE(made[i], made[i - 1]);

    AudioSource* fifth = sound->Play(kSecond);
    EXPECT_EQ(fifth, made[0]) << "the first finished source is taken";
    EXPECT_EQ(SourcesUnder(sound), 4);
    ASSERT_EQ(PoolSize(sound), 4);
    // Numbered by age, the list goes from 0 1 2 3 to 1 2 3 0. Moving the reused source to the end
    // makes the one that has waited longest the next to be taken.
    EXPECT_EQ(sound->soundEffects.back().Get(), made[0]) << "a reused source moves to the end";
    EXPECT_EQ(sound->soundEffects.front().Get(), made[1]);
}

TEST_F(AudioTest, ThePoolGrowsWhileEverySourceIsBusyAndReusesOnceOneFinishes) {
    AudioUtility* sound = AudioUtility::GetSound();
    RegisterClip("Audios/long.mp3", "long", 5.0);
    AudioSource* shortOne = sound->Play(kSecond);
    // No time passes between these calls, so all sources are busy. The fourth long clip finds a
    // full pool of four with none free, and the list grows to five instead of cutting a sound off.
    for (int i = 0; i < 4; ++i) sound->Play("Audios/long.mp3");
    ASSERT_EQ(PoolSize(sound), 5);
    AudioSource* sixth = sound->Play("Audios/long.mp3");
    EXPECT_EQ(PoolSize(sound), 6) << "five still playing: a sixth source";
    EXPECT_NE(sixth, shortOne);

    Run(1.1);
    // Only the 1 s source has finished by now, the long clips run for 5 s, so it is the one that
    // must come back and the size stays at six.
    EXPECT_EQ(sound->Play(kSecond), shortOne);
    EXPECT_EQ(PoolSize(sound), 6);
    EXPECT_EQ(SourcesUnder(sound), 6);
}

TEST_F(AudioTest, AReusedSourceLosesTheStopScheduledForItsPreviousLoop) {
    AudioUtility* sound = AudioUtility::GetSound();
    RegisterClip("Audios/long.mp3", "long", 5.0);
    // Fills the pool to four, and the wait below frees them all, so the calls that follow can
    // reuse sources.
    for (int i = 0; i < 4; ++i) sound->Play(kSecond);
    Run(1.1);
    // A counted loop made while the manager was silent: stopped, yet its stop is still scheduled.
    sound->SetVolume(0);
    // Unlike Play, PlayLoop hands back a source even when the manager is silent, and that makes
    // this state possible: not playing, but with a stop due after three 1 s loops.
    AudioSource* looped = sound->PlayLoop(kSecond, 3);
    sound->SetVolume(0.5f);
    ASSERT_NE(looped, nullptr);
    EXPECT_FALSE(looped->isPlaying());
    looped->SetLoop(false);  // now a finished, free source
    AudioSource* reused = nullptr;
    // Every Play here keeps its source busy for 5 s, so the next call must take another one. Five
    // tries are enough for the four original sources plus the loop's own, whether or not the loop
    // reused one of the four.
    for (int i = 0; i < 5 && reused != looped; ++i) reused = sound->Play("Audios/long.mp3");
    ASSERT_EQ(reused, looped);
    // The old stop was due 3 s after the loop began and the new clip lasts 5 s, so at 3.5 s the
    // source is silent only if that stop was left in place.
    Run(3.5);  // past the old loop's stop time
    EXPECT_TRUE(reused->isPlaying()) << "the old stop must not cut the new sound";
}

// ---- Loops -----------------------------------------------------------------------------------

TEST_F(AudioTest, ALoopTimeIsRoundedUpToWholeLoopsThenTheSourceStops) {
    AudioUtility* sound = AudioUtility::GetSound();
    // 2.5 s of a 1 s clip rounds up to three loops, so the stop is due at 3 s. The two checks fall
    // on either side of it, at about 2.91 s and 3.11 s.
    AudioSource* source = sound->PlayLoop(kSecond, 2.5f);
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->loop());
    EXPECT_FLOAT_EQ(source->volume(), 0.25f) << "loops play at half the manager's volume";
    Run(2.9);
    EXPECT_TRUE(source->isPlaying()) << "three loops of 1 s";
    Run(0.2);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, LoopCountsZeroNoneAndNegativeForever) {
    AudioUtility* sound = AudioUtility::GetSound();
    // A count of zero returns null rather than a stopped source, so callers have to check the
    // result.
    EXPECT_EQ(sound->PlayLoop(kSecond, 0), nullptr);
    EXPECT_EQ(sound->PlayLoop("", 2), nullptr);
    EXPECT_EQ(sound->PlayLoop(kSecond, 0.f), nullptr);
    AudioSource* twice = sound->PlayLoop(kSecond, 2);
    // A negative time schedules no stop. This source is still running after about 22 s, while the
    // one asked for 2 s has ended by the first check.
    AudioSource* forever = sound->PlayLoop(kSecond, -1);
    Run(2.1);
    EXPECT_FALSE(twice->isPlaying());
    Run(20);
    EXPECT_TRUE(forever->isPlaying());
}

TEST_F(AudioTest, ASilentManagerKeepsItsLoopsStopped) {
    AudioUtility* music = AudioUtility::GetMusic();
    music->SetVolume(0);
    AudioSource* source = music->PlayLoop(kSecond, -1);
    // The source exists but is stopped, so the caller keeps something that can be started later.
    ASSERT_NE(source, nullptr);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioTest, BackgroundMusicStartsOnceAndFadesIn) {
    AudioUtility* music = AudioUtility::GetMusic();
    music->checkPlayBGM(kMusic);
    AudioSource* loop = music->curPlayloop.Get();
    ASSERT_NE(loop, nullptr);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_TRUE(loop->loop());
    // The source is already playing at volume 0; the fade raises it over the following frames.
    EXPECT_FLOAT_EQ(loop->volume(), 0.f);
    Run(0.1);
    EXPECT_GT(loop->volume(), 0.f);
    EXPECT_LT(loop->volume(), 0.5f);
    // Called in the middle of the fade on purpose: asking for the current track again must neither
    // restart it nor add a source.
    music->checkPlayBGM(kMusic);
    EXPECT_EQ(music->curPlayloop.Get(), loop);
    EXPECT_EQ(PoolSize(music), 1) << "the same track is not started again";
    Run(0.2);
    // After 19 frames, about 0.3 s, the fade has ended at the manager's full 0.5, not at the half
    // volume that PlayLoop gives its sources.
    EXPECT_FLOAT_EQ(loop->volume(), 0.5f);
}

TEST_F(AudioTest, ANewTrackFadesTheOldOneOutAndStopsIt) {
    AudioUtility* music = AudioUtility::GetMusic();
    music->checkPlayBGM(kMusic);
    AudioSource* first = music->curPlayloop.Get();
    Run(0.5);
    music->checkPlayBGM(kOther);
    // curPlayloop points to the new track as soon as the call returns, so the old source is
    // followed through the pointer saved earlier. Both play together while the old one fades out.
    AudioSource* second = music->curPlayloop.Get();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(second->clip()->name, "rain_theme");
    EXPECT_TRUE(first->isPlaying()) << "still fading out";
    Run(0.1);
    EXPECT_LT(first->volume(), 0.5f);
    EXPECT_TRUE(first->isPlaying());
    Run(0.2);
    EXPECT_FALSE(first->isPlaying());
    EXPECT_TRUE(second->isPlaying());
}

TEST_F(AudioTest, StopClearsTheLoopAtOnceAndSilencesItAfterTheFade) {
    AudioUtility* music = AudioUtility::GetMusic();
    music->checkPlayBGM(kMusic);
    AudioSource* loop = music->curPlayloop.Get();
    Run(0.05);  // still fading in: the fade out replaces it
    music->Stop(nullptr);
    EXPECT_FALSE(music->curPlayloop);
    // The fade out starts from the manager's volume, not from the level the fade in had reached,
    // so stopping this early makes the volume jump up to 0.5 first.
    EXPECT_FLOAT_EQ(loop->volume(), 0.5f);
    Run(0.1);
    EXPECT_LT(loop->volume(), 0.5f);
    Run(0.15);
    EXPECT_FALSE(loop->isPlaying());
    EXPECT_FLOAT_EQ(loop->volume(), 0.f);
    // curPlayloop is already empty here, so this checks that a repeated Stop is accepted.
    music->Stop(nullptr);  // nothing left to stop
}

TEST_F(AudioTest, TurningTheVolumeBackUpRestartsTheBackgroundLoop) {
    AudioUtility* music = AudioUtility::GetMusic();
    music->SetVolume(0);
    music->checkPlayBGM(kMusic);
    // The track is remembered in curPlayloop although it is silent, and that is how SetVolume
    // finds what to start again.
    AudioSource* loop = music->curPlayloop.Get();
    ASSERT_NE(loop, nullptr);
    EXPECT_FALSE(loop->isPlaying());
    music->SetVolume(0.8f);
    EXPECT_TRUE(loop->isPlaying());
    // Checked without a frame in between: the restarted loop gets the new volume directly, with no
    // fade in.
    EXPECT_FLOAT_EQ(loop->volume(), 0.8f);
}

// ---- Ambient cross-fades --------------------------------------------------------------------

TEST_F(AudioTest, AmbientPlayCrossFadesBetweenItsTwoSources) {
    engine::AudioListener::SetVolume(0.5f);
    auto* ambient = engine::GameObject::Create("Ambient")->AddComponent<AmbientSound>();
    ASSERT_TRUE(ambient->mAudioSource1 && ambient->mAudioSource2);
    auto rain = std::make_shared<AudioClip>("rain", 3.0);
    auto wind = std::make_shared<AudioClip>("wind", 3.0);

    ambient->Play(rain, 0.8f, 1.f);
    AudioSource* two = ambient->mAudioSource2.Get();
    // active1 tells which source is coming in. It is false after the first Play, so source 2 takes
    // the clip; the next Play switches to source 1 and fades source 2 out.
    EXPECT_FALSE(ambient->active1);
    EXPECT_EQ(two->clip(), rain);
    EXPECT_TRUE(two->loop());
    EXPECT_TRUE(two->isPlaying());
    Run(0.5);
    // The target is 0.5 × 0.8 = 0.4 and the fade lasts 1 s, so after 0.5 s the volume is near 0.2.
    EXPECT_NEAR(two->volume(), 0.2f, 0.02f) << "halfway to listener 0.5 × 0.8";
    Run(0.6);
    EXPECT_FLOAT_EQ(two->volume(), 0.4f);

    ambient->Play(wind, 1.f, 1.2f);
    AudioSource* one = ambient->mAudioSource1.Get();
    EXPECT_TRUE(ambient->active1);
    EXPECT_EQ(one->clip(), wind);
    EXPECT_FLOAT_EQ(one->pitch(), 1.2f);
    Run(1.1);
    EXPECT_FLOAT_EQ(one->volume(), 0.5f);
    EXPECT_FLOAT_EQ(two->volume(), 0.f);
    EXPECT_TRUE(two->isPlaying()) << "faded out, still running";

    // Stop on an ambient source only fades it to 0; the source goes on running, unlike a music
    // loop, which is stopped after its fade.
    ambient->Stop(one);
    Run(1.1);
    EXPECT_FLOAT_EQ(one->volume(), 0.f);
    EXPECT_TRUE(one->isPlaying());
}

TEST_F(AudioTest, AmbientCrossFadeInterruptedMidwayDoesNotFightItself) {
    auto* ambient = engine::GameObject::Create("Ambient")->AddComponent<AmbientSound>();
    auto rain = std::make_shared<AudioClip>("rain", 3.0);
    ambient->Play(rain, 1.f, 1.f);  // source 2 comes in
    Run(0.5);
    ambient->Play(rain, 1.f, 1.f);  // source 2 goes out again
    Run(0.5);
    // By now both sources have been given opposite fades that had not finished. If an old one kept
    // running, two routines would write the same volume; ending at exactly 1 and 0 shows that the
    // latest fade wins.
    ambient->Play(rain, 1.f, 1.f);  // and comes back in
    Run(1.1);
    EXPECT_FLOAT_EQ(ambient->mAudioSource2->volume(), 1.f);
    EXPECT_FLOAT_EQ(ambient->mAudioSource1->volume(), 0.f);
}

TEST_F(AudioTest, StartFadeWithoutASourceEndsAtOnce) {
    auto* ambient = engine::GameObject::Create("Ambient")->AddComponent<AmbientSound>();
    // No frame is stepped before the count is read, so the routine has to finish inside
    // StartRoutine when it has no source.
    ambient->StartRoutine(ambient->StartFade(nullptr, 1.f, 0.f));
    EXPECT_EQ(ambient->runningRoutineCount(), 0);
}

// ---- The click companion --------------------------------------------------------------------

TEST_F(AudioTest, SelectableSoundShowsItsTargetWhileHeldAndClicksThroughTheSoundManager) {
    auto* button = engine::GameObject::Create("Button");
    auto* pressed = engine::GameObject::Create("Pressed", button->transform());
    auto* companion = button->AddComponent<SelectableSound>();
    companion->target = pressed;
    // The target is assigned before this first frame, because that is when the companion hides it.
    Step();
    EXPECT_FALSE(pressed->activeSelf()) << "hidden from the start";

    engine::ui::PointerEventData data;
    using namespace engine::ui;
    // Sent through the event system by handler interface, so this also proves that the companion
    // is found on the button's object.
    ExecuteEvents::Execute<IPointerDownHandler>(button,
                                                [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
    EXPECT_TRUE(pressed->activeSelf());
    ExecuteEvents::Execute<IPointerUpHandler>(button, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    EXPECT_FALSE(pressed->activeSelf());
    ExecuteEvents::Execute<IPointerClickHandler>(button,
                                                 [&](IPointerClickHandler& h) { h.OnPointerClick(data); });

    AudioUtility* sound = AudioUtility::GetSound();
    // One source in the pool means that the click alone made a sound; press and release would each
    // have added another, as a pool below four doesn't reuse.
    ASSERT_EQ(PoolSize(sound), 1);
    AudioSource* click = sound->soundEffects[0].Get();
    EXPECT_EQ(click->gameObject()->name, "audio Audios/button.mp3");
    EXPECT_TRUE(click->isPlaying());
}

TEST_F(AudioTest, SelectableSoundShowsNothingForAButtonThatCannotBePressed) {
    auto* go = engine::GameObject::CreateWith<engine::ui::RectTransform>("Button");
    auto* button = go->AddComponent<engine::ui::Button>();
    auto* pressed = engine::GameObject::Create("Pressed", go->transform());
    auto* companion = go->AddComponent<SelectableSound>();
    companion->target = pressed;
    // Replaces the default button clip, so the last check can tell which of the two was played.
    companion->AudioClipFileName = kSecond;
    Step();

    engine::ui::PointerEventData data;
    button->interactable = false;
    // The handler is called directly and no frame passes after interactable changes, so the
    // companion must read the button's state at the moment of the press.
    companion->OnPointerDown(data);
    EXPECT_FALSE(pressed->activeSelf());
    button->interactable = true;
    companion->OnPointerDown(data);
    EXPECT_TRUE(pressed->activeSelf());
    companion->OnPointerUp(data);
    EXPECT_FALSE(pressed->activeSelf());

    companion->OnPointerClick(data);
    AudioUtility* sound = AudioUtility::GetSound();
    ASSERT_EQ(PoolSize(sound), 1);
    EXPECT_EQ(sound->soundEffects[0]->clip()->name, "second");
}
