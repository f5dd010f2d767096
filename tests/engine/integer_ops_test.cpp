// Remainders, divisors, multiples, Fibonacci numbers, random numbers and the
// counting rows.
#include "test_support.h"

using namespace engine_test;

namespace {

class EngineIntegerOps : public EngineTest {
protected:
    // Applies one two-operand row and turns what it leaves into an Outcome. After an error,
    // lastLeft holds the number of values left and the top one, such as "2:5"; after a success it
    // is empty, so no text from an earlier failure lingers.
    Outcome Row(const char* row, const char* x, const char* y) {
        // The table loop uses one engine for its cases, so an error from the previous case has to
        // be cleared before this one is judged.
        engine->ClearError();
        Applied a = Apply(row, {C(x), C(y)});
        if (a.error != 0) {
            Outcome o = Error(a.error);
            // What the failing row left: how many values, and the top one.
            o.re = std::to_string(a.operands.size()) + ":" + Text(a.operands.back().r);
            lastLeft = o.re;
            return o;
        }
        lastLeft.clear();
        return Value(Text(a.operands.back().r), Text(a.operands.back().i));
    }
    std::string lastLeft;
};

// In left, "1:0" means the two operands were replaced by a single 0, and "2:5" means both are
// still there with 5 on top. The rows differ in this: "mod", "MOD" and "LCM" leave the 0, while
// "ncr" and "npr" keep their operands.
struct IntegerCase {
    const char* row;
    const char* x;
    const char* y;
    Outcome expected;
    const char* left;  // for errors: count and top value left in the array
};

// Floored remainders take the divisor's sign: -7 = -3 * 3 + 2 gives 2, and 7 = -3 * -3 - 2 gives
// -2. "MOD" gives 1 for -7 and 3, and it reports a fraction with a different error code. The LCM
// of 65536 and 65537 is their product, 4295032832, which no longer fits 32 bits. For "ncr", 1500 *
// 1499 / 2 = 1124250 is still worked out, whereas "npr" refuses 1501 even though just two factors
// are asked for.
TEST_F(EngineIntegerOps, Rows) {
    const IntegerCase cases[] = {
        {"mod", "17", "5", Value("2"), ""},
        {"mod", "-7", "3", Value("2"), ""},
        {"mod", "7", "-3", Value("-2"), ""},   // floored: the sign of the divisor, |r| < |b|
        {"mod", "-7", "-3", Value("-1"), ""},
        {"mod", "-21", "-9", Value("-3"), ""},
        {"mod", "-1", "-7", Value("-1"), ""},
        {"mod", "21", "-7", Value("0"), ""},
        {"mod", "5", "0", Error(kErrDivision), "1:0"},        // replaced by the routine's 0
        {"mod", "7.5", "2", Error(kErrNotWholeNumber), "1:0"},
        {"mod", "-2147483648", "-1", Value("0"), ""},         // no trap on the one overflowing division
        {"MOD", "-7", "3", Value("1"), ""},
        {"MOD", "7.5", "2", Error(kErrInvalidType), "1:0"},
        {"MOD", "5", "0", Error(kErrDivision), "1:0"},
        {"GCD", "12", "18", Value("6"), ""},
        {"GCD", "-12", "18", Value("6"), ""},
        {"GCD", "0", "7", Value("7"), ""},
        {"GCD", "-2147483648", "6", Value("2"), ""},
        {"LCM", "4", "6", Value("12"), ""},
        {"LCM", "0", "0", Value("0"), ""},                   // not 0/0
        {"LCM", "2.5", "3", Error(kErrLcm), "1:0"},
        {"LCM", "65536", "65537", Value("4295032832"), ""},
        {"ncr", "5", "2", Value("10"), ""},
        {"npr", "5", "2", Value("20"), ""},
        // The edges the functions ncr() and npr() take: C(n,0) = C(n,n) = 1,
        // P(n,0) = 1, P(n,n) = n! (by hand).
        {"ncr", "5", "5", Value("1"), ""},
        {"ncr", "5", "0", Value("1"), ""},
        {"ncr", "0", "0", Value("1"), ""},
        {"npr", "5", "0", Value("1"), ""},
        {"npr", "5", "5", Value("120"), ""},
        {"ncr", "2", "5", Error(kErrInvalidArguments), "2:5"},
        {"npr", "5", "-1", Error(kErrInvalidArguments), "2:-1"},
        {"ncr", "1500", "2", Value("1124250"), ""},
        {"npr", "1501", "2", Error(kErrInvalidParameter), "2:2"},  // bounded work
        {"ncr", "1e12", "3", Error(kErrInvalidType), "2:3"},       // past a 32-bit whole number, as ncr() says
        {"ncr", "5.5", "2", Error(kErrInvalidType), "2:2"},        // not whole, as ncr(5.5;2) says
    };
    for (const IntegerCase& c : cases) {
        Outcome outcome = Row(c.row, c.x, c.y);
        EXPECT_EQ(outcome, c.expected) << c.x << " " << c.row << " " << c.y;
        if (c.expected.error != 0) {
            EXPECT_EQ(lastLeft, c.left) << c.x << " " << c.row << " " << c.y;
        }
    }
}

// The second operand is 4 + i. The refusal comes before any operand is taken, so both remain,
// unlike the failing "mod" cases above, which leave a single 0.
TEST_F(EngineIntegerOps, ComplexOperandsAreRefusedUntouched) {
    for (const char* row : {"mod", "MOD", "GCD", "LCM", "ncr", "npr", "RAN", "shl", "and", "nand"}) {
        engine->ClearError();
        Applied a = Apply(row, {C("6"), C("4", "1")});
        EXPECT_EQ(a.error, kErrComplexNotSupported) << row;
        EXPECT_EQ(a.operands.size(), 2u) << row;
    }
}

// These rows leave their right-hand operand in m_pendingOperand, and the next row overwrites it.
// The number is kept, not its typed form, so "5.0" reads back as 5.
TEST_F(EngineIntegerOps, PendingOperand) {
    Apply("mod", {C("17"), C("5.0")});
    EXPECT_EQ(Text(engine->m_pendingOperand.r), "5");
    Apply("GCD", {C("12"), C("18")});
    EXPECT_EQ(Text(engine->m_pendingOperand.r), "18");
    Apply("ncr", {C("5"), C("2")});
    EXPECT_EQ(Text(engine->m_pendingOperand.r), "2");
}

TEST_F(EngineIntegerOps, Random) {
    // With equal bounds the result is certain, which allows an exact check.
    Applied same = Apply("RAN", {C("1"), C("1")});
    EXPECT_EQ(Text(same.operands[0].r), "1");
    for (int k = 0; k < 20; ++k) {
        // The larger bound comes first here, and the results must still lie from 1 to 3, both ends
        // included. Twenty draws are a sample, so the test checks the range and not the
        // distribution.
        Applied a = Apply("RAN", {C("3"), C("1")});
        const double v = ToDouble(a.operands[0].r);
        EXPECT_GE(v, 1);
        EXPECT_LE(v, 3);
    }
}

TEST_F(EngineIntegerOps, Fibonacci) {
    const std::pair<const char*, Outcome> cases[] = {
        {"0", Value("0")},        {"1", Value("1")},          {"2", Value("1")},
        {"10", Value("55")},      {"1024", Error(kErrOutOfRange)}, {"-1", Error(kErrNotWholeNumber)},
        {"2.5", Error(kErrNotWholeNumber)},
    };
    for (const auto& [n, expected] : cases) {
        engine->ClearError();
        const QNumber q = Q(n);
        ComplexQ r = engine->FibonacciQ(&q);
        // Failures are reported through the engine's error, so it has to be read before the
        // returned number is used.
        Outcome o = engine->GetError() != 0 ? Error(engine->GetError()) : Value(Text(r.r), Text(r.i));
        EXPECT_EQ(o, expected) << n;
    }
    engine->ClearError();
    // The largest index accepted: 1024 in the table above is already out of range. Just the
    // absence of an error is checked.
    const QNumber last = Q("1023");
    engine->FibonacciQ(&last);
    EXPECT_EQ(engine->GetError(), 0);
}

TEST_F(EngineIntegerOps, Routines) {
    EXPECT_EQ(engine->IntegerMod(-7, 3), 2);
    // The quotient would be 2^63, one more than INT64_MAX, so this pair cannot go through an
    // ordinary 64-bit division.
    EXPECT_EQ(engine->IntegerMod(INT64_MIN, -1), 0);
    EXPECT_EQ(ZorvexCore::Gcd(0, 0), 0);
    EXPECT_EQ(ZorvexCore::Gcd(270, 192), 6);
    // Dividing the product by the greatest common divisor would be 0/0 here, so zero operands need
    // a case of their own.
    EXPECT_EQ(ZorvexCore::Lcm(0, 0), 0);
    EXPECT_EQ(ZorvexCore::Lcm(0, 5), 0);
    // The static routine accepts a fraction and returns 1, while FibonacciQ reports an error for
    // 2.5; a caller that needs whole numbers has to check first.
    EXPECT_EQ(ZorvexCore::Fibonacci(0.5), 1);
    // 3e9 is whole but above 2147483647, and the checked form reports it with the same error as a
    // fraction and returns 0.
    EXPECT_EQ(engine->ModChecked(3e9, 2), 0);
    EXPECT_EQ(engine->GetError(), kErrNotWholeNumber);
}

}  // namespace
