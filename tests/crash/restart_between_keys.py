#!/usr/bin/env python3
"""A restart is not seen: on the basic and scientific pages (string, standard
and RPN input), a quit and a start between two keys, or a kill and a start,
leave the calculator showing what it shows without them, and every key after
the start does what it does without them.

Each case is typed three times on the headless program, each run in a home
of its own: once straight through (the program then quits as a user quits),
once with a quit after the first part and a second start for the rest, and
once ended by SIGKILL right after the first part (its dump written: the dump
waits for what the page handed to the disk worker, never for the run loop)
and started again. The calculator's part of the screen (the display, the
toolbar's mode and M indicator) must be the same after all three. Then the
display after the restart is handed to the key-sequence model
(tests/app/key_sequences_check.py), which must agree with it too.

The cases: key sequences from key_sequences_check.py's generator, each cut
at a key picked by the seed; and the named cases below, each with its
display worked by hand.

usage: restart_between_keys.py PATH/TO/zorvex [--cases N] [--seed S] [--jobs J]

Without --cases a fixed sample runs (the CTest entry).
"""
import concurrent.futures
import os
import plistlib
import random
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "app"))
from dump_lines import shown_lines  # noqa: E402
import key_sequences_check as model  # noqa: E402

SCIENTIFIC, BASIC = 0, 9
PAGE = {"basic": BASIC, "scientific": SCIENTIFIC}
# Keys the scientific pad holds on its second face, and on its
# trigonometry pad; every other key of a case is on the face in front.
SECOND_FACE = {"√"}
TRIG_PAD = {"π"}
MODE_ROW = {"STR": "STR - String", "STD": "STD - Standard", "RPN": "RPN"}
DEFAULT_MODE = {"basic": "STD", "scientific": "STR"}

# Named cases: page, mode, keys before the restart, keys after it, and the
# display after them worked by hand (the standard number, the RPN rows top
# last, or the expression line's result).
NAMED = [
    # The exponent being typed is kept with the number: 13.25E10 still
    # shows as typed; a digit after the start goes on in the exponent.
    ("basic", "STD", "1 3 . 2 5 e 1 0", "", "13.25E10"),
    ("basic", "STD", "1 3 . 2 5 e 1", "5", "13.25E15"),
    # The exponent's mark typed before any of its digits: the display keeps
    # it, and the digit after the start is the exponent's: 93E2 = 9300.
    ("basic", "STD", "9 3 e", "", "93E"),
    ("basic", "STD", "9 3 e", "2 =", "9,300"),
    # 2 + 0.5 = 2.5; 100 + 20 = 120.
    ("basic", "STD", "2 + 5 e - 1", "=", "2.5"),
    ("basic", "STD", "1 e 2 + 2 e 1", "=", "120"),
    # 2 x, M+ adds the 2 shown, 3 is the operand awaited: 2 x 3 = 6.
    ("basic", "STD", "2 *", "M+ 3 =", "6"),
    # ENTER's copy is replaced by the 6: 5 and 6.
    ("basic", "RPN", "5 ENTER", "6", "2: 5 | 1: 6"),
    # MR's 0 (after MC) is replaced by the 3: 1 and 3.
    ("basic", "RPN", "MC 1 MR", "3", "2: 1 | 1: 3"),
    # The line typed stays the line: 12 then 3 is 123.
    ("scientific", "RPN", "1 2", "3", "1: 123"),
    # The expression line typed right before the end: 12 + 3 = 15.
    ("scientific", "STR", "1 2 + 3", "=", "15"),
]


def environment(home):
    return dict(os.environ, ZORVEX_HOME=home, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")


def write_order(home, page):
    folder = os.path.join(home, "Library", "AppData")
    os.makedirs(folder, exist_ok=True)
    items = [{"id": i, "states": i == page} for i in (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13)]
    items += [{"id": i, "states": True} for i in (109, 101, 107, 200, 104, 102)]
    with open(os.path.join(folder, "menuOptions.dat"), "wb") as f:
        plistlib.dump(items, f)


def steps_of(keys, page, mode):
    """Script lines for the case's keys, as a user gives them: a character
    typed, Return for "=" and ENTER, a pad key pressed by what it says (on
    its face: the second face or the trigonometry pad first), a constant
    from the list, the input mode's switch to string input and back."""
    out = []
    n = 0
    while n < len(keys):
        k = keys[n]
        if k == "const":
            group, row = keys[n + 1].replace("_", " "), keys[n + 2].replace("_", " ")
            out += ["press const", "wait 0.5", "press " + group, "wait 0.5", "press " + row, "wait 0.5"]
            n += 3
            continue
        if k in ("=", "ENTER"):
            out.append("key Return")
        elif k == "\u2423":
            out.append("type  ")
        elif k == model.SWITCH:
            out += ["press " + mode, "wait 0.3", "press STR - String", "wait 0.3", "press STR", "wait 0.3",
                    "press " + MODE_ROW[mode], "wait 0.3"]
        elif len(k) == 1 and ord(k) < 0x80:
            out.append("type " + k)
        elif page == "scientific" and k in SECOND_FACE:
            out += ["press 2nd", "press " + k, "press 2nd"]
        elif page == "scientific" and k in TRIG_PAD:
            out += ["press TRIG", "press " + k, "press ARITH"]
        else:
            out.append("press " + k.replace("_", " "))
        n += 1
    return out


def opening(page, mode):
    """The first start: the reminder put away, the mode picked, a clear."""
    lines = ["wait 1", "press Don't show this again"]
    if mode != DEFAULT_MODE[page]:
        lines += ["press " + DEFAULT_MODE[page], "wait 0.3", "press " + MODE_ROW[mode], "wait 0.5"]
    return lines + ["key Escape"]


def run(program, home, lines, dump, kill=False):
    """Runs a script; with `kill` it ends in "stay" and the process is ended
    by SIGKILL once its dump is written. None, or what went wrong."""
    script = os.path.join(home, "s.zs")
    with open(script, "w") as f:
        # A frame drawn, as the window draws one, and no wait before the
        # dump: the kill must find what the keys handed over in their own
        # turns, not what a later turn of the loop would have kept.
        f.write("\n".join(lines + ["layout", "dump " + dump] + (["stay"] if kill else [])) + "\n")
    if not kill:
        done = subprocess.run([program, "--headless", "--script", script], env=environment(home),
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=300)
        if done.returncode != 0 or not os.path.exists(dump):
            return "a start failed (%d): %s" % (done.returncode, done.stderr.decode(errors="replace")[-600:])
        return None
    proc = subprocess.Popen([program, "--headless", "--script", script], env=environment(home),
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    deadline = time.monotonic() + 120
    while not os.path.exists(dump):
        if proc.poll() is not None:
            return "the start ended before its kill: " + proc.stderr.read().decode(errors="replace")[-600:]
        if time.monotonic() > deadline:
            proc.kill()
            proc.wait()
            return "no dump within two minutes"
        time.sleep(0.05)
    os.kill(proc.pid, signal.SIGKILL)
    proc.wait()
    return None


def calculator_part(dump_file):
    """The calculator's lines of a dump: the LED view and what it holds."""
    lines = shown_lines(open(dump_file, encoding="utf-8").read())
    out, depth = [], None
    for line in lines:
        d = len(line) - len(line.lstrip(" "))
        if depth is not None and d <= depth:
            depth = None
        if depth is None and line.lstrip().startswith("UILEDView ("):
            depth = d
        if depth is not None:
            out.append(line)
    return out


def display_text(part, mode):
    """What the display shows, as the key-sequence model's check reads it."""
    for line in part:
        body = line.strip()
        if mode == "STD" and body.startswith("UILEDStandardView ("):
            return body.split(' = "', 1)[1][:-1] if ' = "' in body else ""
        if mode == "RPN" and body.startswith("UILEDRPNView ("):
            rows = body.split(' = "', 1)[1][:-1] if ' = "' in body else ""
            return " | ".join(r for r in rows.split("\\n") if r)
        if mode == "STR" and body.startswith("UILEDExpressionView ("):
            value = body.split(' = "', 1)[1][:-1] if ' = "' in body else ""
            result = value.split("\\n")[-1]
            return result[2:] if result.startswith("= ") else result
    return "(no display)"


def one_case(program, page, mode, before, after):
    """The three runs of a case; (problem or None, display after the restart)."""
    with tempfile.TemporaryDirectory() as folder:
        parts = {}
        for name, cut in (("straight", None), ("quit", "quit"), ("kill", "kill")):
            home = os.path.join(folder, name)
            os.mkdir(home)
            write_order(home, PAGE[page])
            first = opening(page, mode) + steps_of(before + (after if cut is None else []), page, mode)
            dump = os.path.join(home, "first.txt")
            problem = run(program, home, first, dump, kill=cut == "kill")
            if not problem and cut is not None:
                dump = os.path.join(home, "second.txt")
                problem = run(program, home, ["wait 1"] + steps_of(after, page, mode) + ["wait 0.3"], dump)
            if problem:
                return "%s: %s" % (name, problem), None
            parts[name] = calculator_part(dump)
        for name in ("quit", "kill"):
            if parts[name] != parts["straight"]:
                lines = ["  without: %s\n  with:    %s" % (a.strip(), b.strip())
                         for a, b in zip(parts["straight"], parts[name]) if a != b][:6]
                return "a %s between the keys shows otherwise:\n%s" % (name, "\n".join(lines)), None
        return None, display_text(parts["quit"], mode)


def generated(seed, count):
    """Cases of the key-sequence generator, each cut at a key after its first
    and before its end (not inside a constant's three words)."""
    rng = random.Random(seed)
    lines = model.generate(seed, max(count * 2, 12))
    rng.shuffle(lines)
    cases = []
    for line in lines[:count]:
        head, branches, keys = line.split("\t")
        page, mode = head.split()
        words = keys.split()
        ends = model.model_ends(words)
        if len(ends) < 2:
            continue
        cut = ends[rng.randrange(0, len(ends) - 1)] + 1
        cases.append((line, page, mode, words[:cut], words[cut:]))
    return cases


def main():
    program = sys.argv[1]
    count = int(sys.argv[sys.argv.index("--cases") + 1]) if "--cases" in sys.argv else 6
    seed = int(sys.argv[sys.argv.index("--seed") + 1]) if "--seed" in sys.argv else 20261215
    jobs = int(sys.argv[sys.argv.index("--jobs") + 1]) if "--jobs" in sys.argv else 3
    failures = checked = 0
    named = [(page, mode, before.split(), after.split(), want) for page, mode, before, after, want in NAMED]
    cases = generated(seed, count)
    # Each case in homes of its own: a few run side by side.
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        named_runs = [pool.submit(one_case, program, c[0], c[1], c[2], c[3]) for c in named]
        case_runs = [pool.submit(one_case, program, c[1], c[2], c[3], c[4]) for c in cases]
        for (page, mode, before, after, want), done in zip(named, named_runs):
            problem, shown = done.result()
            if not problem and shown != want:
                problem = "shows %r, by hand %r" % (shown, want)
            checked += 1
            failures += bool(problem)
            print("%s %s [%s | %s]: %s" % (page, mode, " ".join(before), " ".join(after), problem or "ok"))
        model_lines = []
        for (line, page, mode, before, after), done in zip(cases, case_runs):
            problem, shown = done.result()
            checked += 1
            failures += bool(problem)
            print("%s [%s | %s]: %s" % (line.split("\t")[0], " ".join(before), " ".join(after), problem or "ok"))
            if not problem:
                model_lines.append(line + "\t" + shown)
    # What shows after the restart agrees with the model too.
    report = subprocess.run([sys.executable, os.path.join(HERE, "..", "app", "key_sequences_check.py"), "check"],
                            input="\n".join(model_lines) + "\n", capture_output=True, text=True)
    disagreements = [x for x in report.stdout.splitlines() if x.startswith("disagree")]
    for x in disagreements:
        print(x)
    failures += len(disagreements)
    print("%d passed, %d failed" % (checked - failures if failures <= checked else 0, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
