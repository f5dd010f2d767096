#!/usr/bin/python3
"""Whole data sets for the statistics page: each typed into the data editor
(one key event a character, one value a line), then every statistic of the
page's pad worked out on the page's line, and what the result line shows
checked against Python's statistics module on fractions.Fraction of the
values typed (mpmath at 60 digits for the roots and the logarithms).

  statistics_data_sets_check.py cpython DATAFILE MAXVALUES
      prints the data sets of DATAFILE (CPython's own test data, see its
      header) that have at most MAXVALUES values (0: every one), one a
      line: "NAME<TAB>BRANCHES<TAB>VALUES<TAB>EXPRESSIONS". Before that it
      checks the model below against the value CPython's test expects of
      each set, and stops with an error where they differ.

  statistics_data_sets_check.py random SEED COUNT
      prints COUNT random data sets from SEED in the same form: 1 to 500
      values, magnitudes from 1e-20 to 1e20, negative and repeated values,
      values that cancel (x and -x, some sets wholly so that every sum is
      0; a large common part and small differences), all equal values,
      values with exponents, hundreds of values near 1e20 or 1e-20 whose
      product lies beyond the calculator's range.

  statistics_data_sets_check.py check SOURCE...
      (SOURCE cpython or random: the kinds of data set the cases came from)
      reads lines "CASE<TAB>SHOWN" (SHOWN: what the result line showed after
      each expression, without "= ", joined by " | ") and prints one line per
      data set that disagreed, the count of each branch of those sources
      ("EMPTY" after one no case reached) and "checked N disagreed D" over the data sets, with
      the count of statistics read and of those wrong; exits 1 when any
      disagreed or a branch is empty.

VALUES are the texts typed, parted by blanks. EXPRESSIONS are parted by
" | "; an expression's words are parted by blanks: "[LABEL]" taps the pad's
key with that label (on its face or its second face), any other word is
typed one key event a character; Return works it out.

The model, with x_1 ... x_m the values and fractions throughout:
  n          m
  sum        Σx                      Σx²   Σx²
  mean       statistics.mean          med   statistics.median
  mode       statistics.mode (the value met first of those met most often)
  σ, s       sqrt of statistics.pvariance and statistics.variance
  dsq / n    statistics.pvariance     dsq / (n - 1)   statistics.variance
  dsq        Σ(x - mean)²             avd   Σ|x - mean| / m
  min, max   the smallest and largest value
  gm         the real m-th root of the product: exp of the mean of ln|x|, 0
             when a value is 0, negative when the product is and m is odd,
             no value when the product is negative and m even
A statistic without a value (s of one value, anything but n, Σx, Σx² and
dsq of no values) shows a message, not a number.
"""
import math
import random
import statistics
import sys
from fractions import Fraction

import mpmath
from mpmath import mpf

import checker_report
from key_sequences_check import agrees

mpmath.mp.dps = 60
ERROR = "error"

# Each statistic: its name and the keys that work it out on the page.
EXPRESSIONS = (
    ("n", "[n]"),
    ("sum", "[Σx]"),
    ("ssq", "[Σx²]"),
    ("mean", "[x̄]"),
    ("median", "[med]"),
    ("mode", "[mode]"),
    ("pstdev", "[σ]"),
    ("stdev", "[s]"),
    ("pvariance", "[dsq] / [n]"),
    ("variance", "[dsq] /( [n] -1)"),
    ("dsq", "[dsq]"),
    ("avd", "[avd]"),
    ("min", "[min]"),
    ("max", "[max]"),
    ("gm", "[gm]"),
)
KEYS_OF = dict(EXPRESSIONS)
# The kinds of data set each source must reach (a sample that reaches none
# of a kind tests nothing of it).
COMMON_BRANCHES = (
    "one value", "2 to 20 values", "21 to 500 values", "all values equal", "repeated values",
    "negative values", "values with an exponent", "a zero", "negative product", "no value of a statistic",
)
BRANCHES = {
    "cpython": ("CPython data set",) + COMMON_BRANCHES + ("more than 500 values",),
    "random": ("random data set",) + COMMON_BRANCHES + (
        "values that cancel", "values that cancel to 0", "a large common part", "magnitudes 1e-20 to 1e20",
        "a product beyond the calculator's range"),
}


def fraction_value(f):
    return mpf(f.numerator) / f.denominator


def root(f):
    return mpmath.sqrt(fraction_value(f))


def geometric_mean(xs):
    if any(x == 0 for x in xs):
        return mpf(0)
    logs = mpmath.fsum(mpmath.log(abs(fraction_value(x))) for x in xs)
    size = mpmath.exp(logs / len(xs))
    if sum(1 for x in xs if x < 0) % 2:
        return -size if len(xs) % 2 else ERROR
    return size


def model(name, xs):
    """The statistic's value (mpf) of the fractions xs, or ERROR."""
    m = len(xs)
    if name == "n":
        return mpf(m)
    if name == "sum":
        return fraction_value(sum(xs, Fraction(0)))
    if name == "ssq":
        return fraction_value(sum((x * x for x in xs), Fraction(0)))
    if name == "dsq" and m == 0:
        return mpf(0)
    if m == 0:
        return ERROR
    if name in ("stdev", "variance") and m < 2:
        return ERROR
    mean = statistics.mean(xs)
    value = {
        "mean": lambda: fraction_value(mean),
        "median": lambda: fraction_value(statistics.median(xs)),
        "mode": lambda: fraction_value(statistics.mode(xs)),
        "pstdev": lambda: root(statistics.pvariance(xs)),
        "stdev": lambda: root(statistics.variance(xs)),
        "pvariance": lambda: fraction_value(statistics.pvariance(xs)),
        "variance": lambda: fraction_value(statistics.variance(xs)),
        "dsq": lambda: fraction_value(statistics.pvariance(xs) * m),
        "avd": lambda: fraction_value(sum((abs(x - mean) for x in xs), Fraction(0)) / m),
        "min": lambda: fraction_value(min(xs)),
        "max": lambda: fraction_value(max(xs)),
        "gm": lambda: geometric_mean(xs),
    }[name]
    return value()


# ---- the values of a data set, as the data file writes them

def expand(text):
    """The value texts of a data file's values column."""
    out = []
    words = text.split()
    i = 0
    while i < len(words):
        w = words[i]
        if w.startswith("range("):
            a, b, step = (int(v) for v in w[6:-1].split(","))
            out += [str(k) for k in range(a, b, step)]
        elif w.startswith("("):
            group = [w[1:]]
            while ")*" not in group[-1]:
                i += 1
                group.append(words[i])
            last, times = group[-1].split(")*")
            group[-1] = last
            out += [g for g in group if g] * int(times)
        else:
            out.append(w)
        i += 1
    return out


def cpython_expectation_agrees(stat, expected, xs):
    """Whether the model agrees with the value CPython's test expects."""
    if expected == "-":
        return True
    name = {"pvariance": "pvariance", "variance": "variance", "pstdev": "pstdev", "stdev": "stdev",
            "mean": "mean", "median": "median", "mode": "mode", "geometric_mean": "gm", "sum": "sum"}[stat]
    got = model(name, xs)
    if expected == "error":
        return got is ERROR
    if "**" in expected:
        factor, power = expected.split("*2**")
        want = mpf(int(factor)) * mpf(2) ** int(power)
    elif "/" in expected:
        want = fraction_value(Fraction(expected))
    else:
        want = fraction_value(Fraction(expected))
    # A float test's value holds only its own digits.
    digits = sum(c.isdigit() for c in expected.split("e")[0].lstrip("0."))
    tolerance = mpf(10) ** -(digits - 1) if digits < 16 and "." in expected else mpf(10) ** -15
    return got is not ERROR and abs(got - want) <= tolerance * max(abs(want), mpf(1) if want == 0 else abs(want))


def branches_of(texts, xs):
    b = set()
    m = len(xs)
    b.add("one value" if m == 1 else "2 to 20 values" if m <= 20 else "21 to 500 values" if m <= 500
          else "more than 500 values")
    if m > 1 and len(set(xs)) == 1:
        b.add("all values equal")
    elif len(set(xs)) < m:
        b.add("repeated values")
    if any(x < 0 for x in xs):
        b.add("negative values")
    present = set(xs)
    if any(-x in present for x in present if x > 0):
        b.add("values that cancel")
    if any("e" in t for t in texts):
        b.add("values with an exponent")
    if any(x == 0 for x in xs):
        b.add("a zero")
    elif sum(1 for x in xs if x < 0) % 2:
        b.add("negative product")
    if m < 2 or ("negative product" in b and m % 2 == 0):
        b.add("no value of a statistic")  # s of one value, gm of a negative product of an even count
    return b


def line(name, branches, texts):
    return "%s\t%s\t%s\t%s" % (name, ",".join(sorted(branches)), " ".join(texts),
                               " | ".join(keys for _, keys in EXPRESSIONS))


def cpython(path, max_values):
    lines = []
    with open(path, encoding="utf-8") as f:
        for row in f:
            if not row.strip() or row.startswith("#"):
                continue
            name, stats, expected, values = row.rstrip("\n").split("\t")
            texts = expand(values)
            xs = [Fraction(t) for t in texts]
            for stat in stats.split():
                if not cpython_expectation_agrees(stat, expected, xs):
                    raise SystemExit("the model disagrees with CPython's %s: %s of it" % (name, stat))
            if max_values and len(texts) > max_values:
                continue
            lines.append(line(name, branches_of(texts, xs) | {"CPython data set"}, texts))
    return lines


# ---- random data sets

def decimal_text(rng, low=-20, high=20):
    """A decimal of up to 15 significant digits between 1e-20 and 1e20."""
    digits = rng.randint(1, 15)
    mantissa = rng.randint(10 ** (digits - 1), 10 ** digits - 1)
    exponent = rng.randint(low, high) - (digits - 1)
    value = Fraction(mantissa) * Fraction(10) ** exponent
    if rng.random() < 0.5:
        text = "%de%d" % (mantissa, exponent)
    else:
        text = plain(value)
    return text, value


def plain(value):
    """A fraction that is a decimal, written out without an exponent."""
    sign = "-" if value < 0 else ""
    value = abs(value)
    places = 0
    while (value * 10 ** places).denominator != 1:
        places += 1
    whole = int(value * 10 ** places)
    text = str(whole).rjust(places + 1, "0")
    if places:
        text = text[:-places] + "." + text[-places:]
    return sign + text


def random_set(rng):
    """The texts typed and their fractions, and the branches it reaches."""
    branches = {"random data set"}
    size = rng.choice([1, 2, 3, rng.randint(2, 20), rng.randint(2, 20), rng.randint(21, 120), rng.randint(21, 500)])
    kind = rng.random()
    texts, xs = [], []
    if kind < 0.12:
        # Values and their negatives, in any order: every sum is exactly 0.
        branches.add("values that cancel to 0")
        for _ in range(max(1, size // 2)):
            text, value = decimal_text(rng)
            texts += [text, "-" + text]
            xs += [value, -value]
        order = list(range(len(xs)))
        rng.shuffle(order)
        texts, xs = [texts[k] for k in order], [xs[k] for k in order]
    elif kind < 0.2:
        # Many values near the ends of the range: their product lies far
        # beyond what the calculator holds, their geometric mean does not.
        large = rng.random() < 0.5
        branches.add("a product beyond the calculator's range")
        for _ in range(rng.randint(260, 500)):
            text, value = decimal_text(rng, 15, 20) if large else decimal_text(rng, -20, -15)
            texts.append(text)
            xs.append(value)
    elif kind < 0.28:
        text, value = decimal_text(rng)
        if rng.random() < 0.5:
            text, value = "-" + text, -value
        texts, xs = [text] * size, [value] * size
    elif kind < 0.45:
        # A large common part and small differences: the spread lies far
        # below the values.
        scale = rng.randint(5, 20)
        base = Fraction(rng.randint(1, 999)) * Fraction(10) ** scale
        branches.add("a large common part")
        for _ in range(size):
            small = Fraction(rng.randint(-999, 999)) * Fraction(10) ** rng.randint(-20, scale - 15)
            xs.append(base + small)
            texts.append(plain(base + small))
    else:
        branches.add("magnitudes 1e-20 to 1e20")
        for _ in range(size):
            if xs and rng.random() < 0.2:
                k = rng.randrange(len(xs))
                texts.append(texts[k])
                xs.append(xs[k])
                continue
            if xs and rng.random() < 0.1:
                # The negative of an earlier value: they cancel in the sums.
                k = rng.randrange(len(xs))
                value = -xs[k]
                text = plain(value)
            else:
                text, value = decimal_text(rng)
                if rng.random() < 0.3:
                    text, value = "-" + text, -value
                if rng.random() < 0.02:
                    text, value = "0", Fraction(0)
            texts.append(text)
            xs.append(value)
    return texts, xs, branches


def generate_random(seed, count):
    rng = random.Random(seed)
    lines = []
    for n in range(count):
        texts, xs, branches = random_set(rng)
        lines.append(line("random %d %d" % (seed, n), branches | branches_of(texts, xs), texts))
    return lines


# ---- the check

def judge(case, shown):
    name, _, values, expressions = case
    xs = [Fraction(t) for t in values.split()]
    shown_results = shown.split(" | ")
    names = [n for n, _ in EXPRESSIONS]
    if len(shown_results) != len(names):
        return [("the page showed %d results for %d statistics" % (len(shown_results), len(names)), shown)]
    wrong = []
    for stat, text in zip(names, shown_results):
        want = model(stat, xs)
        if not agrees(text, want):
            wrong.append((stat, text, want if want is ERROR else mpmath.nstr(want, 25)))
    return wrong


def check(lines, sources):
    branches = []
    for source in sources:
        branches += [b for b in BRANCHES[source] if b not in branches]
    counts = {b: 0 for b in branches}
    checked = disagreed = read = wrong_statistics = 0
    for row in lines:
        if not row.strip():
            continue
        name, reached, values, expressions, shown = row.rstrip("\n").split("\t")
        for b in filter(None, reached.split(",")):
            counts[b] = counts.get(b, 0) + 1
        checked += 1
        read += len(EXPRESSIONS)
        wrong = judge((name, reached, values, expressions), shown)
        if wrong:
            disagreed += 1
            wrong_statistics += len(wrong)
            shortened = values if len(values) < 200 else values[:200] + "..."
            print("disagree: %s [%s] %s" % (name, shortened, " ".join(str(w) for w in wrong)))
    return checker_report.close(counts, branches, checked, disagreed,
                                "(statistics read %d, wrong %d)" % (read, wrong_statistics))


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "cpython":
        print("\n".join(cpython(sys.argv[2], int(sys.argv[3]))))
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "random":
        print("\n".join(generate_random(int(sys.argv[2]), int(sys.argv[3]))))
        return 0
    if len(sys.argv) >= 3 and sys.argv[1] == "check" and all(a in BRANCHES for a in sys.argv[2:]):
        return 0 if check(sys.stdin, sys.argv[2:]) else 1
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
