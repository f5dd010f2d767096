// Sums the playing voices into one output buffer. The device backend calls
// mix() from its audio thread under its own lock; the mixer itself holds no
// lock and knows nothing of devices, so it can be tested alone.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "audio/backend.h"
#include "audio/pcm_buffer.h"

namespace audio {

class Mixer {
public:
    explicit Mixer(int channels) : channels_(channels) {}

    // `sound` must already have the mixer's channel count (and the device's rate).
    VoiceId add(std::shared_ptr<const PcmBuffer> sound, int loops, std::function<void()> finished);
    bool remove(VoiceId voice);
    bool contains(VoiceId voice) const;
    std::size_t voiceCount() const { return voices_.size(); }

    // Writes `frames` frames of the sum of all voices into `out` (interleaved,
    // clipped to [-1, 1]) and advances them. The completion callbacks of the
    // voices that ended are appended to `ended`, for the caller to hand to
    // the main thread once its lock is released.
    void mix(float* out, std::size_t frames, std::vector<std::function<void()>>& ended);

private:
    struct Voice {
        VoiceId id;
        std::shared_ptr<const PcmBuffer> sound;
        std::size_t frame = 0;
        int loopsLeft = 0;  // negative: forever
        std::function<void()> finished;
    };
    int channels_;
    VoiceId nextVoice_ = 1;
    std::vector<Voice> voices_;
};

}  // namespace audio
