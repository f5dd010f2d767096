// Time value of money, depreciation, net present value, internal rate of
// return and RoundTo, called directly (as the finance form does) and through
// expressions.
#include <cmath>
#include <functional>
#include <string>

#include "special_test_support.h"

using namespace engine_test;

namespace {

// Cases reach the finance code in two ways: Direct calls a member function with doubles, and Calc
// sends the same work through expression text.
class Finance : public SpecialTest {
protected:
    // The value of a direct call, or its error.
    Calculated Direct(const std::function<double(ZorvexCore&)>& call) {
        // One engine serves a whole table of cases, so the code left by a failing case must go
        // before the next call. GetError is read only after the call has run.
        engine->ClearError();
        Calculated c;
        c.re = call(*engine);
        c.error = engine->GetError();
        return c;
    }
};

// The monthly payment that repays 200000 in 360 months at 6 % a year, 0.5 % a month. It is
// negative because money paid out has the opposite sign to money received.
constexpr double kPayment = -1199.1010503055138;

struct DirectCase {
    const char* name;
    std::function<double(ZorvexCore&)> call;
    Expected expected;
};

// Rates are yearly percentages, divided by the payments per year, and the last argument is 1 when
// payments fall at the start of a period. Such a payment earns one more month, hence the division
// by 1.005.
TEST_F(Finance, TimeValueOfMoney) {
    // Zero interest needs its own path, because the annuity formula divides by the rate: 120
    // payments of 100 give just 12000. A negative rate is refused for the present value but
    // computed for the future value. No rate is found when payment and present value share a sign,
    // since the two can never cancel. At 1e6 % a year the growth factor is 10001, and its
    // millionth power exceeds a double.
    const DirectCase cases[] = {
        {"payment", [](ZorvexCore& e) { return e.TvmPayment(6, 360, 200000, 0, 12, 0); }, Near(kPayment, 1e-14)},
        {"present value", [](ZorvexCore& e) { return e.TvmPresentValue(6, 360, kPayment, 0, 12, 0); }, Near(200000, 1e-9)},
        {"periods", [](ZorvexCore& e) { return e.TvmPeriods(6, kPayment, 200000, 0, 12, 0); }, Near(360, 1e-9)},
        {"rate", [](ZorvexCore& e) { return e.TvmRate(360, kPayment, 200000, 0, 12, 0); }, Near(6, 2e-5 / 6)},
        {"future value", [](ZorvexCore& e) { return e.TvmFutureValue(6, 120, -100, 0, 12, 0); }, Near(16387.9346806458, 1e-12)},
        {"future value at 0 %", [](ZorvexCore& e) { return e.TvmFutureValue(0, 120, -100, 0, 12, 0); }, Near(12000)},
        {"payment at the beginning", [](ZorvexCore& e) { return e.TvmPayment(6, 360, 200000, 0, 12, 1); },
         Near(kPayment / 1.005, 1e-12)},
        {"rate with payments at the beginning",
         [](ZorvexCore& e) { return e.TvmRate(360, kPayment / 1.005, 200000, 0, 12, 1); }, Near(6, 2e-5 / 6)},
        {"payment at 0 %", [](ZorvexCore& e) { return e.TvmPayment(0, 10, 1000, 0, 12, 0); }, Near(-100)},
        {"periods at 0 %", [](ZorvexCore& e) { return e.TvmPeriods(0, -100, 1000, 0, 12, 0); }, Near(10)},
        {"rate without interest", [](ZorvexCore& e) { return e.TvmRate(10, -100, 1000, 0, 12, 0); }, Near(0)},
        {"negative rate", [](ZorvexCore& e) { return e.TvmRate(10, -90, 1000, 0, 12, 0); }, Near(-12 * 1.8711665422904866, 1e-5)},
        // Invalid inputs.
        {"no payment to make", [](ZorvexCore& e) { return e.TvmPayment(6, 360, 0, 0, 12, 0); },
         Fails(kErrInvalidFinanceArguments)},
        {"present value at a negative rate", [](ZorvexCore& e) { return e.TvmPresentValue(-6, 360, -100, 0, 12, 0); },
         Fails(kErrInvalidFinanceArguments)},
        {"future value at a negative rate", [](ZorvexCore& e) { return e.TvmFutureValue(-6, 12, -100, 0, 12, 0); },
         Near(1167.5438617124855, 1e-12)},
        {"periods with pv and fv alike", [](ZorvexCore& e) { return e.TvmPeriods(6, -100, 1000, 10, 12, 0); },
         Fails(kErrInvalidFinanceArguments)},
        {"payments per year 0", [](ZorvexCore& e) { return e.TvmPresentValue(6, 360, -100, 0, 0, 0); },
         Fails(kErrInvalidFinanceArguments)},
        {"no rate found", [](ZorvexCore& e) { return e.TvmRate(10, 100, 1000, 0, 12, 0); }, Fails(kErrRootNotFound)},
        // Results that are not numbers are reported, not returned.
        {"periods with 0 payments a year", [](ZorvexCore& e) { return e.TvmPeriods(6, -100, 1000, 0, 0, 0); },
         Fails(kErrInfiniteResult)},
        {"future value beyond the double range", [](ZorvexCore& e) { return e.TvmFutureValue(1e6, 1e6, -1, 0, 1, 0); },
         Fails(kErrInfiniteResult)},
    };
    for (const DirectCase& c : cases) EXPECT_TRUE(Matches(Direct(c.call), c.expected)) << c.name;
}

TEST_F(Finance, Depreciation) {
    // Straight line is (10000 - 1000) / 5 = 1800, and sum of years is 9000 * 5 / 15 = 3000. The
    // declining rate is 1 - 0.1^(1/6), rounded to 0.319. With 7 months in year 1, that year takes
    // 1000000 * 0.319 * 7 / 12 = 186083.33 and year 2 takes 0.319 of what remains. Year 7 covers
    // the 5 months left over, so year 8 is out of range. A negative salvage would need the root of
    // a negative ratio.
    const DirectCase cases[] = {
        {"straight line", [](ZorvexCore& e) { return e.StraightLineDepreciation(10000, 1000, 5); }, Near(1800)},
        {"straight line, no life", [](ZorvexCore& e) { return e.StraightLineDepreciation(10000, 1000, 0); },
         Fails(kErrInvalidFinanceArguments)},
        {"sum of years", [](ZorvexCore& e) { return e.SumOfYearsDepreciation(10000, 1000, 5, 1); }, Near(3000)},
        {"declining balance 1", [](ZorvexCore& e) { return e.DecliningBalanceDepreciation(1000000, 100000, 6, 1, 7); },
         Near(186083.33333333334, 1e-15)},
        {"declining balance 2", [](ZorvexCore& e) { return e.DecliningBalanceDepreciation(1000000, 100000, 6, 2, 7); },
         Near(259639.41666666666, 1e-15)},
        {"declining balance 7", [](ZorvexCore& e) { return e.DecliningBalanceDepreciation(1000000, 100000, 6, 7, 7); },
         Near(15845.098473848071, 1e-15)},
        {"declining balance 8", [](ZorvexCore& e) { return e.DecliningBalanceDepreciation(1000000, 100000, 6, 8, 7); },
         Fails(kErrInvalidFinanceArguments)},
        {"declining balance, negative salvage",
         [](ZorvexCore& e) { return e.DecliningBalanceDepreciation(1000, -100, 5, 1, 12); }, Fails(kErrInfiniteResult)},
    };
    for (const DirectCase& c : cases) EXPECT_TRUE(Matches(Direct(c.call), c.expected)) << c.name;
}

// Both answers are 0 for different reasons. With salvage 0 the rate is 1, so the first full year
// takes the entire cost. With salvage 1 over 1e15 years the rate rounds to 0.000, so no year takes
// anything.
TEST_F(Finance, DecliningBalanceOverAVeryLongLifeEndsAtOnce) {
    // A year-by-year loop over these lives would never end in practice.
    EXPECT_TRUE(Matches(Direct([](ZorvexCore& e) { return e.DecliningBalanceDepreciation(1000, 0, 1e9, 1e9, 12); }),
                        Near(0)));
    EXPECT_TRUE(Matches(Direct([](ZorvexCore& e) { return e.DecliningBalanceDepreciation(1000, 1, 1e15, 1e15, 12); }),
                        Near(0)));
}

TEST_F(Finance, CashFlows) {
    // The first element is the rate in percent, not a flow, and the count passed below includes
    // it: 100 / 1.1 + 100 / 1.21 = 173.55.
    const double flows[] = {10, 100, 100};
    EXPECT_DOUBLE_EQ(ZorvexCore::NetPresentValue(0, flows, 3), 173.55371900826447);
    // The first argument is added undiscounted, so -50 lowers the result by exactly 50.
    EXPECT_DOUBLE_EQ(ZorvexCore::NetPresentValue(-50, flows, 3), 123.55371900826447);
    EXPECT_DOUBLE_EQ(ZorvexCore::NetPresentValue(0, flows, 1), 0);  // the rate alone
    // Here the rate is a fraction, unlike the percentage at the head of flows: 121 / 1.1^2 = 100.
    EXPECT_DOUBLE_EQ(ZorvexCore::DiscountFlow(121, 0, 0.1, 2), 100);

    const double returns[] = {110};
    // The outlay is passed apart from the returns and the count covers the returns only. The
    // result is a fraction: -100 + 110 / 1.1 = 0 gives 0.1.
    EXPECT_TRUE(Matches(Direct([&](ZorvexCore& e) { return e.InternalRateOfReturn(-100, returns, 1); }), Near(0.1, 1e-7)));
    EXPECT_EQ(engine->npvFlows, nullptr);  // the work array is released
    // Half the outlay comes back after one period, so 50 / (1 + r) = 100 and r = -0.5.
    const double halves[] = {50};
    EXPECT_TRUE(Matches(Direct([&](ZorvexCore& e) { return e.InternalRateOfReturn(-100, halves, 1); }),
                        Near(-0.5, 1e-6)));
    // Outlay and return are both positive, so no rate can bring their sum to zero.
    const double gains[] = {100};
    EXPECT_TRUE(Matches(Direct([&](ZorvexCore& e) { return e.InternalRateOfReturn(100, gains, 1); }),
                        Fails(kErrRootNotFound)));
}

TEST_F(Finance, RoundToRoundsHalvesAwayFromZero) {
    // Negative places round to the left of the point, so 1234.5 to -2 places gives 1200. The large
    // values rule out going through an integer type, and 1e300 must survive being scaled by 100.
    const std::pair<std::pair<double, int>, double> cases[] = {
        {{2.51, 0}, 3},       {{2.5, 0}, 3},          {{2.49, 0}, 2},
        {{12.344, 2}, 12.34}, {{-2.7, 0}, -3},        {{-2.3, 0}, -2},
        {{-2.5, 0}, -3},      {{-88.8412, 2}, -88.84}, {{0.3187, 3}, 0.319},
        {{3000000000.6, 0}, 3000000001.0},  // beyond 2^31: no saturation
        {{-5000000000.4, 0}, -5000000000.0},
        {{1e300, 2}, 1e300},
        {{1234.5, -2}, 1200},
    };
    for (const auto& [input, expected] : cases) {
        EXPECT_DOUBLE_EQ(ZorvexCore::RoundTo(input.first, input.second), expected)
            << input.first << " to " << input.second;
    }
}

TEST_F(Finance, InExpressions) {
    struct Case {
        const char* text;
        Expected expected;
    };
    // Leaving out the optional last argument means payments at the end of the period for pmt, and
    // 12 months in the first year for db. Too few arguments give kErrParenthesis, while one too
    // many for sln gives kErrSyntax. NPV(10) is valid and 0, because the rate alone leaves nothing
    // to discount.
    const Case cases[] = {
        {"pmt(6;360;200000;0;12)", Near(kPayment, 1e-14)},
        {"pmt(6;360;200000;0;12;1)", Near(kPayment / 1.005, 1e-12)},
        {"pmt(6;360;200000;0;12;0)", Near(kPayment, 1e-14)},
        {"pv(6;360;0-1199.1010503055138;0;12)", Near(200000, 1e-9)},
        {"nper(6;0-1199.1010503055138;200000;0;12)", Near(360, 1e-9)},
        {"rate(360;0-1199.1010503055138;200000;0;12)", Near(6, 2e-5 / 6)},
        {"fv(6;120;0-100;0;12)", Near(16387.9346806458, 1e-12)},
        {"fv(6;120;0-100;0)", Fails(kErrParenthesis)},
        {"pv(6;360;0-100;0;0)", Fails(kErrInvalidFinanceArguments)},
        {"db(1000000;100000;6;7;7)", Near(15845.098473848071, 1e-15)},
        {"db(1000000;100000;6;1)", Near(1000000 * 0.319, 1e-15)},  // month 12
        {"db(1000000;100000;6)", Fails(kErrParenthesis)},
        {"syd(10000;1000;5;1)", Near(3000)},
        {"sln(10000;1000;5)", Near(1800)},
        {"sln(10000;1000;5;1)", Fails(kErrSyntax)},  // an argument past the third is refused, never dropped
        {"sln(10000;1000)", Fails(kErrParenthesis)},
        {"NPV(10;100;100)", Near(173.55371900826447, 1e-15)},
        {"NPV(10)", Near(0)},
        {"NPV()", Fails(kErrParenthesis)},
        {"IRR(0-100;110)", Near(0.1, 1e-7)},
        {"IRR(0-100)", Fails(kErrParenthesis)},
        {"IRR(100;100)", Fails(kErrRootNotFound)},
        {"nper(6;0-100;1000;0;0)", Fails(kErrInfiniteResult)},
    };
    for (const Case& c : cases) EXPECT_TRUE(Matches(Calc(c.text), c.expected)) << c.text;
}

// Negative rates whose balance has the same sign at both ends of the old
// search: they were reported as "no root" although the rate exists.
TEST_F(Finance, NegativeRatesAreFound) {
    struct Case {
        const char* text;
        Expected expected;
    };
    // In the second case payments come in advance, so the first 90 is taken off at once. Nine
    // payments of 90 then face 910, a larger shortfall in proportion, which pushes the rate
    // further below zero.
    const Case cases[] = {
        // 10 payments of 90 repay 1000: the rate is -1.87116654229 %.
        {"rate(10;0-90;1000;0;1)", Near(-1.8711665422904422, 1e-5)},
        {"rate(10;0-90;1000;0;1;1)", Near(-2.267069201492994, 1e-5)},
        // 6 - 5v + v^2 with v = 1/(1 + r): v = 2 and v = 3, r = -50 % and
        // -66.7 %; the one nearer zero is reported.
        {"IRR(6;0-5;1)", Near(-0.5, 1e-5)},
    };
    for (const Case& c : cases) EXPECT_TRUE(Matches(Calc(c.text), c.expected)) << c.text;
}

// The tolerance is 1e-13 where earlier tests allow about 1e-5, so a search that stops early passes
// those and fails here.
TEST_F(Finance, RatesAreFoundToTheLastDigitsOfADouble) {
    // Rates worked independently (mpmath findroot at 40 digits); the search
    // runs to the precision of the doubles the finance model keeps.
    const DirectCase cases[] = {
        {"rate of a loan", [](ZorvexCore& e) { return e.TvmRate(48, -250, 10000, 0, 12, 0); },
         Near(9.241766985842452579, 1e-13)},
        {"rate with a balloon, paid in advance",
         [](ZorvexCore& e) { return e.TvmRate(60, -200, 9000, -1000, 12, 1); }, Near(14.93432917295510943, 1e-13)},
        {"negative rate", [](ZorvexCore& e) { return e.TvmRate(10, -90, 1000, 0, 1, 0); },
         Near(-1.871166542290457921, 1e-13)},
        {"IRR of three returns",
         [](ZorvexCore& e) {
             const double flows[] = {300, 400, 500};
             return e.InternalRateOfReturn(-1000, flows, 3);
         },
         Near(0.08896339469334993532, 1e-13)},
        {"IRR of two returns",
         [](ZorvexCore& e) {
             // Worked by hand, 60 / 1.13066 + 60 / 1.13066^2 is about 53.07 + 46.93 = 100, the
             // outlay.
             const double flows[] = {60, 60};
             return e.InternalRateOfReturn(-100, flows, 2);
         },
         Near(0.1306623862918074853, 1e-13)},
        {"IRR with a last outflow",
         [](ZorvexCore& e) {
             // The signs change twice, so a second rate far below zero also balances these flows.
             // The expected one is the root nearer zero, as with IRR(6;0-5;1).
             const double flows[] = {1200, 1400, 1600, 1800, -200};
             return e.InternalRateOfReturn(-5000, flows, 5);
         },
         Near(0.05981330915495809982, 1e-13)},
    };
    for (const DirectCase& c : cases) EXPECT_TRUE(Matches(Direct(c.call), c.expected)) << c.name;
}

}  // namespace
