#!/usr/bin/env python3
"""What the user changes on any screen outlives a crash, a language change and
a number-format change. The screen tour writes each of its journeys as a
headless script (`zorvex-screen-tour --scripts`); for each journey this test
reaches the screen in a real process, changes what the screen's dump shows a
user can change there, and takes the changes round:

- crash: the changes, a dump, SIGKILL; started again on the same home, the
  journey again, a dump. Its control is the same with a quit instead of the
  kill: the two second starts must show the same.
- format: in that second start, the screen left, USA -> Europa -> France
  -> USA on the settings page by taps, the journey again, a dump; its
  control (the quit's home) takes the same taps choosing USA each time.
  Both must show the same.
- language: as format, after it, with English -> German -> English.

Four starts a journey: the trips follow each other in the second starts,
so a difference the crash trip finds shows again in the trips after it.

On a calculator's display the result is asked for ("=") before the second
start's last dump, so a result is recomputed from what was kept and compared
with the control's. A page a start shows again by itself (the tour's
"comesback" trait: the module and its mode are kept, and the journey's
steps would switch the mode back) is not taken again: its result is asked
for at the second start, and the rounds must keep it on the page.
What the changes are comes from the dump the tour wrote at the journey's end
(see changes()); a panel that takes its values by OK has its OK tapped after
them. A journey whose screen offers none is listed, not tested. A journey that
cannot be taken again after its changes (they led where it does not start
from) is listed as unreplayable when its control cannot take it either.

usage: every_screen_round_trip.py ZORVEX SCREEN-TOUR [--all] [--journey NAME]... [--trips crash,language,format]
                                  [--jobs N] [--sample N] [--seed S]

Without --all the journeys named run, and a fixed sample of the others
(chosen from the tour's list by the seed) when --sample is given or none is
named: the CTest entry. --all runs every journey (tools/round-trips/
every-screen runs that before a change is handed in).
"""
import collections
import concurrent.futures
import os
import plistlib
import random
import re
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from crash_round_trip import DATE, run_to_end, shown, start_and_kill  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import nowhere_addresses  # noqa: E402

WINDOW = (320, 480)
# Every module and the menu's items switched on, as the tour's home has them.
ORDER = (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 109, 101, 107, 200, 104, 102)

# What a user changes, by the class the dump names, in the order they are
# made: typed fields first, then switches, choices and wheels, and a row last
# (a row often opens another screen).
FIELDS = ("UITextBox", "ui::TextField", "ui::TextView::TextContent", "UIxTextView",
          "services::MailComposeViewController::Field", "ui::(anonymous namespace)::SearchField")
DISPLAYS = ("UILEDExpressionView", "UILEDStandardView", "MyLedViewLite")
SWITCHES = ("ui::Switch",)
CHOICES = ("ui::SegmentedControl",)
WHEELS = ("ui::PickerView::Wheel",)
# Picture buttons that stand for one of a few choices and say which is in
# force (the TVM form's payments at the beginning or the end of a period).
PICKS = ("PeriodChoiceButton",)
# A list row's delete button (a system's rows on the equation solver).
DELETES = ("(anonymous namespace)::RowDeleteButton",)
# The button of a panel that takes what was set on it (the tip's tax
# dialog keeps its rate and its switch only by OK): tapped after the other
# changes, as a user who wants them kept does.
CONFIRMS = (("ui::Button", '"OK"'),)
ROWS = ("ui::TableViewCell", "UCTableViewCell")
# Lists that scroll their content: a child's place is in the content, which
# starts at the top, except a pager's, which shows the child it is turned to.
SCROLLERS = ("ScrollView",)

LINE = re.compile(r"^( *)(\S.*?) \((-?[\d.]+) (-?[\d.]+) (-?[\d.]+) (-?[\d.]+)\)( hidden)?(.*)$")

LEAVE = ["key Escape", "wait 1"] * 4
MENU = ["press \u2630", "wait 1"]


def settings_page(title):
    return MENU + [f"press {title}", "wait 1"]


# By taps on the settings page, as a user switches (the language row is
# scrolled into sight and named by the language in force, in its own words).
# The language picked, its list (which stays open) is closed and the
# settings list scrolled back to its top before it is left: it comes back
# scrolled as it was left, and the journeys start from its top. As many
# Escapes in all as LEAVE has.
DOWN, UP = ["drag 160 400 160 60 0.5", "wait 1"], ["drag 160 100 160 460 0.5", "wait 1"] * 2
BACK_TO_TOP = LEAVE[:2] + UP + LEAVE[2:]
# The number format's choice on the settings page: Europa, USA, France.
EUROPA, USA, FRANCE = "tap 132 429", "tap 195 429", "tap 258 429"


# The switch rounds and the same taps that switch nothing (the control's).
LANGUAGE = (settings_page("Settings") + DOWN + ["press English", "wait 1", "press Deutsch", "wait 1"] + BACK_TO_TOP +
            settings_page("Einstellungen") + DOWN + ["press Deutsch", "wait 1", "press English", "wait 1"] +
            BACK_TO_TOP)
# The same taps with nothing chosen where the round chooses a language: the
# settings page opened, scrolled and left alike, the language list opened
# and closed, the language never set (choosing the language in force again
# reloads it, and would take what a reload loses from the control too).
SAME_LANGUAGE = (settings_page("Settings") + DOWN + ["press English", "wait 1", "wait 1"] + BACK_TO_TOP) * 2
FORMAT = settings_page("Settings") + [EUROPA, "wait 0.5", FRANCE, "wait 0.5", USA, "wait 0.5"] + LEAVE
SAME_FORMAT = settings_page("Settings") + [USA, "wait 0.5", USA, "wait 0.5", USA, "wait 0.5"] + LEAVE
ROUNDS = {"language": (LANGUAGE, SAME_LANGUAGE), "format": (FORMAT, SAME_FORMAT)}

# A page a start shows again by itself is left for a round as a user leaves
# a page to come back to it: to the next module and back (the menu's key
# on the page itself is a key of its pad, which may act on what it shows).
NEXT_PAGE, PAGE_BEFORE = ["key Ctrl+Tab", "wait 1"], ["key Ctrl+Shift+Tab", "wait 1"]


def shows(x, y, w, h):
    """Whether a rectangle of the window's points has area on the window."""
    return w > 0 and h > 0 and x < WINDOW[0] and y < WINDOW[1] and x + w > 0 and y + h > 0


def views(dump):
    """The dump's shown views in the front layer (the window's last shown
    child) with their place in the window: (class, x, y, w, h, rest)."""
    out, stack = [], []  # stack: (depth, x, y, w, class, hidden)
    top = []
    for line in dump.splitlines():
        m = LINE.match(line)
        if not m:
            continue
        depth = len(m.group(1)) // 2
        cls = m.group(2)
        x, y, w, h = (float(m.group(i)) for i in range(3, 7))
        hidden = bool(m.group(7))
        while stack and stack[-1][0] >= depth:
            stack.pop()
        parent = stack[-1] if stack else None
        px, py = (parent[1], parent[2]) if parent else (0.0, 0.0)
        if parent and any(s in parent[4] for s in SCROLLERS) and parent[3] > 0:
            # A pager shows the child it is turned to.
            px -= (x // parent[3]) * parent[3]
        ax, ay = px + x, py + y
        hidden = hidden or (parent is not None and parent[5])
        stack.append((depth, ax, ay, w, cls, hidden))
        if depth == 1:
            top.append([])
            top[-1].append((cls, ax, ay, w, h, m.group(8), hidden))
        elif depth > 1 and top:
            top[-1].append((cls, ax, ay, w, h, m.group(8), hidden))
    # A layer of no area on the window (a panel kept below its edge until
    # it slides in) shows nothing and is in front of nothing.
    layers = [layer for layer in top if not layer[0][6] and shows(*layer[0][1:5])]
    front = layers[-1] if layers else []
    for cls, x, y, w, h, rest, hidden in front:
        cx, cy = x + w / 2, y + h / 2
        if hidden or w <= 0 or h <= 0 or not (0 < cx < WINDOW[0] and 20 < cy < WINDOW[1]):
            continue
        out.append((cls, x, y, w, h, rest))
    return out


def fmt(v):
    return f"{v:.1f}".rstrip("0").rstrip(".")


def changes(dump):
    """The changes a user can make on the screen, as (kind, script lines)."""
    shown_views = views(dump)
    made = []
    keys = {rest.split('"')[1] for cls, x, y, w, h, rest in shown_views if cls == "ZRKeyboardNormalKey" and '"' in rest}
    if any(cls in DISPLAYS for cls, *_ in shown_views):
        # Typed on the desktop keyboard, one key a character; then copied
        # and pasted back, and added to memory where the pad has M+.
        made.append(("display", ["type 12.5+3", "wait 0.5", "key Ctrl+A", "key Ctrl+C", "key End", "key Ctrl+V",
                                 "wait 0.5"] + (["press M+", "wait 0.5"] if "M+" in keys else [])))
    fields = [v for v in shown_views if v[0] in FIELDS]
    for i, (cls, x, y, w, h, rest) in enumerate(fields):
        lines = [f"tap {fmt(x + w / 2)} {fmt(y + h / 2)}", "wait 0.5", "type 47", "wait 0.5"]
        if i == 0 and len(fields) > 1:
            # Copied and pasted into the next field, as the graph's inputs take it.
            lines += ["key Ctrl+A", "key Ctrl+C", "key Tab", "key Ctrl+V", "wait 0.5"]
        made.append(("field", lines))
    for cls, x, y, w, h, rest in shown_views:
        if cls in SWITCHES:
            made.append(("switch", [f"tap {fmt(x + w / 2)} {fmt(y + h / 2)}", "wait 0.5"]))
        elif cls in CHOICES and "Europa" not in rest:
            # (The number format is the format round trip's to change.)
            # The last choice (a fresh control stands on an earlier one).
            made.append(("choice", [f"tap {fmt(x + w * 5 / 6)} {fmt(y + h / 2)}", "wait 0.5"]))
        elif cls in WHEELS:
            made.append(("wheel", [f"drag {fmt(x + w / 2)} {fmt(y + h / 2)} {fmt(x + w / 2)} {fmt(y + h / 2 - 45)} 0.5",
                                   "wait 1.5"]))
        elif cls in PICKS and '= "selected"' not in rest:
            # The choice not in force (a start's own would change nothing).
            made.append(("pick", [f"tap {fmt(x + w / 2)} {fmt(y + h / 2)}", "wait 0.5"]))
    # The last row deleted (the one typed into, with what was typed).
    deletes = [v for v in shown_views if v[0] in DELETES]
    if len(deletes) > 1:
        cls, x, y, w, h, rest = max(deletes, key=lambda v: v[2])
        made.append(("delete", [f"tap {fmt(x + w / 2)} {fmt(y + h / 2)}", "wait 0.5"]))
    for cls, x, y, w, h, rest in shown_views:
        if (cls, rest.strip()) in CONFIRMS:
            made.append(("confirm", [f"tap {fmt(x + w / 2)} {fmt(y + h / 2)}", "wait 0.5"]))
    rows = [v for v in shown_views if v[0] in ROWS]
    if rows:
        cls, x, y, w, h, rest = rows[min(1, len(rows) - 1)]
        made.append(("row", [f"tap {fmt(x + 12)} {fmt(y + h / 2)}", "wait 1"]))
    return made


def write_home(home):
    appdata = os.path.join(home, "Library", "AppData")
    prefs = os.path.join(home, "Library", "Preferences")
    os.makedirs(appdata)
    os.makedirs(prefs)
    with open(os.path.join(appdata, "menuOptions.dat"), "wb") as f:
        plistlib.dump([{"id": i, "states": True} for i in ORDER], f)
    # The first start's reminder put away, as the tour's home has it.
    with open(os.path.join(prefs, "zorvex.plist"), "wb") as f:
        plistlib.dump({"ZorvexModuleReminder_DontShowAgain": True}, f)


# Each dump follows a frame drawn ("layout"), as a window draws one between
# events: a list holds the rows it shows only then.
def script(folder, name, lines):
    path = os.path.join(folder, name + ".zs")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
    return path


class Journey:
    def __init__(self, folder, file, traits):
        self.file = file
        self.name = open(os.path.join(folder, file), encoding="utf-8").readline()[2:].strip()
        self.steps = [l for l in open(os.path.join(folder, file), encoding="utf-8").read().splitlines()
                      if l and not l.startswith("#")]
        self.traits = traits
        self.dump = open(os.path.join(folder, file + ".txt"), encoding="utf-8").read()
        self.changes = changes(self.dump)
        self.display = any(kind == "display" for kind, _ in self.changes)
        self.comes_back = "comesback" in traits

    def change_lines(self):
        return [line for _, lines in self.changes for line in lines]

    def again(self):
        """The steps that bring the screen back in a start on a home that
        kept it: the journey's, or none for a page a start shows again by
        itself (its steps switch a mode to and fro)."""
        return ["wait 1.3"] if self.comes_back else self.steps

    def leave(self):
        if self.comes_back:
            return NEXT_PAGE
        return [] if "page" in self.traits else LEAVE

    def back(self):
        """The steps back to the screen after a round."""
        return PAGE_BEFORE if self.comes_back else self.steps

    def ask_result(self):
        return ["key Return", "wait 1"] if self.display else []

    def mask(self):
        # A running clock moves the date page's figures between two starts.
        return DATE if self.name.startswith("Date and time") else None


def compare(a_path, b_path, journey, what):
    """The lines one dump shows and the other does not. A list lays its rows
    out in the order it reuses them: the lines are compared as a whole, not
    place by place."""
    a = collections.Counter(shown(open(a_path, encoding="utf-8").read(), journey.mask()))
    b = collections.Counter(shown(open(b_path, encoding="utf-8").read(), journey.mask()))
    if a == b:
        return None
    only_a, only_b = sorted((a - b).elements()), sorted((b - a).elements())
    lines = [f"    only {what[0]}: {x.strip()}" for x in only_a[:6]] + [f"    only {what[1]}: {x.strip()}" for x in only_b[:6]]
    if len(only_a) > 6 or len(only_b) > 6:
        lines.append(f"    ({len(only_a)} and {len(only_b)} lines differ)")
    return "\n".join(lines)


def why(problem):
    """A failed run's reason without its scratch paths."""
    return re.sub(r"\S*\.zs: ", "", problem).strip()


def run_journey(program, journey, trips):
    """Two homes, two starts each. The first start takes the journey and
    makes the changes; the test's ends with SIGKILL when "crash" is asked,
    the control's with a quit. The second start takes the journey again and
    dumps (the crash trip: the kill's against the quit's), then, for each
    switch round asked, leaves the screen, takes the round (the control the
    same taps that switch nothing), takes the journey again and dumps. Four
    starts a journey, whichever trips are asked."""
    results = []
    # The format round first: its taps find the settings list at its top,
    # where a start leaves it.
    rounds = [t for t in ("format", "language") if t in trips]
    with tempfile.TemporaryDirectory() as folder:
        ends, problems = {}, {}
        for how in ("test", "control"):
            home = os.path.join(folder, how)
            write_home(home)
            first = os.path.join(folder, how + "-first.txt")
            lines = journey.steps + journey.change_lines() + ["wait 0.5", "layout", f"dump {first}"]
            killed = how == "test" and "crash" in trips
            path = script(folder, how + "-first", lines + (["stay"] if killed else []))
            problem = (start_and_kill if killed else run_to_end)(program, home, path, first)
            if problem:
                return journey, [(t, "error", f"{how}, first start: {problem}") for t in trips]
            dumps = {t: os.path.join(folder, f"{how}-{t}.txt") for t in ["crash"] + rounds}
            # The result is asked for before the last dump only: "=" may open
            # another screen (the graph's plot) that a round does not start
            # from. A page that comes back by itself is asked at once and
            # carries its result through the rounds, which must keep it.
            first_ask = not rounds or journey.comes_back
            again = journey.again() + (journey.ask_result() if first_ask else []) + [
                "wait 0.5", "layout", f"dump {dumps['crash']}"]
            for trip in rounds:
                middle = ROUNDS[trip][0 if how == "test" else 1]
                again += (journey.leave() + middle + journey.back() +
                          (journey.ask_result() if trip == rounds[-1] and not first_ask else []) +
                          ["wait 0.5", "layout", f"dump {dumps[trip]}"])
            problems[how] = run_to_end(program, home, script(folder, how + "-again", again), dumps[rounds[-1] if rounds
                                                                                                    else "crash"])
            ends[how] = dumps
        # A failed second start stops at the step that failed: the trips
        # dumped before it are compared, the one it stopped in is told.
        failed = None
        for trip in ["crash"] + rounds:
            test, control = ends["test"][trip], ends["control"][trip]
            there = os.path.exists(test), os.path.exists(control)
            if failed:
                verdict = (failed[0], f"not reached: {failed[1]}")
            elif not there[1]:
                verdict = ("unreplayable", f"after its changes the journey is not taken again: "
                                           f"{why(problems['control'] or '')}")
                failed = ("unreplayable", f"the journey is not taken again in the {trip} trip")
            elif not there[0]:
                verdict = ("finding", f"the journey is taken again by the control but not after the {trip}: "
                                      f"{why(problems['test'] or '')}")
                failed = ("error", f"the {trip} trip stopped")
            else:
                what = (("after a quit", "after a kill") if trip == "crash" else
                        ("with no switch", f"after the {trip} round"))
                diff = compare(control, test, journey, what)
                verdict = ("finding", f"shows otherwise {what[1]}:\n" + diff) if diff else ("ok", None)
            if trip in trips:
                results.append((trip,) + verdict)
    return journey, results


def write_scripts(tour, folder, named, jobs):
    """The journeys' scripts, written by `jobs` tours side by side (each a
    share of the journeys in a folder of its own), gathered in `folder`."""
    shares = [named[i::jobs] for i in range(jobs)] if named else [[]]
    shares = [share for share in shares if share] or [[]]
    parts = [os.path.join(folder, f"part-{i}") for i in range(len(shares))]
    running = [subprocess.Popen([tour, "--scripts", part] + [a for n in share for a in ("--journey", n)],
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
               for part, share in zip(parts, shares)]
    for proc in running:
        _, err = proc.communicate()
        if proc.returncode:
            raise SystemExit("the tour wrote no scripts: " + err.decode(errors="replace")[-800:])
    index = []
    for part in parts:
        for name in os.listdir(part):
            if name != "journeys.txt":
                os.replace(os.path.join(part, name), os.path.join(folder, name))
        index += open(os.path.join(part, "journeys.txt"), encoding="utf-8").read().splitlines()
    return index


def reached_journeys(tour, folder, named, jobs):
    """The journeys whose scripts write_scripts wrote to `folder` and that
    reached their screen, in the tour's order, and a line "NAME: STATE" for
    each one that did not."""
    reached, unrecorded = [], []
    for line in write_scripts(tour, folder, named, jobs):
        file, traits, state = (f.strip() for f in line.split("|"))
        if state != "reached":
            unrecorded.append(f"{file[:-3]}: {state}")
            continue
        reached.append(Journey(folder, file, traits.split()))
    return reached, unrecorded


def print_left_out(unrecorded, why, journeys):
    """The journeys a run checked nothing on, one a line: those that did not
    reach their screen ("not replayable"), then `journeys` (`why` before
    each name)."""
    for line in unrecorded:
        print(f"not replayable: {line}")
    for j in journeys:
        print(f"{why}: {j.name}")


def option(name, default=None):
    return sys.argv[sys.argv.index(name) + 1] if name in sys.argv else default


def main():
    program, tour = sys.argv[1], sys.argv[2]
    addresses = nowhere_addresses.use()  # kept while the program runs
    every = "--all" in sys.argv
    named = [sys.argv[i + 1] for i, a in enumerate(sys.argv) if a == "--journey"]
    trips = option("--trips", "crash,language,format").split(",")
    jobs = int(option("--jobs", "1"))
    listed = subprocess.run([tour, "--journeys"], capture_output=True, text=True, check=True).stdout.splitlines()
    if not listed:
        print("the tour lists no journey")
        return 1
    if every:
        named = listed
    elif not named or "--sample" in sys.argv:
        # A fixed sample of the rest, beside the journeys named.
        rest = [n for n in listed if n not in named]
        named += sorted(random.Random(int(option("--seed", "82"))).sample(rest, int(option("--sample", "3"))))
    with tempfile.TemporaryDirectory() as scripts:
        reached, unrecorded = reached_journeys(tour, scripts, named, jobs)
        journeys = [j for j in reached if j.changes]
        unchanged = [j for j in reached if not j.changes]
        counts = {t: {"ok": 0, "finding": 0, "unreplayable": 0, "error": 0} for t in trips}
        kinds = {}
        for j in journeys:
            for kind, _ in j.changes:
                kinds[kind] = kinds.get(kind, 0) + 1
        failures = 0
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for journey, results in pool.map(lambda j: run_journey(program, j, trips), journeys):
                for trip, verdict, detail in results:
                    counts[trip][verdict] += 1
                    failures += verdict in ("finding", "error")
                    print(f"{journey.name} [{trip}, {len(journey.changes)} changes]: {verdict}"
                          + (f"\n{detail}" if detail else ""), flush=True)
    print_left_out(unrecorded, "nothing to change", unchanged)
    print(f"journeys: {len(named)} chosen, {len(journeys)} with changes, {len(unchanged)} with nothing to change, "
          f"{len(unrecorded)} not replayable")
    print("changes made per journey run: " + ", ".join(f"{k} {n}" for k, n in sorted(kinds.items())))
    for trip in trips:
        print(f"{trip}: " + ", ".join(f"{k} {n}" for k, n in counts[trip].items()))
    # A round trip that checked nothing is no check.
    if not journeys or any(counts[t]["ok"] + counts[t]["finding"] == 0 for t in trips):
        print("a round trip checked no journey")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
