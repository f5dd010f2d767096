#include "audio/pcm_buffer.h"

#include <algorithm>
#include <cmath>

namespace audio {

namespace {

// One output channel's value from one input frame.
float channelValue(const float* frame, int inChannels, int outChannels, int channel) {
    if (inChannels == 1) return frame[0];
    if (outChannels == 1) {
        float sum = 0;
        for (int c = 0; c < inChannels; ++c) sum += frame[c];
        return sum / static_cast<float>(inChannels);
    }
    return frame[std::min(channel, inChannels - 1)];
}

PcmBuffer remapChannels(const PcmBuffer& in, int channels) {
    PcmBuffer out;
    out.sampleRate = in.sampleRate;
    out.channels = channels;
    out.source = in.source;
    const std::size_t frames = in.frameCount();
    out.samples.resize(frames * static_cast<std::size_t>(channels));
    for (std::size_t f = 0; f < frames; ++f) {
        const float* frame = &in.samples[f * static_cast<std::size_t>(in.channels)];
        for (int c = 0; c < channels; ++c)
            out.samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] =
                channelValue(frame, in.channels, channels, c);
    }
    return out;
}

PcmBuffer resample(const PcmBuffer& in, int sampleRate) {
    PcmBuffer out;
    out.sampleRate = sampleRate;
    out.channels = in.channels;
    out.source = in.source;
    const std::size_t inFrames = in.frameCount();
    if (inFrames == 0) return out;
    const double step = static_cast<double>(in.sampleRate) / sampleRate;
    const auto outFrames = static_cast<std::size_t>(std::ceil(static_cast<double>(inFrames) / step));
    const auto ch = static_cast<std::size_t>(in.channels);
    out.samples.resize(outFrames * ch);
    for (std::size_t f = 0; f < outFrames; ++f) {
        const double position = static_cast<double>(f) * step;
        const auto left = std::min(static_cast<std::size_t>(position), inFrames - 1);
        const std::size_t right = std::min(left + 1, inFrames - 1);
        const auto weight = static_cast<float>(position - static_cast<double>(left));
        for (std::size_t c = 0; c < ch; ++c) {
            const float a = in.samples[left * ch + c];
            const float b = in.samples[right * ch + c];
            out.samples[f * ch + c] = a + (b - a) * weight;
        }
    }
    return out;
}

}  // namespace

PcmBuffer convertFormat(const PcmBuffer& in, int sampleRate, int channels) {
    if (channels < 1 || sampleRate < 1 || in.channels < 1 || in.sampleRate < 1) {
        PcmBuffer empty;
        empty.sampleRate = std::max(sampleRate, 1);
        empty.channels = std::max(channels, 1);
        empty.source = in.source;
        return empty;
    }
    PcmBuffer out = in.channels == channels ? in : remapChannels(in, channels);
    if (out.sampleRate != sampleRate) out = resample(out, sampleRate);
    return out;
}

}  // namespace audio
