#!/usr/bin/env python3
"""Writes the expectation table of the world clock's zone conversions.

For every change of the clocks in 2020-2027 in the zones below, a few
instants around it, each read as the wall clock of every zone, computed with
Python's zoneinfo over the system's time zone database (/usr/share/zoneinfo,
Debian's tzdata). Run it again when tzdata changes those years' rules:

    python3 tools/zonecheck/make_zone_transitions.py > tests/datecalc/data/zone_transitions.txt
"""
import datetime as dt
import zoneinfo

ZONES = ["America/New_York", "Australia/Sydney", "Europe/London", "America/Mexico_City",
         "Africa/Cairo", "Pacific/Chatham", "Asia/Ho_Chi_Minh"]
FIRST, LAST = 2020, 2027  # later years may still change; these are settled
AROUND = [-7200, -3600, -1800, -1, 0, 1, 1800, 3600, 7200, 10800]
UTC = dt.timezone.utc


def offset(zone, t):
    return int(dt.datetime.fromtimestamp(t, UTC).astimezone(zone).utcoffset().total_seconds())


def transitions(zone):
    start = int(dt.datetime(FIRST, 1, 1, tzinfo=UTC).timestamp())
    end = int(dt.datetime(LAST + 1, 1, 1, tzinfo=UTC).timestamp())
    found, t, step = [], start, 3600
    while t < end:
        if offset(zone, t) != offset(zone, t + step):
            lo, hi = t, t + step  # offset(lo) differs from offset(hi): find the first second of the new one
            while hi - lo > 1:
                mid = (lo + hi) // 2
                if offset(zone, mid) == offset(zone, lo):
                    lo = mid
                else:
                    hi = mid
            found.append(hi)
        t += step
    return found


def wall(zone, t):
    local = dt.datetime.fromtimestamp(t, UTC).astimezone(zone)
    naive = local.replace(tzinfo=None)
    # Read twice when the clocks go back: the two folds name different instants.
    a = naive.replace(tzinfo=zone, fold=0).timestamp()
    b = naive.replace(tzinfo=zone, fold=1).timestamp()
    return naive.strftime("%Y-%m-%dT%H:%M:%S"), 1 if a != b else 0


def main():
    zones = {name: zoneinfo.ZoneInfo(name) for name in ZONES}
    instants = set()
    for zone in zones.values():
        for change in transitions(zone):
            instants.update(change + d for d in AROUND)
    # Mid-winter and mid-summer noons of every year, for zones without changes.
    for year in range(FIRST, LAST + 1):
        for month in (1, 7):
            instants.add(int(dt.datetime(year, month, 15, 12, tzinfo=UTC).timestamp()))
    print("# Zone conversions around the changes of the clocks, %d-%d." % (FIRST, LAST))
    print("# Made by tools/zonecheck/make_zone_transitions.py with Python's zoneinfo over")
    print("# the system's time zone database (/usr/share/zoneinfo, Debian tzdata %s)." % tzdata_version())
    print("# Each line: seconds since 1970 (UTC), then per zone below its wall clock and")
    print("# 1 when that wall time occurs twice that day (clocks turned back), else 0.")
    print("zones " + " ".join(ZONES))
    for t in sorted(instants):
        fields = [str(t)]
        for name in ZONES:
            text, twice = wall(zones[name], t)
            fields += [text, str(twice)]
        print(" ".join(fields))


def tzdata_version():
    try:
        with open("/usr/share/zoneinfo/tzdata.zi") as f:
            return f.readline().split()[-1]
    except OSError:
        return "unknown"


if __name__ == "__main__":
    main()
