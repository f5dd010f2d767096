// The number kit against the same operations done directly in MPFR at 336 bits.
// Each pair is named Kit/<op> and Mpfr/<op>; their ratio is the kit's overhead.
#include <benchmark/benchmark.h>
#include <mpfr.h>

#include "qlib/qlib.h"

namespace {

// Times the number kit's arithmetic, functions, text output and complex product beside direct MPFR
// calls. The operands are parsed before the timed loops, and one template per argument count wraps
// each function, so a pair differs in little but the call itself. The complex functions with
// far-apart parts have no MPFR partner; for qcasinh, a run with parts of similar size serves as
// the yardstick.
QNumber FromText(const char* t) {
    QNumber q;
    asctoq(t, &q);
    return q;
}

// Holds the kit's precision, and a and b have the same digits as kA and kB. It owns the MPFR
// storage, so pass it by reference: a copy would clear the same memory twice.
struct RawOperands {
    mpfr_t a, b, c, d, r1, r2;
    RawOperands() {
        // The list is variadic and ends at a null mpfr_ptr; the cast matters, since a bare 0 would
        // be passed as an int.
        mpfr_inits2(kQSignificandBits, a, b, c, d, r1, r2, (mpfr_ptr)0);
        mpfr_set_str(a, "1.2345678901234567890123456789", 10, MPFR_RNDN);
        mpfr_set_str(b, "0.98765432109876543210987654321", 10, MPFR_RNDN);
        mpfr_set_str(c, "-3.14159", 10, MPFR_RNDN);
        mpfr_set_str(d, "2.71828", 10, MPFR_RNDN);
    }
    ~RawOperands() { mpfr_clears(a, b, c, d, r1, r2, (mpfr_ptr)0); }
};

const QNumber kA = FromText("1.2345678901234567890123456789");
const QNumber kB = FromText("0.98765432109876543210987654321");

using KitBinary = void (*)(const QNumber*, const QNumber*, QNumber*);
using KitUnary = void (*)(const QNumber*, QNumber*);
using RawBinary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);
using RawUnary = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

template <KitBinary F>
void KitBin(benchmark::State& state) {
    QNumber c;
    for (auto _ : state) {
        F(&kA, &kB, &c);
        benchmark::DoNotOptimize(c);
    }
}
template <RawBinary F>
void RawBin(benchmark::State& state) {
    RawOperands o;
    for (auto _ : state) {
        F(o.r1, o.a, o.b, MPFR_RNDN);
        // Touching one limb of the result is enough to keep it in use; MPFR puts the target first,
        // where the kit puts it last.
        benchmark::DoNotOptimize(o.r1->_mpfr_d[0]);
    }
}
template <KitUnary F>
void KitUn(benchmark::State& state) {
    QNumber c;
    for (auto _ : state) {
        F(&kA, &c);
        benchmark::DoNotOptimize(c);
    }
}
template <RawUnary F>
void RawUn(benchmark::State& state) {
    RawOperands o;
    for (auto _ : state) {
        F(o.r1, o.a, MPFR_RNDN);
        benchmark::DoNotOptimize(o.r1->_mpfr_d[0]);
    }
}

void KitToAsc(benchmark::State& state) {
    char buf[128];
    for (auto _ : state) {
        qtoasc(&kA, buf, 32);
        benchmark::DoNotOptimize(buf);
    }
}
void RawToAsc(benchmark::State& state) {
    RawOperands o;
    char buf[128];
    mpfr_exp_t e;
    for (auto _ : state) {
        // Asks for 33 significant digits, written without a point: 1.2345… gives "12345…" with e =
        // 1, meaning 0.12345… × 10^1. MPFR needs 35 bytes for this, with the sign and the end
        // mark.
        mpfr_get_str(buf, &e, 10, 33, o.a, MPFR_RNDN);
        benchmark::DoNotOptimize(buf);
    }
}

void KitCmul(benchmark::State& state) {
    const ComplexQ a{kA, kB};
    const ComplexQ b{kB, kA};
    ComplexQ c;
    for (auto _ : state) {
        qcmul(&a, &b, &c);
        benchmark::DoNotOptimize(c);
    }
}
void RawCmul(benchmark::State& state) {
    RawOperands o;  // (a + bi)(c + di)
    for (auto _ : state) {
        // Real part ac − bd, about −6.56, then imaginary part ad + bc, about 0.25; each is rounded
        // once, at the end.
        mpfr_fmms(o.r1, o.a, o.c, o.b, o.d, MPFR_RNDN);
        mpfr_fmma(o.r2, o.a, o.d, o.b, o.c, MPFR_RNDN);
        benchmark::DoNotOptimize(o.r1->_mpfr_d[0]);
        benchmark::DoNotOptimize(o.r2->_mpfr_d[0]);
    }
}

// Complex functions where one part lies far below the other (near 2^-16128
// beside 0.84): the cost must not grow with the gap.
template <void (*F)(const ComplexQ*, ComplexQ*), bool SmallIsImaginary>
void KitFarApart(benchmark::State& state) {
    // The parts lie about 16128 bits apart, 48 times the 336-bit significand, so a precision
    // widened to span the gap would show at once in the time.
    const QNumber small = FromText("1.3e-4855"), large = FromText("0.84");
    const ComplexQ z = SmallIsImaginary ? ComplexQ{large, small} : ComplexQ{small, large};
    ComplexQ c;
    for (auto _ : state) {
        F(&z, &c);
        benchmark::DoNotOptimize(c);
    }
}

template <void (*F)(const ComplexQ*, ComplexQ*)>
void KitNearby(benchmark::State& state) {
    // The parts differ by a factor of 2.8, under two bits, so this is the cost without a gap.
    const ComplexQ z{FromText("0.3"), FromText("0.84")};
    ComplexQ c;
    for (auto _ : state) {
        F(&z, &c);
        benchmark::DoNotOptimize(c);
    }
}

void KitFarApartPow(benchmark::State& state) {
    // The square is about 1 + 2.6e-4855i. With a real part of exactly 1, the logarithm of the
    // modulus is only about 8.5e-9711, far below even the small part.
    const ComplexQ z{FromText("1"), FromText("1.3e-4855")};
    const ComplexQ two{FromText("2"), kQZero};
    ComplexQ c;
    for (auto _ : state) {
        qcpow(&z, &two, &c);
        benchmark::DoNotOptimize(c);
    }
}

}  // namespace

BENCHMARK(KitFarApart<qcasinh, false>)->Name("Kit/qcasinh/far-apart")->Unit(benchmark::kMillisecond);
BENCHMARK(KitNearby<qcasinh>)->Name("Kit/qcasinh/nearby")->Unit(benchmark::kMillisecond);
BENCHMARK(KitFarApart<qcasin, true>)->Name("Kit/qcasin/far-apart")->Unit(benchmark::kMillisecond);
BENCHMARK(KitFarApart<qcacos, true>)->Name("Kit/qcacos/far-apart")->Unit(benchmark::kMillisecond);
BENCHMARK(KitFarApart<qclog, false>)->Name("Kit/qclog/far-apart")->Unit(benchmark::kMillisecond);
BENCHMARK(KitFarApartPow)->Name("Kit/qcpow/far-apart")->Unit(benchmark::kMillisecond);
// Both halves of a pair share the name after the slash, so a filter on "qadd" runs the two
// together.
BENCHMARK(KitBin<qadd>)->Name("Kit/qadd");
BENCHMARK(RawBin<mpfr_add>)->Name("Mpfr/qadd");
BENCHMARK(KitBin<qmul>)->Name("Kit/qmul");
BENCHMARK(RawBin<mpfr_mul>)->Name("Mpfr/qmul");
BENCHMARK(KitBin<qdiv>)->Name("Kit/qdiv");
BENCHMARK(RawBin<mpfr_div>)->Name("Mpfr/qdiv");
BENCHMARK(KitUn<qsin>)->Name("Kit/qsin");
BENCHMARK(RawUn<mpfr_sin>)->Name("Mpfr/qsin");
BENCHMARK(KitUn<qexp>)->Name("Kit/qexp");
BENCHMARK(RawUn<mpfr_exp>)->Name("Mpfr/qexp");
BENCHMARK(KitUn<qlog>)->Name("Kit/qlog");
BENCHMARK(RawUn<mpfr_log>)->Name("Mpfr/qlog");
BENCHMARK(KitToAsc)->Name("Kit/qtoasc");
BENCHMARK(RawToAsc)->Name("Mpfr/qtoasc");
BENCHMARK(KitCmul)->Name("Kit/qcmul");
BENCHMARK(RawCmul)->Name("Mpfr/qcmul");
