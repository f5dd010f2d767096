// The four biorhythm cycles and the day arithmetic every biorhythm page
// shares: a person's day count on a date, a cycle's percentage on a day
// count, and the date of a day count.
//
//   int days = biorhythm::getDaysWithToDate(birthday, viewed);   // whole local days
//   float physical = biorhythm::cyclePercentage(days, 23);       // 50 at birth
//   foundation::Date back = biorhythm::dateForDayCount(birthday, days);
//
// Each half-wave of a cycle is a parabola between two midline crossings (not
// a sine): 50 at phase 0 and rising, 100 at a quarter period, 50 at half,
// 0 at three quarters.
#pragma once

#include <array>
#include <cstdint>

#include "foundation/value.h"

namespace biorhythm {

struct BioCycle {
    const char* name;  // as shown: "Physical", ...
    int period;        // in days
    std::uint8_t red, green, blue;
};

// In the order used everywhere: index 0 physical, 1 emotional, 2 intellectual,
// 3 intuitional.
inline constexpr std::array<BioCycle, 4> kBioCycles{{
    {"Physical", 23, 236, 0, 140},
    {"Emotional", 28, 0, 200, 221},
    {"Intellectual", 33, 115, 43, 144},
    {"Intuitional", 38, 108, 201, 0},
}};

// The index of the cycle with that period, or -1.
int cycleIndexOfPeriod(int period);

// The phase of `dayCount` in a cycle of `period`, brought into 0 … period-1
// (a negative count counts back from the birthday's phase 0).
int cyclePhase(int dayCount, int period);

// The percentage of the cycle on that day count, in single precision: the one
// value the chart, the profile rows and the comments all use.
float cyclePercentage(int dayCount, int period);

// Whole calendar days from the local date of `from` to the local date of `to`
// in the device's time zone; negative when `to` lies on an earlier day. The
// time of day plays no part, so a birthday entered at 15:00 counts its day
// from midnight like any other.
int getDaysWithToDate(foundation::Date from, foundation::Date to);

// `birthday` moved by `dayCount` calendar days, keeping its wall-clock time
// (a day across a daylight-saving change is not 86,400 s long).
foundation::Date dateForDayCount(foundation::Date birthday, int dayCount);

}  // namespace biorhythm
