#!/usr/bin/env python3
"""What a user is told of their files when a disk goes wrong under them, in
real starts of the program (headless scripts), read off the screen: each
case puts something in a file's or a folder's place, or makes a save fail
(the writers' seam, ZORVEX_FAIL_WRITES: the save fails as on a full disk),
takes the user's steps, and checks the alerts the screen shows, what a
later start shows and what was kept on disk.

- a folder of the home that is a file (Library/Preferences) is told at the
  start, once, kept aside whole, and the next answer is kept;
- a save that fails at the program's end (a mail draft kept as the window
  closes) is told at the next start, once;
- a failed write of a file of 4 KB or more is told, naming the file;
- a save refused because what stands in the file's place could not be set
  aside is told, naming the file (kept by the disk worker, or written at
  once);
- a file whose values are of other kinds than its reader takes (the world
  clock's cities, the TVM form's boxes, the settings, the date tools'
  settings, the preferences' reminder answer) is kept aside with its bytes
  and told once, never taken as empty and written over;
- the formula books' library copy (formulas.data) and the list's last
  position (FormulasLastSession.sav) as a folder, a FIFO, a dangling link
  or random bytes are set aside and told once, naming them, as every file;
- one cause, one alert: "Documents" a file, moved aside or not, and the
  graph's four files failing together;
- a damaged picture in the program's own cache (the image fuzzer's palette
  picture whose sPLT chunk claims 1.9 GB, over the biorhythm's background)
  does not hold the start up: the cache is made again from the bundle and
  the page looks as it does after a clean start (nothing to tell: the cache
  holds nothing of the user's).

The expected words are the English pack's, read off the screen by hand.

usage: file_faults.py PATH/TO/zorvex [CASE-NAME...]
"""
import os
import struct
import zlib
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import every_screen_round_trip as trip  # noqa: E402
from crash_round_trip import HANG_SECONDS, environment  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import dump_tree  # noqa: E402
from every_file_every_state import of_other_kinds  # noqa: E402
import nowhere_addresses  # noqa: E402

FOLDER_RESET = "Something else stood where this folder belongs. It was kept aside whole, and the folder was made anew:"
FOLDER_BLOCKED = "Your changes could not be saved in this folder, because something else stands in its place:"
SAVE_FAILED = "Your changes could not be saved to this file:"
SAVE_FAILED_FILES = "Your changes could not be saved to these files:"
REMINDER = "All 13 modules are turned on."

# The steps that bring up a page from any start, as the tour's journeys go.
SCIENTIFIC = ["wait 1.3", "press ☰", "wait 1.3", "press Scientific", "wait 1.3"]
GRAPH = ["wait 1.3", "press ☰", "wait 1.3", "press Graph", "wait 1.3"]
BIORHYTHM = ["wait 1.3", "press ☰", "wait 1.3", "drag 160 320 160 120 0.4", "wait 1.3", "press Biorhythm", "wait 1.3"]
TELL_FRIENDS = ["wait 1.3", "press ☰", "wait 1.3", "drag 160 320 160 120 0.4", "wait 1.3", "press Share", "wait 1.3",
                "tap 160 378", "wait 1.3"]


class Home:
    """A home as the tour's starts find it (every page on, the start's
    reminder put away), and the starts of the program on it."""

    def __init__(self, folder):
        self.folder = folder
        self.path = os.path.join(folder, "home")
        trip.write_home(self.path)
        self.runs = 0

    def at(self, relative):
        return os.path.join(self.path, relative)

    def start(self, steps, fail_writes=None):
        """Runs the steps in a start that ends as the user quits; returns the
        screen as the last step left it (a dump tree) and every alert that
        came to the front, in order (title and message)."""
        self.runs += 1
        name = f"run{self.runs}"
        dump = os.path.join(self.folder, name + ".txt")
        told = os.path.join(self.folder, name + "-alerts.txt")
        script = trip.script(self.folder, name, [f"alerts {told}"] + steps + ["layout", f"dump {dump}"])
        env = environment(self.path)
        if fail_writes:
            env["ZORVEX_FAIL_WRITES"] = fail_writes
        done = subprocess.run([PROGRAM, "--headless", "--script", script], env=env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.PIPE, timeout=HANG_SECONDS)
        if done.returncode != 0:
            raise Failure(f"start {self.runs} failed ({done.returncode}): {trip.why(done.stderr.decode(errors='replace'))}")
        with open(dump, encoding="utf-8") as f:
            screen = dump_tree.parse(f.read())
        alerts = open(told, encoding="utf-8").read() if os.path.exists(told) else ""
        return screen, alerts


class Failure(Exception):
    pass


def alerts_on(screen):
    """The alerts the screen shows, front last: each its texts joined."""
    return ["\n".join(view.texts()) for view in screen.walk() if view.cls == "ui::AlertView" and view.shows]


# The titles of the alerts these starts meet: a log entry starts with one.
TITLES = ("Alert", "Modules Setting")


def came_to_front(log):
    """The alerts a start's log lists, each as it came to the front (its
    title, then its message), as texts."""
    alerts = []
    for line in log.splitlines():
        if line in TITLES or not alerts:
            alerts.append(line)
        else:
            alerts[-1] += "\n" + line
    return alerts


def expect(condition, what):
    if not condition:
        raise Failure(what)


def told_of(alerts, *words):
    """How many alerts of the list name all the words."""
    return sum(1 for alert in alerts if all(w in alert for w in words))


def preferences_a_file(home):
    # A file is put where the folder of the preferences was (which held the
    # answer to the start's reminder).
    home.start(["wait 1.3"])
    os.system(f"rm -rf '{home.at('Library/Preferences')}'")
    with open(home.at("Library/Preferences"), "w") as f:
        f.write("mine\n")
    copy = home.at("Library/Preferences.damaged")
    # The start tells, naming the copy, before the user does anything.
    _, log = home.start(["wait 1.3", "press OK", "wait 0.5"])
    told = came_to_front(log)
    expect(told_of(told, FOLDER_RESET, copy) == 1, f"the start does not name {copy} once: {told}")
    # The reminder's answer went with the folder: it is asked once more,
    # and nothing else is told again. The answer given now is kept.
    _, log = home.start(["wait 1.3", "press Don't show this again", "wait 0.5"])
    told = came_to_front(log)
    expect(told_of(told, REMINDER) == 1 and len(told) == 1, f"the reminder is not asked alone: {told}")
    _, log = home.start(["wait 1.3"])
    expect(log == "", f"a start after the answers shows alerts: {log}")
    expect(open(copy).read() == "mine\n", "the file in the folder's place is not kept")


def save_failing_at_exit(home):
    # The mail form to tell friends is left open with typed words: the
    # program keeps the mail as a draft as it ends, and that save fails.
    drafts = home.at("Documents/Drafts")
    _, log = home.start(TELL_FRIENDS + ["type Look at this", "wait 0.5"], fail_writes="Drafts")
    expect(not os.listdir(drafts) if os.path.isdir(drafts) else True, "the failing save was written")
    expect(drafts not in log, f"told while the program ran, not at its end: {log}")
    _, log = home.start(["wait 1.3", "press OK", "wait 0.5"])
    told = came_to_front(log)
    expect(told_of(told, SAVE_FAILED, drafts + "/") == 1, f"the next start does not name the draft once: {told}")
    _, log = home.start(["wait 1.3"])
    expect(drafts not in log, f"told again at a later start: {log}")


def history_of_4_kb_failing(home):
    history = home.at("Library/AppData/history_string.plist")
    sums = []
    for n in range(1, 31):
        sums += [f"type {n}*{n + 1}", "key Return", "wait 0.1"]
    home.start(SCIENTIFIC + sums + ["wait 1"])
    size = os.path.getsize(history)
    expect(size >= 4096, f"the history holds {size} bytes, not 4 KB")
    before = open(history, "rb").read()
    screen, _ = home.start(SCIENTIFIC + ["type 7*6", "key Return", "wait 1"], fail_writes="history_string.plist")
    expect(told_of(alerts_on(screen), SAVE_FAILED, history) == 1, f"the failed save is not told: {alerts_on(screen)}")
    expect(open(history, "rb").read() == before, "the history was written over")


def refused_where_nothing_moves(home, page, relative):
    # A FIFO stands in the file's place and cannot be moved aside (the seam
    # fails the move as the write): the save is refused, and told.
    path = home.at(relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    os.mkfifo(path)
    screen, _ = home.start(page + ["type 7*6", "key Return", "wait 1"], fail_writes=os.path.basename(relative))
    expect(told_of(alerts_on(screen), SAVE_FAILED, path) == 1, f"the refused save is not told: {alerts_on(screen)}")
    expect(os.path.exists(path) and not os.path.isfile(path), "the FIFO is not kept")


def documents_a_file(home, fail_writes=None):
    # The start tells of the one cause; the graph's four files are then
    # saved, or each refused without a word more.
    with open(home.at("Documents"), "w") as f:
        f.write("mine\n")
    screen, log = home.start(["wait 1.3", "press OK", "wait 0.5"] + GRAPH + ["type 12.5+3", "key Return", "wait 1"],
                             fail_writes=fail_writes)
    told = came_to_front(log) + alerts_on(screen)
    expect(len(told) == 1, f"{len(told)} alerts for one cause: {told}")
    if fail_writes:
        expect(told_of(told, FOLDER_BLOCKED, home.at("Documents")) == 1, f"the folder is not named: {told}")
        expect(open(home.at("Documents")).read() == "mine\n", "the file in the folder's place is not kept")
        return
    expect(told_of(told, FOLDER_RESET, home.at("Documents.damaged")) == 1, f"the copy is not named: {told}")
    expect(open(home.at("Documents.damaged")).read() == "mine\n", "the file in the folder's place is not kept")
    screen, _ = home.start(GRAPH)
    expect(any("12.5+3" in text for v in screen.walk() if v.shows for text in v.texts()),
           "the graph's expression is not kept")


def graph_files_failing_together(home):
    files = ["graph_colour.dat", "graph_led1.dat", "graph_led2.dat", "graph_led3.dat"]
    screen, _ = home.start(GRAPH + ["type 12.5+3", "key Return", "wait 1"], fail_writes=":".join(files))
    shown = alerts_on(screen)
    expect(len(shown) == 1, f"{len(shown)} alerts for one cause: {shown}")
    expect(told_of(shown, SAVE_FAILED_FILES, *[home.at("Documents/" + f) for f in files]) == 1,
           f"the alert does not name the four files: {shown}")


FORMULA = ["wait 1.3", "press ☰", "wait 1.3", "drag 160 320 160 120 0.4", "wait 1.3", "press Formula", "wait 1.3"]


def put_in_place(path, state):
    """A folder, a FIFO, a dangling link or random bytes where the file is;
    returns a check that it is kept, there or beside it."""
    if os.path.lexists(path):
        os.remove(path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if state == "a folder":
        os.mkdir(path)
        return lambda p: os.path.isdir(p) and not os.path.islink(p)
    if state == "a FIFO":
        os.mkfifo(path)
        return lambda p: os.path.exists(p) and not os.path.isfile(p) and not os.path.isdir(p)
    if state == "a dangling link":
        os.symlink(path + ".gone", path)
        return lambda p: os.path.islink(p) and os.readlink(p) == path + ".gone"
    data = bytes(range(7, 250))
    with open(path, "wb") as f:
        f.write(data)
    return lambda p: os.path.isfile(p) and open(p, "rb").read() == data


def formula_file_in_state(home, relative, state):
    path = home.at(relative)
    home.start(FORMULA)
    is_kept = put_in_place(path, state)
    _, log = home.start(["wait 1.3", "answer"] + FORMULA + ["answer", "wait 0.5", "answer"])
    told = [line for line in log.splitlines() if path in line]
    expect(len(told) == 1, f"{relative} as {state}: told {len(told)} times: {log}")
    expect(is_kept(told[0].strip()), f"{relative} as {state}: the copy named does not hold what stood there")
    _, log = home.start(["wait 1.3", "answer"] + FORMULA)
    expect(path not in log, f"{relative} as {state}: told again at the next start: {log}")


DATE_CLOCKS = ["wait 1.3", "press ☰", "wait 1.3", "press Date & Time", "wait 1.3", "press Clocks", "wait 1.3"]
TVM = ["wait 1.3", "press ☰", "wait 1.3", "press Finance", "wait 1.3", "press TVM", "wait 1.3"]
DATE = ["wait 1.3", "press ☰", "wait 1.3", "press Date & Time", "wait 1.3"]
# A file and the steps that write it from a first start's home.
OTHER_KINDS = {
    "Library/AppData/worldClock.plist": DATE_CLOCKS,
    "Documents/zorvex-finance-tvm.dat": TVM + ["type 12", "wait 0.5", "press Back", "wait 1"],
    "Library/AppData/settings.dat": ["wait 1.3"],
    "Library/AppData/DateCalcSetting.plist": DATE,
    "Library/Preferences/zorvex.plist": ["wait 1.3"],
}


def values_of_other_kinds(home, relative, steps):
    path = home.at(relative)
    home.start(steps)
    with open(path, "rb") as f:
        changed = of_other_kinds(f.read())
    with open(path, "wb") as f:
        f.write(changed)
    # The page that reads it tells once, naming the copy, which holds what
    # the file held; the reminder a lost answer brings is answered.
    _, log = home.start(["wait 1.3", "answer", "wait 0.3", "answer"] + steps + ["wait 0.5", "answer"])
    told = [line for line in log.splitlines() if path in line]
    expect(len(told) == 1, f"{relative}: told {len(told)} times: {log}")
    copy = told[0].strip()
    expect(copy.startswith(path + ".damaged") and open(copy, "rb").read() == changed,
           f"{relative}: the alert names no copy that holds the file's bytes: {told}")
    _, log = home.start(["wait 1.3", "answer"] + steps)
    expect(path not in log, f"{relative}: told again at the next start: {log}")


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


# A 4 x 4 palette picture with an sPLT chunk that claims 1.9 GB and holds
# nine bytes (the PNG standard's chunk layout, W3C/ISO 15948).
CLAIMING_PNG = (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", 4, 4, 8, 3, 0, 0, 0)) +
                png_chunk(b"PLTE", bytes([0, 0, 0, 255, 255, 255])) +
                struct.pack(">I", 1900000000) + b"sPLTpal\x00\x08" + bytes(4) +
                png_chunk(b"IDAT", zlib.compress(bytes([0, 0, 1, 0, 1]) * 4)) + png_chunk(b"IEND", b""))


def snapshot_rows(path, rows):
    """The first `rows` rows of a snapshot (the program's own PNG: 8-bit RGB
    or RGBA, not interlaced), unfiltered as the PNG standard says."""
    data = open(path, "rb").read()
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, depth, colour = header[0], header[2], header[3]
    size = {2: 3, 6: 4}[colour] * depth // 8
    stride = width * size
    raw, out, previous = zlib.decompress(idat), [], bytearray(stride)
    for y in range(rows):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - size] if x >= size else 0
            b = previous[x]
            c = previous[x - size] if x >= size else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        out.append(bytes(line))
        previous = line
    return out


def damaged_cached_picture(home):
    cached = home.at("Library/Caches/Resources/BiorhythmRes/images/Pulvane")
    shot = [os.path.join(home.folder, f"page{n}.png") for n in (1, 2)]
    home.start(BIORHYTHM + [f"snapshot {shot[0]}"])
    names = ("bgrPulvane.png", "bgrPulvane@2x.png")
    for name in names:
        with open(os.path.join(cached, name), "wb") as f:
            f.write(CLAIMING_PNG)
    home.start(BIORHYTHM + [f"snapshot {shot[1]}"])
    for name in names:
        expect(open(os.path.join(cached, name), "rb").read() != CLAIMING_PNG, f"the damaged {name} is still in use")
    # The header and the chart (the advice below them is drawn at random).
    expect(snapshot_rows(shot[0], 460) == snapshot_rows(shot[1], 460),
           "the page does not look as it did before the damage")


CASES = {
    **{f"{relative} as {state}": (lambda r, st: lambda home: formula_file_in_state(home, r, st))(relative, state)
       for relative in ("Documents/formulas.data", "Documents/FormulasLastSession.sav")
       for state in ("a folder", "a FIFO", "a dangling link", "random bytes")},
    **{f"{relative} of other kinds": (lambda r, st: lambda home: values_of_other_kinds(home, r, st))(relative, steps)
       for relative, steps in OTHER_KINDS.items()},
    "Library/Preferences a file": preferences_a_file,
    "a save failing at exit": save_failing_at_exit,
    "a history of 4 KB failing": history_of_4_kb_failing,
    # The history goes by the disk worker, the graph's line is written at once.
    "a kept change refused where nothing moves":
        lambda home: refused_where_nothing_moves(home, SCIENTIFIC, "Library/AppData/history_string.plist"),
    "a save refused where nothing moves":
        lambda home: refused_where_nothing_moves(home, GRAPH, "Documents/graph_led1.dat"),
    "Documents a file": documents_a_file,
    "Documents a file that stays": lambda home: documents_a_file(home, fail_writes="Documents"),
    "the graph's files failing together": graph_files_failing_together,
    "a damaged cached picture": damaged_cached_picture,
}


def main():
    global PROGRAM
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    PROGRAM = sys.argv[1]
    addresses = nowhere_addresses.use()  # noqa: F841 (kept while the program runs)
    chosen = sys.argv[2:] or list(CASES)
    failures = 0
    for name in chosen:
        with tempfile.TemporaryDirectory() as folder:
            try:
                CASES[name](Home(folder))
                print(f"{name}: told")
            except Failure as failure:
                failures += 1
                print(f"FAIL {name}: {failure}")
    print(f"file faults: {len(chosen)} cases, {failures} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
