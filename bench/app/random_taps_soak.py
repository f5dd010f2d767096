#!/usr/bin/env python3
"""Memory over a random session of taps on every module: does it settle?

A session of random taps anywhere on the screen (with now and then a swipe
to the next or the previous module, a typed key or Escape) visits every
module and most screens a finger reaches. The same session (the same seed)
is run as passes of ROUND steps each; the resident and anonymous memory of
the process are read after every pass. A program whose memory holds what a
user did (histories, caches, views kept per visit) only up to a bound grows
during the first pass and stays level after it; growth that goes on shows up
as a slope over the later passes.

A pass does not start where the first one did (the screen the last pass
left open takes the same taps elsewhere), so the second and later passes
still reach screens the first never saw, and each such first visit adds a
step of a few MiB. Those steps end once the walk has been everywhere it
goes; the slope over the last half of the passes is the figure that says
whether memory still grows. Measured on the optimised build (Release,
2026-12, seed 11, 16 passes of 2,642 steps): 87 MiB resident after the
first pass, 106.5 MiB from the seventh pass on, +0.00 MiB per 1,000 steps
over the last eight passes.

Run it on the optimised build (a sanitizer build's own bookkeeping grows
with every allocation):

    bench/app/random_taps_soak.py build/app/Classes/zorvex [--taps 8000] [--seed 7]

Every action is a step of the headless script (see README, "Scripted
headless runs").
"""
import argparse
import os
import random
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from memory_soak import fitted_slope, memory_kib, program_environment  # noqa: E402

ROUND = 250  # steps between two readings


def session(seed, count, height):
    """`count` steps of a random session on a screen 320 x `height`."""
    rng = random.Random(seed)
    steps = ["wait 1", "key Escape", "wait 0.5"]  # the start-up reminder
    typed = "0123456789+-*/.()=x"
    while len(steps) < count:
        roll = rng.random()
        if roll < 0.80:
            steps.append(f"tap {rng.randint(2, 318)} {rng.randint(2, height - 2)}")
        elif roll < 0.88:
            y = rng.randint(60, height - 60)
            if rng.random() < 0.5:
                steps.append(f"drag 300 {y} 20 {y} 0.2")
            else:
                steps.append(f"drag 20 {y} 300 {y} 0.2")
            steps.append("wait 0.4")
        elif roll < 0.96:
            steps.append(f"type {rng.choice(typed)}")
        elif roll < 0.99:
            steps.append("key Escape")
        else:
            steps.append("wait 1")
        if rng.random() < 0.1:
            steps.append("wait 0.3")
    return steps[:count]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("program")
    parser.add_argument("--taps", type=int, default=8000, help="steps in one pass of the session")
    parser.add_argument("--passes", type=int, default=6, help="times the same session is run")
    parser.add_argument("--seed", type=int, default=7)
    parser.add_argument("--height", type=int, default=480)
    args = parser.parse_args()

    steps = session(args.seed, args.taps, args.height)
    rounds = (len(steps) + ROUND - 1) // ROUND
    with tempfile.TemporaryDirectory() as folder:
        home = os.path.join(folder, "home")
        os.mkdir(home)
        marks = os.path.join(folder, "marks")
        os.mkdir(marks)
        script = os.path.join(folder, "session.zs")
        total = rounds * args.passes
        with open(script, "w") as f:
            for index in range(total):
                start = (index % rounds) * ROUND
                f.write("\n".join(steps[start:start + ROUND]) + "\n")
                f.write(f"dump {marks}/{index}.txt\n")
        command = [args.program, "--headless", "--script", script]
        if args.height != 480:
            command += ["--screen", str(args.height)]
        proc = subprocess.Popen(command, env=program_environment(home), stdout=subprocess.DEVNULL,
                                stderr=subprocess.PIPE)
        memory = {}
        views = {}
        began = time.monotonic()
        while proc.poll() is None and len(memory) < total:
            for index in range(len(memory), total):
                mark = os.path.join(marks, f"{index}.txt")
                if not os.path.exists(mark):
                    break
                try:
                    memory[index] = memory_kib(proc.pid)
                    with open(mark) as dump:
                        views[index] = sum(1 for _ in dump)
                except OSError:
                    break
                os.remove(mark)
            time.sleep(0.005)
        _, err = proc.communicate()
        seconds = time.monotonic() - began
        if len(memory) < total:
            print(f"the session stopped after {len(memory)} of {total} readings (status {proc.returncode})")
            print(err.decode(errors="replace")[-2000:])
            return 1

    print(f"{args.passes} passes of {len(steps)} steps (seed {args.seed}) in {seconds:.0f} s")
    for index in range(0, total, max(1, rounds // 4)):
        rss, anon = memory[index]
        print(f"  pass {index // rounds + 1}, step {(index % rounds + 1) * ROUND:5}: {rss / 1024:7.1f} MiB resident, "
              f"{anon / 1024:7.1f} MiB anonymous, {views[index]} views on screen")
    rss, anon = memory[total - 1]
    print(f"  end: {rss / 1024:7.1f} MiB resident, {anon / 1024:7.1f} MiB anonymous")
    for index in range(rounds - 1, total, rounds):
        rss, anon = memory[index]
        print(f"  end of pass {index // rounds + 1}: {rss / 1024:7.1f} MiB resident, {anon / 1024:7.1f} MiB anonymous")
    # Growth after the first pass, and over the last half of the passes,
    # when the walk has reached what it reaches.
    settled = rounds * (args.passes // 2)
    spans = ((rounds, "after the first pass"), (settled, f"over the last {args.passes - args.passes // 2} passes"))
    for first, label in spans:
        for column, name in ((0, "resident"), (1, "anonymous")):
            after = [(i, memory[i][column]) for i in range(first, total)]
            if len(after) >= 2:
                per_step = fitted_slope(after) / ROUND
                print(f"{name} {label}: {per_step * 1000 / 1024:+.2f} MiB per 1,000 steps "
                      f"({(after[-1][1] - after[0][1]) / 1024:+.1f} MiB from its first reading to the end)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
