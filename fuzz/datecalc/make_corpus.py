#!/usr/bin/env python3
"""Writes the sound seeds of timer_files_fuzzer into corpus/: countdown.dat
and stopWatch.dat with the keys and values the date module writes, as XML
property lists (the module's form) and in binary form, which the reader
takes as well. The damaged seeds beside them are written by hand.

The fuzz target reads each seed as both files, at 2024-05-10 10:00:00 UTC."""
import datetime
import os
import plistlib

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "corpus")
os.makedirs(out, exist_ok=True)

NOW = datetime.datetime(2024, 5, 10, 10, 0, 0)


def timer(name, h, m, s, running=False, remaining=None, saved=None, sound="Bell", ident=None):
    t = {"Name": name, "kHour": h, "kMinute": m, "kSecond": s, "SoundName": sound,
         "IsStartTimer": running, "RemainingTime": h * 3600 + m * 60 + s if remaining is None else remaining,
         "TimerID": ident or "00000000-0000-4000-8000-%012d" % (h * 3600 + m * 60 + s)}
    if saved is not None:
        t["DateTimeSave"] = saved
    return t


def lap(index, total, own):
    return {"index": index, "countTime": total, "differentTime": own}


def write(name, value):
    xml = plistlib.dumps(value, fmt=plistlib.FMT_XML, sort_keys=True)
    # The document type line is not needed by the reader.
    xml = b"".join(line for line in xml.splitlines(True) if not line.startswith(b"<!DOCTYPE"))
    with open(os.path.join(out, name + ".xml"), "wb") as f:
        f.write(xml)
    with open(os.path.join(out, name + ".bplist"), "wb") as f:
        f.write(plistlib.dumps(value, fmt=plistlib.FMT_BINARY, sort_keys=True))


# Timers: stopped, running since two minutes, run out while away, at the
# largest duration the pickers give, and a long list.
write("countdown_three", {"arrayTimer": [
    timer("Tea", 0, 3, 0),
    timer("Oven", 1, 10, 0, running=True, remaining=3000, saved=NOW - datetime.timedelta(minutes=2)),
    timer("Eggs", 0, 7, 30, running=True, remaining=60, saved=NOW - datetime.timedelta(hours=1)),
]})
write("countdown_longest", {"arrayTimer": [timer("Day", 23, 59, 59, running=True, remaining=86399, saved=NOW)]})
write("countdown_many", {"arrayTimer": [timer("T%d" % i, i % 24, i % 60, (7 * i) % 60, running=i % 3 == 0,
                                              saved=NOW - datetime.timedelta(seconds=37 * i))
                                        for i in range(40)]})
# The stopwatch: stopped with laps, running since ten seconds.
laps = [lap(2, "01:02.50", "00:20.25"), lap(1, "00:42.25", "00:30.00"), lap(0, "00:12.25", "00:12.25")]
write("stopwatch_stopped", {"arrayTimer": laps, "timerRunning": False, "Minute": 1, "Seconds": 2,
                            "Milisecond": 50, "DIFMinute": 0, "DIFSeconds": 20, "DIFMilisecond": 25,
                            "DateTimeSave": NOW - datetime.timedelta(days=3)})
write("stopwatch_running", {"arrayTimer": laps, "timerRunning": True, "Minute": 59, "Seconds": 59,
                            "Milisecond": 99, "DIFMinute": 0, "DIFSeconds": 0, "DIFMilisecond": 1,
                            "DateTimeSave": NOW - datetime.timedelta(seconds=10)})
