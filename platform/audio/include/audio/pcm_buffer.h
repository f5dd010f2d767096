// Decoded sound: 32-bit float samples in [-1, 1], frames of interleaved
// channels.
//
//   audio::PcmBuffer click = *audio::decodeSoundFile(path);
//   audio::PcmBuffer forDevice = audio::convertFormat(click, 44100, 2);
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace audio {

struct PcmBuffer {
    int sampleRate = 44100;
    int channels = 1;
    std::vector<float> samples;  // frameCount() * channels values
    std::string source;          // where it came from (a path), for messages and records

    std::size_t frameCount() const {
        return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0;
    }
    // Seconds of sound in one pass.
    double duration() const {
        return sampleRate > 0 ? static_cast<double>(frameCount()) / sampleRate : 0;
    }
};

// The same sound at `sampleRate` with `channels` channels. A mono source is
// copied to every output channel, a multi-channel source folds to mono by
// averaging, and otherwise the first channels are kept. The rate changes by
// linear interpolation, which is plenty for clicks and alarms.
PcmBuffer convertFormat(const PcmBuffer& in, int sampleRate, int channels);

}  // namespace audio
