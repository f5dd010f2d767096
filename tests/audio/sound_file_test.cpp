/*
 * Writes sounds with the audio_test helpers, reads them back through audio::decodeSoundFile and
 * compares format, length and samples. The parameterised suite covers both containers with
 * different rates and channel counts; the single tests cover full-scale samples, unusable files
 * and a file cut short. Every test works in its own temporary folder. A failed decode must give no
 * sound and a non-empty reason.
 */
#include "audio/sound_file.h"

#include <gtest/gtest.h>

#include "foundation/file_system.h"
#include "sound_files.h"

namespace {

using audio_test::Container;

struct FormatCase {
    const char* name;
    Container container;
    int sampleRate;
    int channels;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of the raw bytes of the struct.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class DecodeFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(DecodeFormats, ReadsBackWhatWasWritten) {
    const FormatCase& c = GetParam();
    foundation::TemporaryFolder folder;
    const auto path = folder.path() / c.name;
    const auto written = audio_test::ramp(400, c.channels);
    ASSERT_TRUE(audio_test::writeSound(path, c.container, c.sampleRate, c.channels, written));

    std::string error;
    auto sound = audio::decodeSoundFile(path, &error);
    ASSERT_TRUE(sound) << error;
    EXPECT_EQ(sound->sampleRate, c.sampleRate);
    EXPECT_EQ(sound->channels, c.channels);
    EXPECT_EQ(sound->frameCount(), 400u);
    EXPECT_DOUBLE_EQ(sound->duration(), 400.0 / c.sampleRate);
    EXPECT_EQ(sound->source, path.string());
    ASSERT_EQ(sound->samples.size(), written.size());
    // The step of 37 is odd, so in stereo files the checked indexes alternate between the two
    // channels. The tolerance of 1/16384 is two steps of 16-bit audio, which leaves room for
    // rounding on writing and reading.
    for (std::size_t i = 0; i < written.size(); i += 37)
        EXPECT_NEAR(sound->samples[i], written[i], 1.0 / 16384) << "sample " << i;
}

// The suffix is built from container and index (Wav0, Wav1, Aiff2, Aiff3) because GoogleTest does
// not accept the dots and dashes of the file names in test names. The index keeps the suffixes
// unique.
INSTANTIATE_TEST_SUITE_P(Containers, DecodeFormats,
                         testing::Values(FormatCase{"click.wav", Container::Wav, 44100, 1},
                                         FormatCase{"stereo.wav", Container::Wav, 22050, 2},
                                         FormatCase{"alarm-01.aiff", Container::Aiff, 44100, 2},
                                         FormatCase{"Funk.aiff", Container::Aiff, 8000, 1}),
                         [](const auto& info) { return std::string(info.param.container == Container::Wav ? "Wav" : "Aiff") + std::to_string(info.index); });

TEST(DecodeSoundFile, FullScaleSamplesStayWithinRange) {
    foundation::TemporaryFolder folder;
    const auto path = folder.path() / "loud.wav";
    ASSERT_TRUE(audio_test::writeSound(path, Container::Wav, 8000, 1, {1.0f, -1.0f, 1.0f, -1.0f}));
    auto sound = audio::decodeSoundFile(path);
    ASSERT_TRUE(sound);
    for (float s : sound->samples) {
        EXPECT_LE(s, 1.0f);
        EXPECT_GE(s, -1.0f);
    }
}

TEST(DecodeSoundFile, BadFilesGiveAReasonNotASound) {
    foundation::TemporaryFolder folder;
    const auto garbage = folder.path() / "garbage.wav";
    // The length is given because the literal holds zero bytes: built from a plain C string, the
    // view would end after the fifth byte.
    ASSERT_TRUE(foundation::writeFileAtomically(garbage, std::string_view("RIFF\x10\0\0\0WAVEjunkjunk", 20)));
    const auto empty = folder.path() / "empty.aiff";
    ASSERT_TRUE(foundation::writeFileAtomically(empty, std::string_view()));
    const auto silentWav = folder.path() / "silent.wav";
    // This file has a proper header but no frames, and decoding must refuse it just like the
    // damaged ones.
    ASSERT_TRUE(audio_test::writeSound(silentWav, Container::Wav, 8000, 1, {}));

    for (const auto& path : {folder.path() / "missing.wav", garbage, empty, folder.path(), silentWav}) {
        std::string error;
        EXPECT_FALSE(audio::decodeSoundFile(path, &error)) << path;
        EXPECT_FALSE(error.empty()) << path;
    }
}

TEST(DecodeSoundFile, TruncatedFilePlaysWhatItHolds) {
    foundation::TemporaryFolder folder;
    const auto path = folder.path() / "cut.wav";
    ASSERT_TRUE(audio_test::writeSound(path, Container::Wav, 8000, 1, audio_test::ramp(1000, 1)));
    auto bytes = foundation::readFileBytes(path);
    ASSERT_TRUE(bytes);
    // A mono 16-bit frame takes 2 bytes, so 1000 bytes are 500 frames. The header is left alone
    // and still announces 1000.
    bytes->resize(bytes->size() - 1000);  // the last 500 frames are gone
    ASSERT_TRUE(foundation::writeFileAtomically(path, *bytes));

    auto sound = audio::decodeSoundFile(path);
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->frameCount(), 500u);
}

}  // namespace
