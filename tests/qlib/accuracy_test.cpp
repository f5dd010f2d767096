// Compares the kit against MPFR and MPC run at a wider precision.
#include <gtest/gtest.h>
#include <mpc.h>
#include <mpfr.h>

#include <cmath>
#include <cstring>
#include <string>

#include "qtest_util.h"

namespace {

// The kit's numbers hold 336 bits, about 101 decimal digits; 420 bits give about 126, so the
// reference's own rounding stays far below the 1e-95 bound used in these tests.
constexpr mpfr_prec_t kRefPrec = 420;

// Relative distance between a kit value and a reference, as a double.
double RelativeError(const QNumber& q, mpfr_srcptr ref) {
    char text[160];
    // qtoasc clamps the request to 99 digits after the point, so 110 asks for the longest text it
    // gives. Those 100 significant digits add at most about 5e-100 of relative error, too little
    // to disturb a 1e-95 bound.
    qtoasc(&q, text, 110);
    mpfr_t got, diff;
    // The variadic list ends at a null pointer; the cast matters because a bare 0 would be passed
    // as an int.
    mpfr_inits2(kRefPrec, got, diff, (mpfr_ptr)0);
    mpfr_set_str(got, text, 10, MPFR_RNDN);
    mpfr_sub(diff, got, ref, MPFR_RNDN);
    // A zero reference allows no quotient, so the absolute difference is returned instead.
    if (!mpfr_zero_p(ref)) mpfr_div(diff, diff, ref, MPFR_RNDN);
    const double e = std::fabs(mpfr_get_d(diff, MPFR_RNDN));
    mpfr_clears(got, diff, (mpfr_ptr)0);
    return e;
}

// Kept as decimal text so that the kit and MPFR each read the same number at their own precision.
// The kit's rounding of the argument, at most 2^-336 or 7e-102 relative, grows about 2346 times in
// exp(2345.6789) to 1.7e-98, still inside the bound.
const char* kArgs[] = {"0.7", "-2.25", "13.125", "1e-20", "2345.6789", "-0.001"};

TEST(QAccuracy, RealFunctionsAgainstMpfr) {
    using Kit = void (*)(const QNumber*, QNumber*);
    using Ref = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);
    struct Fn {
        const char* name;
        Kit kit;
        Ref ref;
        bool positiveOnly;
    } fns[] = {{"sin", qsin, mpfr_sin, false},   {"cos", qcos, mpfr_cos, false},
               {"exp", qexp, mpfr_exp, false},   {"log", qlog, mpfr_log, true},
               {"tanh", qtanh, mpfr_tanh, false}, {"sinh", qsinh, mpfr_sinh, false}};
    mpfr_t x, ref;
    mpfr_inits2(kRefPrec, x, ref, (mpfr_ptr)0);
    for (const auto& f : fns) {
        for (const char* a : kArgs) {
            // log has no real value for a negative argument, so the sign is read off the text.
            if (f.positiveOnly && a[0] == '-') continue;
            QNumber q = Qs(a), r;
            f.kit(&q, &r);
            mpfr_set_str(x, a, 10, MPFR_RNDN);
            f.ref(ref, x, MPFR_RNDN);
            EXPECT_LT(RelativeError(r, ref), 1e-95) << f.name << "(" << a << ")";
        }
    }
    // pow with a non-integral exponent.
    for (const char* a : {"0.7", "13.125", "123456.789"}) {
        QNumber q = Qs(a), y = Qs("-2.718281828"), r;
        qpow(&q, &y, &r);
        mpfr_set_str(x, a, 10, MPFR_RNDN);
        mpfr_t yy;
        mpfr_init2(yy, kRefPrec);
        mpfr_set_str(yy, "-2.718281828", 10, MPFR_RNDN);
        mpfr_pow(ref, x, yy, MPFR_RNDN);
        mpfr_clear(yy);
        EXPECT_LT(RelativeError(r, ref), 1e-95) << "pow(" << a << ")";
    }
    mpfr_clears(x, ref, (mpfr_ptr)0);
}

TEST(QAccuracy, ComplexFunctionsAgainstMpc) {
    using Kit = void (*)(const ComplexQ*, ComplexQ*);
    using Ref = int (*)(mpc_ptr, mpc_srcptr, mpc_rnd_t);
    struct Fn {
        const char* name;
        Kit kit;
        Ref ref;
    } fns[] = {{"log", qclog, mpc_log},     {"sin", qcsin, mpc_sin},     {"cos", qccos, mpc_cos},
               {"sinh", qcsinh, mpc_sinh},  {"cosh", qccosh, mpc_cosh},  {"tanh", qctanh, mpc_tanh},
               {"asin", qcasin, mpc_asin},  {"acos", qcacos, mpc_acos},  {"atan", qcatan, mpc_atan},
               {"asinh", qcasinh, mpc_asinh}, {"acosh", qcacosh, mpc_acosh},
               {"atanh", qcatanh, mpc_atanh}};
    // No argument has a zero part, so none falls on the axes, where the branch cuts of these
    // functions run.
    const char* parts[][2] = {{"0.7", "-1.3"}, {"-2.25", "0.5"}, {"3.125", "4.75"}};
    mpc_t x, ref;
    mpc_init2(x, kRefPrec);
    mpc_init2(ref, kRefPrec);
    for (const auto& f : fns) {
        for (const auto& p : parts) {
            ComplexQ z{Qs(p[0]), Qs(p[1])}, r;
            f.kit(&z, &r);
            mpfr_set_str(mpc_realref(x), p[0], 10, MPFR_RNDN);
            mpfr_set_str(mpc_imagref(x), p[1], 10, MPFR_RNDN);
            f.ref(ref, x, MPC_RNDNN);
            // Relative to the modulus, so a small part next to a large one is judged fairly.
            mpfr_t mod;
            mpfr_init2(mod, kRefPrec);
            mpc_abs(mod, ref, MPFR_RNDN);
            const double scale = mpfr_get_d(mod, MPFR_RNDN);
            mpfr_clear(mod);
            // RelativeError divides by the part and the next factor multiplies it back, which
            // leaves |difference| / modulus. For a part of 1e-3 beside a modulus of 1, an absolute
            // error of 1e-99 counts as 1e-99, not 1e-96.
            const double er = RelativeError(r.r, mpc_realref(ref)) *
                              std::fabs(mpfr_get_d(mpc_realref(ref), MPFR_RNDN)) / scale;
            const double ei = RelativeError(r.i, mpc_imagref(ref)) *
                              std::fabs(mpfr_get_d(mpc_imagref(ref), MPFR_RNDN)) / scale;
            EXPECT_LT(er, 1e-95) << f.name << "(" << p[0] << ", " << p[1] << ") re";
            EXPECT_LT(ei, 1e-95) << f.name << "(" << p[0] << ", " << p[1] << ") im";
        }
    }
    mpc_clear(x);
    mpc_clear(ref);
}

TEST(QAccuracy, DecimalInputIsCorrectlyRounded) {
    // Division is correctly rounded, so 1/10 is the 336-bit value nearest to
    // 0.1, and reading "0.1" must give exactly that value.
    QNumber ten = Q(10), one = kQOne, tenth;
    // The divisor comes first: this is one / ten.
    qdiv(&ten, &one, &tenth);
    const QNumber read = Qs("0.1");
    EXPECT_EQ(std::memcmp(&read, &tenth, sizeof read), 0);
}

}  // namespace
