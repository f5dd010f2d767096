#!/usr/bin/env python3
"""An item's editor opened and left by Done without a change changes
nothing: every file of the home stays byte for byte as it was.

The editors are the screen tour's: its formula journeys are written as
headless scripts (`zorvex-screen-tour --scripts`), and those whose end dump
shows an editor's bar ("Edit Formula", "Edit Category") are taken. For each,
two starts on two fresh homes: the control takes the journey and quits; the
test takes the journey, taps the bar's Done, and quits. The two homes must
hold the same files with the same bytes, and Done must have closed the
editor with nothing in front (no question, no refusal).

usage: editors_leave_books_unchanged.py ZORVEX SCREEN-TOUR [--jobs N]
"""
import concurrent.futures
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import every_screen_round_trip as trip  # noqa: E402
from crash_round_trip import run_to_end  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import nowhere_addresses  # noqa: E402

EDITOR_TITLES = ("Edit Formula", "Edit Category")


def option(name, default):
    return sys.argv[sys.argv.index(name) + 1] if name in sys.argv else default


def editor_of(dump):
    """The editor's title when the front screen is an editor, else None."""
    for cls, x, y, w, h, rest in trip.views(dump):
        if cls == "ui::Label" and y < 70 and any(f'"{t}"' in rest for t in EDITOR_TITLES):
            return rest.strip().strip('"')
    return None


def done_of(dump):
    """The tap on the editor bar's Done (its button at the bar's right end)."""
    for cls, x, y, w, h, rest in trip.views(dump):
        if cls == "ui::Label" and y < 70 and x > 160 and rest.strip().strip('"').strip() == "Done":
            return f"tap {trip.fmt(x + w / 2)} {trip.fmt(y + h / 2)}"
    return None


def files_of(home):
    """Every file below `home`, by its path inside it, with its bytes."""
    found = {}
    for folder, _, names in os.walk(home):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, "rb") as f:
                found[os.path.relpath(path, home)] = f.read()
    return found


def check(program, journey):
    """None, or what changed."""
    tap_done = done_of(journey.dump)
    if not tap_done:
        return "the editor's bar shows no Done"
    with tempfile.TemporaryDirectory() as folder:
        control, test = os.path.join(folder, "control"), os.path.join(folder, "test")
        trip.write_home(control)
        trip.write_home(test)
        left, shown = os.path.join(folder, "control.txt"), os.path.join(folder, "after.txt")
        problem = run_to_end(program, control, trip.script(folder, "control", journey.steps + [
            "wait 1.5", "layout", f"dump {left}"]), left)
        problem = problem or run_to_end(program, test, trip.script(folder, "test", journey.steps + [
            tap_done, "wait 1.5", "layout", f"dump {shown}"]), shown)
        if problem:
            return problem
        with open(shown, encoding="utf-8") as f:
            after = f.read()
        if editor_of(after):
            front = [rest for cls, *_, rest in trip.views(after) if "AlertView" in cls or cls == "ui::Label"]
            return "Done did not close the editor: " + " ".join(front[:8])
        if any("AlertView" in cls for cls, *_ in trip.views(after)):
            return "an alert shows after Done"
        a, b = files_of(control), files_of(test)
        differ = sorted(p for p in set(a) | set(b) if a.get(p) != b.get(p))
        if differ:
            return "files changed: " + ", ".join(
                p + (" (new)" if p not in a else " (gone)" if p not in b else "") for p in differ)
    return None


def main():
    program, tour = sys.argv[1], sys.argv[2]
    addresses = nowhere_addresses.use()  # noqa: F841 (kept while the program runs)
    jobs = int(option("--jobs", "1"))
    listed = subprocess.run([tour, "--journeys"], capture_output=True, text=True, check=True).stdout.splitlines()
    named = [n for n in listed if n.startswith("Formula")]
    with tempfile.TemporaryDirectory() as scripts:
        reached, unrecorded = trip.reached_journeys(tour, scripts, named, jobs)
        editors = [j for j in reached if editor_of(j.dump)]
        kinds = sorted({editor_of(j.dump) for j in editors})
        failures = 0
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for journey, problem in zip(editors, pool.map(lambda j: check(program, j), editors)):
                print(f"{journey.name} ({editor_of(journey.dump)}): {problem or 'unchanged'}", flush=True)
                failures += problem is not None
    for line in unrecorded:
        print(f"not replayable: {line}")
    print(f"editors: {len(editors)} of {len(named)} formula journeys ({', '.join(kinds)}), {failures} changed files")
    # Both kinds of editor must have been checked, or the class checked nothing of one.
    if len(kinds) < len(EDITOR_TITLES):
        print("an editor the tour reaches was not found: " + ", ".join(t for t in EDITOR_TITLES if t not in kinds))
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
