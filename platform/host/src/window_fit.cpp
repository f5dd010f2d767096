/*
 * Works out the scale at which the phone is shown in a desktop window, and its place inside that
 * window. Start, zoom and asked scales are cut down to a step grid and clamped, while the minimum
 * size and the placement use scales off the grid. Nothing is stored here, so calls may come in any
 * order.
 */
#include "host/window_fit.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

// The small addend keeps a scale already on the grid from losing a whole step to rounding error.
double onGrid(double scale) { return std::floor(scale / kWindowScaleStep + 1e-9) * kWindowScaleStep; }

double clampScale(double scale) { return std::clamp(scale, kSmallestWindowScale, kLargestWindowScale); }

}  // namespace

double initialWindowScale(int usableHeight, double phoneHeight, double remembered) {
    if (phoneHeight <= 0) return 1;
    const double fits = onGrid(std::max(0, usableHeight - kWindowFrameAllowance) / phoneHeight);
    if (!std::isfinite(remembered) || remembered <= 0) return clampScale(fits);
    // A remembered scale may make the window smaller than what fits, not larger.
    return clampScale(std::min(onGrid(remembered), std::max(fits, kSmallestWindowScale)));
}

double steppedWindowScale(double scale, int steps, double largest) {
    if (!std::isfinite(scale)) scale = 1;
    const double current = clampScale(onGrid(scale + 1e-9));
    const double stepped = clampScale(current + steps * kWindowScaleStep);
    // A window already below the readable limit keeps its size rather than growing on a zoom out.
    if (steps < 0) return std::max(stepped, std::min(current, kSmallestReadableWindowScale));
    return steps > 0 ? std::min(stepped, std::max(current, largest)) : stepped;
}

double askedWindowScale(double asked, int usableWidth, int usableHeight, double phoneWidth, double phoneHeight) {
    const double stepped = steppedWindowScale(asked, 0);
    if (usableWidth <= 0 || usableHeight <= 0) return stepped;
    // The added allowance cancels the one subtracted inside, which is meant for height only.
    const double fits = std::min(initialWindowScale(usableHeight, phoneHeight, 0),
                                 initialWindowScale(usableWidth + kWindowFrameAllowance, phoneWidth, 0));
    return std::min(stepped, fits);
}

WindowSize smallestWindowSize(double phoneWidth, double phoneHeight, double startScale) {
    const double scale = std::clamp(startScale, kSmallestWindowScale, kSmallestReadableWindowScale);
    return {static_cast<int>(std::ceil(phoneWidth * scale)), static_cast<int>(std::ceil(phoneHeight * scale))};
}

PhonePlacement placePhone(int windowWidth, int windowHeight, double phoneWidth, double phoneHeight) {
    if (windowWidth <= 0 || windowHeight <= 0 || phoneWidth <= 0 || phoneHeight <= 0) return {1, 0, 0, 0, 0};
    // A 400 by 800 phone in a 1000 by 1000 window gets min(2.5, 1.25) = 1.25, so 500 by 1000 at x
    // 250.
    const double scale = std::min(windowWidth / phoneWidth, windowHeight / phoneHeight);
    const int width = static_cast<int>(std::lround(phoneWidth * scale));
    const int height = static_cast<int>(std::lround(phoneHeight * scale));
    return {scale, (windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

}  // namespace host
