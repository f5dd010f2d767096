/*
 * Plays short generated sounds through an AudioPlayer and checks what the backend recorded and
 * what the delegate was told. The fixture installs a virtual clock and a silent backend for the
 * life of each test, so a sound ends when the run loop is driven past its end, with no real
 * waiting. The tests after the fixture set up their own backend: one plays through SDL, others
 * take the silence the program picks by itself under a virtual clock. The main run loop is shared
 * by the whole process, so what a test leaves on it has to be cleared at its end.
 */
#include "audio/audio_player.h"

#include <gtest/gtest.h>

#include "foundation/clock.h"
#include "foundation/file_system.h"
#include "foundation/run_loop.h"
#include "hang_limit.h"
#include "sound_files.h"

namespace {

using audio_test::Container;

// `allOk` starts true and one failed end turns it false for good. It is also true when nothing
// finished, so it means something only beside `finished`.
class Recorder : public audio::AudioPlayerDelegate {
public:
    void audioPlayerDidFinishPlaying(audio::AudioPlayer&, bool ok) override {
        ++finished;
        allOk = allOk && ok;
    }
    int finished = 0;
    bool allOk = true;
};

// Half-second sounds on a virtual clock, played into the silent backend.
class AudioPlayerTest : public testing::Test {
protected:
    void SetUp() override {
        // Both files hold 4000 frames at 8000 a second, so each lasts 0.5 s; the second argument
        // of `ramp` matches the file's channel count.
        click = folder.path() / "Sound 01.wav";
        alarm = folder.path() / "alarm-01.aiff";
        ASSERT_TRUE(audio_test::writeSound(click, Container::Wav, 8000, 1, audio_test::ramp(4000, 1)));
        ASSERT_TRUE(audio_test::writeSound(alarm, Container::Aiff, 8000, 2, audio_test::ramp(4000, 2)));
    }
    // Drops whatever a player still has waiting, which would otherwise run in the next test.
    void TearDown() override { foundation::RunLoop::main().clear(); }

    std::unique_ptr<audio::AudioPlayer> player(const std::filesystem::path& path) {
        std::string error;
        auto p = audio::AudioPlayer::withContentsOfFile(path, &error);
        // EXPECT, not ASSERT, because ASSERT needs a function returning void; on a failed load the
        // test is marked failed and the null pointer is returned.
        EXPECT_TRUE(p) << error;
        return p;
    }
    void runFor(double seconds) { foundation::RunLoop::main().runFor(seconds); }

    // The order matters: members are destroyed in reverse, so each scoped installation is undone
    // before the clock or backend it refers to goes.
    foundation::VirtualClock clock;
    foundation::ScopedClock useClock{clock};
    foundation::TemporaryFolder folder;
    std::filesystem::path click, alarm;
    std::shared_ptr<audio::NullBackend> silent = std::make_shared<audio::NullBackend>();
    audio::ScopedBackend useSilent{silent};
};

TEST_F(AudioPlayerTest, RecordsEachPlayWithItsSourceTimeAndLoops) {
    auto p = player(click);
    EXPECT_DOUBLE_EQ(p->duration(), 0.5);
    EXPECT_EQ(p->path(), click.string());
    EXPECT_TRUE(p->prepareToPlay());
    EXPECT_TRUE(p->play());
    // Runs past the 0.5 s end, so the next play is a new start, recorded at 1.0, and not a
    // continuation.
    runFor(1.0);
    p->setNumberOfLoops(1);
    EXPECT_TRUE(p->play());

    const auto plays = silent->plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].source, click.string());
    EXPECT_DOUBLE_EQ(plays[0].startTime, 0.0);
    EXPECT_EQ(plays[0].loops, 0);
    EXPECT_DOUBLE_EQ(plays[0].duration, 0.5);
    EXPECT_DOUBLE_EQ(plays[1].startTime, 1.0);
    EXPECT_EQ(plays[1].loops, 1);
}

TEST_F(AudioPlayerTest, PlayingAgainWhileSoundingContinuesInsteadOfRestarting) {
    auto p = player(click);
    Recorder recorder;
    p->setDelegate(&recorder);
    p->play();
    runFor(0.3);
    EXPECT_TRUE(p->play());
    EXPECT_EQ(silent->plays().size(), 1u);
    // 0.3 + 0.21 = 0.51 s, just past the end; a restart at 0.3 would sound until 0.8.
    runFor(0.21);  // the first start's end, not a restarted one
    EXPECT_FALSE(p->isPlaying());
    EXPECT_EQ(recorder.finished, 1);
    EXPECT_TRUE(recorder.allOk);
}

TEST_F(AudioPlayerTest, LoopCountSetsHowLongItSounds) {
    struct Case {
        int loops;
        double soundsFor;
    };
    // The loop count is of extra passes, so the length is (loops + 1) x 0.5 s: 3 loops give 2.0 s.
    // Each end is checked 10 ms before and after.
    for (const Case c : {Case{0, 0.5}, Case{1, 1.0}, Case{3, 2.0}}) {
        auto p = player(alarm);
        Recorder recorder;
        p->setDelegate(&recorder);
        p->setNumberOfLoops(c.loops);
        p->play();
        runFor(c.soundsFor - 0.01);
        EXPECT_TRUE(p->isPlaying()) << c.loops;
        runFor(0.02);
        EXPECT_FALSE(p->isPlaying()) << c.loops;
        EXPECT_EQ(recorder.finished, 1) << c.loops;
    }
}

TEST_F(AudioPlayerTest, EndlessLoopSoundsUntilStoppedAndStopReportsNoFinish) {
    auto p = player(alarm);
    Recorder recorder;
    p->setDelegate(&recorder);
    p->setNumberOfLoops(-1);
    p->play();
    runFor(60);
    EXPECT_TRUE(p->isPlaying());
    p->stop();
    EXPECT_FALSE(p->isPlaying());
    // Time goes on after the stop so that a finish reported late would be counted.
    runFor(60);
    EXPECT_EQ(recorder.finished, 0);
    EXPECT_EQ(silent->activeVoiceCount(), 0);
}

TEST_F(AudioPlayerTest, PlayersMixAndAStopSilencesOnlyItsOwn) {
    auto a = player(click);
    auto b = player(alarm);
    a->play();
    b->play();
    EXPECT_EQ(silent->activeVoiceCount(), 2);
    a->stop();  // as the error sound stops the click
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(b->isPlaying());
}

TEST_F(AudioPlayerTest, DestroyingASoundingPlayerStopsItQuietly) {
    // Declared outside the block because the player holds only a pointer to it, and it must still
    // be there if a finish came after the player's end.
    Recorder recorder;
    {
        auto p = player(click);
        p->setDelegate(&recorder);
        p->play();
    }
    EXPECT_EQ(silent->activeVoiceCount(), 0);
    runFor(1);
    EXPECT_EQ(recorder.finished, 0);
}

TEST_F(AudioPlayerTest, MissingOrUndecodableFileGivesNoPlayer) {
    const auto bogus = folder.path() / "Funk.aiff";
    ASSERT_TRUE(foundation::writeFileAtomically(bogus, std::string_view("FORM but not really")));
    for (const auto& path : {folder.path() / "nothing.wav", bogus}) {
        std::string error;
        EXPECT_EQ(audio::AudioPlayer::withContentsOfFile(path, &error), nullptr);
        // The error has to name the file, both for a missing one and for one that exists but
        // cannot be decoded.
        EXPECT_NE(error.find(path.string()), std::string::npos) << error;
    }
    EXPECT_TRUE(silent->plays().empty());
}

TEST_F(AudioPlayerTest, AnInstalledBackendTakesOverFromTheNextPrepare) {
    auto p = player(click);
    p->play();
    // Lets the first play end; while it sounded, a second play would only continue it on the old
    // backend.
    runFor(1);
    auto other = std::make_shared<audio::NullBackend>();
    {
        audio::ScopedBackend useOther(other);
        p->play();
    }
    EXPECT_EQ(silent->plays().size(), 1u);
    EXPECT_EQ(other->plays().size(), 1u);
}

TEST(AudioBackendChoice, AVirtualClockGetsSilenceThatKeepsItsTime) {
    foundation::VirtualClock clock;
    foundation::ScopedClock useClock(clock);
    EXPECT_EQ(audio::currentBackend()->name(), "null");
}

}  // namespace

namespace {

// The device path end to end, on SDL's dummy driver: the audio thread mixes
// the sound and hands the end back to the main thread.
TEST(DeviceBackend, PlaysThroughSdlAndReportsTheEndOnTheMainThread) {
    // Set before the device is opened, and replacing any value already there, so the test needs no
    // sound card.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string why;
    auto device = audio::openDeviceBackend(&why);
    if (!device) GTEST_SKIP() << why;
    EXPECT_EQ(device->name(), "sdl");

    auto sound = std::make_shared<audio::PcmBuffer>();
    sound->sampleRate = 8000;
    sound->channels = 1;
    sound->samples = audio_test::ramp(400, 1);  // 50 ms
    // The backend turns the sound into its own format, here from 8000 Hz mono to 44100 Hz stereo,
    // and `start` is given that converted buffer.
    auto ready = device->prepare(sound);
    EXPECT_EQ(ready->channels, 2);
    EXPECT_EQ(ready->sampleRate, 44100);

    bool finished = false;
    bool onMain = false;
    const auto voice = device->start(ready, 1, [&] {
        finished = true;
        // Asked inside the callback, since only there does the answer tell which thread delivers
        // the end.
        onMain = foundation::isMainThread();
    });
    ASSERT_NE(voice, 0u);
    EXPECT_TRUE(device->isPlaying(voice));
    // The end arrives through the main run loop, so the loop must be run, not slept through; the
    // limit keeps a lost end from hanging the test.
    EXPECT_TRUE(foundation::RunLoop::main().runUntilDone([&] { return finished; },
                                                         testing_support::kHangSeconds));
    EXPECT_TRUE(onMain);
    EXPECT_FALSE(device->isPlaying(voice));
    EXPECT_FALSE(device->stop(voice));
    foundation::RunLoop::main().clear();
}

}  // namespace

// The program's own silence (no sound device, or a virtual clock, as in
// headless runs) keeps no record of what it played: every key clicks, and a
// record of each start grew the program by about 100 bytes a key for as long
// as it ran. The key click played a thousand times leaves no record behind,
// and every voice has ended.
TEST(ProgramSilence, AThousandClicksLeaveNoRecordBehind) {
    foundation::VirtualClock clock;
    foundation::ScopedClock useClock{clock};
    foundation::TemporaryFolder folder;
    const std::filesystem::path click = folder.path() / "Sound 01.wav";
    ASSERT_TRUE(audio_test::writeSound(click, Container::Wav, 8000, 1, audio_test::ramp(400, 1)));
    // With null installed, the program's own choice is used, not a test's recording backend.
    audio::ScopedBackend none{nullptr};
    auto silence = std::dynamic_pointer_cast<audio::NullBackend>(audio::currentBackend());
    ASSERT_NE(silence, nullptr);
    std::string error;
    auto player = audio::AudioPlayer::withContentsOfFile(click, &error);
    ASSERT_TRUE(player) << error;
    for (int i = 0; i < 1000; ++i) {
        ASSERT_TRUE(player->play());
        // A click lasts 400 / 8000 = 0.05 s, so each has ended before the next play and all
        // thousand are separate starts.
        foundation::RunLoop::main().runFor(0.1);
    }
    EXPECT_TRUE(silence->plays().empty());
    EXPECT_EQ(silence->activeVoiceCount(), 0);
    foundation::RunLoop::main().clear();
}
