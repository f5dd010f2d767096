// fnInt, fnDeriv and fnRoot on a table of cases with known values: the time
// of each through Calculate, side by side with the method they replaced
// (Romberg integration in doubles to 1e-6, Brent's method in doubles to
// 1e-6, and a central difference at step 1e-6), kept here only to compare.
// The "digits" counter is how many significant digits each result has right.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/zorvex_core.h"

namespace {

enum class Kind { kIntegral, kDerivative, kRoot };

struct Case {
    Kind kind;
    const char* function;  // in x
    double a;              // lower bound, or the point of a derivative
    double b;
    const char* call;      // the same as the user types it
    const char* expected;  // closed form or mpmath, 60 digits
};

const Case kCases[] = {
    {Kind::kIntegral, "sqrt(x)", 0, 1, "fnInt(sqrt(x);x;0;1)",
     "0.666666666666666666666666666666666666666666666666666666666667"},
    {Kind::kIntegral, "sin(x)", 0, 3.141592653589793, "fnInt(sin(x);x;0;pi)", "2"},
    {Kind::kIntegral, "1/x", 1, 2, "fnInt(1/x;x;1;2)", "0.69314718055994530941723212145817656807550013436025525412068"},
    {Kind::kIntegral, "x^2", 0, 1, "fnInt(x^2;x;0;1)",
     "0.333333333333333333333333333333333333333333333333333333333333"},
    {Kind::kIntegral, "1/sqrt(x)", 1e-300, 1, "fnInt(1/sqrt(x);x;0;1)", "2"},
    {Kind::kIntegral, "4/(1+x^2)", 0, 1, "fnInt(4/(1+x^2);x;0;1)",
     "3.14159265358979323846264338327950288419716939937510582097494"},
    {Kind::kIntegral, "e^(0-x^2)", 0, 1, "fnInt(e^(0-x^2);x;0;1)",
     "0.746824132812427025399467436131853005354499686812606329027654"},
    {Kind::kDerivative, "sin(x)", 1, 0, "fnDeriv(sin(x);x;1)",
     "0.540302305868139717400936607442976603732310420617922227670097"},
    {Kind::kDerivative, "tan(x)", 1, 0, "fnDeriv(tan(x);x;1)",
     "3.42551882081475976094167893354113664805374743205738476586852"},
    {Kind::kDerivative, "ln(x)", 3, 0, "fnDeriv(ln(x);x;3)",
     "0.333333333333333333333333333333333333333333333333333333333333"},
    {Kind::kRoot, "x^2-2", 0, 2, "fnRoot(x^2-2;x;0;2)",
     "1.41421356237309504880168872420969807856967187537694807317668"},
    {Kind::kRoot, "sin(x)-0.5", 0, 1, "fnRoot(sin(x)-0.5;x;0;1)",
     "0.523598775598298873077107230546583814032861566562517636829157"},
    {Kind::kRoot, "cos(x)-x", 0, 1, "fnRoot(cos(x)-x;x;0;1)",
     "0.739085133215160641655312087673873404013411758900757464965681"},
};

QNumber FromText(const char* text) {
    QNumber q;
    asctoq(text, &q);
    return q;
}

QNumber FromDouble(double d) {
    QNumber q;
    etoq(&d, &q);
    return q;
}

// Significant digits of got that agree with expected.
double DigitsRight(const QNumber& got, const char* expected) {
    const QNumber want = FromText(expected);
    QNumber difference;
    qsub(&want, &got, &difference);
    qabsolute(&difference);
    if (qiszero(&difference)) return 100;
    QNumber relative;
    qdiv(&want, &difference, &relative);
    qabsolute(&relative);
    double r = 0;
    qtoe(&relative, &r);
    return std::clamp(-std::log10(r), 0.0, 100.0);
}

// ---- The replaced method, as it was -------------------------------------

double OldRomberg(ZorvexCore& engine, const char* f, double lo, double hi) {
    constexpr int kStages = 12;
    constexpr int kPoints = 5;
    double h[kStages + 2] = {};
    double s[kStages + 2] = {};
    h[1] = 1.0;
    double sum = 0;
    double estimate = 0;
    double error = 0;
    for (int j = 1; j <= kStages; ++j) {
        if (j == 1) {
            sum = 0.5 * (hi - lo) * (engine.EvaluateAt(lo, f) + engine.EvaluateAt(hi, f));
        } else {
            const double points = std::ldexp(1.0, j - 2);
            const double del = (hi - lo) / points;
            double x = lo + 0.5 * del;
            double inner = 0;
            for (double k = 1; k <= points; ++k, x += del) inner += engine.EvaluateAt(x, f);
            sum = 0.5 * (sum + (hi - lo) * inner / points);
        }
        s[j] = sum;
        if (j >= kPoints) {
            ZorvexCore::NevilleExtrapolate(&h[j - kPoints], &s[j - kPoints], kPoints, 0.0, &estimate, &error);
            if (std::fabs(error) <= 1e-6 * std::fabs(estimate)) break;
        }
        h[j + 1] = 0.25 * h[j];
    }
    return estimate;
}

double OldBrent(ZorvexCore& engine, const char* f, double lo, double hi) {
    auto F = [&](double x) { return engine.EvaluateAt(x, f); };
    double a = lo, b = hi, c = hi, fa = F(a), fb = F(b), fc = fb, d = 0, e = 0;
    for (int iteration = 0; iteration < 99; ++iteration) {
        if ((fb > 0 && fc > 0) || (fb < 0 && fc < 0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b, b = c, c = a;
            fa = fb, fb = fc, fc = fa;
        }
        const double tol1 = 2 * 1e-6 * std::fabs(b) + 0.5e-12;
        const double xm = 0.5 * (c - b);
        if (std::fabs(xm) <= tol1 || fb == 0) return b;
        if (std::fabs(e) >= tol1 && std::fabs(fa) > std::fabs(fb)) {
            const double s = fb / fa;
            double p, q;
            if (a == c) {
                p = 2 * xm * s;
                q = 1 - s;
            } else {
                const double qa = fa / fc, r = fb / fc;
                p = s * (2 * xm * qa * (qa - r) - (b - a) * (r - 1));
                q = (qa - 1) * (r - 1) * (s - 1);
            }
            if (p > 0) q = -q;
            p = std::fabs(p);
            if (2 * p < std::min(3 * xm * q - std::fabs(tol1 * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = e = xm;
            }
        } else {
            d = e = xm;
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tol1 ? d : (xm < 0 ? -tol1 : tol1);
        fb = F(b);
    }
    return b;
}

// The old leaf derivative: a central difference at step 1e-6 in the kit.
QNumber OldCentralDifference(ZorvexCore& engine, const char* f, double x) {
    engine.m_pszCachedExpression = f;
    const QNumber step = FromDouble(1e-6);
    const QNumber at = FromDouble(x);
    QNumber left, right;
    qsub(&step, &at, &left);
    qadd(&at, &step, &right);
    const QNumber fl = engine.EvaluateAtValue(&left).r;
    const QNumber fr = engine.EvaluateAtValue(&right).r;
    engine.m_pszCachedExpression = nullptr;
    QNumber rise, width, slope;
    qsub(&fl, &fr, &rise);
    qsub(&left, &right, &width);
    qdiv(&width, &rise, &slope);
    return slope;
}

QNumber OldMethod(ZorvexCore& engine, const Case& c) {
    switch (c.kind) {
        case Kind::kIntegral: return FromDouble(OldRomberg(engine, c.function, c.a, c.b));
        case Kind::kRoot: return FromDouble(OldBrent(engine, c.function, c.a, c.b));
        case Kind::kDerivative: return OldCentralDifference(engine, c.function, c.a);
    }
    return kQZero;
}

std::unique_ptr<ZorvexCore> NewEngine() {
    auto engine = std::make_unique<ZorvexCore>();
    engine->SetAngleMode(kAngleRadians);
    engine->m_pszVariableName = "x";
    return engine;
}

void BM_CalculusNow(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    auto engine = NewEngine();
    QNumber result = kQZero;
    for (auto _ : state) {
        engine->ClearError();
        const REG r = engine->Calculate(c.call, 0, 10);
        result = r.dblVal;
    }
    state.SetLabel(c.call);
    state.counters["digits"] = engine->GetError() != 0 ? -1 : DigitsRight(result, c.expected);
}

void BM_CalculusOld1e6(benchmark::State& state) {
    const Case& c = kCases[state.range(0)];
    auto engine = NewEngine();
    QNumber result = kQZero;
    for (auto _ : state) {
        engine->ClearError();
        result = OldMethod(*engine, c);
    }
    state.SetLabel(c.call);
    state.counters["digits"] = DigitsRight(result, c.expected);
}

// Inputs the engine cannot answer to its digits: each must end (in an
// error or in fewer digits) well inside its work budget.
const char* const kHardCases[] = {
    "fnInt(sin(1/x);x;0;1)",          "fnInt(1/(x-0.4);x;0;1)", "fnInt(abs(x-0.3);x;0;1)",
    "fnInt(1/sqrt(abs(x-0.3));x;0;1)", "fnRoot(tan(x);x;1;2)",   "fnRoot(x^3-3*x^2+3*x-1;x;0.3;3)",
    "fnDeriv(abs(x);x;0)",
};

void BM_CalculusHard(benchmark::State& state) {
    const char* text = kHardCases[state.range(0)];
    auto engine = NewEngine();
    int error = 0;
    for (auto _ : state) {
        engine->ClearError();
        benchmark::DoNotOptimize(engine->Calculate(text, 0, 10));
        error = engine->GetError();
    }
    state.SetLabel(text);
    state.counters["error"] = error;
}
BENCHMARK(BM_CalculusHard)->DenseRange(0, static_cast<int>(std::size(kHardCases)) - 1)->Unit(benchmark::kMillisecond);

// One integral written out long: fnInt of f+f+...+f (N copies of
// f = sin(x)*cos(x)^2/(1+x^2)) over 0 to 100, which keeps the tanh-sinh rule
// to its finest nodes (2,561 evaluations whatever N). Each evaluation works
// through every copy, so the time grows with N; 120 copies are the 2,906
// characters of the fuzz corpus's calculus_long_integrand. The counter
// "value" is the result (N times 0.25625174794450805798...).
void BM_IntegrandWrittenOut(benchmark::State& state) {
    const std::string f = "sin(x)*cos(x)^2/(1+x^2)";
    std::string sum = f;
    for (int k = 1; k < state.range(0); ++k) sum += "+" + f;
    const std::string text = "fnInt(" + sum + ";x;0;100)";
    auto engine = NewEngine();
    QNumber result = kQZero;
    for (auto _ : state) {
        engine->ClearError();
        result = engine->Calculate(text.c_str(), 0, 10).dblVal;
    }
    state.SetLabel(std::to_string(state.range(0)) + " copies, " + std::to_string(text.size()) + " characters");
    double value = 0;
    qtoe(&result, &value);
    state.counters["value"] = engine->GetError() != 0 ? -1 : value;
}
BENCHMARK(BM_IntegrandWrittenOut)->Arg(1)->Arg(5)->Arg(30)->Arg(120)->Unit(benchmark::kMillisecond);

void AllCases(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < static_cast<int>(std::size(kCases)); ++i) b->Arg(i);
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_CalculusNow)->Apply(AllCases);
BENCHMARK(BM_CalculusOld1e6)->Apply(AllCases);

}  // namespace
