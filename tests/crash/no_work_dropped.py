#!/usr/bin/env python3
"""Typed work is never dropped without a word. For every screen that takes
text (the screen tour's journeys, each written as a headless script by
`zorvex-screen-tour --scripts`, whose end dump shows a text field in front),
a real process reaches the screen, taps its first field, types a mark, and
leaves the way a user leaves:

- Escape,
- Escape, then Escape again,
- Back (Alt+Left, the key of the screen's back control).

After each ending the mark must still show, or a question must be in front
(an alert), or, when the screen went, the journey taken again in a second
start on the same home must show it (kept, as a draft or a saved value).
Anything else is "dropped". The window's close button over typed work is
checked by the app tests of the screens that ask (the wizard, the formula
and category editors, Add Event).

Search fields are left out (their text is the query the screen filters by,
which Escape ends by design); a screen whose only field is a search is listed.
A field that does not show what was typed (a display the keyboard writes,
a box that takes digits only and shows "0") is listed, not tested: the mark
is letters and digits ("Wq747"; a box that takes digits only keeps "747"),
and a screen whose field showed none of it is "takes no typed text here".

usage: no_work_dropped.py ZORVEX SCREEN-TOUR [--all] [--journey NAME]... [--jobs N] [--sample N] [--seed S]

--all checks every screen that takes text (the CTest entry); --journey names
screens (only those, unless --sample adds a fixed sample of the other
screens that take text, chosen by the seed in the tour's order).
Every ending is counted, and an ending no screen was checked with fails.
"""
import concurrent.futures
import os
import random
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import every_screen_round_trip as trip  # noqa: E402
from crash_round_trip import run_to_end  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from dump_lines import shown_lines  # noqa: E402
import nowhere_addresses  # noqa: E402

# Typed into the field: letters and digits; a box that takes digits only
# keeps the digits, which then stand for the mark.
TYPED = "Wq747"
DIGITS = "747"
ENDINGS = {
    "Escape": ["key Escape", "wait 1"],
    "Escape twice": ["key Escape", "wait 1", "key Escape", "wait 1"],
    "Back": ["key Alt+Left", "wait 1"],
}
# What marks a question: an alert's view shown.
ASKING = ("AlertView",)


def option(name, default):
    return sys.argv[sys.argv.index(name) + 1] if name in sys.argv else default


def shown_lines_at(path):
    """The lines of the dump at `path` that show; None when there is no dump."""
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8") as f:
        return shown_lines(f.read())


def shows_mark(path, mark):
    """The mark stands in what a box shows: a note that quotes keys it
    refused holds no typed work."""
    return any(mark in line for line in shown_lines_at(path) or [] if "Note" not in line.split(" (")[0])


def asks(path):
    return any(any(a in line.split(" (")[0] for a in ASKING) for line in shown_lines_at(path) or [])


def is_search(field):
    """A search field: its text is the query the screen filters by, which
    Escape ends by design; it is no work to keep."""
    cls, *_, rest = field
    return "SearchField" in cls or rest.strip().strip('"').lower().startswith("search")


def fields_of(journey):
    return [v for v in trip.views(journey.dump) if v[0] in trip.FIELDS]


def first_field(journey):
    fields = [v for v in fields_of(journey) if not is_search(v)]
    return fields[0] if fields else None


def check_ending(program, journey, ending):
    """(verdict, detail) for one ending: kept, asked, kept at the next start,
    dropped, takes no typed text here, or error."""
    cls, x, y, w, h, _ = first_field(journey)
    with tempfile.TemporaryDirectory() as folder:
        home = os.path.join(folder, "home")
        trip.write_home(home)
        typed, after = os.path.join(folder, "typed.txt"), os.path.join(folder, "after.txt")
        # One key event a character, as the window sends typed keys.
        lines = (journey.steps + [f"tap {trip.fmt(x + w / 2)} {trip.fmt(y + h / 2)}", "wait 0.5"] +
                 [f"type {c}" for c in TYPED] + ["wait 0.5", "layout", f"dump {typed}"] + ENDINGS[ending] +
                 ["wait 0.5", "layout", f"dump {after}"])
        problem = run_to_end(program, home, trip.script(folder, "first", lines), after)
        mark = TYPED if shows_mark(typed, TYPED) else DIGITS
        if not shows_mark(typed, mark) or DIGITS in journey.dump:
            return "takes no typed text here", f"{cls} showed neither \"{TYPED}\" nor its digits after typing"
        if problem:
            return "error", problem
        if asks(after):
            return "asked", None
        if shows_mark(after, mark):
            return "kept", None
        again = os.path.join(folder, "again.txt")
        problem = run_to_end(program, home, trip.script(folder, "again", journey.steps + ["wait 0.5", "layout",
                                                                                          f"dump {again}"]), again)
        if problem:
            return "error", "the second start: " + problem
        if shows_mark(again, mark):
            return "kept at the next start", None
        return "dropped", f"after {ending} the typed \"{mark}\" is gone, no question was asked, and the next start " \
                          f"does not show it"


def main():
    program, tour = sys.argv[1], sys.argv[2]
    addresses = nowhere_addresses.use()  # kept while the program runs
    jobs = int(option("--jobs", "1"))
    named = [sys.argv[i + 1] for i, a in enumerate(sys.argv) if a == "--journey"]
    with tempfile.TemporaryDirectory() as scripts:
        journeys, no_field, searches = [], [], []
        # Every journey's script: which screens take text is read from their dumps.
        reached, unrecorded = trip.reached_journeys(tour, scripts, [] if "--sample" in sys.argv else named, jobs)
        for j in reached:
            if first_field(j):
                journeys.append(j)
            else:
                (searches if fields_of(j) else no_field).append(j)
        taking = len(journeys)
        if "--all" not in sys.argv and (not named or "--sample" in sys.argv):
            # The journeys named, and a fixed sample of the other screens that take text.
            rest = [i for i, j in enumerate(journeys) if j.name not in named]
            count = min(int(option("--sample", "4")), len(rest))
            chosen = set(random.Random(int(option("--seed", "85"))).sample(rest, count))
            journeys = [j for i, j in enumerate(journeys) if i in chosen or j.name in named]
        runs = [(j, e) for j in journeys for e in ENDINGS]
        counts = {e: {} for e in ENDINGS}
        failures = 0
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for (j, e), (verdict, detail) in zip(runs, pool.map(lambda r: check_ending(program, *r), runs)):
                counts[e][verdict] = counts[e].get(verdict, 0) + 1
                failures += verdict in ("dropped", "error")
                print(f"{j.name} [{e}]: {verdict}" + (f"\n    {detail}" if detail else ""), flush=True)
    trip.print_left_out(unrecorded, "only a search", searches)
    print(f"screens: {taking + len(searches) + len(no_field)} reached, {taking} take text, {len(searches)} only a "
          f"search, {len(no_field)} show no field, {len(unrecorded)} not reached; {len(journeys)} checked")
    for e in ENDINGS:
        print(f"{e}: " + ", ".join(f"{k} {n}" for k, n in sorted(counts[e].items())))
    # An ending that checked no screen is no check.
    checked = {e: sum(n for k, n in counts[e].items() if k in ("kept", "asked", "kept at the next start", "dropped"))
               for e in ENDINGS}
    if any(n == 0 for n in checked.values()):
        print("an ending checked no screen: " + ", ".join(e for e, n in checked.items() if n == 0))
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
