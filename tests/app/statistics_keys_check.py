#!/usr/bin/python3
"""Key sequences for the statistics page: a data set typed in its data
editor, then the statistics keys of the page's calculator line, and the check
of what the result line shows, against the statistics of the data worked out
exactly (fractions, and mpmath at 50 digits for the roots).

  statistics_keys_check.py generate SEED COUNT LABELS
      LABELS is a file of the labels the page's pad shows, one a line (its
      face and then its second face, as the dump names them). Prints COUNT
      cases, one a line: "statistics STR<TAB>BRANCHES<TAB>KEYS", the line
      format of key_sequences_check.py: a key word of one character is
      typed ("=" too), ENTER is the Return key, BACK is the back control of
      the bar in front, "[LABEL]" and any other word is the key with that
      label (tapped, though a label such as "n" could be typed). A case
      opens the data editor (DATA), clears it (AC), types the values one a
      line, goes back to the page and types an expression of statistics
      keys, then Return. The statistics keys are taken from LABELS: a key of
      the model the pad does not show is an error.

  statistics_keys_check.py check
      reads lines "CASE<TAB>shown" (shown: the result line without its
      "= ") and prints one line per disagreement, the count of each branch
      ("EMPTY" after one no case reached) and "checked N disagreed D"; exits
      1 when any disagreed or a branch is empty.

The model: x_1 ... x_m the values in the order typed, S1 their sum, S2 the
sum of their squares, mean S1 / m.
  n        m
  Σx       S1
  Σx²      S2
  x̄        the mean (no value for m = 0)
  σ        sqrt((m S2 - S1²) / m²), the population's deviation (none for m = 0)
  s        sqrt((m S2 - S1²) / ((m - 1) m)), the sample's (none for m <= 1)
  avd      Σ|x - mean| / m, the mean absolute deviation (none for m = 0)
  dsq      Σ(x - mean)², the sum of squared deviations (0 for no values,
           a sum of nothing, as Σx)
  min, max the smallest and the largest value
  med      the middle value of the sorted values, or the mean of the two
           middle ones when m is even
  mode     the value that occurs most often; of values that occur equally
           often the one typed first
  gm       (x_1 x_2 ... x_m)^(1/m), the geometric mean
A statistic without a value shows a message, not a number. An expression
around the keys is worked out as arithmetic does (x before +).
"""
import random
import sys
from fractions import Fraction

import mpmath
from mpmath import mpf

import checker_report
from key_sequences_check import agrees

mpmath.mp.dps = 50

ERROR = "error"
# The pad's statistics keys the model knows, by their labels.
KEYS = ("n", "Σx", "Σx²", "x̄", "σ", "s", "avd", "dsq", "min", "max", "med", "mode", "gm")
BRANCHES = tuple("key " + k for k in KEYS) + (
    "no values", "one value", "values with an exponent", "negative values", "repeated values",
    "statistic inside an expression", "two statistics", "no value of the statistic")


def statistic(key, xs):
    """The statistic's value, mpf, or ERROR."""
    m = len(xs)
    s1 = sum(xs, Fraction(0))
    s2 = sum((x * x for x in xs), Fraction(0))
    if key == "n":
        return mpf(m)
    if key == "Σx":
        return fraction_value(s1)
    if key == "Σx²":
        return fraction_value(s2)
    if key == "dsq" and m == 0:
        return mpf(0)  # a sum of no squares, as Σx of no values
    if m == 0:
        return ERROR
    mean = s1 / m
    if key == "x̄":
        return fraction_value(mean)
    if key == "σ":
        return mpmath.sqrt(fraction_value((m * s2 - s1 * s1) / (m * m)))
    if key == "s":
        return ERROR if m <= 1 else mpmath.sqrt(fraction_value((m * s2 - s1 * s1) / ((m - 1) * m)))
    if key == "avd":
        return fraction_value(sum((abs(x - mean) for x in xs), Fraction(0)) / m)
    if key == "dsq":
        return fraction_value(sum(((x - mean) ** 2 for x in xs), Fraction(0)))
    if key == "min":
        return fraction_value(min(xs))
    if key == "max":
        return fraction_value(max(xs))
    if key == "med":
        ordered = sorted(xs)
        middle = ordered[m // 2] if m % 2 else (ordered[m // 2 - 1] + ordered[m // 2]) / 2
        return fraction_value(middle)
    if key == "mode":
        best, count = None, 0
        for x in xs:
            c = xs.count(x)
            if c > count:
                best, count = x, c
        return fraction_value(best)
    if key == "gm":
        product = Fraction(1)
        for x in xs:
            product *= x
        if product < 0:
            # The real root of a negative product: an odd root is negative,
            # an even one does not exist.
            return -mpmath.root(fraction_value(-product), m) if m % 2 else ERROR
        return mpmath.root(fraction_value(product), m) if product else mpf(0)
    raise ValueError(key)


def fraction_value(f):
    return mpf(f.numerator) / f.denominator


def value_text(rng, branches):
    """A value as typed in the editor, and its exact value."""
    kind = rng.random()
    if kind < 0.15:
        mantissa = rng.randint(1, 99)
        exponent = rng.randint(-3, 4)
        text = "%de%d" % (mantissa, exponent)
        value = Fraction(mantissa) * Fraction(10) ** exponent
        branches.add("values with an exponent")
    elif kind < 0.45:
        cents = rng.randint(-5000, 20000)
        text = "%d.%02d" % (abs(cents) // 100, abs(cents) % 100)
        text = ("-" if cents < 0 else "") + text
        value = Fraction(cents, 100)
    else:
        whole = rng.randint(-20, 60)
        text, value = str(whole), Fraction(whole)
    if value < 0:
        branches.add("negative values")
    return text, value


def data_set(rng, branches):
    r = rng.random()
    m = 0 if r < 0.08 else 1 if r < 0.16 else rng.randint(2, 8)
    texts, values = [], []
    for _ in range(m):
        if values and rng.random() < 0.25:
            k = rng.randrange(len(values))
            texts.append(texts[k])
            values.append(values[k])
            branches.add("repeated values")
            continue
        text, value = value_text(rng, branches)
        texts.append(text)
        values.append(value)
    if m == 0:
        branches.add("no values")
    if m == 1:
        branches.add("one value")
    return texts, values


OPERATIONS = {"+": lambda x, y: x + y, "-": lambda x, y: x - y, "*": lambda x, y: x * y}


def expression(rng, shown_keys, branches):
    """Keys of an expression of statistics keys: ("key", label) and typed words."""
    first = rng.choice(shown_keys)
    branches.add("key " + first)
    r = rng.random()
    if r < 0.6:
        return [first]
    if r < 0.8:
        second = rng.choice(shown_keys)
        branches.add("key " + second)
        branches.add("two statistics")
        return [first, rng.choice("+-*"), second]
    branches.add("statistic inside an expression")
    number = str(rng.randint(1, 20))
    op = rng.choice("+-*")
    return [first, op, number] if rng.random() < 0.5 else [number, op, first]


def parse(keys):
    """The data set's values and the expression's words, from a case's keys."""
    k = keys.index("AC") + 1
    back = keys.index("BACK")
    typed = "".join(" " if w == "ENTER" else w for w in keys[k:back]).split()
    values = [value_of(t) for t in typed]
    words, number = [], ""
    for w in keys[back + 1:-1]:
        w = w[1:-1] if w.startswith("[") and w.endswith("]") else w
        if w.isdigit():
            number += w
            continue
        if number:
            words.append(number)
            number = ""
        words.append(w)
    if number:
        words.append(number)
    return values, words


def value_of(text):
    if "e" in text:
        mantissa, exponent = text.split("e")
        return Fraction(mantissa) * Fraction(10) ** int(exponent)
    return Fraction(text)


def expected(keys):
    values, words = parse(keys)
    terms = [statistic(w, values) if w in KEYS else mpf(w) if w not in OPERATIONS else w for w in words]
    if any(t is ERROR for t in terms):
        return ERROR
    if len(terms) == 1:
        return terms[0]
    x, op, y = terms
    return OPERATIONS[op](x, y)


def generate(seed, count, labels_file):
    labels = checker_report.pad_labels(labels_file, KEYS)
    shown_keys = [k for k in KEYS if k in labels]
    rng = random.Random(seed)
    lines = []
    for _ in range(count):
        branches = set()
        texts, values = data_set(rng, branches)
        words = expression(rng, shown_keys, branches)
        keys = ["DATA", "AC"]
        for n, text in enumerate(texts):
            keys += (["ENTER"] if n else []) + list(text)
        keys.append("BACK")
        for w in words:
            keys += ["[%s]" % w] if w in KEYS else list(w)
        keys.append("=")
        if expected(keys) is ERROR:
            branches.add("no value of the statistic")
        lines.append("statistics STR\t%s\t%s" % (",".join(sorted(branches)), " ".join(keys)))
    return lines


def judge(_, keys, shown):
    want = expected(keys.split())
    if want is ERROR:
        return agrees(shown, "error"), want
    return agrees(shown, want), mpmath.nstr(want, 25)


def check(lines):
    return checker_report.check_cases(lines, BRANCHES, judge)


def main():
    return checker_report.command_line(generate, check, __doc__)


if __name__ == "__main__":
    sys.exit(main())
