/*
 * Computes coasting paths, edge resistance and page choice in closed form, so any moment of a
 * coast can be evaluated without stepping through the earlier ones.
 */
#include "scroll_physics.h"

#include <algorithm>
#include <cmath>

namespace ui::scroll {

Coast Coast::make(double start, double velocity, double rate, double minimum, double maximum) {
    Coast c;
    c.start = start;
    c.velocity = velocity;
    c.minimum = minimum;
    c.maximum = std::max(minimum, maximum);
    rate = std::clamp(rate, 0.5, 0.9999);
    // A rate of 0.998 gives about -2.002. The clamp above keeps the rate below 1, so the logarithm
    // stays negative and can be divided by.
    c.logDecay = 1000 * std::log(rate);
    if (std::abs(velocity) <= kRestingSpeed || !std::isfinite(velocity)) {
        c.velocity = 0;
        return c;
    }
    c.duration = std::log(kRestingSpeed / std::abs(velocity)) / c.logDecay;
    // Where the path would rest; if that lies past an edge, stop at the edge.
    double rest = start - velocity / c.logDecay;
    double edge = rest > c.maximum ? c.maximum : rest < c.minimum ? c.minimum : rest;
    if (edge != rest) {
        // From 0 at 1000 points per second with that rate the path would rest near 500. An edge at
        // 300 leaves a share of about 0.4, which is reached after about 0.46 seconds.
        double share = 1 + (edge - start) * c.logDecay / velocity;  // e^(logDecay * t) at the edge
        c.duration = share > 0 ? std::min(c.duration, std::log(share) / c.logDecay) : 0;
    }
    return c;
}

double Coast::positionAt(double seconds) const {
    double t = std::clamp(seconds, 0.0, duration);
    double p = start + velocity * (std::exp(logDecay * t) - 1) / logDecay;
    // The range is widened to include the start, so a coast that begins past an edge does not
    // jump.
    return std::clamp(p, std::min(minimum, start), std::max(maximum, start));
}

double rubberBand(double overshoot, double dimension) {
    if (dimension <= 0) return 0;
    double sign = overshoot < 0 ? -1 : 1;
    double x = std::abs(overshoot);
    // A pull of 100 points in a 480-point view moves the content by about 49.
    return sign * (1 - 1 / (x * 0.55 / dimension + 1)) * dimension;
}

int targetPage(double offset, double pageSize, double velocity, int startPage, int pageCount) {
    if (pageSize <= 0 || pageCount <= 1) return 0;
    double f = offset / pageSize;
    int page;
    if (velocity > kPageFlickSpeed)
        page = static_cast<int>(std::floor(f)) + 1;
    else if (velocity < -kPageFlickSpeed)
        page = static_cast<int>(std::ceil(f)) - 1;
    else
        page = static_cast<int>(std::lround(f));
    page = std::clamp(page, startPage - 1, startPage + 1);
    return std::clamp(page, 0, pageCount - 1);
}

}  // namespace ui::scroll
