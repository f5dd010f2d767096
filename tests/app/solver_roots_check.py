#!/usr/bin/python3
"""Random polynomials of every degree the equation solver takes (1 to 4) and
random square linear systems, and the check of what the page shows for them,
against exact rationals (Python's fractions, sympy's exact real-root isolation
and rational linear algebra) valued by mpmath.

  solver_roots_check.py polynomials SEED COUNT
      prints COUNT coefficient texts, one a line, highest power first: integer
      and decimal coefficients, typed fractions, roots from 1e-30 to 1e30
      (spread far apart or clustered), exact double and triple roots, roots at
      zero, complex roots (some equations with none real), and coefficients
      rounded from chosen roots. Every coefficient is at most 120 characters,
      as the page takes them.

  solver_roots_check.py systems SEED COUNT
      prints COUNT systems, one a line, their rows parted by "|" (each row
      its coefficients and then its right-hand side), sizes 1 to 10 in
      ascending order: integers, decimals, fractions, near-singular and
      singular systems, rows typed short (their last unknowns left out, zero),
      solutions from 1e-12 to 1e12.

  solver_roots_check.py check-polynomials
      reads lines "coefficients<TAB>shown", "shown" being the equation
      picture's LaTeX ("<equation>\\\\X_1=...\\\\X_2=..."), and prints one line
      per disagreement, the count of each branch ("branch complex 7", and
      "EMPTY" after a branch with no case) and "checked N disagreed D";
      exits 1 when any disagreed or a branch is empty.

  solver_roots_check.py check-systems
      reads lines "rows<TAB>result 1<TAB>result 2...", each result the LaTeX
      of one result picture, and reports the same way.

What is right. Every real root is shown, ascending, as often as it divides
the polynomial, then the roots off the real axis in conjugate pairs (a
quadratic's too); "Cannot be solved!" only for an equation with no root at
all (zero coefficients before a constant). A decimal is right
when it is the true value rounded, halves away from zero, to the places the
page shows: twelve, fewer from 100 on (fifteen significant digits), more
below 1 (twelve significant digits), trailing zeros left out, never "-0".
The true roots are isolated exactly by sympy (rational roots exactly,
others as isolated algebraic numbers) and valued by mpmath to 90 digits, so
the rounding of each shown digit is decided with a wide margin. An exact
form (a fraction, or for a quadratic a square root) is shown only when it
equals the value: checked at 150 digits to 10^-55 for surds, and exactly
for fractions. A system's solution is worked exactly in rationals by sympy;
a singular one must show "Cannot be solved!".
"""
import os
import random
import re
import sys
from decimal import Decimal, localcontext
from fractions import Fraction

import mpmath
import sympy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import checker_report  # noqa: E402
import quadratic_roots_check as quadratic  # noqa: E402  the exact-form reader

mpmath.mp.dps = 90
LONGEST_TOKEN = 120
CANNOT = "\\rightarrow\\text{Cannot be solved!}"


# ---- texts -----------------------------------------------------------------

def token(value, rng=None, as_fraction=False):
    """A coefficient as typed: a plain decimal when it has one, else n/d."""
    value = Fraction(value)
    d = value.denominator
    while d % 2 == 0:
        d //= 2
    while d % 5 == 0:
        d //= 5
    if d == 1 and not as_fraction:
        return quadratic.plain(Decimal(value.numerator) / Decimal(value.denominator))
    if value.denominator == 1:
        return str(value.numerator)
    return "%d/%d" % (value.numerator, value.denominator)


def typed(values, as_fraction=False):
    tokens = [token(v, as_fraction=as_fraction) for v in values]
    if any(len(t) > LONGEST_TOKEN for t in tokens):
        return None
    return " ".join(tokens)


def value_of(text):
    """A typed coefficient exactly: "-1.5", "3/4", "-1/-2"."""
    top, _, bottom = text.partition("/")
    value = Fraction(Decimal(top))
    return value / Fraction(Decimal(bottom)) if bottom else value


# ---- shown decimals ----------------------------------------------------------

def magnitude(value):
    """floor(log10(value)) of a Fraction > 0, exactly."""
    m = len(str(value.numerator)) - len(str(value.denominator))
    while value < Fraction(10) ** m:
        m -= 1
    while value >= Fraction(10) ** (m + 1):
        m += 1
    return m


def places_for(value):
    if value == 0:
        return 0
    m = magnitude(abs(value))
    return min(max(14 - m, 0), 12) if m >= 0 else min(11 - m, 330)


def shown_decimal(value):
    """value (a Fraction) rounded as the page shows it, halves away from zero."""
    if value == 0:
        return "0"
    places = places_for(value)
    scaled = abs(value) * 10 ** places
    whole = (scaled + Fraction(1, 2)).__floor__()
    text = str(whole)
    if places:
        text = text.rjust(places + 1, "0")
        text = (text[:-places] + "." + text[-places:]).rstrip("0").rstrip(".")
    if text == "0":
        return "0"
    return "-" + text if value < 0 else text


def near_tie(value):
    """Whether an approximate value lies within 1e-70 (relative) of a rounding
    tie, where 90 digits would not decide the last digit shown."""
    if value == 0:
        return False
    places = places_for(value)
    scaled = abs(value) * 10 ** places
    gap = abs(scaled - scaled.__floor__() - Fraction(1, 2))
    return gap < scaled * Fraction(1, 10 ** 70)


# ---- polynomials -------------------------------------------------------------

def random_decimal(rng, digits, places):
    value = Fraction(rng.randint(10 ** (digits - 1), 10 ** digits - 1), 10 ** places)
    return -value if rng.random() < 0.5 else value


def root_of_size(rng, low, high):
    """A rational root m * 10^e with 1 to 3 digits m and e in [low, high]."""
    e = rng.randint(low, high)
    m = rng.randint(1, 999)
    value = Fraction(m) * Fraction(10) ** e
    return -value if rng.random() < 0.5 else value


def from_roots(lead, roots, pairs=()):
    """Coefficients of lead * prod(x - r) * prod(x^2 + p x + q)."""
    c = [Fraction(lead)]
    factors = [[Fraction(1), -r] for r in roots] + [[Fraction(1), Fraction(p), Fraction(q)] for p, q in pairs]
    for factor in factors:
        out = [Fraction(0)] * (len(c) + len(factor) - 1)
        for i, a in enumerate(c):
            for j, b in enumerate(factor):
                out[i + j] += a * b
        c = out
    return c


def complex_pair(rng):
    """x^2 + p x + q with roots u +- v i, u and v decimals."""
    u = random_decimal(rng, rng.randint(1, 3), rng.randint(0, 3))
    v = abs(random_decimal(rng, rng.randint(1, 3), rng.randint(0, 3)))
    return (-2 * u, u * u + v * v)


def significant(value, digits):
    """value rounded to `digits` significant digits, as a Fraction."""
    if value == 0:
        return value
    with localcontext() as context:
        context.prec = 200
        quotient = Decimal(value.numerator) / Decimal(value.denominator)
        return Fraction(Decimal(format(quotient, ".%de" % (digits - 1))))


KINDS = ("integers", "decimals", "spread", "clustered", "double", "complex", "zero", "fractions", "rounded",
         "long linear")


def polynomial(rng, kind, turn):
    """An equation of this kind; `turn` counts the kind's earlier ones, so
    that signs alternate where a branch needs both."""
    degree = rng.randint(1, 4)
    lead = random_decimal(rng, rng.randint(1, 2), rng.randint(0, 1))
    if kind == "integers":
        return typed([Fraction(rng.randint(1, 10 ** rng.randint(1, 6))) * rng.choice((1, -1))] +
                     [Fraction(rng.randint(-10 ** rng.randint(1, 6), 10 ** 6)) for _ in range(degree)])
    if kind == "decimals":
        return typed([random_decimal(rng, rng.randint(1, 7), rng.randint(0, 8)) for _ in range(degree + 1)])
    if kind == "spread":
        lead = Fraction(1) if rng.random() < 0.5 else lead
        return typed(from_roots(lead, [root_of_size(rng, -30, 30) for _ in range(degree)]))
    if kind == "clustered":
        degree = max(degree, 2)
        r = root_of_size(rng, -6, 6)
        roots = [r, r * (1 + Fraction(rng.randint(1, 9), 10 ** rng.randint(3, 12)))]
        roots += [root_of_size(rng, -3, 3) for _ in range(degree - 2)]
        return typed(from_roots(lead, roots))
    if kind == "double":
        degree = rng.choice((2, 3, 4, 4))
        r = abs(random_decimal(rng, rng.randint(1, 3), rng.randint(0, 3))) * (1 if turn % 2 == 0 else -1)
        roots = [r] * rng.randint(2, degree)
        rest = degree - len(roots)
        pairs = [complex_pair(rng)] if rest == 2 and rng.random() < 0.5 else []
        roots += [random_decimal(rng, rng.randint(1, 3), rng.randint(0, 2)) for _ in range(rest - 2 * len(pairs))]
        return typed(from_roots(lead, roots, pairs))
    if kind == "complex":
        degree = max(degree, 2)
        pairs = [complex_pair(rng) for _ in range(degree // 2 if rng.random() < 0.5 else 1)]
        if turn % 3 == 1:
            # A pair off the axis that divides twice: the page lists it as
            # often as it divides, which only a quartic can show.
            degree, pairs = 4, [pairs[0], pairs[0]]
        roots = [random_decimal(rng, rng.randint(1, 3), rng.randint(0, 3)) for _ in range(degree - 2 * len(pairs))]
        return typed(from_roots(lead, roots, pairs))
    if kind == "zero":
        zeros = rng.randint(1, degree)
        rest = [random_decimal(rng, rng.randint(1, 4), rng.randint(0, 3)) for _ in range(degree - zeros)]
        return typed(from_roots(lead, rest) + [Fraction(0)] * zeros)
    if kind == "fractions":
        roots = [Fraction(rng.randint(-99, 99), rng.randint(1, 99)) for _ in range(degree)]
        return typed(from_roots(Fraction(rng.randint(1, 9), rng.randint(1, 9)), roots), as_fraction=True)
    if kind == "rounded":
        coefficients = from_roots(lead, [root_of_size(rng, -8, 8) for _ in range(degree)])
        digits = rng.randint(4, 9)
        return typed([significant(c, digits) for c in coefficients])
    # long linear: whole numbers of up to 25 digits, as the page takes them
    a = rng.randint(1, 10 ** rng.randint(1, 6)) * rng.choice((1, -1))
    b = rng.randint(-10 ** rng.randint(15, 25), 10 ** 25)
    return typed([Fraction(a), Fraction(b)])


def generate_polynomials(seed, count):
    rng = random.Random(seed)
    made = []
    while len(made) < count:
        text = polynomial(rng, KINDS[len(made) % len(KINDS)], len(made) // len(KINDS))
        if text is not None and value_of(text.split()[0]) != 0:
            made.append(text)
    return made


def true_real_roots(coefficients):
    """The real roots, ascending, each as often as it divides: a Fraction, the
    exact value for rational roots and a 90-digit one for the others, and
    whether it is exact."""
    x = sympy.Symbol("x")
    poly = sympy.Poly([sympy.Rational(c.numerator, c.denominator) for c in coefficients], x, domain=sympy.QQ)
    roots = []
    for r in poly.real_roots():
        if r.is_Rational:
            roots.append((Fraction(int(r.p), int(r.q)), True))
        else:
            roots.append((Fraction(mpmath.nstr(mpmath.mpf(r.evalf(95)), 95, min_fixed=-mpmath.inf,
                                                max_fixed=mpmath.inf)), False))
    return roots


POLYNOMIAL_BRANCHES = ("degree 1", "degree 2", "degree 3", "degree 4", "no real root", "complex roots",
                       "degree 2 pair off the axis shown", "degree 3-4 roots off the axis shown",
                       "degree 4 no real root",
                       "multiple root", "degree 3-4 multiple root above 0", "degree 3-4 multiple root below 0",
                       "degree 4 pair off the axis twice",
                       "root at zero", "root below 1e-10", "root above 1e10",
                       "roots 1e20 apart", "roots within 1e-6", "exact form shown", "irrational roots")


def polynomial_branches(coefficients, roots, shown):
    degree = len(coefficients) - 1
    values = [r for r, _ in roots]
    nonzero = sorted(abs(v) for v in values if v != 0)
    found = {"degree %d" % degree}
    if not values:
        found.add("no real root")
    if len(values) < degree:
        found.add("complex roots")
        if any(line.endswith("i") for line in shown.split("\\\\")[1:]):
            found.add("degree 2 pair off the axis shown" if degree == 2 else "degree 3-4 roots off the axis shown")
        if degree == 4 and not values:
            found.add("degree 4 no real root")
            off_axis = true_nonreal_roots(coefficients, 0)
            if len(off_axis) == 4 and all(abs(a[0] - b[0]) + abs(a[1] - b[1]) < Fraction(1, 10 ** 30)
                                           for a, b in zip(off_axis[0:2], off_axis[2:4])):
                found.add("degree 4 pair off the axis twice")
    if len(set(values)) < len(values):
        found.add("multiple root")
    for sign, name in ((1, "above 0"), (-1, "below 0")):
        if degree >= 3 and any(v * sign > 0 and values.count(v) > 1 for v in values):
            found.add("degree 3-4 multiple root " + name)
    if 0 in values:
        found.add("root at zero")
    if nonzero and nonzero[0] < Fraction(1, 10 ** 10):
        found.add("root below 1e-10")
    if nonzero and nonzero[-1] > 10 ** 10:
        found.add("root above 1e10")
    if nonzero and nonzero[-1] > nonzero[0] * 10 ** 20:
        found.add("roots 1e20 apart")
    if any(a != b and abs(a - b) < abs(b) * Fraction(1, 10 ** 6) for a, b in zip(values, values[1:])):
        found.add("roots within 1e-6")
    if any(not exact for _, exact in roots):
        found.add("irrational roots")
    if any(part.count("=") == 2 for part in shown.split("\\\\")[1:]):
        found.add("exact form shown")
    return found


def exact_value_matches(latex, root):
    """An exact form as the page writes it equals the root (a Fraction):
    exactly for a fraction, to 10^-55 at 150 digits for a square root."""
    fraction = fraction_of(latex)
    if fraction is not None:
        return fraction == root
    with mpmath.workdps(150):
        try:
            value = quadratic.latex_value(latex)
        except (ValueError, ZeroDivisionError):
            return False
        if value is None:
            return False
        exact = mpmath.mpf(root.numerator) / root.denominator
        return abs(value - exact) <= mpmath.mpf(10) ** -55 * abs(exact) and (root != 0 or value == 0)


FRACTION = re.compile(r"^\{?(-)?(?:(\d+) ?)?(?:\\frac\{(\d+)\}\{(\d+)\})?\}?$")


def fraction_of(latex):
    """A whole number, fraction or mixed number in the page's LaTeX, or None."""
    match = FRACTION.match(latex)
    if not match or (match.group(2) is None and match.group(3) is None):
        return None
    value = Fraction(int(match.group(2) or 0))
    if match.group(3) is not None:
        value += Fraction(int(match.group(3)), int(match.group(4)))
    return -value if match.group(1) else value


def true_nonreal_roots(coefficients, real_count):
    """The roots off the real axis of a quadratic, cubic or quartic, as the page lists
    them: by ascending real part, each pair below the axis first, each as
    often as it divides. Pairs of Fractions (real, imaginary) from
    mpmath.polyroots at 250 digits (a real part below 1e-140 of the root's
    size is 0, as the page's 512-bit search leaves it)."""
    degree = len(coefficients) - 1
    if degree < 2 or real_count >= degree:
        return []
    with mpmath.workdps(250):
        values = [mpmath.mpf(c.numerator) / c.denominator for c in coefficients]
        found = mpmath.polyroots(values, maxsteps=4000, extraprec=4000)
        found = sorted(found, key=lambda z: -abs(z.imag))[:degree - real_count]
        above = []
        for z in found:
            if z.imag <= 0:
                continue
            re = z.real if abs(z.real) > abs(z) * mpmath.mpf(10) ** -140 else mpmath.mpf(0)
            above.append((re, z.imag))
    above.sort()
    listed = []
    for re, im in above:
        as_fraction = [Fraction(mpmath.nstr(v, 80, min_fixed=-mpmath.inf, max_fixed=mpmath.inf)) for v in (re, im)]
        # A multiple root comes as several near-equal roots: each pair is
        # listed where its first copy stands, as often as it divides.
        listed.append((as_fraction[0], -as_fraction[1]))
        listed.append((as_fraction[0], as_fraction[1]))
    # Pairs in order (below, above), each pair repeated by its multiplicity.
    ordered = []
    pairs = []
    for k in range(0, len(listed), 2):
        key = (shown_decimal(listed[k][0]), shown_decimal(listed[k + 1][1]))
        if pairs and pairs[-1][0] == key:
            pairs[-1][1].append((listed[k], listed[k + 1]))
        else:
            pairs.append((key, [(listed[k], listed[k + 1])]))
    for _, copies in pairs:
        for below, above_pair in copies:
            ordered.append(below)
            ordered.append(above_pair)
    return ordered


# A root off the real axis as the page draws it, as on paper: "-1-2i",
# "0.5+i", "-2i", "i" (no real part when it is 0, no 1 before a lone i).
PAPER_ROOT = re.compile(r"^(?:(?P<real>-?\d+(?:\.\d+)?)(?=[+-]))?(?P<sign>[+-]?)(?P<size>\d+(?:\.\d+)?)?i$")
# Where the page sets a root too wide for one line on two: its second line
# (the imaginary part) begins here; read as one line.
ROOT_BREAK = "\\\\\\qquad"


def check_complex_line(name, line, root):
    """A line "X_k=<root as on paper>": its real and imaginary parts are
    the root's rounded as the page rounds a decimal."""
    fields = line.split("=", 1)
    if fields[0] != name or len(fields) != 2:
        return ["line %r" % line]
    written = PAPER_ROOT.match(fields[1].replace("{,}", "."))
    if not written or written.group("real") == "0" or (written.group("real") is None and written.group("sign") == "+"):
        return ["%s: not a root as on paper: %r" % (name, fields[1])]
    real = written.group("real") or "0"
    size = written.group("size") or "1"
    numbers = (real, ("-" if written.group("sign") == "-" else "") + size)
    problems = []
    for part, value, what in zip(numbers, root, ("real", "imaginary")):
        if near_tie(value):
            problems.append("%s %s part lies within 1e-70 of a tie: no verdict" % (name, what))
        if part != shown_decimal(value):
            problems.append("%s %s part shows %s, right %s" % (name, what, part, shown_decimal(value)))
    return problems


def check_polynomial(text, shown):
    problems = []
    coefficients = [value_of(t) for t in text.split()]
    while coefficients and coefficients[0] == 0:
        coefficients.pop(0)
    roots = true_real_roots(coefficients)
    nonreal = true_nonreal_roots(coefficients, len(roots))
    lines = shown.split("\\\\")[1:]
    if not roots and not nonreal:
        if lines != [CANNOT]:
            problems.append("no real root, shows %r" % lines)
        return problems, roots
    if len(lines) != len(roots) + len(nonreal):
        return ["%d real and %d other roots, %d lines" % (len(roots), len(nonreal), len(lines))], roots
    for k, (line, root) in enumerate(zip(lines[len(roots):], nonreal), start=len(roots) + 1):
        problems += check_complex_line("X_%d" % k, line, root)
    for k, (line, (root, exact)) in enumerate(zip(lines, roots), start=1):
        name = "X" if len(coefficients) == 2 else "X_%d" % k
        fields = line.split("=")
        if fields[0] != name or len(fields) not in (2, 3):
            problems.append("line %r" % line)
            continue
        if not exact and near_tie(root):
            problems.append("%s lies within 1e-70 of a tie: no verdict" % name)
        expected = shown_decimal(root)
        if fields[-1] != expected:
            problems.append("%s shows %s, right %s" % (name, fields[-1], expected))
        if len(fields) == 3 and not exact_value_matches(fields[1], root):
            problems.append("%s exact %s is not the root %s" % (name, fields[1], mpmath.nstr(
                mpmath.mpf(root.numerator) / root.denominator, 25)))
    return problems, roots


# ---- systems -----------------------------------------------------------------

SYSTEM_KINDS = ("integers", "decimals", "fractions", "chosen solution", "near singular", "singular", "short rows")


def system(rng, n, kind):
    def entry():
        if kind == "integers":
            return Fraction(rng.randint(-99, 99))
        if kind == "fractions":
            return Fraction(rng.randint(-99, 99), rng.randint(1, 20))
        return random_decimal(rng, rng.randint(1, 4), rng.randint(0, 2))

    a = [[entry() for _ in range(n)] for _ in range(n)]
    if kind == "chosen solution":
        x = [root_of_size(rng, -12, 12) for _ in range(n)]
        # one unknown from each end of the range, so that both are met
        x[0] = root_of_size(rng, -12, -9)
        if n >= 2:
            x[-1] = root_of_size(rng, 11, 12)
        b = [sum(a[i][j] * x[j] for j in range(n)) for i in range(n)]
    else:
        b = [entry() for _ in range(n)]
    if kind == "near singular" and n >= 2:
        # the last row is the first but for one entry 1e-k off
        a[-1] = list(a[0])
        a[-1][rng.randrange(n)] += Fraction(1, 10 ** rng.randint(6, 16))
    if kind == "singular" and n >= 2:
        f = Fraction(rng.randint(-5, 5) or 1)
        a[-1] = [f * v for v in a[0]]
    # A row typed short leaves its last unknowns out: their coefficients are
    # zero ("1 1 3" and "2 4" are x + y = 3 and 2x = 4). The first row stays
    # whole, so the number of unknowns is still n; the others keep 1 to n - 1
    # coefficients, each length once, so that the system stays solvable.
    width = [n] * n
    if kind == "short rows":
        lengths = list(range(1, n))
        rng.shuffle(lengths)
        for i in range(1, n):
            width[i] = lengths[i - 1]
            a[i][width[i]:] = [Fraction(0)] * (n - width[i])
    rows = [typed(a[i][:width[i]] + [b[i]], as_fraction=(kind == "fractions")) for i in range(n)]
    return None if None in rows else "|".join(rows)


def generate_systems(seed, count):
    rng = random.Random(seed)
    made = []
    while len(made) < count:
        n = 1 + len(made) * 10 // count
        text = system(rng, n, SYSTEM_KINDS[len(made) % len(SYSTEM_KINDS)])
        if text is not None:
            made.append(text)
    return made


SYSTEM_BRANCHES = ("size 1", "size 2-4", "size 5-7", "size 8-10", "singular", "fraction shown", "fraction too long",
                   "value below 1e-6", "value above 1e12", "short row")


def check_system(text, results):
    rows = [[value_of(t) for t in row.split()] for row in text.split("|")]
    n = len(rows)
    width = max(len(row) for row in rows)
    full = [row if len(row) == 1 else row[:-1] + [Fraction(0)] * (width - len(row)) + row[-1:] for row in rows]
    a = sympy.Matrix([[sympy.Rational(v.numerator, v.denominator) for v in (row[:-1] if len(row) > 1 else
                      [0] * (width - 1))] for row in full])
    b = sympy.Matrix([sympy.Rational(row[-1].numerator, row[-1].denominator) for row in full])
    found = {"size 1" if n == 1 else "size 2-4" if n <= 4 else "size 5-7" if n <= 7 else "size 8-10"}
    if any(1 < len(row) < width for row in rows):
        found.add("short row")
    if a.det() == 0:
        found.add("singular")
        return ([] if results == [CANNOT] else ["singular, shows %r" % results]), found
    solution = [Fraction(int(v.p), int(v.q)) for v in a.LUsolve(b)]
    if len(results) != n:
        return ["%d unknowns, %d results" % (n, len(results))], found
    problems = []
    for k, (line, value) in enumerate(zip(results, solution), start=1):
        name = "X_%d" % k if k <= 9 else "X_{%d}" % k
        fields = line.split("=")
        if fields[0] != name or len(fields) not in (2, 3):
            problems.append("line %r" % line)
            continue
        expected = shown_decimal(value)
        if fields[-1] != expected:
            problems.append("%s shows %s, right %s" % (name, fields[-1], expected))
        long_fraction = max(len(str(abs(value.numerator))), len(str(value.denominator))) > 15
        if value != 0 and abs(value) < Fraction(1, 10 ** 6):
            found.add("value below 1e-6")
        if abs(value) > 10 ** 12:
            found.add("value above 1e12")
        if len(fields) == 3:
            found.add("fraction shown")
            shown = fraction_of(fields[1])
            if shown != value:
                problems.append("%s fraction %s is not %s" % (name, fields[1], value))
        elif long_fraction:
            found.add("fraction too long")
        else:
            problems.append("%s: no fraction shown for %s" % (name, value))
    return problems, found


# ---- the report --------------------------------------------------------------

def report(results, branches):
    """results: (input, problems, branches found) for each case."""
    counts = {name: 0 for name in branches}
    disagreed = 0
    for given, problems, found in results:
        for name in found:
            counts[name] = counts.get(name, 0) + 1
        if problems:
            disagreed += 1
            print("%s: %s" % (given, "; ".join(problems)))
    return checker_report.close(counts, branches, len(results), disagreed)


def check_polynomials(lines):
    results = []
    for line in lines:
        line = line.rstrip("\n")
        if not line:
            continue
        text, _, shown = line.partition("\t")
        shown = shown.replace(ROOT_BREAK, "")
        problems, roots = check_polynomial(text, shown)
        coefficients = [value_of(t) for t in text.split()]
        while coefficients and coefficients[0] == 0:
            coefficients.pop(0)
        results.append((text + "   [" + shown + "]" if problems else text, problems,
                        polynomial_branches(coefficients, roots, shown)))
    return report(results, POLYNOMIAL_BRANCHES)


def check_systems(lines):
    results = []
    for line in lines:
        line = line.rstrip("\n")
        if not line:
            continue
        text, *shown = line.split("\t")
        problems, found = check_system(text, shown)
        results.append((text + "   " + repr(shown) if problems else text, problems, found))
    return report(results, SYSTEM_BRANCHES)


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "polynomials":
        print("\n".join(generate_polynomials(int(sys.argv[2]), int(sys.argv[3]))))
        return 0
    if len(sys.argv) == 4 and sys.argv[1] == "systems":
        print("\n".join(generate_systems(int(sys.argv[2]), int(sys.argv[3]))))
        return 0
    if len(sys.argv) == 2 and sys.argv[1] == "check-polynomials":
        return 0 if check_polynomials(sys.stdin) else 1
    if len(sys.argv) == 2 and sys.argv[1] == "check-systems":
        return 0 if check_systems(sys.stdin) else 1
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
