#!/usr/bin/python3
"""Key sequences for the finance page's expression line, and the check of
what its result line shows after them, against the textbook time-value-of-
money formulas worked out by mpmath at 50 digits.

  finance_keys_check.py generate SEED COUNT LABELS
      LABELS is a file of the labels the page's pad shows, one a line (its
      face and its second face, as the dump names them). Prints COUNT cases,
      one a line: "finance STR<TAB>BRANCHES<TAB>KEYS", the line format of
      key_sequences_check.py: a key word of one character is typed ("="
      too, as the window delivers it), any other word is the pad's key with
      that label. Each case
      starts on a cleared line (AC) and ends with a typed "=". The finance keys
      are taken from LABELS: a key of the model the pad does not show is an
      error.

  finance_keys_check.py check
      reads lines "CASE<TAB>shown" (shown: the result line without its
      "= ") and prints one line per disagreement, the count of each branch
      ("EMPTY" after one no case reached) and "checked N disagreed D"; exits
      1 when any disagreed or a branch is empty.

The model. A finance key opens its call; the arguments are typed, parted by
";", and ")" closes it; the sign key opens a bracket with a minus, so
"(−) 2608.04 )" is -2608.04. With the rate in percent a year, P/Y payments a
year, i = RATE / (P/Y x 100) the rate a period, n periods, b = 1 for
payments at the beginning of each period (a timing argument other than 0)
and 0 at the end (0, or no timing argument), the money paid and received
balances:

    PV (1 + i)^n + PMT (1 + i b) ((1 + i)^n - 1) / i + FV = 0

and each call gives the one value it names from the others (argument
orders: pv(rate; nper; pmt; fv; p/y; type), fv(rate; nper; pmt; pv; p/y;
type), pmt(rate; nper; pv; fv; p/y; type), nper(rate; pmt; pv; fv; p/y;
type), rate(nper; pmt; pv; fv; p/y; type), the rate in percent a year).
At a rate of 0 the flows simply add up: PV + n PMT + FV = 0. For a whole n
pv, fv and pmt are exact fractions of the typed decimals (a balance that
cancels is 0); nper is worked by mpmath's logarithms and rate is the root
above 0 (up to 500 % a period), closed in on by halving at 50 digits. An argument
may be an expression (12*30 periods), and a call may stand in an
expression (fv(...)*2, 100+pv(...)), worked out as arithmetic does.
"""
import random
import sys
from fractions import Fraction

import mpmath
from mpmath import mpf

import checker_report
from key_sequences_check import agrees

mpmath.mp.dps = 50

# The pad's finance keys the model knows: label, the call's name.
CALLS = {"FV": "fv", "PV": "pv", "PMT": "pmt", "NPER": "nper", "RATE": "rate"}
ORDER = {
    "pv": ("rate", "nper", "pmt", "fv"),
    "fv": ("rate", "nper", "pmt", "pv"),
    "pmt": ("rate", "nper", "pv", "fv"),
    "nper": ("rate", "pmt", "pv", "fv"),
    "rate": ("nper", "pmt", "pv", "fv"),
}
TIMINGS = ("payments at the end", "payments at the beginning", "timing left out")
BRANCHES = tuple("key " + label for label in sorted(CALLS)) + TIMINGS + (
    "zero rate", "expression argument", "call inside an expression", "sign key", "balloon")


def balance(i, n, pv, pmt, fv, b):
    if i == 0:
        return pv + n * pmt + fv
    g = (1 + i) ** n
    return pv * g + pmt * (1 + i * b) * (g - 1) / i + fv


def solve(name, i, n, pv, pmt, fv, b):
    """The value the call `name` gives from the others (i a period's rate)."""
    if name == "nper":
        if i == 0:
            return -(pv + fv) / pmt
        a = pmt * (1 + i * b)
        ratio = (a - fv * i) / (a + pv * i)
        if ratio <= 0:
            raise ValueError("no number of periods")  # the payments never repay the loan
        return mpmath.log(ratio) / mpmath.log(1 + i)
    g = (1 + i) ** n
    if name == "fv":
        return -balance(i, n, pv, pmt, 0, b)
    if name == "pv":
        return -balance(i, n, 0, pmt, fv, b) / g
    if name == "pmt":
        return -(pv * g + fv) / (n if i == 0 else (1 + i * b) * (g - 1) / i)
    raise ValueError(name)


def number_keys(text):
    return list(text)


def problem(rng):
    """A loan or saving plan: rate % a year, P/Y, n, PV, PMT, FV, timing."""
    ppy = rng.choice([1, 2, 4, 12, 12, 26, 52])
    years = rng.randint(1, 30)
    n = ppy * years if rng.random() < 0.8 else rng.randint(1, 400)
    rate = mpf(0) if rng.random() < 0.2 else mpf(rng.randint(50, 25000)) / 1000
    pv = mpf(rng.randint(10000, 50000000)) / 100
    fv = mpf(0)
    if rng.random() < 0.3:
        fv = -mpf(rng.randint(100, int(pv))) if pv >= 100 else mpf(0)
    b = rng.choice([0, 1])
    i = rate / (ppy * 100)
    pmt = solve("pmt", i, n, pv, 0, fv, b)
    pmt = mpf(int(pmt * 100 - mpf("0.5"))) / 100  # a payment in cents, as a lender quotes it
    if rng.random() < 0.3:
        pv, fv, pmt = -pv, -fv, -pmt  # a saving plan: the money goes out first
    return rate, ppy, n, pv, pmt, fv, b


def amount_text(value):
    """An amount as typed: cents shown only where it has them."""
    text = "%.2f" % float(value)
    return text[:-3] if text.endswith(".00") else text


def call_case(rng, labels, branches):
    """The keys of one call and its value."""
    label = rng.choice(sorted(labels))
    name = CALLS[label]
    branches.add("key " + label)
    while True:
        rate, ppy, n, pv, pmt, fv, b = problem(rng)
        if name == "rate" and rate == 0:
            continue
        if name == "nper" and rate == 0 and pmt == 0:
            continue
        break
    if rate == 0:
        branches.add("zero rate")
    if fv != 0:
        branches.add("balloon")
    i = rate / (ppy * 100)
    values = {"rate": rate, "nper": n, "pv": pv, "pmt": pmt, "fv": fv}
    keys = [label]
    for k, arg in enumerate(ORDER[name]):
        if k:
            keys.append(";")
        if arg == "nper" and n % ppy == 0 and n > ppy and rng.random() < 0.4:
            keys += number_keys("%d*%d" % (n // ppy, ppy))
            branches.add("expression argument")
        elif arg == "rate":
            keys += number_keys(("%.3f" % float(rate)).rstrip("0").rstrip("."))
        elif arg == "nper":
            keys += number_keys(str(int(n)))
        else:
            text = amount_text(values[arg])
            if text.startswith("-") and rng.random() < 0.3:
                # The sign key opens a bracket with its minus: (-2608.04).
                keys += ["(−)"] + number_keys(text[1:]) + [")"]
                branches.add("sign key")
            else:
                keys += number_keys(text)
    keys += [";"] + number_keys(str(ppy))
    timing = rng.random()
    if timing < 0.25 and b == 0:
        branches.add("timing left out")
    else:
        keys += [";", str(b)]
        branches.add("payments at the beginning" if b else "payments at the end")
    keys.append(")")
    return keys


def call_value(keys):
    """The value of the call whose keys these are (as call_case made them)."""
    name = CALLS[keys[0]]
    text = "".join(keys[1:-1])
    parts = text.split(";")
    args = []
    for part in parts:
        # "(−)" opens a bracket with a minus: "(−)2608.04)" is -2608.04.
        negative = part.startswith("(−)")
        part = part[3:-1] if negative else part
        value = Fraction(1)
        for factor in part.split("*"):
            value *= Fraction(factor)
        args.append(-value if negative else value)
    named = dict(zip(ORDER[name], args[:4]))
    ppy = args[4]
    b = 1 if len(args) > 5 and args[5] != 0 else 0
    if name == "rate":
        n, pmt, pv, fv = (exact(named[k]) for k in ("nper", "pmt", "pv", "fv"))
        # The rate above 0 at which the flows balance, closed in from both sides.
        lo, hi = mpf(10) ** -12, mpf(5)
        f_lo = balance(lo, n, pv, pmt, fv, b)
        if f_lo * balance(hi, n, pv, pmt, fv, b) > 0:
            raise ValueError("no rate")
        for _ in range(190):
            middle = (lo + hi) / 2
            f_middle = balance(middle, n, pv, pmt, fv, b)
            if (f_middle > 0) == (f_lo > 0):
                lo, f_lo = middle, f_middle
            else:
                hi = middle
        return (lo + hi) / 2 * exact(ppy) * 100
    i = named["rate"] / (ppy * 100)
    if name == "nper":
        return solve(name, exact(i), None, exact(named["pv"]), exact(named["pmt"]), exact(named["fv"]), b)
    # n is whole here: (1 + i)^n and the amount are exact fractions.
    return solve(name, i, int(named["nper"]), named.get("pv", 0), named.get("pmt", 0), named.get("fv", 0), b)


def exact(f):
    return mpf(f.numerator) / f.denominator if isinstance(f, Fraction) else mpf(f)


OPERATIONS = {"+": lambda x, y: x + y, "-": lambda x, y: x - y, "*": lambda x, y: x * y, "/": lambda x, y: x / y}


def make_case(rng, labels):
    branches = set()
    keys = call_case(rng, labels, branches)
    if rng.random() < 0.3:
        op = rng.choice("+-*/")
        number = str(rng.randint(1, 99))
        keys = (keys + [op] + list(number)) if rng.random() < 0.5 else (list(number) + [op] + keys)
        branches.add("call inside an expression")
    return keys + ["="], branches


def expected(keys):
    keys = keys[:-1]  # Return
    start = next(n for n, k in enumerate(keys) if k in CALLS)
    end, depth = start, 0
    for end in range(start, len(keys)):
        depth += keys[end] in CALLS or keys[end] == "(−)"
        depth -= keys[end] == ")"
        if depth == 0:
            break
    value = call_value(keys[start:end + 1])
    before, after = keys[:start], keys[end + 1:]
    number = Fraction("".join(before[:-1] if before else after[1:]) or "0")
    if not isinstance(value, Fraction):
        number = exact(number)
    if before:
        return exact(OPERATIONS[before[-1]](number, value))
    if after:
        return exact(OPERATIONS[after[0]](value, number))
    return exact(value)


def generate(seed, count, labels_file):
    labels = checker_report.pad_labels(labels_file, sorted(CALLS))
    rng = random.Random(seed)
    lines = []
    for _ in range(count):
        while True:
            keys, branches = make_case(rng, set(CALLS) & labels)
            try:
                value = expected(keys)
            except (ValueError, ZeroDivisionError):
                continue
            # Well inside what a loan's numbers are; a rate that exists.
            if abs(value) < mpf(10) ** 12:
                break
        lines.append("finance STR\t%s\t%s" % (",".join(sorted(branches)), " ".join(keys)))
    return lines


def judge(_, keys, shown):
    want = expected(keys.split())
    return agrees(shown, want), mpmath.nstr(want, 25)


def check(lines):
    return checker_report.check_cases(lines, BRANCHES, judge)


def main():
    return checker_report.command_line(generate, check, __doc__)


if __name__ == "__main__":
    sys.exit(main())
