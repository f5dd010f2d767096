#!/usr/bin/env python3
"""Mutation check: do the class tests catch the faults they exist for?

Each mutant replaces one line of product code by a faulty one. The script
applies the mutants one at a time in a scratch copy of the repository,
rebuilds only the mutant's target, runs the test meant to guard that code
and reports:

  caught    the test failed (or timed out) with the mutant in place
  survived  the test passed: a hole in the test, or a harmless change
  broken    the mutant did not apply (its line is missing or not unique),
            did not build, the test selection ran nothing, or the test
            fails even without the mutant

Tables are tools/mutation/mutants/*.tsv, one mutant a line, tab-separated
(blank lines and lines starting with # are skipped):

  file  line  replacement  target  test  note

  file         path from the repository root
  line         the exact text of one existing line, blanks around it trimmed
  replacement  the line put in its place (its indentation is kept)
  target       the build target to rebuild
  test         a ctest -R regex, or "target:gtest-filter" to run that
               target's program with --gtest_filter
  note         the fault the mutant stands for

The scratch copy is a detached git worktree of the current state (committed
and uncommitted changes of tracked files), kept between runs so that its
build stays warm; it shares the compiler cache with every other clone.

  tools/mutation/mutate.py                       # every table
  tools/mutation/mutate.py --table reliab        # one table
  tools/mutation/mutate.py --table reliab --only 1,4-6
  tools/mutation/mutate.py --list                # the mutants, numbered
  tools/mutation/mutate.py --table reliab --commit main   # against main's tests

The tables are read from the working tree even with --commit.
"""

import argparse
import dataclasses
import hashlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

REPO = Path(__file__).resolve().parents[2]
TABLES = REPO / "tools" / "mutation" / "mutants"
# The test build scripts/test makes: the scratch worktree's own copy of the
# file, so a mutant is built as the tests of that commit were, or this
# checkout's for a commit from before the file.
CONFIGURE_SCRIPT = "cmake/TestBuild.cmake"
TEST_ENV = {
    # As scripts/test sets them (the allocator keeps freed memory: see there).
    "ASAN_OPTIONS": "detect_leaks=1:abort_on_error=1:allocator_release_to_os_interval_ms=-1:intercept_tls_get_addr=0",
    "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
}


@dataclasses.dataclass
class Mutant:
    table: str
    index: int  # 1-based within its table
    line_no: int  # line of the table file
    file: str
    original: str
    replacement: str
    target: str
    test: str
    note: str

    @property
    def name(self):
        return f"{self.table}#{self.index}"


def read_table(path):
    mutants = []
    for line_no, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        if not raw.strip() or raw.lstrip().startswith("#"):
            continue
        fields = raw.split("\t")
        if len(fields) != 6:
            raise SystemExit(f"{path}:{line_no}: {len(fields)} fields, 6 expected (tab-separated)")
        file, original, replacement, target, test, note = (f.strip() for f in fields)
        mutants.append(Mutant(path.stem, len(mutants) + 1, line_no, file, original, replacement,
                              target, test, note))
    return mutants


def parse_only(text):
    """'1,4-6' -> {1, 4, 5, 6}"""
    chosen = set()
    for part in text.split(","):
        part = part.strip()
        if not part:
            continue
        if "-" in part:
            first, last = part.split("-", 1)
            chosen.update(range(int(first), int(last) + 1))
        else:
            chosen.add(int(part))
    return chosen


def run(command, cwd, env=None, timeout=None, log=None):
    """Runs a command; returns (exit status or None on timeout, output)."""
    try:
        done = subprocess.run(command, cwd=cwd, env=env, timeout=timeout, stdout=subprocess.PIPE,
                              stderr=subprocess.STDOUT, text=True, errors="replace")
        output, status = done.stdout, done.returncode
    except subprocess.TimeoutExpired as expired:
        output = expired.stdout or ""
        if isinstance(output, bytes):
            output = output.decode(errors="replace")
        status = None
    if log:
        with open(log, "a", encoding="utf-8") as out:
            out.write(f"$ {' '.join(command)}\n{output}\n[exit {status}]\n")
    return status, output


class Scratch:
    """A detached worktree of the repository's current state, with a build."""

    def __init__(self, root, jobs, log):
        self.root = Path(root)
        self.build = self.root / "build" / "mutation"
        self.jobs = jobs
        self.log = log
        self.env = dict(os.environ, CCACHE_BASEDIR=str(self.root), CCACHE_NOHASHDIR="1", **TEST_ENV)

    def prepare(self, revision=None):
        if revision:
            commit = subprocess.run(["git", "rev-parse", "--verify", revision + "^{commit}"], cwd=REPO,
                                    stdout=subprocess.PIPE, text=True, check=True).stdout.strip()
        else:
            # The working tree's tracked changes as a commit, without touching it.
            stash = subprocess.run(["git", "stash", "create"], cwd=REPO, stdout=subprocess.PIPE, text=True,
                                   check=True).stdout.strip()
            commit = stash or subprocess.run(["git", "rev-parse", "HEAD"], cwd=REPO, stdout=subprocess.PIPE,
                                             text=True, check=True).stdout.strip()
        if (self.root / ".git").exists():
            subprocess.run(["git", "checkout", "--quiet", "--force", "--detach", commit], cwd=self.root, check=True)
            subprocess.run(["git", "clean", "--quiet", "-fd", "--exclude=build/"], cwd=self.root, check=True)
        else:
            if self.root.exists():
                shutil.rmtree(self.root)
            # A scratch folder deleted from outside (a cleaned /tmp) is still
            # registered with git, which then refuses the same path again.
            subprocess.run(["git", "worktree", "prune"], cwd=REPO, check=True)
            subprocess.run(["git", "worktree", "add", "--quiet", "--detach", str(self.root), commit], cwd=REPO,
                           check=True)
        gen = ["-G", "Ninja"] if shutil.which("ninja") else []
        script = self.root / CONFIGURE_SCRIPT
        if not script.is_file():
            script = REPO / CONFIGURE_SCRIPT
        status, output = run(["cmake", "-S", str(self.root), "-B", str(self.build), *gen, "-C", str(script)],
                             self.root, self.env, log=self.log)
        if status != 0:
            raise SystemExit(f"configuring the scratch build failed:\n{output[-3000:]}")
        return commit

    def restore(self, file):
        subprocess.run(["git", "checkout", "--quiet", "--", file], cwd=self.root, check=True)

    def apply(self, mutant):
        """Puts the mutant in place; None, or why it cannot apply."""
        path = self.root / mutant.file
        if not path.is_file():
            return "no such file"
        lines = path.read_text(encoding="utf-8").splitlines(keepends=True)
        hits = [i for i, line in enumerate(lines) if line.strip() == mutant.original]
        if len(hits) != 1:
            return "line not found" if not hits else f"line found {len(hits)} times"
        line = lines[hits[0]]
        indent = line[: len(line) - len(line.lstrip())]
        ending = line[len(line.rstrip("\r\n")):]
        lines[hits[0]] = indent + mutant.replacement + ending
        path.write_text("".join(lines), encoding="utf-8")
        return None

    def build_target(self, target):
        status, output = run(["cmake", "--build", str(self.build), "--parallel", str(self.jobs), "--target", target],
                             self.root, self.env, log=self.log)
        return status == 0, output

    def program(self, target):
        for path in self.build.rglob(target):
            if path.is_file() and os.access(path, os.X_OK):
                return path
        return None

    def run_test(self, mutant, timeout):
        """'pass', 'fail', 'timeout' or 'empty' (nothing ran)."""
        if ":" in mutant.test and re.fullmatch(r"[\w.+-]+", mutant.test.split(":", 1)[0]):
            target, pattern = mutant.test.split(":", 1)
            program = self.program(target)
            if not program:
                return "empty", f"no program {target}"
            # Where ctest runs it: in the test's source folder, told the source root.
            folder = self.root / program.parent.relative_to(self.build)
            env = dict(self.env, ZORVEX_SOURCE_DIR=str(self.root))
            status, output = run([str(program), f"--gtest_filter={pattern}"],
                                 folder if folder.is_dir() else self.root, env, timeout, self.log)
            if status is None:
                return "timeout", output
            if re.search(r"\[==========\] 0 tests? from", output):
                return "empty", output
        else:
            status, output = run(["ctest", "--test-dir", str(self.build), "-R", mutant.test, "--no-tests=error",
                                  "--output-on-failure", "--timeout", str(timeout)], self.root, self.env,
                                 timeout + 60, self.log)
            if status is None or "***Timeout" in output:
                return "timeout", output
            if "No tests were found" in output:
                return "empty", output
        return ("pass" if status == 0 else "fail"), output


def default_scratch():
    key = hashlib.sha1(str(REPO).encode()).hexdigest()[:8]
    return Path(tempfile.gettempdir()) / f"zorvex-mutation-{os.getuid()}-{key}"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--table", action="append", help="a table's name (its file name without .tsv); repeatable")
    parser.add_argument("--only", help="mutant numbers within the chosen tables, e.g. 1,4-6")
    parser.add_argument("--list", action="store_true", help="list the chosen mutants and stop")
    parser.add_argument("--jobs", type=int, default=2, help="build parallelism (default 2)")
    parser.add_argument("--timeout", type=int, default=1200, help="seconds a test may run (default 1200)")
    parser.add_argument("--scratch", type=Path, default=default_scratch(), help="the scratch worktree")
    parser.add_argument("--commit", help="try the mutants on this commit instead of the working tree "
                        "(e.g. main: whether a test caught them before a change)")
    parser.add_argument("--no-baseline", action="store_true",
                        help="skip the check that each test passes without its mutants")
    args = parser.parse_args()

    tables = sorted(TABLES.glob("*.tsv"))
    if args.table:
        tables = [t for t in tables if t.stem in args.table]
        missing = set(args.table) - {t.stem for t in tables}
        if missing:
            raise SystemExit(f"no table {', '.join(sorted(missing))} in {TABLES}")
    mutants = [m for t in tables for m in read_table(t)]
    if args.only:
        chosen = parse_only(args.only)
        mutants = [m for m in mutants if m.index in chosen]
    if args.list:
        for m in mutants:
            print(f"{m.name}\t{m.file}\t{m.target}\t{m.test}\t{m.note}")
        return 0
    if not mutants:
        raise SystemExit("no mutants chosen")

    args.scratch.parent.mkdir(parents=True, exist_ok=True)
    log = Path(str(args.scratch) + ".log")
    log.write_text("", encoding="utf-8")
    scratch = Scratch(args.scratch, args.jobs, log)
    commit = scratch.prepare(args.commit)
    print(f"scratch {args.scratch} at {commit[:12]}; log {log}", flush=True)

    baseline = {}  # (target, test) -> None when it passes, else why not

    def unmutated(m):
        key = (m.target, m.test)
        if key not in baseline:
            built, _ = scratch.build_target(m.target)
            outcome = scratch.run_test(m, args.timeout)[0] if built else "does not build"
            baseline[key] = None if outcome == "pass" else f"fails without the mutant ({outcome})"
        return baseline[key]

    rows = []
    for m in mutants:
        started = time.monotonic()
        why = None if args.no_baseline else unmutated(m)
        if why:
            result = ("broken", why)
        elif (why := scratch.apply(m)):
            result = ("broken", why)
        else:
            built, output = scratch.build_target(m.target)
            if not built:
                result = ("broken", "does not build")
            else:
                outcome = scratch.run_test(m, args.timeout)[0]
                result = {"fail": ("caught", ""), "timeout": ("caught", "timed out"),
                          "pass": ("survived", ""), "empty": ("broken", "the test selection ran nothing")}[outcome]
            scratch.restore(m.file)
        rows.append((m, *result))
        print(f"{m.name}: {result[0]}{' (' + result[1] + ')' if result[1] else ''} "
              f"in {time.monotonic() - started:.0f} s", flush=True)
    # The scratch build is left with every file as committed again.
    print()
    print("| mutant | file | test | result | note |")
    print("|---|---|---|---|---|")
    for m, result, why in rows:
        shown = result + (f" ({why})" if why else "")
        print(f"| {m.name} | {m.file} | `{m.test}` | {shown} | {m.note} |")
    counts = {r: sum(1 for row in rows if row[1] == r) for r in ("caught", "survived", "broken")}
    print(f"\n{counts['caught']} caught, {counts['survived']} survived, {counts['broken']} broken")
    return 0 if counts["survived"] == 0 and counts["broken"] == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
