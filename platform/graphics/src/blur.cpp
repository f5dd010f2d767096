#include "blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace gfx {

namespace {

// One running-sum box pass over `count` samples `step` bytes apart.
void boxPass(uint8_t* line, int count, int step, int radius, std::vector<uint8_t>& scratch) {
    scratch.resize(count);
    for (int i = 0; i < count; ++i) scratch[i] = line[i * step];
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i) sum += (i >= 0 && i < count) ? scratch[i] : 0;
    for (int i = 0; i < count; ++i) {
        line[i * step] = static_cast<uint8_t>((sum + window / 2) / window);
        int out = i - radius, in = i + radius + 1;
        if (out >= 0) sum -= scratch[out];
        if (in < count) sum += scratch[in];
    }
}

}  // namespace

void blurAlphaMask(uint8_t* data, int width, int height, int stride, double sigma) {
    if (!data || width <= 0 || height <= 0 || sigma <= 0) return;
    // Box width w with three passes has variance 3·(w² − 1)/12 = sigma².
    int boxWidth = static_cast<int>(std::lround(std::sqrt(4 * sigma * sigma + 1)));
    int radius = std::max(1, boxWidth / 2);
    std::vector<uint8_t> scratch;
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < height; ++y) boxPass(data + y * stride, width, 1, radius, scratch);
        for (int x = 0; x < width; ++x) boxPass(data + x, height, stride, radius, scratch);
    }
}

}  // namespace gfx
