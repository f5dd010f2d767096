#!/usr/bin/env python3
"""An alert raised while the program launches shows under --script as it
shows in the window: a damaged formula book is named at the first screen,
whichever page the program starts on, and is answered by its button. The
headless run drives the real program; the expected sentence is the English
pack's text, read off the screen by hand.

usage: launch_alerts_check.py PATH/TO/zorvex
"""
import os
import plistlib
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from dump_lines import shown_lines  # noqa: E402

DAMAGED = 'The book "User Define" is damaged. It is kept as it is, and changes to it are refused.'
# As the dump writes it: the quotes of a label's text escaped.
DAMAGED = DAMAGED.replace('"', '\\"')
# Module ids of the order file: the scientific page first, the formula page on.
SCIENTIFIC, FORMULA = 0, 11


def run(program, home, folder, steps):
    script = os.path.join(folder, "steps.zs")
    dumps = []
    lines = []
    for i, step in enumerate(steps):
        if step == "dump":
            dumps.append(os.path.join(folder, f"dump{i}.txt"))
            lines.append("dump " + dumps[-1])
        else:
            lines.append(step)
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    env = dict(os.environ, ZORVEX_HOME=home, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
    done = subprocess.run([program, "--headless", "--script", script], env=env, stdout=subprocess.DEVNULL,
                          stderr=subprocess.PIPE, timeout=300)
    if done.returncode != 0:
        raise SystemExit(f"the run failed ({done.returncode}): " + done.stderr.decode(errors="replace")[-800:])
    texts = []
    for path in dumps:
        with open(path, encoding="utf-8") as f:
            texts.append(f.read())
    return texts


# The pages switched on, in order: the program starts on the first. The
# formula page built at launch raises the notice before the program's own
# window is in front; another page raises it when the formula book is read.
CASES = [("starts on the formula page", [FORMULA]), ("starts on the scientific page", [SCIENTIFIC, FORMULA])]


def check(program, name, pages):
    failures = []
    with tempfile.TemporaryDirectory() as folder:
        home = os.path.join(folder, "home")
        documents = os.path.join(home, "Documents")
        appdata = os.path.join(home, "Library", "AppData")
        os.makedirs(documents)
        os.makedirs(appdata)
        # A book file whose first record is cut short.
        with open(os.path.join(documents, "User Define_formula.dat"), "wb") as f:
            f.write(bytes([5, 0, 0, 0, 1, 2]))
        ids = (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13)
        items = [{"id": i, "states": True} for i in pages]
        items += [{"id": i, "states": False} for i in ids if i not in pages]
        with open(os.path.join(appdata, "menuOptions.dat"), "wb") as f:
            plistlib.dump(items, f)
        # The first start's reminder and the notice both show, one over the
        # other; Escape answers the one in front (the reminder's cancel, the
        # notice's OK), then the other.
        dumps = run(program, home, folder, ["wait 1", "dump", "key Escape", "wait 1", "dump", "key Escape", "wait 1",
                                            "dump"])
        seen = [any(DAMAGED in line for line in shown_lines(d)) for d in dumps]
        if not (seen[0] or seen[1]):
            failures.append(f"{name}: the damaged book is not named at start:\n" + "\n".join(shown_lines(dumps[0])[-30:]))
        if any(DAMAGED in line for line in dumps[2].splitlines()):
            failures.append(f"{name}: the notice is still there after both alerts were answered")
    return failures


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    failures = []
    for name, pages in CASES:
        failures += check(sys.argv[1], name, pages)
    for failure in failures:
        print("FAIL:", failure)
    print(f"launch alerts: {len(CASES)} starts, {len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
