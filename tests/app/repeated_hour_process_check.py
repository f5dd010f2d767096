#!/usr/bin/env python3
"""A count-down event at the first of the two instants of a wall time the
clocks show twice, counted and edited by the real program with its zone
taken from the process's TZ, as a user's program takes it: the counter
shows the span to the event's own instant, and the editor opened on it and
left with Done, nothing changed, keeps that instant in the file.

What is right comes from Python's zoneinfo (tests/app/countdown_check.py's
breakdown: whole calendar days on the wall clock, the rest as elapsed
time), in the second the page's current time shows when the screen is
dumped (the virtual clock starts at 2020-01-01 00:00 UTC and moves on with
the script's waits and taps).

usage: repeated_hour_process_check.py PATH/TO/zorvex
"""
import datetime
import os
import plistlib
import re
import subprocess
import sys
import tempfile
from zoneinfo import ZoneInfo

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "crash"))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
import countdown_check  # noqa: E402
from crash_round_trip import HANG_SECONDS, environment  # noqa: E402
from dump_lines import shown_lines  # noqa: E402
from every_screen_round_trip import write_home  # noqa: E402

START = 1577836800  # the virtual clock at the start: 2020-01-01 00:00 UTC
# Zone, and the first instant of a repeated wall time: 01:30 EDT on
# 2020-11-01 in New York, 02:30 CEST on 2020-10-25 in Berlin.
CASES = [("America/New_York", 1604208600), ("Europe/Berlin", 1603585800)]
NAME = "Fall back"
# The steps up to the counter, their waits added up: the clock's reading at
# the first dump.
TO_COUNTER = ["wait 1.3", "press \u2630", "wait 1.3", "press Date & Time", "wait 1.3", "layout"]
WAITED = 3.9
SPAN = re.compile(r'"(\d+ days?, \d\d hours?, \d\d mins?, \d\d secs?)"$')


CURRENT_TIME = re.compile(r'"\w+, (\d\d/\d\d/\d{4}, \d\d:\d\d:\d\d [AP]M)"$')


def shown_second(dump, zone):
    """The instant of the second the page's current time shows (the US
    format a fresh home starts with), or None."""
    for line in shown_lines(dump):
        if m := CURRENT_TIME.search(line):
            local = datetime.datetime.strptime(m.group(1), "%m/%d/%Y, %I:%M:%S %p")
            return local.replace(tzinfo=ZoneInfo(zone)).timestamp()
    return None


def events_file(home):
    return os.path.join(home, "Library", "AppData", "DateCalc_CountDown.plist")


def check(program, zone, event, folder):
    home = os.path.join(folder, "home")
    write_home(home)
    with open(events_file(home), "wb") as f:
        plistlib.dump([{"Name Event": NAME, "Time Event": datetime.datetime.utcfromtimestamp(event),
                        "NameSoundEvent": "alarm-01.aiff", "BackroundEvent": 0}], f)
    counter, editor, edited = (os.path.join(folder, name + ".txt") for name in ("counter", "editor", "edited"))
    steps = TO_COUNTER + [f"dump {counter}", "press Current time is", "wait 1.3", "press Edit", "wait 1.3",
                          f"press {NAME}", "wait 1", f"dump {editor}", "press Done", "wait 1", f"dump {edited}"]
    script = os.path.join(folder, "steps.zs")
    with open(script, "w", encoding="utf-8") as f:
        f.write("\n".join(steps) + "\n")
    done = subprocess.run([program, "--headless", "--script", script], env=dict(environment(home), TZ=zone),
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=HANG_SECONDS)
    if done.returncode != 0 or not os.path.exists(edited):
        return [f"the run failed ({done.returncode}): " + done.stderr.decode(errors="replace")[-600:]]
    problems = []
    if '"Edit Event"' not in open(editor, encoding="utf-8").read():
        problems.append("the event's row did not open its editor")
    shown = [m.group(1) for line in shown_lines(open(counter, encoding="utf-8").read())
             if (m := SPAN.search(line))]
    # The steps' taps take a little of the clock too: the second the dump
    # was taken in is the one the page's current time shows, read in the
    # zone, and no earlier than the waits added up. The span in whole
    # seconds is the same all through that second.
    second = shown_second(open(counter, encoding="utf-8").read(), zone)
    if second is None or not START + WAITED - 1 < second <= START + WAITED + 1:
        return problems + [f"the page's current time reads {second}, not about {START + WAITED}"]
    right = countdown_check.words(*countdown_check.breakdown(zone, second + 0.5, event))
    if right not in shown:
        problems.append(f"the counter shows {shown}, right {right!r}")
    with open(events_file(home), "rb") as f:
        kept = plistlib.load(f)
    times = [e.get("Time Event") for e in kept if e.get("Name Event") == NAME]
    instant = times[0].replace(tzinfo=datetime.timezone.utc).timestamp() if times and times[0] else None
    if instant != event:
        problems.append(f"after Done the file holds {instant}, right {event}")
    return problems


def main():
    program = sys.argv[1]
    failed = 0
    for zone, event in CASES:
        with tempfile.TemporaryDirectory() as folder:
            problems = check(program, zone, event, folder)
        failed += bool(problems)
        print(f"{zone}: " + ("; ".join(problems) if problems else "ok"), flush=True)
    print(f"{len(CASES) - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
