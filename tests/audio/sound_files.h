// Writes small sound files for the tests.
#pragma once

#include <filesystem>
#include <vector>

namespace audio_test {

enum class Container { Wav, Aiff };

// 16-bit PCM with the given interleaved samples; true when written.
bool writeSound(const std::filesystem::path& path, Container container, int sampleRate,
                int channels, const std::vector<float>& samples);

// `frames` frames of a ramp from -0.5 to 0.5 in every channel.
std::vector<float> ramp(int frames, int channels);

}  // namespace audio_test
