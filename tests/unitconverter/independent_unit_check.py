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

# Units whose GNU units name the plain rules do not find, or find for another
# unit of the same symbol, by (category, symbol). Written from GNU units'
# definitions file, never from our generator.
NAMES = {
    ('Length', 'ft (US)'): 'surveyfoot', ('Length', 'mi (US)'): 'surveymile', ('Length', 'ch (US)'): 'surveychain',
    ('Length', 'li (US)'): 'surveylink', ('Length', 'rd (US)'): 'surveyrod', ('Length', 'pt'): 'computerpoint',
    ('Length', 'li'): 'link', ('Length', 'pica'): 'computerpica',
    ('Area', 'ac (US)'): '43560 surveyfoot^2', ('Area', 'section'): 'surveymile^2', ('Area', 'twp'): '36 surveymile^2',
    ('Volume', 'cup (US legal)'): 'legalcup', ('Volume', 'fl dr (US)'): 'fluiddram', ('Volume', 'min (US)'): 'minim',
    ('Volume', 'dry pt (US)'): 'drypint', ('Volume', 'dry qt (US)'): 'dryquart', ('Volume', 'pk (UK)'): 'brpeck',
    ('Volume', 'ac·ft'): '43560 surveyfoot^3',
    ('Mass', 's ap'): 'apscruple', ('Mass', 'dr ap'): 'apdram', ('Mass', 'pt'): '2 milligram',
    ('Time', 'a'): '365 day', ('Time', 'dec'): '10 gregorianyear', ('Time', 'century'): '100 gregorianyear',
    ('Time', 'millennium'): '1000 gregorianyear', ('Time', 'das'): 'deca s',
    ('Acceleration', 'g₀'): 'gravity', ('Force', 'gf'): 'gram force', ('Force', 'tf'): 'tonne force',
    ('Force', 'ozf'): 'ounce force', ('Force', 'tonf (US)'): 'shortton force', ('Force', 'tonf (UK)'): 'longton force',
    ('Pressure', 'cmHg'): 'cm Hg', ('Pressure', 'cmH2O'): 'cm H2O', ('Pressure', 'mH2O'): 'm H2O',
    ('Pressure', 'ftH2O'): 'ft H2O', ('Pressure', 'psf'): 'pound force / ft^2',
    ('Pressure', 'tonf/ft² (US)'): 'shortton force / ft^2',
    ('Energy', 'cal (th)'): 'calorie_th', ('Energy', 'kcal (th)'): 'kilo calorie_th', ('Energy', 'cal (IT)'): 'calorie_IT',
    ('Energy', 'kcal (IT)'): 'kilo calorie_IT', ('Energy', 'Btu (IT)'): 'btu_IT', ('Energy', 'Btu (th)'): 'btu_th',
    ('Energy', 'thm (EC)'): 'ECtherm', ('Energy', 'thm (US)'): 'UStherm', ('Energy', 'tTNT'): '1e9 calorie_th',
    ('Energy', 'ktTNT'): '1e12 calorie_th', ('Energy', 'MtTNT'): '1e15 calorie_th', ('Energy', 'hp·h'): 'hp hour',
    ('Power', 'PS'): 'metrichorsepower', ('Power', 'hp (E)'): 'electrichorsepower', ('Power', 'hp (S)'): 'boilerhorsepower',
    ('Power', 'TR'): 'tonrefrigeration', ('Power', 'cal/s'): 'calorie_th/s', ('Power', 'kcal/h'): 'kilo calorie_th/hr',
    ('Reactive Power', 'var'): 'V A', ('Molar Energy', 'Btu/lbmol'): 'btu_IT / (lb mol / g)',
    ('Torque', 'ozf·in'): 'ounce force inch',
    ('Density', 'lb/gal (US)'): 'lb/usgallon', ('Density', 'lb/gal (UK)'): 'lb/brgallon',
    ('Density', 'oz/gal (US)'): 'oz/usgallon', ('Density', 'ton/yd³ (US)'): 'shortton/yd^3',
    ('Angle', 'mil'): '2 pi radian / 6400', ('Angle', 'hour angle'): 'pi radian / 12', ('Angle', 'point'): 'circle/32',
    ('Angle', '′'): 'arcmin', ('Angle', '″'): 'arcsec', ('Angle', '∟'): 'rightangle', ('Angle', 'tr'): 'turn',
    ('Solid Angle', 'sp'): '4 pi sr', ('Solid Angle', 'deg²'): 'degree^2', ('Solid Angle', 'arcmin²'): 'arcmin^2',
    ('Solid Angle', 'arcsec²'): 'arcsec^2',
    ('Frequency', 'cpm'): '1/min', ('Frequency', 'cph'): '1/hr', ('Frequency', 'cpd'): '1/day',
    ('Angular Velocity', 'rph'): 'rev/hr', ('Angular Velocity', 'rps'): 'rev/s', ('Angular Velocity', 'rpm'): 'rev/min',
    ('Volume Flow Rate', 'CFM'): 'ft^3/min', ('Volume Flow Rate', 'gal/s (US)'): 'usgallon/s',
    ('Volume Flow Rate', 'GPM'): 'usgallon/min', ('Volume Flow Rate', 'GPH'): 'usgallon/hr',
    ('Volume Flow Rate', 'GPD'): 'usgallon/day', ('Volume Flow Rate', 'gal/min (UK)'): 'brgallon/min',
    ('Volume Flow Rate', 'gal/h (UK)'): 'brgallon/hr', ('Volume Flow Rate', 'ac·ft/d'): '43560 surveyfoot^3/day',
    ('Volume Flow Rate', 'bbl/d'): 'bbl/day',
    ('Mass Flow Rate', 'ton/h (US)'): 'shortton/hr',
    ('Surface Tension', 'gf/cm'): 'gram force / cm', ('Area Density', 'lb/ac'): 'lb/acre',
    ('Fuel Consumption', 'gal/100 mi (US)'): 'usgallon / 100 mile', ('Fuel Consumption', 'gal/100 mi (UK)'): 'brgallon / 100 mile',
    ('Fuel Consumption', 'mpg (US)'): 'mile/usgallon', ('Fuel Consumption', 'mpg (UK)'): 'mile/brgallon',
    ('Fuel Consumption', 'km/gal (US)'): 'km/usgallon', ('Fuel Consumption', 'km/gal (UK)'): 'km/brgallon',
    ('Temperature Interval', '°Ré'): 'degreaumur', ('Temperature Interval', '°C'): 'K',
    ('Temperature Interval', '°F'): 'degF', ('Temperature Interval', '°R'): 'degR',
    ('Specific Heat Capacity', 'cal (th)/(g·°C)'): 'calorie_th/(g K)',
    ('Heat Flux Density', 'cal/(s·cm²)'): 'calorie_th/(s cm^2)', ('Heat Flux Density', 'Ly/min'): 'langley/min',
    ('Molar Energy', 'cal/mol'): 'calorie_th/mol', ('Molar Energy', 'kcal/mol'): 'kilo calorie_th/mol',
    ('Energy Density', 'thm/ft³ (US)'): 'UStherm/ft^3', ('Energy Density', 'Btu/gal (US)'): 'btu_IT/usgallon',
    ('Entropy', 'k B'): 'boltzmann', ('Molar Energy', 'eV/particle'): 'eV avogadro',
    ('Molar Energy', 'Eₕ/particle'): 'hartree avogadro',
    ('Magnetic Flux', 'Φ₀'): 'h / 2 e', ('Magnetic Flux Density', 'γ'): 'nanotesla',
    ('Magnetic Field Strength', 'At/in'): 'A/inch', ('Magnetic Field Strength', 'Oe'): 'oersted',
    ('Magnetomotive Force', 'kAt'): 'kA', ('Magnetomotive Force', 'mAt'): 'mA', ('Magnetomotive Force', 'Gi'): 'gilbert',
    ('Electric Dipole Moment', 'e·a₀'): 'e bohrradius',
    ('Radioactivity', 'dpm'): '1/min', ('Absorbed Dose', 'rd'): 'rad', ('Absorbed Dose', 'mrd'): 'millirad',
    ('Absorbed Dose', 'krd'): 'kilorad', ('Absorbed Dose Rate', 'rd/s'): 'rad/s', ('Absorbed Dose Rate', 'rd/h'): 'rad/hr',
    ('Amount of Substance', 'lbmol'): 'lb mol / g', ('Amount of Substance', 'N'): '1/avogadro',
    ('Molar Mass', 'Da/particle'): 'dalton avogadro', ('Catalytic Activity', 'U'): 'micromol/min',
    ('Specific Volume', 'gal/lb (US)'): 'usgallon/lb', ('Typography', 'px'): '3|4 computerpoint',
    ('Typography', 'pc'): 'computerpica', ('Typography', 'pt'): 'computerpoint', ('Typography', 'Q'): '1|4 mm',
    ('Ratio', 'doz'): 'dozen', ('Action', 'ħ'): 'hbar', ('Action', 'h'): 'h',
    ('Mass', 'mₑ'): 'electronmass', ('Length', 'a₀'): 'bohrradius', ('Energy', 'Eₕ'): 'hartree',
    ('Energy', 'Ry'): 'hartree/2', ('Mass', 'Da'): 'dalton',
}

# Units no unit library can check, with the reason.
UNCHECKABLE = {
}

# Temperatures: GNU units' scale functions, or, for the scales it lacks,
# two fixed points of their definitions (value on the scale, degrees Celsius).
TEMPERATURE_FUNCTIONS = {'K': 'tempK', '°C': 'tempC', '°F': 'tempF', '°R': 'tempR', '°Ré': 'tempreaumur'}
TEMPERATURE_FIXED_POINTS = {
    '°De': ((0, 100), (150, 0)),      # Delisle: water boils at 0, freezes at 150
    '°N': ((0, 0), (33, 100)),        # Newton: ice at 0, boiling water at 33
    '°Rø': ((7.5, 0), (60, 100)),     # Rømer: ice at 7.5, boiling water at 60
}

# Words of our symbols in compound units, in GNU units' terms ("h" is the
# Planck constant there, "cal" the thermochemical calorie).
TOKENS = {
    'h': 'hr', 'd': 'day', 'cal': 'calorie_IT', 'kcal': 'kilo calorie_IT', 'Btu': 'btu_IT', '°F': 'degF',
    '°C': 'K', '°': 'degree', 'L': 'liter', 'mL': 'milliliter', 't': 'tonne', 'At': 'A', 'Ly': 'langley',
    'mrad': 'milliradian', 'rad': 'radian', 'Gy': 'Gy', 'µΩ': 'microohm', 'kΩ': 'kiloohm', 'Ω': 'ohm',
    'cmil': 'circularmil', 'statV': 'statvolt', 'thm': 'UStherm', 'kn': 'knot', 'g₀': 'gravity',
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
    parts = re.split(r'([/·() ]|²|³|⁻¹)', symbol)
    out = []
    for part in parts:
        if part in SUPERSCRIPTS:
            out.append(SUPERSCRIPTS[part])
        elif part == '·':
            out.append(' ')
        elif part in TOKENS:
            out.append('(%s)' % TOKENS[part] if ' ' in TOKENS[part] else TOKENS[part])
        else:
            out.append(part.replace('µ', 'micro'))
    return ''.join(out)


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
    if ' (' not in symbol:  # "gal (US)": a qualifier, not a factor
        out.append(symbol_expression(symbol))
    out.append(re.sub(r'[ _()\-]', '', name.lower()))
    return out


MARKER = '987654.321'


def run_units(pairs):
    """GNU units' answer for each (have, want) pair, or None where it refuses,
    from one process. Every `have` is a base unit GNU units knows. After each
    pair a blank line: after an answer it is a blank "have", which GNU units
    skips; after a refused `want` it is the want it asks for again, and it
    then shows the have's definition. A marker pair closes each answer."""
    text = ''.join('%s\n%s\n\n%s m\nm\n' % (have, want, MARKER) for have, want in pairs)
    out = subprocess.run(['units', '--terse', '--digits', '15', '--quiet'], input=text, capture_output=True,
                         text=True, env={'LC_ALL': 'C.UTF-8', 'PATH': '/usr/bin:/bin'}).stdout
    answers, current = [], []
    for line in out.splitlines():
        if line.strip() == MARKER:
            answers.append(current)
            current = []
        elif line.strip():
            current.append(line.strip())
    assert len(answers) == len(pairs), (len(answers), len(pairs))
    results = []
    for lines in answers:
        try:
            results.append(float(lines[0]) if len(lines) == 1 else None)
        except ValueError:
            results.append(None)
    return results


def main(path):
    db = sqlite3.connect('file:%s?mode=ro' % path, uri=True)
    categories = db.execute('SELECT id, name, type, baseunit FROM categories ORDER BY id').fetchall()
    checks, listed, faults, temperatures = [], [], [], []
    for cid, cname, ctype, base in categories:
        rows = db.execute('SELECT name, symbol, factor, offset FROM units WHERE cateid=? '
                          'UNION ALL SELECT name, symbol, factor, offset FROM currency WHERE cateid=?',
                          (cid, cid)).fetchall()
        if ctype in UNCHECKABLE_TYPES:
            listed += [(cname, r[1], UNCHECKABLE_TYPES[ctype]) for r in rows]
            continue
        symbols = {r[1]: r[0] for r in rows}
        # A family of prefixed units (three or more: mg, µg, Mg...) lists its
        # unprefixed unit too: the gram with the milligram.
        family = {}
        for name, symbol, _, _ in rows:
            for prefix, word in SI_PREFIXES.items():
                rest = symbol[len(prefix):]
                if symbol.startswith(prefix) and rest and name.lower().startswith(word):
                    family.setdefault(rest, set()).add(symbol)
        for rest, members in sorted(family.items()):
            if len(members) >= 3 and rest not in symbols and any(ch.isalnum() for ch in rest):
                faults.append('%s: %s, %s... are listed without %s' % (cname, *sorted(members)[:2], rest))
        if cname == 'Temperature':
            temperatures += [(cname, r[1], Fraction(r[2]), Fraction(r[3] or '0')) for r in rows]
            continue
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
        return (base, expr)                  # how many of it make one base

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
        # Ordinary units hold how many base units one of them makes: the
        # reciprocal of GNU units' answer.
        expected = float(factor)
        if answer is not None and ctype != 3:
            answer = 1 / answer if answer != 0 else float('inf')
        if answer is None:
            faults.append('%s: %s: GNU units knows none of %s' % (cname, symbol, exprs))
        elif abs(answer - expected) > TOLERANCE * max(abs(answer), abs(expected)):
            faults.append('%s: %s: factor %s, GNU units "%s" gives %r' % (cname, symbol, factor, expr, answer))
        elif ctype != 3 and offset != 0:
            faults.append('%s: %s: an offset outside the temperature table' % (cname, symbol))
    # A temperature v on our scale is v * factor + offset degrees Celsius.
    pairs, expected = [], []
    for cname, symbol, factor, offset in temperatures:
        if symbol in TEMPERATURE_FUNCTIONS:
            for v in (0, 100):
                pairs.append(('%s(%d)' % (TEMPERATURE_FUNCTIONS[symbol], v), 'tempC'))
                expected.append((symbol, v, float(v * factor + offset)))
        elif symbol not in TEMPERATURE_FIXED_POINTS:
            faults.append('%s: %s: no scale to check it against' % (cname, symbol))
    for (symbol, v, ours), answer in zip(expected, run_units(pairs)):
        if answer is None or abs(answer - ours) > 1e-9 * max(1, abs(answer)):
            faults.append('Temperature: %s(%d) is %r °C, GNU units gives %r' % (symbol, v, ours, answer))
    for cname, symbol, factor, offset in temperatures:
        for v, celsius in TEMPERATURE_FIXED_POINTS.get(symbol, ()):
            ours = float(v * factor + offset)
            if abs(ours - celsius) > 1e-9 * max(1, abs(celsius)):
                faults.append('Temperature: %s %r is %r °C, its definition %r' % (symbol, v, ours, celsius))
    checked = len(checks) + len(temperatures)

    reasons = {}
    for _, _, why in listed:
        reasons[why] = reasons.get(why, 0) + 1
    print('checked: %d units (%d against GNU units, %d temperatures against scale functions or fixed points)'
          % (checked, len(checks), len(temperatures)))
    print('listed, not checkable: %d units' % len(listed))
    for why, n in sorted(reasons.items()):
        print('  %4d  %s' % (n, why))
    for f in faults:
        print('FAULT ' + f)
    return 1 if faults else 0


if __name__ == '__main__':
    sys.exit(main(sys.argv[1]))
