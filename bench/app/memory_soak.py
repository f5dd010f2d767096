#!/usr/bin/env python3
"""Memory over a long session: does the program's footprint settle?

Runs the application headless through many rounds of the same user actions
(key taps on the basic page with their clicks, memory keys, typed
expressions, page swipes to the scientific page and back, the menu opened
and closed) and reads the process's resident and anonymous memory after
every round. Prints them at a few rounds and the growth per round fitted
over the rounds after the warm-up.

Each round types an expression of its own, so its texts are new: they fill
the text layout cache (2,048 laid-out lines, least recently used dropped),
which raises the footprint by about 4 KiB a round until it is full, about
2 MiB after some 700 rounds; from then on the footprint stays level. The
default run goes past that, so growth it still reports is held for good.
Measured on the optimised build (Release, 2026-12): 41.0 MiB resident from
round 750 to round 3,000, +0.00 KiB per round; rounds that repeat the same
texts stay level from the start.

Run it on the optimised build (a sanitizer build's own bookkeeping grows
with every allocation):

    bench/app/memory_soak.py build/app/Classes/zorvex [--rounds 1500] [--warm-up 800]

Every action is a step of the headless script (see README, "Scripted
headless runs"); a round is ACTIONS_PER_ROUND steps.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import time

# Centres of the basic page's keys on the 480 screen (320 wide, status strip
# 20, display 135): five columns of 64 points, rows of 54 from y = 155.
COLUMNS = [32, 96, 160, 224, 288]
ROWS = [182, 236, 290, 344, 398, 452]
KEYS = {
    "menu": (0, 0), "MC": (1, 0), "M+": (2, 0), "M-": (3, 0), "MR": (4, 0),
    "x2": (0, 1), "1/x": (1, 1), "%": (2, 1), "(": (3, 1), ")": (4, 1),
    "7": (0, 2), "8": (1, 2), "9": (2, 2), "/": (3, 2), "AC": (4, 2),
    "4": (0, 3), "5": (1, 3), "6": (2, 3), "*": (3, 3), "DEL": (4, 3),
    "1": (0, 4), "2": (1, 4), "3": (2, 4), "-": (3, 4), "=": (4, 4),
    "0": (0, 5), ".": (1, 5), "neg": (2, 5), "+": (3, 5),
}


def tap(name):
    column, row = KEYS[name]
    return f"tap {COLUMNS[column]} {ROWS[row]}"


def one_round(index):
    """ACTIONS_PER_ROUND steps that end on the basic page, as they began."""
    steps = [tap("AC")]
    digits = "7894561230"
    operators = ["+", "-", "*", "/"]
    for i in range(12):  # 48 taps: a digit, an operator, a digit, =
        steps += [tap(digits[(index + i) % 10]), tap(operators[i % 4]),
                  tap(digits[(index + 3 * i + 1) % 10]), tap("=")]
    steps += [tap("M+"), tap("MR"), tap("M-"), tap("MC")]
    steps += [tap("x2"), tap("1/x"), tap("("), tap("5"), tap(")"), tap("DEL"), tap("%"), tap("neg")]
    steps += [f"type {index % 1000}*12345+6789/3", "key Return", "key Backspace", "key Escape"]
    # To the scientific page and back, typing there.
    steps += ["drag 300 300 20 300 0.2", "wait 0.5", "type sin(30)+2^10", "key Return",
              "key Escape", "drag 20 300 300 300 0.2", "wait 0.5"]
    # The menu over the pages, opened and closed.
    steps += [tap("menu"), "wait 0.5", "key Escape", "wait 0.5"]
    while len(steps) < ACTIONS_PER_ROUND - 1:
        steps.append(tap(digits[len(steps) % 10]))
    steps.append(tap("AC"))
    return steps


ACTIONS_PER_ROUND = 100


def memory_kib(pid):
    """(resident, anonymous) KiB: all pages in memory, and those of the heap
    and other private maps alone (no shared libraries, fonts or files)."""
    resident = anonymous = 0
    with open(f"/proc/{pid}/smaps_rollup") as f:
        for line in f:
            if line.startswith("Rss:"):
                resident = int(line.split()[1])
            elif line.startswith("Anonymous:"):
                anonymous = int(line.split()[1])
    return resident, anonymous


def program_environment(home):
    """The environment the measured program runs in: its own home, no sound
    device. A sanitizer build holds every freed block back in a quarantine
    (256 MiB by default) to catch late uses; that memory grows with every
    free until the quarantine is full and read as the program's own growth
    (a +7.6 MiB per 1,000 steps that the optimised build never showed).
    The quarantine is turned off here, so a sanitizer build's figures count
    what the program holds; its other checks stay on."""
    asan = os.environ.get("ASAN_OPTIONS", "")
    asan = ":".join(part for part in (asan, "quarantine_size_mb=0") if part)
    return dict(os.environ, ZORVEX_HOME=home, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS=asan)


def fitted_slope(points):
    """Least-squares growth per round over (round, KiB) points."""
    n = len(points)
    mean_x = sum(x for x, _ in points) / n
    mean_y = sum(y for _, y in points) / n
    sxx = sum((x - mean_x) ** 2 for x, _ in points)
    sxy = sum((x - mean_x) * (y - mean_y) for x, y in points)
    return sxy / sxx if sxx else 0.0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("program")
    parser.add_argument("--rounds", type=int, default=1500)
    parser.add_argument("--warm-up", type=int, default=800)
    parser.add_argument("--every", type=int, default=0, help="also print every N-th round")
    args = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        home = os.path.join(folder, "home")
        os.mkdir(home)
        marks = os.path.join(folder, "marks")
        os.mkdir(marks)
        script = os.path.join(folder, "session.zs")
        with open(script, "w") as f:
            # The start-up alert, dismissed.
            f.write("wait 1\ntap 160 276\nwait 1\n")
            for index in range(args.rounds):
                f.write("\n".join(one_round(index)) + "\n")
                # A round's end, seen from outside as a file.
                f.write(f"dump {marks}/{index}.txt\n")
        proc = subprocess.Popen([args.program, "--headless", "--script", script],
                                env=program_environment(home), stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        resident = {}
        start = time.monotonic()
        while proc.poll() is None and len(resident) < args.rounds:
            for index in range(len(resident), args.rounds):
                mark = os.path.join(marks, f"{index}.txt")
                if not os.path.exists(mark):
                    break
                try:
                    resident[index] = memory_kib(proc.pid)
                except OSError:
                    break
                os.remove(mark)
            time.sleep(0.005)
        _, err = proc.communicate()
        seconds = time.monotonic() - start
        if proc.returncode != 0 or len(resident) < args.rounds:
            print(f"the session stopped after {len(resident)} rounds (status {proc.returncode})")
            print(err.decode(errors="replace")[-2000:])
            return 1

    print(f"{args.rounds} rounds of {ACTIONS_PER_ROUND} actions in {seconds:.0f} s")
    shown = {0, 9, 49, args.warm_up - 1, (args.rounds + args.warm_up) // 2, args.rounds - 1}
    if args.every > 0:
        shown |= set(range(args.every - 1, args.rounds, args.every))
    for index in sorted(shown):
        if 0 <= index < args.rounds:
            rss, anon = resident[index]
            print(f"  after round {index + 1:4}: {rss / 1024:8.1f} MiB resident, {anon / 1024:8.1f} MiB anonymous")
    for column, name in ((0, "resident"), (1, "anonymous")):
        after = [(i, resident[i][column]) for i in range(args.warm_up, args.rounds)]
        if len(after) >= 2:
            print(f"{name} growth after round {args.warm_up}: {fitted_slope(after):+.2f} KiB per round "
                  f"(least squares over {len(after)} rounds; "
                  f"{(after[-1][1] - after[0][1]) / 1024:+.2f} MiB from first to last)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
