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
      9,999,999,999 minutes, 999,999,999,999 seconds), and a quarter of them
      fall on or near a change of the zone's clocks.

  date_amounts_check.py check
      reads lines "SUM<TAB>SHOWN" on standard input, SHOWN as the screen
      writes it with the USA date format and the 24-hour clock ("Friday,
      03/19/2088, 04:14:07"), or the out-of-range message; prints one line
      per disagreement and a summary "checked N disagreed D"; exits 1 when
      any disagreed.

The rule checked: years, then months (the day kept, or the month's last day
when it has fewer), then weeks, then days move the date on the calendar and
keep the wall clock's time; a wall time a change of the clocks skipped is
read with the offset before the change, one it repeated as its later
occurrence (each calendar step is read so before the next). Hours, minutes
and seconds are elapsed time, added to the instant. Subtracting takes every
amount away. A result before 1 January of year 1 or from 1 January 6001 on
(local time) is out of range. Dates are proleptic Gregorian.
"""
import random
import sys
from datetime import datetime, timedelta, timezone
from zoneinfo import ZoneInfo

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


def generate(seed, count):
    rng = random.Random(seed)
    changes = {zone: transitions(zone, 1990, 2030) for zone in ZONES}
    lo = int((datetime(1900, 1, 1, tzinfo=timezone.utc) - EPOCH).total_seconds())
    hi = int((datetime(2100, 1, 1, tzinfo=timezone.utc) - EPOCH).total_seconds())
    for _ in range(count):
        zone = rng.choice(ZONES)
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


def resolve(wall, zone):
    """The instant a wall time (naive, proleptic Gregorian, any year) stands
    for in zone: a skipped one with the offset before the change, a repeated
    one as its later occurrence."""
    first = wall.replace(tzinfo=zone, fold=0)
    second = wall.replace(tzinfo=zone, fold=1)
    if first.utcoffset() == second.utcoffset():
        return first.astimezone(timezone.utc)
    # In a gap the offsets (before, after) are fold 0, fold 1; in a repeated
    # hour fold 1 is the later occurrence.
    in_gap = first.astimezone(timezone.utc).astimezone(zone).replace(tzinfo=None) != wall
    return (first if in_gap else second).astimezone(timezone.utc)


class OutOfRange(Exception):
    pass


def expected(zone_name, start, sign, amounts):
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
            instant = resolve(wall, zone)
        instant = instant + timedelta(seconds=hours * 3600 + minutes * 60 + seconds)
        local = instant.astimezone(zone)
    except (OverflowError, ValueError, OutOfRange):
        return OUT_OF_RANGE
    if not 1 <= local.year <= 6000:
        return OUT_OF_RANGE
    return "%s, %02d/%02d/%04d, %02d:%02d:%02d" % (WEEKDAYS[local.weekday()], local.month, local.day, local.year,
                                                   local.hour, local.minute, local.second)


def normalised(shown):
    """The screen's text with the year written in four digits."""
    parts = shown.split(", ")
    if len(parts) != 3 or parts[1].count("/") != 2:
        return shown
    month, day, year = parts[1].split("/")
    return "%s, %s/%s/%04d, %s" % (parts[0], month, day, int(year), parts[2])


def check(lines):
    checked = disagreed = 0
    for line in lines:
        line = line.rstrip("\n")
        if not line:
            continue
        case, _, shown = line.partition("\t")
        parts = case.split()
        want = expected(parts[0], int(parts[1]), parts[2], parts[3:10])
        checked += 1
        if normalised(shown) != want:
            disagreed += 1
            print("%s shows %r, zoneinfo gives %r" % (case, shown, want))
    print("checked %d disagreed %d" % (checked, disagreed))
    return 1 if disagreed else 0


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "generate":
        generate(int(sys.argv[2]), int(sys.argv[3]))
    elif len(sys.argv) == 2 and sys.argv[1] == "check":
        sys.exit(check(sys.stdin))
    else:
        sys.exit(__doc__)
