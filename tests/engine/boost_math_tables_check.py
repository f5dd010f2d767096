#!/usr/bin/python3
"""The engine's gamma density, Poisson density and factorial of numbers
that are not whole, checked against Boost.Math's own test tables
(tests/engine/data/boost_math_gamma_data.txt, see its header).

  boost_math_tables_check.py CALCULATOR DATAFILE
      has CALCULATOR (zorvex-calc) print at 20 digits, for each gamma row
      (z, gamma(z)): "(z-1)!", which is gamma(z), and "GammaPDF(1;z;1)",
      which is e^-1 / gamma(z); for each Poisson row (k, mean, density):
      "PoissonPDF(k;mean)". Prints one line per disagreement and
      "checked N disagreed D"; exits 1 when any disagreed.

A printed value is right when every digit printed is the table's (for the
density, e^-1 worked by mpmath at 60 digits over the table's gamma(z)),
rounded at the last digit printed. The Poisson table holds 15 digits from
MathCAD, right to about 14: the value printed must lie within Boost's own
tolerance of it (2e-14 relative) and agree to every digit printed with the
density worked by mpmath, lambda^k e^-lambda / k!.
"""
import subprocess
import sys
from fractions import Fraction

import mpmath
from mpmath import mpf

mpmath.mp.dps = 60


def exact(text):
    f = Fraction(text)
    return mpf(f.numerator) / f.denominator


def printed(text):
    """The value printed and the place of its last digit, or None."""
    t = text.strip()
    if t.startswith("error"):
        return None
    mantissa, _, exponent = t.partition("E")
    exponent = int(exponent) if exponent else 0
    decimals = len(mantissa.split(".")[1]) if "." in mantissa else 0
    return exact(mantissa) * mpf(10) ** exponent, mpf(10) ** (exponent - decimals)


def agrees(text, want):
    read = printed(text)
    if read is None:
        return False
    value, place = read
    return abs(value - want) <= place * mpf("0.5000001")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    calculator, data = sys.argv[1], sys.argv[2]
    cases = []  # (expression, wanted value, extra check)
    with open(data, encoding="utf-8") as f:
        for row in f:
            if not row.strip() or row.startswith("#"):
                continue
            fields = row.split()
            if fields[0] == "gamma":
                z, gamma = fields[1], exact(fields[2])
                cases.append(("(%s-1)!" % z, gamma, None))
                cases.append(("GammaPDF(1;%s;1)" % z, mpmath.exp(-1) / gamma, None))
            elif fields[0] == "poisson":
                k, mean, table = int(fields[1]), fields[2], exact(fields[3])
                density = exact(mean) ** k * mpmath.exp(-exact(mean)) / mpmath.factorial(k)
                cases.append(("PoissonPDF(%d;%s)" % (k, mean), density, table))
    out = subprocess.run([calculator, "--digits", "20"], input="\n".join(c[0] for c in cases) + "\n",
                         capture_output=True, text=True, check=True).stdout.splitlines()
    disagreed = 0
    for (expression, want, table), text in zip(cases, out):
        ok = agrees(text, want)
        if ok and table is not None:
            ok = abs(printed(text)[0] - table) <= mpf("2e-14") * table
        if not ok:
            disagreed += 1
            print("disagree: %s printed %s, table %s" % (expression, text, mpmath.nstr(want, 25)))
    if len(out) != len(cases):
        disagreed += 1
        print("disagree: %d lines printed for %d expressions" % (len(out), len(cases)))
    print("checked %d disagreed %d" % (len(cases), disagreed))
    return 1 if disagreed else 0


if __name__ == "__main__":
    sys.exit(main())
