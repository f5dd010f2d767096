#!/usr/bin/python3
"""The check of what the unit converter shows, against unit libraries written
apart from ours: pint (Debian package python3-pint) and GNU units (package
`units`), and, for the temperature scales, their relations written out by
hand from NIST SP 811 (K, °C, °F, °R: T/K = t/°C + 273.15, t/°C = (t/°F -
32)/1.8, T/°R = t/°F + 459.67) and the scales' definitions by water's
freezing and boiling points (°Ré 0/80, °De 150/0, °N 0/33, °Rø 7.5/60).

  unit_values_check.py check
      reads lines, one per row read on the page, tab-separated:
        category  type  from-symbol  from-name  typed  to-symbol  to-name
        to-factor  to-offset  from-factor  from-offset  shown
      (the symbols, names, factors and offsets as the page's rows hold
      them; typed as typed on the page, a leading "-" being the sign key;
      shown as the row shows it, USA marks). Prints one line per
      disagreement, the oracle each category was checked against, the
      count of each branch ("EMPTY" after a category no case reached) and
      "checked N disagreed D"; exits 1 when any disagreed. A line
      "listed<TAB>category" names each category the page lists: its
      branch, empty when no row of it was read.

Every unit is named in GNU units' terms as tests/unitconverter/
independent_unit_check.py names it (its table of names, written from GNU
units' definitions file). pint is asked for the same unit by our name, our
symbol and that GNU units name; its answer is taken only where it is the
same unit (within 1e-6 of GNU units: pint's "pt" is a pint, ours a point)
and then is the oracle, GNU units the one for the rest.

In a reciprocal category (type 3) a unit of the other group than the
typed one's (its offset says which) reads k / value: typed 0, it has no
value (0 L/100 km goes infinitely far on a litre), and the row must say so
in the engine's words, "Infinite result", never show a number.

What is right: the typed value worked in exact fractions through the
oracle's factors of the two units (or through the scales' relations), and
the row's text must be within half a unit of its last digit shown of it
(the page works in doubles, so within 1e-15 of the value where that is
more, and the oracle's own precision: pint's doubles, GNU units' 15
printed digits). The row's own stored factor must also agree with the
oracle to 15 significant digits: with pint to 5e-15, with GNU units to the
15 digits it prints (1e-14). A stored factor that agrees only to 1e-9 is
a definition difference when DEFINITIONS explains it with its source (its
rows are then held to 1e-9 and counted), else a disagreement.
"""
import os
import sys
from fractions import Fraction

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "unitconverter"))
import independent_unit_check as gnu  # noqa: E402

import checker_report  # noqa: E402

# The temperature scales: t in the scale = celsius * A + B (exact).
SCALES = {
    "\u00B0C": (Fraction(1), Fraction(0)),
    "K": (Fraction(1), Fraction(27315, 100)),
    "\u00B0F": (Fraction(9, 5), Fraction(32)),
    "\u00B0R": (Fraction(9, 5), Fraction(49167, 100)),
    "\u00B0R\u00E9": (Fraction(4, 5), Fraction(0)),
    "\u00B0De": (Fraction(-3, 2), Fraction(150)),
    "\u00B0N": (Fraction(33, 100), Fraction(0)),
    "\u00B0R\u00F8": (Fraction(21, 40), Fraction(15, 2)),
}
# pint's names of the scales it knows, to cross-check the relations above.
# Not the Réaumur scale: pint 0.19 defines its degree as 4/5 kelvin (its
# default_en.txt, "degree_Reaumur = 4 / 5 * kelvin; offset: 273.15"), so
# water would boil at 125 °Ré there; the scale's 80 degrees between
# water's points make a degree 5/4 kelvin.
PINT_SCALES = {"\u00B0C": "degC", "K": "kelvin", "\u00B0F": "degF", "\u00B0R": "degR"}
# What a row shows for a value that does not exist (the engine's words).
NO_VALUE = "Infinite result"
FIXED_POINTS_C = (Fraction(-27315, 100), Fraction(0), Fraction(100), Fraction(-40))

# Units whose stored factor differs from the oracle's beyond 15 digits but
# within 1e-9, each for a reason of definition, with its source.
DEFINITIONS = {
    ("Length", "pc"): "IAU 2015 Resolution B2 defines the parsec as 648000/pi au exactly; pint 0.19 takes "
                      "1 au / tan(1 arcsec) (its default_en.txt)",
    ("Length", "kpc"): "as the parsec",
    ("Length", "Mpc"): "as the parsec",
    ("Length", "a\u2080"): "CODATA 2018's listed Bohr radius, 5.29177210903e-11 m; pint 0.19 works it out "
                          "from other constants in doubles",
    ("Energy", "E\u2095"): "CODATA 2018's listed Hartree energy, 4.3597447222071e-18 J; pint works it out",
    ("Energy", "Ry"): "half CODATA 2018's listed Hartree energy; pint works it out",
    ("Electric Dipole Moment", "e\u00B7a\u2080"): "e (exact since 2019) times CODATA 2018's listed Bohr "
                                                   "radius; GNU units works the radius out from other constants",
    ("Magnetic Field Strength", "Oe"): "the oersted is 1000/(4 pi) A/m by its CGS definition (NIST SP 811, "
                                       "B.9); GNU units takes the measured magnetic constant since 2019",
}


def pint_registry():
    try:
        import pint
    except ImportError:
        return None
    return pint.UnitRegistry()


def pint_expression(expr):
    """GNU units' syntax in pint's: powers with **, "100km" a product."""
    return expr.replace("^", "**").replace("100km", "(100*km)")


def pint_factor(reg, category, expressions, reciprocal):
    """How many base units one of ours makes (its `k` for a reciprocal unit),
    by pint, from the first of the expressions it knows in the category's
    dimension; None when it knows none."""
    if reg is None:
        return None, None
    base = reg.parse_expression(pint_expression(gnu.BASES[category]))
    for expr in expressions:
        try:
            q = reg.parse_expression(pint_expression(expr))
            ratio = (1 / q) / base if reciprocal else q / base
            value = float(ratio.to("dimensionless").magnitude)
        except Exception:  # an unknown name, another dimension, a parse error
            continue
        if value and value == value:
            return value, expr
    return None, None


class Oracles:
    """Each unit's factor by pint or GNU units, asked once per unit."""

    def __init__(self):
        self.reg = pint_registry()
        self.known = {}

    def prepare(self, units):
        """units: (category, type, symbol, name, reciprocal, symbols of the
        category, whether it is the base unit)."""
        todo = []
        for key in units:
            if self.key(key) in self.known:
                continue
            category, ctype, symbol, name, reciprocal, symbols, base_unit = key
            if category == "Temperature" or category not in gnu.BASES:
                continue
            exprs = gnu.candidates(category, symbol, name, symbols)
            if base_unit:  # the category's base unit: GNU units' name of the base
                exprs.append(gnu.BASES[category])
            todo.append((key, exprs))
        # GNU units: each unit's first name it knows, as the independent check asks.
        answers = [None] * len(todo)
        chosen = [None] * len(todo)
        for round_ in range(4):
            ks = [k for k, (_, exprs) in enumerate(todo) if answers[k] is None and len(exprs) > round_]
            pairs = []
            for k in ks:
                (category, _, _, _, reciprocal, _, _), exprs = todo[k]
                have = "1/(%s)" % gnu.BASES[category] if reciprocal else gnu.BASES[category]
                pairs.append((have, exprs[round_]))
            for k, answer in zip(ks, gnu.run_units(pairs) if pairs else []):
                if answer is not None:
                    answers[k], chosen[k] = answer, todo[k][1][round_]
        for (key, exprs), answer, expr in zip(todo, answers, chosen):
            category, ctype, symbol, name, reciprocal, _, _ = key
            gnu_value = None
            if answer is not None:
                gnu_value = answer if reciprocal else (1 / answer if answer else None)
            pint_names = [name.lower().replace(" ", "_"), symbol] + ([expr] if expr else []) + exprs
            pint_value, pint_name = pint_factor(self.reg, category, pint_names, reciprocal)
            if pint_value is not None and gnu_value is not None and \
                    abs(pint_value - gnu_value) > 1e-9 * abs(gnu_value):
                # Another unit of that name (pint's "pt" is a pint, its
                # "Btu" the ISO one of 1055.056 J, ours the International
                # Table's): GNU units' name is the one that agrees.
                pint_value = None
            if pint_value is not None:
                self.known[self.key(key)] = ("pint", pint_value, pint_name, gnu_value)
            elif gnu_value is not None:
                self.known[self.key(key)] = ("GNU units", gnu_value, expr, None)
            else:
                self.known[self.key(key)] = (None, None, None, None)

    @staticmethod
    def key(unit):
        return unit[0], unit[2], unit[3]  # category, symbol, name: two units may share a symbol

    def of(self, category, symbol, name):
        return self.known.get((category, symbol, name), (None, None, None, None))


def half_last_digit(shown):
    """Half a unit of the last digit a USA-marked row text shows."""
    text = shown.replace(",", "")
    mantissa, _, exponent = text.lower().partition("e")
    scale = int(exponent) if exponent else 0
    decimals = len(mantissa.partition(".")[2])
    return Fraction(1, 2) * Fraction(10) ** (scale - decimals)


def shown_value(shown):
    """A USA-marked row text as an exact fraction, or None."""
    text = shown.replace(",", "").replace("\u2212", "-").lower()
    mantissa, _, exponent = text.partition("e")
    try:
        return Fraction(mantissa) * Fraction(10) ** int(exponent or "0")
    except (ValueError, ZeroDivisionError):
        return None


def check(lines):
    lines = list(lines)
    rows = []
    listed = []  # the categories the page lists
    unread = 0
    for line in lines:
        line = line.rstrip("\n")
        if not line:
            continue
        fields = line.split("\t")
        if len(fields) == 2 and fields[0] == "listed":
            listed.append(fields[1])
            continue
        if len(fields) != 12:  # a category that showed no rows, a row that could not be tapped
            unread += 1
            print("not read: " + line)
            continue
        rows.append(fields)
    symbols_of = {}
    for r in rows:
        symbols_of.setdefault(r[0], {})[r[5]] = r[6]
        symbols_of[r[0]][r[2]] = r[3]
    oracles = Oracles()
    units = {}
    for r in rows:
        category, ctype = r[0], int(r[1])
        for symbol, name, factor, offset in ((r[2], r[3], r[9], r[10]), (r[5], r[6], r[7], r[8])):
            reciprocal = ctype == 3 and Fraction(offset or "0") != 0
            base_unit = Fraction(factor or "1") == 1 and Fraction(offset or "0") == 0
            units[(category, symbol, name)] = (category, ctype, symbol, name, reciprocal, symbols_of[category], base_unit,
                                               factor)
    oracles.prepare([u[:7] for u in units.values()])

    # Each unit's stored factor against its oracle, at 15 significant
    # digits; a difference within 1e-9 is a definition difference, to be
    # explained in DEFINITIONS.
    definition_units = set()
    disagreed = unread
    explained = []
    for (category, symbol, name), unit in sorted(units.items()):
        if category == "Temperature":
            continue
        ctype, reciprocal, stored_text = unit[1], unit[4], unit[7]
        kind, value, expr, _ = oracles.of(category, symbol, name)
        if value is None:
            continue  # said below, at its rows
        stored = float(stored_text or "1")
        if ctype == 3 and not reciprocal:
            stored = 1 / stored  # a direct unit of these stores how many of it one base makes
        tolerance = 5e-15 if kind == "pint" else 1e-14
        if abs(stored - value) <= tolerance * abs(value):
            continue
        said = "%s: %s (%s) stores %s, %s (%s) gives %r" % (category, symbol, name, stored_text, kind, expr, value)
        if abs(stored - value) <= 1e-9 * abs(value) and (category, symbol) in DEFINITIONS:
            definition_units.add((category, symbol, name))
            explained.append(said + ": " + DEFINITIONS[(category, symbol)])
        else:
            disagreed += 1
            print(said)

    pint_scales = oracles.reg
    counts = {"category " + category: 0 for category in listed}
    oracle_of = {}
    checked = 0
    for r in rows:
        category, ctype = r[0], int(r[1])
        from_symbol, typed, to_symbol = r[2], r[4], r[5]
        to_offset, from_offset, shown = r[8], r[10], r[11]
        counts.setdefault("category " + category, 0)
        x = Fraction(typed)
        # The oracle's own precision: pint's factors are doubles, GNU
        # units prints 15 digits; rows of a unit whose definition differs
        # are right to the definitions' agreement.
        agreement = Fraction(2, 10 ** 15)
        if category == "Temperature":
            if from_symbol not in SCALES or to_symbol not in SCALES:
                disagreed += 1
                print("%s: %s or %s: no relation for the scale" % (category, from_symbol, to_symbol))
                continue
            a, b = SCALES[from_symbol]
            celsius = (x - b) / a
            c, d = SCALES[to_symbol]
            right = celsius * c + d
            oracle_of[category] = "NIST SP 811 and the scales' definitions (pint for K, \u00B0C, \u00B0F, \u00B0R)"
            if pint_scales is not None and from_symbol in PINT_SCALES and to_symbol in PINT_SCALES:
                by_pint = float(pint_scales.Quantity(float(x), PINT_SCALES[from_symbol]).to(PINT_SCALES[to_symbol]).magnitude)
                if abs(by_pint - float(right)) > 1e-9 * max(1, abs(float(right))):
                    disagreed += 1
                    print("%s: %s %s in %s: the relations give %s, pint %r" % (category, typed, from_symbol, to_symbol,
                                                                            float(right), by_pint))
            if celsius in FIXED_POINTS_C:
                counts["temperature fixed point"] = counts.get("temperature fixed point", 0) + 1
        else:
            src, fa, _, _ = oracles.of(category, from_symbol, r[3])
            dst, fb, _, _ = oracles.of(category, to_symbol, r[6])
            if fa is None or fb is None:
                disagreed += 1
                print("%s: %s (%s) or %s (%s): no oracle knows it" % (category, from_symbol, r[3], to_symbol, r[6]))
                continue
            fa, fb = Fraction(fa), Fraction(fb)
            recip_a = ctype == 3 and Fraction(from_offset or "0") != 0
            recip_b = ctype == 3 and Fraction(to_offset or "0") != 0
            if x == 0 and recip_a != recip_b:
                # k / 0: no value.
                counts["reciprocal of 0 " + category] = counts.get("reciprocal of 0 " + category, 0) + 1
                checked += 1
                if shown != NO_VALUE:
                    disagreed += 1
                    print("%s: 0 %s in %s shows %r, which has no value" % (category, from_symbol, to_symbol, shown))
                continue
            if x == 0 and recip_a:
                right = Fraction(0)  # k / 0 in the typed unit's own group, worked back: 0 stays 0
                oracle_of.setdefault(category, set()).update({src, dst})
                value = shown_value(shown)
                checked += 1
                counts["category " + category] += 1
                if value != 0:
                    disagreed += 1
                    print("%s: 0 %s in %s shows %r, right 0" % (category, from_symbol, to_symbol, shown))
                continue
            q = fa / x if recip_a else x * fa
            right = fb / q if recip_b else q / fb
            names = {src, dst}
            if "GNU units" in names:
                agreement = Fraction(2, 10 ** 14)  # its factors come with 15 digits
            oracle_of.setdefault(category, set()).update(names)
            for name in names:
                counts["oracle " + name] = counts.get("oracle " + name, 0) + 1
            if (category, from_symbol, r[3]) in definition_units or (category, to_symbol, r[6]) in definition_units:
                agreement = Fraction(1, 10 ** 9)
                counts["definition difference"] = counts.get("definition difference", 0) + 1
        value = shown_value(shown)
        checked += 1
        counts["category " + category] += 1
        if len(typed.lstrip("-").replace(".", "")) == 20:
            counts["20 digits typed"] = counts.get("20 digits typed", 0) + 1
        if value is None:
            disagreed += 1
            print("%s: %s %s in %s shows %r, no number" % (category, typed, from_symbol, to_symbol, shown))
            continue
        # Half a unit of the last digit shown, and the page's double
        # arithmetic (a value on a rounding edge may go either way).
        slack = (half_last_digit(shown) + abs(right) * agreement) * (1 + Fraction(1, 10 ** 9))
        if abs(value - right) > slack:
            disagreed += 1
            print("%s: %s %s in %s shows %s, right %.17g" % (category, typed, from_symbol, to_symbol, shown,
                                                             float(right)))
    for category in sorted(oracle_of):
        o = oracle_of[category]
        print("oracle %s: %s" % (category, o if isinstance(o, str) else " and ".join(sorted(o))))
    for line in explained:
        print("definition " + line)
    reciprocal = sorted({"reciprocal of 0 " + r[0] for r in rows if int(r[1]) == 3})
    branches = sorted(k for k in counts if k.startswith("category ")) + reciprocal + \
        ["oracle pint", "oracle GNU units", "temperature fixed point", "20 digits typed"]
    return checker_report.close(counts, branches, checked, disagreed,
                                "(%d units differ from their oracle by definition)" % len(explained))


def main():
    if len(sys.argv) == 2 and sys.argv[1] == "check":
        return 0 if check(sys.stdin) else 1
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
