/*
 * Runs audio::convertFormat on small hand-made buffers and checks the mapping of channels, the
 * frame count and values after a rate change, and the empty result for unusable input. Samples are
 * interleaved floats, so one frame takes one value per channel. The buffer() helper builds each
 * input, and the tests compare what comes back with figures worked out by hand.
 */
#include "audio/pcm_buffer.h"

#include <gtest/gtest.h>

namespace {

audio::PcmBuffer buffer(int rate, int channels, std::vector<float> samples) {
    audio::PcmBuffer b;
    b.sampleRate = rate;
    b.channels = channels;
    b.samples = std::move(samples);
    b.source = "test";
    return b;
}

TEST(ConvertFormat, ChannelMapping) {
    struct Case {
        int inChannels, outChannels;
        std::vector<float> in, expected;
    };
    const Case cases[] = {
        {1, 2, {0.1f, 0.2f}, {0.1f, 0.1f, 0.2f, 0.2f}},                 // mono to every channel
        {2, 1, {0.2f, 0.4f, -1.0f, 0.0f}, {0.3f, -0.5f}},               // fold by averaging
        {3, 2, {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}, {0.1f, 0.2f, 0.4f, 0.5f}},  // first channels
        {2, 2, {0.1f, 0.2f}, {0.1f, 0.2f}},
    };
    for (const auto& c : cases) {
        // Equal input and output rates keep resampling out of the result, so the expected samples
        // show the mapping alone.
        auto out = audio::convertFormat(buffer(8000, c.inChannels, c.in), 8000, c.outChannels);
        EXPECT_EQ(out.channels, c.outChannels);
        EXPECT_EQ(out.source, "test");
        ASSERT_EQ(out.samples.size(), c.expected.size()) << c.inChannels << "->" << c.outChannels;
        for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_FLOAT_EQ(out.samples[i], c.expected[i]);
    }
}

TEST(ConvertFormat, ResamplingKeepsDurationAndInterpolates) {
    auto up = audio::convertFormat(buffer(22050, 1, {0.0f, 1.0f, 0.0f}), 44100, 1);
    ASSERT_EQ(up.frameCount(), 6u);
    EXPECT_FLOAT_EQ(up.samples[1], 0.5f);  // halfway between the first two
    EXPECT_FLOAT_EQ(up.samples[2], 1.0f);
    EXPECT_NEAR(up.duration(), 3.0 / 22050, 1e-9);

    // 4800 stereo frames at 48000 Hz last 0.1 s, which makes 4410 frames at 44100 Hz. A constant
    // signal must still read 0.25 at the very end, where interpolation runs out of following
    // frames.
    auto down = audio::convertFormat(buffer(48000, 2, std::vector<float>(4800 * 2, 0.25f)), 44100, 2);
    EXPECT_EQ(down.frameCount(), 4410u);
    EXPECT_FLOAT_EQ(down.samples.back(), 0.25f);
}

TEST(ConvertFormat, NonsenseFormatsGiveSilenceNotACrash) {
    EXPECT_TRUE(audio::convertFormat(buffer(0, 1, {0.5f}), 44100, 2).samples.empty());
    EXPECT_TRUE(audio::convertFormat(buffer(8000, 0, {0.5f}), 44100, 2).samples.empty());
    EXPECT_TRUE(audio::convertFormat(buffer(8000, 1, {0.5f}), 44100, 0).samples.empty());
    EXPECT_TRUE(audio::convertFormat(buffer(8000, 1, {}), 44100, 2).samples.empty());
}

}  // namespace
