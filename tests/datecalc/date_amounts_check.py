#!/usr/bin/python3
"""Random amounts for the date page's add and subtract screen, and the check
of the answers it gives, against Python's zoneinfo.

  date_amounts_check.py generate SEED COUNT
      prints COUNT sums, one a line:
          ZONE START SIGN YEARS MONTHS WEEKS DAYS HOURS MINUTES SECONDS
      ZONE a zone with daylight saving, START the starting instant in whole
      seconds since 1970 (between 1900 and 2100), SIGN "+" or "-", each amount
      its digits or "-" when the amount is left empty. Each sum sets one to
      three amounts, of every size up to the largest the page takes (9,999
      years, 99,999 months, 9,999,999 weeks or days, 999,999,999 hours,
      9,999,999,999 minutes, 999,999,999,999 seconds). Of every eight sums
      five are random (a quarter of those start on or near a change of the
      zone's clocks), one lands by its calendar amount in an hour a change
      skipped, one in an hour a change repeated, and one on the edge of the
      range: in the year 6000, or just past it.

  date_amounts_check.py check
      reads lines "SUM<TAB>SHOWN" on standard input, SHOWN as the screen
      writes it with the USA date format and the 24-hour clock ("Friday,
      03/19/2088, 04:14:07"), or the out-of-range message; prints one line
      per disagreement and a summary "checked N disagreed D"; exits 1 when
      any disagreed. Before the summary, the count of each branch the sums
      reached ("branch repeated hour 37"; "EMPTY" after a branch with none):
      the exit is 1 for an empty branch too.

The rule checked: years, then months (the day kept, or the month's last day
when it has fewer), then weeks, then days move the date on the calendar and
keep the wall clock's time; a wall time a change of the clocks skipped is
read with the offset before the change, one it repeated as its later
occurrence (each calendar step is read so before the next). Hours, minutes
and seconds are elapsed time, added to the instant. Subtracting takes every
amount away. A result before 1 January of year 1 or from 1 January 6001 on
(local time) is out of range. Dates are proleptic Gregorian.
"""
import os
import random
import sys
from datetime import datetime, timedelta, timezone
from zoneinfo import ZoneInfo

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app"))
import checker_report  # noqa: E402

ZONES = ["America/New_York", "Europe/London", "Europe/Berlin", "Australia/Sydney", "Pacific/Auckland",
         "America/St_Johns", "Australia/Lord_Howe"]
LARGEST = [9999, 99999, 9999999, 9999999, 999999999, 9999999999, 999999999999]
OUT_OF_RANGE = "The resulting date is out of supported range[1 - 6000]"
WEEKDAYS = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"]
EPOCH = datetime(1970, 1, 1, tzinfo=timezone.utc)


def transitions(zone, first_year, last_year):
    """Instants (seconds since 1970) at which the zone's offset changes."""
    out = []
    z = ZoneInfo(zone)
    for year in range(first_year, last_year + 1):
        t = int((datetime(year, 1, 1, tzinfo=timezone.utc) - EPOCH).total_seconds())
        end = int((datetime(year + 1, 1, 1, tzinfo=timezone.utc) - EPOCH).total_seconds())
        step = 6 * 3600
        previous = (EPOCH + timedelta(seconds=t)).astimezone(z).utcoffset()
        while t < end:
            offset = (EPOCH + timedelta(seconds=t + step)).astimezone(z).utcoffset()
            if offset != previous:
                lo, hi = t, t + step
                while hi - lo > 1:
                    mid = (lo + hi) // 2
                    if (EPOCH + timedelta(seconds=mid)).astimezone(z).utcoffset() == previous:
                        lo = mid
                    else:
                        hi = mid
                out.append(hi)
                previous = offset
            t += step
    return out


def seconds_of(instant):
    return int((instant - EPOCH).total_seconds())


def landing_in_a_change(rng, zone, changes, skipped):
    """A sum whose calendar amount lands in an hour a change of the clocks
    skipped (or repeated): the wall time aimed at is drawn inside that hour,
    and the start is that wall time with the amount taken back."""
    z = ZoneInfo(zone)
    while True:
        change = rng.choice(changes)
        before = (EPOCH + timedelta(seconds=change - 1)).astimezone(z).utcoffset()
        after = (EPOCH + timedelta(seconds=change)).astimezone(z).utcoffset()
        jump = int((after - before).total_seconds())
        if (jump > 0) == skipped and jump != 0:
            break
    wall_after = (EPOCH + timedelta(seconds=change)).astimezone(z).replace(tzinfo=None)
    # Skipped: [wall_after - jump, wall_after); repeated: [wall_after, wall_after + |jump|).
    into = rng.randint(1, abs(jump) - 1)
    target = wall_after - timedelta(seconds=into) if skipped else wall_after + timedelta(seconds=into)
    sign = rng.choice("+-")
    direction = 1 if sign == "+" else -1
    field = rng.choice([0, 1, 2, 3] if target.day <= 28 else [2, 3])
    amount = [rng.randint(1, 200), rng.randint(1, 2400), rng.randint(1, 5000), rng.randint(1, 40000)][field]
    if field in (0, 1):
        months = -direction * amount * (12 if field == 0 else 1)
        year, month = divmod(target.year * 12 + target.month - 1 + months, 12)
        start_wall = target.replace(year=year, month=month + 1)
    else:
        start_wall = target - timedelta(days=direction * amount * (7 if field == 2 else 1))
    amounts = ["-"] * 7
    amounts[field] = str(amount)
    # Elapsed time after the calendar step: the two readings of a repeated
    # wall time show the same clock, but not an hour or a minute later.
    elapsed = rng.choice([4, 5, 6])
    amounts[elapsed] = str([rng.randint(1, 30), rng.randint(1, 600), rng.randint(1, 9000)][elapsed - 4])
    return seconds_of(resolve(start_wall, z)), sign, amounts


def near_the_largest_year(rng, zone):
    """A sum from 1900-2100 to the year 6000: into it by years (and months),
    or just past it."""
    z = ZoneInfo(zone)
    start = rng.randint(seconds_of(datetime(1900, 1, 1, tzinfo=timezone.utc)),
                        seconds_of(datetime(2100, 1, 1, tzinfo=timezone.utc)))
    year = (EPOCH + timedelta(seconds=start)).astimezone(z).year
    amounts = ["-"] * 7
    amounts[0] = str(6000 - year + (1 if rng.random() < 0.25 else 0))
    if rng.random() < 0.5:
        amounts[1] = str(rng.randint(0, 11))
    return start, "+", amounts


def generate(seed, count):
    rng = random.Random(seed)
    changes = {zone: transitions(zone, 1990, 2030) for zone in ZONES}
    lo = int((datetime(1900, 1, 1, tzinfo=timezone.utc) - EPOCH).total_seconds())
    hi = int((datetime(2100, 1, 1, tzinfo=timezone.utc) - EPOCH).total_seconds())
    for index in range(count):
        zone = rng.choice(ZONES)
        kind = index % 8
        if kind == 5 or kind == 6:
            start, sign, amounts = landing_in_a_change(rng, zone, changes[zone], skipped=(kind == 5))
            print(zone, start, sign, *amounts)
            continue
        if kind == 7:
            start, sign, amounts = near_the_largest_year(rng, zone)
            print(zone, start, sign, *amounts)
            continue
        if rng.random() < 0.25 and changes[zone]:
            start = rng.choice(changes[zone]) + rng.randint(-3 * 3600, 3 * 3600)
        else:
            start = rng.randint(lo, hi)
        amounts = ["-"] * 7
        for field in rng.sample(range(7), rng.randint(1, 3)):
            # Every size: the number of digits first, then the digits.
            digits = rng.randint(1, len(str(LARGEST[field])))
            amounts[field] = str(min(LARGEST[field], rng.randint(10 ** (digits - 1), 10 ** digits - 1)))
        print(zone, start, rng.choice("+-"), *amounts)


def days_in_month(year, month):
    following = datetime(year + month // 12, month % 12 + 1, 1)
    return (following - timedelta(days=1)).day


def resolve(wall, zone, found=None):
    """The instant a wall time (naive, proleptic Gregorian, any year) stands
    for in zone: a skipped one with the offset before the change, a repeated
    one as its later occurrence. Which of the two it was goes into found."""
    first = wall.replace(tzinfo=zone, fold=0)
    second = wall.replace(tzinfo=zone, fold=1)
    if first.utcoffset() == second.utcoffset():
        return first.astimezone(timezone.utc)
    # In a gap the offsets (before, after) are fold 0, fold 1; in a repeated
    # hour fold 1 is the later occurrence.
    in_gap = first.astimezone(timezone.utc).astimezone(zone).replace(tzinfo=None) != wall
    if found is not None:
        found.add("skipped hour" if in_gap else "repeated hour")
    return (first if in_gap else second).astimezone(timezone.utc)


class OutOfRange(Exception):
    pass


def expected(zone_name, start, sign, amounts, found=None):
    """The screen's answer; the branches the sum reached go into found."""
    found = set() if found is None else found
    zone = ZoneInfo(zone_name)
    values = [0 if a == "-" else int(a) * (1 if sign == "+" else -1) for a in amounts]
    years, months, weeks, days, hours, minutes, seconds = values
    instant = EPOCH + timedelta(seconds=start)
    try:
        for step, amount in (("years", years), ("months", months), ("weeks", weeks), ("days", days)):
            if amount == 0:
                continue
            wall = instant.astimezone(zone).replace(tzinfo=None)
            if step in ("years", "months"):
                total = wall.year * 12 + wall.month - 1 + (amount * 12 if step == "years" else amount)
                year, month = divmod(total, 12)
                month += 1
                if not 1 <= year <= 9999:
                    raise OutOfRange
                wall = wall.replace(year=year, month=month, day=min(wall.day, days_in_month(year, month)))
            else:
                wall = wall + timedelta(days=amount * (7 if step == "weeks" else 1))
            instant = resolve(wall, zone, found)
        instant = instant + timedelta(seconds=hours * 3600 + minutes * 60 + seconds)
        local = instant.astimezone(zone)
    except (OverflowError, ValueError, OutOfRange):
        found.add("out of range")
        return OUT_OF_RANGE
    if not 1 <= local.year <= 6000:
        found.add("out of range")
        return OUT_OF_RANGE
    if local.year == 6000:
        found.add("year 6000")
    return "%s, %02d/%02d/%04d, %02d:%02d:%02d" % (WEEKDAYS[local.weekday()], local.month, local.day, local.year,
                                                   local.hour, local.minute, local.second)


def normalised(shown):
    """The screen's text with the year written in four digits."""
    parts = shown.split(", ")
    if len(parts) != 3 or parts[1].count("/") != 2:
        return shown
    month, day, year = parts[1].split("/")
    return "%s, %s/%s/%04d, %s" % (parts[0], month, day, int(year), parts[2])


BRANCHES = ("start near a change", "skipped hour", "repeated hour", "year 6000", "out of range")


def check(lines):
    checked = disagreed = 0
    counts = {name: 0 for name in BRANCHES}
    for line in lines:
        line = line.rstrip("\n")
        if not line:
            continue
        case, _, shown = line.partition("\t")
        parts = case.split()
        found = set()
        zone, start = ZoneInfo(parts[0]), int(parts[1])
        offsets = {(EPOCH + timedelta(seconds=start + d)).astimezone(zone).utcoffset() for d in (-3 * 3600, 3 * 3600)}
        if len(offsets) > 1:
            found.add("start near a change")
        want = expected(parts[0], start, parts[2], parts[3:10], found)
        for name in found:
            counts[name] += 1
        checked += 1
        if normalised(shown) != want:
            disagreed += 1
            print("%s shows %r, zoneinfo gives %r" % (case, shown, want))
    return 0 if checker_report.close(counts, BRANCHES, checked, disagreed) else 1


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "generate":
        generate(int(sys.argv[2]), int(sys.argv[3]))
    elif len(sys.argv) == 2 and sys.argv[1] == "check":
        sys.exit(check(sys.stdin))
    else:
        sys.exit(__doc__)
