#!/usr/bin/python3
"""Random count-downs in time zones with daylight saving time, and the check
of the counter's breakdown against Python's zoneinfo.

  countdown_check.py generate SEED COUNT
      prints COUNT cases, one a line: "ZONE START EVENT WAIT", START and
      EVENT whole seconds since 1970 (UTC), WAIT whole seconds from 0 to 90.
      Zones: America/New_York, Europe/Berlin, Australia/Sydney,
      America/Santiago, Europe/London. A quarter of the events fall on the
      day of a change of the clocks (the change in the count-down's last
      day), one in eight started so that a day of the breakdown rolls
      over during the wait, in a last day that holds a change, one in
      eight at the first of the two instants of a wall time the clocks
      show twice (the hour before they go back); the rest anywhere within
      400 days.

  countdown_check.py check
      reads lines "case<TAB>shown", shown the counter's breakdown as the
      page writes it ("67 days, 22 hours, 59 mins, 55 secs"), prints one
      line per disagreement, the count of each branch and "checked N
      disagreed D"; exits 1 when any disagreed.

What is right: half a second after START + WAIT (when the page is read;
it ticks on START's whole seconds) the span to EVENT, broken down as a
calendar does: the most whole days that, added on the local clock, do not
pass the event, then the elapsed hours, minutes and whole seconds that are
left. A local time that a change repeats is its later occurrence, one it
skips keeps the offset before the change (the date page's rule for wall
times, tests/datecalc/date_amounts_check.py).
"""
import os
import random
import sys
from datetime import datetime, timedelta
from zoneinfo import ZoneInfo

import checker_report

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "datecalc"))
import date_amounts_check  # noqa: E402

ZONES = ("America/New_York", "Europe/Berlin", "Australia/Sydney", "America/Santiago", "Europe/London")
BRANCHES = ("change in the last day", "change earlier", "no change", "wait 0", "wait over a minute",
            "less than a day left", "a day rolls over during the wait",
            "event at the first of a repeated wall time") + tuple("zone " + z for z in ZONES)


def changes(zone, start, end):
    """The instants (whole seconds) in [start, end] where the zone's offset changes."""
    tz = ZoneInfo(zone)
    found = []
    t = start
    step = 3600
    last = datetime.fromtimestamp(t, tz).utcoffset()
    while t < end:
        nxt = min(t + step, end)
        off = datetime.fromtimestamp(nxt, tz).utcoffset()
        if off != last:
            lo, hi = t, nxt
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if datetime.fromtimestamp(mid, tz).utcoffset() == last:
                    lo = mid
                else:
                    hi = mid
            found.append(hi)
            last = off
        t = nxt
    return found


def breakdown(zone, now, event):
    tz = ZoneInfo(zone)
    local = datetime.fromtimestamp(now, tz).replace(tzinfo=None)

    # A day added on the local clock that lands in a repeated hour is its
    # later occurrence, in a skipped one it keeps the offset before the
    # change: the date page's one rule for wall times, as its sums are
    # checked.
    def instant(wall):
        return date_amounts_check.resolve(wall, tz).timestamp()

    days = 0
    while instant(local + timedelta(days=days + 1)) <= event:
        days += 1
    base = instant(local + timedelta(days=days))
    rest = int(event - base)  # whole seconds, the part of one left out
    return days, rest // 3600, rest % 3600 // 60, rest % 60


def words(days, hours, minutes, seconds):
    def part(n, one, many, width):
        return ("%0*d" % (width, n)) + (one if n in (0, 1) else many)
    return "%s, %s, %s, %s" % (part(days, " day", " days", 1), part(hours, " hour", " hours", 2),
                               part(minutes, " min", " mins", 2), part(seconds, " sec", " secs", 2))


def generate(seed, count):
    rng = random.Random(seed)
    made = []
    base = 1577836800  # 2020-01-01 00:00 UTC
    for n in range(count):
        zone = ZONES[n % len(ZONES)]
        start = base + rng.randint(0, 3 * 365 * 86400)
        wait = rng.choice([0, rng.randint(0, 90), rng.randint(60, 90)])
        if n % 4 == 0:
            # An event within the day after a change of the clocks, the
            # count-down started days or weeks before it.
            found = changes(zone, start, start + 400 * 86400)
            if found:
                event = found[0] + rng.randint(60, 86400 - 60)
                start = min(start, event - 86400 * rng.randint(1, 90) - rng.randint(0, 86399))
                made.append("%s %d %d %d" % (zone, start, event, wait))
                continue
        if n % 8 == 2:
            # A day of the breakdown rolls over during the wait, in a last
            # day that holds a change: started a few seconds more than
            # whole calendar days before the event, read after them.
            found = changes(zone, start, start + 400 * 86400)
            if found:
                tz = ZoneInfo(zone)
                event = found[0] + rng.randint(3 * 3600, 20 * 3600)
                wait = rng.randint(30, 90)
                ahead = rng.randint(1, wait - 5)
                wall = datetime.fromtimestamp(event - ahead, tz).replace(tzinfo=None) - timedelta(days=rng.randint(1, 60))
                start = int(date_amounts_check.resolve(wall, tz).timestamp())
                made.append("%s %d %d %d" % (zone, start, event, wait))
                continue
        if n % 8 == 6:
            # The event in the hour before the clocks go back: its wall time
            # comes again after the change, at another instant.
            tz = ZoneInfo(zone)
            back = [t for t in changes(zone, start, start + 400 * 86400)
                    if datetime.fromtimestamp(t, tz).utcoffset() < datetime.fromtimestamp(t - 1, tz).utcoffset()]
            if back:
                event = back[0] - rng.randint(60, 3600 - 60)
                start = min(start, event - 86400 * rng.randint(1, 90) - rng.randint(0, 86399))
                made.append("%s %d %d %d" % (zone, start, event, wait))
                continue
        # Some within the last day, the rest anywhere in 400 days.
        event = start + wait + rng.randint(120, 86000 if n % 4 == 1 else 400 * 86400)
        made.append("%s %d %d %d" % (zone, start, event, wait))
    return made


def check(lines):
    counts = {name: 0 for name in BRANCHES}
    checked = disagreed = 0
    for line in lines:
        line = line.rstrip("\n")
        if not line:
            continue
        given, _, shown = line.partition("\t")
        zone, start, event, wait = given.split()
        start, event, wait = int(start), int(event), int(wait)
        now = start + wait + 0.5
        right = words(*breakdown(zone, now, event))
        found = {"zone " + zone}
        inside = changes(zone, now, event)
        if inside and event - inside[-1] < 86400:
            found.add("change in the last day")
        elif inside:
            found.add("change earlier")
        else:
            found.add("no change")
        if wait == 0:
            found.add("wait 0")
        if wait > 60:
            found.add("wait over a minute")
        if event - now < 86400:
            found.add("less than a day left")
        if breakdown(zone, start + 0.5, event)[0] != breakdown(zone, now, event)[0]:
            found.add("a day rolls over during the wait")
        shown_at = datetime.fromtimestamp(event, ZoneInfo(zone))
        if shown_at.fold == 0 and shown_at.replace(fold=1).timestamp() != event:
            found.add("event at the first of a repeated wall time")
        for name in found:
            counts[name] += 1
        checked += 1
        if shown != right:
            disagreed += 1
            print("%s: shows %r, right %r" % (given, shown, right))
    return checker_report.close(counts, BRANCHES, checked, disagreed)


def main():
    return checker_report.command_line(generate, check, __doc__)


if __name__ == "__main__":
    sys.exit(main())
