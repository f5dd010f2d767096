/*
 * Writes float samples through libsndfile as 16-bit WAV or AIFF files and generates the ramp
 * signal that the decoding tests compare with.
 */
#include "sound_files.h"

#include <sndfile.h>

namespace audio_test {

bool writeSound(const std::filesystem::path& path, Container container, int sampleRate,
                int channels, const std::vector<float>& samples) {
    SF_INFO info{};
    info.samplerate = sampleRate;
    info.channels = channels;
    info.format = (container == Container::Wav ? SF_FORMAT_WAV : SF_FORMAT_AIFF) | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    // An empty vector gives 0 frames; the write then also returns 0, which counts as success.
    const sf_count_t frames = static_cast<sf_count_t>(samples.size()) / channels;
    const bool ok = sf_writef_float(file, samples.data(), frames) == frames;
    sf_close(file);
    return ok;
}

std::vector<float> ramp(int frames, int channels) {
    std::vector<float> samples;
    // With 400 frames the values run from -0.5 through 0.0 at frame 200 to 0.4975, so 0.5 itself
    // is not reached.
    for (int f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c)
            samples.push_back(-0.5f + static_cast<float>(f) / static_cast<float>(frames));
    return samples;
}

}  // namespace audio_test
