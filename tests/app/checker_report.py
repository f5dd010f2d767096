"""The closing lines every differential checker of these tests prints.

    import checker_report
    ok = checker_report.close(counts, BRANCHES, checked, disagreed)

One line per branch of the generator, "branch NAME N" (" EMPTY" after a
branch no case reached: a class test is only as wide as the cases it was
given), then "checked N disagreed D" with an optional note. close() is
true when nothing disagreed and no branch is empty.
"""


def close(counts, branches, checked, disagreed, note=""):
    empty = False
    for name in branches:
        n = counts.get(name, 0)
        empty = empty or n == 0
        print("branch %s %d%s" % (name, n, "" if n else " EMPTY"))
    print("checked %d disagreed %d%s" % (checked, disagreed, " " + note if note else ""))
    return disagreed == 0 and not empty


def cases(lines, counts):
    """The cases a driver read off the page, one a line:
    "HEAD<TAB>BRANCHES<TAB>KEYS<TAB>SHOWN" (BRANCHES split by commas). Each
    case's branches are counted into `counts`; yields (head, keys, shown)."""
    for line in lines:
        if not line.strip():
            continue
        head, branches, keys, shown = line.rstrip("\n").split("\t")
        for b in filter(None, branches.split(",")):
            counts[b] = counts.get(b, 0) + 1
        yield head, keys, shown


def command_line(generate, check, usage):
    """The checkers' two commands, as their drivers call them:

        CHECKER generate COUNT SEED [WORDS]   prints COUNT cases from SEED, one a line
        CHECKER check                         reads what the driver read off the page, prints the report

    WORDS, where a checker takes them, are what the page offers (its pad's
    labels). check(lines) is true when the report is clean. Returns the exit
    status."""
    import sys
    if len(sys.argv) >= 4 and sys.argv[1] == "generate":
        print("\n".join(generate(int(sys.argv[2]), int(sys.argv[3]), *sys.argv[4:])))
        return 0
    if len(sys.argv) == 2 and sys.argv[1] == "check":
        return 0 if check(sys.stdin) else 1
    print(usage)
    return 2
