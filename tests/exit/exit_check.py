#!/usr/bin/env python3
"""The program leaves when its session ends, whatever is still going on.

Each case runs the application headless through a short script that ends
while something is in flight (a key click still sounding, a page sliding, a
timer counting, a request waiting on a server that never answers) and checks
that the process exits, with status 0, soon after its last step. A hang at
exit is for ever, and a hung process keeps the single-instance lock, so the
next start shows no window.

The time from the last step (the moment its dump was written) to the
process's end is measured and printed for every case: the aim is well under
a second. It is printed, not asserted: the failure limit below only tells a
hang from a slow exit on a busy machine.

usage: exit_check.py PATH/TO/zorvex
"""
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time

# Seconds from the script's last step to the process's end before the run
# counts as hung. Measured on a loaded machine: 0.06 to 0.2 s in an optimised
# build without sanitizers, under a second in the optimised sanitizer build
# without its leak check, 2.7 to 4.5 s in the unoptimised sanitizer build,
# most of it the leak check's processor time. On a 2-core machine that runs
# this next to other tests, the process may get a small share of one core, so
# a limit near the one-second aim would fail on load rather than on a fault;
# a hang lasts for ever, so a limit many times the slowest exit catches it
# and costs time only when it does (a 2-core machine at half speed, shared
# with busy processes, stretched the slowest exit several times).
EXIT_LIMIT = 120.0
# The aim for a normal exit; a longer one is reported, not failed.
EXIT_AIM = 1.0
SCRIPT_LIMIT = 600.0  # seconds for the steps themselves: a hang limit (sanitizer builds are slow)

# The "7" key of the first page after the start-up alert is dismissed, the
# page swipe, and the end right after: nothing waits for the effect to end.
KEY_CLICK = """wait 1
tap 160 276
wait 1
tap 32 290
"""
# A finger dragged across the pages and released: the page slides on after.
SLIDING = """wait 1
tap 160 276
wait 1
drag 300 300 20 300 0.2
"""
# Keys typed without a pause, each with its click, and Return.
TYPING = """wait 1
tap 160 276
type 12345679*8
key Return
"""
# The start-up alert left up, its timers running.
AT_START = """wait 0.1
"""

CASES = [
    ("key click still sounding", KEY_CLICK, False),
    ("page still sliding", SLIDING, False),
    ("keys typed without a pause", TYPING, False),
    ("right after start", AT_START, False),
    ("request waiting on a silent server", KEY_CLICK, True),
]


class SilentServer:
    """Accepts connections and never answers."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(16)
        self.port = self.sock.getsockname()[1]
        self.held = []
        self.thread = threading.Thread(target=self._accept, daemon=True)
        self.thread.start()

    def _accept(self):
        while True:
            try:
                conn, _ = self.sock.accept()
            except OSError:
                return
            self.held.append(conn)


def server_config(folder, port):
    url = f"http://127.0.0.1:{port}"
    keys = ["LanguagePackBaseURL", "NotificationServerURL", "CurrencyRateServerURL",
            "UnitDatabaseBaseURL"]
    body = "".join(f"\t<key>{k}</key>\n\t<string>{url}/</string>\n" for k in keys)
    path = os.path.join(folder, "server.plist")
    with open(path, "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0">\n<dict>\n'
                + body + "</dict>\n</plist>\n")
    return path


def run_case(program, name, steps, with_server):
    """Returns (failure or None, seconds from the last step to the end or None)."""
    with tempfile.TemporaryDirectory() as folder:
        home = os.path.join(folder, "home")
        os.mkdir(home)
        done = os.path.join(folder, "last-step.txt")
        script = os.path.join(folder, "session.zs")
        with open(script, "w") as f:
            f.write(steps + f"dump {done}\n")
        env = dict(os.environ, ZORVEX_HOME=home, SDL_AUDIODRIVER="dummy")
        server = None
        if with_server:
            server = SilentServer()
            env["ZORVEX_SERVER_CONFIG"] = server_config(folder, server.port)
        # Errors go to a file: a pipe nobody reads while waiting could fill
        # with a long sanitizer report and block the process, a false hang.
        err_path = os.path.join(folder, "stderr.txt")
        with open(err_path, "wb") as err_file:
            proc = subprocess.Popen([program, "--headless", "--script", script], env=env,
                                    stdout=subprocess.DEVNULL, stderr=err_file)
        # The end is taken by a thread blocked in wait(), so the measured
        # time does not depend on how often the loop below looks.
        ended_at = []
        waiter = threading.Thread(target=lambda: ended_at.append((proc.wait(), time.time())),
                                  daemon=True)
        waiter.start()
        start = time.monotonic()
        last_step = None  # wall-clock time the last step's dump was written
        while waiter.is_alive():
            if last_step is None and os.path.exists(done):
                last_step = os.stat(done).st_mtime
            if last_step is None and time.monotonic() - start > SCRIPT_LIMIT:
                break
            if last_step is not None and time.time() - last_step > EXIT_LIMIT:
                break
            waiter.join(0.05)

        def errors():
            with open(err_path, "rb") as f:
                return f.read().decode(errors="replace")[-2000:]

        if not ended_at:
            proc.kill()
            waiter.join()
            where = (f"{EXIT_LIMIT:.0f} s after its last step" if last_step is not None
                     else "before its last step")
            return f"{name}: still running {where}\n{errors()}", None
        status, end = ended_at[0]
        if last_step is None and os.path.exists(done):
            last_step = os.stat(done).st_mtime
        seconds = None if last_step is None else max(0.0, end - last_step)
        if status != 0:
            return f"{name}: exit status {status}\n{errors()}", seconds
        if last_step is None:
            return f"{name}: ended before its last step", None
        return None, seconds


def main():
    program = sys.argv[1]
    failures = []
    times = []
    for case in CASES:
        failure, seconds = run_case(program, *case)
        if failure:
            failures.append(failure)
        if seconds is not None:
            times.append(seconds)
            note = "" if seconds <= EXIT_AIM else f" (over the {EXIT_AIM:.0f} s aim)"
            print(f"{case[0]}: left {seconds:.2f} s after its last step{note}")
    for f in failures:
        print("FAIL", f)
    longest = f", the longest exit {max(times):.2f} s" if times else ""
    print(f"{len(CASES) - len(failures)} of {len(CASES)} sessions left in time{longest}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
