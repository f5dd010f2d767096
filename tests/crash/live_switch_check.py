#!/usr/bin/env python3
"""A language or number format chosen while the program runs must show what
a fresh start in it shows. For each screen of the date and time tools, the
biorhythm and the periodic table that the screen tour reaches (its journeys
written as headless scripts by `zorvex-screen-tour --scripts`):

- test: a start in English with the USA format takes the journey (the pages
  are built in English), leaves the screen, switches by taps on the settings
  page (English -> Deutsch, or USA -> Europa), takes the journey again and
  dumps the screen;
- reference: a fresh start on a fresh home with German (or Europa) chosen
  before it takes the journey and dumps.

The two dumps must show the same lines. The journeys press controls by the
names the dump gives them, in English; in German the same control is
pressed by its German name, read from the language packs (the name a pack
gives the same key in the same module).

Masked, because they run on between the two starts and are no words: the
running clocks, named in RUNNING below. Nothing else is masked.

usage: live_switch_check.py ZORVEX SCREEN-TOUR [--switch language,format] [--journey NAME]... [--all]
                            [--sample N] [--seed S] [--jobs N]

Without --all the journeys named run, with a fixed sample of the others when
--sample is given (the CTest entry); --all runs every journey of the three
modules and prints the counts.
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

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from crash_round_trip import run_to_end  # noqa: E402
from every_screen_round_trip import (BACK_TO_TOP, DOWN, EUROPA, LEAVE, reached_journeys, settings_page,  # noqa: E402
                                     write_home)

sys.path.insert(0, os.path.join(HERE, "..", "support"))
from dump_lines import shown_lines  # noqa: E402

RESOURCES = os.path.join(HERE, "..", "..", "resources", "languages")
MODULES = ("Date and time", "Biorhythm", "Periodic table")

# The switches by taps on the settings page, and the settings a fresh start
# in the same choice has (settings.dat's keys).
SWITCHES = {
    "language": (settings_page("Settings") + DOWN + ["press English", "wait 1", "press Deutsch", "wait 1"] +
                 BACK_TO_TOP, {"Setting_Language": "German"}),
    "format": (settings_page("Settings") + [EUROPA, "wait 0.5"] + LEAVE, {"Setting_OutputMode": 0}),
}

# The running clocks, by the class of the view that shows them and the part
# of its line that moves (every figure in it):
# - the counter's four counts, its breakdown and its line of the current
#   time (labels on the counter's panel, `CounterEngineView`);
# - an event row's breakdown (`UIItemEventView`), recomputed each second;
# - the world clock's dial and its time and date (`Clock`);
# - the countdown timers' and the stopwatch's figures do not run unless
#   started, and the journeys start none.
RUNNING = ("CounterEngineView", "UIItemEventView", "Clock")
FIGURES = re.compile(r"\d")
LINE = re.compile(r"^( *)(\S+)")


def masked(dump):
    """The dump's shown lines, with the figures of the running clocks (the
    views named in RUNNING and what they hold) masked."""
    out, inside = [], None
    for line in shown_lines(dump):
        m = LINE.match(line)
        depth = len(m.group(1)) if m else 0
        if inside is not None and depth <= inside:
            inside = None
        if inside is None and m and m.group(2) in RUNNING:
            inside = depth
        out.append(FIGURES.sub("#", line) if inside is not None else line)
    return out


def german_names():
    """English name -> German name, for each text the two packs give the
    same module and key. A name the packs give several German words keeps
    the first one."""
    with open(os.path.join(RESOURCES, "English.plist"), "rb") as f:
        english = plistlib.load(f)
    with open(os.path.join(RESOURCES, "German.plist"), "rb") as f:
        german = plistlib.load(f)
    names = {}
    for module, texts in german.items():
        if not isinstance(texts, dict):
            continue
        for key, word in texts.items():
            source = english.get(module, {}).get(key, key) if isinstance(english.get(module), dict) else key
            if isinstance(source, str) and isinstance(word, str):
                names.setdefault(source, word)
    return names


def translated(steps, names):
    out = []
    for step in steps:
        if step.startswith("press "):
            name = step[6:]
            out.append("press " + names.get(name, name))
        else:
            out.append(step)
    return out


def write_settings(home, settings):
    with open(os.path.join(home, "Library", "AppData", "settings.dat"), "wb") as f:
        plistlib.dump(settings, f)


def run_journey(program, journey, switch, names):
    """(journey, switch, verdict, detail): the switched start against the fresh one."""
    taps, fresh = SWITCHES[switch]
    after = translated(journey.steps, names) if switch == "language" else journey.steps
    leave = [] if "page" in journey.traits else LEAVE
    with tempfile.TemporaryDirectory() as folder:
        dumps = {}
        for how, lines, settings in (
                ("switched", journey.steps + leave + taps + after, {"Setting_Language": "English",
                                                                      "Setting_OutputMode": 1}),
                ("fresh", after, dict({"Setting_Language": "English", "Setting_OutputMode": 1}, **fresh))):
            home = os.path.join(folder, how)
            write_home(home)
            write_settings(home, settings)
            dumps[how] = os.path.join(folder, how + ".txt")
            script = os.path.join(folder, how + ".zs")
            with open(script, "w", encoding="utf-8") as f:
                f.write("\n".join(lines + ["wait 0.5", "layout", f"dump {dumps[how]}"]) + "\n")
            problem = run_to_end(program, home, script, dumps[how])
            if problem:
                return journey, switch, "unreplayable", f"{how}: {problem.strip()[-300:]}"
        a = collections.Counter(masked(open(dumps["switched"], encoding="utf-8").read()))
        b = collections.Counter(masked(open(dumps["fresh"], encoding="utf-8").read()))
        if a == b:
            return journey, switch, "ok", None
        only_a, only_b = sorted((a - b).elements()), sorted((b - a).elements())
        lines = ([f"    after the switch only: {x.strip()}" for x in only_a[:8]] +
                 [f"    fresh start only:      {x.strip()}" for x in only_b[:8]])
        return journey, switch, "finding", "\n".join(lines)


def option(name, default=None):
    return sys.argv[sys.argv.index(name) + 1] if name in sys.argv else default


def main():
    program, tour = sys.argv[1], sys.argv[2]
    switches = option("--switch", "language,format").split(",")
    jobs = int(option("--jobs", "2"))
    listed = [n for n in subprocess.run([tour, "--journeys"], capture_output=True, text=True,
                                        check=True).stdout.splitlines() if n.startswith(MODULES)]
    named = [sys.argv[i + 1] for i, a in enumerate(sys.argv) if a == "--journey"]
    if "--all" in sys.argv:
        named = listed
    elif "--sample" in sys.argv:
        rest = [n for n in listed if n not in named]
        named += sorted(random.Random(int(option("--seed", "95"))).sample(rest, int(option("--sample", "3"))))
    if not named:
        print("no journey chosen")
        return 1
    names = german_names()
    counts = {s: collections.Counter() for s in switches}
    failures = 0
    with tempfile.TemporaryDirectory() as scripts:
        reached, unrecorded = reached_journeys(tour, scripts, named, jobs)
        for line in unrecorded:
            print(f"not recorded: {line}")
        work = [(j, s) for j in reached for s in switches]
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for journey, switch, verdict, detail in pool.map(lambda w: run_journey(program, w[0], w[1], names), work):
                counts[switch][verdict] += 1
                failures += verdict in ("finding",)
                print(f"{journey.name} [{switch}]: {verdict}" + (f"\n{detail}" if detail else ""), flush=True)
    for s in switches:
        print(f"{s}: " + ", ".join(f"{k} {counts[s][k]}" for k in ("ok", "finding", "unreplayable")))
    if any(counts[s]["ok"] + counts[s]["finding"] == 0 for s in switches):
        print("a switch checked no screen")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
