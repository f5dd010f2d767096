#!/usr/bin/env python3
"""The program leaves when its session ends, whatever is still going on.

Each case runs the application headless through a short script that ends
while something is in flight (a key click still sounding, a page sliding, a
timer counting, a request waiting on a server that never answers) and checks
that the process exits, with status 0, soon after its last step. A hang at
exit is for ever, and a hung process keeps the single-instance lock, so the
next start shows no window: the limit below only tells a hang from a slow
exit on a busy machine.

usage: exit_check.py PATH/TO/zorvex
"""
import os
import socket
import subprocess
import sys
import tempfile
import threading
import time

EXIT_LIMIT = 20.0     # seconds from the script's last step to the process's end (a sanitizer build
                      # spends about a second of processor time in its leak check)
SCRIPT_LIMIT = 180.0  # seconds for the steps themselves (sanitizer builds are slow)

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
        proc = subprocess.Popen([program, "--headless", "--script", script], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        start = time.monotonic()
        last_step = None
        while proc.poll() is None:
            now = time.monotonic()
            if last_step is None and os.path.exists(done):
                last_step = now
            if last_step is None and now - start > SCRIPT_LIMIT:
                break
            if last_step is not None and now - last_step > EXIT_LIMIT:
                break
            time.sleep(0.02)
        if proc.poll() is None:
            proc.kill()
            _, err = proc.communicate()
            where = "after its last step" if last_step is not None else "before its last step"
            return f"{name}: still running {where}\n{err.decode(errors='replace')[-2000:]}"
        _, err = proc.communicate()
        if proc.returncode != 0:
            return f"{name}: exit status {proc.returncode}\n{err.decode(errors='replace')[-2000:]}"
        if not os.path.exists(done):
            return f"{name}: ended before its last step"
        return None


def main():
    program = sys.argv[1]
    failures = [f for f in (run_case(program, *case) for case in CASES) if f]
    for f in failures:
        print("FAIL", f)
    print(f"{len(CASES) - len(failures)} of {len(CASES)} sessions left in time")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
