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
import concurrent.futures
import os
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


SUPERSCRIPTS = {'²': '^2', '³': '^3', '⁻¹': '^-1'}


def symbol_expression(symbol):
    """Our symbol in GNU units' syntax: products with blanks, powers with ^."""
    text = symbol.replace('·', ' ').replace('µ', 'micro').replace('Ω', 'ohm')
    for sup, power in SUPERSCRIPTS.items():
        text = text.replace(sup, power)
    return text


def candidates(category, symbol, name, symbols):
    """GNU units' words for one of our units, most specific first."""
    if (category, symbol) in NAMES:
        return [NAMES[(category, symbol)]]
    out = []
    # A prefixed unit of the same category, named with the prefix as well:
    # GNU units takes "kilo" + its name.
    for prefix in sorted(SI_PREFIXES, key=len, reverse=True):
        rest = symbol[len(prefix):]
        if (symbol.startswith(prefix) and rest in symbols and rest != symbol
                and name.lower().startswith(SI_PREFIXES[prefix])):
            for inner in candidates(category, rest, symbols[rest], symbols)[:1]:
                out.append('%s(%s)' % (SI_PREFIXES[prefix], inner) if not inner.isalpha()
                           else SI_PREFIXES[prefix] + inner)
    if '(' not in symbol:
        out.append(symbol_expression(symbol))
    out.append(re.sub(r'[ _()\-]', '', name.lower()))
    return out


def run_one(pair):
    have, want = pair
    done = subprocess.run(['units', '--terse', '--digits', '15', '--quiet', have, want], capture_output=True,
                          text=True, env={'LC_ALL': 'C.UTF-8', 'PATH': '/usr/bin:/bin'})
    lines = done.stdout.split()
    if done.returncode != 0 or len(lines) != 1:
        return None
    try:
        return float(lines[0])
    except ValueError:
        return None


def run_units(pairs):
    """GNU units' answer for each (have, want) pair, or None where it refuses.
    One process a pair: GNU units reads a refused line again from the next."""
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        return list(pool.map(run_one, pairs))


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
            exprs = [BASES[cname]] if symbol == base else candidates(cname, symbol, name, symbols)
            checks.append((cname, symbol, ctype, Fraction(factor or '1'), Fraction(offset or '0'), exprs))
    def pair(check, expr):
        cname, symbol, ctype, factor, offset, _ = check
        base = BASES[cname]
        if ctype == 3 and offset != 0:
            return ('1/(%s)' % base, expr)   # k / pace: how many of it one base makes, reciprocally
        if ctype == 3:
            return (base, expr)              # how many of it make one base
        return (expr, base)                  # one of it in base units

    # Each unit takes the first of its names that GNU units knows in that
    # dimension; only that one is compared.
    answers = [None] * len(checks)
    chosen = [None] * len(checks)
    for round_ in range(4):
        todo = [k for k, c in enumerate(checks) if answers[k] is None and len(c[5]) > round_]
        for k, answer in zip(todo, run_units([pair(checks[k], checks[k][5][round_]) for k in todo])):
            if answer is not None:
                answers[k], chosen[k] = answer, checks[k][5][round_]
    for check, answer, expr in zip(checks, answers, chosen):
        cname, symbol, ctype, factor, offset, exprs = check
        expected = float(factor)
        if answer is None:
            faults.append('%s: %s: GNU units knows none of %s' % (cname, symbol, exprs))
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
