#!/usr/bin/env python3
"""Writes the clothing and shoe size tables: resources/data/clothingutf8.dat
and groupclothing.dat.

  tools/unitdata/make_clothing_tables.py [REPO_ROOT]

Every category is a list of size systems aligned by position: the k-th size of
each system fits the same body measure. The sizes are derived from that body
measure by the rule each system follows (cited in the file header); "_" marks
a size a system does not have.
"""
import math
import os
import sys
from fractions import Fraction as F

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), '..', '..'))
DATA = os.path.join(ROOT, 'resources', 'data')
INCH_CM = F('2.54')


def half(x):
    """Nearest half size, written as 7 or 7.5."""
    v = round(float(x) * 2) / 2
    return ('%d' % v) if v == int(v) else ('%.1f' % v)


def eighths(x):
    """Nearest eighth, written as 6_7/8 (the '_' keeps it one word)."""
    n = round(float(x) * 8)
    whole, rest = divmod(n, 8)
    if rest == 0:
        return str(whole)
    f = F(rest, 8)
    return '%d_%d/%d' % (whole, f.numerator, f.denominator)


def shoe_rows(foot_cm, child=False):
    """Shoe sizes for foot lengths in cm. ISO/TS 19407: Mondopoint is the foot
    length in mm; Paris point (EU) counts 2/3 cm of last length; UK and US
    count barleycorns (1/3 inch) of last length, adults from 25 below 12 in
    (UK 0 at 8 1/3 in), children from 12 below. The last is taken 1.5 cm
    (about 2/3 in) longer than the foot."""
    rows = {'Foot_length_(cm)': [], 'Mondopoint_(mm)': [], 'EU': [], 'UK': [], 'US': []}
    for cm in foot_cm:
        last_cm = F(cm) + F(3, 2)
        last_in = last_cm / INCH_CM
        rows['Foot_length_(cm)'].append(half(cm) if F(cm) * 2 == int(F(cm) * 2) else str(cm))
        rows['Mondopoint_(mm)'].append(str(int(F(cm) * 10)))
        rows['EU'].append(half(last_cm * F(3, 2)))
        uk = last_in * 3 - (12 if child else 25)
        rows['UK'].append(half(uk))
        rows['US'].append(half(uk))
    return rows


def frange(start, stop, step):
    out, x = [], F(start)
    while x <= F(stop):
        out.append(x)
        x += F(step)
    return out


CATEGORIES = []


def category(name, systems, source):
    lengths = {len(v) for v in systems.values()}
    assert len(lengths) == 1, name
    assert 2 <= len(systems) <= 8 and 8 <= lengths.pop() <= 30, name
    CATEGORIES.append((name, systems, source))


def shoes(name, start, stop, us_label, us_shift, child=False):
    rows = shoe_rows(frange(start, stop, F(1, 2)), child)
    rows[us_label] = [half(F(v) + us_shift) for v in rows.pop('US')]
    category(name, rows, 'ISO 9407 (Mondopoint); ISO/TS 19407 (Paris point, barleycorn); %s = UK + %s'
             % (us_label.replace('_', ' '), half(us_shift)))


shoes("Women's_Shoes", 21.5, 28, 'US_women', 2)
shoes("Men's_Shoes", 24, 31.5, 'US_men', 1)
shoes("Children's_Shoes", 11, 21, 'US_children', F(1, 2), child=True)

# Women's dresses and tops, EN 13402-3 bust girth with the national size series.
bust = list(range(76, 124, 4))
category("Women's_Clothing", {
    'Bust_girth_(cm)': [str(b) for b in bust],
    'EU_(DE,_FR)': [str(32 + 2 * i) for i in range(len(bust))],
    'IT': [str(36 + 2 * i) for i in range(len(bust))],
    'UK': [str(4 + 2 * i) for i in range(len(bust))],
    'US': [str(0 + 2 * i) for i in range(len(bust))],
    'EN_13402_(bust)': [str(b) for b in bust],
}, 'EN 13402-3 (bust girth); national series step 2 per 4 cm of bust')
# Men's suits and jackets: chest girth; EU size is half the chest in cm, UK/US the chest in inches.
chest = list(range(84, 128, 4))
category("Men's_Suits", {
    'Chest_girth_(cm)': [str(c) for c in chest],
    'EU': [str(c // 2) for c in chest],
    'UK_/_US_(in)': [str(round(c / 2.54)) for c in chest],
    'IT': [str(c // 2 + 2) for c in chest],
}, 'EN 13402-3 (chest girth); ASTM D6240 body table (chest in inches)')
# Shirt collars: neck girth in inches and centimetres.
neck = frange(14, 18.5, F(1, 2))
category('Shirt_Collars', {
    'Neck_(in)': [half(n) for n in neck],
    'Neck_(cm)': [str(round(float(n * INCH_CM))) for n in neck],
    'EU': [str(round(float(n * INCH_CM))) for n in neck],
}, 'EN 13402-1 (neck girth in cm); US and UK in inches')
# Men's trousers: waist girth.
waist = list(range(28, 46, 2))
category("Men's_Trousers", {
    'Waist_(in)': [str(w) for w in waist],
    'Waist_(cm)': [str(round(w * 2.54)) for w in waist],
    'EU': [str(w + 16) for w in waist],
}, 'EN 13402-3 (waist girth); ASTM D6240 (waist in inches); EU = inches + 16')
# Hats: head girth; US size is the girth's diameter in inches, UK 1/8 smaller.
head = list(range(52, 65))
category('Hats', {
    'Head_girth_(cm)': [str(h) for h in head],
    'EU': [str(h) for h in head],
    'US': [eighths(F(h) / INCH_CM / F(math.pi)) for h in head],
    'UK': [eighths(F(h) / INCH_CM / F(math.pi) - F(1, 8)) for h in head],
}, 'EN 13402-1 (head girth); US hat size = girth / pi in inches, UK = US - 1/8')
# Rings: ISO 8653 size is the inner circumference in mm; US size by
# diameter 11.63 mm + 0.8128 mm per size; UK letters 1.25 mm of circumference apart from A = 37.8 mm.
circ = frange(44, 68, 2)
letters = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ'


def uk_letter(c):
    steps = round(float((c - F('37.8')) / F('1.25')) * 2) / 2
    whole = int(steps)
    return letters[whole] + ('_1/2' if steps != whole else '')


category('Rings', {
    'ISO_8653_(mm)': [str(int(c)) for c in circ],
    'Diameter_(mm)': ['%.1f' % (float(c) / math.pi) for c in circ],
    'US': [half((float(c) / math.pi - 11.63) / 0.8128) for c in circ],
    'UK': [uk_letter(c) for c in circ],
}, 'ISO 8653 (inner circumference); US ring sizes by diameter; BS 6820 letters')

HEADER = '''# Clothing and shoe size tables: one section per category, one line per size system.
# A line is SYSTEM SIZE SIZE ...; the k-th size of every system in a section fits the same body measure.
# "_" alone marks a size a system does not have; inside a size it stands for a blank (10_1/2 reads 10 1/2).
# Sources: ISO 9407 (Mondopoint shoe sizes), ISO/TS 19407 (shoe sizing systems), EN 13402-1 and -3
# (body measures and size designation of clothes), ISO 8653 (ring sizes), ASTM D5585 and D6240 body tables.
# These are nominal sizes derived from the body measure; makers vary, so try before you buy.
# Generated by tools/unitdata/make_clothing_tables.py.'''


def main():
    lines = HEADER.split('\n')
    groups = ['# Clothing size categories (type 2), in the order they are listed.',
              '# Generated by tools/unitdata/make_clothing_tables.py.']
    for name, systems, source in CATEGORIES:
        lines.append('#Begin %s' % name)
        lines.append('# Source: %s. Nominal sizes; makers vary.' % source)
        for system, sizes in systems.items():
            lines.append('%s %s' % (system, ' '.join(sizes)))
        lines.append('#End')
        groups.append('#Begin %s 2' % name)
        groups.append('#End')
    with open(os.path.join(DATA, 'clothingutf8.dat'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(lines) + '\n')
    with open(os.path.join(DATA, 'groupclothing.dat'), 'w', encoding='utf-8', newline='\n') as f:
        f.write('\n'.join(groups) + '\n')
    print('%d clothing categories' % len(CATEGORIES))


main()
