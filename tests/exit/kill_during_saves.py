#!/usr/bin/env python3
"""Kills the program with SIGKILL at random moments of a session that saves,
then starts it again on the same home and checks what the kill left.

Not a CTest entry (a hundred sessions take minutes): a measurement whose
figures go to the reliability notes. Each trial starts from a fresh home or
from one a finished session left (so kills hit the first start's seeding as
well as the saves at the end), runs a headless session that types on the
calculator, stores into memory, slides to the next page and back, and leaves (each leaving
writes the settings, the skin, the memory and the preferences), and kills it
at a moment drawn uniformly over a session's length. A second session on the
same home must then start, show its first page and leave with status 0, and
no file may have been set aside as damaged: every file is whole, old or new.
Temporaries a kill left behind are counted; the next start sweeps them.

usage: kill_during_saves.py PATH/TO/zorvex [KILLS] [SEED]
"""
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SESSION = """wait 1
tap 160 276
wait 0.5
tap 32 290
tap 96 290
tap 224 344
tap 160 398
tap 288 425
tap 160 182
wait 0.3
drag 300 300 20 300 0.2
wait 0.5
drag 20 300 300 300 0.2
wait 0.5
tap 32 344
tap 288 425
"""
CHECK = """wait 1
tap 160 276
wait 0.5
dump {dump}
"""


def run(program, home, steps, folder, kill_at=None):
    script = os.path.join(folder, "s.zs")
    with open(script, "w") as f:
        f.write(steps)
    env = dict(os.environ, ZORVEX_HOME=home, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
    start = time.monotonic()
    proc = subprocess.Popen([program, "--headless", "--script", script], env=env,
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    if kill_at is None:
        status = proc.wait(timeout=300)
        return status, time.monotonic() - start
    try:
        status = proc.wait(timeout=kill_at)
        return status, None  # ended before the kill
    except subprocess.TimeoutExpired:
        os.kill(proc.pid, signal.SIGKILL)
        proc.wait()
        return -9, kill_at


def files_under(home, test):
    return [os.path.join(d, n) for d, _, names in os.walk(home) for n in names + _ if test(n)]


def main():
    program = sys.argv[1]
    kills = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    rng = random.Random(int(sys.argv[3]) if len(sys.argv) > 3 else 1)
    with tempfile.TemporaryDirectory() as folder:
        seeded = os.path.join(folder, "seeded")
        os.mkdir(seeded)
        status, length = run(program, seeded, SESSION, folder)
        assert status == 0, status
        killed = ended = failures = temporaries = 0
        for trial in range(kills):
            home = os.path.join(folder, f"home{trial}")
            fresh = trial % 2 == 0
            if fresh:
                os.mkdir(home)
            else:
                shutil.copytree(seeded, home, symlinks=True)
            status, _ = run(program, home, SESSION, folder, kill_at=rng.uniform(0.05, length * 1.05))
            if status == -9:
                killed += 1
            else:
                ended += 1
            temporaries += len(files_under(home, lambda n: n.startswith(".") and len(n) > 8 and n[-7] == "."))
            dump = os.path.join(folder, "dump.txt")
            if os.path.exists(dump):
                os.remove(dump)
            status, _ = run(program, home, CHECK.format(dump=dump), folder)
            damaged = files_under(home, lambda n: n.endswith(".damaged"))
            if status != 0 or not os.path.exists(dump) or damaged:
                failures += 1
                print(f"trial {trial} ({'fresh' if fresh else 'seeded'} home): status {status}, "
                      f"damaged {[os.path.relpath(p, home) for p in damaged]}")
            shutil.rmtree(home, ignore_errors=True)
        print(f"{killed} kills during the session, {ended} sessions ended before their kill, "
              f"{temporaries} temporaries left by kills, {failures} failed restarts or damaged files")
        return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
