#!/usr/bin/env python3
"""A typed key does what the pad key with that face does, on every page with
a pad the screen tour reaches; Alt+Left does what the back control does; and
Escape over what is in front leaves the page beneath as it was.

The universe comes from the program: the tour writes each of its journeys as
a headless script (`zorvex-screen-tour --scripts`) with the dump its screen
ends on. A journey whose screen shows pad keys (their faces are the names
the dump gives them) is a page with a pad. The oracle is the user's own pad:

- typed equals tapped: from the screen the journey reaches, a random prefix
  of taps on the pad's keys, then one key. One start types the key as the
  window delivers it (the face-to-key table below, from docs/keyboard.md);
  another start, the same prefix, taps the key with that face where the dump
  shows it. The two dumps must be the same. In half the cases a face is
  tapped right after the key, before the window turns: the tap lands after
  the typed key as it lands after the tapped one. Where the tap changes nothing (a
  resting key: a digit the radix lacks, the point in base conversion, "+"
  where "+" stands), the typed key must change nothing either and say so
  with a word (the line over the pad), as the keyboard reference promises.
- a key the pad lacks: a digit, the point or one of + * / typed on a pad
  that has digit keys but no key with that face changes nothing and says
  so with a word (where the keyboard reference gives it the meaning of
  another face, it may do what a tap on that face does).
- back: on a screen whose front shows a back control (named Back, or the
  button at the left end of its top bar, named by the screen it goes back
  to), the dump after Alt+Left is the one after a tap on the control; where
  the front shows none, Alt+Left changes nothing.
- escape: over a pop-up (the tour's "popup" trait: a list, a sheet, a menu
  in front of a page) Escape closes it, and the page beneath shows as the
  dump before showed it beneath the pop-up (where the pop-up marks the
  field it sets, as a tap beside the pop-up leaves it).

usage: typed_equals_tapped.py ZORVEX SCREEN-TOUR [--all] [--journey NAME]...
                              [--sample N] [--cases N] [--seed S] [--jobs N]

Without --all the journeys named run and a fixed sample of the others
(chosen by the seed); --all takes every journey (a full run, by hand).
--cases is the number of random prefixes a page with a pad gets.
"""
import collections
import concurrent.futures
import os
import random
import re
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "crash"))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
from crash_round_trip import CLOCK, run_to_end  # noqa: E402
from dump_lines import shown_lines  # noqa: E402
from every_screen_round_trip import fmt, reached_journeys, script, views, write_home  # noqa: E402
import nowhere_addresses  # noqa: E402

KEY_CLASS = "ZRKeyboardNormalKey"

# What a desktop types for each face, from docs/keyboard.md: digits and hex
# letters as themselves, the decimal point, the four signs (each spelling a
# desktop types for them), brackets, the power as "^", the factorial as "!",
# the percent, ";", Return for "=" (ENTER on the RPN pad, CALC on the finance
# forms, the graph's DRAW key), Backspace for DEL, Escape for the pad's
# clear, Left and Right for the caret keys, a blank for the space key.
# Each entry: a list of ways to type it ("key NAME" for a key event, else
# text); a case picks one at random.
FACE_KEYS = {
    **{d: [d] for d in "0123456789"},
    **{h: [h, h.lower()] for h in "ABCDEF"},
    ".": ["."],
    # The decimal key shows the number format's mark: a comma in Europa and
    # France, where both marks are typed for it.
    ",": [".", ","],
    "+": ["+", "key KP_Add"],
    "\u2212": ["-", "\u2212", "key KP_Subtract"],
    "\u00D7": ["*", "\u00D7", "\u00B7", "key KP_Multiply"],
    "\u00F7": ["/", "\u00F7", "key KP_Divide"],
    "(": ["("],
    ")": [")"],
    "x\u02B8": ["^"],
    "x!": ["!"],
    "%": ["%"],
    ";": [";"],
    "=": ["key Return", "key KP_Enter"],
    "ENTER": ["key Return"],
    "CALC": ["key Return"],
    "DRAW": ["key Return"],
    "DEL": ["key Backspace"],
    "\u25C0": ["key Left"],
    "\u25B6": ["key Right"],
    "SPC": [" "],
}
# The sign key of a pad that has no minus key takes the typed minus (the
# finance forms, the data editor).
SIGN_FACE = "(\u2212)"
# Escape is the pad's clear on a module's page (the tour's "page" trait); on
# a screen over a page it closes the screen.
CLEAR_FACE = "AC"

# Where the keyboard reference makes a typed key mean otherwise than its
# face, by the face and the page's journey (its first part):
DIFFERENT = {
    # Escape keeps the typed function; the pad's clear empties the input.
    (CLEAR_FACE, "Graph"),
    # Escape on a cleared converter goes back to the categories.
    (CLEAR_FACE, "Unit converter"),
    # A typed "-" right after a number ends the coefficient and starts the
    # next; the sign key makes the number typed negative.
    (SIGN_FACE, "Equation solver"),
    # The data editor's space key chooses the separator; a typed blank ends
    # the value being typed.
    ("SPC", "Statistics"),
}
# Faces whose tap leaves the page for another screen: not in a prefix (the
# key after it would find no pad where the dump showed it).
LEAVING = {"CALC", "DRAW"}
# Keys a page with digit keys must refuse (or say do nothing) when its pad
# has no key with that face: the face, and what is typed.
LACKED = {**{d: d for d in "0123456789"}, ".": ".", "+": "+", "\u00D7": "*", "\u00F7": "/"}
# Where the keyboard reference gives a lacked key the meaning of another
# face, by the face lacked and the page's journey (its first part): there
# the typed key does what a tap on that face does, or is refused with a word.
LACKED_STANDS_FOR = {
    # A "+" right after a number ends the coefficient as the blank does
    # ("1-3+2" is 1, -3 and 2); anywhere else it is said to add nothing.
    ("+", "Equation solver"): "SPC",
}

# The line over the pad that says why a key was refused or did nothing.
NOTE = "ui::TypingNote ("
BACK = "Back"
DATE = re.compile(r"^Date and time")
# The running counters' units, one or many as the clock turns.
UNITS = re.compile(r"\b(day|hour|min|sec|Tag|Stunde|Minute|Sekunde)\w*")


def shown(dump, journey):
    """The dump's shown lines, the scroll bars (they show while a list moves)
    left out, the date page's running figures masked."""
    out = []
    for line in shown_lines(dump):
        if "ui::ScrollIndicator (" in line:
            continue
        out.append(UNITS.sub("u", CLOCK.sub("#", line)) if DATE.match(journey.name) else line)
    return out


def without_note(lines):
    """The lines without the word over the pad (and what it holds), nor the
    top bars' titles, whose place the word takes where a screen has no band
    free for it."""
    out, skip, bar = [], None, None
    for line in lines:
        depth = len(line) - len(line.lstrip(" "))
        if skip is not None and depth > skip:
            continue
        skip = None
        if bar is not None and depth <= bar:
            bar = None
        if NOTE in line:
            skip = depth
            continue
        if "ui::NavigationBar (" in line:
            bar = depth
        if bar is not None and depth > bar and "ui::Label (" in line:
            continue
        out.append(line)
    return out


def quoted(line):
    """The first text a dump line quotes (its name), or None."""
    parts = line.split('"')
    return parts[1].replace("\\n", "\n") if len(parts) > 2 else None


def only_said(before, after):
    """Whether `after` is `before` with a word said over the pad: the note,
    and any line of the page that shows the note's words (the solver's hint
    line repeats them)."""
    notes = [quoted(line) for line in after if NOTE in line and quoted(line)]
    if not notes:
        return False
    echoes = {line.split(' "')[0] for line in after
              if quoted(line) and any(note.startswith(quoted(line)) for note in notes)}

    def rest(lines):
        return [line for line in without_note(lines) if line.split(' "')[0] not in echoes]
    return rest(before) == rest(after)


def differences(a, b, what):
    ca, cb = collections.Counter(a), collections.Counter(b)
    only_a, only_b = sorted((ca - cb).elements()), sorted((cb - ca).elements())
    out = [f"    only {what[0]}: {x.strip()}" for x in only_a[:5]] + [f"    only {what[1]}: {x.strip()}" for x in only_b[:5]]
    if len(only_a) > 5 or len(only_b) > 5:
        out.append(f"    ({len(only_a)} and {len(only_b)} lines differ)")
    return "\n".join(out)


def pad_keys(dump):
    """The pad keys the front of the screen shows: face -> middle."""
    keys = {}
    for cls, x, y, w, h, rest in views(dump):
        if cls == KEY_CLASS and '"' in rest:
            face = rest.split('"')[1]
            keys.setdefault(face, (fmt(x + w / 2), fmt(y + h / 2)))
    return keys


def typed_ways(face, keys, journey):
    """The ways to type a face on the journey's page, or None."""
    if any(face == f and journey.name.startswith(page) for f, page in DIFFERENT):
        return None
    if face in FACE_KEYS:
        return FACE_KEYS[face]
    if face == SIGN_FACE and "\u2212" not in keys:
        return ["-", "\u2212"]
    if face == CLEAR_FACE and "page" in journey.traits:
        return ["key Escape"]
    return None


def step_for(way):
    return way if way.startswith("key ") else f"type {way}"


def tap(keys, face):
    x, y = keys[face]
    return ["layout", f"tap {x} {y}", "wait 0.3"]


class Run:
    """Starts the program on a fresh home for each script, in a scratch folder."""

    def __init__(self, program, folder):
        self.program, self.folder, self.count = program, folder, 0

    def dumps(self, lines, names):
        """Runs the lines ("dump NAME" writes the dump NAME) and returns the
        dumps' texts by name, or a string saying what went wrong."""
        self.count += 1
        here = os.path.join(self.folder, f"run-{self.count}")
        home = os.path.join(here, "home")
        write_home(home)
        paths = {n: os.path.join(here, n + ".txt") for n in names}
        body = [f"dump {paths[l[5:]]}" if l.startswith("dump ") else l for l in lines]
        problem = run_to_end(self.program, home, script(here, "steps", body), paths[names[-1]])
        if problem:
            return re.sub(r"\S*\.zs: ", "", problem).strip()
        return {n: open(p, encoding="utf-8").read() for n, p in paths.items()}


def settle():
    return ["wait 0.5", "layout"]


def check_pad(run, journey, keys, rng, cases):
    """The typed-equals-tapped cases and the lacked keys of one page."""
    results = []
    faces = sorted(f for f in keys if typed_ways(f, keys, journey))
    prefix_faces = [f for f in faces if f not in LEAVING]
    for _ in range(cases):
        prefix = [rng.choice(prefix_faces) for _ in range(rng.randint(0, 4))] if prefix_faces else []
        face = rng.choice(faces)
        way = rng.choice(typed_ways(face, keys, journey))
        # Half the cases tap a face right after the typed key, before the
        # window turns: it lands after the key as after a tap.
        then = rng.choice(prefix_faces) if prefix_faces and rng.random() < 0.5 else None
        then_tap = ["layout", "tap %s %s" % keys[then], "wait 0.3"] if then else []
        lead = journey.steps + settle() + [l for f in prefix for l in tap(keys, f)] + settle() + ["dump before"]
        typed = run.dumps(lead + [step_for(way)] + then_tap + settle() + ["dump after"], ["before", "after"])
        tapped = run.dumps(lead + tap(keys, face) + then_tap + settle() + ["dump after"], ["before", "after"])
        where = f"prefix [{' '.join(prefix)}], typed {way!r} for {face!r}" + (f", then {then!r} tapped" if then else "")
        if isinstance(typed, str) or isinstance(tapped, str):
            results.append(("error", where, typed if isinstance(typed, str) else tapped))
            continue
        before = shown(typed["before"], journey)
        if before != shown(tapped["before"], journey):
            results.append(("unsteady", where, "the same steps showed otherwise in two starts"))
            continue
        a, b = shown(typed["after"], journey), shown(tapped["after"], journey)
        held = any(NOTE in line and quoted(line) for line in before)
        if then:
            # After the tap the typed key's word is gone or says the same.
            results.append(("ok", where, None) if without_note(a) == without_note(b) else
                           ("finding", where, differences(b, a, ("tapped", "typed"))))
            continue
        if a == b:
            results.append(("ok", where, None))
        elif held and (a == before or only_said(before, a)):
            # A refused key stands: keys typed after it are held back until
            # it is taken back, cleared, or a finger taps the pad.
            results.append(("ok", where, None))
        elif b == before and only_said(before, a):
            # A resting key: the tap does nothing, the typed key says why.
            results.append(("ok", where, None))
        else:
            results.append(("finding", where, differences(b, a, ("tapped", "typed"))))
    if "0" in keys:
        for face, typed_text in LACKED.items():
            if face in keys or (face == "\u00D7" and "x" in keys) or (face == "." and "," in keys):
                continue
            where = f"typed {typed_text!r}, no key {face!r}"
            lead = journey.steps + settle() + ["dump before"]
            got = run.dumps(lead + [f"type {typed_text}"] + settle() + ["dump after"], ["before", "after"])
            if isinstance(got, str):
                results.append(("error", where, got))
                continue
            before, after = shown(got["before"], journey), shown(got["after"], journey)
            stands_for = next((f for (lacked, page), f in LACKED_STANDS_FOR.items()
                               if lacked == face and journey.name.startswith(page) and f in keys), None)
            if stands_for:
                tapped = run.dumps(lead + tap(keys, stands_for) + settle() + ["dump after"], ["before", "after"])
                if isinstance(tapped, str):
                    results.append(("error", where, tapped))
                    continue
                if after == shown(tapped["after"], journey) or only_said(before, after):
                    results.append(("ok", where, None))
                else:
                    results.append(("finding", where, f"neither what {stands_for!r} does nor refused with a word:\n" +
                                    differences(shown(tapped["after"], journey), after, ("tapped", "typed"))))
                continue
            if only_said(before, after):
                results.append(("ok", where, None))
            else:
                results.append(("finding", where, "not refused with a word:\n" +
                                differences(before, after, ("before", "after"))))
    return results


def bar_back(front):
    """The back control of the front-most top bar: the button at its left
    end, whatever it is named (a page pushed over a list names it by the
    screen it goes back to)."""
    found, bar = [], None
    for v in front:
        cls, x, y, w, h, rest = v
        if cls == "ui::NavigationBar":
            bar = (x, y, w, h)
            continue
        if bar and "Button" in cls and '"' in rest:
            bx, by, bw, bh = bar
            if bx <= x and x + w <= bx + bw / 3 and by <= y and y + h <= by + bh:
                found.append(v)
    return found[-1:]


def check_back(run, journey, dump):
    """Alt+Left against the back control, or against nothing."""
    front = views(dump)
    back = [v for v in front if v[5].split('"')[1:2] == [BACK]] or bar_back(front)
    lead = journey.steps + settle() + ["dump before"]
    typed = run.dumps(lead + ["key Alt+Left", "wait 1", "layout", "dump after"], ["before", "after"])
    if isinstance(typed, str):
        return [("error", "Alt+Left", typed)]
    if not back:
        # The module pages and the pop-ups have none: there Alt+Left does
        # nothing (against the same wait without the key, as a page may
        # still be filling in its pictures). A screen's own back control off
        # any top bar (a plot's arrow) is named otherwise: not checked.
        if not ({"page", "popup"} & set(journey.traits)):
            return [("no back control", "Alt+Left", None)]
        still = run.dumps(lead + ["wait 1", "layout", "dump after"], ["before", "after"])
        if isinstance(still, str):
            return [("error", "Alt+Left, no back control", still)]
        waited, after = shown(still["after"], journey), shown(typed["after"], journey)
        if waited == after:
            return [("ok", "Alt+Left, no back control", None)]
        return [("finding", "Alt+Left, no back control", "changed the screen:\n" +
                 differences(waited, after, ("without the key", "after Alt+Left")))]
    cls, x, y, w, h, rest = back[-1]
    tapped = run.dumps(lead + ["layout", f"tap {fmt(x + w / 2)} {fmt(y + h / 2)}", "wait 1", "layout", "dump after"],
                       ["before", "after"])
    if isinstance(tapped, str):
        return [("error", "back control", tapped)]
    a, b = shown(typed["after"], journey), shown(tapped["after"], journey)
    if a == b:
        return [("ok", "Alt+Left, back control", None)]
    return [("finding", "Alt+Left, back control", differences(b, a, ("tapped Back", "Alt+Left")))]


def layers(dump):
    """The dump's lines by the window's children (the layers): a list of line
    lists, each starting with its layer's own line."""
    out = []
    for line in dump.splitlines():
        depth = len(line) - len(line.lstrip(" "))
        if depth == 0:
            continue
        if depth == 2:
            out.append([])
        if out:
            out[-1].append(line)
    return out


# Pop-ups that mark the field of the page beneath they set: the date and
# time pickers light the field they edit, and the light goes with them. There
# Escape leaves the page as a finger's close, a tap beside the panel, does.
MARKS_ITS_FIELD = ("Date and time/date picker", "Date and time/time picker")
RECT = re.compile(r"\((-?[\d.]+) (-?[\d.]+) ([\d.]+) ([\d.]+)\)")


def beside_panel(layer):
    """A point of a pop-up's own backdrop (the layer's lines), outside every
    view it holds, as "x y"; None when the panels cover it all."""
    rect = lambda line: [float(v) for v in RECT.search(line).groups()] if RECT.search(line) else None
    x0, y0, w, h = rect(layer[0])
    panels = [rect(l) for l in layer[1:] if len(l) - len(l.lstrip(" ")) == 4 and " hidden" not in l and rect(l)]
    for y in range(int(y0 + h) - 10, int(y0), -20):
        x = x0 + w / 2
        if not any(px <= x - x0 <= px + pw and py <= y - y0 <= py + ph for px, py, pw, ph in panels):
            return f"{fmt(x)} {fmt(y)}"
    return None


def check_escape(run, journey):
    """Escape over a pop-up: the page beneath shows as it did beneath it."""
    got = run.dumps(journey.steps + settle() + ["dump before", "key Escape", "wait 1", "layout", "dump after"],
                    ["before", "after"])
    if isinstance(got, str):
        return [("error", "Escape", got)]
    below = [l for l in layers(got["before"]) if shown("\n".join(l), journey)]
    if len(below) < 2:
        return [("not layered", "Escape", None)]
    # The front: the last layer, and the shield a pop-over lays over the
    # window behind it.
    front = len(below) - 1
    while front > 1 and "Shield (" in below[front - 1][0]:
        front -= 1
    beneath = shown("\n".join(line for layer in below[:front] for line in layer), journey)
    after = shown("\n".join(line for layer in layers(got["after"]) for line in layer), journey)
    if collections.Counter(after) == collections.Counter(beneath):
        return [("ok", "Escape", None)]
    point = beside_panel(below[-1]) if journey.name in MARKS_ITS_FIELD else None
    if point:
        tapped = run.dumps(journey.steps + settle() + ["dump before", "layout", f"tap {point}", "wait 1", "layout",
                                                       "dump after"], ["before", "after"])
        if isinstance(tapped, str):
            return [("error", "Escape, a tap beside", tapped)]
        beside = shown("\n".join(line for layer in layers(tapped["after"]) for line in layer), journey)
        if collections.Counter(after) == collections.Counter(beside) and beside != shown(tapped["before"], journey):
            return [("ok", "Escape", None)]
        return [("finding", "Escape", differences(beside, after, ("tap beside", "after Escape")))]
    return [("finding", "Escape", differences(beneath, after, ("beneath before", "after Escape")))]


def check_journey(program, journey, seed, cases):
    rng = random.Random(f"{seed}/{journey.name}")
    with tempfile.TemporaryDirectory() as folder:
        run = Run(program, folder)
        results = []
        # A pop-up covers the pad: typing reaches what is in front. The keys
        # are read off the screen a start on such a home shows (the tour's
        # own dump is taken in its variant, whose number format, and with it
        # the decimal key's face, may be another).
        keys = {}
        if "popup" not in journey.traits:
            shown_here = run.dumps(journey.steps + settle() + ["dump keys"], ["keys"])
            if isinstance(shown_here, str):
                return journey, False, [("error", "the journey's screen", shown_here)]
            keys = pad_keys(shown_here["keys"])
        if keys:
            results += [("typed",) + r for r in check_pad(run, journey, keys, rng, cases)]
        results += [("back",) + r for r in check_back(run, journey, journey.dump)]
        if "popup" in journey.traits:
            results += [("escape",) + r for r in check_escape(run, journey)]
        return journey, bool(keys), results


def option(name, default=None):
    return sys.argv[sys.argv.index(name) + 1] if name in sys.argv else default


def main():
    program, tour = sys.argv[1], sys.argv[2]
    addresses = nowhere_addresses.use()  # noqa: F841 (kept while the program runs)
    named = [sys.argv[i + 1] for i, a in enumerate(sys.argv) if a == "--journey"]
    seed = int(option("--seed", "96"))
    cases = int(option("--cases", "4"))
    jobs = int(option("--jobs", "1"))
    import subprocess
    listed = subprocess.run([tour, "--journeys"], capture_output=True, text=True, check=True).stdout.splitlines()
    if not listed:
        print("the tour lists no journey")
        return 1
    if "--all" in sys.argv:
        named = listed
    elif not named or "--sample" in sys.argv:
        rest = [n for n in listed if n not in named]
        named += sorted(random.Random(seed).sample(rest, int(option("--sample", "3"))))
    counts = collections.defaultdict(collections.Counter)
    pads = 0
    failures = 0
    with tempfile.TemporaryDirectory() as scripts:
        reached, unrecorded = reached_journeys(tour, scripts, named, jobs)
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for journey, has_pad, results in pool.map(lambda j: check_journey(program, j, seed, cases), reached):
                pads += has_pad
                for kind, verdict, where, detail in results:
                    counts[kind][verdict] += 1
                    if verdict in ("finding", "error", "unsteady"):
                        failures += 1
                        print(f"{journey.name} [{kind}] {where}: {verdict}\n{detail}", flush=True)
    for line in unrecorded:
        print(f"not replayable: {line}")
    print(f"journeys: {len(named)} chosen, {len(reached)} reached, {pads} with a pad, {len(unrecorded)} not replayable")
    for kind in ("typed", "back", "escape"):
        print(f"{kind}: " + ", ".join(f"{k} {n}" for k, n in sorted(counts[kind].items())))
    # A check that compared nothing is no check.
    if counts["typed"]["ok"] + counts["typed"]["finding"] == 0:
        print("no typed key was compared")
        return 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
