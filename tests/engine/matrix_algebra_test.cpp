// Matrix registers and algebra: determinant, inverse, product, the row-echelon
// reduction and its split, eigenvalues and Gram-Schmidt.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "matrix_test_support.h"

using namespace engine_test;

namespace {

// Operations called on the engine report failure through GetError. Those called as ZorvexCore::
// statics have no engine to set an error on, so their outcome shows only in the return value or in
// the matrix they change.
class MatrixAlgebra : public EngineTest {};

// An error of 0 means that none is expected. A case with an error also expects the value 0.
struct DeterminantCase {
    Rows matrix;
    double expected;
    int error;
};

// Two singular matrices end differently. {1, 2}, {2, 4} eliminates to a last pivot of 4 - 2*2 = 0
// and gives 0 without an error, while {0, 1}, {0, 1} has no pivot in its first column and sets
// kErrDeterminant. A result of 0 therefore has to be read together with the error.
TEST_F(MatrixAlgebra, Determinant) {
    const DeterminantCase cases[] = {
        {{{1, 2}, {3, 4}}, -2, 0},
        {{{2, 0}, {0, 3}}, 6, 0},
        {{{5}}, 5, 0},
        {{{1e-11}}, 0, 0},                         // below 1e-10: 0
        {{{1, 2}, {2, 4}}, 0, 0},                  // zero pivot only in the last place
        {{{0, 1}, {0, 1}}, 0, kErrDeterminant},    // pivot column lost early
        {{{1, 2, 3}, {4, 5, 6}}, 0, kErrDeterminant},  // not square
        {{{2, 1, 1}, {1, 3, 2}, {1, 0, 0}}, -1, 0},
        {{{0, 2}, {3, 0}}, -6, 0},                 // a row exchange flips the sign
    };
    for (const DeterminantCase& c : cases) {
        // An error stays set until it is cleared, so without this one case's code would be
        // reported again for the next.
        engine->ClearError();
        MatrixValue a(c.matrix);
        const double d = engine->Determinant(a.get());
        EXPECT_EQ(engine->GetError(), c.error) << ::testing::PrintToString(c.matrix);
        EXPECT_NEAR(d, c.expected, 1e-12) << ::testing::PrintToString(c.matrix);
    }
    engine->ClearError();
    // A zeroed REG holds no matrix. The result is 0, and only the error tells it from a real
    // determinant of 0.
    REG real{};
    EXPECT_EQ(engine->Determinant(&real), 0);
    EXPECT_EQ(engine->GetError(), kErrDeterminant);
}

TEST_F(MatrixAlgebra, InvertMatrix) {
    // The determinant is 4*6 - 7*2 = 10, so the inverse is {6, -7}, {-2, 4} divided by 10.
    MatrixValue a({{4, 7}, {2, 6}});
    EXPECT_EQ(engine->InvertMatrix(a.get()), 1);
    EXPECT_TRUE(NearRows(RowsOf(*a.get()), {{0.6, -0.7}, {-0.2, 0.4}}, 1e-12));

    // Full pivoting with row and column exchanges undone at the end.
    MatrixValue b({{0, 1, 0}, {0, 0, 1}, {1, 0, 0}});
    // The diagonal is all zero, so no step could pivot in place. The inverse of a permutation
    // matrix is its transpose, which makes an exchange undone in the wrong order visible.
    EXPECT_EQ(engine->InvertMatrix(b.get()), 1);
    EXPECT_TRUE(NearRows(RowsOf(*b.get()), {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, 1e-15));

    MatrixValue singular({{1, 2}, {2, 4}});
    // A singular matrix is reported by the return value alone: it stays as it was and no error is
    // set, so a caller that needs an error must test for 0.
    EXPECT_EQ(engine->InvertMatrix(singular.get()), 0);
    EXPECT_TRUE(NearRows(RowsOf(*singular.get()), {{1, 2}, {2, 4}}, 0));
    EXPECT_EQ(engine->GetError(), 0);

    MatrixValue wide({{1, 2, 3}});
    EXPECT_EQ(engine->InvertMatrix(wide.get()), 0);
    EXPECT_EQ(engine->GetError(), kErrDeterminant);  // from the determinant it starts with
}

TEST_F(MatrixAlgebra, MultiplyMatrices) {
    MatrixValue a({{1, 2, 3}, {4, 5, 6}});
    MatrixValue b({{7, 8}, {9, 10}, {11, 12}});
    MatrixValue out(Rows{{99}});  // an earlier result is released
    // The first entry is 1*7 + 2*9 + 3*11 = 58.
    engine->MultiplyMatrices(a.get(), b.get(), out.get());
    EXPECT_EQ(engine->GetError(), 0);
    EXPECT_TRUE(NearRows(RowsOf(*out.get()), {{58, 64}, {139, 154}}, 0));

    // Three columns do not match two rows. The output becomes the real value 0, so the earlier
    // product cannot be mistaken for the result.
    engine->MultiplyMatrices(a.get(), a.get(), out.get());
    EXPECT_EQ(engine->GetError(), kErrMatrixMultiplication);
    EXPECT_EQ(out.get()->nType, kValueReal);
    EXPECT_EQ(RealOf(*out.get()), 0);

    // Entries below 1e-12 become exactly 0.
    engine->ClearError();
    MatrixValue tiny(Rows{{1e-13}});
    MatrixValue one(Rows{{1}});
    engine->MultiplyMatrices(tiny.get(), one.get(), out.get());
    EXPECT_EQ(RowsOf(*out.get()), (Rows{{0}}));
}

TEST_F(MatrixAlgebra, ProductIntoOneOfItsOperands) {
    // out may be an operand: the product is built before out is released.
    MatrixValue a({{1, 2}, {3, 4}});
    MatrixValue b({{0, 1}, {1, 0}});
    // Multiplying by b swaps the two columns: the first row becomes 1*0 + 2*1 = 2 and 1*1 + 2*0 =
    // 1. Each entry needs the whole old row of a.
    engine->MultiplyMatrices(a.get(), b.get(), a.get());
    EXPECT_EQ(engine->GetError(), 0);
    EXPECT_TRUE(NearRows(RowsOf(*a.get()), {{2, 1}, {4, 3}}, 0));
}

TEST_F(MatrixAlgebra, SymmetryAndCounts) {
    MatrixValue symmetric({{1, 2}, {2, 1}});
    MatrixValue wide({{1, 2, 3}, {2, 1, 3}});
    // The off-diagonal entries differ by only 1e-7, which is already enough to count as not
    // symmetric.
    MatrixValue skew({{1, 2}, {2.0000001, 1}});
    EXPECT_EQ(ZorvexCore::IsSymmetricMatrix(symmetric.get()), 1);
    EXPECT_EQ(ZorvexCore::IsSymmetricMatrix(wide.get()), 0);
    EXPECT_EQ(ZorvexCore::IsSymmetricMatrix(skew.get()), 0);

    MatrixValue sparse({{0, 0, 0}, {0, 5, 0}, {0, 0, 0}});
    EXPECT_EQ(ZorvexCore::CountNonZeroRows(sparse.get()), 1);
    EXPECT_EQ(ZorvexCore::CountNonZeroColumns(sparse.get()), 1);
    // Rows are counted from 0, so 0 is a real answer here and "no zero row" has to be -1, as for
    // the REG without a matrix below.
    EXPECT_EQ(ZorvexCore::FindFirstZeroRow(sparse.get()), 0);
    REG real{};
    EXPECT_EQ(ZorvexCore::CountNonZeroRows(&real), 0);
    EXPECT_EQ(ZorvexCore::FindFirstZeroRow(&real), -1);
}

TEST_F(MatrixAlgebra, EliminationAndEchelon) {
    MatrixValue noPivot({{0, 1}, {2, 3}});
    // The arguments are row and column. The entry at (1, 0) would be cleared with the pivot at (0,
    // 0), but that is 0, so the two rows are exchanged, and this alone puts a 0 at the target.
    ZorvexCore::EliminateEntry(noPivot.get(), 1, 0);
    EXPECT_EQ(RowsOf(*noPivot.get()), (Rows{{2, 3}, {0, 1}}));

    MatrixValue dependent({{1, 2}, {2, 4}});
    // Row 1 becomes (2, 4) - 2*(1, 2) = (0, 0). After the reduction, the number of non-zero rows
    // is the rank, and the first zero row marks where the pivots end.
    ZorvexCore::RowEchelonReduce(dependent.get());
    EXPECT_EQ(RowsOf(*dependent.get()), (Rows{{1, 2}, {0, 0}}));
    EXPECT_EQ(ZorvexCore::CountNonZeroRows(dependent.get()), 1);
    EXPECT_EQ(ZorvexCore::FindFirstZeroRow(dependent.get()), 1);

    // Remainders below 1e-8 are snapped to 0.
    MatrixValue nearly({{1, 1}, {1, 1 + 1e-9}});
    // The second row is left with about 1e-9 in its last column, which would otherwise count as a
    // pivot and make the rank 2.
    ZorvexCore::RowEchelonReduce(nearly.get());
    EXPECT_EQ(RowsOf(*nearly.get()), (Rows{{1, 1}, {0, 0}}));

    // Out-of-range positions do nothing.
    MatrixValue small({{1, 2}, {3, 4}});
    ZorvexCore::EliminateEntry(small.get(), 2, 0);
    // This position is inside the matrix but on the diagonal, with no pivot row above it to
    // subtract.
    ZorvexCore::EliminateEntry(small.get(), 0, 0);
    ZorvexCore::EliminateEntry(small.get(), 1, 5);
    EXPECT_EQ(RowsOf(*small.get()), (Rows{{1, 2}, {3, 4}}));
}

TEST_F(MatrixAlgebra, SplitAtFirstZeroRow) {
    MatrixValue reduced({{1, 2}, {0, 0}});
    MatrixValue left(Rows{{9}});
    MatrixValue right(Rows{{9}});
    // The first zero row is row 1, so the block left of column 1 and above that row is {1}, and
    // the remaining column of the same row gives {2}. The old contents 9 of both outputs are
    // replaced.
    EXPECT_EQ(ZorvexCore::SplitAtFirstZeroRow(reduced.get(), left.get(), right.get()), 1);
    EXPECT_EQ(RowsOf(*left.get()), (Rows{{1}}));
    EXPECT_EQ(RowsOf(*right.get()), (Rows{{2}}));

    MatrixValue zeroFirst({{0, 0}, {1, 2}});
    // With row 0 already zero there is no pivot block at all, so the split is refused.
    EXPECT_EQ(ZorvexCore::SplitAtFirstZeroRow(zeroFirst.get(), left.get(), right.get()), 0);

    // No zero row in a square matrix: the whole block, no free columns.
    MatrixValue full({{1, 2}, {0, 3}});
    EXPECT_EQ(ZorvexCore::SplitAtFirstZeroRow(full.get(), left.get(), right.get()), 1);
    EXPECT_EQ(RowsOf(*left.get()), (Rows{{1, 2}, {0, 3}}));
    EXPECT_EQ(right.get()->nType, kValueReal);

    // A tall matrix has no square pivot block of that height: refused, never
    // read past its columns.
    MatrixValue tall({{1}, {2}, {3}});
    EXPECT_EQ(ZorvexCore::SplitAtFirstZeroRow(tall.get(), left.get(), right.get()), 0);
}

TEST_F(MatrixAlgebra, EigenValues) {
    struct Case {
        std::vector<double> matrix;
        // The order is not sorted: the first case gives 2 before 3 and the second gives 3 before
        // 1. Code that pairs values with vectors must not assume either direction.
        std::vector<double> expected;  // in the order of the iteration's diagonal
    };
    const Case cases[] = {
        {{2, 0, 0, 3}, {2, 3}},  // already diagonal: the basis never turns
        {{2, 1, 1, 2}, {3, 1}},
        {{4}, {4}},
        {{2, 0, 0, 0, 5, 0, 0, 0, 1}, {2, 5, 1}},
        {{4, 1, 2, 3}, {5, 2}},  // not symmetric: the Schur diagonal
        {{6, 2, 0, 2, 3, 0, 0, 0, 1}, {7, 2, 1}},
    };
    for (const Case& c : cases) {
        // The size comes from the number of expected values, so each matrix must list n*n entries,
        // row by row. For {4, 1, 2, 3} the trace 7 and determinant 10 give 5 and 2.
        const int n = static_cast<int>(c.expected.size());
        std::vector<double> values(static_cast<std::size_t>(n));
        ZorvexCore::EigenValues(c.matrix.data(), values.data(), n);
        for (int i = 0; i < n; ++i) EXPECT_NEAR(values[i], c.expected[i], 1e-9) << "matrix " << ::testing::PrintToString(c.matrix);
    }
}

TEST_F(MatrixAlgebra, OrthonormalizeColumns) {
    MatrixValue basis({{1, 1}, {0, 1}});
    // The first column (1, 0) already has length 1. Taking its share out of (1, 1) leaves (0, 1).
    engine->OrthonormalizeColumns(basis.get());
    EXPECT_EQ(engine->GetError(), 0);
    EXPECT_TRUE(NearRows(RowsOf(*basis.get()), {{1, 0}, {0, 1}}, 1e-15));

    const double r = 1 / std::sqrt(2.0);
    MatrixValue tilted({{1, 0}, {1, 1}});
    // The column (1, 1) is scaled to (r, r). The second, (0, 1), loses its projection (0.5, 0.5),
    // and the remaining (-0.5, 0.5) is scaled to (-r, r).
    engine->OrthonormalizeColumns(tilted.get());
    EXPECT_TRUE(NearRows(RowsOf(*tilted.get()), {{r, -r}, {r, r}}, 1e-15));

    MatrixValue dependent({{1, 2}, {2, 4}});
    // The second column is twice the first, so nothing is left of it to scale. The matrix must
    // come back unchanged, not half processed.
    engine->OrthonormalizeColumns(dependent.get());
    EXPECT_EQ(engine->GetError(), kErrLinearIndependence);
    EXPECT_EQ(RowsOf(*dependent.get()), (Rows{{1, 2}, {2, 4}}));

    engine->ClearError();
    MatrixValue zeroColumn({{0, 1}, {0, 1}});
    engine->OrthonormalizeColumns(zeroColumn.get());
    EXPECT_EQ(engine->GetError(), kErrLinearIndependence);

    engine->ClearError();
    REG real{};
    engine->OrthonormalizeColumns(&real);
    EXPECT_EQ(engine->GetError(), kErrLinearIndependence);
}

TEST_F(MatrixAlgebra, RegisterStorage) {
    const double values[] = {1, 2, 3, 4, 5, 6};
    engine->SetMatrixRegister(2, 2, 3, values);
    EXPECT_EQ(engine->GetError(), 0);
    EXPECT_EQ(RowsOf(engine->m_registers[2]), (Rows{{1, 2, 3}, {4, 5, 6}}));
    // A new value releases the old array (the sanitizer checks the leak).
    engine->SetMatrixRegister(2, 1, 1, values);
    EXPECT_EQ(RowsOf(engine->m_registers[2]), (Rows{{1}}));

    engine->FreeRegisterAt(2);
    EXPECT_EQ(engine->m_registers[2].nType, kValueReal);
    // The cleared type and pointer are what let the same register be freed again below.
    EXPECT_EQ(engine->m_registers[2].nsVal.pData, nullptr);
    engine->FreeRegisterAt(2);  // twice is harmless
    engine->FreeRegisterAt(-1);
    engine->FreeRegisterAt(kRegisterCount);

    struct BadShape {
        int index, rows, cols;
    };
    // Zero and negative sizes are refused, and 70000 does not fit the 16-bit size fields. 65535
    // fits each field, but the product is over four billion entries. The last two have a good
    // shape and a bad register index. The data pointer is null throughout, so the checks must come
    // before any read.
    for (const BadShape& bad : {BadShape{3, 0, 2}, BadShape{3, 2, -1}, BadShape{3, 70000, 1},
                                BadShape{3, 65535, 65535}, BadShape{30, 1, 1}, BadShape{-1, 1, 1}}) {
        engine->ClearError();
        engine->SetMatrixRegister(bad.index, bad.rows, bad.cols, nullptr);
        EXPECT_EQ(engine->GetError(), kErrOutOfRange) << bad.rows << "x" << bad.cols;
    }
    // None of the refused calls may have left a half-built matrix in the register.
    EXPECT_EQ(engine->m_registers[3].nType, kValueReal);

    // Registers still holding matrices are released with the engine.
    engine->ClearError();
    engine->SetMatrixRegister(4, 2, 3, values);
}

}  // namespace
