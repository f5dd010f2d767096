// Reading sound files (WAV, AIFF and the other formats libsndfile knows).
//
//   std::string why;
//   auto sound = audio::decodeSoundFile(path, &why);
//   if (!sound) report(why);     // missing, unreadable, damaged or too long
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

#include "audio/pcm_buffer.h"

namespace audio {

// The longest sound we decode into memory: effects and alarms are seconds
// long, and a mistaken multi-hour file must not exhaust memory.
constexpr std::size_t kMaxDecodedSamples = std::size_t{1} << 25;  // 128 MiB of floats

// The whole file as float samples, or nullopt with the reason in `error`.
std::optional<PcmBuffer> decodeSoundFile(const std::filesystem::path& path,
                                         std::string* error = nullptr);

}  // namespace audio
