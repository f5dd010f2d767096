// Unique identifiers and a seedable source of random numbers.
//
//   std::string id = foundation::makeUuid();   // "1B4E28BA-2FA1-11D2-883F-0016D3CCA427"
//   foundation::RandomSource dice(42);          // same seed, same sequence
//   int face = dice.uniformInt(6) + 1;
#pragma once

#include <cstdint>
#include <random>
#include <string>

namespace foundation {

// A new random UUID as 36 upper-case characters with hyphens.
std::string makeUuid();

// A small deterministic generator (64-bit Mersenne twister). Not for secrets.
class RandomSource {
public:
    explicit RandomSource(std::uint64_t seed) : engine_(seed) {}
    void seed(std::uint64_t seed) { engine_.seed(seed); }
    std::uint64_t next() { return engine_(); }
    // A whole number in [0, n); 0 when n <= 0.
    std::int64_t uniformInt(std::int64_t n);
    // A whole number in [low, high]; low when high < low.
    std::int64_t uniformInt(std::int64_t low, std::int64_t high);
    // A real number in [0, 1).
    double uniformReal();

private:
    std::mt19937_64 engine_;
};

// The process's shared source, seeded from the system's entropy at start.
// Tests reseed it for repeatable runs. Main thread only.
RandomSource& sharedRandom();

}  // namespace foundation
