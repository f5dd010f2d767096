#!/usr/bin/env python3
"""A language or number format chosen while the program runs must show what
a fresh start in it shows. For each screen the screen tour reaches (its
journeys written as headless scripts by `zorvex-screen-tour --scripts`) and
each switch:

- test: a start in the language and format before the switch takes the
  journey (the pages are built in them), leaves the screen, switches by taps
  on the settings page, takes the journey again and dumps the screen;
- reference: a fresh start on a fresh home with the language and format
  after the switch chosen before it takes the journey and dumps.

The switches (--switch): "language", English -> Deutsch; "language-back",
Deutsch -> English (the start before it in German); "format", USA -> Europa
(in English).

The two dumps must show the same lines. A journey that does not end on the
same screen when it is taken twice in English, the screen left between (it
adds an item, or turns a list over that stays turned), cannot be taken
before the switch: its switched start only opens the module's page before
the switch. The journeys press controls by the
names the dump gives them, in English; in German the same control is
pressed by its German name, read from the language packs (the name a pack
gives the same key in the same module). A German list sorted by the names
it shows holds a row elsewhere: the turns of the list before a press of
it are tried a few more or fewer (TURNS). Whether a journey can be taken
twice is tried in English.

Both starts' homes hold world clocks whose cities read otherwise in German
(WORLD_CLOCKS below), so a city left in the old language shows.

Masked, because they run on between the two starts and are no words: the
running clocks, named in RUNNING below. Nothing else is masked.

usage: live_switch_check.py ZORVEX SCREEN-TOUR [--switch language,language-back,format] [--journey NAME]...
                            [--all] [--sample N] [--seed S] [--jobs N]

Without --all the journeys named run, with a fixed sample of the others when
--sample is given (the CTest entry); --all runs every journey of the tour and
prints the counts.
"""
import collections
import concurrent.futures
import os
import plistlib
import random
import re
import shutil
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
import nowhere_addresses  # noqa: E402

RESOURCES = os.path.join(HERE, "..", "..", "resources", "languages")
ENGLISH = {"Setting_Language": "English", "Setting_OutputMode": 1}
GERMAN = dict(ENGLISH, Setting_Language="German")

# A switch by taps on the settings page: the settings (settings.dat's keys)
# of the start before it, its taps, the settings of a fresh start in the
# choice it makes, and the language of the journey's names before and after.
Switch = collections.namedtuple("Switch", "before taps after words_before words_after")
SWITCHES = {
    "language": Switch(ENGLISH, settings_page("Settings") + DOWN +
                       ["press English", "wait 1", "press Deutsch", "wait 1"] + BACK_TO_TOP,
                       GERMAN, "English", "German"),
    "language-back": Switch(GERMAN, settings_page("Einstellungen") + DOWN +
                            ["press Deutsch", "wait 1", "press English", "wait 1"] + BACK_TO_TOP,
                            ENGLISH, "German", "English"),
    "format": Switch(ENGLISH, settings_page("Settings") + [EUROPA, "wait 0.5"] + LEAVE,
                     dict(ENGLISH, Setting_OutputMode=0), "English", "English"),
}

# The running clocks, by the chain of views (the start of each line, outermost
# first) whose subtree shows them; every run of figures in such a subtree is
# masked:
# - the counter's panel: its four counts, its breakdown and the line of the
#   current time (`CounterEngineView` > `ui::View`);
# - an event row's breakdown, worked out again each second (`UIItemEventView`
#   > its label at (2 66));
# - a world clock: its hands, its time and its date (`Clock`);
# - the date module's picker, whose wheels open on the time of day
#   (`UIPickerDateTime`);
# - the timers page's time of day (a label at (0 16 320 50) showing hh:mm:ss;
#   the stopwatch's label there shows mm:ss.hh and is not masked).
# The countdown timers and the stopwatch run only when started, and no
# journey starts one.
RUNNING = (("CounterEngineView", "ui::View (0 0 320 "), ("UIItemEventView", "ui::Label (2 66 "), ("Clock ",),
           ("UIPickerDateTime ",))
TIME_OF_DAY = re.compile(r'^ui::Label \(0 16 320 50\) "\d\d:\d\d:\d\d"$')
# The Difference page's time boxes, which take the time of day their chooser
# opens on when they were empty: a time read from the running clock.
TIME_BOX = re.compile(r'^ui::Label \(72 (48|138) 238 \d+\) "\d\d:\d\d:\d\d( [AP]M)?"$')
FIGURES = re.compile(r"\d+")
# A count's unit word takes the plural by the count ("1 sec", "2 secs";
# "1 Tag", "2 Tage"): its endings are masked with the figure.
UNIT_WORD = re.compile(r"# ([^\W\d_]+)")


def stem(match):
    word = match.group(1)
    while len(word) > 2 and word[-1] in "ens":
        word = word[:-1]
    return "# " + word


def masked(dump):
    """The dump's shown lines, the figures of the running clocks masked."""
    out, stack = [], []  # stack: (depth, text of the line)
    for line in shown_lines(dump):
        body = line.lstrip(" ")
        depth = len(line) - len(body)
        while stack and stack[-1][0] >= depth:
            stack.pop()
        stack.append((depth, body))
        chain = [text for _, text in stack]
        running = TIME_OF_DAY.match(body) or TIME_BOX.match(body) or any(
            any(all(chain[i + k].startswith(part) for k, part in enumerate(parts))
                for i in range(len(chain) - len(parts) + 1)) for parts in RUNNING)
        out.append(UNIT_WORD.sub(stem, FIGURES.sub("#", line)) if running else line)
    return out


CATEGORY = "kCategory "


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
            # A converter category is named by the unit table in English and
            # by the packs' "kCategory <name>" text in other languages, which
            # the English pack therefore lacks: its English name is <name>.
            if source == key and module == "UnitConverter" and key.startswith(CATEGORY):
                source = key[len(CATEGORY):]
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


# A list a journey turns over before it presses a row (the converter's
# categories) is sorted by the names it shows, so a German list holds the
# row a few turns earlier or later: the German journey tries the turns
# before such a press this many more, in this order, until a start finds
# the row (the English journey, untranslated, is taken as it is).
TURNS = (0, 1, -1, 2, -2, 3, -3)


def turned(steps, english, more):
    """`steps` with the run of drags just before each press of a name that
    differs from the English journey's made `more` drags longer (shorter
    when negative, never below none)."""
    out = []
    for i, step in enumerate(steps):
        if more and step.startswith("press ") and step != english[i]:
            run = len(out)
            while run > 0 and out[run - 1].split(" ")[0] in ("drag", "wait"):
                run -= 1
            while run < len(out) and out[run].startswith("wait "):
                run += 1  # the wait after the step before the drags stays
            drags = [x for x in out[run:] if x.startswith("drag ")]
            if drags and all(d == drags[0] for d in drags):
                pair = out[run:run + 2] if run + 1 < len(out) and out[run + 1].startswith("wait ") else out[run:run + 1]
                out[run:] = pair * max(0, len(drags) + more)
        out.append(step)
    return out


def write_settings(home, settings):
    with open(os.path.join(home, "Library", "AppData", "settings.dat"), "wb") as f:
        plistlib.dump(settings, f)


# The world clock's cities, as a user who added them has them: the first
# ones read otherwise in German (Wien, Moskau, Tokio), so that a clock that
# keeps its city in the old language shows; the first start's own two read
# alike in both.
WORLD_CLOCKS = ["Austria - Vienna", "Russia - Moscow - Moscow", "Japan - Tokyo", "Vietnam - Hanoi",
                "U.S.A. - District of Columbia - Washington DC"]


def write_start(home, settings):
    """A fresh home with these settings and the world clock's cities."""
    write_home(home)
    write_settings(home, settings)
    with open(os.path.join(home, "Library", "AppData", "worldClock.plist"), "wb") as f:
        plistlib.dump(WORLD_CLOCKS, f)


def module_page(steps):
    """The journey's steps that open its module's page from the menu: up to
    the first press after the menu's."""
    for i, step in enumerate(steps):
        if step.startswith("press ") and step != "press \u2630":
            return steps[:i + 1] + ["wait 1"]
    return steps


def dump_after(program, lines, folder, name, settings):
    """The masked dump at the end of `lines` on a fresh home, or None when the
    run failed."""
    home = os.path.join(folder, name)
    write_start(home, settings)
    dump = os.path.join(folder, name + ".txt")
    script = os.path.join(folder, name + ".zs")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(lines + ["wait 0.5", "layout", f"dump {dump}"]) + "\n")
    if run_to_end(program, home, script, dump):
        return None
    return collections.Counter(masked(open(dump, encoding="utf-8").read()))


def repeatable(program, journey):
    """Whether the journey taken twice in English, the screen left between,
    ends on the screen it ends on when taken once."""
    leave = [] if "page" in journey.traits else LEAVE
    with tempfile.TemporaryDirectory() as folder:
        once = dump_after(program, journey.steps, folder, "once", ENGLISH)
        twice = dump_after(program, journey.steps + leave + journey.steps, folder, "twice", ENGLISH)
    return once is not None and once == twice


def distinct(tries):
    out = []
    for steps in tries:
        if steps not in out:
            out.append(steps)
    return out


def in_words(steps, language, names):
    return translated(steps, names) if language == "German" else steps


def run_journey(program, journey, switch, names, again=True):
    """(journey, switch, verdict, detail): the switched start against the fresh one.
    The switched start takes the whole journey before the switch; where the
    journey cannot be taken again after it (a list it turned over stays
    turned), the start before the switch only opens the module's page, and
    leaves it first where the page holds the menu back (a form over it);
    where the menu's first press opens no page but a form that keeps the
    menu back after it is left (a mail form asks about its draft), the start
    switches on the page it opens with."""
    how_switched = SWITCHES[switch]
    leave = [] if "page" in journey.traits else LEAVE
    fresh, switched = [], []
    for more in TURNS:
        before = turned(in_words(journey.steps, how_switched.words_before, names), journey.steps, more)
        after = turned(in_words(journey.steps, how_switched.words_after, names), journey.steps, more)
        fresh.append(after)
        switched += ([before + leave + how_switched.taps + after] if again else []) + [
            module_page(before) + how_switched.taps + after, module_page(before) + LEAVE + how_switched.taps + after,
            how_switched.taps + after]
    with tempfile.TemporaryDirectory() as folder:
        dumps = {}
        starts = (("fresh", distinct(fresh), how_switched.after), ("switched", distinct(switched), how_switched.before))
        for how, tries, settings in starts:
            dumps[how] = os.path.join(folder, how + ".txt")
            for lines in tries:
                home = os.path.join(folder, how)
                if os.path.exists(home):
                    shutil.rmtree(home)
                write_start(home, settings)
                script = os.path.join(folder, how + ".zs")
                with open(script, "w", encoding="utf-8") as f:
                    f.write("\n".join(lines + ["wait 0.5", "layout", f"dump {dumps[how]}"]) + "\n")
                problem = run_to_end(program, home, script, dumps[how])
                if not problem:
                    break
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
    switches = option("--switch", ",".join(SWITCHES)).split(",")
    jobs = int(option("--jobs", "2"))
    addresses = nowhere_addresses.use()  # kept while the program runs  # noqa: F841
    listed = subprocess.run([tour, "--journeys"], capture_output=True, text=True, check=True).stdout.splitlines()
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

        def check(journey):
            again = repeatable(program, journey)
            return again, [run_journey(program, journey, s, names, again) for s in switches]

        # A journey's checks follow each other, the journeys run side by side:
        # what a run has checked so far is printed as it goes.
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for journey, (again, verdicts) in zip(reached, pool.map(check, reached)):
                if not again:
                    print(f"{journey.name}: not repeatable, opened only at its module's page before the switch")
                for _, switch, verdict, detail in verdicts:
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
