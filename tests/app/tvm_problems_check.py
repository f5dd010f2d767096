#!/usr/bin/python3
"""Random time-value-of-money problems for the finance page's TVM form, and
the check of what the form shows, against Python's mpmath at 50 digits and
numpy-financial's definitions.

  tvm_problems_check.py generate SEED COUNT
      prints COUNT problems, one a line:
          TARGET TIMING NPER RATE PV PMT FV PPY
      TARGET is the box solved for (NPER, RATE, PV, PMT or FV), TIMING
      "begin" or "end" (when payments fall in each period); the other values
      are the decimal texts to type in their boxes ("?" for the target's).
      Loans and mortgages of 1 to 40 years, paid weekly to yearly, at 0.5 to
      25 % a year, some with a balloon left at the end; their payment is the
      exact one rounded to cents, as a lender quotes it. Each ten problems
      solve for each quantity with payments at the end, then at the
      beginning, save that every tenth problem from the eighth on is a loan
      at 0 % solved for PV, PMT or FV in turn (the form's own rule there:
      the flows simply add up), always with a balloon left at the end, so
      that the future value's part of the sum shows (a sign turned there
      is no error a loan without a balloon can show).

  tvm_problems_check.py check
      reads lines "PROBLEM<TAB>SHOWN" on standard input (SHOWN: the target's
      box as the form shows it, group separators allowed) and prints one line
      per disagreement, the count of each branch (each target, "zero-rate",
      and "zero-rate balloon" for those at 0 % whose future value is given
      and not 0; "EMPTY" after one no problem reached) and a summary
      "checked N disagreed D"; exits 1 when any disagreed or a branch is
      empty.

The form rounds the rate it reads to 4 decimals and the other inputs to 2,
and shows its answer rounded half away from zero: NPER to whole periods
(written with two decimals), RATE to 3 decimals, the amounts to 2, and
never "-0.00". The
expected text is the exact answer from the typed decimals (as fractions,
worked by mpmath at 50 digits) so rounded; an answer within 1e-9 of a
rounding tie may be shown either way. numpy-financial's formulas (nper, pv,
pmt, fv and rate's Newton iteration, written out here from its published
definitions, in doubles as it computes) must agree with the shown value to
within half a unit of its last place (and 1e-6 of the value); where its
Newton iteration finds no rate above -100 % a period (from its own guess of
10 % a period, nor from 10 % a year) the form is held to mpmath alone. A
loan repaid by one payment at its start balances at every rate: any rate
shown is right (the line is printed, not counted as a disagreement).
"""
import math
import random
import sys
from decimal import ROUND_HALF_UP, Decimal
from fractions import Fraction

import mpmath

import checker_report

mpmath.mp.dps = 50

TARGETS = ["NPER", "RATE", "PV", "PMT", "FV"]
PLACES = {"NPER": 0, "RATE": 3, "PV": 2, "PMT": 2, "FV": 2}
PAYMENTS_A_YEAR = [1, 2, 4, 12, 12, 12, 24, 26, 52]
ANY_RATE = "any rate"
ZERO_RATE_TARGETS = ["PV", "PMT", "FV"]
BRANCHES = TARGETS + ["zero-rate", "zero-rate balloon"]


def mp(text):
    return mpmath.mpf(Fraction(text).numerator) / Fraction(text).denominator


def balance(i, n, pv, pmt, fv, begin):
    """pv (1+i)^n + pmt (1 + i begin) ((1+i)^n - 1)/i + fv, discounted by (1+i)^n."""
    if i == 0:
        return pv + n * pmt + fv
    v = (1 + i) ** (-n)
    return pv + pmt * (1 + i * begin) * (1 - v) / i + fv * v


def exact_answer(target, n, rate, pv, pmt, fv, ppy, begin):
    """The target from the other values (mpmath numbers; rate annual in %)."""
    i = rate / (100 * ppy) if rate is not None else None
    if target == "RATE":
        # The loans here have one sign change in their flows: one rate. Newton
        # from a bracket's midpoint, then the annual rate.
        f = lambda x: balance(x, n, pv, pmt, fv, begin)
        lo, hi = mpmath.mpf("1e-12"), mpmath.mpf(10)
        tiny = mpmath.mpf("1e-25") * (abs(pv) + abs(pmt) + abs(fv))
        if abs(f(lo)) <= tiny and abs(f(hi)) <= tiny and abs(f(mpmath.mpf("0.037"))) <= tiny:
            return ANY_RATE  # one payment at the start repays the loan: every rate balances
        if f(lo) * f(hi) > 0:
            return None
        root = mpmath.findroot(f, (lo, hi), solver="anderson")
        return root * ppy * 100
    if i == 0:
        # No interest: the flows add up to nothing.
        if target == "NPER":
            return -(pv + fv) / pmt
        if target == "PV":
            return -(fv + pmt * n)
        if target == "PMT":
            return -(pv + fv) / n
        return -(pv + pmt * n)
    c = 1 + i * begin
    g = (1 + i) ** n if n is not None else None
    if target == "NPER":
        return mpmath.log((pmt * c - fv * i) / (pmt * c + pv * i)) / mpmath.log(1 + i)
    if target == "PV":
        return -(fv + pmt * c * (g - 1) / i) / g
    if target == "PMT":
        return -(pv * g + fv) * i / (c * (g - 1))
    return -(pv * g + pmt * c * (g - 1) / i)


# numpy-financial's functions, from their published definitions (when = 1 for
# payments at the beginning), in doubles.
def npf_fv(rate, nper, pmt, pv, when):
    temp = (1 + rate) ** nper
    fact = nper if rate == 0 else (1 + rate * when) * (temp - 1) / rate
    return -(pv * temp + pmt * fact)


def npf_pmt(rate, nper, pv, fv, when):
    temp = (1 + rate) ** nper
    fact = nper if rate == 0 else (1 + rate * when) * (temp - 1) / rate
    return -(fv + pv * temp) / fact


def npf_pv(rate, nper, pmt, fv, when):
    temp = (1 + rate) ** nper
    fact = nper if rate == 0 else (1 + rate * when) * (temp - 1) / rate
    return -(fv + pmt * fact) / temp


def npf_nper(rate, pmt, pv, fv, when):
    if rate == 0:
        return -(fv + pv) / pmt
    z = pmt * (1 + rate * when) / rate
    return math.log((-fv + z) / (pv + z)) / math.log(1 + rate)


def npf_rate(nper, pmt, pv, fv, when, guess=0.1, tol=1e-6, maxiter=100):
    """Newton's iteration as numpy-financial runs it; None when it does not settle."""
    def g_div_gp(r):
        t1 = (r + 1) ** nper
        t2 = (r + 1) ** (nper - 1)
        g = fv + t1 * pv + pmt * (t1 - 1) * (r * when + 1) / r
        gp = (nper * t2 * pv - pmt * (t1 - 1) * (r * when + 1) / (r ** 2)
              + nper * pmt * t2 * (r * when + 1) / r + pmt * (t1 - 1) * when / r)
        return g / gp

    rn = guess
    for _ in range(maxiter):
        try:
            rnp1 = rn - g_div_gp(rn)
        except (ZeroDivisionError, OverflowError, ValueError):
            return None
        if abs(rnp1 - rn) < tol:
            return rnp1
        rn = rnp1
    return None


def npf_answer(target, n, rate, pv, pmt, fv, ppy, begin):
    i = rate / (100 * ppy) if rate is not None else None
    try:
        if target == "NPER":
            return npf_nper(i, pmt, pv, fv, begin)
        if target == "PV":
            return npf_pv(i, n, pmt, fv, begin)
        if target == "PMT":
            return npf_pmt(i, n, pv, fv, begin)
        if target == "FV":
            return npf_fv(i, n, pmt, pv, begin)
        # Newton may leave for the spurious root at -100 % a period (where a
        # payment at the beginning is worth nothing): numpy-financial's own
        # guess first, then one a period's share of it.
        for guess in (0.1, 0.1 / ppy):
            r = npf_rate(n, pmt, pv, fv, begin, guess=guess)
            if r is not None and r > -1 + 1e-9:
                return r * ppy * 100
        return None
    except (ZeroDivisionError, OverflowError, ValueError):
        return None


def cents(value):
    return Decimal(str(value)).quantize(Decimal("0.01"), rounding=ROUND_HALF_UP)


def generate(seed, count):
    rng = random.Random(seed)
    for k in range(count):
        kind = rng.choice(["loan", "mortgage", "balloon"])
        if kind == "mortgage":
            ppy, years = rng.choice([12, 12, 26, 52, 24]), rng.randint(10, 40)
            pv = Decimal(rng.randint(50, 2000) * 1000)
        else:
            ppy, years = rng.choice(PAYMENTS_A_YEAR), rng.randint(1, 40)
            pv = Decimal(rng.randint(100000, 100000000)).scaleb(-2)
        n = ppy * years
        rate = format(Decimal(rng.randint(5000, 250000)).scaleb(-4).normalize(), "f")
        fv = Decimal(0)
        if kind == "balloon":
            fv = -cents(pv * Decimal(rng.uniform(0.05, 0.5)))
        # Every quantity with either timing in each ten problems.
        target, begin = TARGETS[k % 5], (k // 5) % 2 == 1
        if k % 10 == 7:
            rate, target = "0", ZERO_RATE_TARGETS[(k // 10) % len(ZERO_RATE_TARGETS)]
            if fv == 0:
                fv = -cents(pv * Decimal(rng.uniform(0.05, 0.5)))
        i = mp(rate) / (100 * ppy)
        g = (1 + i) ** n
        c = 1 + i * int(begin)
        exact_pmt = -(mp(str(pv)) + mp(str(fv))) / n if i == 0 else -(mp(str(pv)) * g + mp(str(fv))) * i / (c * (g - 1))
        pmt = cents(mpmath.nstr(exact_pmt, 30, strip_zeros=False))
        values = {"NPER": str(n), "RATE": rate, "PV": str(pv), "PMT": str(pmt), "FV": str(fv)}
        values[target] = "?"
        print(target, "begin" if begin else "end", values["NPER"], values["RATE"], values["PV"], values["PMT"],
              values["FV"], ppy)


def rounded_text(value, places):
    """value rounded half away from zero to `places`, written with two decimals
    for whole periods, as the form writes it."""
    d = Decimal(mpmath.nstr(value, 40, strip_zeros=False, min_fixed=-1e9, max_fixed=1e9))
    q = d.quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP)
    shown_places = 2 if places == 0 else places
    text = format(q.quantize(Decimal(1).scaleb(-shown_places)), "f")
    return text[1:] if text.startswith("-") and not q else text  # never "-0.00"


def near_tie(value, places):
    scaled = abs(value) * mpmath.mpf(10) ** places
    return abs(scaled - mpmath.floor(scaled) - mpmath.mpf("0.5")) < mpmath.mpf("1e-9")


def check(lines):
    checked = disagreed = numpy_silent = 0
    counts = {name: 0 for name in BRANCHES}
    for line in lines:
        line = line.rstrip("\n")
        if not line:
            continue
        problem, _, shown = line.partition("\t")
        parts = problem.split()
        target, timing = parts[0], parts[1]
        begin = 1 if timing == "begin" else 0
        ppy = int(parts[7])
        texts = dict(zip(["NPER", "RATE", "PV", "PMT", "FV"], parts[2:7]))
        # The form's own rounding of what it reads.
        typed = {}
        for name, text in texts.items():
            if text == "?":
                typed[name] = None
                continue
            typed[name] = str(Decimal(text).quantize(Decimal("0.0001" if name == "RATE" else "0.01"),
                                                     rounding=ROUND_HALF_UP))
        args = [mp(typed[k]) if typed[k] is not None else None for k in ["NPER", "RATE", "PV", "PMT", "FV"]]
        checked += 1
        counts[target] += 1
        if texts["RATE"] != "?" and Decimal(texts["RATE"]) == 0:
            counts["zero-rate"] += 1
            if texts["FV"] != "?" and Decimal(texts["FV"]) != 0:
                counts["zero-rate balloon"] += 1
        exact = exact_answer(target, args[0], args[1], args[2], args[3], args[4], mpmath.mpf(ppy), begin)
        shown_plain = shown.replace(",", "")
        problems = []
        if exact == ANY_RATE:
            print("%s shows %s: every rate balances it" % (problem, shown))
            continue
        if exact is None:
            problems.append("mpmath finds no answer")
        else:
            want = rounded_text(exact, PLACES[target])
            if shown_plain != want and not near_tie(exact, PLACES[target]):
                problems.append("mpmath gives %s (%s)" % (want, mpmath.nstr(exact, 20)))
        floats = [float(typed[k]) if typed[k] is not None else None for k in ["NPER", "RATE", "PV", "PMT", "FV"]]
        theirs = npf_answer(target, floats[0], floats[1], floats[2], floats[3], floats[4], float(ppy), begin)
        if theirs is None:
            numpy_silent += 1
        else:
            try:
                value = float(shown_plain)
            except ValueError:
                value = float("nan")
            half = 0.5 * 10.0 ** -PLACES[target]
            if not abs(value - theirs) <= half + 1e-6 * abs(theirs):
                problems.append("numpy-financial gives %.10g" % theirs)
        if problems:
            disagreed += 1
            print("%s shows %s: %s" % (problem, shown, "; ".join(problems)))
    ok = checker_report.close(counts, BRANCHES, checked, disagreed,
                              "(numpy-financial found no rate for %d)" % numpy_silent)
    return 0 if ok else 1


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "generate":
        generate(int(sys.argv[2]), int(sys.argv[3]))
    elif len(sys.argv) == 2 and sys.argv[1] == "check":
        sys.exit(check(sys.stdin))
    else:
        sys.exit(__doc__)
