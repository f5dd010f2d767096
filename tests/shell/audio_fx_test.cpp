/*
 * Checks how sound effects are loaded and when the key click and the error tone are played, judged
 * by what reaches the sound backend. The click and error tests call LoadSettings first, then
 * PlayKeyClickSound or PlayErrorSound, and then drain the main loop, because the sound is handed
 * over to that loop. The first fixture reads the recorded events of the shared `sounds`; the
 * second puts the platform backend in its place and looks at the voices of a silent device.
 * Expected paths are built from ResourcePath, so a test that moves it moves the expectations too.
 */
#include "shell/audio_fx.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "audio/backend.h"
#include "foundation/property_list.h"
#include "shell/settings_store.h"
#include "shell_test_support.h"

namespace {

class AudioFXTest : public ShellTest {
protected:
    std::string sound(const std::string& name) const { return ResourcePath + "/Sounds/" + name; }
    std::string errorTone() const { return ResourcePath + "/" + kErrorSoundFile; }
    // Keeps the recorded order and leaves out the other kinds, so a test can count one kind alone.
    std::vector<SoundEvent> eventsOf(SoundEvent::Kind kind) const {
        std::vector<SoundEvent> out;
        for (const auto& e : sounds->events())
            if (e.kind == kind) out.push_back(e);
        return out;
    }
};

TEST_F(AudioFXTest, TheBundleHasTenDistinctClicksAndAnErrorTone) {
    // Each file's bytes as a string: told apart as a set of byte vectors
    // would, and an optimised gcc 12 build reads no overrun into their
    // comparison.
    std::set<std::string> contents;
    for (int n = 1; n <= 10; ++n) {
        char name[32];
        // The number is padded to two digits: 1 gives "Sound 01.wav" and 10 gives "Sound 10.wav".
        std::snprintf(name, sizeof name, "Sound %02d.wav", n);
        ASSERT_TRUE(looksLikeSoundFile(sound(name))) << name;
        auto effect = AudioFX::initWithPath(sound(name));
        EXPECT_TRUE(effect) << name;
        const foundation::Data bytes = foundation::readFileBytes(sound(name)).value_or(foundation::Data());
        contents.insert(std::string(bytes.begin(), bytes.end()));
    }
    // The set drops equal contents, so two identical files would leave nine entries here.
    EXPECT_EQ(contents.size(), 10u);
    EXPECT_TRUE(looksLikeSoundFile(errorTone()));
}

TEST_F(AudioFXTest, TheSessionIsSetUpOnceBeforeTheFirstEffect) {
    auto a = AudioFX::initWithPath(sound("Sound 01.wav"));
    auto b = AudioFX::initWithPath(sound("Sound 02.wav"));
    const auto events = sounds->events();
    // One event for the session and at least one for each of the two effects; stopping here also
    // protects the read of events[0].
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0].kind, SoundEvent::Session);
    EXPECT_EQ(eventsOf(SoundEvent::Session).size(), 1u);
}

TEST_F(AudioFXTest, RelativePathsNameBundleFiles) {
    auto effect = AudioFX::initWithPath("Sounds/Sound 03.wav");
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->path(), sound("Sound 03.wav"));
    effect->setTag(7);
    EXPECT_EQ(effect->tag(), 7);
}

TEST_F(AudioFXTest, AFileThatCannotBePlayedGivesNoEffect) {
    EXPECT_FALSE(AudioFX::initWithPath(sound("Sound 99.wav")));
    EXPECT_FALSE(AudioFX::initWithPath(""));
    const std::string text = home.str() + "/not-a-sound.wav";
    // This file exists and is not empty, so the refusal has to come from what it holds.
    foundation::writeFileAtomically(text, std::string_view("just some text, long enough"));
    EXPECT_FALSE(AudioFX::initWithPath(text));
}

TEST_F(AudioFXTest, AMissingClickFileIsSilentAndHarmless) {
    foundation::createDirectories(foundation::appDataPath());
    // Must be written before LoadSettings reads it. The sound is on but names a file the bundle
    // lacks, so KeySoundOn is true while KeyClickSound is empty, and PlayKeyClickSound has to cope
    // with both.
    foundation::writePropertyList(foundation::appDataPath() + "/settings.dat",
                                  foundation::Dictionary{{"Setting_EnablePlaySound", "1"},
                                                         {"Setting_SoundFileName", "Gone.wav"}});
    LoadSettings();
    EXPECT_TRUE(KeySoundOn);
    EXPECT_FALSE(KeyClickSound);
    PlayKeyClickSound();
    drainMainLoop();
    EXPECT_TRUE(sounds->plays().empty());
}

TEST_F(AudioFXTest, KeyClicksPlayOnTheMainLoopWhenSoundsAreOn) {
    LoadSettings();
    PlayKeyClickSound();
    EXPECT_TRUE(sounds->plays().empty());  // handed over, not played inside the key handler
    drainMainLoop();
    EXPECT_EQ(sounds->plays(), std::vector<std::string>{sound("Sound 01.wav")});

    KeySoundOn = false;
    PlayKeyClickSound();
    drainMainLoop();
    // Still the one play from above: the events were not cleared, so a second click would make
    // two.
    EXPECT_EQ(sounds->plays().size(), 1u);
}

TEST_F(AudioFXTest, AnErrorStopsTheClickAndPlaysTheErrorTone) {
    LoadSettings();
    KeyClickSound->play();  // still sounding
    // Drops the events of loading and of the click itself, so the three checked below come from
    // PlayErrorSound alone.
    sounds->clearEvents();
    PlayErrorSound();
    drainMainLoop();
    const auto events = sounds->events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], (SoundEvent{SoundEvent::Prepare, errorTone()}));
    EXPECT_EQ(events[1], (SoundEvent{SoundEvent::Stop, sound("Sound 01.wav")}));
    EXPECT_EQ(events[2], (SoundEvent{SoundEvent::Play, errorTone()}));

    // The error effect is made once and kept.
    sounds->clearEvents();
    PlayErrorSound();
    drainMainLoop();
    EXPECT_TRUE(eventsOf(SoundEvent::Prepare).empty());
    EXPECT_EQ(sounds->plays(), std::vector<std::string>{errorTone()});
}

TEST_F(AudioFXTest, WithSoundsOffTheErrorEffectIsMadeButNotPlayed) {
    LoadSettings();
    KeySoundOn = false;
    sounds->clearEvents();
    PlayErrorSound();
    drainMainLoop();
    // The switch governs playing and stopping, not loading: one Prepare, but no Play and no Stop.
    EXPECT_EQ(eventsOf(SoundEvent::Prepare).size(), 1u);
    EXPECT_TRUE(sounds->plays().empty());
    EXPECT_TRUE(eventsOf(SoundEvent::Stop).empty());
}

TEST_F(AudioFXTest, WithoutTheErrorToneTheErrorIsSilent) {
    LoadSettings();
    // Moved after LoadSettings, so the click was still found and only the error tone, first loaded
    // by PlayErrorSound, is missing.
    ResourcePath = home.str();  // a bundle without sounds
    sounds->clearEvents();
    PlayErrorSound();
    drainMainLoop();
    EXPECT_TRUE(sounds->plays().empty());
}

}  // namespace

// The same through the platform's audio players, on their silent backend.
namespace {

class PlatformAudioTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        // Comes after the base SetUp, so that this backend is the one in place when the test
        // starts.
        setSoundBackend(std::make_shared<PlatformSoundBackend>());
    }
    // Declared before useDevice, which is initialised from it; members are destroyed in reverse,
    // so the device outlives the scope that uses it.
    std::shared_ptr<audio::NullBackend> device = std::make_shared<audio::NullBackend>();
    audio::ScopedBackend useDevice{device};
};

TEST_F(PlatformAudioTest, TheClickStopsAndTheErrorTonePlays) {
    LoadSettings();
    ASSERT_TRUE(KeyClickSound);
    KeyClickSound->play();
    ASSERT_EQ(device->activeVoiceCount(), 1);
    PlayErrorSound();
    drainMainLoop();
    const auto plays = device->plays();
    // The device lists every start in order, even of a voice stopped since; only the count of
    // active voices shows that the click ended.
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].source, ResourcePath + "/Sounds/Sound 01.wav");
    EXPECT_EQ(plays[1].source, ResourcePath + "/" + kErrorSoundFile);
    EXPECT_EQ(device->activeVoiceCount(), 1);  // the click was stopped
    EXPECT_NEAR(plays[1].duration, 0.3, 0.01);
}

TEST_F(PlatformAudioTest, EveryBundledSoundDecodes) {
    for (int n = 1; n <= 10; ++n) {
        char name[40];
        std::snprintf(name, sizeof name, "Sounds/Sound %02d.wav", n);
        EXPECT_TRUE(AudioFX::initWithPath(name)) << name;
    }
    EXPECT_TRUE(AudioFX::initWithPath(kErrorSoundFile));
    // One past the last bundled click: a loader that accepted any name would fail here.
    EXPECT_FALSE(AudioFX::initWithPath("Sounds/Sound 11.wav"));
}

}  // namespace
