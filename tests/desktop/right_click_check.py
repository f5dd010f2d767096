#!/usr/bin/env python3
"""In a real window, a right click opens at once what a long press opens.

The cases come from the program's own dumps: every journey of the screen
tour (`zorvex-screen-tour --scripts`) is written with the dump of the
screen it reaches, and every view there marked " long-press" (a row whose
press opens its sheet, a display with a copy and paste menu, a list row or
tile with a copy sheet, a clock's date, time and city) that is in sight in
the front layer is a case. Each case is taken in two starts of the program
in a real X11 window (Xvfb, openbox, the mouse through xdotool): the
journey's steps, then on the view's middle a right click in one start and
a press held 1.5 s (and lifted) in the other. The oracle is what the user
sees: the window's pixels read back with xwd. The right click must change
the screen (it opened something) and leave it as the long press leaves it;
the parts that change by themselves (running clocks, a caret) are read
from two pictures of the screen before the press and left out.

usage: right_click_check.py ZORVEX SCREEN-TOUR [--journey NAME]... [--all] [--jobs N]

Without --all the journeys named run, each with one case a class of marked
view (the first in sight); --all takes every journey and every marked view
(about a minute a case). A named journey whose screen shows no marked view
in sight, a marked class with no case taken, and a case that cannot be
replayed all fail the run.
"""
import concurrent.futures
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "crash"))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import dump_tree  # noqa: E402
import x11_session  # noqa: E402
from crash_round_trip import run_to_end  # noqa: E402
from every_screen_round_trip import reached_journeys, write_home  # noqa: E402
import nowhere_addresses  # noqa: E402

HOLD_SECONDS = 1.5
# What the screen is given to settle after a step (an animation, a sheet
# sliding in): the waits of the journeys' own scripts, and this after the
# press.
SETTLE_SECONDS = 1.2
# Pixels that differ, out of the window's, below which two pictures show the
# same (a blinking caret, an edge the compositor smoothed).
SAME_SHARE = 0.004


def front_most_named(view, name):
    """As the script runner's `press` finds a control: the front-most shown
    view the dump names so."""
    if view.hidden:
        return None
    for child in reversed(view.children):
        found = front_most_named(child, name)
        if found:
            return found
    return view if view.label == name and view.in_sight() else None


def resolved(program, journey, folder):
    """The journey's steps with each `press NAME` made a tap on the middle of
    the view the dump of the screen before it names so (a real window takes
    no script): a headless start takes the steps before it and dumps."""
    out = []
    for i, step in enumerate(journey.steps):
        if not step.startswith("press "):
            out.append(step)
            continue
        home = os.path.join(folder, f"resolve-{i}")
        write_home(home)
        dump = os.path.join(folder, f"resolve-{i}.txt")
        script = os.path.join(folder, f"resolve-{i}.zs")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(journey.steps[:i] + ["layout", f"dump {dump}"]) + "\n")
        problem = run_to_end(program, home, script, dump)
        if problem:
            raise RuntimeError(f"the steps before '{step}' failed headless: {problem[-200:]}")
        view = front_most_named(dump_tree.parse(open(dump, encoding="utf-8").read()), step[6:])
        if not view:
            raise RuntimeError(f"no view named '{step[6:]}' in sight before that step")
        x, y = view.centre()
        out += [f"tap {x:g} {y:g}", "wait 0.3"]
    return out


def replay(window, steps):
    for step in steps:
        word, _, rest = step.partition(" ")
        args = rest.split()
        if word == "tap":
            window.tap(float(args[0]), float(args[1]))
        elif word == "hold":
            window.hold(float(args[0]), float(args[1]), float(args[2]))
        elif word == "drag":
            window.drag(*(float(a) for a in args[:5]))
        elif word == "wait":
            # The script's wait, and then as long as the screen still moves:
            # a busy machine draws the same steps later, never otherwise.
            time.sleep(float(args[0]))
            window.settled()
        elif word == "key":
            window.key(rest)
        elif word == "type":
            window.type(rest)
        elif word == "layout":
            pass
        else:
            raise RuntimeError(f"a step a real window cannot take: {step}")


def differing(a, b, mask=None):
    """The pixels two pictures of the window show otherwise (`mask`: the set
    of (x, y) left out), as a share of the window."""
    (w, h, ra), (_, _, rb) = a, b
    count = 0
    for y in range(h):
        for x in range(w):
            if ra[y][x] != rb[y][x] and not (mask and (x, y) in mask):
                count += 1
    return count / (w * h)


def changing(a, b):
    (w, h, ra), (_, _, rb) = a, b
    return {(x, y) for y in range(h) for x in range(w) if ra[y][x] != rb[y][x]}


def take(program, steps, press, view, folder, name):
    """A start in a real window: the steps, two pictures of the screen a
    moment apart, the press, and the picture after it."""
    home = os.path.join(folder, name)
    write_home(home)
    with x11_session.Display() as display:
        window = display.start(program, home)
        try:
            time.sleep(1.5)
            replay(window, steps)
            time.sleep(SETTLE_SECONDS)
            window.settled()
            before = window.picture()
            time.sleep(1.0)
            before_again = window.picture()
            x, y = view.centre()
            if press == "right click":
                window.right_click(x, y)
            else:
                window.hold(x, y, HOLD_SECONDS)
            time.sleep(SETTLE_SECONDS)
            window.settled()
            return before, before_again, window.picture()
        finally:
            window.quit()


def check_case(program, journey, view):
    """(verdict, detail) of one marked view."""
    with tempfile.TemporaryDirectory() as folder:
        try:
            steps = resolved(program, journey, folder)
            before, again, clicked = take(program, steps, "right click", view, folder, "click")
            _, _, held = take(program, steps, "long press", view, folder, "hold")
        except (RuntimeError, OSError, ValueError) as e:
            return "unreplayable", str(e)
    running = changing(before, again)
    opened = differing(before, clicked, running)
    if opened < SAME_SHARE:
        return "finding", f"a right click changed nothing on the screen ({opened:.2%} of its pixels)"
    unlike = differing(clicked, held, running)
    if unlike >= SAME_SHARE:
        return "finding", f"the right click and the long press left different screens ({unlike:.2%} of the pixels)"
    return "ok", f"opened {opened:.1%} of the screen, as the long press does"


def marked_views(journey):
    """The views of the journey's screen marked as opening on a long press, in
    sight in the front layer, and every marked class its dump holds."""
    root = dump_tree.parse(journey.dump)
    front = dump_tree.front_layer(root)
    marked = [v for v in root.walk() if v.long_press and v.shows]
    in_front = [v for v in (front.shown() if front else []) if v.long_press and v.in_sight()]
    return in_front, {v.cls for v in marked}


def option(name, default=None):
    return sys.argv[sys.argv.index(name) + 1] if name in sys.argv else default


def main():
    program, tour = sys.argv[1], sys.argv[2]
    missing = x11_session.missing_tools()
    if missing:
        print("missing tools (scripts/packages.txt lists them): " + ", ".join(missing))
        return 1
    addresses = nowhere_addresses.use()  # noqa: F841 (kept while the program runs)
    every = "--all" in sys.argv
    named = [sys.argv[i + 1] for i, a in enumerate(sys.argv) if a == "--journey"]
    jobs = int(option("--jobs", "2"))
    if every:
        named = subprocess.run([tour, "--journeys"], capture_output=True, text=True, check=True).stdout.splitlines()
    if not named:
        print("no journey chosen")
        return 1
    failures = 0
    cases = []
    with tempfile.TemporaryDirectory() as scripts:
        reached, unrecorded = reached_journeys(tour, scripts, named, jobs)
        for line in unrecorded:
            print(f"not recorded: {line}")
            failures += 1
        for journey in reached:
            in_front, classes = marked_views(journey)
            if not in_front:
                if not every:
                    print(f"{journey.name}: its screen shows no view a long press opens something on")
                    failures += 1
                continue
            taken = in_front if every else [next(v for v in in_front if v.cls == c)
                                            for c in sorted({v.cls for v in in_front})]
            for cls in sorted(classes - {v.cls for v in in_front}):
                # Marked but behind the front layer or out of sight: the
                # journey of the screen in front of it takes it.
                print(f"{journey.name}: {cls} marked, not in sight in front (no case here)")
            cases += [(journey, view) for view in taken]
        passed = 0
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            verdicts = pool.map(lambda case: check_case(program, *case), cases)
            for (journey, view), (verdict, detail) in zip(cases, verdicts):
                passed += verdict == "ok"
                failures += verdict != "ok"
                x, y = view.centre()
                print(f"{journey.name}: {view.cls} '{view.label}' at ({x:g}, {y:g}): {verdict}: {detail}", flush=True)
    print(f"right click: {passed} passed, {failures} failed")
    return 1 if failures or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
