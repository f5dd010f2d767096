/*
 * Carries matrices between nested vectors and the engine's REG values, and compares them within a
 * tolerance. Set fills a REG from Rows, RowsOf reads one back, and NearRows prints both sides
 * through Describe when they differ. Arrays are stored row by row, entry (i, j) at i * n + j.
 */
#include "matrix_test_support.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace engine_test {

void MatrixValue::Set(const Rows& rows) {
    // The old array is released first, since its pointer is overwritten below.
    ZorvexCore::FreeRegister(&reg_);
    const std::size_t m = rows.size();
    // The width comes from the first row, so every other row must be at least as long.
    const std::size_t n = m > 0 ? rows[0].size() : 0;
    auto* data = static_cast<double*>(std::calloc(m * n, sizeof(double)));
    for (std::size_t i = 0; i < m; ++i) {
        for (std::size_t j = 0; j < n; ++j) data[i * n + j] = rows[i][j];
    }
    reg_.nType = kValueMatrix;
    reg_.nsVal.m = static_cast<std::uint16_t>(m);
    reg_.nsVal.n = static_cast<std::uint16_t>(n);
    reg_.nsVal.pData = data;
}

Rows RowsOf(const REG& reg) {
    Rows rows;
    // A REG without a matrix gives no rows, so it never matches a non-empty expectation.
    if (reg.nType != kValueMatrix || reg.nsVal.pData == nullptr) return rows;
    for (int i = 0; i < reg.nsVal.m; ++i) {
        rows.emplace_back(reg.nsVal.pData + i * reg.nsVal.n, reg.nsVal.pData + (i + 1) * reg.nsVal.n);
    }
    return rows;
}

namespace {

std::string Describe(const Rows& rows) {
    std::ostringstream os;
    os << "[";
    for (std::size_t i = 0; i < rows.size(); ++i) {
        os << (i ? ", " : "") << "[";
        for (std::size_t j = 0; j < rows[i].size(); ++j) os << (j ? ", " : "") << rows[i][j];
        os << "]";
    }
    return os.str() + "]";
}

}  // namespace

::testing::AssertionResult NearRows(const Rows& actual, const Rows& expected, double tolerance) {
    bool same = actual.size() == expected.size();
    for (std::size_t i = 0; same && i < actual.size(); ++i) {
        same = actual[i].size() == expected[i].size();
        for (std::size_t j = 0; same && j < actual[i].size(); ++j) {
            // A NaN difference fails this test, and a tolerance of 0 demands equal values.
            same = std::fabs(actual[i][j] - expected[i][j]) <= tolerance;
        }
    }
    if (same) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << Describe(actual) << ", expected " << Describe(expected);
}

double RealOf(const REG& reg) { return ToDouble(reg.dblVal); }

}  // namespace engine_test
