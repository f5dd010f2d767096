// The shadow's blur against a plain reading of what it promises: three
// passes each way, every sample the rounded mean of the box around it, zero
// outside the mask, rows first. Written the slow way, one window at a time.
#include "blur.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

// Takes the mask by value, so the caller's copy stays untouched for the real blur. With sigma 2,
// the root of 17 rounds to 4, giving radius 2 and a window of 5 samples.
std::vector<std::uint8_t> slowBlur(std::vector<std::uint8_t> mask, int width, int height, int stride, double sigma) {
    const int boxWidth = static_cast<int>(std::lround(std::sqrt(4 * sigma * sigma + 1)));
    // A small sigma would give radius 0: at 0.25 the box width rounds to 1, and half of that is 0.
    // The floor of 1 keeps the window at 3 or more.
    const int radius = std::max(1, boxWidth / 2);
    const int window = 2 * radius + 1;
    // Bounds use the width, not the stride, so padding bytes at the end of a row count as zero.
    auto at = [&](const std::vector<std::uint8_t>& m, int x, int y) -> int {
        return x < 0 || y < 0 || x >= width || y >= height ? 0 : m[static_cast<std::size_t>(y) * stride + x];
    };
    for (int pass = 0; pass < 3; ++pass) {
        for (int across = 1; across >= 0; --across) {
            // Windows must read the samples as they stood before this direction began, not ones
            // already averaged.
            const std::vector<std::uint8_t> before = mask;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    int sum = 0;
                    for (int d = -radius; d <= radius; ++d) sum += across ? at(before, x + d, y) : at(before, x, y + d);
                    // Adding half the window rounds to nearest: for a window of 5, a sum of 12
                    // gives 2 and 13 gives 3.
                    mask[static_cast<std::size_t>(y) * stride + x] = static_cast<std::uint8_t>((sum + window / 2) / window);
                }
        }
    }
    return mask;
}

// The fixed seed repeats the same 400 masks on each run, so a failure can be reproduced.
TEST(BlurTest, EverySampleIsTheRoundedMeanOfItsBoxesThreeTimesOver) {
    std::mt19937 random(20261214);
    int masks = 0, narrowerThanTheBox = 0, solid = 0;
    for (int round = 0; round < 400; ++round) {
        const int width = 1 + static_cast<int>(random() % 48), height = 1 + static_cast<int>(random() % 48);
        const int stride = width + static_cast<int>(random() % 8);
        const double sigma = 0.25 + static_cast<double>(random() % 160) / 10.0;
        std::vector<std::uint8_t> mask(static_cast<std::size_t>(stride) * height);
        // Shadows are cast by shapes: a solid block with soft edges, plus noise.
        const bool block = random() % 2 == 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < stride; ++x) {
                const bool inside = block && x > width / 4 && x < 3 * width / 4 && y > height / 4 && y < 3 * height / 4;
                // Noise goes into the padding too, so a blur that reads past the width gives a
                // different result.
                mask[static_cast<std::size_t>(y) * stride + x] =
                    inside ? 255 : static_cast<std::uint8_t>(random() % 3 == 0 ? random() % 256 : 0);
            }
        // Computed first, because the blur under test overwrites the mask in place.
        const std::vector<std::uint8_t> expected = slowBlur(mask, width, height, stride, sigma);
        gfx::blurAlphaMask(mask.data(), width, height, stride, sigma);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                ASSERT_EQ(int(mask[static_cast<std::size_t>(y) * stride + x]),
                          int(expected[static_cast<std::size_t>(y) * stride + x]))
                    << width << "×" << height << " stride " << stride << " sigma " << sigma << " at " << x << "," << y;
        ++masks;
        const int radius = std::max(1, static_cast<int>(std::lround(std::sqrt(4 * sigma * sigma + 1))) / 2);
        // At this size, every window along the shorter side covers that side completely, which
        // strains the handling of both edges at once.
        narrowerThanTheBox += std::min(width, height) <= radius;
        solid += block;
    }
    EXPECT_EQ(masks, 400);
    // These counts prove that the random draw really produced the special cases.
    EXPECT_GT(narrowerThanTheBox, 0) << "no mask smaller than its box";
    EXPECT_GT(solid, 0) << "no solid shape";
}

// Zero sigma, a null mask and zero width must each return without writing a sample.
TEST(BlurTest, NothingToBlurLeavesTheMaskAlone) {
    std::vector<std::uint8_t> mask = {0, 255, 7, 9};
    gfx::blurAlphaMask(mask.data(), 2, 2, 2, 0);
    gfx::blurAlphaMask(nullptr, 2, 2, 2, 3);
    gfx::blurAlphaMask(mask.data(), 0, 2, 2, 3);
    EXPECT_EQ(mask, (std::vector<std::uint8_t>{0, 255, 7, 9}));
}

}  // namespace
