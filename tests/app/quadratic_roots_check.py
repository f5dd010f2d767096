#!/usr/bin/python3
"""Random quadratics with decimal coefficients, and the check of what the
equation solver page shows for them, against Python's mpmath at 120 digits.

  quadratic_roots_check.py generate SEED COUNT
      prints COUNT coefficient texts "a b c", one a line, from a fixed-seed
      generator: decimals of various sizes and signs, near-double roots,
      double roots whose decimal coefficients are not exact in binary (the
      discriminant is zero only up to rounding), tiny a, huge b, a zero
      constant (a root at 0), no b, complex roots, a root exactly on a
      rounding tie of the places shown (1.0000000000005: its last digit is
      rounded away from zero), and roots up to 1E80 beside roots down to
      1E-30 (x^2 - 1E80 x + 1E50), which only a cancellation-free formula
      gets right.

  quadratic_roots_check.py check
      reads lines "a b c<TAB>shown" on standard input, where "shown" is the
      page's result picture as its LaTeX ("<equation>\\\\X_1=<exact>=<decimal>\\\\X_2=...",
      the exact part only where one is shown), and prints one line per
      disagreement, the count of each branch ("branch double 6"; a branch
      with no case says "branch double 0 EMPTY"; "on a tie" and "far apart"
      count equations beside the way they go) and a summary
      "checked N disagreed D"; exits 1 when any disagreed. Equations with
      complex roots show their pair, as the cubics and quartics do, as on
      paper: "X_1=re-imi" and "X_2=re+imi" (a root set on two lines read
      as one).

The roots come from the coefficients read as exact fractions, worked by
mpmath at 120 digits (a root of 1E80 shows 81 digits) in the cancellation-free form q = -(b + sign(b)*sqrt(D))/2,
x = q/a and x = c/q; where the discriminant is the square of a fraction the
roots are those fractions, exactly. A complex pair is -b/(2a) (a fraction,
exactly) and +-sqrt(4ac - b^2)/(2|a|), each part rounded as a root is. A
decimal is right when it is the root
rounded, halves away from zero, to the places the page shows: twelve, fewer
for a root of ten or more (fifteen significant digits in all) and more for a
root below one (twelve significant digits), trailing zeros left out, and
never "-0". An exact form, where one is
shown, is worked at 150 digits and must equal its root to 55.
"""
import math
import random
import re
import sys
from decimal import ROUND_HALF_UP, Decimal, localcontext
from fractions import Fraction

import mpmath

import checker_report

mpmath.mp.dps = 120


def plain(value):
    """A Decimal as a plain decimal text with no exponent and no trailing zeros."""
    text = format(value.normalize(), "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def decimal_number(rng, digits, places):
    """A random decimal with `digits` significant digits and `places` decimals."""
    mantissa = rng.randint(10 ** (digits - 1), 10 ** digits - 1)
    value = Decimal(mantissa).scaleb(-places)
    return -value if rng.random() < 0.5 else value


def real_roots(a, b, c):
    return b * b - 4 * a * c >= 0


def generate(seed, count):
    rng = random.Random(seed)
    made = []
    kind = 0
    while len(made) < count:
        k = kind % 12
        kind += 1
        with localcontext() as context:
            context.prec = 80
            if k == 0:  # anything: sizes from 1e-6 to 1e6
                a, b, c = (decimal_number(rng, rng.randint(1, 7), rng.randint(0, 6)) for _ in range(3))
            elif k == 1:  # tiny a
                a = decimal_number(rng, rng.randint(1, 3), rng.randint(5, 8))
                b = decimal_number(rng, rng.randint(1, 5), rng.randint(0, 3))
                c = decimal_number(rng, rng.randint(1, 5), rng.randint(0, 3))
            elif k == 2:  # huge b against small a and c
                a = decimal_number(rng, rng.randint(1, 3), rng.randint(0, 4))
                b = decimal_number(rng, rng.randint(6, 9), rng.randint(0, 2))
                c = decimal_number(rng, rng.randint(1, 3), rng.randint(0, 4))
            elif k == 3:  # near-double roots r and r + eps, or a double root
                a = decimal_number(rng, rng.randint(1, 3), rng.randint(0, 2))
                r = decimal_number(rng, rng.randint(1, 4), rng.randint(0, 3))
                eps = Decimal(0) if rng.random() < 0.25 else Decimal(1).scaleb(-rng.randint(3, 8))
                b = -a * (2 * r + eps)
                c = a * r * (r + eps)
            elif k == 4:  # a zero constant: one root is 0
                a = decimal_number(rng, rng.randint(1, 4), rng.randint(0, 4))
                b = decimal_number(rng, rng.randint(1, 5), rng.randint(0, 4))
                c = Decimal(0)
            elif k == 5:  # no b: roots +-sqrt(-c/a)
                a = decimal_number(rng, rng.randint(1, 4), rng.randint(0, 3))
                c = decimal_number(rng, rng.randint(1, 5), rng.randint(0, 3))
                if (a > 0) == (c > 0):
                    c = -c
                b = Decimal(0)
            elif k == 6:  # a root near zero: tiny c against a moderate b
                a = decimal_number(rng, rng.randint(1, 4), rng.randint(0, 3))
                b = decimal_number(rng, rng.randint(1, 4), rng.randint(0, 2))
                c = decimal_number(rng, rng.randint(1, 3), rng.randint(6, 9))
            elif k in (7, 9):  # a double root r = s/t: a = t^2 u, b = -2 s t u, c = s^2 u;
                # decimals such as 26.2 are not exact in binary, so the
                # discriminant is zero only up to the rounding
                s = decimal_number(rng, rng.randint(1, 3), rng.randint(1, 3))
                t = decimal_number(rng, rng.randint(1, 2), rng.randint(0, 2))
                u = decimal_number(rng, rng.randint(1, 3), rng.randint(1, 4))
                a, b, c = t * t * u, -2 * s * t * u, s * s * u
            elif k == 8:  # complex roots: b^2 < 4ac
                a = decimal_number(rng, rng.randint(1, 4), rng.randint(0, 3))
                b = decimal_number(rng, rng.randint(1, 4), rng.randint(0, 3))
                c = (b * b / (4 * a)) * (1 + Decimal(rng.randint(1, 999)).scaleb(-rng.randint(1, 8)))
                c = Decimal(format(c, ".12e"))
            elif k == 10:  # one root exactly on a rounding tie: 13 places, the last a 5
                # (a whole number and 5E-13 half the time, as 1.0000000000005)
                fraction = 0 if rng.random() < 0.5 else rng.randint(0, 10 ** 11 - 1) * 10
                tie = Decimal(rng.randint(1, 99) * 10 ** 12 + fraction).scaleb(-12)
                tie = (tie + Decimal(5).scaleb(-13)) * (-1 if rng.random() < 0.5 else 1)
                other = decimal_number(rng, rng.randint(1, 4), rng.randint(0, 3))
                a = decimal_number(rng, rng.randint(1, 2), rng.randint(0, 1))
                b = -a * (tie + other)
                c = a * tie * other
            elif k == 11:  # roots far apart: about -b/a up to 1E80, and c/b down to 1E-30,
                # so far that the textbook formula's cancellation reaches the digits shown
                a = decimal_number(rng, rng.randint(1, 3), 0)
                size = rng.randint(66, 77)
                b = decimal_number(rng, rng.randint(1, 3), 0).scaleb(size)
                c = decimal_number(rng, rng.randint(1, 3), 0).scaleb(size - rng.randint(22, 27))
        fa, fb, fc = (Fraction(x) for x in (a, b, c))
        if fa == 0 or (k != 8 and not real_roots(fa, fb, fc)) or (k == 8 and real_roots(fa, fb, fc)):
            continue
        made.append(" ".join(plain(x) for x in (a, b, c)))
    return made


def branch(text):
    """Which way the equation goes: two roots, a double root, complex roots."""
    a, b, c = (Fraction(t) for t in text.split())
    d = b * b - 4 * a * c
    return "distinct" if d > 0 else "double" if d == 0 else "complex"


def exact_roots(text):
    """The two roots as fractions, lowest first, when the discriminant is the
    square of a fraction; None otherwise."""
    a, b, c = (Fraction(t) for t in text.split())
    d = b * b - 4 * a * c
    if d < 0:
        return None
    top, bottom = math.isqrt(d.numerator), math.isqrt(d.denominator)
    if top * top != d.numerator or bottom * bottom != d.denominator:
        return None
    s = Fraction(top, bottom)
    return sorted([(-b - s) / (2 * a), (-b + s) / (2 * a)])


def exact_places(value):
    """The places the page shows for a root given as a fraction."""
    if value == 0:
        return 12
    magnitude = 0
    size = abs(value)
    while size >= Fraction(10) ** (magnitude + 1):
        magnitude += 1
    while size < Fraction(10) ** magnitude:
        magnitude -= 1
    return min(max(14 - magnitude, 0), 12) if magnitude >= 0 else min(11 - magnitude, 330)


def on_tie(value):
    """Whether a fraction lies exactly halfway between two shown decimals."""
    scaled = abs(value) * 10 ** exact_places(value)
    return scaled - math.floor(scaled) == Fraction(1, 2)


def far_apart(text):
    """Roots whose sizes differ by thirty orders or more: the textbook formula
    loses the small one to cancellation."""
    if branch(text) == "complex":
        return False
    low, high = (abs(r) for r in true_roots(text))
    small, large = min(low, high), max(low, high)
    return small != 0 and large / small > mpmath.mpf(10) ** 30


BRANCHES = ("distinct", "double", "complex", "on a tie", "far apart")


def true_roots(text):
    """The two roots, lowest first. The discriminant is worked exactly in
    fractions, so a near-double root keeps its digits."""
    a, b, c = (Fraction(t) for t in text.split())
    d = b * b - 4 * a * c
    if d < 0:
        d = Fraction(0)
    root = mpmath.sqrt(mpmath.mpf(d.numerator) / d.denominator)
    fa, fb, fc = (mpmath.mpf(x.numerator) / x.denominator for x in (a, b, c))
    if b == 0 and c == 0:
        return [mpmath.mpf(0), mpmath.mpf(0)]
    q = -(fb + (root if b >= 0 else -root)) / 2
    return sorted([q / fa, fc / q])


def complex_parts(text):
    """The real part (a Fraction) and the positive imaginary part (mpmath)
    of the complex pair."""
    a, b, c = (Fraction(t) for t in text.split())
    d = 4 * a * c - b * b
    imaginary = mpmath.sqrt(mpmath.mpf(d.numerator) / d.denominator) / (2 * abs(mpmath.mpf(a.numerator) / a.denominator))
    return -b / (2 * a), imaginary


# Where the page sets a root too wide for one line on two: its second line
# (the imaginary part) begins here; read as one line.
ROOT_BREAK = "\\\\\\qquad"


def on_paper(real, imaginary):
    """A root off the real axis as the page draws it: "-1-2i", "0.5+i",
    "-2i", "i" (no real part when it is 0, no 1 before a lone i)."""
    below = imaginary.startswith("-")
    size = imaginary.lstrip("-")
    written = ("" if size == "1" else size) + "i"
    if real == "0":
        return ("-" if below else "") + written
    return real + ("-" if below else "+") + written


def shown_part(value):
    """A part of a complex root as the page shows it."""
    if isinstance(value, Fraction):
        return rounded(value, exact_places(value))
    return rounded(value, places_for(value))


def places_for(value):
    """The places the page shows for a root of this size."""
    if value == 0:
        return 12
    magnitude = int(mpmath.floor(mpmath.log10(abs(value))))
    if magnitude >= 0:
        return min(max(14 - magnitude, 0), 12)
    return min(11 - magnitude, 330)


def rounded(value, places):
    """value rounded to places, halves away from zero: a Fraction exactly, an
    mpmath number from its 110 digits (an irrational root is never on a tie)."""
    with localcontext() as context:
        context.prec = 400
        if isinstance(value, Fraction):
            scaled = abs(value) * 10 ** places
            whole = math.floor(scaled + Fraction(1, 2))
            return plain(Decimal(whole if value >= 0 else -whole).scaleb(-places))
        exact = Decimal(mpmath.nstr(value, 110, min_fixed=-mpmath.inf, max_fixed=mpmath.inf, strip_zeros=False))
        return plain(exact.quantize(Decimal(1).scaleb(-places), rounding=ROUND_HALF_UP))


def latex_value(latex):
    """The value of an exact form as the page writes it (\\frac, \\sqrt, a
    factor beside a root, braces for parentheses), or None when it holds
    anything else."""
    text = latex.replace("\\left", "").replace("\\right", "")
    text = text.replace("\\frac", "FRAC").replace("\\sqrt", "SQRT")
    if re.search(r"[^0-9.+\-{}()FRACSQT]", text):
        return None
    i = 0
    tokens = []
    while i < len(text):
        if text.startswith("FRAC", i):
            tokens.append("FRAC")
            i += 4
        elif text.startswith("SQRT", i):
            tokens.append("SQRT")
            i += 4
        else:
            tokens.append(text[i])
            i += 1
    # Recursive descent over the tokens.
    position = [0]

    def peek():
        return tokens[position[0]] if position[0] < len(tokens) else None

    def take(expected=None):
        token = peek()
        if expected is not None and token != expected:
            raise ValueError("expected %s at %d in %s" % (expected, position[0], latex))
        position[0] += 1
        return token

    def group():
        take("{")
        value = expression()
        take("}")
        return value

    def atom():
        token = peek()
        if token == "FRAC":
            take()
            top = group()
            return top / group()
        if token == "SQRT":
            take()
            return mpmath.sqrt(group())
        if token in ("{", "("):
            close = "}" if token == "{" else ")"
            take()
            value = expression()
            take(close)
            return value
        if token == "-":
            take()
            return -factor()
        digits = ""
        while peek() is not None and (peek().isdigit() or peek() == "."):
            digits += take()
        if not digits:
            raise ValueError("no number at %d in %s" % (position[0], latex))
        return mpmath.mpf(digits)

    def factor():
        # Juxtaposition multiplies: 11\sqrt{5}, 2(1+\sqrt{3}).
        value = atom()
        while peek() in ("FRAC", "SQRT", "{", "("):
            value *= atom()
        return value

    def expression():
        value = factor()
        while peek() in ("+", "-"):
            if take() == "+":
                value += factor()
            else:
                value -= factor()
        return value

    value = expression()
    if position[0] != len(tokens):
        raise ValueError("left over at %d in %s" % (position[0], latex))
    return value


def check(lines):
    checked = 0
    disagreed = 0
    counts = {name: 0 for name in BRANCHES}
    for line in lines:
        line = line.rstrip("\n")
        if not line:
            continue
        coefficients, _, shown = line.partition("\t")
        checked += 1
        problems = []
        # The equation first, then one line a root.
        parts = [part for part in shown.replace(ROOT_BREAK, "").split("\\\\") if part.startswith("X_")]
        way = branch(coefficients)
        counts[way] += 1
        fractions = exact_roots(coefficients)
        if fractions and any(on_tie(r) for r in fractions):
            counts["on a tie"] += 1
        if far_apart(coefficients):
            counts["far apart"] += 1
        if way == "complex":
            roots = []
            real, imaginary = complex_parts(coefficients)
            expected = ["X_%d=%s" % (k, on_paper(shown_part(real), sign + shown_part(imaginary)))
                        for k, sign in ((1, "-"), (2, ""))]
            if [part.replace("{,}", ".") for part in parts] != expected:
                problems.append("complex roots %s, right %s" % (parts, expected))
        else:
            roots = true_roots(coefficients)
        if way == "complex":
            pass
        elif len(parts) != 2:
            problems.append("not two roots")
        else:
            for k, (part, root) in enumerate(zip(parts, roots), start=1):
                fields = part.split("=")
                if fields[0] != "X_%d" % k or len(fields) not in (2, 3):
                    problems.append("X_%d line %r" % (k, part))
                    continue
                decimal = fields[-1]
                if fractions:
                    expected = rounded(fractions[k - 1], exact_places(fractions[k - 1]))
                else:
                    expected = rounded(root, places_for(root))
                if decimal != expected:
                    problems.append("X_%d shows %s, right %s" % (k, decimal, expected))
                if decimal.startswith("-0") and expected.strip("-0.") == "":
                    problems.append("X_%d shows %s" % (k, decimal))
                if len(fields) == 3:
                    try:
                        # Worked at 150 digits: a form such as
                        # (380900000 - 1000*sqrt(145084812466))/9 cancels many.
                        with mpmath.workdps(150):
                            value = latex_value(fields[1])
                    except (ValueError, ZeroDivisionError) as error:
                        value = None
                        problems.append("X_%d exact %s unreadable: %s" % (k, fields[1], error))
                    if value is None:
                        problems.append("X_%d exact %s unreadable" % (k, fields[1]))
                    elif abs(value - root) > mpmath.mpf(10) ** -55 * abs(root) or (root == 0 and value != 0):
                        problems.append("X_%d exact %s = %s, right %s" % (k, fields[1], mpmath.nstr(value, 20),
                                                                         mpmath.nstr(root, 20)))
        if problems:
            disagreed += 1
            print("%s: %s   [%s]" % (coefficients, "; ".join(problems), shown))
    return checker_report.close(counts, BRANCHES, checked, disagreed)


def main():
    return checker_report.command_line(generate, check, __doc__)


if __name__ == "__main__":
    sys.exit(main())
