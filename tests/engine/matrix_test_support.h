// Matrix values for the matrix tests: registers built from nested lists and
// read back as them.
#pragma once

#include <cstring>
#include <initializer_list>
#include <vector>

#include "test_support.h"

namespace engine_test {

using Rows = std::vector<std::vector<double>>;

// A matrix register owning a copy of rows; released with the object.
class MatrixValue {
public:
    MatrixValue() { std::memset(&reg_, 0, sizeof reg_); }
    explicit MatrixValue(const Rows& rows) : MatrixValue() { Set(rows); }
    MatrixValue(const MatrixValue&) = delete;
    MatrixValue& operator=(const MatrixValue&) = delete;
    ~MatrixValue() { ZorvexCore::FreeRegister(&reg_); }

    void Set(const Rows& rows);
    REG* get() { return &reg_; }
    const REG* get() const { return &reg_; }

private:
    REG reg_;
};

// The entries of a matrix register as rows (empty for any other value).
Rows RowsOf(const REG& reg);

// Every entry of actual within tolerance of expected, with equal shapes.
::testing::AssertionResult NearRows(const Rows& actual, const Rows& expected, double tolerance);

// The real part of a register as a double.
double RealOf(const REG& reg);

}  // namespace engine_test
