#!/usr/bin/env python3
"""Writes the German names of the world clock's cities and of their regions.

    tools/citytable/german_city_names.py [cities.txt] [out]

Reads the city list (tools/citytable/cities.txt) and CLDR's time zone
exemplar cities (Debian package unicode-cldr-core: common/main/en.xml and
common/main/de.xml, the <timeZoneNames> <zone><exemplarCity> entries). A city
whose English name is the English exemplar city of a zone takes that zone's
German exemplar city. Cities CLDR has no zone for take the German name from
the hand-written list below, which holds only names that differ in German
(as the Duden and the German Foreign Office's list of place names write
them). Only names that differ from the English are written; the program
shows the English name for every other city.

A city key's region ("Russia - Moscow - Moscow": Moscow) takes its German
name from CLDR's subdivision names (common/subdivisions/en.xml and de.xml),
matched by the region's English name within the city's country (the
country of the city's zone in tzdata's zone.tab, accents aside); it is
written as "Country - Region<TAB>German region name".

The output (resources/timeZoneCities_de.txt by default) holds one
"city key<TAB>German city name" a line, sorted by key.
"""
import pathlib
import sys
import unicodedata
import xml.etree.ElementTree as ET

CLDR = pathlib.Path("/usr/share/unicode/cldr/common/main")
SUBDIVISIONS = pathlib.Path("/usr/share/unicode/cldr/common/subdivisions")
ZONE_TAB = pathlib.Path("/usr/share/zoneinfo/zone.tab")
ROOT = pathlib.Path(__file__).resolve().parents[2]

# Cities CLDR names no zone after, whose German name differs (by hand).
HAND = {
    "Beijing": "Peking",
    "Brasilia": "Brasília",
    "Cape Town": "Kapstadt",
    "Easter Island": "Osterinsel",
    "Guatemala City": "Guatemala-Stadt",
    "Ho Chi Minh City": "Ho-Chi-Minh-Stadt",
    "Kuwait City": "Kuwait-Stadt",
    "Male": "Malé",
    "Milan": "Mailand",
    "Munich": "München",
    "New Delhi": "Neu-Delhi",
    "Panama City": "Panama-Stadt",
    "Petropavlovsk-Kamchatsky": "Petropawlowsk-Kamtschatski",
    "Quebec City": "Québec",
    "Saint Petersburg": "Sankt Petersburg",
    "San Jose": "San José",
    "Sao Tome": "São Tomé",
    "Asuncion": "Asunción",
    "Vatican City": "Vatikanstadt",
    "Yaounde": "Jaunde",
}


def exemplar_cities(language):
    """Zone id -> exemplar city, as CLDR's file for `language` lists them."""
    cities = {}
    for zone in ET.parse(CLDR / f"{language}.xml").iter("zone"):
        city = zone.find("exemplarCity")
        if city is not None and city.get("alt") is None and city.text:
            # CLDR marks where a long name may break; the name is read whole.
            cities[zone.get("type")] = city.text.replace("\u00ad", "")
    return cities


def plain(name):
    """The name without accents, for matching ("Sao Paulo", "São Paulo")."""
    return "".join(c for c in unicodedata.normalize("NFD", name) if not unicodedata.combining(c)).casefold()


def subdivision_names(language):
    """Subdivision code ("rumow") -> name, as CLDR's file for `language` lists them."""
    names = {}
    for item in ET.parse(SUBDIVISIONS / f"{language}.xml").iter("subdivision"):
        if item.get("alt") is None and item.text:
            names[item.get("type")] = item.text
    return names


def zone_countries():
    """Zone id -> ISO country code, lower case, from tzdata's zone.tab."""
    countries = {}
    for line in ZONE_TAB.read_text(encoding="utf-8").splitlines():
        if line and not line.startswith("#"):
            fields = line.split("\t")
            countries[fields[2]] = fields[0].lower()
    return countries


def region_names(keys_and_zones):
    """"Country - Region" -> German region name, where CLDR names the region
    in the city's country and the German name differs."""
    english, german, countries = subdivision_names("en"), subdivision_names("de"), zone_countries()
    out, unmatched = {}, set()
    for key, zone in keys_and_zones:
        parts = key.split(" - ")
        if len(parts) != 3:
            continue
        region_key = f"{parts[0]} - {parts[1]}"
        country = countries.get(zone)
        codes = [code for code, name in english.items()
                 if country and code.startswith(country) and plain(name) == plain(parts[1])]
        if not codes or codes[0] not in german:
            unmatched.add(region_key)
            continue
        if german[codes[0]] != parts[1]:
            out[region_key] = german[codes[0]]
    return out, unmatched


def main():
    cities_file = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "tools/citytable/cities.txt"
    out = pathlib.Path(sys.argv[2]) if len(sys.argv) > 2 else ROOT / "resources/timeZoneCities_de.txt"
    english, german = exemplar_cities("en"), exemplar_cities("de")
    # English exemplar city -> German, over every zone CLDR names (a zone
    # English leaves unlisted is named after its id).
    by_english = {}
    for zone, name in german.items():
        by_english.setdefault(english.get(zone, zone.split("/")[-1].replace("_", " ")), name)
    names, from_cldr, by_hand = {}, 0, 0
    keys_and_zones = []
    for line in cities_file.read_text(encoding="utf-8").splitlines():
        if not line.strip() or line.startswith("#"):
            continue
        key, _zone = line.split("\t")
        keys_and_zones.append((key, _zone))
        city = key.split(" - ")[-1]
        if city in by_english:
            german_name = by_english[city]
            from_cldr += 1
        elif city in HAND:
            german_name = HAND[city]
            by_hand += 1
        else:
            continue
        if german_name != city:
            names[key] = german_name
    regions, unmatched = region_names(keys_and_zones)
    unused = sorted(set(HAND) - {k.split(" - ")[-1] for k in names})
    if unused:
        sys.exit(f"hand-written names no city uses: {unused}")
    header = (
        "# The world clock's cities in German, where the German name differs:\n"
        "# \"city key<TAB>German city name\", one a line; and their regions:\n"
        "# \"Country - Region<TAB>German region name\".\n"
        "# Generated by tools/citytable/german_city_names.py from tools/citytable/cities.txt and\n"
        "# CLDR (Unicode Common Locale Data Repository, Debian package unicode-cldr-core,\n"
        "# common/main/en.xml and de.xml, timeZoneNames exemplarCity); cities CLDR names no\n"
        "# zone after are written by hand in that script; regions from CLDR's\n"
        "# common/subdivisions/en.xml and de.xml, each in its city's country (tzdata zone.tab).\n"
        "# Do not edit: run the script.\n")
    body = "".join(f"{key}\t{names[key]}\n" for key in sorted(names))
    body += "".join(f"{key}\t{regions[key]}\n" for key in sorted(regions))
    out.write_text(header + body, encoding="utf-8")
    print(f"{len(names)} German names ({from_cldr} cities matched in CLDR, {by_hand} by hand), "
          f"{len(regions)} German region names ({len(unmatched)} regions CLDR does not name) -> {out}")


if __name__ == "__main__":
    main()
