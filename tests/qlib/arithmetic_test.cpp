/*
 * Checks the kit's real arithmetic: which operand comes first, what a fault returns and records,
 * and whether a result may overwrite its own input. Operations return nothing; they write through
 * their last pointer and leave any fault in an error state that outlives the call. That state is
 * shared by the tests, so the fixture clears it around each one, and a loop that expects different
 * codes clears it again for each row. Results are compared as doubles, as text or word by word,
 * depending on how much precision the check needs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "qtest_util.h"

namespace {

// Clears on both sides: a code left by an earlier test would fail the flag checks here, and one
// left behind would reach the next test.
class QArithmetic : public ::testing::Test {
protected:
    void SetUp() override { qclearerror(); }
    void TearDown() override { qclearerror(); }
};

TEST_F(QArithmetic, BinaryArgumentOrder) {
    using Op = void (*)(const QNumber*, const QNumber*, QNumber*);
    // The operands are unequal, so a swapped order shows: qsub(1, 3) would give -2 instead of 2,
    // and qdiv(4, 2) would give 2 instead of 0.5. qpow takes the base first, 2^10 = 1024 against
    // 10^2 = 100.
    struct Case {
        const char* name;
        Op op;
        double a, b, expected;
    } cases[] = {
        {"qadd", qadd, 1, 3, 4},     {"qsub", qsub, 1, 3, 2},  // c = b - a
        {"qmul", qmul, 4, 2.5, 10},  {"qdiv", qdiv, 4, 2, 0.5},  // c = b / a
        {"qpow", qpow, 2, 10, 1024}, {"qpow", qpow, 9, 0.5, 3},
    };
    for (const auto& c : cases) {
        const QNumber a = Q(c.a), b = Q(c.b);
        QNumber r;
        c.op(&a, &b, &r);
        EXPECT_EQ(D(r), c.expected) << c.name << "(" << c.a << ", " << c.b << ")";
        EXPECT_EQ(qerrorflag(), 0) << c.name;
    }
}

TEST_F(QArithmetic, DecimalSumIsExact) {
    // 0.1 + 0.2 - 0.3 vanishes when the decimals are read at full precision.
    QNumber a = Qs("0.1"), b = Qs("0.2"), c = Qs("0.3"), s;
    qadd(&a, &b, &s);
    // Takes c away from s and writes over s. The same sum in doubles would leave about 5.6e-17.
    qsub(&c, &s, &s);
    EXPECT_EQ(qiszero(&s), 1);
}

TEST_F(QArithmetic, ErrorCodes) {
    // The lambdas capture nothing, so they convert to plain function pointers. A null result means
    // the text is not checked. Underflow is treated in two ways: exp and qmul give zero without a
    // code, while asctoq gives zero and reports kQUnderflow.
    struct Case {
        const char* name;
        void (*run)(QNumber*);
        int code;
        const char* result;  // qtoasc text at 3 digits
    } cases[] = {
        {"1/0", [](QNumber* r) { QNumber z = kQZero, one = kQOne; qdiv(&z, &one, r); },
         kQSingularity, nullptr},
        {"-1/0", [](QNumber* r) { QNumber z = kQZero, m = Q(-1); qdiv(&z, &m, r); },
         kQSingularity, nullptr},
        {"0/0", [](QNumber* r) { QNumber z = kQZero; qdiv(&z, &z, r); }, kQSingularity,
         " 0.000E0"},
        {"log 0", [](QNumber* r) { QNumber z = kQZero; qlog(&z, r); }, kQSingularity, nullptr},
        {"log -1", [](QNumber* r) { QNumber m = Q(-1); qlog(&m, r); }, kQDomain, " 0.000E0"},
        {"exp 1e6", [](QNumber* r) { QNumber x = Q(1e6); qexp(&x, r); }, kQOverflow, nullptr},
        {"exp -1e6", [](QNumber* r) { QNumber x = Q(-1e6); qexp(&x, r); }, kQNoError, " 0.000E0"},
        {"big*big", [](QNumber* r) { QNumber x = Qs("1e4000"); qmul(&x, &x, r); }, kQOverflow,
         nullptr},
        {"tiny*tiny", [](QNumber* r) { QNumber x = Qs("1e-4000"); qmul(&x, &x, r); }, kQNoError,
         " 0.000E0"},
        {"(-8)^0.5", [](QNumber* r) { QNumber x = Q(-8), y = Q(0.5); qpow(&x, &y, r); },
         kQDomain, " 0.000E0"},
        {"0^-1", [](QNumber* r) { QNumber x = kQZero, y = Q(-1); qpow(&x, &y, r); },
         kQSingularity, nullptr},
        {"0^0", [](QNumber* r) { QNumber x = kQZero; qpow(&x, &x, r); }, kQNoError, " 1.000E0"},
        {"(-2)^3", [](QNumber* r) { QNumber x = Q(-2), y = Q(3); qpow(&x, &y, r); }, kQNoError,
         "-8.000E0"},
        {"sinh 1e5", [](QNumber* r) { QNumber x = Q(1e5); qsinh(&x, r); }, kQOverflow, nullptr},
        {"asctoq 1e99999", [](QNumber* r) { asctoq("1e99999", r); }, kQOverflow, nullptr},
        {"asctoq 1e-99999", [](QNumber* r) { asctoq("1e-99999", r); }, kQUnderflow, " 0.000E0"},
        {"asctoq 1e-999999999999", [](QNumber* r) { asctoq("1e-999999999999", r); },
         kQUnderflow, " 0.000E0"},
        {"qtoe 1e400", [](QNumber* r) { QNumber x = Qs("1e400"); double d; qtoe(&x, &d); *r = x; },
         kQOverflow, nullptr},
    };
    for (const auto& c : cases) {
        // The code is sticky, so without this a row that expects no error would see the one before
        // it.
        qclearerror();
        QNumber r;
        c.run(&r);
        EXPECT_EQ(qerrorcode(), c.code) << c.name;
        EXPECT_EQ(qerrorflag(), c.code != 0 ? 1 : 0) << c.name;
        if (c.result) {
            EXPECT_EQ(Text(r, 3), c.result) << c.name;
        }
    }
}

TEST_F(QArithmetic, OverflowGivesSignedLargest) {
    QNumber z = kQZero, m = Q(-1), r;
    qdiv(&z, &m, &r);
    EXPECT_EQ(r.w[0], 0xFFFF);
    EXPECT_EQ(r.w[1], kQExponentMax);
    QNumber big = Qs("-1e4000"), pos = Qs("1e4000");
    // -1e8000 lies beyond the kit's range, which ends near 1e4855, so the product saturates. The
    // sign is stripped from a copy because kQLargest is positive; the sign word of r is then
    // checked by itself.
    qmul(&big, &pos, &r);
    QNumber mag = r;
    qabsolute(&mag);
    EXPECT_EQ(std::memcmp(&mag, &kQLargest, sizeof mag), 0);
    EXPECT_EQ(r.w[0], 0xFFFF);
    double d;
    // The kit has no infinity, but a double does: a value too large for it becomes one with the
    // same sign.
    qtoe(&r, &d);
    EXPECT_EQ(d, -std::numeric_limits<double>::infinity());
}

// The state remembers the latest fault, so a caller may run several steps and test once at the
// end, but an earlier code is lost when a second fault follows.
TEST_F(QArithmetic, CodeStaysUntilCleared) {
    QNumber z = kQZero, r;
    qlog(&z, &r);
    const QNumber a = Q(2), b = Q(3);
    qadd(&a, &b, &r);  // a clean operation does not reset it
    EXPECT_EQ(qerrorcode(), kQSingularity);
    QNumber m = Q(-1);
    qlog(&m, &r);  // a later fault overwrites it
    EXPECT_EQ(qerrorcode(), kQDomain);
    qclearerror();
    EXPECT_EQ(qerrorflag(), 0);
}

// An operation must finish reading its inputs before it writes the output. The expected value
// comes from a call with separate storage, and each aliased call is compared with it.
TEST_F(QArithmetic, OutputMayAliasInputs) {
    using Op = void (*)(const QNumber*, const QNumber*, QNumber*);
    struct Case {
        Op op;
        double a, b;
    } cases[] = {{qadd, 1.5, 2.25}, {qsub, 1.5, 2.25}, {qmul, 1.5, 2.25},
                 {qdiv, 1.5, 2.25}, {qpow, 1.5, 2.25}};
    for (const auto& c : cases) {
        QNumber a = Q(c.a), b = Q(c.b), expected;
        c.op(&a, &b, &expected);
        QNumber x = a, y = b;
        c.op(&x, &y, &x);  // output is the first input
        EXPECT_EQ(qcompare(&x, &expected), 0);
        // The call above overwrote x, so both operands are set afresh.
        x = a;
        y = b;
        c.op(&x, &y, &y);  // output is the second input
        EXPECT_EQ(qcompare(&y, &expected), 0);
        QNumber same = a, squared;
        c.op(&a, &a, &squared);
        c.op(&same, &same, &same);  // both inputs and the output
        EXPECT_EQ(qcompare(&same, &squared), 0);
    }
    using Unary = void (*)(const QNumber*, QNumber*);
    // 0.75 is positive, which keeps qlog inside its domain.
    for (Unary f : {qexp, qlog, qsin, qcos, qsinh, qtanh}) {
        QNumber x = Q(0.75), expected;
        f(&x, &expected);
        f(&x, &x);
        EXPECT_EQ(qcompare(&x, &expected), 0);
    }
}

TEST_F(QArithmetic, SmallHelpers) {
    QNumber x = Q(-3.5), y;
    qcopy(&x, &y);
    EXPECT_EQ(D(y), -3.5);
    qabsolute(&y);
    EXPECT_EQ(D(y), 3.5);
    qzero(&y);
    EXPECT_EQ(qiszero(&y), 1);
    // x is still -3.5 although its copy was made positive and then zeroed, so qcopy shares no
    // storage.
    EXPECT_EQ(qiszero(&x), 0);
}

}  // namespace
