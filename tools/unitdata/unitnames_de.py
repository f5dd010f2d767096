"""German names of the units in the unit tables, for the German interface.

The database keeps each unit's English name (favourites, the rate update and
downloaded databases know the units by it and by their symbols); the converter
shows the German name this module gives, and the English one where it gives
none. Names of SI-prefixed units are made by rule (German prefix + the German
name of the unit, written as one word); names built of "per", "square" and
"cubic" are put together from their parts; the rest is written by hand below.

Sources of the German spellings
  PTB, Die gesetzlichen Einheiten in Deutschland (Physikalisch-Technische
    Bundesanstalt, Braunschweig, 2019 edition): SI units, prefixes (Hekto,
    Deka, Dezi, Zenti, Mikro, Piko, Yokto...), Liter, Tonne, Grad, Ar, Hektar,
    Seemeile, Elektronenvolt, Bar, Dioptrie, Radiant, Steradiant
  DIN 1301-1:2010, Einheiten - Einheitennamen, Einheitenzeichen: the same,
    and the forms of compound unit names (Newtonmeter, Kilowattstunde,
    Meter pro Sekunde)
  Einheitenverordnung (EinhV) with Einheiten- und Zeitgesetz (EinhZeitG):
    legal names (Karat, Kilopond as the former legal unit, Torr, Kalorie)
  DIN EN 80000-13:2009: Bit, Byte, Oktett and the binary prefixes (Kibi...)
  Duden, Die deutsche Rechtschreibung: the Anglo-American units as German
    spells them (Zoll, Fuss as Fuß, Meile, Gallone, Unze, Pfund, Barrel,
    Knoten, Lichtjahr, Parsec, Astronomische Einheit)
  DIN EN 13402-1:2002: the body measures of the clothing size systems
"""

SI_PREFIXES_DE = {  # English prefix -> German (PTB brochure, table of SI prefixes)
    'Yotta': 'Yotta', 'Zetta': 'Zetta', 'Exa': 'Exa', 'Peta': 'Peta', 'Tera': 'Tera', 'Giga': 'Giga',
    'Mega': 'Mega', 'Kilo': 'Kilo', 'Hecto': 'Hekto', 'Deca': 'Deka', 'Deci': 'Dezi', 'Centi': 'Zenti',
    'Milli': 'Milli', 'Micro': 'Mikro', 'Nano': 'Nano', 'Pico': 'Piko', 'Femto': 'Femto', 'Atto': 'Atto',
    'Zepto': 'Zepto', 'Yocto': 'Yokto',
    # DIN EN 80000-13: the binary prefixes are spelt alike.
    'Kibi': 'Kibi', 'Mebi': 'Mebi', 'Gibi': 'Gibi', 'Tebi': 'Tebi', 'Pebi': 'Pebi', 'Exbi': 'Exbi',
    'Zebi': 'Zebi', 'Yobi': 'Yobi',
}

# Single words and whole names. A name found here is taken as it stands; the
# rules below are tried only for names not listed.
WORDS = {
    # SI base and derived units (PTB; DIN 1301-1)
    'Metre': 'Meter', 'Gram': 'Gramm', 'Second': 'Sekunde', 'Ampere': 'Ampere', 'Kelvin': 'Kelvin',
    'Mole': 'Mol', 'Candela': 'Candela', 'Radian': 'Radiant', 'Steradian': 'Steradiant', 'Hertz': 'Hertz',
    'Newton': 'Newton', 'Pascal': 'Pascal', 'Joule': 'Joule', 'Watt': 'Watt', 'Coulomb': 'Coulomb',
    'Volt': 'Volt', 'Farad': 'Farad', 'Ohm': 'Ohm', 'Siemens': 'Siemens', 'Weber': 'Weber', 'Tesla': 'Tesla',
    'Henry': 'Henry', 'Celsius': 'Celsius', 'Lumen': 'Lumen', 'Lux': 'Lux', 'Becquerel': 'Becquerel',
    'Gray': 'Gray', 'Sievert': 'Sievert', 'Katal': 'Katal', 'Kilogram': 'Kilogramm',
    # Units accepted for use with the SI, and legal units (PTB; EinhV)
    'Litre': 'Liter', 'Tonne': 'Tonne', 'Minute': 'Minute', 'Hour': 'Stunde', 'Day': 'Tag',
    'Degree': 'Grad', 'Are': 'Ar', 'Hectare': 'Hektar', 'Decare': 'Dekar', 'Bar': 'Bar',
    'Electronvolt': 'Elektronenvolt', 'Dalton': 'Dalton', 'Astronomical_unit': 'Astronomische Einheit',
    'Nautical_mile': 'Seemeile', 'Knot': 'Knoten', 'Gon': 'Gon', 'Carat': 'Karat', 'Dioptre': 'Dioptrie',
    'Tex': 'Tex', 'Var': 'Var', 'Volt-ampere': 'Voltampere', 'Watt_hour': 'Wattstunde',
    'Minute_of_arc': 'Winkelminute', 'Second_of_arc': 'Winkelsekunde', 'Arcsecond': 'Winkelsekunde',
    'Milliarcsecond': 'Millibogensekunde',
    'Standard_atmosphere': 'Physikalische Atmosphäre', 'Technical_atmosphere': 'Technische Atmosphäre',
    'Torr': 'Torr', 'Millitorr': 'Millitorr',
    'Millimetre_of_mercury': 'Millimeter Quecksilbersäule', 'Centimetre_of_mercury': 'Zentimeter Quecksilbersäule',
    'Inch_of_mercury': 'Zoll Quecksilbersäule', 'Millimetre_of_water': 'Millimeter Wassersäule',
    'Centimetre_of_water': 'Zentimeter Wassersäule', 'Metre_of_water': 'Meter Wassersäule',
    'Inch_of_water': 'Zoll Wassersäule', 'Foot_of_water': 'Fuß Wassersäule',
    'Kilogram-force': 'Kilopond', 'Gram-force': 'Pond', 'Tonne-force': 'Megapond',
    'Calorie_(thermochemical)': 'Kalorie (thermochemisch)', 'Kilocalorie_(thermochemical)': 'Kilokalorie (thermochemisch)',
    'Calorie_(IT)': 'Kalorie (IT)', 'Kilocalorie_(IT)': 'Kilokalorie (IT)',
    'Calorie_(th)': 'Kalorie (th)', 'Kilocalorie_(th)': 'Kilokalorie (th)',
    'Horsepower_(metric)': 'Pferdestärke', 'Horsepower_(mechanical)': 'Horsepower (mechanisch)',
    'Horsepower_(electric)': 'Horsepower (elektrisch)', 'Horsepower_(boiler)': 'Horsepower (Kessel)',
    'Horsepower_hour': 'Horsepower-Stunde',
    # Time (PTB; Duden)
    'Week': 'Woche', 'Fortnight': 'Zwei Wochen', 'Year_(365_d)': 'Jahr (365 d)', 'Julian_year': 'Julianisches Jahr',
    'Gregorian_year': 'Gregorianisches Jahr', 'Leap_year': 'Schaltjahr', 'Decade': 'Jahrzehnt',
    'Century': 'Jahrhundert', 'Millennium': 'Jahrtausend', 'Shake': 'Shake', 'Year': 'Jahr',
    # Anglo-American units (Duden)
    'Inch': 'Zoll', 'Foot': 'Fuß', 'Yard': 'Yard', 'Mile': 'Meile', 'Thou': 'Thou', 'Fathom': 'Faden',
    'Furlong': 'Furlong', 'Chain': 'Chain', 'Link': 'Link', 'Rod': 'Rute', 'Cable': 'Kabellänge',
    'Ångström': 'Ångström', 'Micron': 'Mikron', 'Light-year': 'Lichtjahr', 'Parsec': 'Parsec',
    'Bohr_radius': 'Bohrscher Radius', 'Point_(typographic)': 'Punkt (typografisch)', 'Pica': 'Pica',
    'US_survey_foot': 'Fuß (US-Vermessung)', 'US_survey_mile': 'Meile (US-Vermessung)',
    'US_survey_chain': 'Chain (US-Vermessung)', 'US_survey_link': 'Link (US-Vermessung)',
    'US_survey_rod': 'Rute (US-Vermessung)', 'US_survey_acre': 'Acre (US-Vermessung)',
    'Acre': 'Acre', 'Section': 'Section', 'Township': 'Township', 'Circular_mil': 'Circular Mil', 'Barn': 'Barn',
    'Gallon': 'Gallone', 'Quart': 'Quart', 'Pint': 'Pint', 'Cup': 'Tasse', 'Gill': 'Gill',
    'Fluid_ounce': 'Flüssigunze', 'Tablespoon': 'Esslöffel', 'Teaspoon': 'Teelöffel', 'Fluid_dram': 'Flüssigdram',
    'Minim': 'Minim', 'Peck': 'Peck', 'Bushel': 'Bushel', 'Barrel_(oil)': 'Barrel (Öl)',
    'US_legal_cup': 'Tasse (US, gesetzlich)', 'US_dry_pint': 'Trockenpint (US)', 'US_dry_quart': 'Trockenquart (US)',
    'US_barrel_(oil)': 'Barrel (Öl)',
    'Acre-foot': 'Acre-Fuß', 'Cord': 'Cord', 'Board_foot': 'Board-Fuß', 'Stere': 'Ster',
    'Grain': 'Grain', 'Dram': 'Dram', 'Ounce': 'Unze', 'Pound': 'Pfund', 'Stone': 'Stone',
    'Short_hundredweight': 'Zentner (US)', 'Long_hundredweight': 'Zentner (UK)',
    'Short_ton': 'Short Ton', 'Long_ton': 'Long Ton', 'Ton': 'Tonne',
    'Troy_ounce': 'Feinunze', 'Troy_pound': 'Troy-Pfund', 'Pennyweight': 'Pennyweight',
    "Apothecaries'_scruple": 'Skrupel (Apotheker)', "Apothecaries'_dram": 'Drachme (Apotheker)',
    'Point_(carat)': 'Punkt (Karat)', 'Slug': 'Slug', 'Electron_mass': 'Elektronenmasse',
    'Speed_of_light': 'Lichtgeschwindigkeit', 'Standard_gravity': 'Normfallbeschleunigung',
    'Galileo': 'Gal', 'Dyne': 'Dyn', 'Pound-force': 'Pound-force', 'Ounce-force': 'Ounce-force', 'Kip': 'Kip',
    'Poundal': 'Poundal', 'Short_ton-force': 'Short Ton-force', 'Long_ton-force': 'Long Ton-force',
    'Pound-force_per_square_inch': 'Pound-force pro Quadratzoll',
    'Kilopound-force_per_square_inch': 'Kilopound-force pro Quadratzoll',
    'British_thermal_unit_(IT)': 'British Thermal Unit (IT)',
    'British_thermal_unit_(thermochemical)': 'British Thermal Unit (thermochemisch)',
    'Btu_(IT)': 'Btu (IT)', 'Btu': 'Btu', 'Therm_(EC)': 'Therm (EG)', 'Therm_(US)': 'Therm (US)', 'Quad': 'Quad',
    'Erg': 'Erg', 'Foot-pound-force': 'Foot-pound-force', 'Inch-pound-force': 'Inch-pound-force',
    'Foot-poundal': 'Foot-poundal', 'Hartree': 'Hartree', 'Rydberg': 'Rydberg',
    'Ton_of_TNT': 'Tonne TNT', 'Ton_of_refrigeration': 'Kühltonne',
    'Kilogram-force_metre': 'Kilopondmeter', 'Kilogram-force_centimetre': 'Kilopondzentimeter',
    'Pound-force_foot': 'Pound-force-Fuß', 'Pound-force_inch': 'Pound-force-Zoll', 'Ounce-force_inch': 'Ounce-force-Zoll',
    'Dyne_centimetre': 'Dynzentimeter', 'Square_metre_kelvin': 'Quadratmeter · Kelvin',
    'Square_centimetre_kelvin': 'Quadratzentimeter · Kelvin', 'Tonne_kilometre_per_hour': 'Tonnenkilometer pro Stunde',
    # Angle and frequency
    'Turn': 'Vollwinkel', 'Right_angle': 'Rechter Winkel', 'Sextant': 'Sextant',
    'Angular_mil_(NATO)': 'Strich (NATO)', 'Hour_angle': 'Stundenwinkel', 'Compass_point': 'Kompassstrich',
    'Square_degree': 'Quadratgrad', 'Spat': 'Spat', 'Square_minute_of_arc': 'Quadratwinkelminute',
    'Square_second_of_arc': 'Quadratwinkelsekunde',
    'Cycle': 'Periode', 'Revolution': 'Umdrehung',
    # Viscosity, density and the like
    'Poise': 'Poise', 'Stokes': 'Stokes', 'Reyn': 'Reyn', 'Denier': 'Denier',
    'Pound-force_second_per_square_foot': 'Pound-force-Sekunde pro Quadratfuß',
    'Pound-force_second_per_square_inch': 'Pound-force-Sekunde pro Quadratzoll',
    'Kilogram-force_second_per_square_metre': 'Kilopondsekunde pro Quadratmeter',
    'Pound_per_square_inch_(mass)': 'Pfund pro Quadratzoll (Masse)',
    # Thermal
    'Fahrenheit': 'Fahrenheit', 'Rankine': 'Rankine', 'Delisle': 'Delisle', 'Réaumur': 'Réaumur', 'Rømer': 'Rømer',
    'Degree_Celsius': 'Grad Celsius', 'Degree_Fahrenheit': 'Grad Fahrenheit', 'Degree_Rankine': 'Grad Rankine',
    'Degree_Réaumur': 'Grad Réaumur', 'Clo': 'Clo', 'Tog': 'Tog', 'Langley': 'Langley',
    'Boltzmann_constant': 'Boltzmann-Konstante',
    # Electricity and magnetism (CGS units keep their names)
    'Abampere': 'Abampere', 'Statampere': 'Statampere', 'Biot': 'Biot', 'Elementary_charge': 'Elementarladung',
    'Faraday': 'Faraday', 'Abcoulomb': 'Abcoulomb', 'Statcoulomb': 'Statcoulomb', 'Abvolt': 'Abvolt',
    'Statvolt': 'Statvolt', 'Abohm': 'Abohm', 'Statohm': 'Statohm', 'Mho': 'Mho', 'Abmho': 'Abmho',
    'Statmho': 'Statmho', 'Abfarad': 'Abfarad', 'Statfarad': 'Statfarad', 'Abhenry': 'Abhenry',
    'Stathenry': 'Stathenry', 'Maxwell': 'Maxwell', 'Magnetic_flux_quantum': 'Magnetisches Flussquant',
    'Gauss': 'Gauß', 'Gamma': 'Gamma', 'Oersted': 'Oersted', 'Ampere-turn': 'Amperewindung',
    'Ampere-turn_per_inch': 'Amperewindung pro Zoll', 'Gilbert': 'Gilbert', 'Debye': 'Debye',
    'Atomic_unit_of_dipole_moment': 'Atomare Einheit des Dipolmoments',
    'Ampere_hour': 'Amperestunde', 'Ampere_minute': 'Ampereminute',
    # Light and radiation
    'Phot': 'Phot', 'Foot-candle': 'Footcandle', 'Stilb': 'Stilb', 'Apostilb': 'Apostilb', 'Lambert': 'Lambert',
    'Foot-lambert': 'Footlambert', 'Curie': 'Curie', 'Rutherford': 'Rutherford',
    'Disintegration_per_minute': 'Zerfälle pro Minute', 'Rad_(dose)': 'Rad (Dosis)', 'Rem': 'Rem',
    'Roentgen': 'Röntgen', 'Rad': 'Rad',
    # Chemistry and data
    'Pound-mole': 'Pfund-Mol', 'Particles': 'Teilchen', 'Particle': 'Teilchen', 'Enzyme_unit': 'Enzymeinheit',
    'Byte': 'Byte', 'Bit': 'Bit', 'Nibble': 'Nibble', 'Octet': 'Oktett',
    # Typography, prefixes, ratio, wavenumber, action
    'Point': 'Punkt', 'Quarter-millimetre': 'Viertelmillimeter', 'Twip': 'Twip', 'CSS_pixel': 'CSS-Pixel',
    'Unity': 'Eins', 'One': 'Eins', 'Percent': 'Prozent', 'Per_mille': 'Promille', 'Per_ten_thousand': 'Promyriade',
    'Part_per_million': 'Millionstel', 'Part_per_billion': 'Milliardstel', 'Part_per_trillion': 'Billionstel',
    'Dozen_(ratio)': 'Dutzend', 'Kayser': 'Kayser', 'Planck_constant': 'Plancksches Wirkungsquantum',
    'Reduced_Planck_constant': 'Reduziertes Plancksches Wirkungsquantum',
    'Reciprocal_metre': 'Reziprokes Meter', 'Reciprocal_centimetre': 'Reziprokes Zentimeter',
    'Reciprocal_millimetre': 'Reziprokes Millimeter', 'Reciprocal_kilometre': 'Reziprokes Kilometer',
    # Names of several parts, each named, joined by a centred dot as DIN 1301-1 writes products
    'Kiloton_of_TNT': 'Kilotonne TNT', 'Megaton_of_TNT': 'Megatonne TNT',
    'Millirad_(dose)': 'Millirad (Dosis)', 'Kilorad_(dose)': 'Kilorad (Dosis)',
    'Btu_(IT)_inch_per_hour_square_foot_°F': 'Btu (IT) · Zoll pro Stunde · Quadratfuß · °F',
    'Square_foot_hour_°F_per_Btu_(IT)': 'Quadratfuß · Stunde · °F pro Btu (IT)',
    'Ohm_circular_mil_per_foot': 'Ohm · Circular Mil pro Fuß',
}
# The prefixes themselves, as the prefix category lists them.
WORDS.update(SI_PREFIXES_DE)

# The size systems of the clothing tables (clothingutf8.dat), with the body
# measures as DIN EN 13402-1 names them in German (Fußlänge, Oberweite,
# Brustumfang, Halsumfang, Taillenumfang, Kopfumfang). Systems named by a
# country code or a standard's number are the same in German.
CLOTHING = {
    'Foot_length_(cm)': 'Fußlänge (cm)', 'Mondopoint_(mm)': 'Mondopoint (mm)', 'EU': 'EU', 'UK': 'UK', 'US': 'US',
    'IT': 'IT', 'US_women': 'US Damen', 'US_men': 'US Herren', 'US_children': 'US Kinder',
    'Bust_girth_(cm)': 'Oberweite (cm)', 'EU_(DE,_FR)': 'EU (DE, FR)', 'EN_13402_(bust)': 'EN 13402 (Brust)',
    'Chest_girth_(cm)': 'Brustumfang (cm)', 'UK_/_US_(in)': 'UK / US (in)', 'Neck_(in)': 'Halsumfang (in)',
    'Neck_(cm)': 'Halsumfang (cm)', 'Waist_(in)': 'Taillenumfang (in)', 'Waist_(cm)': 'Taillenumfang (cm)',
    'Head_girth_(cm)': 'Kopfumfang (cm)', 'ISO_8653_(mm)': 'ISO 8653 (mm)', 'Diameter_(mm)': 'Durchmesser (mm)',
}

# The qualifiers in brackets and the words of US and imperial measures.
QUALIFIERS = {'(IT)': '(IT)', '(th)': '(th)', '(US)': '(US)', '(UK)': '(UK)'}

# Words of the parts of a compound name.
PARTS = {
    'metres': 'Meter', 'kilometres': 'Kilometer', 'miles': 'Meilen', 'particle': 'Teilchen', 'mile': 'Meile',
    'hour': 'Stunde', 'minute': 'Minute', 'day': 'Tag', 'second': 'Sekunde',
}


def lower_first(text):
    return text[0].lower() + text[1:]


def capital(word):
    return word[0].upper() + word[1:]


def unit_word(name, products=True):
    """The German name of one unit (no "per"), or None."""
    if name in WORDS:
        return WORDS[name]
    if capital(name) in WORDS:
        return WORDS[capital(name)]
    if name in PARTS:
        return PARTS[name]
    # A measure of the US or imperial system: "US_gallon" -> "Gallone (US)".
    for lead, mark in (('US_', '(US)'), ('Imperial_', '(UK)'), ('imperial_', '(UK)')):
        if name.startswith(lead):
            rest = unit_word(capital(name[len(lead):]), products)
            return rest + ' ' + mark if rest else None
    # "Btu_(IT)" and the like: a unit with its qualifier.
    if name.endswith(')') and '_(' in name:
        base, mark = name.rsplit('_(', 1)
        word = unit_word(base, products)
        if word and '(' + mark in QUALIFIERS:
            return word + ' ' + QUALIFIERS['(' + mark]
        return None
    # Squares and cubes: "Square_kilometre" -> "Quadratkilometer".
    for lead, german in (('Square_', 'Quadrat'), ('square_', 'Quadrat'), ('Cubic_', 'Kubik'), ('cubic_', 'Kubik')):
        tail = name[len(lead):]
        if name.startswith(lead) and ('_' not in tail or capital(tail) in WORDS):
            rest = unit_word(capital(tail), products)
            return german + lower_first(rest) if rest and ' ' not in rest else None
    # A number of units: "100_kilometres" -> "100 Kilometer".
    head, _, tail = name.partition('_')
    if head.isdigit() and tail:
        rest = unit_word(tail, products)
        return head + ' ' + rest if rest else None
    # SI and binary prefixes, the longest first: "Kilometre" -> "Kilometer".
    for prefix in sorted(SI_PREFIXES_DE, key=len, reverse=True):
        if name.startswith(prefix) and len(name) > len(prefix):
            rest = unit_word(capital(name[len(prefix):]), products)
            if rest and ' ' not in rest and '(' not in rest:
                return SI_PREFIXES_DE[prefix] + lower_first(rest)
            break
    # A product of two units: one word as DIN 1301-1 writes "Newtonmeter";
    # with a square or a cube in it, the two names joined by a centred dot.
    if products and '_' in name:
        first, second = name.split('_', 1)
        a, b = unit_word(first), unit_word(capital(second))
        if a and b and ' ' not in a + b and '(' not in a + b:
            if b.startswith(('Quadrat', 'Kubik')) or a.startswith(('Quadrat', 'Kubik')):
                return a + ' · ' + b
            return a + lower_first(b)
    return None


def german_name(name):
    """The German name of a unit as the tables write it ("Kilometre_per_hour"),
    with blanks for '_' as shown, or None when it has none."""
    if name in WORDS:
        return WORDS[name]
    word = unit_word(name)
    if word:
        return word
    # A quotient: "Kilometre_per_hour" -> "Kilometer pro Stunde"; the
    # numerator may itself be a product or carry a qualifier.
    if '_per_' in name:
        numerator, denominator = name.split('_per_', 1)
        top = german_name(numerator)
        bottom = denominator_name(denominator)
        if top and bottom:
            return top + ' pro ' + bottom
    return None


def denominator_name(text):
    """ "hour" -> "Stunde"; "second_squared" -> "Sekundenquadrat";
    "hour_square_foot_°F" -> "Stunde · Quadratfuß · °F"."""
    if text == 'second_squared':
        return 'Sekundenquadrat'
    if text.endswith('_per_second'):
        inner = denominator_name(text[:-len('_per_second')])
        return inner + ' pro Sekunde' if inner else None
    word = unit_word(text, False) or unit_word(capital(text), False)
    if word:
        return word
    # A product of several units: each named, joined by a centred dot.
    parts, words = text.split('_'), []
    i = 0
    while i < len(parts):
        for j in range(len(parts), i, -1):
            piece = '_'.join(parts[i:j])
            w = piece if piece in ('°F', '°C') else (unit_word(piece, False) or unit_word(capital(piece), False))
            if w:
                words.append(w)
                i = j
                break
        else:
            return None
    return ' · '.join(words)
