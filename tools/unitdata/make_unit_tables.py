#!/usr/bin/env python3
"""Writes the unit converter's unit tables from the definitions below:
resources/data/units.dat, groupunits.dat and currency.dat, and the German
names of the units, resources/data/unitnames-de.dat (see unitnames_de.py).

  tools/unitdata/make_unit_tables.py [REPO_ROOT]

Every factor is computed in exact rational arithmetic from the definition it
cites and written exactly when it terminates, else to 17 significant digits.
The currency rates come from shared/data's ECB snapshot (never typed by hand);
the pegs are the official central rates named beside them.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from unitlib import F, number_text  # noqa: E402
import unitnames_de  # noqa: E402

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..'))
DATA = os.path.join(ROOT, 'resources', 'data')
ECB = os.path.join(ROOT, '..', 'shared', 'data', 'ecb-reference-rates-2025-02-28.tsv')
if not os.path.exists(ECB):
    ECB = '/work/shared/data/ecb-reference-rates-2025-02-28.tsv'

# --- Defining constants ------------------------------------------------------
INCH = F(254, 10000)            # 1959 yard-pound agreement: 1 in = 0.0254 m
FOOT = 12 * INCH
YARD = 3 * FOOT
MILE = 5280 * FOOT
SURVEY_FOOT = F(1200, 3937)     # 15 USC 205 / NIST HB 44 App. C
POUND = F('0.45359237')         # 1959 agreement
GRAIN = POUND / 7000
OUNCE = POUND / 16
TROY_OUNCE = 480 * GRAIN
LITRE = F(1, 1000)              # SI Brochure 9th ed., Table 8
DAY = 86400                     # SI Brochure 9th ed., Table 8
GREGORIAN_YEAR = F('365.2425') * DAY  # mean Gregorian calendar year: 146097 d / 400
US_GALLON = 231 * INCH ** 3     # NIST HB 44 App. C
IMP_GALLON = F('4.54609') * LITRE  # UK Weights and Measures Act 1985
US_DRY_BUSHEL = F('2150.42') * INCH ** 3
G0 = F('9.80665')               # standard acceleration of gravity (3rd CGPM)
LBF = POUND * G0
KGF = G0
C = 299792458                   # speed of light, exact (SI)
E_CHARGE = F('1.602176634e-19')  # elementary charge, exact (SI)
H_PLANCK = F('6.62607015e-34')
N_A = F('6.02214076e23')
CAL_TH = F('4.184')
CAL_IT = F('4.1868')
BTU_IT = F('1055.05585262')     # NIST SP 811 B.8
BTU_TH = CAL_TH * 1000 * POUND * F(5, 9)  # cal(th) per gram per °C, times a pound and 5/9 K
HP = 550 * FOOT * LBF           # mechanical horsepower
MMHG = F('133.322387415')       # conventional millimetre of mercury (NIST SP 811)
ATM = 101325
AU = 149597870700               # IAU 2012 Resolution B2
LIGHT_YEAR = C * 86400 * F('365.25')
PARSEC = AU * 648000 / F('3.14159265358979323846264338327950288419716939937510')
PI = F('3.14159265358979323846264338327950288419716939937510')
BOHR = F('5.29177210903e-11')   # CODATA 2018
HARTREE = F('4.3597447222071e-18')  # CODATA 2018
DALTON = F('1.66053906660e-27')  # CODATA 2018 (unified atomic mass unit)
ELECTRON_MASS = F('9.1093837015e-31')  # CODATA 2018
FARADAY = E_CHARGE * N_A

SI_PREFIXES = [  # SI Brochure 9th ed., Table 7
    ('Yotta', 'Y', 24), ('Zetta', 'Z', 21), ('Exa', 'E', 18), ('Peta', 'P', 15), ('Tera', 'T', 12),
    ('Giga', 'G', 9), ('Mega', 'M', 6), ('Kilo', 'k', 3), ('Hecto', 'h', 2), ('Deca', 'da', 1),
    ('Deci', 'd', -1), ('Centi', 'c', -2), ('Milli', 'm', -3), ('Micro', 'µ', -6), ('Nano', 'n', -9),
    ('Pico', 'p', -12), ('Femto', 'f', -15), ('Atto', 'a', -18), ('Zepto', 'z', -21), ('Yocto', 'y', -24),
]
BINARY_PREFIXES = [  # IEC 80000-13
    ('Kibi', 'Ki', 10), ('Mebi', 'Mi', 20), ('Gibi', 'Gi', 30), ('Tebi', 'Ti', 40), ('Pebi', 'Pi', 50),
    ('Exbi', 'Ei', 60), ('Zebi', 'Zi', 70), ('Yobi', 'Yi', 80),
]


class Category:
    def __init__(self, name, source, base_name, base_symbol, type_=1):
        """A category; its "!" unit is base_symbol."""
        self.name, self.source, self.type = name, source, type_
        self.base_symbol = base_symbol
        self.units = [(base_name, base_symbol, None, None)]

    def add(self, name, symbol, factor, offset=0):
        self.units.append((name, symbol, F(factor), F(offset)))
        return self

    def raw(self, name, symbol, factor_text, offset_text):
        self.units.append((name, symbol, factor_text, offset_text))
        return self


def prefixed_name(prefix, name):
    return prefix + name[0].lower() + name[1:]


def sq(x):
    return x * x


def cu(x):
    return x * x * x


CATS = []


def cat(*args, **kw):
    c = Category(*args, **kw)
    CATS.append(c)
    return c


def with_prefixes(c, name, symbol, factor, only=None, skip=()):
    """The unit itself (unless it is the base or already listed) and its
    SI-prefixed multiples: the gram comes with its kilogram, milligram..."""
    if symbol != c.base_symbol and all(u[1] != symbol for u in c.units):
        c.add(name, symbol, factor)
    for pname, psym, exp in SI_PREFIXES:
        if only is not None and psym not in only:
            continue
        s = psym + symbol
        if s == c.base_symbol or s in skip:
            continue
        c.add(prefixed_name(pname, name), s, F(factor) * F(10) ** exp)
    return c


SI9 = 'SI Brochure, 9th edition (2019)'
SP811 = 'NIST SP 811 (2008) App. B'
HB44 = 'NIST HB 44 App. C'

# --- Mechanics -----------------------------------------------------------------
c = cat('Length', SI9 + '; ' + SP811 + '; ' + HB44 + '; 1959 yard-pound agreement; 15 USC 205; IAU 2012 B2; CODATA 2018', 'Metre', 'm')
with_prefixes(c, 'Metre', 'm', 1)
for n, s, f in [('Inch', 'in', INCH), ('Foot', 'ft', FOOT), ('Yard', 'yd', YARD), ('Mile', 'mi', MILE),
                ('Thou', 'thou', INCH / 1000), ('Fathom', 'ftm', 6 * FOOT),
                ('Furlong', 'fur', 660 * FOOT), ('Chain', 'ch', 66 * FOOT), ('Link', 'li', F(66, 100) * FOOT),
                ('Rod', 'rd', F(33, 2) * FOOT),
                ('US_survey_foot', 'ft_(US)', SURVEY_FOOT), ('US_survey_mile', 'mi_(US)', 5280 * SURVEY_FOOT),
                ('US_survey_chain', 'ch_(US)', 66 * SURVEY_FOOT), ('US_survey_link', 'li_(US)', F(66, 100) * SURVEY_FOOT),
                ('US_survey_rod', 'rd_(US)', F(33, 2) * SURVEY_FOOT),
                ('Nautical_mile', 'NM', 1852), ('Cable', 'cable', F(1852, 10)),
                ('Ångström', 'Å', F(1, 10 ** 10)), ('Micron', 'µ', F(1, 10 ** 6)),
                ('Astronomical_unit', 'au', AU), ('Light-year', 'ly', LIGHT_YEAR), ('Parsec', 'pc', PARSEC),
                ('Kiloparsec', 'kpc', 1000 * PARSEC), ('Megaparsec', 'Mpc', 10 ** 6 * PARSEC),
                ('Bohr_radius', 'a₀', BOHR), ('Point_(typographic)', 'pt', INCH / 72),
                ('Pica', 'pica', INCH / 6)]:
    c.add(n, s, f)

# Squares and cubes of the prefixed metres people use; "square kilometre" is
# (1 km)², named as it is said.
POWER_PREFIXES = ['k', 'h', 'da', 'd', 'c', 'm', 'µ', 'n']


def metre_powers(c, word, superscript, power):
    for pname, psym, exp in SI_PREFIXES:
        if psym in POWER_PREFIXES:
            c.add(word + '_' + pname.lower() + 'metre', psym + 'm' + superscript, F(10) ** (power * exp))


c = cat('Area', SI9 + '; ' + SP811 + '; ' + HB44 + '; 15 USC 205', 'Square_metre', 'm²')
metre_powers(c, 'Square', '²', 2)
for n, s, f in [('Are', 'a', 100), ('Decare', 'daa', 1000), ('Hectare', 'ha', 10000),
                ('Square_inch', 'in²', sq(INCH)), ('Square_foot', 'ft²', sq(FOOT)), ('Square_yard', 'yd²', sq(YARD)),
                ('Square_mile', 'mi²', sq(MILE)), ('Acre', 'ac', 43560 * sq(FOOT)),
                ('US_survey_acre', 'ac_(US)', 43560 * sq(SURVEY_FOOT)), ('Square_rod', 'rd²', sq(F(33, 2) * FOOT)),
                ('Square_chain', 'ch²', sq(66 * FOOT)),
                ('Section', 'section', sq(5280 * SURVEY_FOOT)), ('Township', 'twp', 36 * sq(5280 * SURVEY_FOOT)),
                ('Circular_mil', 'cmil', PI / 4 * sq(INCH / 1000)),
                ('Barn', 'b', F(1, 10 ** 28))]:
    c.add(n, s, f)

c = cat('Volume', SI9 + ' (litre, Table 8); ' + HB44 + '; UK Weights and Measures Act 1985; 21 CFR 101.9 (cup)', 'Cubic_metre', 'm³')
metre_powers(c, 'Cubic', '³', 3)
with_prefixes(c, 'Litre', 'L', LITRE)
USC = US_GALLON
for n, s, f in [('US_gallon', 'gal_(US)', USC), ('US_quart', 'qt_(US)', USC / 4), ('US_pint', 'pt_(US)', USC / 8),
                ('US_cup', 'cup_(US)', USC / 16), ('US_legal_cup', 'cup_(US_legal)', F(240, 10 ** 6)),
                ('US_gill', 'gi_(US)', USC / 32), ('US_fluid_ounce', 'fl_oz_(US)', USC / 128),
                ('US_tablespoon', 'tbsp_(US)', USC / 256), ('US_teaspoon', 'tsp_(US)', USC / 768),
                ('US_fluid_dram', 'fl_dr_(US)', USC / 1024), ('US_minim', 'min_(US)', USC / 61440),
                ('US_barrel_(oil)', 'bbl', 42 * USC), ('US_dry_pint', 'dry_pt_(US)', US_DRY_BUSHEL / 64),
                ('US_dry_quart', 'dry_qt_(US)', US_DRY_BUSHEL / 32), ('US_peck', 'pk_(US)', US_DRY_BUSHEL / 4),
                ('US_bushel', 'bu_(US)', US_DRY_BUSHEL),
                ('Imperial_gallon', 'gal_(UK)', IMP_GALLON), ('Imperial_quart', 'qt_(UK)', IMP_GALLON / 4),
                ('Imperial_pint', 'pt_(UK)', IMP_GALLON / 8), ('Imperial_gill', 'gi_(UK)', IMP_GALLON / 32),
                ('Imperial_fluid_ounce', 'fl_oz_(UK)', IMP_GALLON / 160),
                ('Imperial_peck', 'pk_(UK)', 2 * IMP_GALLON), ('Imperial_bushel', 'bu_(UK)', 8 * IMP_GALLON),
                ('Cubic_inch', 'in³', cu(INCH)), ('Cubic_foot', 'ft³', cu(FOOT)), ('Cubic_yard', 'yd³', cu(YARD)),
                ('Cubic_mile', 'mi³', cu(MILE)), ('Acre-foot', 'ac·ft', 43560 * cu(SURVEY_FOOT)),
                ('Cord', 'cord', 128 * cu(FOOT)), ('Board_foot', 'FBM', 144 * cu(INCH)),
                ('Stere', 'st', 1)]:
    c.add(n, s, f)

c = cat('Mass', SI9 + '; ' + SP811 + '; ' + HB44 + '; 1959 yard-pound agreement; CODATA 2018', 'Kilogram', 'kg')
with_prefixes(c, 'Gram', 'g', F(1, 1000))
with_prefixes(c, 'Tonne', 't', 1000, only=['k', 'M', 'G', 'T'])
for n, s, f in [('Grain', 'gr', GRAIN), ('Dram', 'dr', OUNCE / 16), ('Ounce', 'oz', OUNCE), ('Pound', 'lb', POUND),
                ('Stone', 'st', 14 * POUND),
                ('Short_hundredweight', 'cwt_(US)', 100 * POUND), ('Long_hundredweight', 'cwt_(UK)', 112 * POUND),
                ('Short_ton', 'ton_(US)', 2000 * POUND), ('Long_ton', 'ton_(UK)', 2240 * POUND),
                ('Troy_ounce', 'oz_t', TROY_OUNCE), ('Troy_pound', 'lb_t', 12 * TROY_OUNCE),
                ('Pennyweight', 'dwt', 24 * GRAIN), ('Apothecaries\'_scruple', 's_ap', 20 * GRAIN),
                ('Apothecaries\'_dram', 'dr_ap', 60 * GRAIN), ('Carat', 'ct', F(2, 10000)),
                ('Point_(carat)', 'pt', F(2, 10 ** 6)), ('Slug', 'slug', LBF / FOOT),
                ('Dalton', 'Da', DALTON), ('Electron_mass', 'mₑ', ELECTRON_MASS)]:
    c.add(n, s, f)

c = cat('Time', SI9 + ' (Table 8); ' + SP811, 'Second', 's')
with_prefixes(c, 'Second', 's', 1)
for n, s, f in [('Minute', 'min', 60), ('Hour', 'h', 3600), ('Day', 'd', 86400), ('Week', 'wk', 7 * 86400),
                ('Fortnight', 'fn', 14 * 86400), ('Year_(365_d)', 'a', 365 * 86400),
                ('Julian_year', 'a_(J)', F('365.25') * 86400), ('Gregorian_year', 'a_(G)', GREGORIAN_YEAR),
                ('Leap_year', 'a_(leap)', 366 * 86400), ('Decade', 'dec', 10 * GREGORIAN_YEAR),
                ('Century', 'century', 100 * GREGORIAN_YEAR), ('Millennium', 'millennium', 1000 * GREGORIAN_YEAR),
                ('Shake', 'shake', F(1, 10 ** 8))]:
    c.add(n, s, f)

c = cat('Speed', SI9 + '; ' + SP811, 'Metre_per_second', 'm/s')
with_prefixes(c, 'Metre_per_second', 'm/s', 1, only=['k', 'h', 'da', 'd', 'c', 'm', 'µ', 'n'])
for n, s, f in [('Kilometre_per_hour', 'km/h', F(1000, 3600)), ('Metre_per_minute', 'm/min', F(1, 60)),
                ('Metre_per_hour', 'm/h', F(1, 3600)),
                ('Kilometre_per_minute', 'km/min', F(1000, 60)), ('Mile_per_hour', 'mph', MILE / 3600),
                ('Mile_per_minute', 'mi/min', MILE / 60), ('Mile_per_second', 'mi/s', MILE),
                ('Foot_per_second', 'ft/s', FOOT), ('Foot_per_minute', 'ft/min', FOOT / 60),
                ('Foot_per_hour', 'ft/h', FOOT / 3600), ('Inch_per_second', 'in/s', INCH),
                ('Inch_per_minute', 'in/min', INCH / 60), ('Yard_per_second', 'yd/s', YARD),
                ('Knot', 'kn', F(1852, 3600)), ('Speed_of_light', 'c', C)]:
    c.add(n, s, f)

c = cat('Pace', 'Reciprocal of speed. ' + SI9 + '; 1959 yard-pound agreement', 'Minute_per_kilometre', 'min/km', 3)
# Reciprocal category: factor = units per 1 min/km; the speeds (offset 1) read k / pace.
for n, s, f in [('Second_per_kilometre', 's/km', 60), ('Minute_per_mile', 'min/mi', MILE / 1000),
                ('Second_per_mile', 's/mi', 60 * MILE / 1000), ('Minute_per_100_metres', 'min/100_m', F(1, 10)),
                ('Second_per_100_metres', 's/100_m', 6), ('Second_per_metre', 's/m', F(60, 1000)),
                ('Minute_per_400_metres', 'min/400_m', F(4, 10))]:
    c.add(n, s, f)
for n, s, k in [('Kilometre_per_hour', 'km/h', 60), ('Mile_per_hour', 'mph', F(60) / (MILE / 1000)),
                ('Metre_per_second', 'm/s', F(1000, 60)), ('Knot', 'kn', F(60000, 1852))]:
    c.add(n, s, k, 1)

c = cat('Acceleration', SI9 + '; ' + SP811 + '; 3rd CGPM (standard gravity)', 'Metre_per_second_squared', 'm/s²')
with_prefixes(c, 'Metre_per_second_squared', 'm/s²', 1, only=['k', 'h', 'da', 'd', 'c', 'm', 'µ'])
with_prefixes(c, 'Galileo', 'Gal', F(1, 100), only=['k', 'm', 'µ'])
for n, s, f in [('Standard_gravity', 'g₀', G0), ('Foot_per_second_squared', 'ft/s²', FOOT),
                ('Inch_per_second_squared', 'in/s²', INCH), ('Mile_per_hour_per_second', 'mph/s', MILE / 3600),
                ('Kilometre_per_hour_per_second', 'km/h/s', F(1000, 3600)), ('Knot_per_second', 'kn/s', F(1852, 3600))]:
    c.add(n, s, f)

c = cat('Force', SI9 + '; ' + SP811 + '; 1959 yard-pound agreement', 'Newton', 'N')
with_prefixes(c, 'Newton', 'N', 1)
for n, s, f in [('Dyne', 'dyn', F(1, 10 ** 5)), ('Kilogram-force', 'kgf', KGF), ('Gram-force', 'gf', KGF / 1000),
                ('Tonne-force', 'tf', 1000 * KGF), ('Pound-force', 'lbf', LBF), ('Ounce-force', 'ozf', LBF / 16),
                ('Kip', 'kipf', 1000 * LBF), ('Poundal', 'pdl', POUND * FOOT),
                ('Short_ton-force', 'tonf_(US)', 2000 * LBF), ('Long_ton-force', 'tonf_(UK)', 2240 * LBF)]:
    c.add(n, s, f)

c = cat('Pressure', SI9 + '; ' + SP811 + ' (conventional mmHg, inHg, mmH2O)', 'Pascal', 'Pa')
with_prefixes(c, 'Pascal', 'Pa', 1)
with_prefixes(c, 'Bar', 'bar', 10 ** 5, only=['k', 'd', 'c', 'm', 'µ'])
for n, s, f in [('Standard_atmosphere', 'atm', ATM), ('Technical_atmosphere', 'at', KGF * 10 ** 4),
                ('Torr', 'Torr', F(ATM, 760)), ('Millitorr', 'mTorr', F(ATM, 760000)),
                ('Millimetre_of_mercury', 'mmHg', MMHG), ('Centimetre_of_mercury', 'cmHg', 10 * MMHG),
                ('Inch_of_mercury', 'inHg', MMHG * F('25.4')),
                ('Millimetre_of_water', 'mmH2O', G0), ('Centimetre_of_water', 'cmH2O', 10 * G0),
                ('Metre_of_water', 'mH2O', 1000 * G0), ('Inch_of_water', 'inH2O', F('25.4') * G0),
                ('Foot_of_water', 'ftH2O', F('304.8') * G0),
                ('Pound-force_per_square_inch', 'psi', LBF / sq(INCH)),
                ('Kilopound-force_per_square_inch', 'ksi', 1000 * LBF / sq(INCH)),
                ('Pound-force_per_square_foot', 'psf', LBF / sq(FOOT)),
                ('Kilogram-force_per_square_centimetre', 'kgf/cm²', KGF * 10 ** 4),
                ('Kilogram-force_per_square_metre', 'kgf/m²', KGF),
                ('Dyne_per_square_centimetre', 'dyn/cm²', F(1, 10)),
                ('Short_ton-force_per_square_foot', 'tonf/ft²_(US)', 2000 * LBF / sq(FOOT))]:
    c.add(n, s, f)

c = cat('Energy', SI9 + '; ' + SP811 + ' (calories, Btu, therm, TNT); CODATA 2018 (eV, hartree)', 'Joule', 'J')
with_prefixes(c, 'Joule', 'J', 1)
with_prefixes(c, 'Watt_hour', 'Wh', 3600, only=['k', 'M', 'G', 'T', 'P', 'm'])
with_prefixes(c, 'Electronvolt', 'eV', E_CHARGE, only=['k', 'M', 'G', 'T', 'P', 'm'])
for n, s, f in [('Calorie_(thermochemical)', 'cal_(th)', CAL_TH), ('Kilocalorie_(thermochemical)', 'kcal_(th)', 1000 * CAL_TH),
                ('Calorie_(IT)', 'cal_(IT)', CAL_IT), ('Kilocalorie_(IT)', 'kcal_(IT)', 1000 * CAL_IT),
                ('British_thermal_unit_(IT)', 'Btu_(IT)', BTU_IT), ('British_thermal_unit_(thermochemical)', 'Btu_(th)', BTU_TH),
                ('Therm_(EC)', 'thm_(EC)', 105506000), ('Therm_(US)', 'thm_(US)', 105480400),
                ('Quad', 'quad', BTU_IT * 10 ** 15), ('Erg', 'erg', F(1, 10 ** 7)),
                ('Foot-pound-force', 'ft·lbf', FOOT * LBF), ('Inch-pound-force', 'in·lbf', INCH * LBF),
                ('Foot-poundal', 'ft·pdl', POUND * sq(FOOT)),
                ('Hartree', 'Eₕ', HARTREE), ('Rydberg', 'Ry', HARTREE / 2),
                ('Ton_of_TNT', 'tTNT', CAL_TH * 10 ** 9), ('Kiloton_of_TNT', 'ktTNT', CAL_TH * 10 ** 12),
                ('Megaton_of_TNT', 'MtTNT', CAL_TH * 10 ** 15), ('Horsepower_hour', 'hp·h', HP * 3600),
                ('Kilogram-force_metre', 'kgf·m', KGF)]:
    c.add(n, s, f)

c = cat('Power', SI9 + '; ' + SP811 + ' (horsepower, Btu, ton of refrigeration)', 'Watt', 'W')
with_prefixes(c, 'Watt', 'W', 1)
for n, s, f in [('Horsepower_(mechanical)', 'hp', HP), ('Horsepower_(metric)', 'PS', 75 * KGF),
                ('Horsepower_(electric)', 'hp_(E)', 746), ('Horsepower_(boiler)', 'hp_(S)', F('9809.5')),
                ('Btu_(IT)_per_hour', 'Btu/h', BTU_IT / 3600), ('Btu_(IT)_per_minute', 'Btu/min', BTU_IT / 60),
                ('Btu_(IT)_per_second', 'Btu/s', BTU_IT), ('Ton_of_refrigeration', 'TR', 12000 * BTU_IT / 3600),
                ('Erg_per_second', 'erg/s', F(1, 10 ** 7)), ('Foot-pound-force_per_second', 'ft·lbf/s', FOOT * LBF),
                ('Foot-pound-force_per_minute', 'ft·lbf/min', FOOT * LBF / 60),
                ('Calorie_(th)_per_second', 'cal/s', CAL_TH), ('Kilocalorie_(th)_per_hour', 'kcal/h', CAL_TH * 1000 / 3600),
                ('Joule_per_hour', 'J/h', F(1, 3600)), ('Kilojoule_per_hour', 'kJ/h', F(1000, 3600))]:
    c.add(n, s, f)

c = cat('Apparent Power', SI9 + '; IEC 60050-131 (volt-ampere)', 'Volt-ampere', 'VA')
with_prefixes(c, 'Volt-ampere', 'VA', 1)
c = cat('Reactive Power', SI9 + '; IEC 60050-131 (var)', 'Var', 'var')
with_prefixes(c, 'Var', 'var', 1)

c = cat('Torque', SI9 + '; ' + SP811, 'Newton_metre', 'N·m')
with_prefixes(c, 'Newton_metre', 'N·m', 1, only=['M', 'k', 'd', 'c', 'm', 'µ'])
for n, s, f in [('Dyne_centimetre', 'dyn·cm', F(1, 10 ** 7)), ('Kilogram-force_metre', 'kgf·m', KGF),
                ('Kilogram-force_centimetre', 'kgf·cm', KGF / 100), ('Pound-force_foot', 'lbf·ft', LBF * FOOT),
                ('Pound-force_inch', 'lbf·in', LBF * INCH), ('Ounce-force_inch', 'ozf·in', LBF / 16 * INCH)]:
    c.add(n, s, f)

c = cat('Density', SI9 + '; ' + SP811 + '; ' + HB44, 'Kilogram_per_cubic_metre', 'kg/m³')
for n, s, f in [('Gram_per_cubic_centimetre', 'g/cm³', 1000), ('Gram_per_millilitre', 'g/mL', 1000),
                ('Kilogram_per_litre', 'kg/L', 1000), ('Gram_per_litre', 'g/L', 1), ('Milligram_per_litre', 'mg/L', F(1, 1000)),
                ('Microgram_per_litre', 'µg/L', F(1, 10 ** 6)), ('Gram_per_cubic_metre', 'g/m³', F(1, 1000)),
                ('Milligram_per_cubic_metre', 'mg/m³', F(1, 10 ** 6)), ('Microgram_per_cubic_metre', 'µg/m³', F(1, 10 ** 9)),
                ('Tonne_per_cubic_metre', 't/m³', 1000),
                ('Pound_per_cubic_foot', 'lb/ft³', POUND / cu(FOOT)), ('Pound_per_cubic_inch', 'lb/in³', POUND / cu(INCH)),
                ('Pound_per_cubic_yard', 'lb/yd³', POUND / cu(YARD)), ('Pound_per_US_gallon', 'lb/gal_(US)', POUND / US_GALLON),
                ('Pound_per_imperial_gallon', 'lb/gal_(UK)', POUND / IMP_GALLON), ('Ounce_per_cubic_inch', 'oz/in³', OUNCE / cu(INCH)),
                ('Ounce_per_US_gallon', 'oz/gal_(US)', OUNCE / US_GALLON), ('Slug_per_cubic_foot', 'slug/ft³', LBF / FOOT / cu(FOOT)),
                ('Short_ton_per_cubic_yard', 'ton/yd³_(US)', 2000 * POUND / cu(YARD))]:
    c.add(n, s, f)

c = cat('Angle', SI9 + ' (Table 8); ' + SP811, 'Radian', 'rad')
with_prefixes(c, 'Radian', 'rad', 1, only=['m', 'µ', 'n'])
for n, s, f in [('Degree', '°', PI / 180), ('Minute_of_arc', '′', PI / 10800), ('Second_of_arc', '″', PI / 648000),
                ('Milliarcsecond', 'mas', PI / 648000000), ('Gon', 'gon', PI / 200), ('Turn', 'tr', 2 * PI),
                ('Right_angle', '∟', PI / 2), ('Sextant', 'sextant', PI / 3),
                ('Angular_mil_(NATO)', 'mil', 2 * PI / 6400), ('Hour_angle', 'hour_angle', PI / 12),
                ('Compass_point', 'point', 2 * PI / 32)]:
    c.add(n, s, f)

c = cat('Solid Angle', SI9 + '; ' + SP811, 'Steradian', 'sr')
for n, s, f in [('Square_degree', 'deg²', sq(PI / 180)), ('Spat', 'sp', 4 * PI), ('Millisteradian', 'msr', F(1, 1000)),
                ('Square_minute_of_arc', 'arcmin²', sq(PI / 10800)), ('Square_second_of_arc', 'arcsec²', sq(PI / 648000))]:
    c.add(n, s, f)

c = cat('Frequency', SI9, 'Hertz', 'Hz')
with_prefixes(c, 'Hertz', 'Hz', 1)
for n, s, f in [('Cycle_per_minute', 'cpm', F(1, 60)), ('Cycle_per_hour', 'cph', F(1, 3600)),
                ('Cycle_per_day', 'cpd', F(1, 86400))]:
    c.add(n, s, f)

c = cat('Angular Velocity', SI9 + '; ' + SP811, 'Radian_per_second', 'rad/s')
for n, s, f in [('Revolution_per_minute', 'rpm', 2 * PI / 60), ('Revolution_per_second', 'rps', 2 * PI),
                ('Revolution_per_hour', 'rph', 2 * PI / 3600), ('Degree_per_second', '°/s', PI / 180),
                ('Degree_per_minute', '°/min', PI / 10800), ('Degree_per_hour', '°/h', PI / 648000),
                ('Radian_per_minute', 'rad/min', F(1, 60)), ('Radian_per_hour', 'rad/h', F(1, 3600)),
                ('Milliradian_per_second', 'mrad/s', F(1, 1000))]:
    c.add(n, s, f)

c = cat('Volume Flow Rate', SI9 + '; ' + HB44 + '; UK Weights and Measures Act 1985', 'Cubic_metre_per_second', 'm³/s')
for n, s, f in [('Cubic_metre_per_minute', 'm³/min', F(1, 60)), ('Cubic_metre_per_hour', 'm³/h', F(1, 3600)),
                ('Cubic_metre_per_day', 'm³/d', F(1, 86400)), ('Litre_per_second', 'L/s', LITRE),
                ('Litre_per_minute', 'L/min', LITRE / 60), ('Litre_per_hour', 'L/h', LITRE / 3600),
                ('Litre_per_day', 'L/d', LITRE / 86400),
                ('Millilitre_per_second', 'mL/s', LITRE / 1000), ('Millilitre_per_minute', 'mL/min', LITRE / 60000),
                ('Millilitre_per_hour', 'mL/h', LITRE / 3600000),
                ('Cubic_foot_per_second', 'ft³/s', cu(FOOT)), ('Cubic_foot_per_minute', 'CFM', cu(FOOT) / 60),
                ('Cubic_foot_per_hour', 'ft³/h', cu(FOOT) / 3600), ('Cubic_inch_per_second', 'in³/s', cu(INCH)),
                ('US_gallon_per_second', 'gal/s_(US)', US_GALLON), ('US_gallon_per_minute', 'GPM', US_GALLON / 60),
                ('US_gallon_per_hour', 'GPH', US_GALLON / 3600), ('US_gallon_per_day', 'GPD', US_GALLON / 86400),
                ('Imperial_gallon_per_minute', 'gal/min_(UK)', IMP_GALLON / 60),
                ('Imperial_gallon_per_hour', 'gal/h_(UK)', IMP_GALLON / 3600),
                ('Barrel_(oil)_per_day', 'bbl/d', 42 * US_GALLON / 86400),
                ('Acre-foot_per_day', 'ac·ft/d', 43560 * cu(SURVEY_FOOT) / 86400)]:
    c.add(n, s, f)

c = cat('Mass Flow Rate', SI9 + '; 1959 yard-pound agreement', 'Kilogram_per_second', 'kg/s')
for n, s, f in [('Kilogram_per_minute', 'kg/min', F(1, 60)), ('Kilogram_per_hour', 'kg/h', F(1, 3600)),
                ('Kilogram_per_day', 'kg/d', F(1, 86400)), ('Gram_per_second', 'g/s', F(1, 1000)),
                ('Gram_per_minute', 'g/min', F(1, 60000)), ('Gram_per_hour', 'g/h', F(1, 3600000)),
                ('Tonne_per_hour', 't/h', F(1000, 3600)), ('Tonne_per_day', 't/d', F(1000, 86400)),
                ('Pound_per_second', 'lb/s', POUND), ('Pound_per_minute', 'lb/min', POUND / 60),
                ('Pound_per_hour', 'lb/h', POUND / 3600), ('Short_ton_per_hour', 'ton/h_(US)', 2000 * POUND / 3600)]:
    c.add(n, s, f)

c = cat('Dynamic Viscosity', SI9 + '; ' + SP811, 'Pascal_second', 'Pa·s')
for n, s, f in [('Millipascal_second', 'mPa·s', F(1, 1000)), ('Micropascal_second', 'µPa·s', F(1, 10 ** 6)),
                ('Poise', 'P', F(1, 10)), ('Centipoise', 'cP', F(1, 1000)), ('Micropoise', 'µP', F(1, 10 ** 7)),
                ('Pound-force_second_per_square_foot', 'lbf·s/ft²', LBF / sq(FOOT)),
                ('Pound-force_second_per_square_inch', 'reyn', LBF / sq(INCH)),
                ('Pound_per_foot_second', 'lb/(ft·s)', POUND / FOOT), ('Pound_per_foot_hour', 'lb/(ft·h)', POUND / FOOT / 3600),
                ('Kilogram-force_second_per_square_metre', 'kgf·s/m²', KGF)]:
    c.add(n, s, f)

c = cat('Kinematic Viscosity', SI9 + '; ' + SP811, 'Square_metre_per_second', 'm²/s')
for n, s, f in [('Square_millimetre_per_second', 'mm²/s', F(1, 10 ** 6)), ('Square_centimetre_per_second', 'cm²/s', F(1, 10 ** 4)),
                ('Stokes', 'St', F(1, 10 ** 4)), ('Centistokes', 'cSt', F(1, 10 ** 6)),
                ('Square_foot_per_second', 'ft²/s', sq(FOOT)), ('Square_inch_per_second', 'in²/s', sq(INCH)),
                ('Square_metre_per_hour', 'm²/h', F(1, 3600)), ('Square_foot_per_hour', 'ft²/h', sq(FOOT) / 3600)]:
    c.add(n, s, f)

c = cat('Momentum', SI9 + '; ' + SP811, 'Kilogram_metre_per_second', 'kg·m/s')
for n, s, f in [('Gram_centimetre_per_second', 'g·cm/s', F(1, 10 ** 5)), ('Pound_foot_per_second', 'lb·ft/s', POUND * FOOT),
                ('Slug_foot_per_second', 'slug·ft/s', LBF),
                ('Pound_inch_per_second', 'lb·in/s', POUND * INCH), ('Tonne_kilometre_per_hour', 't·km/h', F(10 ** 6, 3600))]:
    c.add(n, s, f)

c = cat('Surface Tension', SI9 + '; ' + SP811, 'Newton_per_metre', 'N/m')
for n, s, f in [('Millinewton_per_metre', 'mN/m', F(1, 1000)), ('Dyne_per_centimetre', 'dyn/cm', F(1, 1000)),
                ('Gram-force_per_centimetre', 'gf/cm', KGF / 10),
                ('Pound-force_per_inch', 'lbf/in', LBF / INCH), ('Pound-force_per_foot', 'lbf/ft', LBF / FOOT),
                ('Kilonewton_per_metre', 'kN/m', 1000)]:
    c.add(n, s, f)

c = cat('Moment of Inertia', SI9 + '; ' + SP811, 'Kilogram_square_metre', 'kg·m²')
for n, s, f in [('Gram_square_centimetre', 'g·cm²', F(1, 10 ** 7)), ('Kilogram_square_centimetre', 'kg·cm²', F(1, 10 ** 4)),
                ('Pound_square_foot', 'lb·ft²', POUND * sq(FOOT)), ('Pound_square_inch', 'lb·in²', POUND * sq(INCH)),
                ('Slug_square_foot', 'slug·ft²', LBF / FOOT * sq(FOOT)), ('Ounce_square_inch', 'oz·in²', OUNCE * sq(INCH))]:
    c.add(n, s, f)

c = cat('Linear Density', SI9 + '; ISO 1144 (tex); ' + SP811, 'Kilogram_per_metre', 'kg/m')
for n, s, f in [('Gram_per_metre', 'g/m', F(1, 1000)), ('Gram_per_centimetre', 'g/cm', F(1, 10)),
                ('Tex', 'tex', F(1, 10 ** 6)), ('Decitex', 'dtex', F(1, 10 ** 7)), ('Kilotex', 'ktex', F(1, 1000)),
                ('Denier', 'den', F(1, 9 * 10 ** 6)), ('Pound_per_foot', 'lb/ft', POUND / FOOT),
                ('Pound_per_inch', 'lb/in', POUND / INCH), ('Pound_per_yard', 'lb/yd', POUND / YARD),
                ('Ounce_per_inch', 'oz/in', OUNCE / INCH)]:
    c.add(n, s, f)

c = cat('Area Density', SI9 + '; ' + SP811, 'Kilogram_per_square_metre', 'kg/m²')
for n, s, f in [('Gram_per_square_metre', 'g/m²', F(1, 1000)), ('Gram_per_square_centimetre', 'g/cm²', 10),
                ('Milligram_per_square_centimetre', 'mg/cm²', F(1, 100)), ('Tonne_per_hectare', 't/ha', F(1, 10)),
                ('Pound_per_square_foot', 'lb/ft²', POUND / sq(FOOT)), ('Pound_per_square_inch_(mass)', 'lb/in²', POUND / sq(INCH)),
                ('Ounce_per_square_yard', 'oz/yd²', OUNCE / sq(YARD)), ('Ounce_per_square_foot', 'oz/ft²', OUNCE / sq(FOOT)),
                ('Pound_per_acre', 'lb/ac', POUND / (43560 * sq(FOOT)))]:
    c.add(n, s, f)

c = cat('Fuel Consumption', 'Reciprocal category. ' + HB44 + '; UK Weights and Measures Act 1985; 1959 yard-pound agreement', 'Litre_per_100_kilometres', 'L/100_km', 3)
# Offset 0: units per 1 L/100 km. Offset 1: distance per volume, read as k / (L/100 km).
for n, s, f in [('Litre_per_kilometre', 'L/km', F(1, 100)), ('Litre_per_100_miles', 'L/100_mi', MILE / 1000),
                ('US_gallon_per_100_miles', 'gal/100_mi_(US)', (MILE / 1000) / (US_GALLON * 1000)),
                ('Imperial_gallon_per_100_miles', 'gal/100_mi_(UK)', (MILE / 1000) / (IMP_GALLON * 1000)),
                ('Millilitre_per_kilometre', 'mL/km', 10)]:
    c.add(n, s, f)
for n, s, k in [('Kilometre_per_litre', 'km/L', 100), ('Mile_per_US_gallon', 'mpg_(US)', 100 * US_GALLON * 1000 / (MILE / 1000)),
                ('Mile_per_imperial_gallon', 'mpg_(UK)', 100 * IMP_GALLON * 1000 / (MILE / 1000)),
                ('Mile_per_litre', 'mi/L', 100 / (MILE / 1000)), ('Metre_per_litre', 'm/L', 100000),
                ('Kilometre_per_US_gallon', 'km/gal_(US)', 100 * US_GALLON * 1000),
                ('Kilometre_per_imperial_gallon', 'km/gal_(UK)', 100 * IMP_GALLON * 1000)]:
    c.add(n, s, k, 1)

# --- Thermal ---------------------------------------------------------------------
c = cat('Temperature', SI9 + ' (kelvin, degree Celsius); ' + SP811 + ' (Fahrenheit, Rankine); historical scales by their fixed points', 'Celsius', '°C')
# Each scale by its exact relation to the Celsius scale (the Kelvin's offset
# by the SI, Fahrenheit and Rankine by NIST SP 811, the others by their fixed
# points), so the fixed points land on their values: 32 °F is 0 °C.
for n, s, f, o in [('Kelvin', 'K', 1, F('-273.15')), ('Fahrenheit', '°F', F(5, 9), F(-160, 9)),
                   ('Rankine', '°R', F(5, 9), F('-273.15')), ('Delisle', '°De', F(-2, 3), 100),
                   ('Newton', '°N', F(100, 33), 0), ('Réaumur', '°Ré', F(5, 4), 0),
                   ('Rømer', '°Rø', F(40, 21), F(-100, 7))]:
    c.add(n, s, f, o)

c = cat('Temperature Interval', SI9 + '; ' + SP811, 'Kelvin', 'K')
for n, s, f in [('Degree_Celsius', '°C', 1), ('Degree_Fahrenheit', '°F', F(5, 9)), ('Degree_Rankine', '°R', F(5, 9)),
                ('Millikelvin', 'mK', F(1, 1000)), ('Microkelvin', 'µK', F(1, 10 ** 6)), ('Nanokelvin', 'nK', F(1, 10 ** 9)),
                ('Degree_Réaumur', '°Ré', F(5, 4))]:
    c.add(n, s, f)

c = cat('Thermal Conductivity', SI9 + '; ' + SP811, 'Watt_per_metre_kelvin', 'W/(m·K)')
for n, s, f in [('Milliwatt_per_metre_kelvin', 'mW/(m·K)', F(1, 1000)), ('Watt_per_centimetre_kelvin', 'W/(cm·K)', 100),
                ('Btu_(IT)_per_hour_foot_°F', 'Btu/(h·ft·°F)', BTU_IT / 3600 / FOOT / F(5, 9)),
                ('Btu_(IT)_inch_per_hour_square_foot_°F', 'Btu·in/(h·ft²·°F)', BTU_IT * INCH / 3600 / sq(FOOT) / F(5, 9)),
                ('Calorie_(IT)_per_second_centimetre_°C', 'cal/(s·cm·°C)', CAL_IT * 100),
                ('Kilocalorie_(IT)_per_hour_metre_°C', 'kcal/(h·m·°C)', CAL_IT * 1000 / 3600)]:
    c.add(n, s, f)

c = cat('Heat Transfer Coefficient', SI9 + '; ' + SP811, 'Watt_per_square_metre_kelvin', 'W/(m²·K)')
for n, s, f in [('Kilowatt_per_square_metre_kelvin', 'kW/(m²·K)', 1000), ('Watt_per_square_centimetre_kelvin', 'W/(cm²·K)', 10 ** 4),
                ('Btu_(IT)_per_hour_square_foot_°F', 'Btu/(h·ft²·°F)', BTU_IT / 3600 / sq(FOOT) / F(5, 9)),
                ('Kilocalorie_(IT)_per_hour_square_metre_°C', 'kcal/(h·m²·°C)', CAL_IT * 1000 / 3600),
                ('Calorie_(IT)_per_second_square_centimetre_°C', 'cal/(s·cm²·°C)', CAL_IT * 10 ** 4)]:
    c.add(n, s, f)

c = cat('Thermal Insulance', SI9 + '; ' + SP811 + '; ISO 9920 (clo); BS 4745 (tog)', 'Square_metre_kelvin_per_watt', 'm²·K/W')
for n, s, f in [('Square_foot_hour_°F_per_Btu_(IT)', 'ft²·h·°F/Btu', sq(FOOT) * 3600 * F(5, 9) / BTU_IT),
                ('Clo', 'clo', F('0.155')), ('Tog', 'tog', F('0.1')),
                ('Square_centimetre_kelvin_per_watt', 'cm²·K/W', F(1, 10 ** 4))]:
    c.add(n, s, f)

c = cat('Specific Heat Capacity', SI9 + '; ' + SP811, 'Joule_per_kilogram_kelvin', 'J/(kg·K)')
for n, s, f in [('Kilojoule_per_kilogram_kelvin', 'kJ/(kg·K)', 1000), ('Joule_per_gram_kelvin', 'J/(g·K)', 1000),
                ('Btu_(IT)_per_pound_°F', 'Btu/(lb·°F)', BTU_IT / POUND / F(5, 9)),
                ('Calorie_(IT)_per_gram_°C', 'cal/(g·°C)', CAL_IT * 1000), ('Kilocalorie_(IT)_per_kilogram_°C', 'kcal/(kg·°C)', CAL_IT * 1000),
                ('Calorie_(th)_per_gram_°C', 'cal_(th)/(g·°C)', CAL_TH * 1000)]:
    c.add(n, s, f)

c = cat('Heat Flux Density', SI9 + '; ' + SP811, 'Watt_per_square_metre', 'W/m²')
with_prefixes(c, 'Watt_per_square_metre', 'W/m²', 1, only=['G', 'M', 'k', 'm', 'µ'])
for n, s, f in [('Watt_per_square_centimetre', 'W/cm²', 10 ** 4), ('Milliwatt_per_square_centimetre', 'mW/cm²', 10),
                ('Btu_(IT)_per_hour_square_foot', 'Btu/(h·ft²)', BTU_IT / 3600 / sq(FOOT)),
                ('Calorie_(th)_per_second_square_centimetre', 'cal/(s·cm²)', CAL_TH * 10 ** 4),
                ('Kilocalorie_(IT)_per_hour_square_metre', 'kcal/(h·m²)', CAL_IT * 1000 / 3600),
                ('Erg_per_second_square_centimetre', 'erg/(s·cm²)', F(1, 1000)),
                ('Langley_per_minute', 'Ly/min', CAL_TH * 10 ** 4 / 60)]:
    c.add(n, s, f)

c = cat('Specific Energy', SI9 + '; ' + SP811, 'Joule_per_kilogram', 'J/kg')
with_prefixes(c, 'Joule_per_kilogram', 'J/kg', 1, only=['k', 'M', 'G'])
for n, s, f in [('Joule_per_gram', 'J/g', 1000), ('Btu_(IT)_per_pound', 'Btu/lb', BTU_IT / POUND),
                ('Calorie_(IT)_per_gram', 'cal/g', CAL_IT * 1000), ('Kilocalorie_(IT)_per_kilogram', 'kcal/kg', CAL_IT * 1000),
                ('Watt_hour_per_kilogram', 'Wh/kg', 3600), ('Kilowatt_hour_per_kilogram', 'kWh/kg', 3600000),
                ('Foot-pound-force_per_pound', 'ft·lbf/lb', FOOT * LBF / POUND)]:
    c.add(n, s, f)

c = cat('Energy Density', SI9 + '; ' + SP811, 'Joule_per_cubic_metre', 'J/m³')
with_prefixes(c, 'Joule_per_cubic_metre', 'J/m³', 1, only=['k', 'M', 'G'])
for n, s, f in [('Joule_per_litre', 'J/L', 1000), ('Megajoule_per_litre', 'MJ/L', 10 ** 9),
                ('Kilowatt_hour_per_cubic_metre', 'kWh/m³', 3600000), ('Kilowatt_hour_per_litre', 'kWh/L', 3600000000),
                ('Btu_(IT)_per_cubic_foot', 'Btu/ft³', BTU_IT / cu(FOOT)), ('Btu_(IT)_per_US_gallon', 'Btu/gal_(US)', BTU_IT / US_GALLON),
                ('Therm_(US)_per_cubic_foot', 'thm/ft³_(US)', 105480400 / cu(FOOT))]:
    c.add(n, s, f)

c = cat('Entropy', SI9 + '; ' + SP811, 'Joule_per_kelvin', 'J/K')
for n, s, f in [('Kilojoule_per_kelvin', 'kJ/K', 1000), ('Millijoule_per_kelvin', 'mJ/K', F(1, 1000)),
                ('Btu_(IT)_per_°F', 'Btu/°F', BTU_IT / F(5, 9)), ('Calorie_(IT)_per_kelvin', 'cal/K', CAL_IT),
                ('Kilocalorie_(IT)_per_kelvin', 'kcal/K', CAL_IT * 1000), ('Boltzmann_constant', 'k_B', F('1.380649e-23'))]:
    c.add(n, s, f)

c = cat('Molar Energy', SI9 + '; ' + SP811 + '; CODATA 2018', 'Joule_per_mole', 'J/mol')
for n, s, f in [('Kilojoule_per_mole', 'kJ/mol', 1000), ('Calorie_(th)_per_mole', 'cal/mol', CAL_TH),
                ('Kilocalorie_(th)_per_mole', 'kcal/mol', CAL_TH * 1000), ('Electronvolt_per_particle', 'eV/particle', E_CHARGE * N_A),
                ('Btu_(IT)_per_pound-mole', 'Btu/lbmol', BTU_IT / (POUND * 1000)),
                ('Hartree_per_particle', 'Eₕ/particle', HARTREE * N_A)]:
    c.add(n, s, f)

# --- Electricity and magnetism -------------------------------------------------------
STAT = F(1, 10) / C      # statampere = 1/(10 c) A (CGS-ESU, NIST SP 811)
c = cat('Electric Current', SI9 + '; ' + SP811 + ' (CGS units)', 'Ampere', 'A')
with_prefixes(c, 'Ampere', 'A', 1)
c.add('Abampere', 'abA', 10).add('Statampere', 'statA', STAT).add('Biot', 'Bi', 10)
c = cat('Electric Charge', SI9 + '; ' + SP811 + '; SI defining constants (e, N_A)', 'Coulomb', 'C')
with_prefixes(c, 'Coulomb', 'C', 1)
for n, s, f in [('Ampere_hour', 'A·h', 3600), ('Milliampere_hour', 'mA·h', F('3.6')), ('Kiloampere_hour', 'kA·h', 3600000),
                ('Ampere_minute', 'A·min', 60), ('Elementary_charge', 'e', E_CHARGE), ('Faraday', 'F', FARADAY),
                ('Abcoulomb', 'abC', 10), ('Statcoulomb', 'statC', STAT)]:
    c.add(n, s, f)
c = cat('Voltage', SI9 + '; ' + SP811 + ' (CGS units)', 'Volt', 'V')
with_prefixes(c, 'Volt', 'V', 1)
c.add('Abvolt', 'abV', F(1, 10 ** 8)).add('Statvolt', 'statV', F(C, 10 ** 6))
c = cat('Electric Resistance', SI9 + '; ' + SP811 + ' (CGS units)', 'Ohm', 'Ω')
with_prefixes(c, 'Ohm', 'Ω', 1)
c.add('Abohm', 'abΩ', F(1, 10 ** 9)).add('Statohm', 'statΩ', F(C * C, 10 ** 5))
c = cat('Electric Conductance', SI9 + '; ' + SP811 + ' (CGS units)', 'Siemens', 'S')
with_prefixes(c, 'Siemens', 'S', 1)
c.add('Mho', '℧', 1).add('Abmho', 'abS', 10 ** 9).add('Statmho', 'statS', F(10 ** 5, C * C))
c = cat('Capacitance', SI9 + '; ' + SP811 + ' (CGS units)', 'Farad', 'F')
with_prefixes(c, 'Farad', 'F', 1)
c.add('Abfarad', 'abF', 10 ** 9).add('Statfarad', 'statF', F(10 ** 5, C * C))
c = cat('Inductance', SI9 + '; ' + SP811 + ' (CGS units)', 'Henry', 'H')
with_prefixes(c, 'Henry', 'H', 1)
c.add('Abhenry', 'abH', F(1, 10 ** 9)).add('Stathenry', 'statH', F(C * C, 10 ** 5))
c = cat('Magnetic Flux', SI9 + '; ' + SP811, 'Weber', 'Wb')
with_prefixes(c, 'Weber', 'Wb', 1)
c.add('Maxwell', 'Mx', F(1, 10 ** 8)).add('Kilomaxwell', 'kMx', F(1, 10 ** 5)).add('Magnetic_flux_quantum', 'Φ₀', H_PLANCK / (2 * E_CHARGE))
c = cat('Magnetic Flux Density', SI9 + '; ' + SP811, 'Tesla', 'T')
with_prefixes(c, 'Tesla', 'T', 1)
c.add('Gauss', 'G', F(1, 10 ** 4)).add('Milligauss', 'mG', F(1, 10 ** 7)).add('Kilogauss', 'kG', F(1, 10))
c.add('Gamma', 'γ', F(1, 10 ** 9))
c = cat('Magnetic Field Strength', SI9 + '; ' + SP811, 'Ampere_per_metre', 'A/m')
for n, s, f in [('Kiloampere_per_metre', 'kA/m', 1000), ('Ampere_per_centimetre', 'A/cm', 100),
                ('Milliampere_per_metre', 'mA/m', F(1, 1000)),
                ('Oersted', 'Oe', F(1000, 4) / PI), ('Ampere-turn_per_inch', 'At/in', 1 / INCH)]:
    c.add(n, s, f)
c = cat('Magnetomotive Force', SI9 + '; ' + SP811, 'Ampere-turn', 'At')
c.add('Gilbert', 'Gi', F(10, 4) / PI).add('Kiloampere-turn', 'kAt', 1000).add('Milliampere-turn', 'mAt', F(1, 1000))
c = cat('Electric Field Strength', SI9 + '; ' + SP811, 'Volt_per_metre', 'V/m')
for n, s, f in [('Kilovolt_per_metre', 'kV/m', 1000), ('Megavolt_per_metre', 'MV/m', 10 ** 6), ('Volt_per_centimetre', 'V/cm', 100),
                ('Kilovolt_per_centimetre', 'kV/cm', 10 ** 5), ('Volt_per_millimetre', 'V/mm', 1000),
                ('Millivolt_per_metre', 'mV/m', F(1, 1000)), ('Microvolt_per_metre', 'µV/m', F(1, 10 ** 6)),
                ('Volt_per_inch', 'V/in', 1 / INCH), ('Statvolt_per_centimetre', 'statV/cm', F(C, 10 ** 4))]:
    c.add(n, s, f)
c = cat('Electrical Resistivity', SI9 + '; ' + SP811, 'Ohm_metre', 'Ω·m')
for n, s, f in [('Ohm_centimetre', 'Ω·cm', F(1, 100)), ('Microohm_centimetre', 'µΩ·cm', F(1, 10 ** 8)),
                ('Ohm_square_millimetre_per_metre', 'Ω·mm²/m', F(1, 10 ** 6)), ('Kiloohm_centimetre', 'kΩ·cm', 10),
                ('Ohm_circular_mil_per_foot', 'Ω·cmil/ft', PI / 4 * sq(INCH / 1000) / FOOT),
                ('Microohm_metre', 'µΩ·m', F(1, 10 ** 6))]:
    c.add(n, s, f)
c = cat('Electric Dipole Moment', SI9 + '; ' + SP811 + '; CODATA 2018', 'Coulomb_metre', 'C·m')
c.add('Debye', 'D', F(1, 10 ** 21) / C).add('Atomic_unit_of_dipole_moment', 'e·a₀', E_CHARGE * BOHR)

# --- Light ------------------------------------------------------------------------
c = cat('Luminous Intensity', SI9, 'Candela', 'cd')
with_prefixes(c, 'Candela', 'cd', 1)
c = cat('Luminous Flux', SI9, 'Lumen', 'lm')
with_prefixes(c, 'Lumen', 'lm', 1)
c = cat('Illuminance', SI9 + '; ' + SP811, 'Lux', 'lx')
with_prefixes(c, 'Lux', 'lx', 1)
c.add('Phot', 'ph', 10 ** 4).add('Foot-candle', 'fc', 1 / sq(FOOT)).add('Lumen_per_square_inch', 'lm/in²', 1 / sq(INCH))
c = cat('Luminance', SI9 + '; ' + SP811, 'Candela_per_square_metre', 'cd/m²')
for n, s, f in [('Candela_per_square_centimetre', 'cd/cm²', 10 ** 4), ('Stilb', 'sb', 10 ** 4),
                ('Apostilb', 'asb', 1 / PI), ('Lambert', 'Lb', 10 ** 4 / PI), ('Foot-lambert', 'fL', 1 / (PI * sq(FOOT))),
                ('Candela_per_square_foot', 'cd/ft²', 1 / sq(FOOT)), ('Candela_per_square_inch', 'cd/in²', 1 / sq(INCH)),
                ('Kilocandela_per_square_metre', 'kcd/m²', 1000)]:
    c.add(n, s, f)

# --- Radiation and dose --------------------------------------------------------------
c = cat('Radioactivity', SI9 + '; ' + SP811, 'Becquerel', 'Bq')
with_prefixes(c, 'Becquerel', 'Bq', 1)
c.add('Curie', 'Ci', F('3.7e10'))
for pname, psym, exp in SI_PREFIXES:
    if psym in ('k', 'm', 'µ', 'n', 'p'):
        c.add(prefixed_name(pname, 'Curie'), psym + 'Ci', F('3.7e10') * F(10) ** exp)
c.add('Rutherford', 'Rd', 10 ** 6).add('Disintegration_per_minute', 'dpm', F(1, 60))
c = cat('Absorbed Dose', SI9 + '; ' + SP811, 'Gray', 'Gy')
with_prefixes(c, 'Gray', 'Gy', 1)
c.add('Rad_(dose)', 'rd', F(1, 100)).add('Millirad_(dose)', 'mrd', F(1, 10 ** 5)).add('Kilorad_(dose)', 'krd', 10)
c = cat('Dose Equivalent', SI9 + '; ' + SP811, 'Sievert', 'Sv')
with_prefixes(c, 'Sievert', 'Sv', 1)
c.add('Rem', 'rem', F(1, 100)).add('Millirem', 'mrem', F(1, 10 ** 5)).add('Microrem', 'µrem', F(1, 10 ** 8))
c = cat('Radiation Exposure', SI9 + '; ' + SP811, 'Coulomb_per_kilogram', 'C/kg')
for n, s, f in [('Millicoulomb_per_kilogram', 'mC/kg', F(1, 1000)), ('Microcoulomb_per_kilogram', 'µC/kg', F(1, 10 ** 6)),
                ('Roentgen', 'R', F('2.58e-4')), ('Milliroentgen', 'mR', F('2.58e-7')), ('Microroentgen', 'µR', F('2.58e-10'))]:
    c.add(n, s, f)
c = cat('Absorbed Dose Rate', SI9 + '; ' + SP811, 'Gray_per_second', 'Gy/s')
for n, s, f in [('Gray_per_hour', 'Gy/h', F(1, 3600)), ('Milligray_per_hour', 'mGy/h', F(1, 3600000)),
                ('Microgray_per_hour', 'µGy/h', F(1, 3600000000)), ('Rad_per_second', 'rd/s', F(1, 100)),
                ('Rad_per_hour', 'rd/h', F(1, 360000)), ('Milligray_per_second', 'mGy/s', F(1, 1000))]:
    c.add(n, s, f)

# --- Chemistry ----------------------------------------------------------------------
c = cat('Amount of Substance', SI9 + '; ' + SP811 + ' (pound-mole)', 'Mole', 'mol')
with_prefixes(c, 'Mole', 'mol', 1)
c.add('Pound-mole', 'lbmol', POUND * 1000).add('Particles', 'N', 1 / N_A)
c = cat('Molar Concentration', SI9 + ' (litre)', 'Mole_per_cubic_metre', 'mol/m³')
for n, s, f in [('Mole_per_litre', 'mol/L', 1000), ('Millimole_per_litre', 'mmol/L', 1), ('Micromole_per_litre', 'µmol/L', F(1, 1000)),
                ('Nanomole_per_litre', 'nmol/L', F(1, 10 ** 6)), ('Picomole_per_litre', 'pmol/L', F(1, 10 ** 9)),
                ('Kilomole_per_cubic_metre', 'kmol/m³', 1000), ('Mole_per_millilitre', 'mol/mL', 10 ** 6)]:
    c.add(n, s, f)
c = cat('Molar Mass', SI9, 'Kilogram_per_mole', 'kg/mol')
for n, s, f in [('Gram_per_mole', 'g/mol', F(1, 1000)), ('Milligram_per_mole', 'mg/mol', F(1, 10 ** 6)),
                ('Kilogram_per_kilomole', 'kg/kmol', F(1, 1000)),
                ('Dalton_per_particle', 'Da/particle', DALTON * N_A)]:
    c.add(n, s, f)
c = cat('Catalytic Activity', SI9 + '; IUPAC-IUBMB (enzyme unit)', 'Katal', 'kat')
with_prefixes(c, 'Katal', 'kat', 1)
c.add('Enzyme_unit', 'U', F(1, 60 * 10 ** 6))
c = cat('Specific Volume', SI9 + '; ' + SP811, 'Cubic_metre_per_kilogram', 'm³/kg')
for n, s, f in [('Litre_per_kilogram', 'L/kg', LITRE), ('Cubic_centimetre_per_gram', 'cm³/g', LITRE),
                ('Cubic_foot_per_pound', 'ft³/lb', cu(FOOT) / POUND), ('US_gallon_per_pound', 'gal/lb_(US)', US_GALLON / POUND),
                ('Cubic_inch_per_pound', 'in³/lb', cu(INCH) / POUND)]:
    c.add(n, s, f)

# --- Data -----------------------------------------------------------------------------
c = cat('Data Storage', 'IEC 80000-13 (bit, byte, binary prefixes); ' + SI9 + ' (decimal prefixes)', 'Byte', 'B')
c.add('Bit', 'bit', F(1, 8)).add('Nibble', 'nibble', F(1, 2)).add('Octet', 'o', 1)
for pname, psym, exp in SI_PREFIXES:
    if exp > 0 and psym not in ('h', 'da'):
        c.add(prefixed_name(pname, 'Byte'), psym + 'B', F(10) ** exp)
        c.add(prefixed_name(pname, 'Bit'), psym + 'bit', F(10) ** exp / 8)
for pname, psym, exp in BINARY_PREFIXES:
    c.add(prefixed_name(pname, 'Byte'), psym + 'B', F(2) ** exp)
    c.add(prefixed_name(pname, 'Bit'), psym + 'bit', F(2) ** exp / 8)
c = cat('Data Rate', 'IEC 80000-13; ' + SI9, 'Bit_per_second', 'bit/s')
c.add('Byte_per_second', 'B/s', 8)
for pname, psym, exp in SI_PREFIXES:
    if exp > 0 and psym not in ('h', 'da'):
        c.add(prefixed_name(pname, 'Bit_per_second'), psym + 'bit/s', F(10) ** exp)
        c.add(prefixed_name(pname, 'Byte_per_second'), psym + 'B/s', 8 * F(10) ** exp)
for pname, psym, exp in BINARY_PREFIXES:
    c.add(prefixed_name(pname, 'Bit_per_second'), psym + 'bit/s', F(2) ** exp)
    c.add(prefixed_name(pname, 'Byte_per_second'), psym + 'B/s', 8 * F(2) ** exp)

# --- Typography and prefixes ------------------------------------------------------------
c = cat('Typography', 'ISO 80000-3 via inch of the 1959 agreement; W3C CSS Values and Units Level 3 (px, pt, pc); JIS Z 8305 (Q)', 'Point', 'pt')
for n, s, f in [('Pica', 'pc', 12), ('Inch', 'in', 72), ('Millimetre', 'mm', F(72) / F('25.4')), ('Centimetre', 'cm', F(720) / F('25.4')),
                ('Quarter-millimetre', 'Q', F(72) / F('25.4') / 4), ('Twip', 'twip', F(1, 20)), ('CSS_pixel', 'px', F(3, 4)),
                ('Metre', 'm', F(72000) / F('25.4'))]:
    c.add(n, s, f)
c = cat('Prefixes', SI9 + ' (Table 7); IEC 80000-13 (binary prefixes)', 'Unity', '×1')
for pname, psym, exp in SI_PREFIXES:
    c.add(pname, psym + '-', F(10) ** exp)
for pname, psym, exp in BINARY_PREFIXES:
    c.add(pname, psym + '-', F(2) ** exp)
c = cat('Ratio', 'ISO 80000-1 (percent); NIST SP 811 sec. 7.10', 'One', '×1')
for n, s, f in [('Percent', '%', F(1, 100)), ('Per_mille', '‰', F(1, 1000)), ('Per_ten_thousand', '‱', F(1, 10 ** 4)),
                ('Part_per_million', 'ppm', F(1, 10 ** 6)), ('Part_per_billion', 'ppb', F(1, 10 ** 9)),
                ('Part_per_trillion', 'ppt', F(1, 10 ** 12)), ('Dozen_(ratio)', 'doz', 12)]:
    c.add(n, s, f)
c = cat('Wavenumber', SI9 + '; ' + SP811, 'Reciprocal_metre', 'm⁻¹')
for n, s, f in [('Reciprocal_centimetre', 'cm⁻¹', 100), ('Reciprocal_millimetre', 'mm⁻¹', 1000),
                ('Reciprocal_kilometre', 'km⁻¹', F(1, 1000)), ('Kayser', 'K', 100), ('Dioptre', 'dpt', 1)]:
    c.add(n, s, f)
c = cat('Action', SI9 + ' (Planck constant, exact)', 'Joule_second', 'J·s')
c.add('Erg_second', 'erg·s', F(1, 10 ** 7)).add('Electronvolt_second', 'eV·s', E_CHARGE).add('Planck_constant', 'h', H_PLANCK)
c.add('Reduced_Planck_constant', 'ħ', H_PLANCK / (2 * PI))


# --- Currency ------------------------------------------------------------------------
def read_ecb():
    rates, names = {}, {}
    with open(ECB, encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            code, name, per_eur = line.rstrip('\n').split('\t')
            rates[code] = F(per_eur)
            names[code] = name
    return rates, names


ECB_RATES, ECB_NAMES = read_ecb()
# Official pegs: (code, name, anchor, units per anchor unit, authority).
PEGS = [
    ('XOF', 'West African CFA franc', 'EUR', F('655.957'), 'BCEAO; EU Council Decision 98/683/EC'),
    ('XAF', 'Central African CFA franc', 'EUR', F('655.957'), 'BEAC; EU Council Decision 98/683/EC'),
    ('XPF', 'CFP franc', 'EUR', 1 / F('0.00838'), 'IEOM; EU Council Decision 1999/96/EC (1000 XPF = 8.38 EUR)'),
    ('KMF', 'Comorian franc', 'EUR', F('491.96775'), 'Banque Centrale des Comores; EU Council Decision 98/689/EC'),
    ('CVE', 'Cape Verdean escudo', 'EUR', F('110.265'), 'Banco de Cabo Verde; EU Council Decision 98/744/EC'),
    ('BAM', 'Bosnia and Herzegovina convertible mark', 'EUR', F('1.95583'), 'Central Bank of Bosnia and Herzegovina law'),
    ('STN', 'São Tomé and Príncipe dobra', 'EUR', F('24.5'), 'Banco Central de São Tomé e Príncipe'),
    ('AED', 'UAE dirham', 'USD', F('3.6725'), 'Central Bank of the UAE'),
    ('SAR', 'Saudi riyal', 'USD', F('3.75'), 'Saudi Central Bank'),
    ('QAR', 'Qatari riyal', 'USD', F('3.64'), 'Qatar Central Bank'),
    ('OMR', 'Omani rial', 'USD', F('0.3845'), 'Central Bank of Oman'),
    ('BHD', 'Bahraini dinar', 'USD', F('0.376'), 'Central Bank of Bahrain'),
    ('JOD', 'Jordanian dinar', 'USD', F('0.709'), 'Central Bank of Jordan'),
    ('PAB', 'Panamanian balboa', 'USD', F(1), 'Republic of Panama, monetary agreement of 1904'),
    ('BSD', 'Bahamian dollar', 'USD', F(1), 'Central Bank of The Bahamas'),
    ('BBD', 'Barbadian dollar', 'USD', F(2), 'Central Bank of Barbados'),
    ('BZD', 'Belize dollar', 'USD', F(2), 'Central Bank of Belize'),
    ('BMD', 'Bermudian dollar', 'USD', F(1), 'Bermuda Monetary Authority'),
    ('XCD', 'East Caribbean dollar', 'USD', F('2.7'), 'Eastern Caribbean Central Bank'),
    ('DJF', 'Djiboutian franc', 'USD', F('177.721'), 'Banque Centrale de Djibouti'),
    ('ANG', 'Netherlands Antillean guilder', 'USD', F('1.79'), 'Centrale Bank van Curaçao en Sint Maarten'),
    ('AWG', 'Aruban florin', 'USD', F('1.79'), 'Centrale Bank van Aruba'),
    ('KYD', 'Cayman Islands dollar', 'USD', 1 / F('1.2'), 'Cayman Islands Monetary Authority'),
    ('ERN', 'Eritrean nakfa', 'USD', F(15), 'Bank of Eritrea'),
    ('BTN', 'Bhutanese ngultrum', 'INR', F(1), 'Royal Monetary Authority of Bhutan'),
    ('NPR', 'Nepalese rupee', 'INR', F('1.6'), 'Nepal Rastra Bank'),
    ('GIP', 'Gibraltar pound', 'GBP', F(1), 'Government of Gibraltar, Currency Notes Act'),
    ('FKP', 'Falkland Islands pound', 'GBP', F(1), 'Falkland Islands Currency Ordinance'),
    ('SHP', 'Saint Helena pound', 'GBP', F(1), 'Saint Helena Currency Ordinance'),
    ('LSL', 'Lesotho loti', 'ZAR', F(1), 'Common Monetary Area agreement'),
    ('NAD', 'Namibian dollar', 'ZAR', F(1), 'Common Monetary Area agreement'),
    ('SZL', 'Swazi lilangeni', 'ZAR', F(1), 'Common Monetary Area agreement'),
    ('BND', 'Brunei dollar', 'SGD', F(1), 'Currency Interchangeability Agreement of 1967'),
    ('MOP', 'Macanese pataca', 'HKD', F('1.03'), 'Monetary Authority of Macao'),
]


def per_eur_all():
    """Units of each currency per 1 EUR, in file order: EUR, the ECB list, the pegs."""
    table = [('EUR', 'Euro', F(1))]
    table += [(code, ECB_NAMES[code], ECB_RATES[code]) for code in ECB_RATES]
    for code, name, anchor, per_anchor, _ in PEGS:
        anchor_per_eur = F(1) if anchor == 'EUR' else ECB_RATES[anchor]
        table.append((code, name, per_anchor * anchor_per_eur))
    return table


def currency_name_word(name):
    return name.replace(' ', '_')


def write_currency():
    lines = ['Rates 28 February 2025',
             '# Currency rates of 28 February 2025: euro per unit of each currency.',
             '# Source: European Central Bank, euro foreign exchange reference rates of 28 February 2025',
             '# (shared/data/ecb-reference-rates-2025-02-28.tsv, units per euro), inverted. The currencies with an',
             '# official fixed peg to EUR, USD, INR, GBP, ZAR, SGD or HKD are derived through that day\'s ECB rate',
             '# of the anchor and the central rate set by the authority named beside each below.',
             '# Generated by tools/unitdata/make_unit_tables.py; never edit the rates by hand.']
    for code, name, anchor, per_anchor, authority in PEGS:
        lines.append('#   %s %s per %s: %s' % (code, number_text(per_anchor)[0], anchor, authority))
    lines.append('#Begin Currency')
    lines.append('# Source: ECB reference rates 2025-02-28 and the pegs above; factors rounded to 15 significant digits')
    for code, name, per_eur in per_eur_all():
        if code == 'EUR':
            lines.append('Euro EUR !')
            continue
        factor = number_text(1 / per_eur, 15)[0]
        lines.append('%s %s %s 0 EUR' % (currency_name_word(name), code, factor))
    lines.append('#End')
    return lines


def online_category(name):
    c = cat(name, 'ECB reference rates 2025-02-28 and official pegs, as US dollar per unit', 'US_dollar', 'USD', 4)
    usd_per_eur = ECB_RATES['USD']
    for code, cname, per_eur in per_eur_all():
        if code == 'USD':
            continue
        c.add(currency_name_word(cname), code, usd_per_eur / per_eur)
    c.digits = 15
    return c


online_category('Currency Converter - Online A')
online_category('Currency Converter - Online B')

HEADER = '''# Unit tables of the unit converter: one section per category.
# A line is NAME SYMBOL FACTOR OFFSET BASE: a value v in the unit equals v * FACTOR + OFFSET in BASE,
# the symbol of the section's "!" line. In reciprocal categories (type 3, see groupunits.dat) a unit with
# offset 0 gives how many of it make 1 base unit, and a unit with offset 1 reads FACTOR / (base value).
# '_' stands for a blank. Factors are exact where the definition is exact, else rounded to 17 significant
# digits (currencies to 15). Generated by tools/unitdata/make_unit_tables.py from the definitions there.
# Sources
#   NIST SP 811 (2008), Guide for the Use of the SI, Appendix B (conversion factors)
#   NIST Handbook 44, Appendix C (US customary and survey units)
#   BIPM, The International System of Units (SI Brochure), 9th edition (2019): units, prefixes, constants
#   CODATA 2018 recommended values: electronvolt (via e), unified atomic mass unit, Bohr radius, hartree
#   IAU 2012 Resolution B2: astronomical unit = 149 597 870 700 m
#   IEC 80000-13: bit, byte and the binary prefixes
#   International yard and pound agreement of 1959: yard = 0.9144 m, pound = 0.453 592 37 kg
#   UK Weights and Measures Act 1985: imperial gallon = 4.546 09 L
#   15 USC 205 and NIST HB 44: US survey foot = 1200/3937 m
'''


def unit_line(c, u):
    """The table line of a unit, and whether its numbers are exact."""
    name, symbol, factor, offset = u
    if factor is None:
        return '%s %s !' % (name, symbol), True
    if isinstance(factor, str):
        return '%s %s %s %s %s' % (name, symbol, factor, offset, c.base_symbol), False
    digits = getattr(c, 'digits', 17)
    ft, fe = number_text(factor, digits)
    ot, oe = number_text(offset, digits)
    return '%s %s %s %s %s' % (name, symbol, ft, ot, c.base_symbol), fe and oe


def wrap_comment(text, limit=200):
    """A long comment as several comment lines, broken at blanks."""
    lines, words, line = [], text.split(' '), ''
    for w in words:
        if line and len((line + ' ' + w).encode('utf-8')) > limit:
            lines.append(line)
            # A continuation must not read as a Begin or End header.
            line = '#  ' + ('... ' + w if w.lower() in ('begin', 'end') else w)
        else:
            line = (line + ' ' + w) if line else w
    lines.append(line)
    return lines


def main():
    out_units = HEADER.rstrip('\n').split('\n')
    groups = ['# Unit categories: #Begin NAME TYPE ... #End, in the order they are listed.',
              '# Types: 1 ordinary, 3 reciprocal, 4 online currency (input cleared when opened).',
              '# Generated by tools/unitdata/make_unit_tables.py.']
    total = 0
    for c in CATS:
        # The converter finds a unit by its name, then by its symbol: both unique.
        for field in (0, 1):
            seen = [u[field] for u in c.units]
            assert len(seen) == len(set(seen)), (c.name, sorted(x for x in seen if seen.count(x) > 1))
        lines, rounded = [], []
        for u in c.units:
            line, exact = unit_line(c, u)
            if not exact:
                rounded.append(u[1].replace('_', ' '))
            lines.append(line)
        digits = getattr(c, 'digits', 17)
        if hasattr(c, 'note'):
            exactness = c.note
        elif not rounded:
            exactness = 'factors exact'
        elif len(rounded) == len(c.units) - 1:
            exactness = 'factors rounded to %d significant digits' % digits
        else:
            exactness = 'factors exact, except those of %s, rounded to %d significant digits' % (', '.join(rounded), digits)
        out_units.append('#Begin %s' % c.name.replace(' ', '_'))
        out_units.extend(wrap_comment('# Source: %s. %s.' % (c.source, exactness[0].upper() + exactness[1:])))
        out_units.extend(lines)
        out_units.append('#End')
        groups.append('#Begin %s %d' % (c.name.replace(' ', '_'), c.type))
        groups.append('#End')
        total += len(c.units)
    for line in out_units + groups:
        assert len(line.encode('utf-8')) <= 255, line
    with open(os.path.join(DATA, 'units.dat'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(out_units) + '\n')
    with open(os.path.join(DATA, 'groupunits.dat'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(groups) + '\n')
    with open(os.path.join(DATA, 'currency.dat'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(write_currency()) + '\n')
    with open(os.path.join(DATA, 'unitnames-de.dat'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(german_names()) + '\n')
    print('%d categories, %d units, %d currencies' % (len(CATS), total, len(per_eur_all())))


GERMAN_HEADER = '''# German names of the unit converter's units, shown when the interface speaks German.
# A line is NAME GERMAN: the unit's name as units.dat and the unit database hold it, then its German name;
# '_' stands for a blank. A unit not listed is shown by its stored name. Currencies are not listed: the
# converter names them by their ISO 4217 code from ICU's locale data (CLDR).
# Generated by tools/unitdata/make_unit_tables.py: prefixed names by rule (German prefix + German unit
# name), names with "pro", "Quadrat" and "Kubik" put together from their parts, the rest as written in
# tools/unitdata/unitnames_de.py.
# Sources of the German spellings
#   PTB, Die gesetzlichen Einheiten in Deutschland (Physikalisch-Technische Bundesanstalt, 2019)
#   DIN 1301-1:2010, Einheiten - Einheitennamen, Einheitenzeichen
#   Einheitenverordnung (EinhV) and Einheiten- und Zeitgesetz (EinhZeitG)
#   DIN EN 80000-13:2009 (Bit, Byte, Oktett, binary prefixes)
#   Duden, Die deutsche Rechtschreibung (Zoll, Fuß, Meile, Gallone, Unze, Pfund, Barrel, Lichtjahr)
#   DIN EN 13402-1:2002, Größenbezeichnung von Bekleidung (the clothing tables' body measures)'''


def german_names():
    """The lines of unitnames-de.dat: each unit name of the ordinary
    categories once, in table order, with its German name; then the size
    systems of the clothing tables."""
    lines = GERMAN_HEADER.split('\n')
    seen = {}
    for c in CATS:
        if c.type == 4:
            continue  # currencies: named from ICU at run time
        for name, *_ in c.units:
            german = unitnames_de.german_name(name)
            assert german, 'no German name for %s (%s)' % (name, c.name)
            assert '_' not in german, german
            if name in seen:
                assert seen[name] == german, (name, seen[name], german)
                continue
            seen[name] = german
            lines.append('%s %s' % (name, german.replace(' ', '_')))
    # The size systems of the clothing tables, each as clothingutf8.dat names it.
    clothing = os.path.join(DATA, 'clothingutf8.dat')
    with open(clothing, encoding='utf-8') as f:
        for line in f:
            if line.startswith('#') or not line.strip():
                continue
            name = line.split()[0]
            if name in seen:
                continue
            german = unitnames_de.CLOTHING[name]
            seen[name] = german
            lines.append('%s %s' % (name, german.replace(' ', '_')))
    for line in lines:
        assert len(line.encode('utf-8')) <= 255, line
    return lines


main()
