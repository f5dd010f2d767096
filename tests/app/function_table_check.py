#!/usr/bin/python3
"""Every function the calculator offers on its expression line, typed with
arguments inside its domain, at its edges and just outside, and what the
line shows checked against Python's mpmath, exact fractions and values
worked by hand.

  function_table_check.py generate sample|all < NAMES
      NAMES are the names the program offers, one a line, as the program
      lists them (the app test takes them from the pads' keys and function
      lists and from the engine's keyword tables). Prints one case a line,
      "PAGE<TAB>BRANCHES<TAB>TEXT", after a line "DATA<TAB>VALUES" (the data
      set, blank-separated): PAGE is "sci" (the scientific page) or "stat"
      (the statistics page holding the data set), both in
      DEG; BRANCHES the name and the case's kind (inside, edge, outside, not
      on the line); TEXT what is typed ("\\n" is Return). "sample" gives each
      name's first case, "all" every case. A name the table has no case for
      prints "NO CASES<TAB>NAME": every function the program offers must be
      here, so that one added later, or one that stops working (as fnEval
      once did), fails by name.

  function_table_check.py check
      reads "PAGE<TAB>BRANCHES<TAB>TEXT<TAB>SHOWN" lines (SHOWN the result
      line: "= 0.5", "Invalid parameter(s)", or the harness's "0.5", "error
      -56: Invalid parameter(s)"), prints one line per disagreement, the
      count of each branch and "checked N disagreed D"; exits 1 when any
      disagreed.

  function_table_check.py calculator CALC
      the whole table through the engine's harness CALC (zorvex-calc, which
      reads a line as the pages do), in DEG, 32-bit words, at 20 digits, the statistics
      cases with DATA as its list, for every name `CALC --names` lists (the
      engine's keyword tables); the report as "check" prints it. Cases
      typed after a Return ("[ans]") are the pages' own and left out.

What is right. A value shown is right when it lies within half a unit of
its last digit shown of the true value (each part of a complex one) and
shows at least ten significant digits, or every digit of a shorter true
value. Just outside a domain the line must refuse with a word and show no
number; where the word matters it is named (a density outside its
distribution's domain says "Invalid parameter(s)", a division by zero
"Division error"). Names of the keyword tables that the expression line
does not offer (the matrix operators of the engine's matrix mode, the names
of the standard and RPN key engines, the cotangent names that only the
graphs' double-precision evaluator knows) must be refused there with a
word, never read as something else.
"""
import re
import statistics
import sys
from fractions import Fraction

import mpmath
from mpmath import mpf, mpc

import checker_report

mpmath.mp.dps = 50

DATA = (2, 4, 4, 4, 5, 5, 7, 9)
WORD = 2 ** 32  # the calculator pages work whole numbers in 32-bit words


REFUSED = ("refused", None)  # any word, no number


def message(text):
    return ("message", text)


def ranged(low, high):
    return ("range", (mpf(low), mpf(high)))


def deg(x):
    return mpmath.radians(x)


def in_deg(r):
    return mpmath.degrees(r)


def frac(f):
    f = Fraction(f)
    return mpf(f.numerator) / f.denominator


def tvm_payment(rate, n, pv, fv, ppy, begin=0):
    """pv (1+i)^n + pmt (1 + i t) ((1+i)^n - 1)/i + fv = 0, solved for pmt."""
    i = frac(rate) / (100 * ppy)
    g = (1 + i) ** n
    return -(frac(pv) * g + frac(fv)) * i / ((1 + i * begin) * (g - 1))


def tvm_present_value(rate, n, pmt, fv, ppy, begin=0):
    i = frac(rate) / (100 * ppy)
    g = (1 + i) ** n
    return -(frac(pmt) * (1 + i * begin) * (g - 1) / i + frac(fv)) / g


def tvm_future_value(rate, n, pmt, pv, ppy, begin=0):
    i = frac(rate) / (100 * ppy)
    g = (1 + i) ** n
    return -(frac(pv) * g + frac(pmt) * (1 + i * begin) * (g - 1) / i)


def tvm_periods(rate, pmt, pv, fv, ppy, begin=0):
    i = frac(rate) / (100 * ppy)
    a = frac(pmt) * (1 + i * begin)
    return mpmath.log((a - frac(fv) * i) / (a + frac(pv) * i)) / mpmath.log(1 + i)


def tvm_rate(n, pmt, pv, fv, ppy, begin=0):
    def balance(rate):
        i = rate / (100 * ppy)
        g = (1 + i) ** n
        return frac(pv) * g + frac(pmt) * (1 + i * begin) * (g - 1) / i + frac(fv)
    return mpmath.findroot(balance, mpf(5))


def internal_rate(flows):
    """The rate r (a fraction) with sum flow_k / (1 + r)^k = 0."""
    return mpmath.findroot(lambda r: sum(frac(f) / (1 + r) ** k for k, f in enumerate(flows)), mpf("0.1"))


def declining_balance(cost, salvage, life, period):
    """The declining-balance depreciation of a period of a whole year (12
    months in the first): the rate 1 - (salvage/cost)^(1/life) rounded to
    three decimals, on what is left of the cost."""
    rate = Fraction(round(float(1 - (frac(salvage) / frac(cost)) ** (mpf(1) / life)) * 1000), 1000)
    left = Fraction(cost)
    for _ in range(period - 1):
        left -= left * rate
    return frac(left * rate)


def geometric_mean(xs):
    return mpmath.exp(mpmath.fsum(mpmath.log(x) for x in xs) / len(xs))


MEAN = Fraction(sum(DATA), len(DATA))

# name: [(page, kind, text, expected)], the first case being the one the
# fixed sample types. Expected values are mpmath numbers (mpc when complex),
# message(...), REFUSED or ranged(low, high).
TABLE = {
    # ---- values ----
    "pi": [("sci", "inside", "pi", mpmath.pi), ("sci", "inside", "2pi", 2 * mpmath.pi)],
    "e": [("sci", "inside", "e", mpmath.e), ("sci", "inside", "2e", 2 * mpmath.e),
          ("sci", "inside", "e^2", mpmath.e ** 2)],
    # The E key: an exponent after a number, e by itself.
    "E": [("sci", "inside", "2E3", mpf(2000)), ("sci", "inside", "1.5E-3", mpf("0.0015")),
          ("sci", "inside", "E", mpmath.e)],
    "i": [("sci", "inside", "i^2", mpf(-1)), ("sci", "inside", "2i", mpc(0, 2))],
    # The variable of the calculus functions.
    "x": [("sci", "inside", "fnEval(x^2;x;3)", mpf(9))],
    # The statistics data list.
    "X": [("stat", "inside", "N(X)", mpf(len(DATA)))],
    # The answer key: the result of the line before.
    "[ans]": [("sci", "inside", "6*7\n1+[ans]", mpf(43))],
    # ---- operators ----
    "+": [("sci", "inside", "2+3", mpf(5)), ("sci", "inside", "-2+0.5", mpf("-1.5"))],
    "-": [("sci", "inside", "7-10", mpf(-3)), ("sci", "inside", "-(-4)", mpf(4))],
    "*": [("sci", "inside", "6*7", mpf(42)), ("sci", "inside", "1.5*-2", mpf(-3))],
    "/": [("sci", "inside", "1/8", mpf("0.125")), ("sci", "outside", "1/0", message("Division error"))],
    # A negative base takes the real odd root (by hand: the cube root of -8).
    "^": [("sci", "inside", "2^10", mpf(1024)), ("sci", "inside", "2^-2", mpf("0.25")),
          ("sci", "inside", "(-8)^(1/3)", mpf(-2)), ("sci", "edge", "0^0", mpf(1)),
          ("sci", "outside", "0^-1", REFUSED)],
    "!": [("sci", "inside", "5!", mpf(120)), ("sci", "inside", "0.5!", mpmath.gamma(mpf("1.5"))),
          ("sci", "edge", "0!", mpf(1)), ("sci", "outside", "(-3)!", REFUSED)],
    "%": [("sci", "inside", "50%", mpf("0.5")), ("sci", "inside", "200+5%", mpf(210)),
          ("sci", "inside", "-15%", mpf("-0.15"))],
    # (b - a) / a, as a fraction: 0.1 is ten per cent.
    "\u2206%": [("sci", "inside", "100\u2206%110", mpf("0.1")), ("sci", "inside", "-20\u2206%10", mpf("-1.5")),
                ("sci", "inside", "10\u2206%-5", mpf("-1.5")),
                ("sci", "outside", "0\u2206%5", message("Division error"))],
    "\u221a": [("sci", "inside", "\u221a(16)", mpf(4)), ("sci", "inside", "3\u221a(8)", mpf(2)),
               ("sci", "inside", "\u221a(-4)", mpc(0, 2))],
    # ---- operators written as words ----
    "mod": [("sci", "inside", "7 mod 3", mpf(1)), ("sci", "inside", "7 mod -3", mpf(-2)),
            ("sci", "inside", "-7 mod 3", mpf(2)), ("sci", "inside", "-21 mod (-9)", mpf(-3)),
            ("sci", "outside", "7 mod 0", REFUSED)],
    # a root b is the a-th root of b.
    "root": [("sci", "inside", "3 root 8", mpf(2)), ("sci", "inside", "2 root 9", mpf(3)),
             ("sci", "outside", "0 root 8", message("Division error"))],
    "exp": [("sci", "inside", "2exp3", mpf(2000)), ("sci", "inside", "2exp-3", mpf("0.002"))],
    "and": [("sci", "inside", "12 and 10", mpf(8)), ("sci", "outside", "2.5 and 1", REFUSED)],
    "or": [("sci", "inside", "12 or 10", mpf(14))],
    "xor": [("sci", "inside", "12 xor 10", mpf(6))],
    # An operator word is no function: written with a bracket and no operand
    # before it, it is refused, also where a name starting the same way is
    # one (N of the statistics page, RT).
    "nand": [("sci", "inside", "12 nand 10", mpf(WORD - 1 - 8)),
             ("stat", "outside", "nand(3)", message("Syntax error"))],
    "nor": [("sci", "inside", "12 nor 10", mpf(WORD - 1 - 14)),
            ("stat", "outside", "nor(3)", message("Syntax error"))],
    "shl": [("sci", "inside", "1 shl 4", mpf(16))],
    # The sign belongs to the operand: -8 is the word's pattern FFFFFFF8.
    "shr": [("sci", "inside", "256 shr 4", mpf(16)), ("sci", "inside", "-8 shr 1", mpf((WORD - 8) // 2))],
    "rtl": [("sci", "inside", "1 rtl 1", mpf(2)), ("sci", "outside", "rtl(3)", message("Syntax error"))],
    "rtr": [("sci", "inside", "1 rtr 1", mpf(WORD // 2)), ("sci", "outside", "rtr(3)", message("Syntax error"))],
    # ---- functions of one operand (angles in degrees) ----
    "sin": [("sci", "inside", "sin(30)", mpf("0.5")), ("sci", "inside", "sin(-90)", mpf(-1)),
            ("sci", "inside", "sin(1E-5)", mpmath.sin(deg(mpf("1e-5")))), ("sci", "edge", "sin(180)", mpf(0))],
    "cos": [("sci", "inside", "cos(60)", mpf("0.5")), ("sci", "edge", "cos(90)", mpf(0)),
            ("sci", "inside", "cos(10)", mpmath.cos(deg(10)))],
    "tan": [("sci", "inside", "tan(45)", mpf(1)), ("sci", "inside", "tan(-30)", -1 / mpmath.sqrt(3)),
            ("sci", "outside", "tan(90)", REFUSED)],
    "asin": [("sci", "inside", "asin(0.5)", mpf(30)), ("sci", "edge", "asin(1)", mpf(90)),
             ("sci", "edge", "asin(-1)", mpf(-90))],
    "acos": [("sci", "inside", "acos(0.5)", mpf(60)), ("sci", "edge", "acos(-1)", mpf(180)),
             ("sci", "edge", "acos(1)", mpf(0))],
    "atan": [("sci", "inside", "atan(1)", mpf(45)), ("sci", "inside", "atan(-1)", mpf(-45)),
             ("sci", "inside", "atan(2)", in_deg(mpmath.atan(2)))],
    "sec": [("sci", "inside", "sec(60)", mpf(2)), ("sci", "outside", "sec(90)", REFUSED)],
    "csc": [("sci", "inside", "csc(30)", mpf(2)), ("sci", "outside", "csc(0)", REFUSED)],
    "asec": [("sci", "inside", "asec(2)", mpf(60)), ("sci", "edge", "asec(1)", mpf(0)),
             ("sci", "edge", "asec(-1)", mpf(180))],
    "acsc": [("sci", "inside", "acsc(2)", mpf(30)), ("sci", "edge", "acsc(1)", mpf(90))],
    "sinh": [("sci", "inside", "sinh(1)", mpmath.sinh(1)), ("sci", "edge", "sinh(0)", mpf(0))],
    "cosh": [("sci", "inside", "cosh(1)", mpmath.cosh(1)), ("sci", "edge", "cosh(0)", mpf(1))],
    "tanh": [("sci", "inside", "tanh(1)", mpmath.tanh(1)), ("sci", "inside", "tanh(-0.5)", mpmath.tanh(mpf("-0.5")))],
    "asinh": [("sci", "inside", "asinh(1)", mpmath.asinh(1))],
    "acosh": [("sci", "inside", "acosh(2)", mpmath.acosh(2)), ("sci", "edge", "acosh(1)", mpf(0))],
    "atanh": [("sci", "inside", "atanh(0.5)", mpmath.atanh(mpf("0.5"))), ("sci", "outside", "atanh(1)", REFUSED)],
    "sech": [("sci", "inside", "sech(1)", mpmath.sech(1)), ("sci", "edge", "sech(0)", mpf(1))],
    "csch": [("sci", "inside", "csch(1)", mpmath.csch(1)), ("sci", "outside", "csch(0)", REFUSED)],
    "asech": [("sci", "inside", "asech(0.5)", mpmath.asech(mpf("0.5"))), ("sci", "edge", "asech(1)", mpf(0)),
              ("sci", "outside", "asech(0)", REFUSED)],
    "acsch": [("sci", "inside", "acsch(1)", mpmath.acsch(1)), ("sci", "outside", "acsch(0)", REFUSED)],
    "lg": [("sci", "inside", "lg(100)", mpf(2)), ("sci", "inside", "lg(2)", mpmath.log10(2)),
           ("sci", "outside", "lg(0)", REFUSED)],
    "log": [("sci", "inside", "log(1000)", mpf(3)), ("sci", "inside", "log(0.5)", mpmath.log10(mpf("0.5")))],
    "ln": [("sci", "inside", "ln(2)", mpmath.log(2)), ("sci", "inside", "ln(e)", mpf(1)),
           ("sci", "outside", "ln(0)", REFUSED)],
    "sqrt": [("sci", "inside", "sqrt(2)", mpmath.sqrt(2)), ("sci", "edge", "sqrt(0)", mpf(0)),
             ("sci", "inside", "sqrt(-4)", mpc(0, 2))],
    "abs": [("sci", "inside", "abs(-3)", mpf(3)), ("sci", "inside", "abs(3+4i)", mpf(5))],
    # Whole numbers in the pages' 32-bit words, shown as the word's unsigned
    # number.
    "not": [("sci", "inside", "not(5)", mpf(WORD - 1 - 5)), ("sci", "outside", "not(2.5)", REFUSED)],
    "cpl": [("sci", "inside", "cpl(5)", mpf(WORD - 5))],
    # ---- functions of several arguments ----
    "RT": [("sci", "inside", "RT(3;8)", mpf(2)), ("sci", "inside", "RT(2;9)", mpf(3)),
           ("sci", "outside", "RT(0;8)", message("Division error"))],
    "fnInt": [("sci", "inside", "fnInt(x^2;x;0;1)", mpf(1) / 3), ("sci", "inside", "fnInt(1/x;x;1;2)", mpmath.log(2)),
              ("sci", "outside", "fnInt(1/x;x;0;1)", REFUSED)],
    "fnDeriv": [("sci", "inside", "fnDeriv(x^3;x;2)", mpf(12)), ("sci", "inside", "fnDeriv(ln(x);x;2)", mpf("0.5"))],
    "fnEval": [("sci", "inside", "fnEval(x^2+1;x;3)", mpf(10)), ("sci", "inside", "fnEval(x;x;3)", mpf(3)),
               ("sci", "inside", "fnEval(sin(x);x;30)", mpf("0.5")), ("sci", "outside", "fnEval(1/x;x;0)", REFUSED)],
    "fnRoot": [("sci", "inside", "fnRoot(x^2-2;x;0;2)", mpmath.sqrt(2)),
               ("sci", "outside", "fnRoot(x^2+1;x;0;2)", REFUSED)],
    "fnSum": [("sci", "inside", "fnSum(x;x;1;10)", mpf(55)), ("sci", "inside", "fnSum(x^2;x;1;3)", mpf(14)),
              ("sci", "outside", "fnSum(x;x;3;1)", REFUSED)],
    "fnProduct": [("sci", "inside", "fnProduct(x;x;1;5)", mpf(120)), ("sci", "outside", "fnProduct(x;x;1;0)", REFUSED)],
    # The calculus keys' signs, which the line reads as the names above.
    "\u222b": [("sci", "inside", "\u222b(x^2;x;0;1)", mpf(1) / 3)],
    "\u03b4": [("sci", "inside", "\u03b4(x^3;x;2)", mpf(12))],
    "\u0192": [("sci", "inside", "\u0192(x^2+1;x;3)", mpf(10))],
    "\u220f": [("sci", "inside", "\u220f(x;x;1;5)", mpf(120))],
    "\u2211": [("sci", "inside", "\u2211(x;x;1;10)", mpf(55))],
    "gcd": [("sci", "inside", "gcd(12;18)", mpf(6)), ("sci", "inside", "gcd(-12;18)", mpf(6)),
            ("sci", "outside", "gcd(12.5;5)", REFUSED)],
    "lcm": [("sci", "inside", "lcm(4;6)", mpf(12)), ("sci", "outside", "lcm(4.5;6)", REFUSED)],
    # The engine keeps this name without a function of its own: 0 for any
    # argument, and no pad offers it.
    "module": [("sci", "inside", "module(7)", mpf(0))],
    "fib": [("sci", "inside", "fib(10)", mpf(55)), ("sci", "edge", "fib(0)", mpf(0)),
            ("sci", "outside", "fib(-1)", REFUSED), ("sci", "outside", "fib(2.5)", REFUSED)],
    "ran": [("sci", "inside", "ran(1;2)", ranged(1, 2))],
    "ncr": [("sci", "inside", "ncr(5;2)", mpf(10)), ("sci", "edge", "ncr(5;0)", mpf(1)),
            ("sci", "outside", "ncr(2;5)", REFUSED), ("sci", "outside", "ncr(5.5;2)", REFUSED)],
    "npr": [("sci", "inside", "npr(5;2)", mpf(20)), ("sci", "edge", "npr(5;5)", mpf(120)),
            ("sci", "outside", "npr(2;5)", REFUSED)],
    "atan2": [("sci", "inside", "atan2(1;1)", mpf(45)), ("sci", "inside", "atan2(4;-3)", in_deg(mpmath.atan2(4, -3))),
              ("sci", "edge", "atan2(0;-1)", mpf(180)), ("sci", "edge", "atan2(0;0)", mpf(0))],
    # ---- distributions: outside the domain "Invalid parameter(s)" ----
    "PoissonPDF": [("sci", "inside", "PoissonPDF(2;3)", mpf(9) * mpmath.exp(-3) / 2),
                   ("sci", "edge", "PoissonPDF(0;3)", mpmath.exp(-3)),
                   ("sci", "outside", "PoissonPDF(2.5;3)", message("Invalid parameter(s)")),
                   ("sci", "outside", "PoissonPDF(2;0)", message("Invalid parameter(s)")),
                   ("sci", "outside", "PoissonPDF(-1;3)", message("Invalid parameter(s)"))],
    "BinomialPDF": [("sci", "inside", "BinomialPDF(2;10;0.4)", frac(45 * Fraction(2, 5) ** 2 * Fraction(3, 5) ** 8)),
                    ("sci", "edge", "BinomialPDF(0;10;0)", mpf(1)), ("sci", "edge", "BinomialPDF(10;10;1)", mpf(1)),
                    ("sci", "outside", "BinomialPDF(2.5;10;0.4)", message("Invalid parameter(s)")),
                    ("sci", "outside", "BinomialPDF(2;10.5;0.4)", message("Invalid parameter(s)")),
                    ("sci", "outside", "BinomialPDF(11;10;0.4)", message("Invalid parameter(s)")),
                    ("sci", "outside", "BinomialPDF(2;10;1.5)", message("Invalid parameter(s)"))],
    "GammaPDF": [("sci", "inside", "GammaPDF(2;3;1)", 2 * mpmath.exp(-2)),
                 ("sci", "inside", "GammaPDF(0.5;0.5;1)", mpf("0.5") ** mpf("-0.5") * mpmath.exp(mpf("-0.5")) / mpmath.gamma(mpf("0.5"))),
                 ("sci", "edge", "GammaPDF(0;1;2)", mpf("0.5")),
                 ("sci", "outside", "GammaPDF(2;3;-1)", message("Invalid parameter(s)")),
                 ("sci", "outside", "GammaPDF(2;3;0)", message("Invalid parameter(s)")),
                 ("sci", "outside", "GammaPDF(2;0;1)", message("Invalid parameter(s)")),
                 ("sci", "outside", "GammaPDF(-1;2;1)", message("Invalid parameter(s)"))],
    "GeoPDF": [("sci", "inside", "GeoPDF(2;0.5)", mpf("0.25")), ("sci", "inside", "GeoPDF(3;0.3)", mpf("0.147")),
               ("sci", "edge", "GeoPDF(1;1)", mpf(1)),
               ("sci", "outside", "GeoPDF(0;0.5)", message("Invalid parameter(s)")),
               ("sci", "outside", "GeoPDF(0.5;0.5)", message("Invalid parameter(s)")),
               ("sci", "outside", "GeoPDF(1;0)", message("Invalid parameter(s)")),
               ("sci", "outside", "GeoPDF(2;1.5)", message("Invalid parameter(s)"))],
    "RayPDF": [("sci", "inside", "RayPDF(1;1)", mpmath.exp(mpf("-0.5"))), ("sci", "edge", "RayPDF(0;1)", mpf(0)),
               ("sci", "outside", "RayPDF(-1;1)", message("Invalid parameter(s)")),
               ("sci", "outside", "RayPDF(1;0)", message("Invalid parameter(s)"))],
    "GausPDF": [("sci", "inside", "GausPDF(0;0;1)", 1 / mpmath.sqrt(2 * mpmath.pi)),
                ("sci", "inside", "GausPDF(1;0;4)", mpmath.exp(mpf(-1) / 8) / mpmath.sqrt(8 * mpmath.pi)),
                ("sci", "outside", "GausPDF(1;0;0)", message("Invalid parameter(s)")),
                ("sci", "outside", "GausPDF(1;0;-1)", message("Invalid parameter(s)"))],
    # ---- money: rates in per cent a year ----
    "NPV": [("sci", "inside", "NPV(10;100;100)", frac(Fraction(100) / Fraction(11, 10) + Fraction(100) / Fraction(121, 100))),
            ("sci", "inside", "NPV(7.5;-1000;250.25;600;333.3)",
             frac(sum(Fraction(f) / Fraction("1.075") ** k for k, f in enumerate(["-1000", "250.25", "600", "333.3"], 1))))],
    "IRR": [("sci", "inside", "IRR(-100;110)", mpf("0.1")), ("sci", "inside", "IRR(-100;60;60)", internal_rate(["-100", "60", "60"])),
            ("sci", "outside", "IRR(100;110)", REFUSED)],
    "pmt": [("sci", "inside", "pmt(6;360;200000;0;12)", tvm_payment(6, 360, 200000, 0, 12)),
            ("sci", "inside", "pmt(6;360;200000;0;12;1)", tvm_payment(6, 360, 200000, 0, 12, 1)),
            ("sci", "outside", "pmt(6;0;200000;0;12)", REFUSED)],
    "pv": [("sci", "inside", "pv(6;360;-1000;0;12)", tvm_present_value(6, 360, -1000, 0, 12)),
           ("sci", "outside", "pv(-6;360;-1000;0;12)", REFUSED)],
    "fv": [("sci", "inside", "fv(6;120;-100;0;12)", tvm_future_value(6, 120, -100, 0, 12)),
           ("sci", "outside", "fv(6;0;-100;0;12)", REFUSED)],
    "nper": [("sci", "inside", "nper(6;-1000;100000;0;12)", tvm_periods(6, -1000, 100000, 0, 12)),
             ("sci", "outside", "nper(6;100;1000;1000;12)", REFUSED)],
    "rate": [("sci", "inside", "rate(360;-1000;150000;0;12)", tvm_rate(360, -1000, 150000, 0, 12)),
             ("sci", "outside", "rate(10;100;100;100;12)", REFUSED)],
    "db": [("sci", "inside", "db(1000000;100000;6;1)", declining_balance(1000000, 100000, 6, 1)),
           ("sci", "inside", "db(1000000;100000;6;2)", declining_balance(1000000, 100000, 6, 2)),
           ("sci", "inside", "db(1234.56;100;7;3)", declining_balance(Fraction("1234.56"), 100, 7, 3)),
           ("sci", "outside", "db(1000000;100000;0;1)", REFUSED)],
    "syd": [("sci", "inside", "syd(10000;1000;5;1)", mpf(3000)), ("sci", "inside", "syd(1000;0;6;1)", frac(Fraction(1000 * 6 * 2, 42))),
            ("sci", "outside", "syd(10000;1000;0;1)", REFUSED)],
    "sln": [("sci", "inside", "sln(10000;1000;5)", mpf(1800)), ("sci", "inside", "sln(1000;0;3)", frac(Fraction(1000, 3))),
            ("sci", "outside", "sln(10000;1000;0)", REFUSED)],
    # ---- statistics of the data list (the statistics page) ----
    "sum": [("stat", "inside", "sum(X)", mpf(sum(DATA)))],
    "ssq": [("stat", "inside", "ssq(X)", mpf(sum(x * x for x in DATA)))],
    "avg": [("stat", "inside", "avg(X)", frac(MEAN))],
    "sdv": [("stat", "inside", "sdv(X)", mpmath.sqrt(frac(statistics.pvariance([Fraction(x) for x in DATA]))))],
    "ssd": [("stat", "inside", "ssd(X)", mpmath.sqrt(frac(statistics.variance([Fraction(x) for x in DATA]))))],
    "min": [("stat", "inside", "min(X)", mpf(min(DATA)))],
    "max": [("stat", "inside", "max(X)", mpf(max(DATA)))],
    "avd": [("stat", "inside", "avd(X)", frac(sum(abs(x - MEAN) for x in DATA) / len(DATA)))],
    "median": [("stat", "inside", "median(X)", frac(statistics.median([Fraction(x) for x in DATA])))],
    "md": [("stat", "inside", "md(X)", mpf(statistics.mode(DATA)))],
    "dsq": [("stat", "inside", "dsq(X)", frac(sum((x - MEAN) ** 2 for x in DATA)))],
    "gm": [("stat", "inside", "gm(X)", geometric_mean(DATA))],
    "N": [("stat", "inside", "N(X)", mpf(len(DATA)))],
    # ---- names the expression line does not offer: refused with a word ----
    # Digits of the base conversion page's radix 16, not names in radix 10
    # (E is the exponent, above).
    "A": [("sci", "not on the line", "A", REFUSED)],
    "B": [("sci", "not on the line", "B", REFUSED)],
    "C": [("sci", "not on the line", "C", REFUSED)],
    "D": [("sci", "not on the line", "D", REFUSED)],
    "F": [("sci", "not on the line", "F", REFUSED)],
    # The cotangent names of the graphs' double-precision evaluator.
    "ctan": [("sci", "not on the line", "ctan(45)", message("Syntax error"))],
    "acot": [("sci", "not on the line", "acot(1)", message("Syntax error"))],
    "acoth": [("sci", "not on the line", "acoth(2)", message("Syntax error"))],
    "ctanh": [("sci", "not on the line", "ctanh(1)", message("Syntax error"))],
    "actan": [("sci", "not on the line", "actan(1)", message("Syntax error"))],
    # The operators of the engine's matrix mode.
    "inv": [("sci", "not on the line", "inv(2)", REFUSED)],
    "trans": [("sci", "not on the line", "trans(2)", REFUSED)],
    "det": [("sci", "not on the line", "det(2)", REFUSED)],
    "rank": [("sci", "not on the line", "rank(2)", REFUSED)],
    "eigl": [("sci", "not on the line", "eigl(2)", REFUSED)],
    "eigv": [("sci", "not on the line", "eigv(2)", REFUSED)],
    "diag": [("sci", "not on the line", "diag(2)", REFUSED)],
    "orth": [("sci", "not on the line", "orth(2)", REFUSED)],
    "tri": [("sci", "not on the line", "tri(2)", REFUSED)],
    "cp": [("sci", "not on the line", "cp(2)", REFUSED)],
    # The names of the standard and RPN key engines: the keys' own words.
    # Typed on the line in lower case they are the functions above.
    "GCD": [("sci", "not on the line", "GCD(12;18)", REFUSED)],
    "LCM": [("sci", "not on the line", "LCM(4;6)", REFUSED)],
    "RAN": [("sci", "not on the line", "RAN(1;2)", REFUSED)],
    "MOD": [("sci", "inside", "7 MOD 3", mpf(1))],
    "iroot": [("sci", "not on the line", "iroot(8)", REFUSED)],
    # The standard keys' name of the EXP key: x iexp y is x exp y, x 10^y.
    "iexp": [("sci", "inside", "2 iexp 3", mpf(2000)), ("sci", "inside", "2iexp-3", mpf("0.002")),
             ("sci", "outside", "iexp(1)", REFUSED)],
}

# The shown operator signs the pads insert, as the line reads them.
SIGNS = {"\u00d7": "*", "\u00f7": "/", "\u2212": "-"}

# Every run reaches these; the fixed sample (each name's first case) may
# leave out the edges and the outsides.
BRANCHES = ("inside", "sci", "stat")
FURTHER_BRANCHES = ("edge", "outside", "not on the line")


def entry(name):
    name = SIGNS.get(name, name)
    if name in TABLE:
        return name, TABLE[name]
    if name.lower() in TABLE:
        return name.lower(), TABLE[name.lower()]
    return name, None


def spelled(text, name, raw):
    """The case's text with its name written as the program lists it: the
    keyword tables list NAND, NOR, RTL and RTR in capitals, and the line
    takes a word in either case."""
    if raw == name or raw.lower() != name:
        return text
    return re.sub(r"(?<![A-Za-z])%s(?![A-Za-z])" % re.escape(name), raw, text)


def generate(which, names):
    out = []
    missing = []
    done = set()
    for raw in names:
        name, cases = entry(raw)
        if raw in done:
            continue
        done.add(raw)
        if cases is None:
            missing.append(raw)
            continue
        for page, kind, text, _ in cases if which == "all" else cases[:1]:
            out.append("%s\t%s\t%s" % (page, ",".join((raw, kind, page)), spelled(text, name, raw).replace("\n", "\\n")))
    return out, missing


def expected_of(text):
    """The expected value of a case's text: as the table writes it, else
    with its name in capitals (GCD has cases of its own, gcd's do not
    apply to it)."""
    for capitals in (False, True):
        for name, cases in TABLE.items():
            for _, _, t, want in cases:
                written = spelled(t, name, name.upper()) if capitals else t
                if written.replace("\n", "\\n") == text:
                    return want
    return None


# ---- reading what was shown ----

def number(text):
    """A shown real number and the size of its last digit's unit."""
    t = text.replace(",", "")
    mantissa, _, exponent = t.partition("E")
    exponent = int(exponent) if exponent else 0
    decimals = len(mantissa.split(".")[1]) if "." in mantissa else 0
    f = Fraction(mantissa) * Fraction(10) ** exponent
    return frac(f), mpf(10) ** (exponent - decimals), len(mantissa.replace("-", "").replace(".", "").lstrip("0"))


def shown_value(shown):
    """(real, imaginary) parts as (value, unit, digits) or None, or a message."""
    s = shown.strip()
    if s.startswith("error "):
        return None, s.split(": ", 1)[1] if ": " in s else s
    if not s.startswith("= ") and not (s[:1].isdigit() or s[:1] == "-"):
        return None, s
    s = s[2:] if s.startswith("= ") else s
    try:
        if " " in s:  # the harness: "REAL IMAGINARYi"
            real, imaginary = s.split(" ", 1)
            return (number(real), number(imaginary.rstrip("i"))), None
        if s.endswith("i"):
            body = s[:-1]
            cut = max(body.rfind("+"), body.rfind("-"))
            while cut > 0 and body[cut - 1] == "E":
                cut = max(body.rfind("+", 0, cut - 1), body.rfind("-", 0, cut - 1))
            if cut <= 0:
                return (None, number(body if body not in ("", "-") else body + "1")), None
            return (number(body[:cut]), number(body[cut:])), None
        return (number(s), None), None
    except (ValueError, ZeroDivisionError):
        return None, s


def part_agrees(part, want):
    if part is None:
        return want == 0
    value, unit, digits = part
    if abs(value - want) > unit * mpf("0.5000001"):
        return False
    return digits >= 10 or abs(value - want) <= abs(want) * mpf("1e-40")


def judge(text, shown):
    want = expected_of(text)
    if want is None:
        return False, "no case for this text"
    parts, said = shown_value(shown)
    if isinstance(want, tuple):
        kind, what = want
        if kind == "message":
            return said == what, what
        if kind == "refused":
            return parts is None and bool(said), "a word, no number"
        low, high = what
        return parts is not None and parts[1] is None and low <= parts[0][0] <= high, "within [%s, %s]" % (low, high)
    if parts is None:
        return False, mpmath.nstr(want, 25)
    real, imaginary = parts
    want = mpc(want)
    return part_agrees(real, want.real) and part_agrees(imaginary, want.imag), mpmath.nstr(want, 25)


def check(lines):
    counts = {}
    checked = disagreed = 0
    for line in lines:
        if not line.strip():
            continue
        page, branches, text, shown = line.rstrip("\n").split("\t")
        for b in branches.split(","):
            counts[b] = counts.get(b, 0) + 1
        checked += 1
        ok, model = judge(text, shown)
        if not ok:
            disagreed += 1
            print("disagree: %s [%s] shown %r, model %s" % (branches.split(",")[0], text, shown, model))
    branches = BRANCHES + tuple(b for b in FURTHER_BRANCHES if b in counts)
    return checker_report.close(counts, branches, checked, disagreed)


def calculator(calc):
    import subprocess
    names = subprocess.run([calc, "--names"], capture_output=True, text=True, check=True).stdout.split()
    made, missing = generate("all", names)
    for name in missing:
        print("NO CASES\t%s" % name)
    lines = []
    data = ";".join(str(x) for x in DATA)
    cases = [m.split("\t") for m in made if "\\n" not in m]
    texts = [c[2] for c in cases]
    run = subprocess.run([calc, "--angle", "deg", "--word", "32", "--digits", "20", "--list", data],
                         input="\n".join(texts) + "\n",
                         capture_output=True, text=True)
    shown = run.stdout.splitlines()
    if len(shown) != len(texts):
        print("the calculator printed %d lines for %d cases" % (len(shown), len(texts)))
        return False
    for (page, branches, text), result in zip(cases, shown):
        lines.append("%s\t%s\t%s\t%s" % (page, branches, text, result))
    return check(lines) and not missing and all(b in "".join(lines) for b in FURTHER_BRANCHES)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "generate":
        made, missing = generate(sys.argv[2], [line.strip() for line in sys.stdin if line.strip()])
        print("DATA\t%s" % " ".join(str(x) for x in DATA))
        for line in made:
            print(line)
        for name in missing:
            print("NO CASES\t%s" % name)
        return 0
    if len(sys.argv) == 2 and sys.argv[1] == "check":
        return 0 if check(sys.stdin) else 1
    if len(sys.argv) == 3 and sys.argv[1] == "calculator":
        return 0 if calculator(sys.argv[2]) else 1
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
