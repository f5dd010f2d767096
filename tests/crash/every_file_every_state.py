#!/usr/bin/env python3
"""Every file the program writes, in every state a disk can leave it; a visit
or a start that changes nothing writes nothing; and every file goes through
the user files' writers.

The files are the program's own: each journey of the screen tour (written as
a headless script by `zorvex-screen-tour --scripts`) is taken on a fresh home
with the changes its screen's dump offers (every_screen_round_trip.changes,
"=" asked after a display's) and the program quits. Every path its user-file
writers were given (the program lists them in ZORVEX_USER_FILE_LOG) and
every file the home then holds is a file the program writes (the caches and
the unit database's version stamp, the program's own copies of its bundle,
aside).

- one writer: a file of the home its writers were never given went round
  them (no set-aside, no alert when it cannot be written): a finding.
- files (--files): each such file in every state: a folder, a FIFO, a
  dangling link, a link to a folder, unreadable, empty, cut in half, random
  bytes, its values of other kinds (a property list's leaves, a text's
  digits; a binary record has none), 20 MB, its folder made a file, a full
  disk as it is saved and a kill -9 in the middle of its save (the writers'
  seam, ZORVEX_FAIL_WRITES and ZORVEX_KILL_DURING_WRITE), with a copy an
  earlier damage left beside it. Three starts on the home its journey left:
  the first meets the state (the journey, each notice answered; with the
  seam, the journey and its changes), the second takes the journey and its
  changes again (the change the user makes next), the third takes the
  journey and shows it. The oracle: every start works; the user is told
  once, naming the file (its folder, when that was made a file; never of
  a kill); what was put in its place is kept, there or in a copy beside it,
  nothing written through a link, and the earlier copy stays; the third
  start shows what the same starts show with nothing in the file's place
  (the change made after the state is kept); a killed save leaves no
  temporary.
- visits (--visits): on a home holding what the journeys' changes left,
  and on a first start's, each screen over a page is reached and left by
  each of its ways back (its Back, Close, Hide Menu, Cancel or Done, Escape,
  Alt+Left; a pop-up by Escape) and the program quits: it writes nothing
  the journey and a quit alone do not write alike; where the step that
  opened the screen only opens, the journey up to it and a quit write all
  the journey writes, and a fresh start shows the same after either. Each
  page a start shows is then started again: nothing at all is written
  (bytes and time stamps); a page whose journey cannot be taken on such a
  home is a finding too (it would check nothing).

usage: every_file_every_state.py ZORVEX SCREEN-TOUR [--files] [--visits] [--all] [--journey NAME]...
                                 [--file NAME]... [--case NAME:STATE]... [--sample N] [--cases N] [--seed S]
                                 [--jobs N] [--keep DIR]

Without --all the journeys named run, and a fixed sample of the others
(--sample, chosen by the seed); --files then takes the files named (--file,
every state; --case, one state) and --cases (file, state) pairs drawn by
the seed from the rest: the CTest entries. --all takes every journey, file and damage and
prints every disagreement.
"""
import concurrent.futures
import datetime
import os
import plistlib
import random
import shutil
import stat
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import every_screen_round_trip as trip  # noqa: E402
from crash_round_trip import HANG_SECONDS, environment, kill_at_dump, shown  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import nowhere_addresses  # noqa: E402

# The program's own copies of its bundle, made again when they do not read
# (their damage is managed_files_app_test's table).
MANAGED_PREFIXES = ("Library/Caches/",)
MANAGED_FILES = ("Documents/version.txt",)
# Files with a writer of their own, and why it is not the user files' one.
OWN_WRITERS = {"Library/AppData/unitConverter.db": "a database SQLite writes in its own transactions"}
DAMAGES = ("folder", "fifo", "dangling link", "unreadable", "cut in half", "random bytes", "empty",
           "values of other kinds", "20 MB", "link to a folder", "parent a file", "disk full",
           "kill -9 during the save", "a FIFO that cannot be moved aside")
# States the writers' seam makes as the first start saves the file (the
# environment variable names the file). A FIFO that cannot be moved aside
# is one on a disk that refuses every change to the file: its save is
# refused, and told; the next start, on a disk that takes changes again,
# sets it aside and tells that.
SEAM_STATES = {"disk full": "ZORVEX_FAIL_WRITES", "kill -9 during the save": "ZORVEX_KILL_DURING_WRITE",
               "a FIFO that cannot be moved aside": "ZORVEX_FAIL_WRITES"}
# How many alerts name the file in each state: one for each thing that
# happens to it (nothing, for a kill; the refused save, then the set-aside,
# for a FIFO that moves only in the next start).
TOLD = {"kill -9 during the save": 0, "a FIFO that cannot be moved aside": 2}
# What an earlier damage left beside the file: every copy is kept.
EARLIER_COPY = b"an earlier copy of the file\n"
BIG = 20 * 1024 * 1024
# The ways back a screen's dump may show, by name.
BACK_NAMES = ("Back", "Close", "Hide Menu", "Cancel", "Done")
# A user nobody is, to read as: root reads a file of mode 000.
NOBODY = 65534


def option(name, default=None):
    return sys.argv[sys.argv.index(name) + 1] if name in sys.argv else default


def options(name):
    return [sys.argv[i + 1] for i, a in enumerate(sys.argv) if a == name]


def managed(relative):
    return relative.startswith(MANAGED_PREFIXES) or relative in MANAGED_FILES


def files_of(home):
    """Every file (a link too) below `home` by its path inside it: its bytes
    (None for what is no regular file) and its time stamp."""
    found = {}
    for folder, dirs, names in os.walk(home):
        for name in names + [d for d in dirs if os.path.islink(os.path.join(folder, d))]:
            path = os.path.join(folder, name)
            info = os.lstat(path)
            data = None
            if stat.S_ISREG(info.st_mode):
                try:
                    with open(path, "rb") as f:
                        data = f.read()
                except OSError:
                    data = b"(unreadable)"
            found[os.path.relpath(path, home)] = (data, info.st_mtime_ns)
    return found


def copy_home(source, target):
    shutil.copytree(source, target, symlinks=True)


def run(program, home, folder, name, lines, log=None, user=None, extra=None):
    """Runs a script to its end on `home` (the program then quits). Returns
    (what went wrong or None, the stderr text)."""
    path = trip.script(folder, name, lines)
    env = dict(environment(home), **(extra or {}))
    if log:
        env["ZORVEX_USER_FILE_LOG"] = log
    command = [program, "--headless", "--script", path]
    if user is not None:
        command = ["setpriv", f"--reuid={user}", f"--regid={user}", "--clear-groups", "--"] + command
    done = subprocess.run(command, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=HANG_SECONDS)
    err = done.stderr.decode(errors="replace")
    return (None if done.returncode == 0 else f"the start failed ({done.returncode}): {trip.why(err)[-600:]}"), err


def first_start_lines(journey):
    """The journey and the changes its screen offers, "=" asked after a
    display's, as a user who keeps them."""
    lines = list(journey.steps)
    for kind, made in journey.changes:
        lines += made
        if kind == "display":
            lines += ["key Return", "wait 0.5"]
    return lines + ["wait 1"]


def run_and_kill(program, home, folder, name, lines, dump, log):
    """Runs a script until its last step's dump is written, then ends the
    process with SIGKILL: the home holds what the pages kept as they went,
    nothing a quit writes. None, or what went wrong."""
    path = trip.script(folder, name, lines + ["layout", f"dump {dump}", "stay"])
    env = dict(environment(home), ZORVEX_USER_FILE_LOG=log)
    proc = subprocess.Popen([program, "--headless", "--script", path], env=env, stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE)
    return kill_at_dump(proc, dump, lambda error: "it ended before its kill: " + trip.why(error)[-600:])


def given_in(log, home):
    """The home's files a run's writers were given, by their path in it."""
    given = set()
    if os.path.exists(log):
        with open(log, encoding="utf-8") as f:
            for line in f:
                path = line.rstrip("\n")
                if path.startswith(home + "/"):
                    given.add(os.path.relpath(path, home))
    return given


class Inventory:
    """What one journey wrote on a fresh home: the home, the files, and the
    files written round the writers. The journey and its changes end in a
    kill (what is on disk then was kept as it went), then a start and a quit
    add what a quit writes."""

    def __init__(self, program, journey, folder):
        self.journey = journey
        self.home = os.path.join(folder, "home")
        trip.write_home(self.home)
        before = files_of(self.home)
        logs = [os.path.join(folder, "writes-1.log"), os.path.join(folder, "writes-2.log")]
        self.problem = run_and_kill(program, self.home, folder, "inventory", first_start_lines(journey),
                                    os.path.join(folder, "inventory.txt"), logs[0])
        after_kill = files_of(self.home)
        if not self.problem:
            self.problem, _ = run(program, self.home, folder, "quit", ["wait 1"], log=logs[1])
        after_quit = files_of(self.home)
        given = [given_in(log, self.home) for log in logs]
        changed = [{p for p, v in b.items() if a.get(p, (None, None))[0] != v[0]}
                   for a, b in ((before, after_kill), (after_kill, after_quit))]
        self.written = sorted(p for p in given[0] | given[1] | changed[0] | changed[1] if not managed(p))
        self.bypassed = sorted(p for run_given, run_changed in zip(given, changed) for p in run_changed
                               if not managed(p) and p not in run_given and p not in OWN_WRITERS)


def other_kinds(value):
    """The value with every leaf of another kind than the program writes
    there: a text a date, a number or a flag a text that is no number, a
    date a number, bytes a number."""
    if isinstance(value, dict):
        return {k: other_kinds(v) for k, v in value.items()}
    if isinstance(value, list):
        return [other_kinds(v) for v in value]
    if isinstance(value, (bool, int, float)):
        return "not a number"
    if isinstance(value, (datetime.datetime, bytes)):
        return 7
    return datetime.datetime(2001, 1, 1)


def of_other_kinds(data):
    """The file's bytes with its values of other kinds: a property list's
    leaves (in its own format), a text's digits made letters; None when the
    file holds no value a kind could change (a binary record, an empty
    list)."""
    try:
        root = plistlib.loads(data)
    except Exception:
        root = None
    if root is not None:
        changed = other_kinds(root)
        if changed == root:
            return None
        binary = data.startswith(b"bplist")
        return plistlib.dumps(changed, fmt=plistlib.FMT_BINARY if binary else plistlib.FMT_XML, sort_keys=False)
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        return None
    if not any(c.isdigit() for c in text):
        return None
    return "".join(chr(ord("a") + int(c)) if c.isdigit() else c for c in text).encode("utf-8")


def place(kind, path, rng):
    """Puts the damage in the file's place (in its folder's, for "parent a
    file"); returns what must be kept: (kind, bytes or None), or None when
    the state means nothing for this file (values of other kinds in a file
    that holds none)."""
    if kind in SEAM_STATES:
        # The change the first start makes must be written: the file it
        # would write again, byte for byte, is not there.
        if os.path.lexists(path):
            os.remove(path)
        if kind == "a FIFO that cannot be moved aside":
            os.makedirs(os.path.dirname(path), exist_ok=True)
            os.mkfifo(path)
            return "fifo", None
        return kind, None
    if kind == "parent a file":
        parent = os.path.dirname(path)
        shutil.rmtree(parent)
        data = b"a file where a folder belongs\n"
        with open(parent, "wb") as f:
            f.write(data)
        return kind, data
    data = None
    if os.path.lexists(path) and not os.path.islink(path) and os.path.isfile(path):
        with open(path, "rb") as f:
            data = f.read()
    if not data:
        data = b"x" * 64
    if kind == "values of other kinds":
        data = of_other_kinds(data)
        if data is None:
            return None
    if os.path.isdir(path) and not os.path.islink(path):
        shutil.rmtree(path)
    elif os.path.lexists(path):
        os.remove(path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if kind == "folder":
        os.mkdir(path)
        with open(os.path.join(path, "inside"), "w") as f:
            f.write("kept")
        return kind, None
    if kind == "fifo":
        os.mkfifo(path)
        return kind, None
    if kind == "dangling link":
        os.symlink(path + ".gone", path)
        return kind, None
    if kind == "link to a folder":
        target = path + ".elsewhere"
        os.mkdir(target)
        with open(os.path.join(target, "inside"), "w") as f:
            f.write("kept")
        os.symlink(target, path)
        return kind, None
    if kind == "empty":
        data = b""
    elif kind == "20 MB":
        data += b"\xff" * (BIG - len(data))
    elif kind == "cut in half":
        data = data[:len(data) // 2]
    elif kind == "random bytes":
        data = b"\xff" + bytes(rng.randrange(256) for _ in range(max(len(data), 8) - 1))
    with open(path, "wb") as f:
        f.write(data)
    if kind == "unreadable":
        os.chmod(path, 0)
    return kind, data


def kept(path, placed):
    """None when what was put in the file's place is there, or in a copy
    beside it; else what became of it."""
    kind, data = placed
    if kind == "parent a file":
        path = os.path.dirname(path)
    candidates = [path, path + ".damaged"] + [f"{path}.damaged-{n}" for n in range(2, 20)]
    if kind == "dangling link" and os.path.lexists(path + ".gone"):
        return "written through the dangling link"
    if kind == "link to a folder":
        inside = os.path.join(path + ".elsewhere", "inside")
        if not os.path.exists(inside) or open(inside).read() != "kept":
            return "written through the link into the folder"
    for candidate in candidates:
        if not os.path.lexists(candidate):
            continue
        info = os.lstat(candidate)
        if kind == "folder" and stat.S_ISDIR(info.st_mode):
            inside = os.path.join(candidate, "inside")
            if os.path.exists(inside) and open(inside).read() == "kept":
                return None
        elif kind == "fifo" and stat.S_ISFIFO(info.st_mode):
            return None
        elif kind == "dangling link" and stat.S_ISLNK(info.st_mode) and os.readlink(candidate) == path + ".gone":
            return None
        elif kind == "link to a folder" and stat.S_ISLNK(info.st_mode) and os.readlink(candidate) == path + ".elsewhere":
            return None
        elif data is not None and stat.S_ISREG(info.st_mode):
            os.chmod(candidate, info.st_mode | 0o600)
            with open(candidate, "rb") as f:
                if f.read() == data:
                    return None
    return f"the {kind} is not kept"


def open_to(user, home):
    """The home (and the addresses' folder) readable and writable by `user`,
    who runs the program where root would read anything."""
    for folder, dirs, names in os.walk(home):
        for name in dirs + names:
            path = os.path.join(folder, name)
            if os.path.islink(path):
                continue
            mode = os.lstat(path).st_mode
            if stat.S_IMODE(mode) == 0 and stat.S_ISREG(mode):
                continue  # the unreadable file stays so
            os.chmod(path, stat.S_IMODE(mode) | (0o777 if stat.S_ISDIR(mode) else 0o666))
    os.chmod(home, 0o777)
    for path in (os.path.dirname(os.environ["ZORVEX_SERVER_CONFIG"]), os.environ["ZORVEX_SERVER_CONFIG"]):
        os.chmod(path, os.stat(path).st_mode | 0o755)


def answering(lines):
    """The steps with every wait followed by an answer to the alert in
    front, if one is: a start that meets the damage tells of it (once) and
    goes on."""
    out = []
    for line in lines:
        out.append(line)
        if line.startswith("wait"):
            out.append("answer")
    return out


def change_lines(journey):
    """The start after the damage was met: its notice answered at once, the
    journey and the changes its screen offers (the change the user makes
    next)."""
    return ["wait 1.3", "answer"] + first_start_lines(journey)


def second_start_lines(journey, dump):
    return ["wait 1.3", "answer"] + journey.again() + journey.ask_result() + ["wait 0.5", "layout", f"dump {dump}"]


def shown_in(path, journey):
    if not os.path.exists(path):
        return None
    return shown(open(path, encoding="utf-8").read(), journey.mask() if journey.mask() is not None else -1)


def control_without(program, inventory, relative, folder):
    """The same two starts with nothing in the place of `relative` (the
    file; its folder, for the state that makes the folder a file: the other
    files of the folder go with it): what the damage held is gone for the
    pages, the change made after it must stay. The last dump's lines."""
    os.makedirs(folder)
    home = os.path.join(folder, "home")
    copy_home(inventory.home, home)
    gone = os.path.join(home, relative)
    if os.path.isdir(gone) and not os.path.islink(gone):
        shutil.rmtree(gone)
    elif os.path.lexists(gone):
        os.remove(gone)
    run(program, home, folder, "first", change_lines(inventory.journey))
    dump = os.path.join(folder, "second.txt")
    run(program, home, folder, "second", second_start_lines(inventory.journey, dump))
    return shown_in(dump, inventory.journey)


def alerts_naming(log, name):
    """How many alerts of a start's log name `name`: its lines that do, each
    once (an alert that comes to the front again, once another in front of
    it is answered, is logged again, and is still one alert)."""
    if not os.path.exists(log):
        return 0
    return len({line for line in open(log, encoding="utf-8").read().splitlines() if name in line})


def temporaries_beside(path):
    """The save temporaries left beside the file ('.<name>.XXXXXX')."""
    folder, name = os.path.split(path)
    if not os.path.isdir(folder):
        return []
    return [n for n in os.listdir(folder) if n.startswith("." + name + ".") and len(n) == len(name) + 8]


def damage_case(program, inventory, relative, kind, control, folder, seed):
    """None, "not applicable", or how the program failed the file in that
    state. Three starts: the first meets the state (the journey with its
    notices answered; with the seam, the journey and its changes, the save
    failing or killed), the second makes the change the user makes next,
    the third shows it."""
    rng = random.Random(f"{seed}/{relative}/{kind}")
    home = os.path.join(folder, "home")
    copy_home(inventory.home, home)
    path = os.path.join(home, relative)
    named = os.path.dirname(path) if kind == "parent a file" else path
    # A copy an earlier damage left: it stays as it was.
    earlier = named + ".damaged"
    with open(earlier, "wb") as f:
        f.write(EARLIER_COPY)
    placed = place(kind, path, rng)
    if placed is None:
        return "not applicable"
    user = None
    if kind == "unreadable" and os.geteuid() == 0:
        user = NOBODY
        open_to(user, home)
        os.chmod(folder, 0o777)  # its scripts and dumps
        os.chmod(os.path.dirname(folder), 0o755)
    logs = [os.path.join(folder, f"alerts-{n}.txt") for n in ("meet", "change", "show")]
    seam = {SEAM_STATES[kind]: relative} if kind in SEAM_STATES else {}
    meet = first_start_lines(inventory.journey) if seam else answering(["wait 1.3"] + inventory.journey.steps)
    problems = []
    met, err = run(program, home, folder, "meet", [f"alerts {logs[0]}"] + meet, user=user, extra=seam)
    if met and (kind != "kill -9 during the save" or "(-9)" not in met) and "(1)" not in met:
        problems.append(f"the start that meets it: {met}")
    dump = os.path.join(folder, "show.txt")
    for name, lines in (("change", change_lines(inventory.journey)),
                        ("show", second_start_lines(inventory.journey, dump))):
        failed, _ = run(program, home, folder, name, [f"alerts {logs[1 if name == 'change' else 2]}"] + lines,
                        user=user)
        if failed:
            problems.append(f"the start that {'changes it' if name == 'change' else 'shows the change'}: {failed}")
    told = sum(alerts_naming(log, named) for log in logs)
    # An empty file holds nothing to lose, and a list the user emptied is
    # written so: it may be read as that, untold.
    if told != TOLD.get(kind, 1) and not (kind == "empty" and told == 0):
        problems.append(f"told {told} times, not {TOLD.get(kind, 1)}")
    if kind == "a FIFO that cannot be moved aside" and alerts_naming(logs[0], named) != 1:
        problems.append("the refused save is not told")
    if kind == "kill -9 during the save" and temporaries_beside(path):
        problems.append("the killed save's temporary is left")
    result = shown_in(dump, inventory.journey)
    if control is not None and (result is None or sorted(result) != sorted(control)):
        problems.append("the change made after it is lost")
    if (kind not in SEAM_STATES or placed[0] == "fifo") and not (kind == "empty" and told == 0):
        lost = kept(path, placed)
        if lost:
            problems.append(lost)
    if not os.path.exists(earlier) or open(earlier, "rb").read() != EARLIER_COPY:
        problems.append("an earlier copy is not kept")
    return "; ".join(problems) or None


# The shell's own files keep the tour's home as it is (every module on, in
# the tour's order, English, the reminder put away): the journeys find
# their way from it.
SHELL_FILES = ("Library/AppData/menuOptions.dat", "Library/AppData/settings.dat", "Library/AppData/skinSettings.dat",
               "Library/Preferences/zorvex.plist")


def merged_home(program, inventories, folder):
    """One home holding what every journey's changes left: each page's file
    as the last journey that wrote it left it; the formula books and their
    lists together from one journey (they are read against each other); and
    two count-down events ahead of the clock (their alarms are scheduled)."""
    home = os.path.join(folder, "rich")
    trip.write_home(home)
    books = None
    for inventory in inventories:
        for relative in inventory.written:
            if relative in SHELL_FILES:
                continue
            source = os.path.join(inventory.home, relative)
            if relative.startswith("Documents/") and relative.endswith((".dat", ".data", ".ver")) and \
                    ("formula" in relative.lower() or "History" in relative):
                books = inventory
                continue
            if os.path.isfile(source):
                os.makedirs(os.path.dirname(os.path.join(home, relative)), exist_ok=True)
                shutil.copy2(source, os.path.join(home, relative))
    if books:
        for relative in books.written:
            source = os.path.join(books.home, relative)
            if relative.startswith("Documents/") and os.path.isfile(source):
                os.makedirs(os.path.dirname(os.path.join(home, relative)), exist_ok=True)
                shutil.copy2(source, os.path.join(home, relative))
    events = os.path.join(home, "Library", "AppData", "DateCalc_CountDown.plist")
    listed = []
    if os.path.exists(events):
        with open(events, "rb") as f:
            listed = plistlib.load(f)
    start = datetime.datetime(2020, 1, 1, tzinfo=datetime.timezone.utc)  # the virtual clock's
    listed += [{"Name Event": "Launch", "Time Event": start + datetime.timedelta(days=10), "BackroundEvent": 0},
               {"Name Event": "Landing", "Time Event": start + datetime.timedelta(days=40), "BackroundEvent": 0}]
    with open(events, "wb") as f:
        plistlib.dump(listed, f)
    settle(program, home, folder, "rich")
    return home


def settle(program, home, folder, name):
    """The home as a user's is: a start on the date page has scheduled the
    events' alarms (each under an identifier of its own), and the quit has
    written what a first quit writes."""
    run(program, home, folder, f"settle-{name}",
        ["wait 1.3", "press \u2630", "wait 1.3", "press Date & Time", "wait 2"])


def first_start_home(program, folder):
    """A home a first start left, its pages' files missing as for a user who
    never used them (a form never opened has none)."""
    home = os.path.join(folder, "plain")
    trip.write_home(home)
    settle(program, home, folder, "plain")
    return home


def written_by(before, after):
    """The files a run wrote: new, gone, other bytes or another time stamp."""
    return {p for p in set(before) | set(after) if before.get(p) != after.get(p)}


def ways_back(journey):
    """The script lines that leave the journey's screen, by name."""
    if "popup" in journey.traits:
        return ["key Escape"]
    names = [rest.strip().strip('"') for cls, *_, rest in trip.views(journey.dump)]
    ways = [f"press {n}" for n in BACK_NAMES if n in names]
    return ways + ["key Escape", "key Alt+Left"]


# Steps that take what a screen holds (a commit) rather than open one.
COMMITS = ("Done", "OK", "Save", "Choose", "Calculate", "Add to favourites")
# Screens whose opening press is a choice the program keeps by design, and
# why: opening them writes what the journey up to the press does not (their
# ways back are checked all the same).
OPENINGS_THAT_CHOOSE = {
    "Unit converter/Currency": "the press chooses the category: the converter keeps the category chosen last and "
                               "that it shows the converter, and a start shows it again (the page the user left)",
}


def parent_steps(journey):
    """The journey up to the step that opened its screen, when that step is
    a press that opens (not a commit, a typed key or a tap by place, which
    may change something themselves, nor a choice, OPENINGS_THAT_CHOOSE);
    else None."""
    if journey.name in OPENINGS_THAT_CHOOSE:
        return None
    steps = list(journey.steps)
    while steps and steps[-1].startswith("wait"):
        steps.pop()
    if not steps or not steps[-1].startswith("press ") or steps[-1][6:] in COMMITS:
        return None
    return steps[:-1]


def written_otherwise(before, test, control):
    """What the test run wrote that the control run did not write alike."""
    by_test, by_control = written_by(before, test), written_by(before, control)
    problems = [f"{p} written" for p in sorted(by_test - by_control)]
    problems += [f"{p} holds other bytes than the control's" for p in sorted(by_test & by_control)
                 if test.get(p, (None,))[0] != control.get(p, (None,))[0]]
    return problems


def visit_cases(program, journey, ways, rich, folder):
    """Each way back from the journey's screen, on a copy of `rich`: the
    journey and the way, then a quit. Against the journey and a quit
    alone: the way back writes nothing. Against the journey up to the
    step that opened the screen (when that step only opens): opening the
    screen writes nothing, and a fresh start shows what it shows. A list of
    (way, None or what went wrong)."""
    before = files_of(rich)
    homes = {}
    for name, steps in (("full", journey.steps), ("parent", parent_steps(journey))):
        if steps is None:
            continue
        home = os.path.join(folder, name)
        copy_home(rich, home)
        problem, _ = run(program, home, folder, name, steps + ["wait 1.5"])
        if problem:
            return [(way, f"not taken: {problem}") for way in ways]
        homes[name] = home
    shown_fresh = {}

    def fresh(home, name):
        if name not in shown_fresh:
            dump = os.path.join(folder, f"fresh-{name}.txt")
            run(program, home, folder, f"fresh-{name}", ["wait 1.3", "layout", f"dump {dump}"])
            shown_fresh[name] = shown_in(dump, journey)
        return shown_fresh[name]

    full = files_of(homes["full"])
    opening = []
    if "parent" in homes:
        opening = [f"{p} (opening the screen)" for p in written_otherwise(before, full, files_of(homes["parent"]))]
    results = []
    for i, way in enumerate(ways):
        home, log = os.path.join(folder, f"test-{i}"), os.path.join(folder, f"writes-{i}.log")
        copy_home(rich, home)
        problem, _ = run(program, home, folder, f"test-{i}", journey.steps + [way, "wait 1.5"], log=log)
        if problem:
            results.append((way, f"not taken: {problem}"))
            continue
        test = files_of(home)
        given = given_in(log, home)
        problems = [f"{p} written round the user files' writers" for p in sorted(written_by(before, test))
                    if p not in given and not managed(p) and p not in OWN_WRITERS and test.get(p, (None,))[0] is not None]
        problems += opening + written_otherwise(before, test, full)
        if not problems and "parent" in homes and fresh(home, f"test-{i}") != fresh(homes["parent"], "parent"):
            problems.append("a fresh start shows otherwise")
        results.append((way, "; ".join(problems) or None))
    return results


def start_case(program, journey, rich, folder):
    home = os.path.join(folder, "home")
    copy_home(rich, home)
    problem, _ = run(program, home, folder, "onto", journey.steps + ["wait 1"])
    if problem:
        return f"not taken: {problem}"
    before = files_of(home)
    problem, _ = run(program, home, folder, "start", ["wait 1.5"])
    written = sorted(written_by(before, files_of(home)))
    return problem or ("; ".join(f"{p} written" for p in written) if written else None)


def main():
    program, tour = sys.argv[1], sys.argv[2]
    addresses = nowhere_addresses.use()  # noqa: F841 (kept while the program runs)
    every = "--all" in sys.argv
    jobs = int(option("--jobs", "1"))
    seed = option("--seed", "106")
    named = options("--journey")
    listed = subprocess.run([tour, "--journeys"], capture_output=True, text=True, check=True).stdout.splitlines()
    if every:
        named = listed
    elif "--sample" in sys.argv:
        rest = [n for n in listed if n not in named]
        named += sorted(random.Random(seed).sample(rest, int(option("--sample"))))
    findings, counts = [], {}

    def finding(text):
        findings.append(text)
        print("FINDING " + text, flush=True)

    # --keep DIR: the homes, scripts and dumps stay there, to look into.
    kept_folder = option("--keep")
    scratch = tempfile.TemporaryDirectory()
    work = kept_folder or scratch.name
    if kept_folder:
        os.makedirs(work, exist_ok=True)
    with scratch, concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        scripts = os.path.join(work, "scripts")
        reached, unrecorded = trip.reached_journeys(tour, scripts, named, jobs)
        for line in unrecorded:
            print(f"not replayable: {line}")

        def inventory_of(pair):
            i, journey = pair
            folder = os.path.join(work, f"inventory-{i}")
            os.makedirs(folder)
            return Inventory(program, journey, folder)

        inventories = list(pool.map(inventory_of, enumerate(reached)))
        owner = {}
        for inventory in inventories:
            if inventory.problem:
                print(f"{inventory.journey.name}: not taken: {inventory.problem}")
            for relative in inventory.bypassed:
                finding(f"one writer: {relative} ({inventory.journey.name}) was written round the user files' writers")
            for relative in inventory.written:
                owner.setdefault(relative, inventory)
        counts["files the journeys write"] = len(owner)
        print("files written: " + ", ".join(f"{r} ({owner[r].journey.name})" for r in sorted(owner)), flush=True)

        if "--files" in sys.argv:
            cases = [(r, k) for r in sorted(owner) for k in DAMAGES]
            if not every:
                # --file NAME: every state of the file; --case NAME:STATE: one.
                named_cases = [c.split(":", 1) for c in options("--case")]
                chosen = [(r, k) for r, k in cases if any(r.endswith("/" + name) for name in options("--file")) or
                          any(r.endswith("/" + name) and k == state for name, state in named_cases)]
                rest = [c for c in cases if c not in chosen]
                chosen += random.Random(seed).sample(rest, min(len(rest), int(option("--cases", "4"))))
                cases = chosen
            # A control with nothing in the file's place; with nothing in
            # its folder's place too, where the folder is made a file.
            emptied = sorted({(r, r) for r, _ in cases} |
                             {(r, os.path.dirname(r)) for r, k in cases if k == "parent a file"})

            def control(numbered):
                i, (relative, gone) = numbered
                return (relative, gone), control_without(program, owner[relative], gone,
                                                         os.path.join(work, f"control-{i}"))

            controls = dict(pool.map(control, enumerate(emptied)))

            def one(numbered):
                i, (relative, kind) = numbered
                folder = os.path.join(work, f"case-{i}")
                os.makedirs(folder)
                gone = os.path.dirname(relative) if kind == "parent a file" else relative
                return relative, kind, damage_case(program, owner[relative], relative, kind, controls[(relative, gone)],
                                                   folder, seed)

            applicable = 0
            for relative, kind, problem in pool.map(one, enumerate(cases)):
                print(f"{relative} as {kind} ({owner[relative].journey.name}): {problem or 'told once, kept'}",
                      flush=True)
                if problem == "not applicable":
                    continue
                applicable += 1
                if problem:
                    finding(f"files: {relative} as {kind}: {problem}")
            counts["file states tried"] = applicable

        if "--visits" in sys.argv:
            # Each visit on a home holding what the journeys' changes left,
            # and on one a first start left (a form never used has no file).
            homes = [("the user's data", merged_home(program, [i for i in inventories if not i.problem], work)),
                     ("a first start's home", first_start_home(program, work))]
            # A page a start shows again by itself ("comesback") is a page:
            # its Escape is its own key (it clears what was typed).
            visits = [(j, h) for j in reached if "page" not in j.traits and "comesback" not in j.traits for h in homes]
            pages = [(j, h) for j in reached if "page" in j.traits for h in homes]

            def visit(numbered):
                i, (journey, (_, home)) = numbered
                folder = os.path.join(work, f"visit-{i}")
                os.makedirs(folder)
                return visit_cases(program, journey, ways_back(journey), home, folder)

            left = 0
            for (journey, (kind, _)), results in zip(visits, pool.map(visit, enumerate(visits))):
                for way, problem in results:
                    left += 1
                    print(f"{journey.name}, left by {way}, on {kind}: {problem or 'nothing written'}", flush=True)
                    if problem and not problem.startswith("not taken"):
                        finding(f"visits: {journey.name}, left by {way}, on {kind}: {problem}")

            def start(numbered):
                i, (journey, (_, home)) = numbered
                folder = os.path.join(work, f"start-{i}")
                os.makedirs(folder)
                return start_case(program, journey, home, folder)

            # A page's journey goes by the menu from any start, so it is
            # taken on either home: one that is not checked nothing.
            for (journey, (kind, _)), problem in zip(pages, pool.map(start, enumerate(pages))):
                print(f"a start on {journey.name}, on {kind}: {problem or 'nothing written'}", flush=True)
                if problem:
                    finding(f"starts: a start on {journey.name}, on {kind}: {problem}")
            counts["visits"] = left
            counts["starts"] = len(pages)

    print("journeys: " + str(len(reached)) + "; " + ", ".join(f"{k} {v}" for k, v in counts.items()) +
          f"; findings {len(findings)}")
    if not owner:
        print("the journeys wrote no file: nothing was checked")
        return 1
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
