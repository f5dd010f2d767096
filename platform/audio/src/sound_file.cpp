#include "audio/sound_file.h"

#include <sndfile.h>

#include <memory>

namespace audio {

namespace {

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sf_close(file); }
};

std::optional<PcmBuffer> fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

}  // namespace

std::optional<PcmBuffer> decodeSoundFile(const std::filesystem::path& path, std::string* error) {
    const std::string name = path.string();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return fail(error, "no sound file at " + name);

    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> file(sf_open(name.c_str(), SFM_READ, &info));
    if (!file) return fail(error, "cannot read sound file " + name + ": " + sf_strerror(nullptr));
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0)
        return fail(error, "sound file " + name + " has no usable format");
    const auto frames = static_cast<std::size_t>(info.frames);
    const auto channels = static_cast<std::size_t>(info.channels);
    if (frames > kMaxDecodedSamples / channels)
        return fail(error, "sound file " + name + " is too long to play");

    // Integer files read as floats scaled to [-1, 1]; this keeps a
    // full-scale 16-bit sample from overshooting.
    sf_command(file.get(), SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);

    PcmBuffer sound;
    sound.sampleRate = info.samplerate;
    sound.channels = info.channels;
    sound.source = name;
    sound.samples.resize(frames * channels);
    const sf_count_t read = sf_readf_float(file.get(), sound.samples.data(), info.frames);
    if (read < 0) return fail(error, "cannot decode sound file " + name);
    // A truncated file plays what it holds.
    sound.samples.resize(static_cast<std::size_t>(read) * channels);
    if (sound.samples.empty()) return fail(error, "sound file " + name + " holds no sound");
    return sound;
}

}  // namespace audio
