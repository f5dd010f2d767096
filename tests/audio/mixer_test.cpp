/*
 * Feeds small hand-written buffers to a Mixer and compares the mixed output sample by sample, with
 * no device or clock. Each call of `run` takes one block, as an audio callback would, then calls
 * the end callbacks the mix handed back. The tests follow voices across blocks until they end, are
 * removed or are refused.
 */
#include "mixer.h"

#include <gtest/gtest.h>

namespace {

// With one channel a frame is one sample, so the lists below can be read as frames.
std::shared_ptr<const audio::PcmBuffer> mono(std::vector<float> samples) {
    auto b = std::make_shared<audio::PcmBuffer>();
    b->sampleRate = 8000;
    b->channels = 1;
    b->samples = std::move(samples);
    return b;
}

std::vector<float> run(audio::Mixer& mixer, std::size_t frames, int& endedCount) {
    // Room for one sample a frame, so this helper fits one-channel mixers only.
    std::vector<float> out(frames);
    std::vector<std::function<void()>> ended;
    mixer.mix(out.data(), frames, ended);
    // The mix only collects the callbacks of ended voices; a test's `finished` changes here, after
    // the block is complete.
    for (auto& f : ended) f();
    endedCount += static_cast<int>(ended.size());
    return out;
}

TEST(Mixer, VoicesAddUpAndClip) {
    audio::Mixer mixer(1);
    mixer.add(mono({0.25f, 0.5f, 0.75f}), 0, [] {});
    mixer.add(mono({0.25f, 0.75f}), 0, [] {});
    int ended = 0;
    auto out = run(mixer, 4, ended);
    // 0.5 + 0.75 = 1.25 is clipped to 1; then the longer voice is alone, then silence. These
    // values are exact in binary, so plain equality holds.
    EXPECT_EQ(out, (std::vector<float>{0.5f, 1.0f, 0.75f, 0.0f}));
    EXPECT_EQ(ended, 2);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(Mixer, LoopsPlayExtraPassesAcrossBlocksThenEndOnce) {
    audio::Mixer mixer(1);
    int finished = 0;
    mixer.add(mono({0.1f, 0.2f, 0.3f}), 1, [&] { ++finished; });
    int ended = 0;
    // One extra pass makes six samples: four fill this block, starting the second pass inside it,
    // and two are left for the next, padded with zeros.
    EXPECT_EQ(run(mixer, 4, ended), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f}));
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(run(mixer, 4, ended), (std::vector<float>{0.2f, 0.3f, 0.0f, 0.0f}));
    EXPECT_EQ(finished, 1);
    run(mixer, 4, ended);
    EXPECT_EQ(finished, 1);
}

TEST(Mixer, AVoiceEndingExactlyAtABlockEndIsReported) {
    audio::Mixer mixer(1);
    int finished = 0;
    mixer.add(mono({0.1f, 0.2f}), 0, [&] { ++finished; });
    int ended = 0;
    // The block is as long as the sound; the end must come with this block, not wait for another.
    run(mixer, 2, ended);
    EXPECT_EQ(finished, 1);
}

TEST(Mixer, EndlessVoiceRunsUntilRemoved) {
    audio::Mixer mixer(1);
    int finished = 0;
    const auto voice = mixer.add(mono({0.5f}), -1, [&] { ++finished; });
    int ended = 0;
    // A one-sample sound has to wrap a hundred times within a single block.
    EXPECT_EQ(run(mixer, 100, ended), std::vector<float>(100, 0.5f));
    EXPECT_TRUE(mixer.contains(voice));
    EXPECT_TRUE(mixer.remove(voice));
    EXPECT_FALSE(mixer.remove(voice));
    EXPECT_EQ(run(mixer, 3, ended), std::vector<float>(3, 0.0f));
    EXPECT_EQ(finished, 0);  // a removed voice never reports an end
}

TEST(Mixer, RefusesSoundsOfAnotherChannelCountOrEmpty) {
    audio::Mixer mixer(2);
    EXPECT_EQ(mixer.add(mono({0.5f}), 0, nullptr), 0u);
    auto stereoEmpty = std::make_shared<audio::PcmBuffer>();
    // Given the mixer's channel count, so that only its emptiness can be the reason for the
    // refusal, which is told by the id 0.
    stereoEmpty->channels = 2;
    EXPECT_EQ(mixer.add(stereoEmpty, 0, nullptr), 0u);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

}  // namespace
