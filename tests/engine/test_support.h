// Shared helpers of the engine tests: a fixture with a cleared engine, value
// builders and exact texts of results.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/zorvex_core.h"

namespace engine_test {

QNumber Q(const char* decimal);
QNumber Q(double value);
ComplexQ C(const char* re, const char* im = "0");
double ToDouble(const QNumber& q);

// The value with 30 significant digits, trailing zeros removed ("0.5", "-2").
std::string Text(const QNumber& q, int digits = 30);

// An evaluation's outcome: its error, or the texts of its two parts.
struct Outcome {
    int error = 0;
    std::string re;
    std::string im;
    bool operator==(const Outcome& other) const {
        return error == other.error && (error != 0 || (re == other.re && im == other.im));
    }
};
std::ostream& operator<<(std::ostream& os, const Outcome& o);
Outcome Value(const std::string& re, const std::string& im = "0");
Outcome Error(int code);

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    Outcome Eval(const std::string& expr, int radix = 10, int digits = 30);

    // Applies a QFunctionTable row to the operands (first = 0 unless given)
    // and returns the engine's error and what is left in the array.
    struct Applied {
        int error = 0;
        std::vector<ComplexQ> operands;
    };
    Applied Apply(const char* row, std::vector<ComplexQ> operands, int first = 0);

    std::unique_ptr<ZorvexCore> engine;
};

}  // namespace engine_test
