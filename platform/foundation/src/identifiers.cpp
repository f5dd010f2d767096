/*
 * Makes random UUID text in upper case and draws uniform random numbers, with one process-wide
 * source seeded on first use.
 */
#include "foundation/identifiers.h"

#include <uuid/uuid.h>

#include <cctype>

namespace foundation {

std::string makeUuid() {
    uuid_t raw;
    uuid_generate_random(raw);
    char text[37];
    uuid_unparse_upper(raw, text);
    // The text has 36 characters; the 37th byte is its terminating zero.
    return std::string(text, 36);
}

std::int64_t RandomSource::uniformInt(std::int64_t n) {
    // An n of zero or less leaves nothing to draw; n = 6 draws 0 to 5.
    if (n <= 0) return 0;
    return std::uniform_int_distribution<std::int64_t>(0, n - 1)(engine_);
}

std::int64_t RandomSource::uniformInt(std::int64_t low, std::int64_t high) {
    if (high < low) return low;
    return std::uniform_int_distribution<std::int64_t>(low, high)(engine_);
}

double RandomSource::uniformReal() {
    return std::uniform_real_distribution<double>(0.0, 1.0)(engine_);
}

RandomSource& sharedRandom() {
    static RandomSource source(std::random_device{}());
    return source;
}

}  // namespace foundation
