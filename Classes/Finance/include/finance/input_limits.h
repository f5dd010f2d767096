// The largest inputs the loan and mortgage forms take: beyond them a
// schedule's amounts leave what is counted exactly in cents, and a rate of
// more than ten thousand percent a year is a typing slip, not a loan.
#pragma once

namespace finance {

inline constexpr double kMaxAmount = 1e12;
inline constexpr double kMaxAnnualRate = 10000;

}  // namespace finance
