#!/usr/bin/env python3
"""Every example the user's documents give runs on the program, as a reader
would try it: README.md, docs/calculation-rules.md and docs/keyboard.md.

An example is a statement that something typed or tapped gives a value:
"<what is typed> = <number>", "... is <number>", "gives", "shows",
"becomes", "sums to", "have", "adds" before a number. The documents are
read afresh at each run and every such statement found in them must lie
inside the quoted text of a row of examples.tsv, or the run fails naming
it: an example written into a document without a row is a finding, as is
a row whose quote the document no longer holds (a rule changed in the
words and not in the table, or the other way round).

Each row is tried on the real program started headless (`--script`): the
page and mode the row's setup names are set up as a user sets them (the
module chosen from the menu's order, the input mode and angle picked on the
display's strip, the word and radix on the base page's toolbar, a data set
typed into the statistics editor), then the row's keys go in one key event
a character, and the dump of what the screen shows must hold the row's
value in the view the row names, exactly as the screen shows it (group
marks, the display's minus sign and its digits). The oracle is the
document itself: the row's value is the document's, written as the screen
writes it (a document rounds to fewer digits than the display shows; the
row says the display's digits, whose rounding is the document's number).

examples.tsv, one row a line, tab-separated (lines starting with # are
notes): the document, the quote (its words as the document has them, line
breaks read as blanks), the setup, the keys and the shown value, the view's
class. A setup of "-" marks a statement that is no example of a
calculation (a table's domain, a rule's algebra) and says why in the
value's column. Keys: characters are typed one key event each; [label]
taps the pad key with that label (a second or trigonometry face brought up
first); ⏎ is Return, ⇥ Tab, ⎋ Escape, ⌫ Backspace, ␣ a typed blank, and
‹NAME› a desktop key as a script names it (‹Ctrl+C›, ‹Ctrl+Tab›). In the
shown value \t stands for a tab (a schedule's columns).

Setups: "scientific" or "basic" with the input mode (STR, STD, RPN) and the
angle (RAD, GRAD) where they are not the first start's; "base WORD RADIX";
"statistics V1 V2 ..." (the data set); "finance FORM" (the form's key);
"solver"; "journey NAME", the screen tour's journey of that name (its
script, as `zorvex-screen-tour --scripts` writes it); a "+MODULE" word adds
a second module, which Ctrl+Tab reaches. The README's scripted run is
taken as the README writes it (its printf line's steps, its picture).

usage: doc_examples.py ZORVEX SCREEN-TOUR [--row N]...
"""
import concurrent.futures
import os
import plistlib
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "tests", "app"))
import calculator_pads  # noqa: E402

DOCUMENTS = ("README.md", "docs/calculation-rules.md", "docs/keyboard.md")
# A statement that something gives a number.
EXAMPLE = re.compile(r"(?:=|\bis|\bgives|\bgive|\bshows|\bbecomes|\bsums to|\bhave|\badds)\s+"
                     r"[(`]?[−-]?\d")
MODULE = {"scientific": 0, "base": 1, "solver": 2, "statistics": 3, "finance": 4, "converter": 6, "basic": 9}
MODE_ROW = {"STR": "STR - String", "STD": "STD - Standard", "RPN": "RPN"}
DEFAULT_MODE = {"basic": "STD", "scientific": "STR", "base": "STR"}
WORD_NAMES = {"8": "BYTE", "16": "WORD", "32": "DWORD", "64": "QWORD"}
RADIX_NAMES = {"16": "HEX", "10": "DEC", "8": "OCT", "2": "BIN"}
# The first start's reminder put away, as a user puts it away.
REMINDER = ["wait 1", "press Don't show this again", "wait 0.5"]
KEYS = {"⏎": "key Return", "⇥": "key Tab", "⎋": "key Escape", "⌫": "key Backspace"}


def flat(text):
    return re.sub(r"\s+", " ", text)


class Row:
    def __init__(self, number, cells):
        self.number = number
        self.doc, self.quote, self.setup, self.keys, self.shows, self.view = cells

    def name(self):
        return "row %d (%s: %s)" % (self.number, self.doc, self.quote)


def read_rows():
    rows = []
    with open(os.path.join(HERE, "examples.tsv"), encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            cells = line.split("\t")
            if len(cells) != 6:
                sys.exit("examples.tsv line %d: %d cells, not 6" % (number, len(cells)))
            rows.append(Row(number, cells))
    return rows


# ---------------------------------------------------------------- the documents


def unmatched_examples(rows):
    """Each example statement of the documents that no row's quote holds,
    and each row whose quote its document does not hold."""
    findings = []
    for doc in DOCUMENTS:
        with open(os.path.join(ROOT, doc), encoding="utf-8") as f:
            text = flat(f.read())
        spans = []
        for row in rows:
            if row.doc != doc:
                continue
            at = text.find(row.quote)
            if at < 0:
                findings.append("%s: the document no longer holds the quote" % row.name())
                continue
            while at >= 0:
                spans.append((at, at + len(row.quote)))
                at = text.find(row.quote, at + 1)
        for m in EXAMPLE.finditer(text):
            if not any(a <= m.start() and m.end() <= b for a, b in spans):
                findings.append("%s: an example with no row: ...%s..." %
                                (doc, text[max(0, m.start() - 50):m.end() + 20]))
    return findings


# ---------------------------------------------------------------- the program


def environment(home):
    return dict(os.environ, ZORVEX_HOME=home, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")


def choose_modules(home, modules):
    """The menu's order with only these modules on: the start shows the
    first, as after a user switched the others off."""
    folder = os.path.join(home, "Library", "AppData")
    os.makedirs(folder, exist_ok=True)
    order = list(modules) + [i for i in (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13) if i not in modules]
    items = [{"id": i, "states": i in modules} for i in order]
    items += [{"id": i, "states": True} for i in (109, 101, 107, 200, 104, 102)]
    with open(os.path.join(folder, "menuOptions.dat"), "wb") as f:
        plistlib.dump(items, f)


def key_steps(page, keys):
    """Script lines for a row's keys: one key event a character."""
    out = []
    i = 0
    while i < len(keys):
        c = keys[i]
        if c == "[":
            end = keys.index("]", i)
            out += calculator_pads.press_steps(page, keys[i + 1:end]) + ["wait 0.3"]
            i = end + 1
            continue
        if c == "‹":
            end = keys.index("›", i)
            out += ["key " + keys[i + 1:end], "wait 0.3"]
            i = end + 1
            continue
        if c in KEYS:
            out.append(KEYS[c])
        elif c == "␣":
            out.append("type  ")
        else:
            out.append("type " + c)
        i += 1
    return out


def journey_steps(tour, name, folder):
    """The screen tour's journey of this name, as the script it writes."""
    out = os.path.join(folder, "journey")
    done = subprocess.run([tour, "--scripts", out, "--journey", name], stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, timeout=600)
    scripts = [f for f in os.listdir(out) if f.endswith(".zs")] if os.path.isdir(out) else []
    if done.returncode != 0 or len(scripts) != 1:
        raise RuntimeError("the tour wrote no script for %s: %s" % (name, done.stderr.decode(errors="replace")[-400:]))
    with open(os.path.join(out, scripts[0]), encoding="utf-8") as f:
        return [line.rstrip("\n") for line in f if line.strip() and not line.startswith("#")]


def setup_steps(setup, tour, folder):
    """The modules a first start shows, its steps that bring up the row's
    page and mode, and the steps that clear it between two rows."""
    words = [w for w in setup.split() if not w.startswith("+")]
    extra = [MODULE[w[1:]] for w in setup.split() if w.startswith("+")]
    page = words[0]
    if page == "journey":
        steps = journey_steps(tour, " ".join(words[1:]), folder)
        return "journey", [], REMINDER + steps, ["key Escape", "wait 0.3"]
    lines = list(REMINDER)
    clear = ["key Escape", "key Escape", "wait 0.2"]
    if page in ("scientific", "basic"):
        mode = next((w for w in words[1:] if w in MODE_ROW), DEFAULT_MODE[page])
        if mode != DEFAULT_MODE[page]:
            lines += ["press " + DEFAULT_MODE[page], "wait 0.5", "press " + MODE_ROW[mode], "wait 0.5"]
        angle = next((w for w in words[1:] if w in ("RAD", "GRAD")), None)
        if angle:
            lines += ["press DEG", "wait 0.5", "press " + angle, "wait 0.5"]
    elif page == "base":
        word, radix = words[1], words[2]
        if word != "32":
            lines += ["press DWORD", "wait 0.3", "press " + WORD_NAMES[word], "wait 0.3"]
        if radix != "10":
            lines += ["press DEC", "wait 0.3", "press " + RADIX_NAMES[radix], "wait 0.3"]
    elif page == "statistics":
        # The data set typed into the editor, parted by blanks, as a user
        # types it; Escape leaves the editor.
        values = " ".join(words[1:])
        lines += ["press DATA", "wait 1"] + ["type " + c if c != " " else "type  " for c in values + " "]
        lines += ["key Escape", "wait 1"]
    elif page == "finance":
        lines += ["press " + words[1], "wait 1"]
        clear = []
    elif page == "solver":
        clear = ["key Escape", "wait 0.2"]
    return page, [MODULE[page]] + extra, lines, clear


def shown_values(dump, view):
    """Every text the dump gives the views of this class: labels and values."""
    out = []
    for line in dump.splitlines():
        stripped = line.strip()
        if not stripped.startswith(view + " (") or ") hidden" in stripped:
            continue
        out += re.findall(r'"((?:[^"\\]|\\.)*)"', stripped)
    return out


def run_script(program, home, lines):
    script = os.path.join(home, "examples.zs")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")
    return subprocess.run([program, "--headless", "--script", script], env=environment(home), cwd=home,
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=600)


def run_group(program, tour, setup, rows):
    findings = []
    with tempfile.TemporaryDirectory() as home:
        try:
            page, modules, lines, clear = setup_steps(setup, tour, home)
        except RuntimeError as e:
            return ["%s: %s" % (setup, e)]
        if modules:
            choose_modules(home, modules)
        dumps = []
        for n, row in enumerate(rows):
            dump = os.path.join(home, "row%d.txt" % n)
            dumps.append(dump)
            lines += clear + key_steps(page, row.keys) + ["wait 0.5", "layout", "dump " + dump]
        done = run_script(program, home, lines)
        if done.returncode != 0:
            return ["%s: the run stopped: %s" % (setup, done.stderr.decode(errors="replace")[-800:])]
        for row, dump in zip(rows, dumps):
            with open(dump, encoding="utf-8") as f:
                values = shown_values(f.read(), row.view)
            shows = row.shows.replace("\\t", "\t")
            if row.shows == "?":
                print("%s: %s" % (row.name(), values))
            elif shows not in values:
                findings.append("%s: %s shows %s, not %r" % (row.name(), row.view, values, shows))
    return findings


def readme_script(program):
    """The README's scripted run, its steps as its printf line writes them:
    the run ends well and leaves the picture it names."""
    with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
        text = f.read()
    m = re.search(r"printf '([^']*)' > (\S+)\n\s*ZORVEX_HOME=\$\(mktemp -d\) build/app/Classes/zorvex --script \2",
                  text)
    if not m:
        return ["README.md: the scripted run's example is not where the check reads it"]
    lines = m.group(1).replace("\\n", "\n").splitlines()
    pictures = [l.split()[1] for l in lines if l.startswith("snapshot ")]
    with tempfile.TemporaryDirectory() as home:
        done = run_script(program, home, lines)
        if done.returncode != 0:
            return ["README.md: the scripted run stopped: " + done.stderr.decode(errors="replace")[-400:]]
        missing = [p for p in pictures if not os.path.exists(os.path.join(home, p))]
        return ["README.md: the scripted run left no %s" % p for p in missing]


def main():
    args = sys.argv[1:]
    if len(args) < 2:
        sys.exit(__doc__)
    program, tour = args[0], args[1]
    only = {int(args[i + 1]) for i, a in enumerate(args) if a == "--row"}
    rows = read_rows()
    findings = [] if only else unmatched_examples(rows) + readme_script(program)
    groups = {}
    for row in rows:
        if row.setup != "-" and (not only or row.number in only):
            groups.setdefault(row.setup, []).append(row)
    # The starts are independent (a home each): two at a time.
    with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
        for found in pool.map(lambda item: run_group(program, tour, *item), groups.items()):
            findings += found
    tried = sum(len(g) for g in groups.values())
    print("%d examples tried in %d starts, %d rows that are no calculation" %
          (tried, len(groups), sum(1 for r in rows if r.setup == "-")))
    for f in findings:
        print("FINDING " + f)
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
