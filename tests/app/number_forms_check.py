#!/usr/bin/python3
"""Every form a number is typed in, in every place a line holds a number,
every count of arguments a function is given and each edge of a domain
from both sides, generated (not chosen) and checked against a model of the
line's grammar written here from docs/calculation-rules.md, worked out by
mpmath at 60 digits and exact fractions: never by the calculator's reader.

  number_forms_check.py generate sample|all [PAGE]
      prints one case a line, "PAGE<TAB>BRANCHES<TAB>TEXT": PAGE "sci" (the
      expression line of the scientific page, DEG, 32-bit words) unless
      PAGE is given: the line-reading pages' test types the cases of each
      page (page_cases: basic, stat, finance, base, graph; solver and
      converter, whose boxes hold one number, take each form pasted
      alone); "sample" takes a fixed spread of the cases that reaches every
      branch.
  number_forms_check.py check
      reads "PAGE<TAB>BRANCHES<TAB>TEXT<TAB>SHOWN" lines, prints one line per
      disagreement, the count of each branch and "checked N disagreed D";
      exits 1 when any disagreed or a branch is empty.
  number_forms_check.py calculator CALC
      every case through the engine's harness CALC (zorvex-calc, which
      reads a line as the pages do), in DEG, 32-bit words, at 20 digits.

The forms: 5. (a point after the last digit), .5 (no digit before the
point), 1E+2 and 1E-3 (exponents with either sign), -3 (a leading sign),
4! (a factorial) and 50% (a percent), each in every place: alone, first on
the line, after a function's name and a blank (sin, ln, sqrt; 2*-lg with
its sign), as either
operand of each operator (+ - * / ^ mod ∆% and shr), as a sum's second
operand before an operator that binds first, before ")", in a bracket left
open, before ";", "!" and "%". The arities: each function of several arguments given each count
it takes, one fewer and one more. The edges: each domain edge where the
calculator refuses on one side, at it and a thousandth to each side.

The grammar modelled (docs/calculation-rules.md): precedence from the
loosest, and or xor nand nor; + -; mod shl shr rtl rtr; * / and products
side by side; ^ and root; exp; ∆% above every binary operator; ! and %
after their operand; each from the left. A minus where an operand is
awaited (the start, "(", ";", an operator, a function's name) is the sign
of the operand that follows with its powers and factorials, after ^ of that
operand alone. A function written without brackets takes the operand after
its blank with its ! and %. a+b% and a-b% are a(1 ± b/100) where b% is the
whole second operand of the sum. A number may end in its point; a point
needs a digit beside it.

What is right: a value shown within half a unit of its last digit of the
model's, with at least ten significant digits or every digit of a shorter
one (function_table_check.judge); where the model has no value, a word and
no number.
"""
import os
import re
import sys
from fractions import Fraction

import mpmath
from mpmath import mpc, mpf

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import checker_report  # noqa: E402
import function_table_check  # noqa: E402

mpmath.mp.dps = 60

WORD = 2 ** 32  # the calculator pages work whole numbers in 32-bit words


class Refused(Exception):
    """The line has no value: a word shows (the text says which, or None).
    `call`: a call of a function of several arguments has none."""

    def __init__(self, word=None, call=False):
        Exception.__init__(self, word)
        self.word = word
        self.call = call


# ---- the model: tokens ----

TOKEN = re.compile(r"\s*(?:(?P<number>(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?)|(?P<name>atan2|[A-Za-z]+)"
                   r"|(?P<change>\u2206%)|(?P<sign>[-+*/^()!%;.]))")

WORDS = {"and": 1, "or": 1, "xor": 1, "nand": 1, "nor": 1, "mod": 3, "shl": 3, "shr": 3, "rtl": 3, "rtr": 3,
         "root": 5, "exp": 6, "iexp": 6}
LEVEL = {"+": 2, "-": 2, "*": 4, "/": 4, "^": 5, "\u2206%": 8}
FUNCTIONS = ("sin", "cos", "tan", "ln", "lg", "log", "sqrt", "abs")
CONSTANTS = {"pi": lambda: +mpmath.pi, "e": lambda: +mpmath.e}


def tokens(text):
    out, at = [], 0
    text = text.rstrip()
    while at < len(text):
        m = TOKEN.match(text, at)
        if not m or m.end() == at:
            raise Refused("Syntax error")
        at = m.end()
        kind = m.lastgroup
        value = m.group(kind)
        if kind == "sign" and value == ".":
            raise Refused("Syntax error")  # a point with no digit beside it
        if kind == "name":
            value = value.lower() if value.lower() in WORDS else value
        out.append((kind, value))
    return out


# ---- the model: values ----

def real(v):
    v = mpc(v)
    if abs(v.imag) > abs(v.real) * mpf(10) ** -40 and v.imag != 0:
        raise Refused()
    return v.real


def whole(v):
    r = real(v)
    if r != mpmath.floor(r):
        raise Refused()
    return int(r)


def power(a, b):
    if a == 0 and mpc(b).real < 0:
        raise Refused()
    if mpc(a).imag == 0 and mpc(a).real < 0 and mpc(b).imag == 0:
        f = Fraction(str(mpmath.nstr(mpc(b).real, 50)))
        if f.denominator != 1:
            raise Refused()  # no negative bases with a fraction in these forms
    return mpmath.power(a, b)


def binary(op, a, b):
    if op == "+":
        return a + b
    if op == "-":
        return a - b
    if op == "*":
        return a * b
    if op == "/":
        if b == 0:
            raise Refused("Division error")
        return a / b
    if op == "^":
        return power(a, b)
    if op == "\u2206%":
        if a == 0:
            raise Refused("Division error")
        return (b - a) / a
    if op == "mod":
        x, y = whole(a), whole(b)
        if y == 0:
            raise Refused()
        return mpf(x - y * (x // y))
    if op in ("exp", "iexp"):
        return a * power(10, b)
    if op == "root":
        if b == 0:
            raise Refused("Division error")
        return power(b, 1 / a)
    if op in ("and", "or", "xor"):
        x, y = whole(a), whole(b)
        return mpf({"and": x & y, "or": x | y, "xor": x ^ y}[op])
    if op in ("shl", "shr"):
        # A shift by a negative count shifts the other way.
        x, y = whole(a) % WORD, whole(b)
        left = (op == "shl") == (y >= 0)
        return mpf((x << abs(y)) % WORD if left else x >> abs(y))
    raise Refused()


def factorial(v):
    r = real(v)
    if r < 0 and r == mpmath.floor(r):
        raise Refused()
    return mpmath.gamma(r + 1)


def function(name, v):
    if name in ("sin", "cos", "tan"):
        r = real(v)
        if name == "tan" and (r - 90) % 180 == 0:
            raise Refused()
        angle = mpmath.radians(r)
        value = {"sin": mpmath.sin, "cos": mpmath.cos, "tan": mpmath.tan}[name](angle)
        return mpf(0) if abs(value) < mpf(10) ** -50 else value
    if name in ("ln", "lg", "log"):
        if v == 0:
            raise Refused()
        return mpmath.log(v) if name == "ln" else mpmath.log10(v)
    if name == "sqrt":
        return mpmath.sqrt(v)
    if name == "abs":
        return abs(v)
    raise Refused()


# ---- the model: the special functions, with the counts of arguments each takes ----

def poisson(k, lam):
    k = exact_count(k)
    if real(lam) <= 0:
        raise Refused("Invalid parameter(s)")
    return mpmath.exp(-lam) * power(lam, k) / mpmath.factorial(k)


def exact_count(v):
    r = real(v)
    if r < 0 or r != mpmath.floor(r):
        raise Refused("Invalid parameter(s)")
    return int(r)


def binomial(k, n, p):
    k, n, p = exact_count(k), exact_count(n), real(p)
    if k > n or p < 0 or p > 1:
        raise Refused("Invalid parameter(s)")
    return mpmath.binomial(n, k) * power(p, k) * power(1 - p, n - k)


def gamma_density(x, k, theta):
    x, k, theta = real(x), real(k), real(theta)
    if x < 0 or k <= 0 or theta <= 0:
        raise Refused("Invalid parameter(s)")
    if x == 0 and k < 1:
        raise Refused("Infinite result")
    if x == 0:
        return mpf(1) / theta if k == 1 else mpf(0)
    return power(x, k - 1) * mpmath.exp(-x / theta) / (mpmath.gamma(k) * power(theta, k))


def geometric(k, p):
    k, p = real(k), real(p)
    if k < 1 or k != mpmath.floor(k) or p <= 0 or p > 1:
        raise Refused("Invalid parameter(s)")
    return power(1 - p, k - 1) * p


def rayleigh(x, variance):
    x, variance = real(x), real(variance)
    if x < 0 or variance <= 0:
        raise Refused("Invalid parameter(s)")
    return x / variance * mpmath.exp(-x * x / (2 * variance))


def gauss(x, mean, variance):
    x, mean, variance = real(x), real(mean), real(variance)
    if variance <= 0:
        raise Refused("Invalid parameter(s)")
    return mpmath.exp(-(x - mean) ** 2 / (2 * variance)) / mpmath.sqrt(2 * mpmath.pi * variance)


def gcd(*values):
    out = abs(whole(values[0]))
    for v in values[1:]:
        a, b = out, abs(whole(v))
        while b:
            a, b = b, a % b
        out = a
    return mpf(out)


def lcm(*values):
    out = abs(whole(values[0]))
    for v in values[1:]:
        b = abs(whole(v))
        a, c = out, b
        while c:
            a, c = c, a % c
        out = out * b // a if a else 0
    return mpf(out)


def counting(n, k, permutations):
    n, k = whole(n), whole(k)
    if k < 0 or k > n:
        raise Refused()
    value = mpmath.factorial(n) / mpmath.factorial(n - k)
    return value if permutations else value / mpmath.factorial(k)


def fib(n):
    n = whole(n)
    if n < 0:
        raise Refused()
    return mpmath.fib(n)


def atan2(y, x):
    y, x = real(y), real(x)
    if x == 0 and y == 0:
        return mpf(0)
    return mpmath.degrees(mpmath.atan2(y, x))


def npv(rate, *flows):
    r = real(rate) / 100
    return mpmath.fsum(real(f) / (1 + r) ** k for k, f in enumerate(flows, 1))


# name: (the counts of arguments it takes, its value).
SPECIAL = {
    "gcd": (range(2, 100), gcd),
    "lcm": (range(2, 100), lcm),
    "atan2": ((2,), atan2),
    "ncr": ((2,), lambda n, k: counting(n, k, False)),
    "npr": ((2,), lambda n, k: counting(n, k, True)),
    "fib": ((1,), fib),
    "RT": ((2,), lambda a, b: binary("root", a, b)),
    "PoissonPDF": ((2,), poisson),
    "BinomialPDF": ((3,), binomial),
    "GammaPDF": ((3,), gamma_density),
    "GeoPDF": ((2,), geometric),
    "RayPDF": ((2,), rayleigh),
    "GausPDF": ((3,), gauss),
    "NPV": (range(1, 100), npv),
}


# ---- the model: the grammar ----

class Line:
    def __init__(self, text):
        self.t = tokens(text)
        self.at = 0

    def peek(self, k=0):
        return self.t[self.at + k] if self.at + k < len(self.t) else (None, None)

    def take(self):
        self.at += 1
        return self.t[self.at - 1]

    def value(self):
        v = self.expression()
        if self.at != len(self.t):
            # What the line left open closes at its end; anything else is no
            # part of the line.
            raise Refused("Syntax error")
        return v

    # Each level returns (value, share): share is b where the level's value
    # is b% and nothing else, the operand a sum takes a percent of.
    def loose(self):
        v, share = self.sums()
        while self.peek()[0] == "name" and WORDS.get(self.peek()[1]) == 1:
            op = self.take()[1]
            right, _ = self.sums()
            v, share = binary(op, v, right), None
        return v, share

    def expression(self):
        return self.loose()[0]

    def sums(self):
        v, share = self.remainders()
        while self.peek() in (("sign", "+"), ("sign", "-")):
            op = self.take()[1]
            right, rshare = self.remainders()
            if rshare is not None:
                v = v * (1 + rshare / 100) if op == "+" else v * (1 - rshare / 100)
            else:
                v = binary(op, v, right)
            share = None
        return v, share

    def remainders(self):
        v, share = self.terms()
        while self.peek()[0] == "name" and WORDS.get(self.peek()[1]) == 3:
            op = self.take()[1]
            right, _ = self.terms()
            v, share = binary(op, v, right), None
        return v, share

    def starts_operand(self):
        kind, value = self.peek()
        return kind == "number" or (kind == "name" and value not in WORDS) or (kind, value) == ("sign", "(")

    def terms(self):
        v, share = self.signed()
        while self.peek() in (("sign", "*"), ("sign", "/")) or self.starts_operand():
            op = self.take()[1] if self.peek()[0] == "sign" and self.peek()[1] in "*/" else "*"
            right, _ = self.signed()
            v, share = binary(op, v, right), None
        return v, share

    def signed(self):
        """A sign where an operand is awaited takes the operand with its
        powers and factorials (-3^2 is -(3^2)); the operators above the
        power's level that would take the operand whole (∆%, root, exp)
        take the signed operand: -20∆%10 is (-20)∆%10. A percent's share
        keeps the sign: -3% is (-3)%."""
        v, share = self.words_above_the_sign()
        return v, share

    def words_above_the_sign(self):
        v, share = self.negated()
        while self.peek()[0] == "change" or (self.peek()[0] == "name" and WORDS.get(self.peek()[1]) in (5, 6)):
            kind, op = self.take()
            right, _ = self.negated()
            v, share = binary("\u2206%" if kind == "change" else op, v, right), None
        return v, share

    def negated(self):
        if self.peek() == ("sign", "-"):
            self.take()
            v, share = self.negated()
            return -v, (-share if share is not None else None)
        return self.powers()

    def powers(self):
        v, share = self.postfixed()
        while self.peek() == ("sign", "^"):
            self.take()
            right = self.power_operand()
            v, share = binary("^", v, right), None
        return v, share

    def power_operand(self):
        if self.peek() == ("sign", "-"):
            self.take()
            return -self.power_operand()
        return self.postfixed()[0]

    def postfixed(self):
        v = self.primary()
        share = None
        while self.peek() in (("sign", "!"), ("sign", "%")):
            if self.take()[1] == "!":
                v, share = factorial(v), None
            else:
                v, share = v / 100, v
        return v, share

    def primary(self):
        kind, value = self.take() if self.at < len(self.t) else (None, None)
        if kind == "number":
            return mpf(value)
        if (kind, value) == ("sign", "("):
            v = self.expression()
            if self.peek() == ("sign", ")"):
                self.take()
            elif self.at != len(self.t):
                raise Refused("Syntax error")
            return v
        if kind == "name" and value in CONSTANTS:
            return CONSTANTS[value]()
        if kind == "name" and value == "i":
            return mpc(0, 1)
        if kind == "name" and value in FUNCTIONS:
            if self.peek() == ("sign", "("):
                self.take()
                v = self.expression()
                self.close()
                return function(value, v)
            # Without brackets: the operand after the blank with its ! and %.
            if self.peek() == ("sign", "-"):
                self.take()
                return function(value, -self.postfixed()[0])
            return function(value, self.postfixed()[0])
        if kind == "name" and value in SPECIAL:
            if self.peek() != ("sign", "("):
                raise Refused("Syntax error")
            self.take()
            args = [self.expression()]
            while self.peek() == ("sign", ";"):
                self.take()
                args.append(self.expression())
            self.close()
            counts, work = SPECIAL[value]
            if len(args) not in counts:
                raise Refused("Syntax error", call=True)  # a call that is no call of the function
            try:
                return work(*args)
            except Refused as refused:
                # RT is the root written as a call, worked out as the line is.
                raise Refused(refused.word, call=value != "RT")
            except (ZeroDivisionError, ValueError, OverflowError):
                raise Refused(call=value != "RT")
        raise Refused("Syntax error")

    def close(self):
        if self.peek() == ("sign", ")"):
            self.take()
        elif self.at != len(self.t):
            raise Refused("Syntax error")


def model(text):
    """The line's value (an mpf or mpc), or Refused."""
    try:
        return Line(text).value()
    except (ZeroDivisionError, ValueError, OverflowError):
        raise Refused()


# ---- the cases ----

FORMS = (
    ("point after", "5."),
    ("point before", ".5"),
    ("positive exponent", "1E+2"),
    ("negative exponent", "1E-3"),
    ("leading sign", "-3"),
    ("factorial", "4!"),
    ("percent", "50%"),
)
OPERATORS = (("+", "7+%s", "%s+7"), ("-", "7-%s", "%s-7"), ("*", "7*%s", "%s*7"), ("/", "7/%s", "%s/7"),
             ("^", "2^%s", "%s^2"), ("mod", "7 mod %s", "%s mod 7"), ("\u2206%", "7\u2206%%%s", "%s\u2206%%7"),
             ("shr", "64 shr %s", "%s shr 1"))
NAMES = ("sin", "ln", "sqrt")
PLACES = ("alone", "after a name", "after a signed name", "second operand", "first operand", "in a sum", "before )", "left open",
          "before ;", "before !", "before %")


def form_cases():
    """(branches, text) of every form in every place."""
    out = []
    for form, f in FORMS:
        out.append(([form, "alone"], f))
        for name in NAMES:
            out.append(([form, "after a name"], "%s %s" % (name, f)))
        out.append(([form, "after a name"], "2 ln %s" % f))
        # A sign after an operator takes the function with its operand.
        out.append(([form, "after a signed name"], "2*-lg %s" % f))
        for op, second, first in OPERATORS:
            out.append(([form, "second operand", "operator " + op], second % f))
            out.append(([form, "first operand", "operator " + op], first % f))
        # The second operand of a sum with an operator after it, which binds
        # first: no percent of the sum is taken (100-50%*3 is 100 - 1.5).
        out.append(([form, "in a sum"], "100-%s*3" % f))
        out.append(([form, "in a sum"], "100+%s^2" % f))
        out.append(([form, "before )"], "(%s)" % f))
        out.append(([form, "before )"], "2*(%s)" % f))
        out.append(([form, "left open"], "2*(%s" % f))
        out.append(([form, "left open"], "sin(%s" % f))
        out.append(([form, "before ;"], "atan2(%s;1)" % f))
        out.append(([form, "before ;"], "gcd(%s;6)" % f))
        out.append(([form, "before !"], "%s!" % f))
        out.append(([form, "before %"], "%s%%" % f))
        out.append(([form, "before %"], "200+%s%%" % f))
    return out


# Arguments in the domain of each function, as many as its largest count.
ARGUMENTS = {
    "gcd": ["12", "18", "4", "6", "30", "9", "3"],
    "lcm": ["2", "3", "5", "4", "6", "7", "8"],
    "atan2": ["1", "-1", "2"],
    "ncr": ["5", "2", "1"],
    "npr": ["5", "2", "1"],
    "fib": ["10", "2"],
    "RT": ["3", "8", "1"],
    "PoissonPDF": ["2", "3", "1"],
    "BinomialPDF": ["2", "10", "0.4", "1"],
    "GammaPDF": ["2", "3", "1", "1"],
    "GeoPDF": ["2", "0.5", "1"],
    "RayPDF": ["1", "1", "1"],
    "GausPDF": ["-1", "0", "1", "1"],
    "NPV": ["10", "100", "-50", "25", "200", "7", "1"],
}


def arity_cases():
    out = []
    for name, (counts, _) in SPECIAL.items():
        args = ARGUMENTS[name]
        wanted = sorted({n for n in counts if n <= len(args)} | {min(counts) - 1, max(counts) + 1})
        for n in wanted:
            if n < 1 or n > len(args):
                continue
            kind = "arity taken" if n in counts else "arity refused"
            out.append(([kind, "function " + name], "%s(%s)" % (name, ";".join(args[:n]))))
    return out


# Each edge: a line with X in the place of the argument, the edge, and the
# side the calculator refuses on ("both": only the edge itself).
EDGES = (
    ("reciprocal", "1/X", "0", "edge"),
    ("logarithm", "ln(X)", "0", "edge"),
    ("tangent", "tan(X)", "90", "edge"),
    ("factorial pole", "(X)!", "-1", "edge"),
    ("percent change", "X\u2206%5", "0", "edge"),
    ("remainder", "7 mod X", "0", "edge"),
    ("root index", "X root 8", "0", "edge"),
    ("fibonacci", "fib(X)", "0", "below"),
    ("combinations", "ncr(5;X)", "5", "above"),
    ("poisson count", "PoissonPDF(X;3)", "0", "below"),
    ("poisson rate", "PoissonPDF(2;X)", "0", "below and edge"),
    ("binomial p low", "BinomialPDF(2;10;X)", "0", "below"),
    ("binomial p high", "BinomialPDF(2;10;X)", "1", "above"),
    ("gamma x", "GammaPDF(X;2;1)", "0", "below"),
    ("gamma shape", "GammaPDF(2;X;1)", "0", "below and edge"),
    ("gamma scale", "GammaPDF(0.002;3;X)", "0", "below and edge"),
    ("geometric p", "GeoPDF(2;X)", "1", "above"),
    ("rayleigh x", "RayPDF(X;1)", "0", "below"),
    ("rayleigh variance", "RayPDF(1;X)", "0", "below and edge"),
    ("gauss variance", "GausPDF(1;0;X)", "0", "below and edge"),
    ("gauss mean", "GausPDF(X;0;1)", "0", "none"),
)


def edge_cases():
    out = []
    for name, line, edge, _ in EDGES:
        whole_steps = name in ("remainder", "fibonacci", "combinations", "poisson count")
        step = Fraction(1) if whole_steps else Fraction(1, 1000)
        for side, x in (("below the edge", Fraction(edge) - step), ("at the edge", Fraction(edge)),
                        ("above the edge", Fraction(edge) + step)):
            if whole_steps and side != "at the edge":
                text_x = str(x)
            else:
                text_x = str(x) if x.denominator == 1 else mpmath.nstr(mpf(x.numerator) / x.denominator, 10)
            out.append((["edge " + name, side], line.replace("X", text_x)))
        if whole_steps:
            continue
        # A thousandth away written as a number form of its own: 1E-3 past it.
        if Fraction(edge) == 0:
            out.append((["edge " + name, "exponent form"], line.replace("X", "1E-3")))
    return out


# A point with no digit beside it is no number, wherever it stands.
NO_NUMBER = (".+1", "1+.", "2*(.)", ". 5", "sin .", "1.2.")


def all_cases():
    return form_cases() + arity_cases() + edge_cases() + [(["no number"], t) for t in NO_NUMBER]


BRANCHES = (tuple(f for f, _ in FORMS) + PLACES + tuple("operator " + op for op, _, _ in OPERATORS) +
            ("arity taken", "arity refused") + ("below the edge", "at the edge", "above the edge", "no number"))


def sample(cases, every=13):
    """Every branch reached: the cases in turn, each taken when it reaches
    a branch no case taken so far reached, and every thirteenth (`every`;
    None: no more)."""
    seen, out = set(), []
    for k, (branches, text) in enumerate(cases):
        if any(b not in seen for b in branches) or (every and k % every == 0):
            out.append((branches, text))
            seen.update(branches)
    return out


# ---- the pages that read a line ----

# The pages whose line is the calculators' expression line: every case.
EXPRESSION_PAGES = ("sci", "basic", "stat", "finance")
# The characters the base conversion page's pad takes in DEC (letters only
# as the words typed letter by letter).
BASE_TAKES = re.compile(r"^(?:[0-9+\-*() ]| mod | shr )*$")
BASE_REFUSES = re.compile(r"[.!%;^E\u2206]")
# The boxes that hold one number (a pasted coefficient, a pasted value),
# which take a pasted line's value: each form alone, and a few more
# numbers and lines.
NUMBER_BOX_CASES = [([form, "alone"], f) for form, f in FORMS] + [
    (["alone"], "2.5"), (["alone"], "-.5"), (["alone"], "1.5e-3"), (["alone"], "2*3"), (["alone"], "2^-2"),
    (["alone"], "1.2."), (["alone"], "1/0")]


def page_cases(page, cases):
    """The cases of a page: the base conversion page's line takes whole
    numbers and no names, so its cases are the lines made of what its pad
    takes and those its pad refuses; a box of one number takes each form
    alone."""
    if page in ("solver", "converter"):
        return NUMBER_BOX_CASES
    if page == "base":
        return [c for c in cases if BASE_TAKES.match(c[1]) or
                (BASE_REFUSES.search(c[1]) and not re.search(r"[a-zA-Z]", c[1].replace("E", "")))]
    if page == "graph":
        return [c for c in cases if "\u2206" not in c[1]]  # the graph's pad has no percent change key
    return cases


# ---- judging what was shown ----

def expected(text):
    try:
        return model(text)
    except Refused as refused:
        return refused


def page_expected(page, text):
    """What the page shows for the case: the line's value on the expression
    pages and the base page (a refused key where its pad has none); on the
    graph, whether the input is read (a value or a domain's refusal) or
    named unreadable (no line, or a call of a function of several arguments
    with no value); in a box of one number, the line's
    value (on the solver the root of TEXT x - 1 = 0, 1/TEXT)."""
    if page in ("solver", "converter"):
        value = expected(text)
        if isinstance(value, Refused) or mpc(value).imag != 0:
            return Refused()
        return 1 / value if page == "solver" else value
    if page == "base" and BASE_REFUSES.search(text):
        return Refused()
    return expected(text)


def judge(text, shown, page="sci"):
    want = page_expected(page, text)
    shown = re.sub(r"(?<=\d)e(?=[-+]?\d)", "E", shown)  # a pasted number keeps its e
    if page == "graph":
        # The graph works out each call of a function of several arguments
        # before it plots: one with no value leaves nothing to plot, and the
        # plot says why, as it does of a line it cannot read.
        unreadable = isinstance(want, Refused) and (want.word == "Syntax error" or want.call)
        return shown == ("unreadable" if unreadable else "read"), "unreadable" if unreadable else "read"
    parts, said = function_table_check.shown_value(shown)
    if isinstance(want, Refused):
        if want.word and parts is None and said == want.word:
            return True, want.word
        return parts is None and bool(said), "a word (%s), no number" % (want.word or "any")
    if parts is None:
        return False, mpmath.nstr(want, 25)
    real_part, imaginary_part = parts
    want = mpc(want)
    ok = function_table_check.part_agrees(real_part, want.real) and function_table_check.part_agrees(
        imaginary_part, want.imag)
    return ok, mpmath.nstr(want, 25)


def check(lines):
    lines = list(lines)
    pages = {line.split("\t", 1)[0] for line in lines if line.strip()}
    # Every branch the cases of these pages reach must be met.
    reached = {b for page in pages for branches, _ in page_cases(page, all_cases()) for b in branches}
    branches = tuple(b for b in BRANCHES if b in reached)

    def judged(head, text, shown):
        return judge(text, shown, head)
    return checker_report.check_cases(lines, branches, judged, name_head=len(pages) > 1)


def calculator(calc):
    import subprocess
    made = all_cases()
    run = subprocess.run([calc, "--angle", "deg", "--word", "32", "--digits", "20"],
                         input="\n".join(t for _, t in made) + "\n", capture_output=True, text=True)
    shown = run.stdout.splitlines()
    if len(shown) != len(made):
        print("the calculator printed %d lines for %d cases" % (len(shown), len(made)))
        return False
    return check("sci\t%s\t%s\t%s" % (",".join(b), t, s) for (b, t), s in zip(made, shown))


def main():
    if len(sys.argv) in (3, 4) and sys.argv[1] == "generate" and sys.argv[2] in ("sample", "all"):
        page = sys.argv[3] if len(sys.argv) == 4 else "sci"
        made = page_cases(page, all_cases())
        # The sample of a page named reaches every branch and no more (the
        # line-reading pages' test); without one, the scientific page's
        # class test types a wider one.
        every = None if len(sys.argv) == 4 else 13
        for branches, text in sample(made, every) if sys.argv[2] == "sample" else made:
            print("%s\t%s\t%s" % (page, ",".join(branches), text))
        return 0
    if len(sys.argv) == 2 and sys.argv[1] == "check":
        return 0 if check(sys.stdin) else 1
    if len(sys.argv) == 3 and sys.argv[1] == "calculator":
        return 0 if calculator(sys.argv[2]) else 1
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
