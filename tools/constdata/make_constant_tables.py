#!/usr/bin/env python3
"""Writes the constants list's files, resources/data/groupconst.dat and
resources/data/const.dat.

  tools/constdata/make_constant_tables.py ALLASCII.TXT [REPO_ROOT]

ALLASCII.TXT is NIST's table of the CODATA 2018 recommended values of the
fundamental physical constants, as published at
https://physics.nist.gov/cuu/Constants/Table/allascii.txt (columns: quantity,
value, uncertainty, unit). The mathematical constants are computed here with
mpmath (package python3-mpmath) to 105 significant digits, more than the
calculator's 336-bit numbers hold (about 101 digits), so that a constant from
the list is the number the engine's own pi, e or sqrt(2) gives. The area and
volume formulas are the textbook ones, written in the calculator's syntax.

File format: "#Begin NAME N" opens a section (N non-zero when it holds
sub-sections), "#End" closes it; a data line is "NAME VALUE_UNIT"; an
underscore reads as a blank. Names and values hold no blanks, tabs or
colons, and no line is longer than 255 bytes.
"""
import sys
from pathlib import Path

import mpmath

SOURCE = "CODATA 2018 recommended values, NIST, https://physics.nist.gov/cuu/Constants/Table/allascii.txt"

# Sub-groups of the physical constants, as NIST groups them, and the
# quantities each lists (names exactly as in the table).
PHYSICAL = [
    ("Universal", [
        "speed of light in vacuum", "vacuum mag. permeability", "vacuum electric permittivity",
        "Newtonian constant of gravitation",
        "Newtonian constant of gravitation over h-bar c", "Planck constant", "Planck constant in eV/Hz",
        "reduced Planck constant", "reduced Planck constant in eV s", "reduced Planck constant times c in MeV fm",
        "Planck mass", "Planck mass energy equivalent in GeV", "Planck temperature", "Planck length",
        "Planck time"]),
    ("Electromagnetic", [
        "elementary charge", "elementary charge over h-bar", "mag. flux quantum", "conductance quantum",
        "inverse of conductance quantum", "Josephson constant", "von Klitzing constant", "Bohr magneton",
        "Bohr magneton in eV/T", "Bohr magneton in Hz/T", "Bohr magneton in inverse meter per tesla",
        "Bohr magneton in K/T", "nuclear magneton", "nuclear magneton in eV/T", "nuclear magneton in MHz/T",
        "nuclear magneton in inverse meter per tesla", "nuclear magneton in K/T"]),
    ("Atomic_and_Nuclear", [
        "fine-structure constant", "inverse fine-structure constant", "Rydberg constant",
        "Rydberg constant times c in Hz", "Rydberg constant times hc in eV", "Rydberg constant times hc in J",
        "Bohr radius", "Hartree energy", "Hartree energy in eV", "quantum of circulation",
        "Fermi coupling constant", "weak mixing angle",
        "electron mass", "electron mass in u", "electron mass energy equivalent",
        "electron mass energy equivalent in MeV", "electron-proton mass ratio",
        "electron charge to mass quotient", "electron molar mass", "Compton wavelength",
        "reduced Compton wavelength", "classical electron radius", "Thomson cross section",
        "electron mag. mom.", "electron g factor", "electron gyromag. ratio",
        "muon mass", "muon mass energy equivalent in MeV", "muon Compton wavelength", "muon mag. mom.",
        "muon g factor", "tau mass", "tau energy equivalent", "tau Compton wavelength",
        "proton mass", "proton mass in u", "proton mass energy equivalent in MeV", "proton-electron mass ratio",
        "proton charge to mass quotient", "proton rms charge radius", "proton mag. mom.", "proton g factor",
        "proton gyromag. ratio", "proton Compton wavelength",
        "neutron mass", "neutron mass in u", "neutron mass energy equivalent in MeV",
        "neutron-proton mass ratio", "neutron mag. mom.", "neutron g factor", "neutron Compton wavelength",
        "deuteron mass", "deuteron mass energy equivalent in MeV", "deuteron rms charge radius",
        "deuteron mag. mom.", "triton mass", "triton mass energy equivalent in MeV", "helion mass",
        "helion mass energy equivalent in MeV", "alpha particle mass", "alpha particle mass in u",
        "alpha particle mass energy equivalent in MeV"]),
    ("Physico-Chemical", [
        "Avogadro constant", "Boltzmann constant", "Boltzmann constant in eV/K", "Boltzmann constant in Hz/K",
        "Boltzmann constant in inverse meter per kelvin", "Faraday constant", "molar gas constant",
        "molar mass constant", "molar mass of carbon-12", "atomic mass constant",
        "atomic mass constant energy equivalent in MeV", "unified atomic mass unit", "molar Planck constant",
        "molar volume of ideal gas (273.15 K, 100 kPa)", "molar volume of ideal gas (273.15 K, 101.325 kPa)",
        "Loschmidt constant (273.15 K, 100 kPa)", "Loschmidt constant (273.15 K, 101.325 kPa)",
        "Sackur-Tetrode constant (1 K, 100 kPa)", "Stefan-Boltzmann constant", "first radiation constant",
        "first radiation constant for spectral radiance", "second radiation constant",
        "Wien wavelength displacement law constant", "Wien frequency displacement law constant",
        "electron volt", "electron volt-hertz relationship", "electron volt-kelvin relationship",
        "atomic mass unit-electron volt relationship"]),
    ("Adopted_Values", [
        "standard acceleration of gravity", "standard atmosphere", "standard-state pressure",
        "conventional value of Josephson constant", "conventional value of von Klitzing constant",
        "molar mass of carbon-12"]),
]

MATH_DIGITS = 105
mpmath.mp.dps = MATH_DIGITS + 15


def digits(x):
    return mpmath.nstr(x, MATH_DIGITS, min_fixed=-4, max_fixed=MATH_DIGITS + 1, strip_zeros=False)


MATHEMATICAL = [
    ("pi", mpmath.pi), ("2pi", 2 * mpmath.pi), ("pi/2", mpmath.pi / 2), ("pi/4", mpmath.pi / 4),
    ("1/pi", 1 / mpmath.pi), ("square root of pi", mpmath.sqrt(mpmath.pi)), ("pi squared", mpmath.pi ** 2),
    ("Euler's number e", mpmath.e), ("1/e", 1 / mpmath.e), ("natural log of 2", mpmath.log(2)),
    ("natural log of 10", mpmath.log(10)), ("log10 of e", mpmath.log10(mpmath.e)),
    ("log2 of e", 1 / mpmath.log(2)), ("square root of 2", mpmath.sqrt(2)),
    ("square root of 3", mpmath.sqrt(3)), ("square root of 5", mpmath.sqrt(5)),
    ("cube root of 2", mpmath.cbrt(2)), ("golden ratio", (1 + mpmath.sqrt(5)) / 2),
    ("silver ratio", 1 + mpmath.sqrt(2)), ("Euler-Mascheroni constant", mpmath.euler),
    ("Catalan's constant", mpmath.catalan), ("Apery's constant zeta(3)", mpmath.zeta(3)),
    ("zeta(2) = pi^2/6", mpmath.zeta(2)), ("Khinchin's constant", mpmath.khinchin),
    ("Glaisher-Kinkelin constant", mpmath.glaisher), ("omega constant", mpmath.lambertw(1).real),
    ("Gauss's constant", 1 / mpmath.agm(1, mpmath.sqrt(2))), ("degree in radians", mpmath.pi / 180),
    ("radian in degrees", 180 / mpmath.pi),
]

# Formula texts in the calculator's syntax; their letters are entered as
# they stand.
AREA = [
    ("Square (side a)", "a^2"), ("Rectangle (sides a, b)", "a*b"), ("Parallelogram (base b, height h)", "b*h"),
    ("Triangle (base b, height h)", "b*h/2"), ("Triangle (sides a, b, angle C)", "a*b*sin(C)/2"),
    ("Trapezoid (sides a, c, height h)", "(a+c)*h/2"), ("Rhombus (diagonals p, q)", "p*q/2"),
    ("Circle (radius r)", "pi*r^2"), ("Circle (diameter d)", "pi*d^2/4"),
    ("Circular sector (radius r, angle t in rad)", "r^2*t/2"), ("Ellipse (semi-axes a, b)", "pi*a*b"),
    ("Annulus (radii R, r)", "pi*(R^2-r^2)"), ("Equilateral triangle (side a)", "sqrt(3)*a^2/4"),
    ("Regular hexagon (side a)", "3*sqrt(3)*a^2/2"), ("Sphere surface (radius r)", "4*pi*r^2"),
    ("Cylinder surface (radius r, height h)", "2*pi*r*(r+h)"),
]
VOLUME = [
    ("Cube (edge a)", "a^3"), ("Cuboid (edges a, b, c)", "a*b*c"), ("Prism (base area A, height h)", "A*h"),
    ("Pyramid (base area A, height h)", "A*h/3"), ("Sphere (radius r)", "4/3*pi*r^3"),
    ("Hemisphere (radius r)", "2/3*pi*r^3"), ("Cylinder (radius r, height h)", "pi*r^2*h"),
    ("Cone (radius r, height h)", "pi*r^2*h/3"),
    ("Frustum of a cone (radii R, r, height h)", "pi*h*(R^2+R*r+r^2)/3"),
    ("Ellipsoid (semi-axes a, b, c)", "4/3*pi*a*b*c"), ("Torus (radii R, r)", "2*pi^2*R*r^2"),
    ("Spherical cap (radius r, height h)", "pi*h^2*(3*r-h)/3"), ("Tetrahedron (edge a)", "a^3/(6*sqrt(2))"),
    ("Octahedron (edge a)", "sqrt(2)*a^3/3"),
]

GROUPS = [("Physical_Constants", 1), ("Mathematical_Constants", 0), ("Area_Formula", 0), ("Volume_Formula", 0)]


def word(text):
    text = text.replace(" ", "_")
    assert not any(c in text for c in " \t:"), text
    return text


def read_nist(path):
    table = {}
    for line in Path(path).read_text().splitlines():
        if len(line) < 85 or line.startswith(("Quantity", "-")):
            continue
        name = line[:60].strip()
        value = line[60:85].replace(" ", "").replace("...", "")
        unit = line[110:].strip() if len(line) > 110 else ""
        table[name] = (value, unit)
    return table


def main():
    allascii = sys.argv[1]
    root = Path(sys.argv[2]) if len(sys.argv) > 2 else Path(__file__).resolve().parents[2]
    nist = read_nist(allascii)
    head = ["# Constants list: sections \"#Begin NAME N\" ... \"#End\"; N is 1 for a section with",
            "# sub-sections; a data line is NAME VALUE_UNIT, an underscore reads as a blank.",
            "# Physical constants: " + SOURCE + ".",
            f"# Mathematical constants: computed with mpmath to {MATH_DIGITS} significant digits.",
            "# Generated by tools/constdata/make_constant_tables.py."]
    groups = head + [f"#Begin {name} {n}\n#End" for name, n in GROUPS]
    (root / "resources/data/groupconst.dat").write_text("\n".join(groups) + "\n")

    out = list(head)
    out.append("#Begin Physical_Constants 1")
    for sub, names in PHYSICAL:
        out.append(f"  #Begin {sub} 0")
        for name in names:
            value, unit = nist[name]
            out.append(f"    {word(name)}\t{word(value + (' ' + unit if unit else ''))}")
        out.append("  #End")
    out.append("#End")
    out.append("#Begin Mathematical_Constants 0")
    for name, x in MATHEMATICAL:
        out.append(f"  {word(name)}\t{digits(x)}")
    out.append("#End")
    for group, rows in (("Area_Formula", AREA), ("Volume_Formula", VOLUME)):
        out.append(f"#Begin {group} 0")
        for name, formula in rows:
            out.append(f"  {word(name)}\t{word(formula)}")
        out.append("#End")
    for line in out:
        assert len(line.encode()) <= 255, line
    (root / "resources/data/const.dat").write_text("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
