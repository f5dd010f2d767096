#!/usr/bin/python3
"""Every form a number takes before "%", as the first operand and as the
second, typed on the expression line, against the percent rule worked out
by hand in exact fractions (mpmath for pi and e).

  percent_forms_check.py generate sample|all
      prints one case a line, "PAGE<TAB>BRANCHES<TAB>TEXT" (PAGE "sci"):
      b% alone and in a bracket (2*(b%)), a+b%, a-b%, a*b% and a/b% for
      every form of a and b below;
      "sample" a fixed few that reach every form and operation.
  percent_forms_check.py check
      reads "PAGE<TAB>BRANCHES<TAB>TEXT<TAB>SHOWN" lines and prints one line
      per disagreement, the count of each branch and "checked N disagreed
      D"; exits 1 when any disagreed or a branch is empty.
  percent_forms_check.py calculator CALC
      every case through the engine's harness CALC (zorvex-calc, which reads
      a line as the pages do), at 20 digits; the report as "check" prints it.

The rule, by hand: b% is b/100; a+b% is a plus b per cent of a, a(1 + b/100);
a-b% is a(1 - b/100); a*b% is a b/100 and a/b% is a/(b/100). A minus right
after the operator is b's sign (a+-5% is a(1 - 5/100)), and a minus at the
start is a's (-15+5% is -15 (1 + 5/100)). The forms: a whole number, a
decimal, exponent forms with a negative and a positive exponent (1E-3,
2.5e4), a negative number, a function's value (sin 30 in DEG, sqrt 16), the
constants pi and e, and a bracket.

A value shown is right when it lies within half a unit of its last digit
shown of the true value and shows at least ten significant digits, or every
digit of a shorter true value.
"""
import sys
from fractions import Fraction

import mpmath
from mpmath import mpf

import checker_report

mpmath.mp.dps = 50


def frac(f):
    return mpf(f.numerator) / f.denominator


# (form, text, value): a value is a Fraction where it is rational.
FORMS = (
    ("whole", "200", Fraction(200)),
    ("decimal", "12.5", Fraction("12.5")),
    ("negative exponent", "1E-3", Fraction(1, 1000)),
    ("positive exponent", "2.5e4", Fraction(25000)),
    ("negative", "-15", Fraction(-15)),
    ("function", "sin(30)", Fraction(1, 2)),
    ("root", "sqrt(16)", Fraction(4)),
    ("pi", "pi", None),
    ("e", "e", None),
    ("bracket", "(2+3)", Fraction(5)),
)
CONSTANTS = {"pi": lambda: mpmath.pi, "e": lambda: mpmath.e}
OPERATIONS = ("sum", "difference", "product", "quotient")
SIGNS = {"sum": "+", "difference": "-", "product": "*", "quotient": "/"}

BRANCHES = (tuple("first " + f[0] for f in FORMS) + tuple("second " + f[0] for f in FORMS) +
            ("alone", "in a bracket") + OPERATIONS)


def value(form):
    name, _, exact = form
    return frac(exact) if exact is not None else CONSTANTS[name]()


def rule(operation, a, b):
    share = b / 100
    return {"sum": a * (1 + share), "difference": a * (1 - share), "product": a * share,
            "quotient": a / share}[operation]


def cases():
    """(branches, text, expected), in a fixed order."""
    out = []
    for form in FORMS:
        out.append((["alone", "second " + form[0]], form[1] + "%", value(form) / 100))
    for form in FORMS:
        out.append((["in a bracket", "second " + form[0]], "2*(" + form[1] + "%)", 2 * value(form) / 100))
    for first in FORMS:
        for second in FORMS:
            for operation in OPERATIONS:
                text = first[1] + SIGNS[operation] + second[1] + "%"
                out.append((["first " + first[0], "second " + second[0], operation], text,
                            rule(operation, value(first), value(second))))
    return out


def sample():
    """Every third form alone or in a bracket; each first form with a
    second form and an operation in turn, so that every form and operation
    is met."""
    made = cases()
    alone = made[:2 * len(FORMS):3]
    pairs = []
    for k, first in enumerate(FORMS):
        second = FORMS[(3 * k + 1) % len(FORMS)]
        operation = OPERATIONS[k % len(OPERATIONS)]
        text = first[1] + SIGNS[operation] + second[1] + "%"
        pairs += [c for c in made if c[1] == text]
    return alone + pairs


def expected_of(text):
    for _, t, want in cases():
        if t == text:
            return want
    return None


def shown_number(shown):
    s = shown.strip()
    if s.startswith("= "):
        s = s[2:]
    s = s.replace(",", "")
    mantissa, _, exponent = s.partition("E")
    exponent = int(exponent) if exponent else 0
    decimals = len(mantissa.split(".")[1]) if "." in mantissa else 0
    digits = len(mantissa.replace("-", "").replace(".", "").lstrip("0"))
    return frac(Fraction(mantissa)) * mpf(10) ** exponent, mpf(10) ** (exponent - decimals), digits


def right(shown, want):
    try:
        got, unit, digits = shown_number(shown)
    except (ValueError, ZeroDivisionError):
        return False
    if abs(got - want) > unit * mpf("0.5000001"):
        return False
    return digits >= 10 or abs(got - want) <= abs(want) * mpf("1e-40")


def check(lines):
    def judge(head, text, shown):
        want = expected_of(text)
        if want is None:
            return False, "no case for this text"
        return right(shown, want), mpmath.nstr(want, 25)
    return checker_report.check_cases(lines, BRANCHES, judge)


def line(branches, text):
    return "sci\t%s\t%s" % (",".join(branches), text)


def calculator(calc):
    import subprocess
    made = cases()
    run = subprocess.run([calc, "--angle", "deg", "--digits", "20"], input="\n".join(t for _, t, _ in made) + "\n",
                         capture_output=True, text=True)
    shown = run.stdout.splitlines()
    if len(shown) != len(made):
        print("the calculator printed %d lines for %d cases" % (len(shown), len(made)))
        return False
    return check(line(b, t) + "\t" + s for (b, t, _), s in zip(made, shown))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "generate" and sys.argv[2] in ("sample", "all"):
        for branches, text, _ in sample() if sys.argv[2] == "sample" else cases():
            print(line(branches, text))
        return 0
    if len(sys.argv) == 2 and sys.argv[1] == "check":
        return 0 if check(sys.stdin) else 1
    if len(sys.argv) == 3 and sys.argv[1] == "calculator":
        return 0 if calculator(sys.argv[2]) else 1
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
