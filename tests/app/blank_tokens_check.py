#!/usr/bin/python3
"""Blanks between the tokens of a line mean nothing: every expression of the
project's own tables and of peer data, typed again with blanks between its
tokens (never inside a number or a name), shows what it shows without them.

  blank_tokens_check.py generate sample|all
      prints one case a line, "PAGE<TAB>BRANCHES<TAB>TEXT<TAB>BLANKED", after
      a line "DATA<TAB>VALUES": PAGE "sci" or "stat" (the statistics page
      holding that data set), in DEG unless it names RAD or GRAD; TEXT as its table writes it, BLANKED the same tokens
      with blanks between them (one blank between every two tokens, or from
      a fixed seed none to three at each place, and before and after).
      "sample" takes three lines of each source.
  blank_tokens_check.py check
      reads "PAGE<TAB>BRANCHES<TAB>TEXT<TAB>BLANKED<TAB>SHOWN<TAB>SHOWN
      BLANKED" lines and prints one line per pair that differs, the count of
      each branch and "checked N disagreed D"; exits 1 when any differed or
      a source gave no case.
  blank_tokens_check.py calculator CALC
      every case through the engine's harness CALC (zorvex-calc, which reads
      a line as the pages do), at 20 digits; the report as "check" prints it.

The sources: the function table (function_table_check.py: every function
inside, at and outside its domain), the percent forms (percent_forms_check.py),
the huge angles and numbers near the largest (engine_edges_check.py), the
loans and investments of rate, nper and IRR (tests/engine/finance_rates_check.py)
and Boost.Math's gamma and Poisson tables (tests/engine/data, peer data),
written as boost_math_tables_check.py has the harness read them. A line
whose value is drawn at random (ran) and a line after a Return are left out.

The tokens, read here without the calculator's reader: a number (digits
with a point, and an exponent E or e with its sign and digits right after
them), a name (a run of letters; atan2 with its digit), "[ans]", the percent
change sign with its %, a root or calculus sign with its bracket (its key
puts in both), and every other character alone. Blanks already in a line
stay.
"""
import os
import random
import re
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "engine"))

import checker_report  # noqa: E402
import engine_edges_check  # noqa: E402
import finance_rates_check  # noqa: E402
import function_table_check  # noqa: E402
import percent_forms_check  # noqa: E402

SOURCES = ("function table", "percent forms", "engine edges", "finance rates", "peer tables")
BRANCHES = SOURCES + ("one blank", "random blanks")

TOKEN = re.compile(r"(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?|atan2|[A-Za-z]+|\[ans\]|\u2206%"
                   r"|[\u221a\u222b\u03b4\u0192\u220f\u2211]\(| +|.", re.S)

BOOST_DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "engine", "data",
                          "boost_math_gamma_data.txt")


def tokens(text):
    return [t for t in TOKEN.findall(text)]


def blanked(text, rng):
    """The tokens with blanks between them: one each, or (rng) none to three
    at each place."""
    parts = tokens(text)
    if rng is None:
        return " ".join(p for p in parts if p.strip())
    out = " " * rng.randint(0, 2)
    for k, part in enumerate(parts):
        out += part
        if k + 1 < len(parts):
            out += " " * rng.randint(0, 3)
    return out + " " * rng.randint(0, 2)


def boost_lines():
    """The lines boost_math_tables_check.py has the harness read."""
    out = []
    with open(BOOST_DATA, encoding="utf-8") as f:
        for row in f:
            row = row.strip()
            if not row or row.startswith("#"):
                continue
            fields = row.split()
            if fields[0] == "gamma" and len(fields) >= 3:
                out += ["(%s-1)!" % fields[1], "GammaPDF(1;%s;1)" % fields[1]]
            elif fields[0] == "poisson" and len(fields) >= 4:
                out.append("PoissonPDF(%s;%s)" % (fields[1], fields[2]))
    return out


def sources():
    """(source, page, angle, text) of every table, in a fixed order."""
    out = []
    for cases in function_table_check.TABLE.values():
        for page, _, text, _ in cases:
            if "\n" not in text and "ran(" not in text:
                out.append(("function table", page, "DEG", text))
    for _, text, _ in percent_forms_check.cases():
        out.append(("percent forms", "sci", "DEG", text))
    for made in engine_edges_check.generate(20261213, 40, "angles,overflow"):
        angle, _, text = made.split("\t")
        out.append(("engine edges", "sci", angle, text))
    for text, _ in finance_rates_check.cases(20261213, 30):
        out.append(("finance rates", "sci", "DEG", text))
    for text in boost_lines():
        out.append(("peer tables", "sci", "DEG", text))
    return out


def generate(which):
    """Each line twice, with one blank and with random blanks; "sample":
    three lines of each source, spread over it, one way each in turn."""
    rng = random.Random(20261213)
    made = sources()
    out = []
    for source in SOURCES:
        lines = [m for m in made if m[0] == source]
        if which == "sample":
            lines = [lines[k * len(lines) // 3] for k in range(3)]
        for k, (_, page, angle, text) in enumerate(lines):
            ways = (("one blank", None), ("random blanks", rng))
            if which == "sample":
                ways = ways[k % 2:k % 2 + 1]
            for kind, way in ways:
                head = page if angle == "DEG" else page + " " + angle
                out.append("%s\t%s,%s\t%s\t%s" % (head, source, kind, text, blanked(text, way)))
    return out


def check(lines):
    counts = {}
    checked = disagreed = 0
    for line in lines:
        if not line.strip():
            continue
        head, branches, text, spaced, shown, shown_spaced = line.rstrip("\n").split("\t")
        for b in branches.split(","):
            counts[b] = counts.get(b, 0) + 1
        checked += 1
        if shown != shown_spaced or not shown:
            disagreed += 1
            print("disagree: [%s] shows %r, [%s] %r" % (text, shown, spaced, shown_spaced))
    return checker_report.close(counts, BRANCHES, checked, disagreed)


def calculator(calc):
    import subprocess
    made = [m.split("\t") for m in generate("all")]
    data = ";".join(str(x) for x in function_table_check.DATA)
    angles = {"DEG": "deg", "RAD": "rad", "GRAD": "grad"}
    lines = []
    for head in sorted({m[0] for m in made}):
        group = [m for m in made if m[0] == head]
        angle = head.split(" ")[1] if " " in head else "DEG"
        texts = [t for m in group for t in (m[2], m[3])]
        run = subprocess.run([calc, "--angle", angles[angle], "--digits", "20", "--list", data],
                             input="\n".join(texts) + "\n", capture_output=True, text=True)
        shown = run.stdout.splitlines()
        if len(shown) != len(texts):
            print("the calculator printed %d lines for %d texts" % (len(shown), len(texts)))
            return False
        for k, m in enumerate(group):
            lines.append("\t".join(m + [shown[2 * k], shown[2 * k + 1]]))
    return check(lines)


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "generate" and sys.argv[2] in ("sample", "all"):
        print("DATA\t%s" % " ".join(str(x) for x in function_table_check.DATA))
        for line in generate(sys.argv[2]):
            print(line)
        return 0
    if len(sys.argv) == 2 and sys.argv[1] == "check":
        return 0 if check(sys.stdin) else 1
    if len(sys.argv) == 3 and sys.argv[1] == "calculator":
        return 0 if calculator(sys.argv[2]) else 1
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
