// soundgen FOLDER [ALARM_FOLDER]: writes the bundle's sounds into FOLDER:
//   "Sound 01.wav" ... "Sound 10.wav"  ten short key clicks, each its own kind
//   "error.wav"                         the tone of an invalid key
// and, when ALARM_FOLDER is given, the alarms of the date module's events
// and timers there as AIFF files ("alarm-01.aiff", the default, and five
// more, each named after its sound), 2 to 4 seconds each.
// 16-bit mono PCM at 44.1 kHz. The output is the same on every run (the
// noise comes from a fixed-seed generator), so rebuilding changes nothing.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2 * std::numbers::pi;

using Samples = std::vector<double>;

// A fixed-seed generator for the noise parts: white noise in [-1, 1].
class Noise {
public:
    double next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53) * 2 - 1;
    }

private:
    std::uint64_t state_ = 0x5A17C0FFEEULL;
};

Samples render(double seconds, const std::function<double(double t)>& f) {
    Samples s(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t k = 0; k < s.size(); ++k) s[k] = f(static_cast<double>(k) / kRate);
    return s;
}

double decay(double t, double tau) { return std::exp(-t / tau); }
// A short fade-in that keeps the first sample from popping.
double attack(double t, double seconds = 0.0015) { return std::min(1.0, t / seconds); }

// Noise through a one-pole low-pass: duller with a smaller `brightness`.
Samples filteredNoise(double seconds, double brightness, double tau) {
    Noise noise;
    double y = 0;
    return render(seconds, [&](double t) {
        y += brightness * (noise.next() - y);
        return y * decay(t, tau) * attack(t);
    });
}

Samples mix(const Samples& a, const Samples& b, double gainA = 1, double gainB = 1) {
    Samples out(std::max(a.size(), b.size()));
    for (std::size_t k = 0; k < out.size(); ++k)
        out[k] = (k < a.size() ? gainA * a[k] : 0) + (k < b.size() ? gainB * b[k] : 0);
    return out;
}

// The ten clicks: different pitches, timbres and lengths, so each choice on
// the sound page is heard as its own.
std::vector<Samples> clicks() {
    std::vector<Samples> all;
    // 01 soft tick: a high sine with a very fast decay.
    all.push_back(render(0.025, [](double t) {
        return std::sin(kTwoPi * 2200 * t) * decay(t, 0.004) * attack(t);
    }));
    // 02 wood block: a low fundamental with an inharmonic partial.
    all.push_back(render(0.06, [](double t) {
        return (0.7 * std::sin(kTwoPi * 820 * t) + 0.3 * std::sin(kTwoPi * 2210 * t)) *
               decay(t, 0.012) * attack(t);
    }));
    // 03 crisp click: a bright noise burst.
    all.push_back(filteredNoise(0.015, 0.9, 0.003));
    // 04 typewriter: a dull noise body and a metallic ping.
    all.push_back(mix(filteredNoise(0.04, 0.25, 0.008), render(0.04, [](double t) {
                          return std::sin(kTwoPi * 3100 * t) * decay(t, 0.006) * attack(t);
                      }),
                      0.8, 0.4));
    // 05 bubble: a sine rising from 400 to 1200 Hz.
    all.push_back(render(0.05, [](double t) {
        const double phase = kTwoPi * (400 * t + 0.5 * (800 / 0.05) * t * t);
        return std::sin(phase) * std::sin(std::numbers::pi * t / 0.05);
    }));
    // 06 beep: a soft square wave at 1 kHz.
    all.push_back(render(0.035, [](double t) {
        const double s = std::sin(kTwoPi * 1000 * t);
        return 0.6 * std::tanh(4 * s) * decay(t, 0.02) * attack(t, 0.002);
    }));
    // 07 glass tap: two high inharmonic partials ringing longer.
    all.push_back(render(0.09, [](double t) {
        return (0.6 * std::sin(kTwoPi * 3520 * t) + 0.4 * std::sin(kTwoPi * 5270 * t)) *
               decay(t, 0.02) * attack(t);
    }));
    // 08 drum tap: a low sine falling in pitch.
    all.push_back(render(0.07, [](double t) {
        const double phase = kTwoPi * (220 * t - 0.5 * (1200) * t * t);
        return std::sin(phase) * decay(t, 0.018) * attack(t);
    }));
    // 09 digital blip: two short steps, 1.8 then 2.4 kHz.
    all.push_back(render(0.04, [](double t) {
        const double f = t < 0.018 ? 1800 : 2400;
        return 0.7 * std::sin(kTwoPi * f * t) * (t < 0.036 ? 1.0 : 0.0) * attack(t);
    }));
    // 10 mechanical key: a low thump under a bright click.
    all.push_back(mix(render(0.045, [](double t) {
                          return std::sin(kTwoPi * 130 * t) * decay(t, 0.01) * attack(t);
                      }),
                      filteredNoise(0.01, 0.95, 0.0015), 0.9, 0.5));
    return all;
}

// The error tone: two descending buzzy notes, clearly not a click.
Samples errorTone() {
    return render(0.3, [](double t) {
        const double f = t < 0.13 ? 440 : 330;
        const double local = t < 0.13 ? t : t - 0.13;
        const double note = t < 0.13 ? std::min(1.0, (0.13 - t) / 0.01) : std::min(1.0, (0.3 - t) / 0.03);
        const double body = 0.6 * std::sin(kTwoPi * f * t) + 0.25 * std::sin(kTwoPi * 2 * f * t) +
                            0.15 * std::sin(kTwoPi * 3 * f * t);
        return body * attack(local, 0.005) * note * 0.8;
    });
}

// ---- alarms ----------------------------------------------------------------

// A note that starts at `start` and dies away: `partials` are (ratio, level).
double struck(double t, double start, double f, double tau, std::initializer_list<std::pair<double, double>> partials) {
    if (t < start) return 0;
    const double local = t - start;
    double v = 0;
    for (auto [ratio, level] : partials) v += level * std::sin(kTwoPi * f * ratio * local) * decay(local, tau / ratio);
    return v * attack(local, 0.003);
}

struct Alarm {
    const char* name;
    Samples samples;
};

std::vector<Alarm> alarms() {
    std::vector<Alarm> all;
    // The default: two tones, high and low, in turn, with short gaps.
    all.push_back({"alarm-01.aiff", render(3.0, [](double t) {
                       const double slot = std::fmod(t, 0.5);
                       if (slot > 0.42) return 0.0;
                       const double f = std::fmod(t, 1.0) < 0.5 ? 960 : 720;
                       const double edge = std::min(1.0, std::min(slot, 0.42 - slot) / 0.008);
                       return (0.8 * std::sin(kTwoPi * f * t) + 0.2 * std::sin(kTwoPi * 3 * f * t)) * edge;
                   })});
    // A struck bell: inharmonic partials that ring on, struck twice.
    all.push_back({"bell.aiff", render(3.5, [](double t) {
                       const auto bell = {std::pair{0.5, 0.35}, {1.0, 1.0}, {1.19, 0.5}, {1.56, 0.35}, {2.0, 0.3}, {2.74, 0.2}};
                       return struck(t, 0, 587, 1.6, bell) + 0.8 * struck(t, 1.7, 587, 1.6, bell);
                   })});
    // Chimes: four tubular notes falling and rising, then the first again.
    all.push_back({"chimes.aiff", render(3.6, [](double t) {
                       const double notes[5] = {1318.5, 1046.5, 1174.7, 784.0, 1318.5};
                       double v = 0;
                       for (int k = 0; k < 5; ++k)
                           v += struck(t, 0.6 * k, notes[k], 1.2, {{1.0, 1.0}, {2.76, 0.3}, {5.4, 0.12}});
                       return v;
                   })});
    // Digital beeps: groups of four short square beeps.
    all.push_back({"digital-beeps.aiff", render(3.0, [](double t) {
                       const double group = std::fmod(t, 1.0);
                       if (group > 0.48) return 0.0;
                       const double beep = std::fmod(group, 0.12);
                       if (beep > 0.07) return 0.0;
                       const double square = std::sin(kTwoPi * 2048 * t) >= 0 ? 1.0 : -1.0;
                       return 0.5 * square * std::min(1.0, std::min(beep, 0.07 - beep) / 0.002);
                   })});
    // A rising tone: a sweep from 400 to 1600 Hz, three times.
    all.push_back({"rising-tone.aiff", render(3.0, [](double t) {
                       const double local = std::fmod(t, 1.0);
                       if (local > 0.9) return 0.0;
                       // Phase of an exponential sweep: f(t) = 400 * 4^(t / 0.9).
                       const double k = std::log(4.0) / 0.9;
                       const double phase = 400 * (std::exp(k * local) - 1) / k;
                       const double edge = std::min(1.0, std::min(local, 0.9 - local) / 0.02);
                       return std::sin(kTwoPi * phase) * edge;
                   })});
    // Marimba: wooden bars, a rising arpeggio played twice.
    all.push_back({"marimba.aiff", render(3.2, [](double t) {
                       const double notes[4] = {523.3, 659.3, 784.0, 1046.5};
                       double v = 0;
                       for (int round = 0; round < 2; ++round)
                           for (int k = 0; k < 4; ++k)
                               v += struck(t, 1.4 * round + 0.22 * k, notes[k], 0.5, {{1.0, 1.0}, {3.93, 0.25}, {9.2, 0.05}});
                       return v;
                   })});
    return all;
}

void putTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(tag[k]));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(v & 0xFF);
    out.push_back(v >> 8);
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

std::vector<std::uint8_t> wav(const Samples& samples) {
    // Normalise to a comfortable peak.
    double peak = 1e-9;
    for (double s : samples) peak = std::max(peak, std::abs(s));
    const double gain = 0.8 / peak;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    putTag(out, "RIFF");
    put32(out, 36 + dataBytes);
    putTag(out, "WAVE");
    putTag(out, "fmt ");
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, kRate);
    put32(out, kRate * 2);
    put16(out, 2);
    put16(out, 16);
    putTag(out, "data");
    put32(out, dataBytes);
    for (double s : samples) {
        const long v = std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767);
        put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

void putBE16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(v >> 8);
    out.push_back(v & 0xFF);
}
void putBE32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    putBE16(out, v >> 16);
    putBE16(out, v & 0xFFFF);
}

// AIFF: big-endian chunks, the rate as an 80-bit extended number.
std::vector<std::uint8_t> aiff(const Samples& samples) {
    double peak = 1e-9;
    for (double s : samples) peak = std::max(peak, std::abs(s));
    const double gain = 0.8 / peak;
    const std::uint32_t frames = static_cast<std::uint32_t>(samples.size());
    const std::uint32_t soundBytes = 8 + frames * 2;
    std::vector<std::uint8_t> out;
    putTag(out, "FORM");
    putBE32(out, 4 + (8 + 18) + (8 + soundBytes));
    putTag(out, "AIFF");
    putTag(out, "COMM");
    putBE32(out, 18);
    putBE16(out, 1);  // mono
    putBE32(out, frames);
    putBE16(out, 16);
    // 44100 = 1.3458... * 2^15: exponent 16383 + 15, mantissa with the explicit leading bit.
    int exponent = 0;
    const double mantissa = std::frexp(static_cast<double>(kRate), &exponent);  // in [0.5, 1)
    putBE16(out, static_cast<std::uint16_t>(16383 + exponent - 1));
    const auto bits = static_cast<std::uint64_t>(std::ldexp(mantissa, 64));
    putBE32(out, static_cast<std::uint32_t>(bits >> 32));
    putBE32(out, static_cast<std::uint32_t>(bits & 0xFFFFFFFFu));
    putTag(out, "SSND");
    putBE32(out, soundBytes);
    putBE32(out, 0);  // offset
    putBE32(out, 0);  // block size
    for (double s : samples) {
        const long v = std::lround(std::clamp(s * gain, -1.0, 1.0) * 32767);
        putBE16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    return out;
}

// Written beside the target, then renamed: builds running side by side
// never see half a file.
bool writeAtomically(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::path temp = path;
    temp += ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(temp, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) return false;
    }
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) std::filesystem::remove(temp, error);
    return !error;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: soundgen FOLDER [ALARM_FOLDER]\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const auto all = clicks();
    for (std::size_t k = 0; k < all.size(); ++k) {
        char name[32];
        std::snprintf(name, sizeof name, "Sound %02zu.wav", k + 1);
        if (!writeAtomically(folder / name, wav(all[k]))) {
            std::fprintf(stderr, "soundgen: cannot write %s\n", (folder / name).c_str());
            return 1;
        }
    }
    if (!writeAtomically(folder / "error.wav", wav(errorTone()))) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", (folder / "error.wav").c_str());
        return 1;
    }
    if (argc == 3) {
        const std::filesystem::path alarmFolder = argv[2];
        std::filesystem::create_directories(alarmFolder, error);
        for (const Alarm& alarm : alarms()) {
            if (!writeAtomically(alarmFolder / alarm.name, aiff(alarm.samples))) {
                std::fprintf(stderr, "soundgen: cannot write %s\n", (alarmFolder / alarm.name).c_str());
                return 1;
            }
        }
    }
    return 0;
}
