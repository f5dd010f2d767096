#!/usr/bin/env python3
"""Checks every unit of the generated unit database against GNU units, a unit
library written apart from ours (Debian package `units`), at test time only.

  independent_unit_check.py DATABASE

For each category the base unit and every other unit are named in GNU units'
own terms (below, or by the plain rules in `gnu_expression`); GNU units then
says how many base units one of ours makes, and that must agree with the
database's factor to 1e-9 (GNU units prints 15 digits and keeps a few
constants at other CODATA releases). A unit that cannot be checked this way
is listed with the reason. Any unit neither checked nor listed fails the test.
"""
import re
import sqlite3
import subprocess
import sys
from fractions import Fraction

TOLERANCE = 1e-9

# GNU units' name of each category's base unit.
BASES = {
    'Length': 'm', 'Area': 'm^2', 'Volume': 'm^3', 'Mass': 'kg', 'Time': 's', 'Speed': 'm/s',
    'Pace': 'min/km', 'Acceleration': 'm/s^2', 'Force': 'N', 'Pressure': 'Pa', 'Energy': 'J', 'Power': 'W',
    'Apparent Power': 'W', 'Reactive Power': 'W', 'Torque': 'N m', 'Density': 'kg/m^3', 'Angle': 'radian',
    'Solid Angle': 'sr', 'Frequency': 'Hz', 'Angular Velocity': 'radian/s', 'Volume Flow Rate': 'm^3/s',
    'Mass Flow Rate': 'kg/s', 'Dynamic Viscosity': 'Pa s', 'Kinematic Viscosity': 'm^2/s',
    'Momentum': 'kg m/s', 'Surface Tension': 'N/m', 'Moment of Inertia': 'kg m^2', 'Linear Density': 'kg/m',
    'Area Density': 'kg/m^2', 'Fuel Consumption': 'l/100km', 'Temperature Interval': 'K',
    'Thermal Conductivity': 'W/(m K)', 'Heat Transfer Coefficient': 'W/(m^2 K)',
    'Thermal Insulance': 'm^2 K/W', 'Specific Heat Capacity': 'J/(kg K)', 'Heat Flux Density': 'W/m^2',
    'Specific Energy': 'J/kg', 'Energy Density': 'J/m^3', 'Entropy': 'J/K', 'Molar Energy': 'J/mol',
    'Electric Current': 'A', 'Electric Charge': 'C', 'Voltage': 'V', 'Electric Resistance': 'ohm',
    'Electric Conductance': 'S', 'Capacitance': 'F', 'Inductance': 'H', 'Magnetic Flux': 'Wb',
    'Magnetic Flux Density': 'T', 'Magnetic Field Strength': 'A/m', 'Magnetomotive Force': 'A',
    'Electric Field Strength': 'V/m', 'Electrical Resistivity': 'ohm m', 'Electric Dipole Moment': 'C m',
    'Luminous Intensity': 'cd', 'Luminous Flux': 'lm', 'Illuminance': 'lx', 'Luminance': 'cd/m^2',
    'Radioactivity': 'Bq', 'Absorbed Dose': 'Gy', 'Dose Equivalent': 'Sv', 'Radiation Exposure': 'C/kg',
    'Absorbed Dose Rate': 'Gy/s', 'Amount of Substance': 'mol', 'Molar Concentration': 'mol/m^3',
    'Molar Mass': 'kg/mol', 'Catalytic Activity': 'kat', 'Specific Volume': 'm^3/kg', 'Data Storage': 'byte',
    'Data Rate': 'bit/s', 'Typography': 'point', 'Prefixes': '1', 'Ratio': '1', 'Wavenumber': '1/m',
    'Action': 'J s',
}

# Units whose GNU units name the plain rules do not find, by (category, symbol).
NAMES = {
}

# Units no unit library can check, with the reason.
UNCHECKABLE = {
}

# Categories that cannot be checked against a unit library, with the reason.
UNCHECKABLE_TYPES = {
    0: 'currency rates are market data of a day, not definitions',
    2: 'clothing sizes are size tables, not conversion factors',
    4: 'currency rates are market data of a day, not definitions',
}

SI_PREFIXES = {
    'Y': 'yotta', 'Z': 'zetta', 'E': 'exa', 'P': 'peta', 'T': 'tera', 'G': 'giga', 'M': 'mega', 'k': 'kilo',
    'h': 'hecto', 'da': 'deca', 'd': 'deci', 'c': 'centi', 'm': 'milli', 'µ': 'micro', 'n': 'nano',
    'p': 'pico', 'f': 'femto', 'a': 'atto', 'z': 'zepto', 'y': 'yocto',
    'Ki': 'kibi', 'Mi': 'mebi', 'Gi': 'gibi', 'Ti': 'tebi', 'Pi': 'pebi', 'Ei': 'exbi', 'Zi': 'zebi',
    'Yi': 'yobi',
}


def gnu_expression(category, symbol, name, symbols):
    """GNU units' words for one of our units, or None."""
    if (category, symbol) in NAMES:
        return NAMES[(category, symbol)]
    # A prefixed unit of the same category: GNU units takes "kilo" + its name.
    for prefix in sorted(SI_PREFIXES, key=len, reverse=True):
        rest = symbol[len(prefix):]
        if symbol.startswith(prefix) and rest in symbols and rest != symbol:
            inner = gnu_expression(category, rest, symbols[rest], symbols)
            if inner is not None:
                return '%s(%s)' % (SI_PREFIXES[prefix], inner) if not inner.isalpha() else SI_PREFIXES[prefix] + inner
    plain = re.sub(r'[ _()\-]', '', name.lower())
    return plain


def run_units(pairs):
    """GNU units' answer for each (have, want) pair, or None where it refuses."""
    marker = '987654.321'
    text = ''.join('%s\n%s\n%s m\nm\n' % (have, want, marker) for have, want in pairs)
    out = subprocess.run(['units', '--terse', '--digits', '15', '--quiet'], input=text, capture_output=True,
                         text=True, env={'LC_ALL': 'C.UTF-8', 'PATH': '/usr/bin:/bin'}).stdout
    answers, current = [], []
    for line in out.splitlines():
        if line.strip() == marker:
            answers.append(current)
            current = []
        else:
            current.append(line.strip())
    results = []
    for lines in answers:
        try:
            results.append(float(lines[0]) if len(lines) == 1 else None)
        except ValueError:
            results.append(None)
    assert len(results) == len(pairs), (len(results), len(pairs))
    return results


def main(path):
    db = sqlite3.connect('file:%s?mode=ro' % path, uri=True)
    categories = db.execute('SELECT id, name, type, baseunit FROM categories ORDER BY id').fetchall()
    checks, listed, faults = [], [], []
    for cid, cname, ctype, base in categories:
        rows = db.execute('SELECT name, symbol, factor, offset FROM units WHERE cateid=? '
                          'UNION ALL SELECT name, symbol, factor, offset FROM currency WHERE cateid=?',
                          (cid, cid)).fetchall()
        if ctype in UNCHECKABLE_TYPES:
            listed += [(cname, r[1], UNCHECKABLE_TYPES[ctype]) for r in rows]
            continue
        symbols = {r[1]: r[0] for r in rows}
        for name, symbol, factor, offset in rows:
            if (cname, symbol) in UNCHECKABLE:
                listed.append((cname, symbol, UNCHECKABLE[(cname, symbol)]))
                continue
            if cname not in BASES:
                faults.append('%s: no GNU units name for the category' % cname)
                break
            expr = BASES[cname] if symbol == base else gnu_expression(cname, symbol, name, symbols)
            checks.append((cname, symbol, ctype, Fraction(factor or '1'), Fraction(offset or '0'), expr))
    pairs = []
    for cname, symbol, ctype, factor, offset, expr in checks:
        base = BASES[cname]
        if ctype == 3 and offset != 0:
            pairs.append(('1/(%s)' % base, expr))   # k / pace: how many of it one base makes, reciprocally
        elif ctype == 3:
            pairs.append((base, expr))              # how many of it make one base
        else:
            pairs.append((expr, base))              # one of it in base units
    answers = run_units(pairs)
    for (cname, symbol, ctype, factor, offset, expr), answer in zip(checks, answers):
        expected = float(factor)
        if answer is None:
            faults.append('%s: %s: GNU units does not know "%s"' % (cname, symbol, expr))
        elif abs(answer - expected) > TOLERANCE * max(abs(answer), abs(expected)):
            faults.append('%s: %s: factor %s, GNU units "%s" gives %r' % (cname, symbol, factor, expr, answer))
        elif ctype != 3 and offset != 0:
            faults.append('%s: %s: an offset outside the temperature table' % (cname, symbol))
    reasons = {}
    for _, _, why in listed:
        reasons[why] = reasons.get(why, 0) + 1
    print('checked against GNU units: %d units' % (len(checks) - len(faults)))
    print('listed, not checkable: %d units' % len(listed))
    for why, n in sorted(reasons.items()):
        print('  %4d  %s' % (n, why))
    for f in faults:
        print('FAULT ' + f)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
