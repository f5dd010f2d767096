#!/usr/bin/python3
"""Every function the calculator offers, typed at points over the whole
range of its numbers (arguments from 1E-4000 up to where the result passes
the largest number the calculator holds), and every digit the line shows
checked against Python's mpmath, exact fractions and exact integers.

  whole_range_check.py generate sample|every|all [SEED] < NAMES
      NAMES are the names the program offers, one a line (the app test
      takes them from the pads' keys and function lists and the engine's
      keyword tables). Prints the cases, one a line,
      "PAGE<TAB>BRANCHES<TAB>TEXT": PAGE "sci", "sci RAD", "sci GRAD" (the
      scientific page in that angle mode, DEG unless named) or "stat" (the
      statistics page holding the data set of the "DATA<TAB>VALUES" line
      before it); BRANCHES the name, the family of points, the band of
      magnitudes, the page and, for the statistics, the data set; TEXT what
      is typed. Each name has one or more families of points (a function's
      arguments and how they are drawn); each family is drawn in its bands:
        below 1E-308    arguments (or the result) from 1E-4000 to 1E-308,
                        where a double has no digits or is 0
        ordinary        magnitudes from 1E-20 to 1E20
        above 1E308     from 1E308 up to the largest number, 1.0275E4855
        edge            just inside the function's overflow (or the limit
                        it states, such as 1500! and fib(1023))
        past the edge   just outside it: a word, no number
      "sample" gives one case a family (its bands in turn, so every band is
      reached), "every" one case a family and band, "all" twenty; SEED (1
      unless given) draws the points. A name with no families prints
      "NO CASES<TAB>NAME", so that a function added to the program without
      points here fails by name; the names the expression line does not
      read as a function of numbers (the matrix operators, the cotangent
      names of the graphs' evaluator, the key engines' own words) say why in
      NOT_ON_THE_LINE.

  whole_range_check.py check
      reads "PAGE<TAB>BRANCHES<TAB>TEXT<TAB>SHOWN" lines (SHOWN the result
      line: "= 0.5", "Overflow error", or the harness's "0.5", "error -61:
      Overflow error"), prints one line per disagreement, the count of each
      branch and "checked N disagreed D"; exits 1 when any disagreed or a
      band is empty.

  whole_range_check.py calculator CALC [sample|every|all] [SEED]
      the cases (every unless named) through the engine's harness CALC
      (zorvex-calc, which reads a line as the pages do) at 20 digits, in
      DEG, RAD or GRAD as each case's page says, the statistics cases with
      their data set as the list, for every name `CALC --names` lists; the
      report as "check" prints it.

What is right. A number shown is right when it lies within half a unit of
its last digit shown of the true value (each part of a complex one), and
within half a unit of the twentieth digit the line has room for (counted
from the first digit of the integer part, the 0 of 0.000ddd included, or of
the mantissa): the line leaves off trailing zeros, never a digit that is
wrong; and however few places a small number leaves for its digits, at
least twelve of them are shown (so 0 is never a tiny value). A true value at or past the
largest number the calculator holds (2^16128) is refused with a word and no
number; one below its smallest (2^-16639, where the number kit's range
ends) shows 0 or a word. Points within 1E-25 of either bound are not made.
The calculator keeps 336 bits of each number typed: a point is made only
where moving each argument by that rounding (one part in 2^336) moves the
value by less than 1E-40 of itself, so that the digits shown are decided by
what was typed; the circular functions read their angle as the decimal
typed, whatever its size, and are made anywhere. The data sets' values are
typed into the statistics page's data editor.
"""
import math
import random
import re
import sys
from fractions import Fraction

import mpmath
from mpmath import mpf, mpc

import checker_report
import function_table_check as table

sys.set_int_max_str_digits(0)  # numbers of up to 4,855 digits are written out whole

LARGEST = Fraction(2) ** 16128   # every number the calculator holds lies below it
SMALLEST = Fraction(1, 2 ** 16639)  # and none but 0 below this
LARGEST_LOG10 = 16128 * math.log10(2)  # 4855.01...
KIT_BITS = 336

BANDS = ("below 1E-308", "ordinary", "above 1E308", "edge", "past the edge")
EXPONENTS = {"below 1E-308": (-4000, -309), "ordinary": (-20, 20), "above 1E308": (309, 4850)}
HEADS = ("sci", "sci RAD", "sci GRAD", "stat")
WORD = 2 ** 32  # the calculator pages' word for whole-number operations


class Refused:
    """The line must refuse the text with a word; `why` is for the report."""

    def __init__(self, why):
        self.why = why

    def __repr__(self):
        return "a word (%s)" % self.why


# ---- numbers as typed ------------------------------------------------------

def decimal_text(rng, exponent, digits=None):
    """A positive decimal of 1 to 20 significant digits in [10^e, 10^(e+1)),
    written as a user types it: positional for moderate sizes, d.dddE<e>
    beyond."""
    d = digits or rng.choice((1, 2, 3, 7, 12, 17, 20))
    mantissa = str(rng.randint(10 ** (d - 1), 10 ** d - 1)).rstrip("0") or "1"
    return decimal_of(mantissa, exponent)


def decimal_of(mantissa, exponent):
    """The digits `mantissa` (the first non-zero) times 10^(exponent - its
    length + 1), as typed."""
    if 0 <= exponent <= 15:
        whole = (mantissa + "0" * (exponent + 1))[:exponent + 1]
        rest = mantissa[exponent + 1:]
        return whole + ("." + rest if rest else "")
    if -5 <= exponent < 0:
        return "0." + "0" * (-exponent - 1) + mantissa
    return (mantissa[0] + ("." + mantissa[1:] if len(mantissa) > 1 else "")) + "E%d" % exponent


def value_of(text):
    """A typed decimal "[-]ddd.dddE<e>" as an exact Fraction."""
    mantissa, _, exponent = text.partition("E")
    return Fraction(mantissa) * Fraction(10) ** int(exponent or 0)


def exponent_in(rng, band, low=-4000, high=4850):
    """A decimal exponent of the band, within [low, high]; None when the
    band has none there."""
    if band not in EXPONENTS:
        return None
    a, b = EXPONENTS[band]
    a, b = max(a, low), min(b, high)
    return rng.randint(a, b) if a <= b else None


def magnitude(rng, band, low=-4000, high=4850, sign=1):
    """A decimal of the band's magnitudes (10^low to 10^high), `sign` 1,
    -1 or 0 (either)."""
    e = exponent_in(rng, band, low, high)
    if e is None:
        return None
    text = decimal_text(rng, e)
    if sign == -1 or (sign == 0 and rng.random() < 0.4):
        text = "-" + text
    return text


def whole_text(rng, band, low=0, high=4850):
    """A whole number of the band: digits then an exponent that leaves no
    fraction."""
    e = exponent_in(rng, band, max(low, 0), high)
    if e is None:
        return None
    d = min(e + 1, rng.choice((1, 3, 12, 20)))
    return decimal_text(rng, e, d)


def f(x):
    """An exact Fraction as an mpmath number at the working precision."""
    return mpf(x.numerator) / x.denominator


def working_bits(xs):
    """Enough bits for a model of these arguments: what the largest of them
    needs to be held to the unit (an angle's whole turns, a count's
    logarithm against its neighbours) and 200 more."""
    top = max((abs(x) for x in xs), default=Fraction(1))
    return 256 + max(0, top.numerator.bit_length() - top.denominator.bit_length())


# ---- the functions ----------------------------------------------------------

class Family:
    """Points of one function: `head` the page, `template` the text with
    {0}, {1}, ... for the arguments, `make(rng, band)` the arguments' texts
    (None when the band has no point), `model(*fractions)` the true value
    (an mpmath number, or Refused), `exact` the arguments the calculator
    reads as the decimal typed, `data` whether the statistics page's data set
    is the argument, `bits(fractions)` the working precision of the model
    (working_bits unless the function scales with its amounts)."""

    def __init__(self, label, head, template, make, model, bands=BANDS[:3], exact=(), data=False, bits=None):
        self.label, self.head, self.template = label, head, template
        self.make, self.model, self.bands, self.exact, self.data = make, model, bands, exact, data
        self.bits = bits or working_bits
        pattern = re.escape(template)
        for k in range(template.count("{")):
            pattern = pattern.replace(re.escape("{%d}" % k), r"(?P<a%d>-?[0-9.]+(?:E-?[0-9]+)?)" % k)
        self.pattern = re.compile("^" + pattern + "$")

    def arguments(self, text):
        m = self.pattern.match(text)
        return None if m is None else [value_of(m.group("a%d" % k)) for k in range(len(m.groupdict()))]


def unary(label, template, domain, model, head="sci", edge=None, exact=(), bands=None):
    """A function of one argument drawn from `domain` (any, positive, ...);
    `edge` the argument past which the result overflows (points within a
    millionth of it, on either side), or the points just inside and just
    outside a limit the function states (a pair of lists of texts)."""
    def make(rng, band):
        if edge is not None and band in ("edge", "past the edge"):
            at = edge()
            if isinstance(at, tuple):
                return [rng.choice(at[0] if band == "edge" else at[1])]
            step = 1 + Fraction(rng.randint(1, 999), 10 ** 9)
            x = at / step if band == "edge" else at * step
            return [table_decimal(x, 25)]
        return domain(rng, band)
    return Family(label, head, template, make, model, bands or (BANDS if edge else BANDS[:3]), exact)


def table_decimal(x, digits):
    """x (a positive Fraction) as a decimal of `digits` significant digits."""
    e = math.floor((x.numerator.bit_length() - x.denominator.bit_length()) * math.log10(2))
    while Fraction(10) ** e > x:
        e -= 1
    while Fraction(10) ** (e + 1) <= x:
        e += 1
    m = int(x / Fraction(10) ** (e - digits + 1))
    return decimal_of(str(m).rstrip("0") or "1", e)


def one(draw):
    """The drawing of one argument as an argument list (None when the band
    has no point)."""
    return lambda rng, band: (lambda a: None if a is None else [a])(draw(rng, band))


def any_sign(low=-4000, high=4850):
    return one(lambda rng, band: magnitude(rng, band, low, high, 0))


def positive(low=-4000, high=4850):
    return one(lambda rng, band: magnitude(rng, band, low, high, 1))


def unit_interval(rng, band, sign=0):
    """|x| <= 1: the band's magnitudes below 1, and ordinary points near 1
    (1 - d 10^-k, k up to 90: what the calculator's digits hold)."""
    if band == "ordinary" and rng.random() < 0.5:
        x = 1 - value_of(decimal_text(rng, -rng.randint(1, 40), 3))
        text = table_decimal(x, 45)
    else:
        text = magnitude(rng, band, high=-1, sign=1)
        if text is None:
            return None
    return ["-" + text if sign == -1 or (sign == 0 and rng.random() < 0.4) else text]


def at_least_one(rng, band, sign=0):
    """|x| >= 1: the band's magnitudes above 1, and points near 1."""
    if band == "ordinary" and rng.random() < 0.5:
        text = table_decimal(1 + value_of(decimal_text(rng, -rng.randint(1, 40), 3)), 45)
    else:
        text = magnitude(rng, band, low=0, sign=1)
        if text is None:
            return None
    return ["-" + text if sign == -1 or (sign == 0 and rng.random() < 0.4) else text]


TURN = {"sci": 360, "sci GRAD": 400}

# The circular functions of an angle given as half turns (sin(pi t) and
# cos(pi t), 0 exactly at whole and half numbers of half turns), with the
# poles of tan, sec and csc refused.
CIRCULAR = {
    "sin": lambda s, c: s, "cos": lambda s, c: c,
    "tan": lambda s, c: s / c if c else Refused("a pole"),
    "sec": lambda s, c: 1 / c if c else Refused("a pole"),
    "csc": lambda s, c: 1 / s if s else Refused("a pole"),
}


def circular_value(name, x, head):
    """The function of the angle typed: in DEG and GRAD whole turns come
    off exactly and the rest is worked in half turns, in RAD on the
    working bits (enough for the angle's size)."""
    if head in TURN:
        turn = TURN[head]
        half_turns = f((x - turn * round(x / turn)) * 2 / turn)
        return CIRCULAR[name](mpmath.sinpi(half_turns), mpmath.cospi(half_turns))
    return CIRCULAR[name](mpmath.sin(f(x)), mpmath.cos(f(x)))


def in_unit(r, head):
    return r * TURN[head] / (2 * mpmath.pi) if head in TURN else r


def circular(name):
    """sin, cos, tan, sec, csc in DEG, RAD and GRAD."""
    return [unary(name, name + "({0})", any_sign(), (lambda h: lambda x: circular_value(name, x, h))(head), head=head,
                  exact=(0,)) for head in ("sci", "sci RAD", "sci GRAD")]


def inverse_circular(name, fn, domain):
    return [unary(name, name + "({0})", domain, (lambda h: lambda x: in_unit(fn(f(x)), h))(head), head=head)
            for head in ("sci", "sci RAD")]


def largest_log():
    return 16128 * mpmath.log(2)


def edge_where(inverse):
    """The argument where the result reaches the largest number: inverse()
    on 300 bits, as an exact Fraction."""
    def at():
        with mpmath.workprec(300):
            return mpf_fraction(inverse())
    return at


def binary(label, template, make, model, bands=BANDS[:3], head="sci"):
    return Family(label, head, template, make, model, bands)


def pair(first, second):
    """Two arguments drawn alike in the same band (first and second: drawing
    functions of (rng, band))."""
    def make(rng, band):
        a, b = first(rng, band), second(rng, band)
        return None if a is None or b is None else [a, b]
    return make


def anywhere(sign=0, low=-4000, high=4850):
    """Any band: a magnitude of it, or for the edge bands none."""
    return lambda rng, band: magnitude(rng, band, low, high, sign)


def ordinary_of(sign=1, low=-20, high=20):
    """An ordinary magnitude whatever the band."""
    return lambda rng, band: magnitude(rng, "ordinary", low, high, sign)


def product_edge(rng, band):
    """Two factors whose product lies just inside or just outside the
    largest number."""
    if band not in ("edge", "past the edge"):
        return pair(anywhere(0), anywhere(0))(rng, band)
    a = decimal_text(rng, rng.randint(2000, 4000), 12)
    target = LARGEST * (1 - Fraction(1, 10 ** 6) if band == "edge" else 1 + Fraction(1, 10 ** 6))
    return [a, table_decimal(target / value_of(a), 20)]


def power_edge(rng, band):
    """x^y over the bands; at the edge y brings x^y just inside or outside
    the largest number."""
    if band in ("edge", "past the edge"):
        x = decimal_text(rng, rng.randint(0, 30), 7)
        if value_of(x) <= 1:
            x = "2"
        with mpmath.workprec(300):
            y = largest_log() / mpmath.log(f(value_of(x)))
            y = y * (1 - mpf(10) ** -8 if band == "edge" else 1 + mpf(10) ** -8)
        return [x, mpmath.nstr(y, 30).replace("e", "E").replace("E+", "E")]
    # A positive base of the band and an exponent that keeps the result in
    # range: the band's point is the base, or the result itself.
    x = magnitude(rng, band, sign=1)
    if x is None:
        return None
    with mpmath.workprec(200):
        room = largest_log() / abs(mpmath.log(f(value_of(x)))) if value_of(x) != 1 else mpf(100)
    y = table_decimal(Fraction(rng.randint(1, 10 ** 6), 10 ** 6) * Fraction(str(mpmath.nstr(min(room, 100), 15))), 6)
    return [x, ("-" if rng.random() < 0.5 else "") + y]


def whole_in(low, high):
    return lambda rng, band: str(rng.randint(low, high))


def word_value(rng, band):
    """A whole number of the pages' 32-bit word: small ones, and ones near
    its top."""
    if band == "ordinary":
        return str(rng.randint(0, 2 ** 16))
    if band == "edge":
        return str(WORD - rng.randint(1, 2 ** 16))
    return None


def word_ops():
    """The bitwise operators of the pages' 32-bit word, as unsigned words."""
    ops = {
        "and": lambda a, b: a & b, "or": lambda a, b: a | b, "xor": lambda a, b: a ^ b,
        "nand": lambda a, b: (WORD - 1) ^ (a & b), "nor": lambda a, b: (WORD - 1) ^ (a | b),
        "shl": lambda a, b: (a << (b % 32)) % WORD, "shr": lambda a, b: a >> (b % 32),
        "rtl": lambda a, b: ((a << (b % 32)) | (a >> ((32 - b % 32) % 32))) % WORD,
        "rtr": lambda a, b: ((a >> (b % 32)) | (a << ((32 - b % 32) % 32))) % WORD,
    }
    families = {}
    for name, op in ops.items():
        shift = name in ("shl", "shr", "rtl", "rtr")
        make = pair(word_value, (lambda rng, band: str(rng.randint(0, 31))) if shift else word_value)
        families[name] = [binary(name, "{0} %s {1}" % name, make,
                                 (lambda o: lambda a, b: mpf(o(int(a), int(b))))(op), bands=("ordinary", "edge"))]
    return families


# The statistics of the data list, on Fractions.
def mean(xs):
    return sum(xs, Fraction(0)) / len(xs)


def squared_deviations(xs):
    m = mean(xs)
    return sum(((x - m) ** 2 for x in xs), Fraction(0))


def median(xs):
    s = sorted(xs)
    n = len(s)
    return s[n // 2] if n % 2 else (s[n // 2 - 1] + s[n // 2]) / 2


def mode(xs):
    best, count = xs[0], 0
    for x in xs:
        c = xs.count(x)
        if c > count:
            best, count = x, c
    return best


def geometric_mean(xs):
    if any(x == 0 for x in xs):
        return mpf(0)
    negative = sum(1 for x in xs if x < 0) % 2 == 1
    if negative and len(xs) % 2 == 0:
        return Refused("no real root of a negative product")
    v = mpmath.exp(mpmath.fsum(mpmath.log(abs(f(x))) for x in xs) / len(xs))
    return -v if negative else v


STATISTICS = {
    "sum": lambda xs: f(sum(xs, Fraction(0))),
    "ssq": lambda xs: f(sum((x * x for x in xs), Fraction(0))),
    "avg": lambda xs: f(mean(xs)),
    "sdv": lambda xs: mpmath.sqrt(f(squared_deviations(xs) / len(xs))),
    "ssd": lambda xs: mpmath.sqrt(f(squared_deviations(xs) / (len(xs) - 1))),
    "min": lambda xs: f(min(xs)),
    "max": lambda xs: f(max(xs)),
    "avd": lambda xs: f(sum((abs(x - mean(xs)) for x in xs), Fraction(0)) / len(xs)),
    "median": lambda xs: f(median(xs)),
    "md": lambda xs: f(mode(xs)),
    "dsq": lambda xs: f(squared_deviations(xs)),
    "gm": geometric_mean,
    "N": lambda xs: mpf(len(xs)),
}

# The data sets the statistics cases run on: each drawn from its number, so
# that the check finds the set a case ran on from its branches.
DATA_SET_BANDS = ("below 1E-308", "ordinary", "above 1E308", "edge")


def data_set(number, band):
    """The values of a data set of the band: each of the band's magnitudes,
    or at the edge an even count of values near the largest number, whose
    sum and squares lie past it though their mean, median and spread do
    not. `number` draws them."""
    rng = random.Random(1000 + number)
    size = rng.randint(2, 7)
    if band == "edge":
        size = rng.choice((2, 4, 6))
        # From 5.2E4854 up: any two of a sign sum past the largest number.
        values = [("-" if rng.random() < 0.15 else "") + decimal_of(str(rng.randint(52 * 10 ** 10, 10 ** 12 - 1)), 4854)
                  for _ in range(size)]
    else:
        values = [magnitude(rng, band, sign=0) for _ in range(size)]
    if rng.random() < 0.3:
        values.append(values[0])  # a value twice: a mode
    return values


# ---- distributions: the densities on mpmath, from their logarithms --------

def density(log_value):
    return mpmath.exp(log_value)


def poisson(k, lam):
    k, lam = f(k), f(lam)
    return density(k * mpmath.log(lam) - lam - mpmath.loggamma(k + 1)) if k else mpmath.exp(-lam)


def binomial(k, n, p):
    k, n, p = f(k), f(n), f(p)
    if p == 0:
        return mpf(1 if k == 0 else 0)
    if p == 1:
        return mpf(1 if k == n else 0)
    return density(mpmath.loggamma(n + 1) - mpmath.loggamma(k + 1) - mpmath.loggamma(n - k + 1)
                   + k * mpmath.log(p) + (n - k) * mpmath.log1p(-p))


def gamma_density(x, k, theta):
    x, k, theta = f(x), f(k), f(theta)
    if x == 0:
        return mpf(1) / theta if k == 1 else mpf(0) if k > 1 else Refused("infinite at 0")
    return density((k - 1) * mpmath.log(x) - x / theta - k * mpmath.log(theta) - mpmath.loggamma(k))


def geometric(k, p):
    k, p = f(k), f(p)
    return p if k == 1 else density((k - 1) * mpmath.log1p(-p) + mpmath.log(p)) if p < 1 else mpf(0)


def rayleigh(x, v):
    x, v = f(x), f(v)
    return mpf(0) if x == 0 else density(mpmath.log(x) - x * x / (2 * v) - mpmath.log(v))


def gauss(x, m, v):
    d = f(x - m)
    return density(-d * d / (2 * f(v)) - mpmath.log(2 * mpmath.pi * f(v)) / 2)


def poisson_points(rng, band):
    if band == "below 1E-308":
        if rng.random() < 0.5:  # a mean of hundreds to thousands: e^-lambda below the doubles
            return [str(rng.randint(0, 50)), str(rng.randint(710, 11000))]
        return [str(rng.randint(1, 20)), magnitude(rng, band, sign=1)]
    if band == "ordinary":
        k = rng.choice((rng.randint(0, 30), rng.randint(0, 5000)))
        return [str(k), magnitude(rng, band, low=-3, high=4, sign=1)]
    # Counts above 1E308: the density near its mode (a mean of the count
    # itself, typed alike), or a count far from its mean, where it is 0.
    k = whole_text(rng, band)
    return [k, k if rng.random() < 0.7 else whole_text(rng, band)]


def binomial_points(rng, band):
    if band == "below 1E-308":
        n = rng.randint(1, 3000)
        return [str(rng.randint(1, n)), str(n), magnitude(rng, band, sign=1)]
    if band == "ordinary":
        n = rng.choice((rng.randint(0, 40), rng.randint(1000, 100000)))
        p = "0." + str(rng.randint(1, 9999)).zfill(4).rstrip("0") if rng.random() < 0.8 else "0.0005"
        k = min(n, max(0, int(n * float(p) + rng.gauss(0, 1) * math.sqrt(n * float(p) + 1))))
        return [str(k), str(n), p]
    # A count above 1E308 with p = 1/2 and k = n/2 (its mode, exactly), or
    # another count, where the density is 0.
    n = whole_text(rng, band, low=310)
    half = table_decimal(value_of(n) / 2, 30)
    return [half if rng.random() < 0.7 else str(rng.randint(0, 10 ** 6)), n, "0.5"]


def gamma_points(rng, band):
    if band == "below 1E-308":
        if rng.random() < 0.5:  # e^-x below the doubles, as GammaPDF(745;1;1)
            return [str(rng.randint(709, 11000)), "1", "1"]
        return [magnitude(rng, band, sign=1), decimal_text(rng, 0, 3), "1"]
    if band == "ordinary":
        return [magnitude(rng, band, low=-5, high=3, sign=1), magnitude(rng, band, low=-2, high=3, sign=1),
                magnitude(rng, band, low=-3, high=3, sign=1)]
    # A scale above 1E308 and x a few scales, any shape of a few units.
    theta = magnitude(rng, band, sign=1, high=4800)
    x = table_decimal(value_of(theta) * Fraction(rng.randint(1, 4000), 1000), 20)
    return [x, decimal_text(rng, 0, 3), theta]


def geometric_points(rng, band):
    if band == "below 1E-308":
        return [str(rng.randint(1, 10 ** 6)), magnitude(rng, band, sign=1)]
    if band == "ordinary":
        return [str(rng.randint(1, 5000)), magnitude(rng, band, low=-6, high=-1, sign=1)]
    # The k-th trial above 1E308 with a chance about 1/k.
    k = whole_text(rng, band, high=4000)
    return [k, table_decimal(Fraction(rng.randint(1, 30), 10) / value_of(k), 12)]


def rayleigh_points(rng, band):
    if band == "ordinary":
        return [magnitude(rng, band, low=-3, high=3, sign=1), magnitude(rng, band, low=-3, high=3, sign=1)]
    # x about the square root of the variance, both of the band.
    v = magnitude(rng, band, sign=1)
    return [table_decimal(mpf_fraction(mpmath.sqrt(f(value_of(v)))) * Fraction(rng.randint(1, 3000), 1000), 20), v]


def gauss_points(rng, band):
    if band == "ordinary":
        return [("-" if rng.random() < 0.5 else "") + str(rng.randint(0, 40)), "0", "1"] if rng.random() < 0.5 else \
            [magnitude(rng, band, low=-3, high=3), magnitude(rng, band, low=-3, high=3),
             magnitude(rng, band, low=-3, high=3, sign=1)]
    # A variance of the band, x a few deviations from the mean; or the
    # density's far tail of an ordinary variance (GausPDF(38;0;1)).
    if band == "below 1E-308" and rng.random() < 0.4:
        return [str(rng.randint(38, 150)), "0", "1"]
    v = magnitude(rng, band, sign=1)
    sd = mpf_fraction(mpmath.sqrt(f(value_of(v))))
    m = table_decimal(sd * rng.randint(1, 1000), 12)
    x = table_decimal(value_of(m) + sd * Fraction(rng.randint(1, 4000), 1000), 20)
    return [x, m, v]


def mpf_fraction(v):
    """An mpmath number as the exact Fraction it holds."""
    man, exp = int(v.man), int(v.exp)
    sign = -1 if v < 0 else 1
    return sign * (Fraction(man) * Fraction(2) ** exp)


# ---- money ------------------------------------------------------------------

def amount(rng, band, sign=0):
    return magnitude(rng, band, sign=sign, high=4800)


def tvm_points(kind, tiny_rate=False):
    """The TVM functions: amounts of the band, an ordinary rate and count;
    with tiny_rate, ordinary amounts at a rate far below a cent's worth
    (1E-19 to 1E-12 per cent: its interest shows within the twenty digits,
    and must not be taken for none) or of the band below the doubles."""
    def make(rng, band):
        rate = decimal_text(rng, rng.randint(-1, 1), 4)
        if tiny_rate:
            rate = decimal_text(rng, rng.randint(-19, -12), 5) if band == "ordinary" else magnitude(rng, band, sign=1)
            band = "ordinary"
        n = str(rng.randint(1, 480))
        if band in ("edge", "past the edge"):
            # A term so long that the growth over it lies past the largest
            # number: the present value and the payment are ordinary, the
            # future value past the largest.
            n, band = whole_text(rng, "above 1E308" if rng.random() < 0.5 else "ordinary", low=5), "ordinary"
        a, b = amount(rng, band, -1), amount(rng, band, 1)
        if a is None:
            return None
        return {
            "pv": [rate, n, a, "0", "12"], "fv": [rate, n, a, b, "12"], "pmt": [rate, n, b, "0", "12"],
            # pv below what the payments pay off at any length: pmt / i.
            "nper": [rate, a, table_decimal(value_of(a[1:]) * rng.randint(2, 40) / (1 + 12 * value_of(rate)), 15),
                     "0", "12"],
            "rate": [n, a, table_decimal(value_of(a[1:]) * value_of(n) * rng.randint(30, 95) / 100 + value_of(a[1:]), 15),
                     "0", "12"],
        }[kind]
    return make


def money_bits(periods_at=None):
    """The working precision of a money function: its value scales with
    the amounts, so their size needs no bits; a number of periods n needs
    those of n ln(1 + i)."""
    def bits(xs):
        n = abs(xs[periods_at]) if periods_at is not None else Fraction(1)
        return 320 + max(0, n.numerator.bit_length() - n.denominator.bit_length())
    return bits


def growth_less_one(i, n):
    """(1 + i)^n - 1 without losing a tiny rate's digits."""
    return mpmath.expm1(n * mpmath.log1p(i))


def tvm(unknown):
    """pv (1+i)^n + pmt (1 + i t) ((1+i)^n - 1)/i + fv = 0 (t = 0: payments
    at the ends of the periods), solved for the unknown; i is the rate in
    per cent a year over the periods a year."""
    def model(*xs):
        if unknown == "rate":
            n, pmt, pv, fv, ppy = (f(x) for x in xs)
            scale = abs(pmt)

            def balance(rate):
                i = rate / (100 * ppy)
                g1 = growth_less_one(i, n)
                return (pv * (g1 + 1) + pmt * g1 / i + fv) / scale
            return rate_root(balance, -100 * ppy)
        first, second, third, fourth, ppy = (f(x) for x in xs)
        i = first / (100 * ppy)
        if unknown == "nper":
            pmt, pv, fv = second, third, fourth
            ratio = -(fv + pv) * i / (pmt + pv * i)
            if ratio <= -1:
                return Refused("no number of periods settles the loan")
            return mpmath.log1p(ratio) / mpmath.log1p(i)
        # Divided by the growth (1 + i)^n, which a long term takes past any
        # number: d the discount (1 + i)^-n, a the annuity over the growth.
        x = second * mpmath.log1p(i)
        d = mpmath.exp(-x)
        a = -mpmath.expm1(-x) / i
        if unknown == "pv":
            pmt, fv = third, fourth
            return -(pmt * a + fv * d)
        if unknown == "fv":
            pmt, pv = third, fourth
            scaled = -(pv + pmt * a)
            if scaled == 0 or x + mpmath.log(abs(scaled)) < 16200 * mpmath.log(2):
                return scaled * mpmath.exp(x)
            return mpmath.sign(scaled) * mpf(2) ** 16200  # past the largest number
        pv, fv = third, fourth
        return -(pv + fv * d) / a
    return model


def rate_root(g, lowest):
    """The smallest positive root of g, else the negative one nearest 0
    (above `lowest`), closed in by bisection from the first sign change on
    a grid of sizes from 1E-8 to 1E6."""
    for side in (1, -1):
        low = side * mpf(10) ** -8
        g_low = g(low)
        for k in range(-79, 61):
            high = side * mpf(10) ** (mpf(k) / 10)
            if side < 0 and high <= lowest:
                high = lowest * (1 - mpf(10) ** -30)
            g_high = g(high)
            if (g_low < 0) != (g_high < 0):
                for _ in range(220):  # 66 digits, far beyond the twenty shown
                    middle = (low + high) / 2
                    if (g(middle) < 0) == (g_low < 0):
                        low = middle
                    else:
                        high = middle
                return (low + high) / 2
            if side < 0 and high <= lowest * (1 - mpf(10) ** -31):
                break
            low, g_low = high, g_high
    return Refused("no rate balances the loan")


def npv(rate, *flows):
    g = 1 + rate / 100
    return f(sum((v / g ** k for k, v in enumerate(flows, 1)), Fraction(0)))


def irr_points(rng, band):
    scale = magnitude(rng, band, sign=1, high=4800)
    if scale is None:
        return None
    s = value_of(scale)
    rate = Fraction(rng.randint(1, 300), 1000)
    flows = [-s, s * rate * Fraction(rng.randint(1, 99), 100)]
    flows.append(s * (1 + rate) ** 2 - flows[1] * (1 + rate))
    return [table_decimal(-flows[0], 20)] + [table_decimal(v, 20) for v in flows[1:]]


def irr(*flows):
    s = abs(flows[0])
    return mpmath.findroot(lambda r: mpmath.fsum(f(v / s) / (1 + r) ** k for k, v in enumerate(flows)), mpf("0.1"))


def depreciation_points(kind):
    def make(rng, band):
        cost = amount(rng, band, 1)
        if cost is None:
            return None
        salvage = table_decimal(value_of(cost) * Fraction(rng.randint(1, 900), 1000), 20)
        life = str(rng.randint(2, 30))
        period = str(rng.randint(1, int(life)))
        return {"sln": [cost, salvage, life], "syd": [cost, salvage, life, period],
                "db": [cost, salvage, life, period]}[kind]
    return make


def declining_balance(cost, salvage, life, period):
    """The function table's declining balance, with the calculator's stated
    rule for the year in which the salvage value is passed: that year's
    share of the months after the first year's (0 when the first year was
    whole)."""
    rate = Fraction(round(float(1 - (f(salvage) / f(cost)) ** (mpf(1) / life)) * 1000), 1000)
    total = cost * rate
    dep = total
    for _ in range(int(period) - 1):
        dep = (cost - total) * rate
        if total + dep > cost - salvage:
            return mpf(0)
        total += dep
    return f(dep)


# ---- the table --------------------------------------------------------------

def exact(fn):
    return lambda *xs: f(fn(*xs))


def checked_mod(a, b):
    if a.denominator != 1 or b.denominator != 1 or abs(a) >= 2 ** 31 or abs(b) >= 2 ** 31:
        return Refused("a whole number of 32 bits")
    if b == 0:
        return Refused("division by zero")
    return mpf(int(a) - int(b) * (int(a) // int(b)))


def fibonacci(n):
    if n >= 1024:
        return Refused("above the calculator's limit of 1023")
    a, b = 0, 1
    for _ in range(int(n)):
        a, b = b, a + b
    return f(Fraction(a))


def factorial(x):
    if x > 1500:
        return Refused("above the calculator's limit of 1500")
    return mpmath.gamma(f(x) + 1)


def counting(n, k, combinations):
    if n > 1500:
        return Refused("above the calculator's limit of 1500")
    n, k = int(n), int(k)
    return f(Fraction(math.comb(n, k) if combinations else math.perm(n, k)))


def root(a, b):
    return f(b) ** (1 / f(a))


def sign_power(x, y):
    return f(x) ** f(y)


def calculus_scale(rng, band):
    return [magnitude(rng, band, sign=0, high=4800)]


TABLE = {
    # ---- values and the variable ----
    "pi": [unary("pi", "pi*{0}", any_sign(high=4854), lambda x: mpmath.pi * f(x))],
    "e": [unary("e", "e^{0}", any_sign(high=3), lambda x: mpmath.exp(f(x)), edge=edge_where(largest_log))],
    "E": [unary("E", "{0}", any_sign(high=4854), lambda x: f(x))],
    "i": [unary("i", "i*{0}", any_sign(high=4854), lambda x: mpc(0, f(x)))],
    "x": [Family("x", "sci", "fnEval(x*3;x;{0})", calculus_scale, lambda a: 3 * f(a))],
    # ---- operators ----
    "+": [binary("+", "({0})+({1})", pair(anywhere(), anywhere()), exact(lambda a, b: a + b))],
    "-": [binary("-", "({0})-({1})", pair(anywhere(), anywhere()), exact(lambda a, b: a - b))],
    "*": [binary("*", "({0})*({1})", product_edge, exact(lambda a, b: a * b), bands=BANDS)],
    "/": [binary("/", "({0})/({1})", pair(anywhere(), anywhere()), exact(lambda a, b: a / b))],
    "^": [binary("^", "{0}^({1})", power_edge, sign_power, bands=BANDS)],
    "!": [unary("!", "({0})!", positive(high=3), factorial,
                edge=lambda: (["1500", "1499.5", "1400.25"], ["1500.5", "1501", "1600"]),
                bands=("below 1E-308", "ordinary", "edge", "past the edge"))],
    "%": [unary("%", "({0})%", any_sign(), exact(lambda x: x / 100))],
    "\u2206%": [binary("\u2206%", "({0})\u2206%({1})", pair(anywhere(), anywhere()), exact(lambda a, b: (b - a) / a))],
    "\u221a": [unary("\u221a", "\u221a({0})", positive(), lambda x: mpmath.sqrt(f(x)))],
    "mod": [binary("mod", "({0}) mod ({1})", pair(whole_in(-2 ** 31 + 1, 2 ** 31 - 1), whole_in(1, 2 ** 31 - 1)),
                   checked_mod, bands=("ordinary",))],
    "root": [binary("root", "({0}) root ({1})", pair(ordinary_of(1, 0, 3), anywhere(1)), root)],
    "exp": [binary("exp", "{0}exp({1})", lambda rng, band: [decimal_text(rng, 0),
                                                            str(exponent_in(rng, band, -4000, 4850) or 0)],
                   exact(lambda a, b: a * Fraction(10) ** int(b)))],
    **word_ops(),
    # ---- functions of one operand ----
    **{name: circular(name) for name in CIRCULAR},
    "asin": inverse_circular("asin", mpmath.asin, unit_interval),
    "acos": inverse_circular("acos", mpmath.acos, unit_interval),
    "atan": inverse_circular("atan", mpmath.atan, any_sign()),
    "asec": inverse_circular("asec", lambda x: mpmath.acos(1 / x), at_least_one),
    "acsc": inverse_circular("acsc", lambda x: mpmath.asin(1 / x), at_least_one),
    "sinh": [unary("sinh", "sinh({0})", any_sign(high=3), lambda x: mpmath.sinh(f(x)),
                   edge=edge_where(lambda: mpmath.asinh(f(LARGEST))))],
    "cosh": [unary("cosh", "cosh({0})", any_sign(high=3), lambda x: mpmath.cosh(f(x)),
                   edge=edge_where(lambda: mpmath.acosh(f(LARGEST))))],
    "tanh": [unary("tanh", "tanh({0})", any_sign(), lambda x: mpmath.tanh(f(x)))],
    "asinh": [unary("asinh", "asinh({0})", any_sign(), lambda x: mpmath.asinh(f(x)))],
    "acosh": [unary("acosh", "acosh({0})", lambda rng, band: at_least_one(rng, band, 1), lambda x: mpmath.acosh(f(x)))],
    "atanh": [unary("atanh", "atanh({0})", unit_interval,
                    lambda x: mpmath.atanh(f(x)) if abs(x) < 1 else Refused("atanh of 1"))],
    "sech": [unary("sech", "sech({0})", any_sign(high=3), lambda x: mpmath.sech(f(x)))],
    "csch": [unary("csch", "csch({0})", any_sign(high=3), lambda x: mpmath.csch(f(x)))],
    "asech": [unary("asech", "asech({0})", lambda rng, band: unit_interval(rng, band, 1), lambda x: mpmath.acosh(1 / f(x)))],
    "acsch": [unary("acsch", "acsch({0})", any_sign(), lambda x: mpmath.asinh(1 / f(x)))],
    "lg": [unary("lg", "lg({0})", positive(), lambda x: mpmath.log10(f(x)))],
    "log": [unary("log", "log({0})", positive(), lambda x: mpmath.log10(f(x)))],
    "ln": [unary("ln", "ln({0})", positive(), lambda x: mpmath.log(f(x)))],
    "sqrt": [unary("sqrt", "sqrt({0})", any_sign(), lambda x: mpmath.sqrt(f(x)) if x >= 0 else mpc(0, mpmath.sqrt(f(-x))))],
    "abs": [unary("abs", "abs({0})", any_sign(), exact(abs))],
    "not": [unary("not", "not({0})", one(word_value),
                  lambda x: mpf(WORD - 1 - int(x)), bands=("ordinary", "edge"))],
    "cpl": [unary("cpl", "cpl({0})", one(word_value),
                  lambda x: mpf((WORD - int(x)) % WORD), bands=("ordinary", "edge"))],
    # ---- functions of several arguments ----
    "RT": [binary("RT", "RT({0};{1})", pair(ordinary_of(1, 0, 3), anywhere(1)), root)],
    "fnInt": [Family("fnInt", "sci", "fnInt({0}*x;x;0;1)", calculus_scale, lambda a: f(a) / 2)],
    "fnDeriv": [Family("fnDeriv", "sci", "fnDeriv({0}*x^2;x;1)", calculus_scale, lambda a: 2 * f(a))],
    "fnEval": [Family("fnEval", "sci", "fnEval(x*3;x;{0})", calculus_scale, lambda a: 3 * f(a))],
    "fnRoot": [Family("fnRoot", "sci", "fnRoot(x-{0};x;0;{1})",
                      lambda rng, band: (lambda a: None if a is None else
                                         [a, table_decimal(value_of(a) * 2, 20)])(magnitude(rng, band, sign=1, high=4800)),
                      lambda a, b: f(a))],
    "fnSum": [Family("fnSum", "sci", "fnSum(x*{0};x;1;4)", calculus_scale, lambda a: 10 * f(a))],
    "fnProduct": [Family("fnProduct", "sci", "fnProduct(x*{0};x;1;3)",
                         lambda rng, band: [magnitude(rng, band, sign=0, low=-1500, high=1600)], lambda a: 6 * f(a) ** 3)],
    "gcd": [Family("gcd", "sci", "gcd({0};{1})", pair(whole_in(1, 2 ** 31 - 1), whole_in(1, 2 ** 31 - 1)),
                   exact(lambda a, b: Fraction(math.gcd(int(a), int(b)))), bands=("ordinary",))],
    "lcm": [Family("lcm", "sci", "lcm({0};{1})", pair(whole_in(2 ** 20, 2 ** 31 - 1), whole_in(2 ** 20, 2 ** 31 - 1)),
                   exact(lambda a, b: Fraction(math.lcm(int(a), int(b)))), bands=("ordinary",))],
    "module": [Family("module", "sci", "module({0})", lambda rng, band: [magnitude(rng, band, sign=0)], lambda a: mpf(0))],
    "fib": [unary("fib", "fib({0})", one(lambda rng, band: str(rng.randint(0, 1023))), fibonacci,
                  edge=lambda: (["1023", "1022", "1000"], ["1024", "1025", "2000"]),
                  bands=("ordinary", "edge", "past the edge"))],
    "ran": [Family("ran", "sci", "ran({0};{1})",
                   lambda rng, band: (lambda a: None if a is None else [a, table_decimal(value_of(a) * 2, 20)])(
                       magnitude(rng, band, sign=1, high=4800)),
                   lambda a, b: ("range", (f(a), f(b))))],
    "ncr": [Family("ncr", "sci", "ncr({0};{1})",
                   lambda rng, band: (lambda n: [str(n), str(rng.randint(0, n))])(
                       rng.randint(0, 60) if band == "ordinary" else 1500 if band == "edge" else 1501),
                   lambda n, k: counting(n, k, True), bands=("ordinary", "edge", "past the edge"))],
    "npr": [Family("npr", "sci", "npr({0};{1})",
                   lambda rng, band: (lambda n: [str(n), str(rng.randint(0, n))])(
                       rng.randint(0, 60) if band == "ordinary" else 1500 if band == "edge" else 1501),
                   lambda n, k: counting(n, k, False), bands=("ordinary", "edge", "past the edge"))],
    "atan2": [Family("atan2", "sci", "atan2({0};{1})", pair(anywhere(), anywhere()),
                     lambda y, x: mpmath.degrees(mpmath.atan2(f(y), f(x))))],
    # ---- the distributions ----
    "PoissonPDF": [Family("PoissonPDF", "sci", "PoissonPDF({0};{1})", poisson_points, poisson)],
    "BinomialPDF": [Family("BinomialPDF", "sci", "BinomialPDF({0};{1};{2})", binomial_points, binomial)],
    "GammaPDF": [Family("GammaPDF", "sci", "GammaPDF({0};{1};{2})", gamma_points, gamma_density)],
    "GeoPDF": [Family("GeoPDF", "sci", "GeoPDF({0};{1})", geometric_points, geometric)],
    "RayPDF": [Family("RayPDF", "sci", "RayPDF({0};{1})", rayleigh_points, rayleigh)],
    "GausPDF": [Family("GausPDF", "sci", "GausPDF({0};{1};{2})", gauss_points, gauss)],
    # ---- money ----
    "NPV": [Family("NPV", "sci", "NPV({0};{1};{2};{3})",
                   lambda rng, band: (lambda a: None if a is None else [decimal_text(rng, 0, 3)] + a)(
                       [amount(rng, band, 0) for _ in range(3)] if exponent_in(rng, band) is not None else None),
                   npv, bits=money_bits())],
    "IRR": [Family("IRR", "sci", "IRR(-{0};{1};{2})", irr_points, lambda a, b, c: irr(-a, b, c), bits=money_bits())],
    "sln": [Family("sln", "sci", "sln({0};{1};{2})", depreciation_points("sln"), exact(lambda c, s, n: (c - s) / n), bits=money_bits())],
    "syd": [Family("syd", "sci", "syd({0};{1};{2};{3})", depreciation_points("syd"),
                   exact(lambda c, s, n, p: (c - s) * (n - p + 1) * 2 / ((n + 1) * n)), bits=money_bits())],
    "db": [Family("db", "sci", "db({0};{1};{2};{3})", depreciation_points("db"), declining_balance, bits=money_bits())],
    "pv": [Family("pv", "sci", "pv({0};{1};{2};{3};{4})", tvm_points("pv"), tvm("pv"), bits=money_bits(1),
                  bands=BANDS[:4]),
           Family("pv at a tiny rate", "sci", "pv({0};{1};{2};{3};{4})", tvm_points("pv", True), tvm("pv"),
                  bits=money_bits(1), bands=BANDS[:2])],
    "fv": [Family("fv", "sci", "fv({0};{1};{2};{3};{4})", tvm_points("fv"), tvm("fv"), bits=money_bits(1),
                  bands=BANDS[:3] + ("past the edge",)),
           Family("fv at a tiny rate", "sci", "fv({0};{1};{2};{3};{4})", tvm_points("fv", True), tvm("fv"),
                  bits=money_bits(1), bands=BANDS[:2])],
    "pmt": [Family("pmt", "sci", "pmt({0};{1};{2};{3};{4})", tvm_points("pmt"), tvm("pmt"), bits=money_bits(1),
                   bands=BANDS[:4]),
            Family("pmt at a tiny rate", "sci", "pmt({0};{1};{2};{3};{4})", tvm_points("pmt", True), tvm("pmt"),
                   bits=money_bits(1), bands=BANDS[:2])],
    "nper": [Family("nper", "sci", "nper({0};{1};{2};{3};{4})", tvm_points("nper"), tvm("nper"), bits=money_bits()),
             Family("nper at a tiny rate", "sci", "nper({0};{1};{2};{3};{4})", tvm_points("nper", True),
                    tvm("nper"), bits=money_bits(), bands=BANDS[:2])],
    "rate": [Family("rate", "sci", "rate({0};{1};{2};{3};{4})", tvm_points("rate"), tvm("rate"), bits=money_bits(0))],
    # ---- statistics of the data list ----
    **{name: [Family(name, "stat", name + "(X)", lambda rng, band: [], (lambda fn: fn)(fn), bands=DATA_SET_BANDS,
                     data=True)]
       for name, fn in STATISTICS.items()},
}
TABLE["X"] = TABLE["N"]
TABLE["MOD"] = TABLE["mod"]
# The calculus keys' signs, which the line reads as the names above.
for sign, name in (("\u222b", "fnInt"), ("\u03b4", "fnDeriv"), ("\u0192", "fnEval"), ("\u220f", "fnProduct"),
                   ("\u2211", "fnSum")):
    TABLE[sign] = [Family(fam.label, fam.head, fam.template.replace(name + "(", sign + "("), fam.make, fam.model,
                          fam.bands) for fam in TABLE[name]]

# Names the expression line does not read as a function of numbers, and why.
NOT_ON_THE_LINE = {
    **{name: "a matrix operator of the engine's matrix mode" for name in
       ("inv", "trans", "det", "rank", "eigl", "eigv", "diag", "orth", "tri", "cp")},
    **{name: "a cotangent name of the graphs' evaluator of doubles, refused on the line" for name in
       ("ctan", "acot", "acoth", "ctanh", "actan")},
    **{name: "a key engine's own word, refused on the line" for name in ("GCD", "LCM", "RAN", "iroot")},
    "iexp": "a key engine's own word: how the line reads it is the function table's check",
    **{name: "a digit of the base conversion page" for name in ("A", "B", "C", "D", "F")},
    "[ans]": "the answer of the line before: its digits are the value's own",
}

SIGNS = {"\u00d7": "*", "\u00f7": "/", "\u2212": "-"}


def entry(name):
    """The families of a name as the program lists it (the key engines'
    upper-case words are the functions of their lower-case names), or the
    reason it has none, or None."""
    name = SIGNS.get(name, name)
    for n in (name, name.lower()):
        if n in TABLE:
            return n, TABLE[n]
        if n in NOT_ON_THE_LINE:
            return n, NOT_ON_THE_LINE[n]
    return name, None


# ---- making the cases ---------------------------------------------------------

def true_value(family, xs):
    with mpmath.workprec(family.bits(xs)):
        try:
            v = family.model(*xs)
        except (ValueError, ZeroDivisionError, mpmath.libmp.NoConvergence) as error:
            return Refused(str(error))
        if isinstance(v, (mpf, mpc)):
            return +v
        return v


def kit_rounded(x):
    """x as the calculator holds it: rounded to 336 significant bits, to
    the nearest (ties to even), as the number kit reads a typed decimal."""
    if x == 0:
        return x
    size = abs(x)
    e = size.numerator.bit_length() - size.denominator.bit_length()
    if Fraction(2) ** e > size:
        e -= 1
    scaled = size / Fraction(2) ** (e - KIT_BITS + 1)
    m = round(scaled)  # Fraction rounds half to even
    return (1 if x > 0 else -1) * m * Fraction(2) ** (e - KIT_BITS + 1)


def moved_by_rounding(family, xs):
    """How far the value moves, against itself, when each argument is the
    number the calculator holds rather than the decimal typed."""
    held = [x if k in family.exact else kit_rounded(x) for k, x in enumerate(xs)]
    if held == list(xs):
        return mpf(0)
    with mpmath.workprec(family.bits(xs) + 2 * KIT_BITS):
        try:
            base, moved = family.model(*xs), family.model(*held)
        except (ValueError, ZeroDivisionError, mpmath.libmp.NoConvergence):
            return mpf(1)
        if not isinstance(base, (mpf, mpc)) or not isinstance(moved, (mpf, mpc)):
            return mpf(0) if type(base) is type(moved) else mpf(1)
        return abs(moved - base) / abs(base) if base != 0 else abs(moved)


def decided(family, xs, want):
    """Whether the point decides the digits shown: a value away from the
    calculator's bounds, that the rounding of what was typed does not move."""
    if isinstance(want, Refused):
        return True
    if isinstance(want, tuple):
        return True
    size = abs(want)
    if size == 0:
        return True
    with mpmath.workprec(128):
        log2 = mpmath.log(size, 2)
    if abs(log2 - 16128) < 1e-24 or abs(log2 + 16639) < 1e-24:
        return False
    if log2 < -16700 or log2 > 16129:
        return True  # far past a bound: the word or 0 whatever the rounding
    return moved_by_rounding(family, xs) < mpf(10) ** -40


def bands_of(which, family, turn):
    if which == "sample":
        return [family.bands[turn % len(family.bands)]]
    return list(family.bands) * (20 if which == "all" else 1)


def generate(which, names, seed=1):
    rng = random.Random(seed)
    out, missing, done = [], [], set()
    data_lines = []  # statistics cases, grouped by their data set
    data_number = 0
    for turn, raw in enumerate(names):
        name, families = entry(raw)
        if name in done:
            continue
        done.add(name)
        if families is None:
            missing.append(raw)
            continue
        if isinstance(families, str):
            continue
        for family in families:
            for band in bands_of(which, family, turn):
                if family.data:
                    data_number += 1
                    values = data_set(data_number, band)
                    data_lines.append((data_number, values, "%s\t%s\t%s" % (
                        family.head, ",".join((name, family.label, band, family.head, "data %d" % data_number)),
                        family.template)))
                    continue
                for _ in range(40):
                    args = family.make(rng, band)
                    if args is None or None in args:
                        break
                    text = family.template.format(*args)
                    xs = family.arguments(text)
                    if xs is None:
                        raise ValueError("a point the family does not read back: " + text)
                    want = true_value(family, xs)
                    if decided(family, xs, want):
                        out.append("%s\t%s\t%s" % (family.head, ",".join((name, family.label, band, family.head)), text))
                        break
    for number, values, line in data_lines:
        out.append("DATA\t%s" % " ".join(values))
        out.append(line)
    return out, missing


# ---- judging --------------------------------------------------------------------

def family_of(name, label, head, text):
    _, families = entry(name)
    for family in families if isinstance(families, list) else []:
        if family.label == label and family.head == head and family.arguments(text) is not None:
            return family
    return None


def expected(branches, text):
    fields = branches.split(",")
    name, label, head = fields[0], fields[1], fields[3]
    family = family_of(name, label, head, text)
    if family is None:
        return None
    if family.data:
        number = int(fields[4].split()[1])
        xs = [value_of(v) for v in data_set(number, fields[2])]
        with mpmath.workprec(working_bits(xs)):
            v = family.model(xs)
            return +v if isinstance(v, (mpf, mpc)) else v
    return true_value(family, family.arguments(text))


# The digits a result line has room for: the line leaves off trailing zeros,
# so every digit up to the twentieth must be right.
ROOM = 20


def room_unit(shown):
    """The unit of the twentieth digit of a shown number: counted from the
    first digit of its integer part (a 0 of 0.000ddd included), or of its
    mantissa in the E form."""
    t = shown.replace(",", "").lstrip("+-")
    mantissa, _, exponent = t.partition("E")
    whole = mantissa.split(".")[0]
    return mpf(10) ** (int(exponent or 0) + len(whole) - ROOM)


def part_right(part, text, want):
    if part is None:
        return want == 0
    value, unit, _ = part
    slack = mpf("0.5000001")
    error = abs(value - want)
    # At least twelve digits right; a small value the line writes plainly
    # (0.000000000350811179) has its twenty places partly taken by leading
    # zeros, and the page goes over to the E form only below 1E-10, so
    # there ten are all its room holds (right to within a unit of the tenth).
    plain_small = "E" not in text and text.replace(",", "").lstrip("+-").startswith("0.")
    enough = mpf("1e-9") if plain_small else mpf("1e-12")
    return error <= unit * slack and error <= room_unit(text) * slack and error <= abs(want) * enough


def judge(branches, text, shown):
    want = expected(branches, text)
    if want is None:
        return False, "no family for this case"
    parts, said = table.shown_value(shown)
    if isinstance(want, Refused):
        return parts is None and bool(said), repr(want)
    if isinstance(want, tuple):
        low, high = want[1]
        return parts is not None and parts[1] is None and low <= parts[0][0] <= high, "within [%s, %s]" % (low, high)
    want = mpc(want)
    size = max(abs(want.real), abs(want.imag))
    with mpmath.workprec(64):
        if size >= f(LARGEST):
            return parts is None and bool(said), "a word: past the largest number"
        if 0 < size < f(SMALLEST):
            zero = parts is not None and all(p is None or p[0] == 0 for p in parts)
            return zero or (parts is None and bool(said)), "0: below the smallest number"
    if parts is None:
        return False, mpmath.nstr(want, 25)
    real, imaginary = parts
    texts = shown_parts(shown)
    with mpmath.workprec(256):
        ok = part_right(real, texts[0], want.real) and part_right(imaginary, texts[1], want.imag)
    return ok, mpmath.nstr(want, 25)


def shown_parts(shown):
    """The texts of the real and imaginary parts of a shown number."""
    s = shown.strip()
    s = s[2:] if s.startswith("= ") else s
    if " " in s:  # the harness: "REAL IMAGINARYi"
        real, imaginary = s.split(" ", 1)
        return real, imaginary.rstrip("i")
    if not s.endswith("i"):
        return s, "0"
    body = s[:-1]
    cut = max(body.rfind("+"), body.rfind("-"))
    while cut > 0 and body[cut - 1] == "E":
        cut = max(body.rfind("+", 0, cut - 1), body.rfind("-", 0, cut - 1))
    return (body[:cut], body[cut:]) if cut > 0 else ("0", body if body not in ("", "-") else body + "1")


def check(lines):
    counts = {}
    checked = disagreed = 0
    for line in lines:
        if not line.strip() or line.startswith("DATA\t"):
            continue
        head, branches, text, shown = line.rstrip("\n").split("\t")
        for b in branches.split(",")[2:4]:
            counts[b] = counts.get(b, 0) + 1
        checked += 1
        ok, model = judge(branches, text, shown)
        if not ok:
            disagreed += 1
            print("disagree: %s %s [%s] shown %r, model %s" % (branches.split(",")[0], head, text, shown, model))
    return checker_report.close(counts, BANDS + HEADS, checked, disagreed)


def calculator(calc, which="every", seed=1):
    import subprocess
    names = subprocess.run([calc, "--names"], capture_output=True, text=True, check=True).stdout.split()
    made, missing = generate(which, names, seed)
    for name in missing:
        print("NO CASES\t%s" % name)
    angles = {"sci": "deg", "sci RAD": "rad", "sci GRAD": "grad", "stat": "deg"}
    lines, data = [], None
    runs = []  # (options, [(head, branches, text)])
    for line in made:
        if line.startswith("DATA\t"):
            data = line.split("\t")[1].split()
            continue
        head, branches, text = line.split("\t")
        options = ["--angle", angles[head], "--word", "32", "--digits", "20"]
        if head == "stat":
            options += ["--list", ";".join(data)]
        if not runs or runs[-1][0] != options:
            runs.append((options, []))
        runs[-1][1].append((head, branches, text))
    for options, cases in runs:
        run = subprocess.run([calc] + options, input="\n".join(c[2] for c in cases) + "\n",
                             capture_output=True, text=True)
        shown = run.stdout.splitlines()
        if len(shown) != len(cases):
            print("the calculator printed %d lines for %d cases (%s): %s" % (
                len(shown), len(cases), " ".join(options), run.stderr[-2000:]))
            return False
        lines += ["%s\t%s\t%s\t%s" % (c + (s,)) for c, s in zip(cases, shown)]
    return check(lines) and not missing


def main():
    args = sys.argv[1:]
    if len(args) in (2, 3) and args[0] == "generate" and args[1] in ("sample", "every", "all"):
        made, missing = generate(args[1], [line.strip() for line in sys.stdin if line.strip()],
                                 int(args[2]) if len(args) == 3 else 1)
        for line in made:
            print(line)
        for name in missing:
            print("NO CASES\t%s" % name)
        return 0
    if args == ["check"]:
        return 0 if check(sys.stdin) else 1
    if 2 <= len(args) <= 4 and args[0] == "calculator":
        return 0 if calculator(args[1], args[2] if len(args) > 2 else "every",
                               int(args[3]) if len(args) > 3 else 1) else 1
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
