// The numbers behind scrolling, kept apart from views so they can be
// checked on their own: coasting after a flick, the resistance past the
// content's edge, and the page a paging scroll view settles on.
#pragma once

namespace ui::scroll {

// Below this speed (points per second) coasting stops.
inline constexpr double kRestingSpeed = 5;
// A release faster than this (points per second) turns the page.
inline constexpr double kPageFlickSpeed = 250;

// One axis coasting from `start` at `velocity` points per second, its speed
// multiplied by `rate` every millisecond, stopping when it comes to rest or
// reaches `minimum` or `maximum`.
struct Coast {
    double start = 0;
    double velocity = 0;
    double logDecay = -1;  // natural log of the speed kept per second (negative)
    double duration = 0;   // seconds until it rests or reaches an edge
    double minimum = 0;
    double maximum = 0;

    static Coast make(double start, double velocity, double rate, double minimum, double maximum);
    double positionAt(double seconds) const;
    double end() const { return positionAt(duration); }
};

// How far content follows a finger that pulls it `overshoot` points past
// its edge in a view `dimension` points long: less and less, never more
// than the dimension.
double rubberBand(double overshoot, double dimension);

// The page a paging scroll view settles on when released at `offset`
// moving at `velocity` (points per second of offset): the next page in the
// direction of a flick, else the nearest; never more than one page away
// from `startPage`, and within [0, pageCount − 1].
int targetPage(double offset, double pageSize, double velocity, int startPage, int pageCount);

}  // namespace ui::scroll
