#!/usr/bin/python3
"""The engine's "rate", "nper" and "IRR" over random inputs, each digit the
calculator prints checked against Python's mpmath at 50 digits.

  finance_rates_check.py CALCULATOR SEED COUNT
      makes COUNT expressions from a fixed-seed generator (loans and
      mortgages paid weekly to yearly over 1 to 40 years at 0.5 to 25 % a
      year, some with a balloon, payments at the beginning or the end, for
      "rate" and "nper"; investments with one to twenty later flows, a few of
      them negative, for "IRR"), has CALCULATOR (zorvex-calc) print each at
      20 digits, and prints one line per disagreement and a summary
      "checked N disagreed D"; exits 1 when any disagreed.

The expected values come from the typed decimals read as exact fractions:
the TVM rate as the root of the balance
pv (1+i)^n + pmt (1 + i t) ((1+i)^n - 1)/i + fv, nper as
log((pmt (1 + i t) - fv i) / (pmt (1 + i t) + pv i)) / log(1 + i), and the
internal rate from the real roots v > 0 of sum flow_k v^k (r = 1/v - 1, found
by mpmath's polyroots at 15 digits and polished by Newton's method at 50 digits): the
smallest positive rate, else the negative one nearest 0, the engine's choice.
A loan repaid by one payment at its start balances at every rate: any rate
printed is right. Where no rate or number of periods exists (a payment that
never repays the loan) the calculator must print its error.
A printed value is right when it lies within half a unit of its last digit
of the exact one.
"""
import random
import subprocess
import sys
from decimal import Decimal
from fractions import Fraction

import mpmath

mpmath.mp.dps = 50
ANY_RATE = "any rate"


def mp(text):
    f = Fraction(text)
    return mpmath.mpf(f.numerator) / f.denominator


def text_of(d):
    return format(d.normalize(), "f") if d != d.to_integral() else str(int(d))


def loan(rng):
    ppy = rng.choice([1, 2, 4, 12, 12, 24, 26, 52])
    n = ppy * rng.randint(1, 40)
    rate = Decimal(rng.randint(5000, 250000)).scaleb(-4)
    pv = Decimal(rng.randint(100000, 100000000)).scaleb(-2)
    fv = Decimal(0) if rng.random() < 0.6 else -(pv * Decimal(rng.uniform(0.05, 0.5))).quantize(Decimal("0.01"))
    begin = rng.randint(0, 1)
    i = mp(str(rate)) / (100 * ppy)
    g = (1 + i) ** n
    pmt = -(mp(str(pv)) * g + mp(str(fv))) * i / ((1 + i * begin) * (g - 1))
    pmt = Decimal(mpmath.nstr(pmt, 30, strip_zeros=False)).quantize(Decimal("0.01"))
    return n, rate, pv, pmt, fv, ppy, begin


def balance(i, n, pv, pmt, fv, begin):
    if i == 0:
        return pv + n * pmt + fv
    v = (1 + i) ** (-n)
    return pv + pmt * (1 + i * begin) * (1 - v) / i + fv * v


def expected_rate(n, pmt, pv, fv, ppy, begin, near):
    """The root of the balance next to `near` (the annual rate the payment was
    made from, in %), where the loans here have their only one."""
    f = lambda i: balance(i, n, pv, pmt, fv, begin)
    tiny = mpmath.mpf("1e-25") * (abs(pv) + abs(pmt) + abs(fv))
    if all(abs(f(mpmath.mpf(i))) <= tiny for i in ("1e-9", "0.037", "2")):
        return ANY_RATE  # one payment at the start repays the loan: every rate balances
    try:
        return mpmath.findroot(f, near / (100 * ppy)) * ppy * 100
    except ValueError:
        # A payment rounded to cents far from the exact one moves the root
        # away from the guess: the bracket of every rate the loans here take.
        return mpmath.findroot(f, (mpmath.mpf("1e-9"), mpmath.mpf(10)), solver="anderson") * ppy * 100


def expected_nper(rate, pmt, pv, fv, ppy, begin):
    i = rate / (100 * ppy)
    c = 1 + i * begin
    growth = (pmt * c - fv * i) / (pmt * c + pv * i)
    if growth <= 0:
        return None  # the payment never repays the loan: no number of periods does
    return mpmath.log(growth) / mpmath.log(1 + i)


def expected_irr(flows):
    """sum flows[k] v^k = 0: every root found roughly (polyroots at 15
    digits), the real positive ones polished at 50 by Newton's method."""
    coefficients = [mp(f) for f in flows]
    p = lambda v: mpmath.polyval(list(reversed(coefficients)), v)
    with mpmath.workdps(15):
        roots = mpmath.polyroots(list(reversed(coefficients)), maxsteps=60, extraprec=30, error=False)
    rates = []
    for v in roots:
        if abs(mpmath.im(v)) < mpmath.mpf("1e-15") * (1 + abs(v)) and mpmath.re(v) > 0:
            rates.append(1 / mpmath.findroot(p, mpmath.re(v), verify=False) - 1)
    positive = sorted(r for r in rates if r > 0)
    if positive:
        return positive[0]
    negative = sorted((r for r in rates if r < 0), reverse=True)
    return negative[0] if negative else None


def cases(seed, count):
    rng = random.Random(seed)
    out = []
    for k in range(count):
        kind = k % 3
        if kind < 2:
            n, rate, pv, pmt, fv, ppy, begin = loan(rng)
            args = [mp(str(x)) for x in (n, rate, pv, pmt, fv)]
            if kind == 0:
                text = "rate(%s;%s;%s;%s;%s;%d)" % (n, text_of(pmt), text_of(pv), text_of(fv), ppy, begin)
                out.append((text, expected_rate(args[0], args[3], args[2], args[4], ppy, begin, args[1])))
            else:
                text = "nper(%s;%s;%s;%s;%s;%d)" % (text_of(rate), text_of(pmt), text_of(pv), text_of(fv), ppy, begin)
                out.append((text, expected_nper(args[1], args[3], args[2], args[4], ppy, begin)))
        else:
            outlay = Decimal(rng.randint(1000, 10000000)).scaleb(-2)
            flows = [-outlay]
            for _ in range(rng.randint(1, 20)):
                size = Decimal(rng.randint(1, 10000000)).scaleb(-rng.randint(0, 4))
                flows.append(-size if rng.random() < 0.1 else size)
            text = "IRR(%s)" % ";".join(text_of(f) for f in flows)
            out.append((text, expected_irr([str(f) for f in flows])))
    return out


def right(printed, exact):
    """printed (the calculator's text) lies within half a unit of its last
    digit of exact."""
    try:
        value = Decimal(printed)
    except Exception:
        return False
    digits = value.as_tuple()
    unit = Decimal(1).scaleb(digits.exponent)
    return abs(mp(str(value)) - exact) <= mp(str(unit)) / 2 * (1 + mpmath.mpf("1e-30"))


def main(calculator, seed, count):
    made = cases(seed, count)
    run = subprocess.run([calculator, "--digits", "20"] + [text for text, _ in made], capture_output=True, text=True)
    printed = run.stdout.splitlines()
    if len(printed) != len(made):
        print("the calculator printed %d lines for %d expressions" % (len(printed), len(made)))
        return 1
    disagreed = 0
    for (text, exact), shown in zip(made, printed):
        if exact is ANY_RATE:
            ok = not shown.startswith("error")
        else:
            ok = shown.startswith(("error -12", "error -51")) if exact is None else right(shown, exact)
        if not ok:
            disagreed += 1
            print("%s prints %s, mpmath gives %s" % (text, shown, "no answer" if exact is None
                                                    else mpmath.nstr(exact, 25)))
    print("checked %d disagreed %d" % (len(made), disagreed))
    return 1 if disagreed else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3])))
