// The matrix-mode evaluator and its thirteen operators, over registers
// VA = [[1, 2], [3, 4]], VB = [[5], [6]] and VC = [[2, 1], [1, 2]].
#include <cmath>
#include <cstring>
#include <string>

#include "matrix_test_support.h"

using namespace engine_test;

namespace {

// What a matrix expression gave: an error, a matrix or a scalar.
struct MatrixOutcome {
    int error = 0;
    bool isMatrix = false;
    Rows rows;
    double scalar = 0;
};

class MatrixMode : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SetRegister(2, {{1, 2}, {3, 4}});  // VA
        SetRegister(3, {{5}, {6}});        // VB
        SetRegister(4, {{2, 1}, {1, 2}});  // VC
    }

    void SetRegister(int index, const Rows& rows) {
        std::vector<double> values;
        for (const auto& row : rows) values.insert(values.end(), row.begin(), row.end());
        engine->SetMatrixRegister(index, static_cast<int>(rows.size()), static_cast<int>(rows[0].size()),
                                  values.data());
    }

    MatrixOutcome Run(const std::string& expr) {
        engine->ClearError();
        REG result = engine->EvaluateMatrixExpression(expr.c_str());
        MatrixOutcome outcome;
        outcome.error = engine->GetError();
        outcome.isMatrix = result.nType == kValueMatrix;
        outcome.rows = RowsOf(result);
        outcome.scalar = RealOf(result);
        ZorvexCore::FreeRegister(&result);  // the caller owns the value
        return outcome;
    }
};

struct MatrixCase {
    const char* expr;
    Rows expected;
};

TEST_F(MatrixMode, MatrixResults) {
    const double r = 1 / std::sqrt(2.0);
    const MatrixCase cases[] = {
        {"[VA]*[VB]", {{17}, {39}}},
        {"trans([VB])", {{5, 6}}},
        {"inv([VA])", {{-2, 1}, {1.5, -0.5}}},
        {"solve([VA];[VB])", {{-4}, {4.5}}},
        {"(-[VA])", {{-1, -2}, {-3, -4}}},
        {"-[VA]", {{-1, -2}, {-3, -4}}},
        {"2*[VA]", {{2, 4}, {6, 8}}},
        {"[VA]*2", {{2, 4}, {6, 8}}},
        {"[VA]/2", {{0.5, 1}, {1.5, 2}}},
        {"[VA]+[VA]", {{2, 4}, {6, 8}}},
        {"[VA]-[VC]", {{-1, 1}, {2, 2}}},
        {"[VA]-(-[VA])", {{2, 4}, {6, 8}}},
        {"[VA]/[VA]", {{1, 0}, {0, 1}}},
        {"tri([VA])", {{1, 2}, {0, -2}}},
        {"diag([VC])", {{3, 0}, {0, 1}}},
        {"eigv([VC])", {{r, -r}, {r, r}}},
        {"eigl([VC])", {{3}, {1}}},
        {"EIGL([VC])", {{3}, {1}}},  // words are read in any case
        {"orth([VA])", {{1 / std::sqrt(10.0), 3 / std::sqrt(10.0)}, {3 / std::sqrt(10.0), -1 / std::sqrt(10.0)}}},
        {"trans(solve([VC];[VB]))", {{4.0 / 3, 7.0 / 3}}},
        {"[VA]*[VA]*[VB]", {{95}, {207}}},
        {"eigv([VD])", {{1}}},
        {"[VD]*[VD]", {{9}}},
    };
    SetRegister(5, {{3}});  // VD, 1 x 1
    for (const MatrixCase& c : cases) {
        const std::string expr = c.expr;
        const MatrixOutcome o = Run(expr);
        EXPECT_EQ(o.error, 0) << expr;
        EXPECT_TRUE(o.isMatrix) << expr;
        EXPECT_TRUE(NearRows(o.rows, c.expected, 1e-12)) << expr;
    }
}

TEST_F(MatrixMode, DiagonalOffDiagonalIsExactlyZero) {
    const MatrixOutcome o = Run("diag([VC])");
    ASSERT_EQ(o.error, 0);
    EXPECT_EQ(o.rows[0][1], 0);
    EXPECT_EQ(o.rows[1][0], 0);
}

struct ScalarCase {
    const char* expr;
    double expected;
};

TEST_F(MatrixMode, ScalarResults) {
    const ScalarCase cases[] = {
        {"det([VA])", -2},
        {"rank([VA])", 2},
        {"1/4", 0.25},
        {"1+2*3", 7},
        {"(-3)", -3},
        {"2-5", -3},
        {"det([VA])*det([VC])", -6},
        {"[VQ]+1", 1},  // a register holding the real value 0
        {"inv(4)", 0.25},
    };
    for (const ScalarCase& c : cases) {
        const MatrixOutcome o = Run(c.expr);
        EXPECT_EQ(o.error, 0) << c.expr;
        EXPECT_FALSE(o.isMatrix) << c.expr;
        EXPECT_NEAR(o.scalar, c.expected, 1e-12) << c.expr;
    }
}

struct ErrorCase {
    const char* expr;
    int error;
};

TEST_F(MatrixMode, Errors) {
    SetRegister(6, {{1, 2, 3}, {4, 5, 6}});  // VE, not square
    const ErrorCase cases[] = {
        {"[VB]*[VA]", kErrMatrixMultiplication},
        {"[VB]/[VA]", kErrMatrixMultiplication},
        {"[VA]+[VB]", kErrMatrixAddition},
        {"[VA]+1", kErrMatrixAddition},
        {"[VA]-[VB]", kErrMatrixSubtraction},
        {"2-[VA]", kErrMatrixSubtraction},
        {"1/0", kErrDivision},
        {"inv([VE])", kErrMatrixInversion},
        {"inv([VA]-[VA])", kErrMatrixInversion},
        {"orth(3)", kErrLinearIndependence},
        {"trans(3)", kErrMatrixTransformation},
        {"det(3)", kErrDeterminant},
        {"det([VE])", kErrDeterminant},
        {"rank(3)", kErrRank},
        {"tri(3)", kErrRank},
        {"diag([VA])", kErrNonSymmetricMatrix},
        {"eigl(3)", kErrEigenvector},      // not a matrix: never read as one
        {"eigl([VE])", kErrEigenvector},   // not square
        {"eigv(3)", kErrEigenvector},
        {"eigv([VE])", kErrEigenvector},
        {"eigv([VB])", kErrEigenvector},
        {"[VA]*", kErrSyntax},
        {"7 [VA]", kErrSyntax},     // values side by side: the text is not read whole
        {"[VA]([VB])", kErrSyntax},
        {"det()", kErrSyntax},
        {"foo([VA])", kErrSyntax},
        {"[VA]+[NOPE]", kErrSyntax},
        {"solve([VA])", kErrSyntax},      // no ";"
        {"solve([VA];[VB]", kErrSyntax},  // not closed
        {"eig([VA])", kErrSyntax},
        {"sin(1)", kErrSyntax},           // no scalar functions in matrix mode
        {"1e999", kErrInfiniteResult},
    };
    for (const ErrorCase& c : cases) {
        const MatrixOutcome o = Run(c.expr);
        EXPECT_EQ(o.error, c.error) << c.expr;
    }
}

TEST_F(MatrixMode, RegistersAreReadNeverChanged) {
    Run("inv([VA])+tri([VA])+[VA]");
    Run("rank([VA])");
    EXPECT_EQ(RowsOf(engine->m_registers[2]), (Rows{{1, 2}, {3, 4}}));
}

TEST_F(MatrixMode, PendingErrorEvaluatesNothing) {
    // Nothing is evaluated: the caller gets what register 0 held.
    SetRegister(0, {{7}});
    engine->m_nError = kErrDivision;
    REG result = engine->EvaluateMatrixExpression("[VA]");
    EXPECT_EQ(engine->GetError(), kErrDivision);
    EXPECT_EQ(RowsOf(result), (Rows{{7}}));
    ZorvexCore::FreeRegister(&result);
}

TEST_F(MatrixMode, ThroughCalculate) {
    // Mode 1 leaves the value in register 0, which owns its array.
    engine->ClearError();
    REG r = engine->Calculate("[VA]*[VB]", 1, 10);
    ASSERT_EQ(engine->GetError(), 0);
    EXPECT_EQ(RowsOf(r), (Rows{{17}, {39}}));
    EXPECT_EQ(RowsOf(engine->m_registers[0]), (Rows{{17}, {39}}));

    // While an error is pending, register 0 stays as it was.
    engine->m_nError = kErrDivision;
    r = engine->Calculate("[VA]", 1, 10);
    EXPECT_EQ(engine->GetError(), kErrDivision);
    EXPECT_EQ(RowsOf(engine->m_registers[0]), (Rows{{17}, {39}}));

    // A failure leaves register 0 the real value 0.
    engine->ClearError();
    r = engine->Calculate("[VB]*[VA]", 1, 10);
    EXPECT_EQ(engine->GetError(), kErrMatrixMultiplication);
    EXPECT_EQ(engine->m_registers[0].nType, kValueReal);
}

TEST_F(MatrixMode, DegenerateEigenvalues) {
    // A repeated eigenvalue: both vectors come from one null space, which
    // here is everything (A - 2I is zero).
    SetRegister(7, {{2, 0}, {0, 2}});  // VF
    MatrixOutcome o = Run("eigv([VF])");
    ASSERT_EQ(o.error, 0);
    EXPECT_TRUE(NearRows(o.rows, {{1, 0}, {0, 1}}, 1e-12));

    // Pivots off the diagonal: the null space of diag(2, 3) - 2I is the
    // first axis, not the second.
    SetRegister(7, {{2, 0}, {0, 3}});
    o = Run("eigv([VF])");
    ASSERT_EQ(o.error, 0);
    EXPECT_TRUE(NearRows(o.rows, {{1, 0}, {0, 1}}, 1e-12));
    o = Run("diag([VF])");
    EXPECT_TRUE(NearRows(o.rows, {{2, 0}, {0, 3}}, 1e-12));

    // A 3 x 3 case: eigenvalues 7, 2 and 1.
    SetRegister(7, {{6, 2, 0}, {2, 3, 0}, {0, 0, 1}});
    o = Run("diag([VF])");
    ASSERT_EQ(o.error, 0);
    EXPECT_TRUE(NearRows(o.rows, {{7, 0, 0}, {0, 2, 0}, {0, 0, 1}}, 1e-9));

    // A defective matrix has too few eigenvectors.
    SetRegister(8, {{0, 1}, {0, 0}});  // VG
    EXPECT_EQ(Run("eigv([VG])").error, kErrEigenvector);

    // Eigenvalues 2 - 1e-9, 2 and 2 + 1e-9 are told apart, but the reduction
    // snaps entries below 1e-8, so their null spaces yield five vectors for
    // three columns: refused, never written past the result.
    SetRegister(8, {{2, 1e-9, 0}, {1e-9, 2, 0}, {0, 0, 2}});
    EXPECT_EQ(Run("eigv([VG])").error, kErrEigenvector);

    SetRegister(9, {{0}});  // VH
    const MatrixOutcome zero = Run("eigv([VH])");
    EXPECT_EQ(zero.error, 0);
    EXPECT_EQ(zero.rows, (Rows{{1}}));
}

TEST_F(MatrixMode, EigenvectorsOfMoreThan128Eigenvalues) {
    // Every eigenvalue gets its flag, however many there are.
    const int n = 129;
    std::vector<double> values(static_cast<std::size_t>(n) * n, 0.0);
    for (int i = 0; i < n; ++i) values[static_cast<std::size_t>(i) * n + i] = i + 1;
    engine->SetMatrixRegister(10, n, n, values.data());  // VI
    const MatrixOutcome o = Run("eigv([VI])");
    ASSERT_EQ(o.error, 0);
    ASSERT_EQ(o.rows.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) EXPECT_EQ(o.rows[i][i], 1) << i;
}

TEST_F(MatrixMode, OperandLimit) {
    // More operands than the 1024-entry stack: refused with -1.
    std::string expr;
    for (int k = 0; k < 1500; ++k) expr += "1 ";
    expr += "1";
    EXPECT_EQ(Run(expr).error, kErrSyntax);
    EXPECT_EQ(Run(std::string(kWorkTextSize, '1')).error, kErrSyntax);
}

TEST_F(MatrixMode, RewriteSolveCalls) {
    struct Case {
        const char* text;
        const char* expected;
        int error;
    };
    const Case cases[] = {
        {"solve([VA];[VB])", "inv([VA])*([VB])", 0},
        {"1+solve((A);B)+2", "1+inv((A))*(B)+2", 0},
        {"solve(solve(A;B);C)", "inv(inv(A)*(B))*(C)", 0},
        {"solve(A;(B))", "inv(A)*((B))", 0},
        {"no call", "no call", 0},
        {"solve(A)", "solve(A)", kErrSyntax},
        {"solve(A;B", "solve(A;B", kErrSyntax},
    };
    for (const Case& c : cases) {
        engine->ClearError();
        char text[kWorkTextSize] = {};
        std::strcpy(text, c.text);
        engine->RewriteSolveCalls(text);
        EXPECT_EQ(engine->GetError(), c.error) << c.text;
        EXPECT_STREQ(text, c.expected) << c.text;
    }
}

}  // namespace
