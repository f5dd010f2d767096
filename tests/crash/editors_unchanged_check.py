#!/usr/bin/env python3
"""An item opened in its editor and left with Done, nothing changed, changes
no file. For each editor of the date tools and the biorhythm that the screen
tour reaches (the journeys are the tour's, written as headless scripts by
`zorvex-screen-tour --scripts`), on a home a first start left:

- test: the journey, the item's row tapped (it opens the editor), Done, a quit;
- control: the journey and a quit.

Every file of the two homes must be byte for byte the same.

usage: editors_unchanged_check.py ZORVEX SCREEN-TOUR
"""
import datetime
import filecmp
import os
import plistlib
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from crash_round_trip import run_to_end  # noqa: E402
from every_screen_round_trip import reached_journeys, write_home  # noqa: E402


def paused_timer(home):
    """A timer named "Tea" of 30 minutes, paused with 20 minutes left (the
    timer editor opens a timer the list holds)."""
    with open(os.path.join(home, "Library", "AppData", "countdown.dat"), "wb") as f:
        plistlib.dump({"arrayTimer": [{"Name": "Tea", "kHour": 0, "kMinute": 30, "kSecond": 0,
                                       "SoundName": "alarm-01.aiff", "IsStartTimer": False, "RemainingTime": 1200,
                                       "TimerID": "5C0F9D8E-2B7A-4C1E-9F4B-1A2B3C4D5E6F"}]}, f)


def passed_count_down(home):
    """The count-down list with an event passed (the Moon landing, 1969)
    behind two still to come, as the list sorts it: an event taken out and
    put back by date would go behind the passed one."""
    events = [("32-bit Unix time ends", datetime.datetime(2038, 1, 19, 3, 14, 8)),
              ("Halley's Comet returns", datetime.datetime(2061, 7, 28)),
              ("Moon landing", datetime.datetime(1969, 7, 20, 20, 17))]
    with open(os.path.join(home, "Library", "AppData", "DateCalc_CountDown.plist"), "wb") as f:
        plistlib.dump([{"Name Event": name, "Time Event": at, "NameSoundEvent": "alarm-01.aiff", "BackroundEvent": 0}
                       for name, at in events], f)


# journey, what the home holds before the first start, the steps that open
# the item's editor, the steps that leave it with Done.
EDITORS = [
    ("Date and time/event list editing", None, ["press 32-bit Unix time ends", "wait 1"], ["press Done", "wait 1"]),
    ("Date and time/event list editing", None, ["press First powered flight", "wait 1"], ["press Done", "wait 1"]),
    ("Date and time/event list editing", passed_count_down, ["press Halley's Comet returns", "wait 1"],
     ["press Done", "wait 1"]),
    ("Date and time/timers", paused_timer, ["press Edit", "wait 1", "layout", "press Tea", "wait 1"],
     ["press Save", "wait 1"]),
    # The profile opened is the chosen one (Bob, added last): a row opened
    # for editing becomes the chosen profile, which is a change of its own.
    ("Biorhythm/profiles editing", None, ["layout", "press Bob", "wait 1"], ["press Done", "wait 1"]),
]
# The count-up list for the second event row: the switch over the list tapped
# on its "Up" half (the switch is one control, named by both its words).
UP = {"press First powered flight": ["tap 202 42", "wait 1"]}


def files(home):
    out = []
    for folder, _, names in os.walk(home):
        out += [os.path.relpath(os.path.join(folder, n), home) for n in names]
    return sorted(out)


# The scheduled notifications are written again at every quit, each under a
# new random identifier: the file is compared without the identifiers.
NOTIFICATIONS = "LocalNotifications.plist"


def same(a, b):
    if filecmp.cmp(a, b, shallow=False):
        return True
    if os.path.basename(a) != NOTIFICATIONS:
        return False
    with open(a, "rb") as fa, open(b, "rb") as fb:
        x, y = plistlib.load(fa), plistlib.load(fb)
    for plist in (x, y):
        for n in plist.get("Notifications", []):
            n.pop("identifier", None)
    return x == y


def run(program, home, steps, folder, name):
    script = os.path.join(folder, name + ".zs")
    marker = os.path.join(folder, name + ".txt")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(steps + ["wait 0.5", f"dump {marker}"]) + "\n")
    return run_to_end(program, home, script, marker)


def check(program, journey, prepare, open_steps, done_steps, folder):
    first = os.path.join(folder, "first")
    write_home(first)
    if prepare:
        prepare(first)
    extra = UP.get(open_steps[0], [])
    problem = run(program, first, journey.steps, folder, "first")
    if problem:
        return f"first start: {problem}"
    test, control = os.path.join(folder, "test"), os.path.join(folder, "control")
    shutil.copytree(first, test)
    shutil.copytree(first, control)
    problem = (run(program, test, journey.steps + extra + open_steps + done_steps, folder, "test") or
               run(program, control, journey.steps + extra, folder, "control"))
    if problem:
        return f"not replayable: {problem}"
    a, b = files(test), files(control)
    if a != b:
        return f"files differ: only after Done {sorted(set(a) - set(b))}, only without {sorted(set(b) - set(a))}"
    changed = [f for f in a if not same(os.path.join(test, f), os.path.join(control, f))]
    return f"changed by an unchanged Done: {changed}" if changed else None


def main():
    program, tour = sys.argv[1], sys.argv[2]
    failures, checked = 0, 0
    with tempfile.TemporaryDirectory() as scripts:
        reached, unrecorded = reached_journeys(tour, scripts, sorted({e[0] for e in EDITORS}), 1)
        by_name = {j.name: j for j in reached}
        for name, prepare, open_steps, done_steps in EDITORS:
            journey = by_name.get(name)
            if not journey:
                print(f"{name}: the tour did not reach it {unrecorded}")
                failures += 1
                continue
            with tempfile.TemporaryDirectory() as folder:
                verdict = check(program, journey, prepare, open_steps, done_steps, folder)
            checked += 1
            failures += verdict is not None
            print(f"{name} ({open_steps[0][6:] if open_steps[0].startswith('press') else open_steps[-2][6:]}): "
                  f"{verdict or 'ok'}", flush=True)
    print(f"{checked - failures} passed, {failures} failed")
    return 1 if failures or not checked else 0


if __name__ == "__main__":
    sys.exit(main())
