// Complex arguments whose parts lie thousands of binary orders apart take a
// cheap route through the kit; its answers must be MPC's own, bit for bit.
// (The gaps here are small enough for MPC to answer directly in a test; the
// cost bound itself is measured in the benchmark and the fuzz replay.)
#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include "qtest_util.h"
#include "work.h"

namespace {

using namespace qlib_detail;

using KitUnary = void (*)(const ComplexQ*, ComplexQ*);
using MpcUnary = int (*)(mpc_ptr, mpc_srcptr, mpc_rnd_t);

// re + i*im with the small part `gap` binary orders below the large one.
ComplexQ farApart(double large, double smallMantissa, long gap, bool smallIsImaginary) {
    mpc_ptr z = scratchc(2);
    mpfr_set_d(mpc_imagref(z), large, MPFR_RNDN);
    mpfr_set_d(mpc_realref(z), smallMantissa, MPFR_RNDN);
    mpfr_mul_2si(mpc_realref(z), mpc_realref(z), mpfr_get_exp(mpc_imagref(z)) - gap, MPFR_RNDN);
    if (smallIsImaginary) mpfr_swap(mpc_realref(z), mpc_imagref(z));
    ComplexQ q;
    storec(z, &q);
    return q;
}

// What MPC gives for the argument, stored as the kit stores it.
ComplexQ direct(MpcUnary f, const ComplexQ& z) {
    mpc_ptr r = scratchc(3);
    f(r, loadc(0, &z), MPC_RNDNN);
    ComplexQ q;
    storec(r, &q);
    return q;
}

bool sameBits(const ComplexQ& a, const ComplexQ& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(FarApartParts, UnaryFunctionsGiveMpcsOwnBits) {
    const struct {
        const char* name;
        KitUnary kit;
        MpcUnary mpc;
    } functions[] = {
        {"log", qclog, mpc_log},       {"sin", qcsin, mpc_sin},       {"cos", qccos, mpc_cos},
        {"sinh", qcsinh, mpc_sinh},    {"cosh", qccosh, mpc_cosh},    {"tanh", qctanh, mpc_tanh},
        {"asin", qcasin, mpc_asin},    {"acos", qcacos, mpc_acos},    {"atan", qcatan, mpc_atan},
        {"asinh", qcasinh, mpc_asinh}, {"acosh", qcacosh, mpc_acosh}, {"atanh", qcatanh, mpc_atanh},
    };
    // Inside and outside the unit circle, on and off the branch cuts, and
    // the branch points themselves (where the cheap route must step aside).
    const double larges[] = {0.84, -0.84, 1.0, -1.0, 1.7, -3.0, 1e-3, 2e5};
    std::mt19937 random(2026);
    std::uniform_real_distribution<double> mantissa(0.5, 1.0);
    for (const auto& f : functions) {
        for (double large : larges) {
            for (bool smallIsImaginary : {false, true}) {
                const double m = mantissa(random) * (random() % 2 ? 1 : -1);
                const long gap = 1030 + static_cast<long>(random() % 150);
                const ComplexQ z = farApart(large, m, gap, smallIsImaginary);
                ComplexQ got;
                f.kit(&z, &got);
                EXPECT_TRUE(sameBits(got, direct(f.mpc, z)))
                    << f.name << " large " << large << (smallIsImaginary ? " +i*" : " *i+")
                    << m << "*2^-" << gap;
            }
        }
    }
}

TEST(FarApartParts, PowersGiveMpcsOwnBitsWithEitherArgumentFarApart) {
    const ComplexQ plain[] = {C(0.5, 0), C(2, 0), C(2, 3), C(-1.5, 0.25), C(-3, 0.5)};
    const ComplexQ uneven[] = {farApart(0.84, 0.7, 1300, false), farApart(1.0, -0.6, 1200, true),
                               farApart(-3.0, 0.9, 1500, true), farApart(1.0, 0.8, 1250, false)};
    auto directPow = [](const ComplexQ& a, const ComplexQ& b) {
        mpc_ptr r = scratchc(3);
        mpc_pow(r, loadc(0, &a), loadc(1, &b), MPC_RNDNN);
        ComplexQ q;
        storec(r, &q);
        return q;
    };
    auto check = [&](const ComplexQ& a, const ComplexQ& b, const char* what, int i, int j) {
        ComplexQ got;
        qcpow(&a, &b, &got);
        EXPECT_TRUE(sameBits(got, directPow(a, b))) << what << " " << i << " " << j;
    };
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 5; ++j) {
            check(uneven[i], plain[j], "uneven base", i, j);
            check(plain[j], uneven[i], "uneven power", i, j);
        }
        for (int j = 0; j < 4; ++j) check(uneven[i], uneven[j], "both uneven", i, j);
    }
}

}  // namespace
