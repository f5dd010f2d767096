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


def check_cases(lines, branches, judge, name_head=False):
    """The report of a checker whose driver's lines cases() reads.
    judge(head, keys, shown) gives (ok, model): whether the page agrees with
    the model, and the model's value as the disagreement line writes it,
    "disagree: [KEYS] shown 'SHOWN', model MODEL" (HEAD before [KEYS] with
    name_head, where the head tells cases apart). Returns close()'s verdict."""
    counts = {name: 0 for name in branches}
    checked = disagreed = 0
    for head, keys, shown in cases(lines, counts):
        checked += 1
        ok, model = judge(head, keys, shown)
        if not ok:
            disagreed += 1
            print("disagree: %s[%s] shown %r, model %s" % (head + " " if name_head else "", keys, shown, model))
    return close(counts, branches, checked, disagreed)


def pad_labels(path, needed):
    """The labels a page's pad shows, read from the file a driver wrote (one
    a line). A generator draws its cases from them; a key of `needed` (the
    keys its model knows) the pad does not show ends it with an error."""
    with open(path, encoding="utf-8") as f:
        labels = {line.strip() for line in f if line.strip()}
    missing = [k for k in needed if k not in labels]
    if missing:
        raise SystemExit("generate: the pad shows no key %s" % ", ".join(missing))
    return labels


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
