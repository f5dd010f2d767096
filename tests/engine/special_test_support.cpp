/*
 * Runs expressions through the fixture's engine and reduces each outcome to doubles, an error code
 * or a text. Calc and Substituted clear the engine's error first, so an earlier failure cannot
 * pass for theirs. Matches then compares a Calc result with the expected value or error.
 */
#include "special_test_support.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine_test {

std::ostream& operator<<(std::ostream& os, const Calculated& c) {
    if (c.error != 0) return os << "error " << c.error;
    return os << c.re << " + " << c.im << "i (type " << c.type << ")";
}

::testing::AssertionResult Matches(const Calculated& got, const Expected& expected) {
    // Once either side has an error, only the codes count and the values are ignored.
    if (expected.error != 0 || got.error != 0) {
        if (got.error == expected.error) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "got " << got << ", expected error " << expected.error;
    }
    // Relative above 1, absolute below: with tolerance 1e-12, expecting 24 allows 2.4e-11,
    // expecting 0.5 allows 1e-12.
    const double scale = std::max(1.0, std::fabs(expected.value));
    if (std::fabs(got.re - expected.value) <= expected.tolerance * scale && got.im == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << got << ", expected " << expected.value << " within "
                                         << expected.tolerance;
}

Calculated SpecialTest::Calc(const std::string& expr, int radix) {
    engine->ClearError();
    const REG r = engine->Calculate(expr.c_str(), 0, radix);
    Calculated c;
    c.error = engine->GetError();
    c.re = ToDouble(r.dblVal);
    c.im = ToDouble(r.imgVal);
    c.type = r.nType;
    return c;
}

void SpecialTest::SetList(const std::vector<double>& values) {
    REG& list = engine->m_registers[kStatisticsListRegister];
    // Must precede the overwriting of pData, the register's link to its old data.
    ZorvexCore::FreeRegister(&list);
    list.nType = kValueMatrix;
    list.nsVal.m = static_cast<std::uint16_t>(values.size());
    list.nsVal.n = 1;
    // An empty list stays a 0 by 1 matrix with null data.
    list.nsVal.pData = nullptr;
    if (!values.empty()) {
        list.nsVal.pData = static_cast<double*>(std::calloc(values.size(), sizeof(double)));
        std::memcpy(list.nsVal.pData, values.data(), values.size() * sizeof(double));
    }
}

std::string SpecialTest::Substituted(const std::string& expr, int radix) {
    char text[kWorkTextSize] = {};
    // Longer input is cut; the zeroed last byte keeps the text terminated.
    std::strncpy(text, expr.c_str(), kWorkTextSize - 1);
    engine->ClearError();
    if (!engine->SubstituteSpecialFunctions(text, radix)) return "error " + std::to_string(engine->GetError());
    return text;
}

}  // namespace engine_test
