#include "audio/sound_file.h"

#include <sndfile.h>

#include <memory>

#include "foundation/shared_library.h"

namespace audio {

namespace {

// libsndfile, opened by the first sound rather than linked: it brings the
// FLAC, Ogg, Vorbis, Opus and MPEG codecs with it, which a start that plays
// nothing does not need.
struct SndFile {
    decltype(&::sf_open) open = nullptr;
    decltype(&::sf_close) close = nullptr;
    decltype(&::sf_strerror) strerror = nullptr;
    decltype(&::sf_command) command = nullptr;
    decltype(&::sf_readf_float) readf_float = nullptr;
};

const SndFile* sndfile() {
    static const SndFile* const table = []() -> const SndFile* {
        void* library = foundation::openSharedLibrary("libsndfile.so.1");
        static SndFile api;
        const bool complete = foundation::bindFunction(library, "sf_open", api.open) &&
                              foundation::bindFunction(library, "sf_close", api.close) &&
                              foundation::bindFunction(library, "sf_strerror", api.strerror) &&
                              foundation::bindFunction(library, "sf_command", api.command) &&
                              foundation::bindFunction(library, "sf_readf_float", api.readf_float);
        return complete ? &api : nullptr;
    }();
    return table;
}

struct SndFileCloser {
    void operator()(SNDFILE* file) const { sndfile()->close(file); }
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

    const SndFile* sf = sndfile();
    if (!sf) return fail(error, "cannot read sound file " + name + ": libsndfile.so.1 cannot be opened");
    SF_INFO info{};
    std::unique_ptr<SNDFILE, SndFileCloser> file(sf->open(name.c_str(), SFM_READ, &info));
    if (!file) return fail(error, "cannot read sound file " + name + ": " + sf->strerror(nullptr));
    if (info.channels < 1 || info.samplerate < 1 || info.frames < 0)
        return fail(error, "sound file " + name + " has no usable format");
    const auto frames = static_cast<std::size_t>(info.frames);
    const auto channels = static_cast<std::size_t>(info.channels);
    if (frames > kMaxDecodedSamples / channels)
        return fail(error, "sound file " + name + " is too long to play");

    // Integer files read as floats scaled to [-1, 1]; this keeps a
    // full-scale 16-bit sample from overshooting.
    sf->command(file.get(), SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);

    PcmBuffer sound;
    sound.sampleRate = info.samplerate;
    sound.channels = info.channels;
    sound.source = name;
    sound.samples.resize(frames * channels);
    const sf_count_t read = sf->readf_float(file.get(), sound.samples.data(), info.frames);
    if (read < 0) return fail(error, "cannot decode sound file " + name);
    // A truncated file plays what it holds.
    sound.samples.resize(static_cast<std::size_t>(read) * channels);
    if (sound.samples.empty()) return fail(error, "sound file " + name + " holds no sound");
    return sound;
}

}  // namespace audio
