// Helpers of the special-function, Calculate, calculus and finance tests.
#pragma once

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "test_support.h"

namespace engine_test {

// What Calculate left: the error, or register 0's parts as doubles.
struct Calculated {
    int error = 0;
    double re = 0;
    double im = 0;
    int type = 0;
};
std::ostream& operator<<(std::ostream& os, const Calculated& c);

// An expected outcome: a value within a relative (or, near 0, absolute)
// tolerance, or an error code.
struct Expected {
    double value;
    int error;
    double tolerance;
};
inline Expected Near(double value, double tolerance = 1e-12) { return {value, 0, tolerance}; }
inline Expected Fails(int code) { return {0, code, 0}; }
::testing::AssertionResult Matches(const Calculated& got, const Expected& expected);

class SpecialTest : public EngineTest {
protected:
    Calculated Calc(const std::string& expr, int radix = 10);
    // Register 29 becomes a one-column matrix of the values.
    void SetList(const std::vector<double>& values);
    // expr after SubstituteSpecialFunctions, or "error N".
    std::string Substituted(const std::string& expr, int radix = 10);
};

}  // namespace engine_test
