// fnInt, fnDeriv and fnRoot to the digits the calculator shows: values
// known in closed form or computed with mpmath at 60 digits (stored here as
// literals) must hold to 30 significant digits, and where the engine cannot
// reach its digits it must show fewer, or an error, never a false one.
#include <cstdlib>
#include <cstring>
#include <string>

#include "special_test_support.h"

using namespace engine_test;

namespace {

class CalculusPrecision : public SpecialTest {
protected:
    void SetUp() override {
        SpecialTest::SetUp();
        engine->SetAngleMode(kAngleRadians);
    }

    // The real part Calculate leaves, or the error.
    QNumber Result(const char* text, int* error) {
        engine->ClearError();
        const REG r = engine->Calculate(text, 0, 10);
        *error = engine->GetError();
        return r.dblVal;
    }
};

QNumber FromText(const std::string& text) {
    QNumber q;
    asctoq(text.c_str(), &q);
    return q;
}

QNumber Distance(const QNumber& a, const QNumber& b) {
    QNumber d;
    qsub(&a, &b, &d);
    qabsolute(&d);
    return d;
}

struct Known {
    const char* text;
    const char* value;
};

TEST_F(CalculusPrecision, FullPrecisionTable) {
    const Known cases[] = {
        {"fnInt(sqrt(x);x;0;1)", "0.666666666666666666666666666666666666666666666666666666666667"},
        {"fnInt(sin(x);x;0;pi)", "2"},
        {"fnInt(1/x;x;1;2)", "0.69314718055994530941723212145817656807550013436025525412068"},
        {"fnInt(x^2;x;0;1)", "0.333333333333333333333333333333333333333333333333333333333333"},
        {"fnInt(x^2;x;1;0)", "-0.333333333333333333333333333333333333333333333333333333333333"},
        {"fnInt(1/sqrt(x);x;0;1)", "2"},
        {"fnInt(ln(x);x;0;1)", "-1"},
        {"fnInt(4/(1+x^2);x;0;1)", "3.14159265358979323846264338327950288419716939937510582097494"},
        {"fnInt(sqrt(1-x^2);x;0-1;1)", "1.57079632679489661923132169163975144209858469968755291048747"},
        {"fnInt(e^(0-x^2);x;0;1)", "0.746824132812427025399467436131853005354499686812606329027654"},
        {"fnInt(sin(x)^2;x;0;pi)", "1.57079632679489661923132169163975144209858469968755291048747"},
        {"fnInt(1/(1+x);x;0;10)", "2.39789527279837054406194357796512929982170685393741717521857"},
        {"fnDeriv(sin(x);x;1)", "0.540302305868139717400936607442976603732310420617922227670097"},
        {"fnDeriv(ln(x);x;3)", "0.333333333333333333333333333333333333333333333333333333333333"},
        {"fnDeriv(atan(x);x;1)", "0.5"},
        {"fnDeriv(tan(x);x;1)", "3.42551882081475976094167893354113664805374743205738476586852"},
        {"fnDeriv(sqrt(x);x;2)", "0.35355339059327376220042218105242451964241796884423701829417"},
        {"fnDeriv(cos(x);x;0.5)", "-0.479425538604203000273287935215571388081803367940600675188617"},
        // Near a pole, a fast wave, far from 0, close to a singularity.
        {"fnDeriv(tan(x);x;1.5)", "199.850044526492457205507706321235055831960160563972782936337"},
        {"fnDeriv(sin(1000*x);x;1)", "562.379076290702991078249226605395968755811821738196917702825"},
        {"fnDeriv(sin(x);x;1e10)", "0.873119622676856001176191345307695196190412600167686736069219"},
        {"fnDeriv(ln(x);x;0.001)", "1000"},
        {"fnDeriv(atan(x);x;1e6)", "9.99999999999000000000000999999999999000000000000999999999999e-13"},
        {"fnRoot(x^2-2;x;0;2)", "1.41421356237309504880168872420969807856967187537694807317668"},
        {"fnRoot(sin(x)-0.5;x;0;1)", "0.523598775598298873077107230546583814032861566562517636829157"},
        {"fnRoot(cos(x)-x;x;0;1)", "0.739085133215160641655312087673873404013411758900757464965681"},
        {"fnRoot(x^3-2;x;1;2)", "1.25992104989487316476721060727822835057025146470150798008198"},
        {"fnRoot(ln(x)-1;x;2;3)", "2.71828182845904523536028747135266249775724709369995957496697"},
    };
    const QNumber tolerance = FromText("1e-30");
    for (const Known& c : cases) {
        int error = 0;
        const QNumber got = Result(c.text, &error);
        ASSERT_EQ(error, 0) << c.text;
        const QNumber want = FromText(c.value);
        QNumber allowed;
        QNumber magnitude = want;
        qabsolute(&magnitude);
        qmul(&tolerance, &magnitude, &allowed);
        char text[128];
        qtoasc(&got, text, 40);
        const QNumber distance = Distance(got, want);
        EXPECT_LE(qcompare(&distance, &allowed), 0) << c.text << " gave " << text;
    }
}

// What the calculator shows: at most 32 significant digits of the value,
// trailing zeros dropped. True when each of them is right, to rounding.
::testing::AssertionResult EveryShownDigitIsRight(const QNumber& got, const char* truth) {
    char text[128];
    qtoasc(&got, text, 31);
    std::string s(text);
    const std::size_t e = s.find('E');
    std::string mantissa = s.substr(0, e);
    const int exponent = std::atoi(s.c_str() + e + 1);
    while (!mantissa.empty() && mantissa.back() == '0') mantissa.pop_back();
    int digits = 0;
    for (char c : mantissa) digits += (c >= '0' && c <= '9') ? 1 : 0;
    const QNumber shown = FromText(mantissa + "E" + std::to_string(exponent));
    const QNumber halfUnit = FromText("5E" + std::to_string(exponent - digits));
    const QNumber distance = Distance(shown, FromText(truth));
    if (qcompare(&distance, &halfUnit) <= 0) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "shows " << mantissa << "E" << exponent << ", true value " << truth;
}

TEST_F(CalculusPrecision, NoFalseDigitWhereTheDigitsCannotBeReached) {
    // Values or errors are both fine here; a shown digit that is wrong is not.
    const Known cases[] = {
        {"fnInt(sin(1/x);x;0;1)", "0.504067061906928371989856117741148229624985028212639170871433"},  // sin 1 - Ci 1
        {"fnInt(sin(100*x);x;0;3)", "0.0102209661927868394268907560278956328789807765209338119312958"},
        {"fnInt(1/sqrt(abs(x-0.3));x;0;1)", "2.76876516807848332287028361717197924669112012859331090807617"},
        {"fnInt(abs(x-0.3);x;0;1)", "0.29"},
        {"fnInt(x^(0-0.9);x;0;1)", "10"},
        {"fnRoot(x^3-3*x^2+3*x-1;x;0.3;3)", "1"},               // a triple root
        {"fnRoot(x^5-5*x^4+10*x^3-10*x^2+5*x-1;x;0.3;3)", "1"},  // of multiplicity five
        {"fnRoot(sin(x);x;0-1;1)", "0"},
        {"fnRoot(x-1e-30;x;0-1;1)", "1e-30"},
    };
    for (const Known& c : cases) {
        int error = 0;
        const QNumber got = Result(c.text, &error);
        if (error != 0) continue;
        EXPECT_TRUE(EveryShownDigitIsRight(got, c.value)) << c.text;
    }
}

TEST_F(CalculusPrecision, NoValueWhereThereIsNone) {
    // A pole, a kink or an infinite slope: any number would be false.
    const struct {
        const char* text;
        int error;
    } cases[] = {
        {"fnInt(1/(x-0.4);x;0;1)", kErrIntegration},
        {"fnRoot(1/x;x;0-1;2)", kErrRootNotFound},
        {"fnRoot(tan(x);x;1;2)", kErrRootNotFound},  // the sign changes at the pole pi/2
        {"fnRoot(x^2;x;0-1;1)", kErrRootNotFound},   // a double root brackets nothing
        {"fnDeriv(abs(x);x;0)", kErrInfiniteResult},
        {"fnDeriv(abs(x-1);x;1)", kErrInfiniteResult},
        {"fnDeriv(sqrt(x);x;0)", kErrInfiniteResult},
    };
    for (const auto& c : cases) {
        int error = 0;
        Result(c.text, &error);
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
