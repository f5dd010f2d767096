#include "equation/real_roots.h"

#include <algorithm>
#include <utility>

#include "equation/exact_numbers.h"

namespace equation {

namespace {

// Coefficients from the constant up: p[k] belongs to x^k; no zero on top.
using Polynomial = std::vector<mpq_class>;

void Trim(Polynomial& p) {
    while (!p.empty() && p.back() == 0) p.pop_back();
}

int Degree(const Polynomial& p) { return static_cast<int>(p.size()) - 1; }

Polynomial Derivative(const Polynomial& p) {
    Polynomial d;
    for (size_t k = 1; k < p.size(); ++k) d.push_back(p[k] * static_cast<long>(k));
    Trim(d);
    return d;
}

Polynomial Subtract(Polynomial a, const Polynomial& b) {
    if (a.size() < b.size()) a.resize(b.size());
    for (size_t k = 0; k < b.size(); ++k) a[k] -= b[k];
    Trim(a);
    return a;
}

// a = quotient * b + remainder, b not zero.
void Divide(const Polynomial& a, const Polynomial& b, Polynomial* quotient, Polynomial* remainder) {
    Polynomial r = a;
    Polynomial q(a.size() >= b.size() ? a.size() - b.size() + 1 : 0);
    while (!r.empty() && r.size() >= b.size()) {
        const size_t shift = r.size() - b.size();
        const mpq_class factor = r.back() / b.back();
        q[shift] = factor;
        for (size_t k = 0; k < b.size(); ++k) r[shift + k] -= factor * b[k];
        r.pop_back();  // its top is zero now
        Trim(r);
    }
    Trim(q);
    if (quotient != nullptr) *quotient = q;
    if (remainder != nullptr) *remainder = r;
}

Polynomial Quotient(const Polynomial& a, const Polynomial& b) {
    Polynomial q;
    Divide(a, b, &q, nullptr);
    return q;
}

// The greatest common divisor, monic.
Polynomial Gcd(Polynomial a, Polynomial b) {
    while (!b.empty()) {
        Polynomial r;
        Divide(a, b, nullptr, &r);
        a = std::move(b);
        b = std::move(r);
    }
    const mpq_class top = a.back();
    for (mpq_class& c : a) c /= top;
    return a;
}

// Yun's square-free factorisation: the factors whose roots have
// multiplicity 1, 2, ... (constants where there are none).
std::vector<Polynomial> SquareFreeFactors(const Polynomial& f) {
    std::vector<Polynomial> factors;
    const Polynomial derivative = Derivative(f);
    const Polynomial common = Gcd(f, derivative);
    Polynomial b = Quotient(f, common);
    Polynomial d = Subtract(Quotient(derivative, common), Derivative(b));
    while (Degree(b) > 0) {
        const Polynomial a = Gcd(b, d);
        b = Quotient(b, a);
        d = Subtract(Quotient(d, a), Derivative(b));
        factors.push_back(a);
    }
    return factors;
}

int Sign(const Polynomial& p, const mpq_class& x) {
    mpq_class value = 0;
    for (size_t k = p.size(); k-- > 0;) value = value * x + p[k];
    return sgn(value);
}

// p(-x).
Polynomial Mirrored(Polynomial p) {
    for (size_t k = 1; k < p.size(); k += 2) p[k] = -p[k];
    return p;
}

// Sturm's sequence of a square-free p: p, p', then the negated remainders.
std::vector<Polynomial> SturmSequence(const Polynomial& p) {
    std::vector<Polynomial> sequence{p, Derivative(p)};
    while (!sequence.back().empty() && Degree(sequence.back()) > 0) {
        Polynomial r;
        Divide(sequence[sequence.size() - 2], sequence.back(), nullptr, &r);
        for (mpq_class& c : r) c = -c;
        sequence.push_back(r);
    }
    if (sequence.back().empty()) sequence.pop_back();
    return sequence;
}

// Sign changes along the sequence at x, zeros skipped.
int SignChanges(const std::vector<Polynomial>& sequence, const mpq_class& x) {
    int changes = 0;
    int last = 0;
    for (const Polynomial& p : sequence) {
        const int s = Sign(p, x);
        if (s == 0) continue;
        if (last != 0 && s != last) ++changes;
        last = s;
    }
    return changes;
}

// floor(log2(x)) of x > 0, to within one.
long RoughLog2(const mpq_class& x) {
    return static_cast<long>(mpz_sizeinbase(x.get_num_mpz_t(), 2)) -
           static_cast<long>(mpz_sizeinbase(x.get_den_mpz_t(), 2));
}

// A point strictly between 0 < lo < hi: a power of two halfway in
// exponent while the interval spans more than a factor of four (so that
// roots from 1e-30 to 1e30 are reached in a few steps), else the middle.
mpq_class Split(const mpq_class& lo, const mpq_class& hi) {
    if (hi > lo * 4) {
        const long exponent = (RoughLog2(lo) + RoughLog2(hi)) / 2;
        mpq_class c = 1;
        if (exponent >= 0)
            c = mpq_class(mpz_class(1) << static_cast<mp_bitcnt_t>(exponent));
        else
            c = mpq_class(mpz_class(1), mpz_class(1) << static_cast<mp_bitcnt_t>(-exponent));
        if (lo < c && c < hi) return c;
    }
    mpq_class middle = (lo + hi) / 2;
    middle.canonicalize();
    return middle;
}

// Half a unit in the last place shown for numbers of x's size.
mpq_class HalfUnit(const mpq_class& x) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(ShownPlaces(x)));
    return mpq_class(mpz_class(1), power * 2);
}

// The shown value of the one root of the square-free p in (lo, hi), where
// 0 < lo < hi and p changes sign between them. Narrowed until both ends
// show alike; an end that shows otherwise is first cut at the point where
// the shown value changes, so that a root exactly there is found exactly.
mpq_class ShownRootBetween(const Polynomial& p, mpq_class lo, mpq_class hi) {
    const int signLow = Sign(p, lo);
    for (;;) {
        const mpq_class shownLow = ShownValue(lo);
        if (shownLow == ShownValue(hi)) return shownLow;
        const mpq_class change = shownLow + HalfUnit(lo);
        const int signChange = Sign(p, change);
        if (signChange == 0) return ShownValue(change);
        if (signChange != signLow) return shownLow;
        lo = change;
        const mpq_class c = Split(lo, hi);
        const int signC = Sign(p, c);
        if (signC == 0) return ShownValue(c);
        (signC == signLow ? lo : hi) = c;
    }
}

// The positive roots of the square-free p with p(0) != 0, ascending, as
// shown values.
std::vector<mpq_class> ShownPositiveRoots(const Polynomial& p) {
    // Cauchy's bounds: every root has lowest <= |x| < highest.
    mpq_class largestUpper = 0;
    mpq_class largestLower = 0;
    for (size_t k = 0; k + 1 < p.size(); ++k) largestUpper = std::max(largestUpper, mpq_class(abs(p[k] / p.back())));
    for (size_t k = 1; k < p.size(); ++k) largestLower = std::max(largestLower, mpq_class(abs(p[k] / p[0])));
    const mpq_class highest = largestUpper + 1;
    const mpq_class lowest = 1 / (largestLower + 1);

    const std::vector<Polynomial> sturm = SturmSequence(p);
    std::vector<mpq_class> roots;
    // Intervals (lo, hi] with their sign changes, lowest first.
    struct Interval {
        mpq_class lo, hi;
        int changesLo, changesHi;
    };
    std::vector<Interval> pending;
    const mpq_class start = lowest / 2;
    pending.push_back({start, highest, SignChanges(sturm, start), SignChanges(sturm, highest)});
    while (!pending.empty()) {
        Interval interval = pending.back();
        pending.pop_back();
        const int count = interval.changesLo - interval.changesHi;
        if (count <= 0) continue;
        if (count == 1) {
            roots.push_back(ShownRootBetween(p, interval.lo, interval.hi));
            continue;
        }
        // A root is no place to cut: then one of the points k/(n+2) of the
        // way along, which n roots cannot all hit.
        mpq_class c = Split(interval.lo, interval.hi);
        for (long k = 1; Sign(p, c) == 0; ++k) {
            c = interval.lo + (interval.hi - interval.lo) * mpq_class(k, Degree(p) + 2);
            c.canonicalize();
        }
        const int changesC = SignChanges(sturm, c);
        // The upper half goes first so that the lower one is taken next.
        pending.push_back({c, interval.hi, changesC, interval.changesHi});
        pending.push_back({interval.lo, c, interval.changesLo, changesC});
    }
    return roots;
}

}  // namespace

std::vector<ShownRoot> RealRoots(const std::vector<mpq_class>& coefficients) {
    Polynomial p(coefficients.rbegin(), coefficients.rend());
    Trim(p);
    std::vector<mpq_class> shown;
    // Roots at zero, one for each zero coefficient at the bottom.
    size_t zeros = 0;
    while (zeros < p.size() && p[zeros] == 0) ++zeros;
    shown.assign(zeros, mpq_class(0));
    p.erase(p.begin(), p.begin() + static_cast<long>(zeros));
    if (Degree(p) > 0) {
        const std::vector<Polynomial> factors = SquareFreeFactors(p);
        for (size_t k = 0; k < factors.size(); ++k) {
            if (Degree(factors[k]) <= 0) continue;
            const size_t multiplicity = k + 1;
            for (const mpq_class& root : ShownPositiveRoots(factors[k])) shown.insert(shown.end(), multiplicity, root);
            for (const mpq_class& root : ShownPositiveRoots(Mirrored(factors[k])))
                shown.insert(shown.end(), multiplicity, mpq_class(-root));
        }
    }
    std::sort(shown.begin(), shown.end());
    std::vector<ShownRoot> roots;
    for (const mpq_class& value : shown) {
        // ShownDecimal of a shown value writes the same digits again.
        roots.push_back({DecimalText(value, value == 0 ? 0 : ShownPlaces(abs(value))), value.get_d()});
    }
    return roots;
}

std::vector<std::vector<mpq_class>> SquareFreeParts(const std::vector<mpq_class>& coefficients) {
    Polynomial p(coefficients.rbegin(), coefficients.rend());
    Trim(p);
    std::vector<std::vector<mpq_class>> parts;
    if (Degree(p) <= 0) return parts;
    for (const Polynomial& factor : SquareFreeFactors(p)) parts.emplace_back(factor.rbegin(), factor.rend());
    return parts;
}

}  // namespace equation
