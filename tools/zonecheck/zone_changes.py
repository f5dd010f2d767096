#!/usr/bin/env python3
"""Prints every change of the clocks, 1970-2200, in each zone of the world
clock's city table, as Python's zoneinfo reads the system's time zone
database (/usr/share/zoneinfo): the listed changes and, after them, each
file's footer rule. datecalc_tests runs it and checks our zones against it:

    /usr/bin/python3 tools/zonecheck/zone_changes.py resources/timeZone.plist

Output, numbers in seconds:
    zone NAME OFFSET          the zone, and its offset from GMT on 1970-01-01
    T BEFORE AFTER W E ...    a change at instant T (since 1970, UTC) from
                              offset BEFORE to AFTER; then wall readings W
                              (local time written as if it were UTC) with the
                              instant E each stands for: a reading that occurs
                              twice is its later instant, a skipped one is read
                              with the offset before the change
    end T                     the first instant after the period checked

The zones are sampled six days apart and each change found by halving: in
1970-2200 two changes of a zone of the table lie at least 6.9 days apart
(Recife in 2000, Gaza's pauses for Ramadan); a daily scan finds the same
changes at six times the cost.
"""
import datetime as dt
import plistlib
import sys
import zoneinfo

UTC = dt.timezone.utc
START = int(dt.datetime(1970, 1, 1, tzinfo=UTC).timestamp())
END = int(dt.datetime(2201, 1, 1, tzinfo=UTC).timestamp())
STEP = 6 * 86400  # below the shortest time between two changes, just under 7 days


def offset(zone, t):
    return int(dt.datetime.fromtimestamp(t, zone).utcoffset().total_seconds())


def changes(zone):
    # The scan compares offsets as they come (timedelta objects): it makes
    # most of the calls, and the conversions cost as much as the reading.
    read = dt.datetime.fromtimestamp
    found = []
    t, before = START, read(START, zone).utcoffset()
    while t < END:
        nxt = t + STEP
        after = read(nxt, zone).utcoffset()
        if after != before:
            lo, hi = t, nxt  # the offset at lo is `before`, at hi it differs
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if read(mid, zone).utcoffset() == before:
                    lo = mid
                else:
                    hi = mid
            if hi < END:
                found.append((hi, int(before.total_seconds()), offset(zone, hi)))
        t, before = nxt, after
    return found


def instant(zone, wall):
    naive = dt.datetime(1970, 1, 1) + dt.timedelta(seconds=wall)
    earlier = naive.replace(tzinfo=zone, fold=0).timestamp()
    later = naive.replace(tzinfo=zone, fold=1).timestamp()
    # Twice: fold 1 is the later instant. Skipped: fold 0 reads with the
    # offset before the change, the larger of the two instants.
    return int(max(earlier, later))


def main():
    with open(sys.argv[1], "rb") as f:
        names = sorted({city["timeZone"] for city in plistlib.load(f)})
    out = []
    for name in names:
        zone = zoneinfo.ZoneInfo(name)
        out.append("zone %s %d" % (name, offset(zone, START)))
        for t, before, after in changes(zone):
            # The last second before the change, the first after it, and the
            # middle of the skipped or repeated wall times.
            walls = (t - 1 + before, t + after, t + (before + after) // 2)
            out.append("%d %d %d %s" % (t, before, after, " ".join("%d %d" % (w, instant(zone, w)) for w in walls)))
    out.append("end %d" % END)
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
