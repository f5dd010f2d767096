#include "blur.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace gfx {

namespace {

// Every box pass writes the rounded mean of the samples under its window,
// zero outside the mask. A shadow's mask is large (the whole panel with its
// margin) and six passes go over it, so the mean of each possible sum is
// looked up rather than divided out, and the passes down the columns run a
// row at a time over a copy, which keeps them in the cache and lets the
// compiler work on many columns at once.
struct BoxMeans {
    int radius = 1;
    int window = 3;
    std::vector<uint8_t> ofSum;

    explicit BoxMeans(int r) : radius(r), window(2 * r + 1), ofSum(255 * window + 1) {
        for (int sum = 0; sum <= 255 * window; ++sum) ofSum[sum] = static_cast<uint8_t>((sum + window / 2) / window);
    }
};

// One running-sum pass along a row of `count` samples.
void acrossRow(uint8_t* line, int count, const BoxMeans& means, std::vector<uint8_t>& copy) {
    copy.assign(line, line + count);
    const int radius = means.radius;
    const uint8_t* in = copy.data();
    const uint8_t* ofSum = means.ofSum.data();
    int sum = 0;
    for (int i = 0; i <= radius && i < count; ++i) sum += in[i];
    for (int i = 0; i < count; ++i) {
        line[i] = ofSum[sum];
        if (i - radius >= 0) sum -= in[i - radius];
        if (i + radius + 1 < count) sum += in[i + radius + 1];
    }
}

// One running-sum pass down every column, a row at a time.
void downColumns(uint8_t* data, int width, int height, int stride, const BoxMeans& means,
                 std::vector<uint8_t>& copy, std::vector<int>& sums) {
    copy.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y) std::memcpy(copy.data() + static_cast<size_t>(y) * width, data + static_cast<size_t>(y) * stride, width);
    const int radius = means.radius;
    const uint8_t* ofSum = means.ofSum.data();
    auto row = [&](int y) { return copy.data() + static_cast<size_t>(y) * width; };
    sums.assign(width, 0);
    int* sum = sums.data();
    for (int y = 0; y <= radius && y < height; ++y) {
        const uint8_t* in = row(y);
        for (int x = 0; x < width; ++x) sum[x] += in[x];
    }
    for (int y = 0; y < height; ++y) {
        uint8_t* out = data + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x) out[x] = ofSum[sum[x]];
        if (y - radius >= 0) {
            const uint8_t* leaving = row(y - radius);
            for (int x = 0; x < width; ++x) sum[x] -= leaving[x];
        }
        if (y + radius + 1 < height) {
            const uint8_t* entering = row(y + radius + 1);
            for (int x = 0; x < width; ++x) sum[x] += entering[x];
        }
    }
}

}  // namespace

void blurAlphaMask(uint8_t* data, int width, int height, int stride, double sigma) {
    if (!data || width <= 0 || height <= 0 || sigma <= 0) return;
    // Box width w with three passes has variance 3·(w² − 1)/12 = sigma².
    int boxWidth = static_cast<int>(std::lround(std::sqrt(4 * sigma * sigma + 1)));
    const BoxMeans means(std::max(1, boxWidth / 2));
    std::vector<uint8_t> copy;
    std::vector<int> sums;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) acrossRow(data + static_cast<size_t>(y) * stride, width, means, copy);
        downColumns(data, width, height, stride, means, copy, sums);
    }
}

}  // namespace gfx
