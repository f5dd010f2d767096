#!/usr/bin/env python3
"""In a real window, a right click opens at once what a long press opens.

The cases come from the program's own dumps: every journey of the screen
tour (`zorvex-screen-tour --scripts`) is written with the dump of the
screen it reaches, and every view there marked " long-press" (a row whose
press opens its sheet, a display with a copy and paste menu, a list row or
tile with a copy sheet, a clock's date, time and city, a formula item's
icon) that is in sight in the front layer is a case. Each case is taken in
two starts of the program in a real X11 window (Xvfb, openbox, the mouse
and keys through xdotool, x11_session.py): the journey's steps, then on the
view's middle a right click in one start and a press held 1.5 s (and
lifted) in the other. The clipboard holds a text, as a user who copied
something has it, so that an empty field's menu offers Paste, and the
world clock shows a chosen dial, not one drawn at random at each start. The oracle is
what the user sees: the window's pixels read back with xwd. Both starts
must reach the same screen, the right click must change it (it opened
something) and leave it as the long press leaves it; the parts that change
by themselves (running clocks, a caret) are read from two pictures of the
screen before the press and left out.

Nothing waits for a time (see x11_session.py): each step waits until the
window says it has taken it and come to rest, a `press NAME` taps the view
the window's own view tree names so, and a drag rests before it lifts, so
that a busy machine reaches the same screen as an idle one. A press or
release the window never took is a finding of its own.

usage: right_click_check.py ZORVEX SCREEN-TOUR [--journey NAME]... [--kinds] [--all] [--jobs N]

--journey NAME takes that journey, one view a marked kind (class) each;
--kinds takes, from every journey of the tour, one case of each kind of
marked view, on the first journey that shows one in front (the CTest
entry); --all takes every journey and every marked view (about a minute a
case). A named journey whose screen shows no marked view in sight, a kind
marked on some screen but in front on none, and a case that cannot be
replayed all fail the run.
"""
import collections
import concurrent.futures
import os
import plistlib
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "crash"))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import dump_tree  # noqa: E402
import x11_session  # noqa: E402
from every_screen_round_trip import reached_journeys, write_home  # noqa: E402
import nowhere_addresses  # noqa: E402

HOLD_SECONDS = 1.5
# The window's clock after a press, for what it opens to come in (a sheet
# that slides, a menu that waits for the finger's lift): the wait a script's
# `press` gives, and more.
SETTLE_SECONDS = 1.2
# The window's clock between the two pictures that show what moves by itself.
RUNNING_SECONDS = 1.0
# Pixels that differ, out of the window's, below which two pictures show the
# same (a blinking caret, an edge the compositor smoothed).
SAME_SHARE = 0.004
# On the clipboard in every start.
CLIPBOARD = "1234"
# Views whose pictures run on between two starts, not only within a second:
# the world clock's dials (their hands, time and date).
RUNNING_VIEWS = ("Clock",)

# What the tour says of a journey it writes no script for, where that is
# no fault of the journey.
LEFT_OUT = ("the first start's alert", "a step no script line sends")

Case = collections.namedtuple("Case", "journey cls label nth")


class Unreplayable(RuntimeError):
    pass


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


def window_tree(window):
    return dump_tree.parse(window.last.dump)


# The drags a `press` may add to the journey's own before its view shows.
MORE_DRAGS = 20


def named_in_sight(window, name, last_drag):
    """The view a `press NAME` taps. A journey's drags bring a row into
    sight with the speed a headless finger gives them; the window's rest
    before each lift takes that away, so where the row is not in sight yet,
    the last drag is taken again, as a user drags on, until it shows or the
    list goes no further."""
    view = front_most_named(window_tree(window), name)
    for _ in range(MORE_DRAGS if last_drag else 0):
        if view:
            break
        shown = window.last.dump
        window.drag(*last_drag)
        view = front_most_named(window_tree(window), name)
        if not view and window.last.dump == shown:
            break
    return view


def replay(window, steps):
    """The journey's steps in the window; a `press NAME` is a tap on the
    middle of the view the window's tree names so, and the 0.3 s of its
    clock a script's press gives."""
    last_drag = None
    for step in steps:
        word, _, rest = step.partition(" ")
        args = rest.split()
        if word == "press":
            view = named_in_sight(window, rest, last_drag)
            if not view:
                raise Unreplayable(f"'{step}': no view of that name in sight in the window")
            window.tap(*view.centre())
            window.wait(0.3)
            last_drag = None
        elif word == "tap":
            window.tap(float(args[0]), float(args[1]))
        elif word == "hold":
            window.hold(float(args[0]), float(args[1]), float(args[2]))
        elif word == "drag":
            last_drag = [float(a) for a in args[:5]]
            window.drag(*last_drag)
        elif word == "wait":
            window.wait(float(args[0]))
        elif word == "key":
            window.key(rest)
        elif word == "type":
            window.type(rest)
        elif word == "layout":
            pass
        else:
            raise Unreplayable(f"a step a real window cannot take: {step}")


def marked_in_front(root):
    """The views of the tree marked as opening on a long press, in sight in
    the front layer, in the dump's order."""
    front = dump_tree.front_layer(root)
    return [v for v in (front.shown() if front else []) if v.long_press and v.in_sight()]


def counterpart(root, case):
    """The window's view the case names: the nth marked view in front of its
    class and label."""
    alike = [v for v in marked_in_front(root) if (v.cls, v.label) == (case.cls, case.label)]
    if len(alike) <= case.nth:
        raise Unreplayable(f"the window shows no {case.cls} '{case.label}' (number {case.nth + 1}) in front")
    return alike[case.nth]


def differing(a, b, mask=frozenset()):
    """The pixels two pictures of the window show otherwise (`mask`: the set
    of (x, y) left out), as a share of the window."""
    (w, h, ra), (_, _, rb) = a, b
    count = 0
    for y in range(h):
        for x in range(w):
            if ra[y][x] != rb[y][x] and (x, y) not in mask:
                count += 1
    return count / (w * h)


def changing(a, b):
    (w, h, ra), (_, _, rb) = a, b
    return {(x, y) for y in range(h) for x in range(w) if ra[y][x] != rb[y][x]}


def running_views(root, size, phone):
    """The pixels of the shown views that run on by themselves (`phone`:
    where the phone's points lie in the window)."""
    w, h = size
    left, top, scale = phone
    out = set()
    for view in root.shown():
        if view.cls in RUNNING_VIEWS:
            x0, y0 = max(0, int(left + view.x * scale)), max(0, int(top + view.y * scale))
            x1 = min(w, int(left + (view.x + view.w) * scale + 1))
            y1 = min(h, int(top + (view.y + view.h) * scale + 1))
            out |= {(x, y) for y in range(y0, y1) for x in range(x0, x1)}
    return out


Take = collections.namedtuple("Take", "before running after")


def take(program, case, press, folder):
    """A start in a real window: the steps, two pictures of the screen a
    moment of its clock apart, the press, and the picture after it."""
    home = os.path.join(folder, press.replace(" ", "-"))
    write_home(home)
    # The world clock's dial chosen, not drawn at random at each start.
    with open(os.path.join(home, "Library", "AppData", "skin.plist"), "wb") as f:
        plistlib.dump(["NO", "0"], f)
    with x11_session.Display() as display:
        display.offer_clipboard(CLIPBOARD)
        window = display.start(program, home)
        try:
            replay(window, case.journey.steps)
            tree = window_tree(window)
            view = counterpart(tree, case)
            before = window.picture()
            window.wait(RUNNING_SECONDS)
            running = changing(before, window.picture()) | running_views(tree, before[:2], window.last.phone)
            x, y = view.centre()
            if press == "right click":
                window.right_click(x, y)
            else:
                window.hold(x, y, HOLD_SECONDS)
            window.wait(SETTLE_SECONDS)
            return Take(before, running, window.picture())
        finally:
            window.quit()


def check_case(program, case):
    """(verdict, detail) of one marked view."""
    with tempfile.TemporaryDirectory() as folder:
        try:
            clicked = take(program, case, "right click", folder)
            held = take(program, case, "long press", folder)
        except x11_session.LostInput as e:
            return "finding", f"the window lost input: {e}"
        except Unreplayable as e:
            return "unreplayable", str(e)
        except (RuntimeError, OSError, ValueError) as e:
            return "finding", str(e)
    running = clicked.running | held.running
    apart = differing(clicked.before, held.before, running)
    if apart >= SAME_SHARE:
        return "unreplayable", f"the two starts reached different screens ({apart:.2%} of the pixels)"
    opened = differing(clicked.before, clicked.after, running)
    if opened < SAME_SHARE:
        return "finding", f"a right click changed nothing on the screen ({opened:.2%} of its pixels)"
    unlike = differing(clicked.after, held.after, running)
    if unlike >= SAME_SHARE:
        return "finding", f"the right click and the long press left different screens ({unlike:.2%} of the pixels)"
    return "ok", f"opened {opened:.1%} of the screen, as the long press does"


def cases_of(journey, every):
    """The journey's cases: every marked view in front, or the first of each
    class."""
    cases, seen = [], collections.Counter()
    for view in marked_in_front(dump_tree.parse(journey.dump)):
        case = Case(journey, view.cls, view.label, seen[(view.cls, view.label)])
        seen[(view.cls, view.label)] += 1
        if every or not any(c.cls == view.cls for c in cases):
            cases.append(case)
    return cases


def marked_kinds(journey):
    """Every class of view the journey's dump marks and shows."""
    return {v.cls for v in dump_tree.parse(journey.dump).walk() if v.long_press and v.shows}


def option(name, default=None):
    return sys.argv[sys.argv.index(name) + 1] if name in sys.argv else default


def main():
    program, tour = sys.argv[1], sys.argv[2]
    missing = x11_session.missing_tools()
    if missing:
        print("missing tools (scripts/packages.txt lists them): " + ", ".join(missing))
        return 1
    addresses = nowhere_addresses.use()  # noqa: F841 (kept while the program runs)
    every, kinds = "--all" in sys.argv, "--kinds" in sys.argv
    named = [sys.argv[i + 1] for i, a in enumerate(sys.argv) if a == "--journey"]
    jobs = int(option("--jobs", "2"))
    if every or kinds:
        named = subprocess.run([tour, "--journeys"], capture_output=True, text=True, check=True).stdout.splitlines()
    if not named:
        print("no journey chosen")
        return 1
    failures = 0
    cases = []
    with tempfile.TemporaryDirectory() as scripts:
        reached, unrecorded = reached_journeys(tour, scripts, named, jobs)
        for line in unrecorded:
            # The tour writes no script for a screen a start leaves up (the
            # first start's alert) or one reached by a right click: nothing
            # to replay. A journey whose steps failed is a failure.
            left_out = any(why in line for why in LEFT_OUT)
            print(f"{'left out' if left_out else 'not recorded'}: {line}")
            failures += not left_out
        marked = set()
        for journey in reached:
            marked |= marked_kinds(journey)
            taken = cases_of(journey, every)
            if not taken and not (every or kinds):
                print(f"{journey.name}: its screen shows no view a long press opens something on")
                failures += 1
            if kinds:
                taken = [c for c in taken if all(c.cls != d.cls for d in cases)]
            cases += taken
        for cls in sorted(marked - {c.cls for c in cases}):
            if every or kinds:
                print(f"{cls}: marked long-press, but in front on no screen of the tour: no case")
                failures += 1
        passed = 0
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            verdicts = pool.map(lambda case: check_case(program, case), cases)
            for case, (verdict, detail) in zip(cases, verdicts):
                passed += verdict == "ok"
                failures += verdict != "ok"
                print(f"{case.journey.name}: {case.cls} '{case.label}' (number {case.nth + 1}): {verdict}: {detail}",
                      flush=True)
    print(f"right click: {passed} passed, {failures} failed")
    return 1 if failures or not cases else 0


if __name__ == "__main__":
    sys.exit(main())
