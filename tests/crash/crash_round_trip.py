#!/usr/bin/env python3
"""What the user typed or chose outlives a crash: the program, headless, walks
a page's journey, writes what its screen shows, and is ended by SIGKILL (no
quit, no save at the end, as a crash or a power cut ends it). Started again on
the same home, the page must show what it showed before the kill. The
expectation is the screen's own dump before the kill.

Each journey runs with only its page switched on, so both starts show it.
The pages hand their files to a disk worker; the script's dump waits for
what was handed over, so the kill that follows the dump tests what the
pages wrote when they changed, not how soon the worker got to it.
What a running clock moves (the date page's counters, times of day) is
masked; hidden views are left out.

usage: crash_round_trip.py PATH/TO/zorvex [--all] [--only NAME]

Without --all a fixed sample runs (the CTest entry); --all runs every
journey, for a fuller check before a change is handed in.
"""
import os
import plistlib
import re
import signal
import subprocess
import sys
import tempfile
import time

# How long a start may take before it counts as hung. Only a hang reaches
# it: a busy 2-core machine runs the sanitizer build many times slower than
# a quiet one, and how long a start takes is a benchmark's figure.
HANG_SECONDS = 600

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from dump_lines import shown_lines  # noqa: E402

# Module ids of the order file.
SCIENTIFIC, BASE, SOLVER, STATISTICS, FINANCE, GRAPH, CONVERTER, DATE, TIP, BASIC, FORMULA, PERIODIC, BIO = \
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13

# name, page, steps (script lines) before the kill, in the sample?, and the
# steps the second start takes before its dump (a result shown only after
# "=" is asked for again: the same result shows when the input survived).
JOURNEYS = [
    ("basic typed sum", BASIC, ["type 12+3"], True),
    # The operator waiting for its right operand shows after the start, as
    # the sum it belongs to is kept.
    ("basic pending operator", BASIC, ["type 45.5+"], True),
    ("scientific expression", SCIENTIFIC, ["type 2*(3+4)", "key Return", "type 5-"], True),
    ("scientific rpn stack", SCIENTIFIC,
     ["press STR", "wait 0.3", "press RPN", "wait 0.5", "type 9", "key Return", "type 4"], True),
    ("scientific standard", SCIENTIFIC, ["press STR", "wait 0.3", "press STD - Standard", "wait 0.5", "type 7*6"], False),
    ("base conversion", BASE, ["type 255+1"], False),
    ("base conversion standard", BASE, ["press MODE", "wait 0.5", "type 255+1"], False),
    ("statistics", STATISTICS, ["type 7*6"], False),
    ("finance", FINANCE, ["type 100/8"], False),
    ("equation solver solved", SOLVER, ["type 1 -3 2", "key Return", "wait 6"], True, ["key Return", "wait 6"]),
    ("equation solver typing", SOLVER, ["type 2 5 -"], False),
    ("graph function", GRAPH, ["type sin(x)"], True),
    ("tip amount", TIP, ["type 123.45"], True),
    # The event list from the counter (a tap turns it round), a named event
    # a year ahead added, and the counter turned back to: after the start
    # it counts to the new event, the first of the list.
    ("date new event", DATE,
     ["press Events", "wait 0.5", "tap 160 150", "wait 1.5", "press Add", "wait 1", "press Event", "type Party", "press Date", "wait 0.5", "press 2021", "wait 1", "press Done", "wait 1.5",
      "tap 160 150", "wait 1.5"], True),
    # A second event a year after the first, added once the counter has
    # shown the first (a tap turns to the counter and one back): the
    # counter's choice stays, so it writes nothing, and only the list's own
    # write keeps the second. The list shows it before the kill and after
    # the start.
    ("date event after the first", DATE,
     ["press Events", "wait 0.5", "tap 160 150", "wait 1.5", "press Add", "wait 1", "press Event", "type Party", "press Date", "wait 0.5", "press 2021", "wait 1", "press Done", "wait 1.5",
      "tap 160 150", "wait 1.5", "tap 160 150", "wait 1.5",
      "press Add", "wait 1", "press Event", "type Picnic", "press Date", "wait 0.5", "press 2022", "wait 1", "press Done", "wait 1.5"], True,
     ["press Events", "wait 0.5", "tap 160 150", "wait 1.5"]),
    # The list of clocks shows two; the new third is scrolled into sight.
    ("date world clock city", DATE,
     ["press Clocks", "wait 1", "press Add", "wait 1", "press Angola - Luanda", "wait 1.5",
      "drag 160 400 160 100 0.5", "wait 1"], True,
     ["press Clocks", "wait 1", "drag 160 400 160 100 0.5", "wait 1"]),
    # A timer of one minute added (the minutes wheel's row 1 tapped) and
    # started: after the start it is there and still running.
    ("date timer started", DATE,
     ["press More", "wait 1", "layout", "press Timer", "wait 1", "press Add", "wait 1", "layout",
      "press Time", "wait 1", "tap 160 381", "wait 1", "press Save", "wait 1", "layout", "press Start",
      "wait 1"], True,
     ["press More", "wait 1", "layout", "press Timer", "wait 1"]),
    # A new formula's name typed in the wizard, its box left by Escape: the
    # second start's wizard shows it again (and says so, in an alert left
    # out of the comparison).
    ("formula new formula typed", FORMULA,
     ["press New Formula", "wait 1.3", "tap 160 130", "wait 0.5", "type Wq747", "key Escape", "wait 2"], True,
     ["press New Formula", "wait 1.3"]),
    # A number typed above a full stack (kept from an earlier session, see
    # SETTINGS: filling it by keys takes long), and ENTER, which finds no
    # room for it: the number is still being typed after the start.
    ("scientific rpn typed above a full stack", SCIENTIFIC,
     ["press STR", "wait 0.3", "press RPN", "wait 0.5", "type 5", "key Return"], True),
    # The unit added to a category's favourites, and the number typed into
    # it: a start shows the converter the user left, the input row as typed
    # (the second start takes no step).
    ("converter favourite unit", CONVERTER, ["press Angle", "wait 0.5", "press mrad Milliradian", "press Done",
                                             "wait 0.5", "type 12.5"], True),
    # The number typed, then the list of categories chosen: a start shows the
    # list, the category ticked.
    ("converter back to the list", CONVERTER, ["press Angle", "wait 0.5", "press mrad Milliradian", "press Done",
                                               "wait 0.5", "type 7", "press Cate", "wait 0.5"], False),
    # The finance forms keep each box as it is typed, with the form still
    # open (no close, no quit): the second start opens the form again.
    ("finance tvm typed", FINANCE,
     ["press TVM", "wait 1", "type 360", "key Tab", "key Tab", "type 200000", "key Tab", "key Tab", "key Tab",
      "type 12", "wait 1"], True, ["press TVM", "wait 1"]),
    ("finance loan typed", FINANCE, ["press LOAN", "wait 1", "type 250000", "wait 1"], True, ["press LOAN", "wait 1"]),
    ("finance mortgage typed", FINANCE, ["press MORT", "wait 1", "type 300000", "wait 1"], True,
     ["press MORT", "wait 1"]),
    # Values typed on the statistics data editor, the editor still open.
    ("statistics data typed", STATISTICS,
     ["press DATA", "wait 1", "type 4", "key Tab", "type 4.25", "key Tab", "type -1", "key Tab", "wait 2"], True,
     ["press DATA", "wait 1"]),
    # The counter's event chosen on its list (the choice turns the counter
    # back round).
    ("date counter chosen event", DATE,
     ["press Events", "wait 0.5", "tap 160 150", "wait 1.5", "press Total solar eclipse", "wait 1.5"], True,
     ["press Events", "wait 0.5"]),
    # The settings page's general section changed, the page still open:
    # the number format (Europa), both switches off, and both sliders
    # dragged (decimal places in FIX up, the result length down).
    ("settings general", BASIC,
     ["press \u2630", "wait 1", "press Settings", "wait 1", "tap 132 429", "wait 0.5", "tap 260 245", "wait 0.5",
      "tap 260 156", "wait 0.5", "drag 78 313 160 313 0.5", "wait 0.5", "drag 200 373 120 373 0.5", "wait 0.5"],
     True, ["press \u2630", "wait 1", "press Settings", "wait 1"]),
    # Further down the settings page: the key click sound off, and German
    # chosen on the language page (then back on the settings page, in German).
    ("settings sound and language", BASIC,
     ["press \u2630", "wait 1", "press Settings", "wait 1", "drag 160 400 160 60 0.5", "wait 1", "tap 260 323",
      "wait 0.5", "press English", "wait 1", "press Deutsch", "wait 1", "key Escape", "wait 1"],
     True, ["press \u2630", "wait 1", "press Einstellungen", "wait 1", "drag 160 400 160 60 0.5", "wait 1"]),
    # The tip page's tax: a new rate typed on its panel, the tax switched
    # on, OK.
    ("tip tax", TIP,
     ["type 100", "press Tax", "wait 1", "key Backspace", "key Backspace", "type 7.5", "tap 268 179", "wait 0.5",
      "press OK", "wait 1"], True),
    # Two pages on; the start shows the basic page, a swipe turns to the
    # scientific one, where the next start opens.
    ("module swiped to", (BASIC, SCIENTIFIC), ["drag 48 240 272 240 0.3", "wait 1"], True),
    # The input mode picked on the strip, no key after it.
    ("scientific input mode picked", SCIENTIFIC, ["press STR", "wait 0.3", "press RPN", "wait 0.5"], True),
    # The counter on an event, then an earlier event added to the list: the
    # chosen event's place in the list moves, and the counter stays on it.
    # (The list left by Escape stays behind the counter: so it does after
    # the start.)
    ("date counter event after an added one", DATE,
     ["press Events", "wait 0.5", "tap 160 150", "wait 1.5", "press Total solar eclipse", "wait 1.5",
      "tap 160 150", "wait 1.5", "press Add", "wait 1", "press Event", "type Party", "press Date", "wait 0.5",
      "press 2021", "wait 1", "press Done", "wait 1.5", "key Escape", "wait 1.5"], True,
     ["press Events", "wait 0.5", "tap 160 150", "wait 1.5", "key Escape", "wait 1.5"]),
]

# Settings an earlier session left, written before a journey's first start.
SETTINGS = {
    "scientific rpn typed above a full stack": {"Setting_LEDRPNStack": [str(n) for n in range(1, 1025)]},
}

CLOCK = re.compile(r"\d+")
# The solver's hint under the equation says what the line takes while it is
# typed in; a fresh start shows the general hint. It is no input.
SOLVER_HINT = re.compile(r"ui::Label \(0 183 280 26\)")


def pages_of(page):
    """A journey's page, or its pages (the first is the one it is about)."""
    return page if isinstance(page, tuple) else (page,)


def write_order(home, page):
    folder = os.path.join(home, "Library", "AppData")
    os.makedirs(folder, exist_ok=True)
    # Every module listed, only the journey's switched on (a module the file
    # leaves out would be added back, switched on), then the menu's other
    # items.
    items = [{"id": i, "states": i in pages_of(page)} for i in (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13)]
    items += [{"id": i, "states": True} for i in (109, 101, 107, 200, 104, 102)]
    with open(os.path.join(folder, "menuOptions.dat"), "wb") as f:
        plistlib.dump(items, f)


def environment(home):
    return dict(os.environ, ZORVEX_HOME=home, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")


def without_draft_notice(lines):
    """A mail form opened after a start holds the text typed before the last
    end, and an alert over it says so: after a close it names the draft file
    the close wrote, after a kill (which writes nothing at its end) it says
    the text was kept as typed. How the last run ended is told, not kept:
    the alert (and the dimming it stands on) is left out, the form under it
    compared. A new formula's wizard says so too."""
    out, skip_depth = [], None
    for i, line in enumerate(lines):
        depth = len(line) - len(line.lstrip(" "))
        if skip_depth is not None and depth > skip_depth:
            continue
        skip_depth = None
        if "ui::AlertView (" in line:
            subtree = [line]
            for later in lines[i + 1:]:
                if len(later) - len(later.lstrip(" ")) <= depth:
                    break
                subtree.append(later)
            if any('"Draft Restored"' in x for x in subtree):
                skip_depth = depth
                # The dimming the alert stands on goes with it.
                if out and "DimmingView (" in out[-1] and len(out[-1]) - len(out[-1].lstrip(" ")) < depth:
                    out.pop()
                continue
        out.append(line)
    return out


def shown(dump, page):
    """The dump's lines that show: a hidden view and what it holds are left
    out; the date page's running figures are masked."""
    out = []
    page = pages_of(page)[0]
    for line in without_draft_notice(shown_lines(dump)):
        if page == SOLVER and SOLVER_HINT.search(line):
            continue
        # A list's scroll bar shows while it moves (a row added scrolls the
        # RPN stack): it is no input.
        if "ui::ScrollIndicator (" in line:
            continue
        # The line over a pad says what the last key did ("Return" changes
        # nothing with the stack full): it tells of a key, it is no input.
        if "ui::TypingNote (" in line:
            continue
        # A finance box focused at a start shows its value on a plate (the
        # next digit replaces it); where typing stopped it shows none. The
        # plate is where the focus stands, not what was typed.
        if "ValuePlate (" in line:
            continue
        out.append(CLOCK.sub("#", line) if page == DATE else line)
    return out


def script_lines(steps, folder):
    """The journey's steps as script lines: "layout" draws a frame (into
    the scratch folder), so that a list lays out the rows a press looks for."""
    return [f"snapshot {os.path.join(folder, 'layout.png')}" if s == "layout" else s for s in steps]


def start_and_kill(program, home, script, dump):
    """Runs the script (which ends in "stay") until its dump is written, then
    ends the process with SIGKILL. None, or what went wrong."""
    proc = subprocess.Popen([program, "--headless", "--script", script], env=environment(home),
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    return kill_at_dump(proc, dump, lambda error: "the first start ended before its kill: " + error[-800:])


def kill_at_dump(proc, dump, ended):
    """Waits until the started program has written its dump, then ends it
    with SIGKILL. None, or what went wrong: `ended` words its standard error
    when it ended by itself first; a dump not written within the hang limit
    is a hang."""
    deadline = time.monotonic() + HANG_SECONDS
    while not os.path.exists(dump):
        if proc.poll() is not None:
            return ended(proc.stderr.read().decode(errors="replace"))
        if time.monotonic() > deadline:
            proc.kill()
            proc.wait()
            return f"no dump within {HANG_SECONDS} s: hung"
        time.sleep(0.05)
    os.kill(proc.pid, signal.SIGKILL)
    proc.wait()
    return None


def run_to_end(program, home, script, dump):
    """Runs the script to its end (the program then quits as a user quits).
    None, or what went wrong."""
    done = subprocess.run([program, "--headless", "--script", script], env=environment(home),
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=HANG_SECONDS)
    if done.returncode != 0 or not os.path.exists(dump):
        return f"the start failed ({done.returncode}): " + done.stderr.decode(errors="replace")[-800:]
    return None


def run_until_killed(program, home, steps, dump, folder):
    script = os.path.join(folder, "before.zs")
    with open(script, "w") as f:
        # The first start's reminder (one module on) is put away for good.
        f.write("wait 1\npress Don't show this again\n" + "\n".join(script_lines(steps, folder)) +
                f"\nwait 0.5\nsnapshot {dump}.png\ndump {dump}\nstay\n")
    return start_and_kill(program, home, script, dump)


def run_again(program, home, steps, dump, folder):
    script = os.path.join(folder, "after.zs")
    with open(script, "w") as f:
        # Laid out as a frame draws it, as the first start's dump was.
        f.write("wait 1\n" + "".join(s + "\n" for s in script_lines(steps, folder)) + f"wait 0.5\nsnapshot {dump}.png\ndump {dump}\n")
    problem = run_to_end(program, home, script, dump)
    return problem and problem.replace("the start failed", "the second start failed")


def check(program, name, page, steps, again):
    with tempfile.TemporaryDirectory() as folder:
        home = os.path.join(folder, "home")
        os.mkdir(home)
        write_order(home, page)
        if name in SETTINGS:
            with open(os.path.join(home, "Library", "AppData", "settings.dat"), "wb") as f:
                plistlib.dump(SETTINGS[name], f)
        before, after = os.path.join(folder, "before.txt"), os.path.join(folder, "after.txt")
        problem = run_until_killed(program, home, steps, before, folder) or run_again(program, home, again, after, folder)
        if problem:
            return problem
        a = shown(open(before, encoding="utf-8").read(), page)
        b = shown(open(after, encoding="utf-8").read(), page)
        if a == b:
            return None
        lines = [f"  before: {x}\n  after:  {y}" for x, y in zip(a, b) if x != y][:10]
        if len(a) != len(b):
            lines.append(f"  ({len(a)} lines before the kill, {len(b)} after)")
        return "the page shows otherwise after the kill:\n" + "\n".join(lines)


def main():
    program = sys.argv[1]
    every = "--all" in sys.argv
    only = sys.argv[sys.argv.index("--only") + 1] if "--only" in sys.argv else None
    failures = 0
    for journey in JOURNEYS:
        name, page, steps, sample = journey[:4]
        again = journey[4] if len(journey) > 4 else []
        if only and name != only:
            continue
        if not (every or sample or only):
            continue
        problem = check(program, name, page, steps, again)
        print(f"{name}: {'ok' if not problem else problem}")
        failures += bool(problem)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
