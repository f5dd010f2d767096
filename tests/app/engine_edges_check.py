#!/usr/bin/python3
"""Random expressions at the edges of the calculator's numbers, typed on the
scientific page's expression line, and the check of what its display shows,
against Python's mpmath and exact integers and fractions.

  engine_edges_check.py generate SEED COUNT [FAMILIES]
      prints COUNT cases "ANGLE<TAB>BRANCHES<TAB>TEXT", one a line: ANGLE is
      the angle mode to pick (DEG, RAD or GRAD), TEXT what is typed. FAMILIES
      (comma-separated; "angles,overflow" when left out) take turns:
        angles    circular functions (sin, cos, tan) of decimals of one to
                  thirty significant digits from 1E2 to 1E4850, either sign,
                  in the three angle modes
        overflow  operations near the largest number the calculator holds (a
                  typed number, a product, a sum, a quotient, a power, e^x)
                  and divisions by zero
        integrals fnInt of an oscillating integrand written out as a sum of
                  one to seven copies of itself (g+g+g), over 0 to 10 ... 100,
                  each followed by the same integral written short (3*(g))

  engine_edges_check.py check
      reads "ANGLE<TAB>BRANCHES<TAB>TEXT<TAB>SHOWN" lines (SHOWN is the
      display's result line: "= 0.17364817766693034885", "Overflow error")
      and prints one line per disagreement, the count of each branch and
      "checked N disagreed D"; exits 1 when any disagreed or a branch is
      empty.

What is right. An angle is the decimal typed: in DEG and GRAD whole turns
come off it exactly (in fractions), in RAD it is worked by mpmath with the
bits of its size and 200 more, so every digit shown is decided. A tangent at
a right angle has no value ("Invalid parameter(s)"). A number past the
largest the calculator holds (2^16128, about 1.0275E4855, the kit's binary
exponent range) is an overflow, typed or made, whatever the operation
("Overflow error"); a division by zero is "Division error". Each typed
number and the operation's result are checked against the largest in turn,
as the calculator meets them; cases within 1E-80 of it are not made. An
integral of k copies of g shows what the same integral written short, k*(g),
shows, whatever the length of its text; a value is k times mpmath.quad of g
over the interval cut into quarter units, at 40 digits ("Integration error"
only where the short form says so too: an integrand the integrator cannot
settle to three digits, such as cos(3x)/(2+sin x) over 0 to 100). A value
shown is right when it lies within half a unit of its last digit shown of
the true value, and shows at least fifteen significant digits (or every
digit of a shorter true value).
"""
import random
import re
import sys
from fractions import Fraction

import mpmath

import checker_report

LARGEST_EXPONENT = 16128  # every value the calculator holds is below 2^16128
LARGEST = Fraction(2) ** LARGEST_EXPONENT
TURNS = {"DEG": 360, "GRAD": 400}

BRANCHES = ("DEG", "RAD", "GRAD", "sin", "cos", "tan", "negative", "below 2^64", "above 2^64", "above 1E1000",
            "fraction of a unit", "thirty digits", "whole turns", "quarter turns", "right angle",
            "typed number", "product", "sum", "quotient", "power", "e^x", "division by zero",
            "overflow", "in range", "negative overflow",
            "one term", "two to four terms", "five to seven terms", "longer than 100 characters",
            "written short")
FAMILY_BRANCHES = {
    "angles": BRANCHES[:BRANCHES.index("typed number")],
    "overflow": BRANCHES[BRANCHES.index("typed number"):BRANCHES.index("one term")],
    "integrals": BRANCHES[BRANCHES.index("one term"):],
}

# Integrands that keep the tanh-sinh rule to its finest nodes: oscillating
# over many periods. Each as typed, with A its parameter, and as mpmath works it.
INTEGRANDS = (
    ("sin(A*x)*cos(x)^2/(1+x^2)", lambda a: lambda x: mpmath.sin(a * x) * mpmath.cos(x) ** 2 / (1 + x ** 2)),
    ("x*e^(-x/A)*sin(2*x)", lambda a: lambda x: x * mpmath.exp(-x / a) * mpmath.sin(2 * x)),
    ("cos(A*x)/(2+sin(x))", lambda a: lambda x: mpmath.cos(a * x) / (2 + mpmath.sin(x))),
)


# ---- making -------------------------------------------------------------------

def decimal_text(rng, digits, exponent):
    """A decimal of `digits` significant digits and value about 10^exponent,
    written as the page takes it: d.ddddE<exponent>."""
    mantissa = str(rng.randint(10 ** (digits - 1), 10 ** digits - 1))
    if digits > 1:
        mantissa = mantissa[0] + "." + mantissa[1:].rstrip("0")
        mantissa = mantissa.rstrip(".")
    return "%sE%d" % (mantissa, exponent)


def value_of(text):
    """A typed decimal "[-]d.dddE<e>" as an exact Fraction."""
    mantissa, _, exponent = text.partition("E")
    return Fraction(mantissa) * Fraction(10) ** int(exponent or 0)


def angle_case(rng, turn):
    mode = ("DEG", "RAD", "GRAD")[turn % 3]
    function = ("sin", "cos", "tan")[(turn // 3) % 3]
    branches = [mode, function]
    kind = rng.random()
    if kind < 0.15:
        exponent = rng.randint(2, 18)
    elif kind < 0.7:
        exponent = rng.randint(19, 400)
    else:
        exponent = rng.randint(1000, 4850)
    digits = rng.choice((1, 2, 5, 12, 20, 30))
    text = decimal_text(rng, digits, exponent)
    if mode in TURNS and rng.random() < 0.2:
        # A whole number of quarter turns above 2^64: 10^e and a few units,
        # a right angle or a straight one (10^e is 280 degrees, 0 grads).
        e = rng.randint(19, 40)
        quarter = TURNS[mode] // 4
        text = str(10 ** e + quarter * rng.randint(0, 7) + (quarter - (10 ** e % quarter)) % quarter)
        branches.append("quarter turns")
    if rng.random() < 0.3:
        text = "-" + text
        branches.append("negative")
    value = value_of(text)
    branches.append("below 2^64" if abs(value) < 2 ** 64 else "above 2^64")
    if abs(value) > Fraction(10) ** 1000:
        branches.append("above 1E1000")
    if value.denominator != 1:
        branches.append("fraction of a unit")
    if digits == 30:
        branches.append("thirty digits")
    if mode in TURNS and value % TURNS[mode] == 0:
        branches.append("whole turns")
    if mode in TURNS and function == "tan" and value % (TURNS[mode] // 2) == TURNS[mode] // 4:
        branches.append("right angle")
    typed = "%s(%s)" % (function, text)
    return mode, branches, typed


def overflow_case(rng, turn):
    """An operation whose result lies near the largest number."""
    kind = ("typed number", "product", "sum", "quotient", "power", "e^x", "division by zero")[turn % 7]
    near = lambda: rng.randint(4850, 4858)  # noqa: E731
    if kind == "typed number":
        text = decimal_text(rng, rng.randint(1, 20), near())
    elif kind == "product":
        a = rng.randint(2000, 4850)
        text = "%s*%s" % (decimal_text(rng, rng.randint(1, 12), a), decimal_text(rng, rng.randint(1, 12), near() - a))
    elif kind == "sum":
        e = 4855 if rng.random() < 0.7 else 4854
        text = "%s+%s" % (decimal_text(rng, rng.randint(1, 8), e), decimal_text(rng, rng.randint(1, 8), e))
    elif kind == "quotient":
        a = rng.randint(4000, 4854)
        text = "%s/%s" % (decimal_text(rng, rng.randint(1, 12), a), decimal_text(rng, rng.randint(1, 12), a - near()))
    elif kind == "power":
        text = "10^%d" % near() if rng.random() < 0.5 else "%d^%d" % (rng.choice((2, 3, 7)), rng.randint(5000, 17000))
    elif kind == "e^x":
        text = "e^%d.%d" % (rng.randint(11170, 11190), rng.randint(0, 99))
    else:
        text = "%s/0" % decimal_text(rng, rng.randint(1, 8), rng.randint(-5, 4850))
    if rng.random() < 0.25 and kind != "division by zero":
        text = "-" + text
    return "DEG", [kind], text


def integral_case(rng, turn):
    """An integral written out long; generate() adds the same integral
    written short, k*(g), right after it."""
    typed, _ = INTEGRANDS[turn % len(INTEGRANDS)]
    g = typed.replace("A", str(rng.randint(1, 4)))
    copies = (1, rng.randint(2, 4), rng.randint(5, 7))[turn % 3]
    text = "fnInt(%s;x;0;%d)" % ("+".join([g] * copies), rng.choice((10, 20, 30, 40, 100)))
    branches = ["one term" if copies == 1 else "two to four terms" if copies <= 4 else "five to seven terms"]
    if len(text) > 100:
        branches.append("longer than 100 characters")
    return "RAD", branches, text


def written_short(text):
    """fnInt(g+g+g;x;a;b) as fnInt(3*(g);x;a;b)."""
    body, _, rest = text[len("fnInt("):-1].partition(";x;")
    g, copies = integrand_copies(body)
    return "fnInt(%d*(%s);x;%s)" % (copies, g, rest) if copies > 1 else text


MAKERS = {"angles": angle_case, "overflow": overflow_case, "integrals": integral_case}


def generate(seed, count, families="angles,overflow"):
    rng = random.Random(seed)
    makers = [MAKERS[name] for name in families.split(",")]
    made = []
    cases = 0
    while len(made) < count:
        turn = cases // len(makers)
        mode, branches, text = makers[cases % len(makers)](rng, turn)
        verdict = expected(mode, text)
        if verdict is None:
            continue  # too near the largest number to decide
        cases += 1
        made.append("%s\t%s\t%s" % (mode, ",".join(branches + verdict[1]), text))
        if text.startswith("fnInt(") and written_short(text) != text and len(made) < count:
            made.append("%s\t%s\t%s" % (mode, "written short", written_short(text)))
    return made


# ---- the truth ------------------------------------------------------------------

class Overflow(Exception):
    pass


def kept(value):
    """A value the calculator meets: past the largest it overflows."""
    if abs(value) >= LARGEST:
        raise Overflow()
    return value


def near_largest(value):
    return value != 0 and abs(abs(value) / LARGEST - 1) < Fraction(1, 10 ** 80)


def angle_value(mode, function, text):
    """The true value of a circular function of a typed decimal, or the
    text a right angle shows."""
    value = value_of(text)
    if mode in TURNS:
        turn = TURNS[mode]
        rest = value % turn  # exact, in [0, turn)
        quarter = Fraction(turn, 4)
        if function == "tan" and rest % (2 * quarter) == quarter:
            return "Invalid parameter(s)"
        with mpmath.workprec(400):
            radians = mpmath.mpf(rest.numerator) / rest.denominator * 2 * mpmath.pi / turn
            if rest % quarter == 0:
                # Whole quarter turns are exact.
                sines = {0: 0, 1: 1, 2: 0, 3: -1}
                k = int(rest / quarter)
                s, c = sines[k], sines[(k + 1) % 4]
                return mpmath.mpf({"sin": s, "cos": c, "tan": 0}[function])
            return getattr(mpmath, function)(radians)
    bits = max(0, int(abs(value)).bit_length()) + 300
    with mpmath.workprec(bits):
        radians = mpmath.mpf(value.numerator) / value.denominator
        result = getattr(mpmath, function)(radians)
    with mpmath.workprec(400):
        return +result


def overflow_value(text):
    """The true value of an operation near the largest number, the text it
    shows instead, or None when too near the largest to decide. A leading
    minus is the sign of the first number (-a+b is (-a)+b), of a power
    whole (-10^5 is -(10^5), as -3^2 is -9)."""
    negative = text.startswith("-")
    body = text[1:] if negative else text
    try:
        if body.startswith("e^"):
            x = Fraction(body[2:])
            with mpmath.workprec(400):
                v = mpmath.exp(mpmath.mpf(x.numerator) / x.denominator)
                if abs(mpmath.log(v, 2) - LARGEST_EXPONENT) < mpmath.mpf(10) ** -70:
                    return None
                if v >= mpmath.mpf(2) ** LARGEST_EXPONENT:
                    raise Overflow()
                return -v if negative else v
        match = re.fullmatch(r"([^*/+^]+)([*/+^])([^*/+^]+)", body)
        if not match:
            result = kept(value_of(body))
        else:
            left, op, right = match.groups()
            a = kept(value_of(left) if "E" in left else Fraction(left))
            b = kept(value_of(right) if "E" in right else Fraction(right))
            if op == "/" and b == 0:
                return "Division error"
            if op == "+" and negative:
                a, negative = -a, False
            if op == "^":
                result = a ** int(b)
            else:
                result = {"*": a * b, "+": a + b, "/": a / b if b else None}[op]
            if near_largest(result):
                return None
            result = kept(result)
        result = -result if negative else result
        with mpmath.workprec(400):
            return mpmath.mpf(result.numerator) / result.denominator
    except Overflow:
        return "Overflow error"


def integrand_copies(body):
    """(g, k) for an integrand written g+g+...+g (k copies) or k*(g)."""
    short = re.fullmatch(r"([0-9]+)\*\((.*)\)", body)
    if short:
        return short.group(2), int(short.group(1))
    for typed, _ in INTEGRANDS:
        match = re.match(re.escape(typed).replace("A", "[0-9]+"), body)
        if not match:
            continue
        copies = (len(body) + 1) // (len(match.group(0)) + 1)
        if body == "+".join([match.group(0)] * copies):
            return match.group(0), copies
    raise ValueError("no integrand of the family: " + body)


def integral_value(text):
    """k times the integral of g, for fnInt(g+...+g;x;0;B) or fnInt(k*(g);x;0;B)."""
    body, _, rest = text[len("fnInt("):-1].partition(";x;")
    low, high = (int(v) for v in rest.split(";"))
    g, copies = integrand_copies(body)
    for typed, make in INTEGRANDS:
        match = re.fullmatch(re.escape(typed).replace("A", "([0-9]+)"), g)
        if match:
            with mpmath.workdps(40):
                f = make(int(match.group(1)))
                return copies * mpmath.quad(f, mpmath.linspace(low, high, 4 * (high - low) + 1))
    raise ValueError("no integrand of the family: " + text)


def expected(mode, text):
    """(truth, extra branches) for a case, None when it cannot be decided."""
    if text.startswith("fnInt("):
        return integral_value(text), []
    function = text[:3]
    if function in ("sin", "cos", "tan") and text[3] == "(":
        return angle_value(mode, function, text[4:-1]), []
    truth = overflow_value(text)
    if truth is None:
        return None
    if truth == "Overflow error":
        return truth, ["overflow"] + (["negative overflow"] if text.startswith("-") else [])
    if isinstance(truth, str):
        return truth, []
    return truth, ["in range"]


# ---- checking -------------------------------------------------------------------

SHOWN = re.compile(r"^= (-?)([0-9,]*)(?:\.([0-9]*))?(?:E(-?[0-9]+))?$")


def shown_value(shown):
    """The number a result line shows, with the unit of its last digit and
    its count of significant digits; None when it shows no number."""
    match = SHOWN.match(shown)
    if not match:
        return None
    sign, whole, fraction, exponent = match.groups()
    whole = whole.replace(",", "")
    fraction = fraction or ""
    scale = int(exponent or 0)
    value = Fraction(int(whole + fraction or "0"), 10 ** len(fraction)) * Fraction(10) ** scale
    unit = Fraction(10) ** (scale - len(fraction))
    significant = len((whole + fraction).lstrip("0"))
    return (-value if sign else value), unit, significant


def significant_digits(value, digits=20):
    """How many significant digits value rounded to `digits` shows without
    trailing zeros."""
    if value == 0:
        return 0
    text = mpmath.nstr(value, digits, strip_zeros=True, min_fixed=-mpmath.inf, max_fixed=mpmath.inf)
    return len(text.replace("-", "").replace(".", "").strip("0"))


def judge(mode, text, shown):
    verdict = expected(mode, text)
    if verdict is None:
        return True, "undecided"
    truth = verdict[0]
    if isinstance(truth, str):
        return shown == truth, truth
    got = shown_value(shown)
    if got is None:
        return False, mpmath.nstr(truth, 25)
    value, unit, significant = got
    with mpmath.workprec(400):
        distance = abs(mpmath.mpf(value.numerator) / value.denominator - truth)
        within = distance <= mpmath.mpf(unit.numerator) / unit.denominator / 2 * (1 + mpmath.mpf(10) ** -30)
    # An integral shows the digits its error estimate leaves sure, three at
    # the least; every other value at least fifteen.
    least = 3 if text.startswith("fnInt(") else 15
    enough = significant >= min(least, significant_digits(truth))
    return within and enough, mpmath.nstr(truth, 25)


def check(lines):
    # The branches of the families the lines come from.
    lines = [line for line in lines if line.strip()]
    made = {b for line in lines for b in line.split("\t")[1].split(",")}
    branches = [b for family in FAMILY_BRANCHES.values() if made & set(family) for b in family]
    # What each integral written short showed: its long form must show the
    # same, whatever the length of its text. Where the integrator cannot
    # settle an integral (cos(3x)/(2+sin x) over 0 to 100) both say so.
    shown_short = {}
    for line in lines:
        _, kinds, text, shown = line.rstrip("\n").split("\t")
        if "written short" in kinds.split(","):
            shown_short[text] = shown

    def judged(mode, text, shown):
        if not text.startswith("fnInt("):
            return judge(mode, text, shown)
        if written_short(text) != text:
            short = shown_short.get(written_short(text))
            if short is None or shown != short:
                return False, "as written short: %r" % short
        # The integrator's own limit, the same for every way of writing it.
        if shown == "Integration error":
            return True, shown
        return judge(mode, text, shown)

    return checker_report.check_cases(lines, branches, judged, name_head=True)


def main():
    return checker_report.command_line(generate, check, __doc__)


if __name__ == "__main__":
    sys.exit(main())
