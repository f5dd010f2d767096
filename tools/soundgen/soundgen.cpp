// soundgen FOLDER: writes the bundle's sounds into FOLDER:
//   "Sound 01.wav" ... "Sound 10.wav"  ten short key clicks, each its own kind
//   "error.wav"                         the tone of an invalid key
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
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen FOLDER\n");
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
    return 0;
}
