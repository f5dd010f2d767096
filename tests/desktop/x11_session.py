"""The program in a real X11 window, driven as a desktop user drives it:
a virtual screen (Xvfb), a window manager (openbox) that maps, places and
focuses the window, the mouse and keys through xdotool, the screen read back
with xwd and the clipboard with xclip.

    with Display() as display:
        window = display.start(program, home)
        window.tap(160, 240); window.right_click(160, 240)
        pixels = window.picture()
        window.quit()

Actions take the phone's points, as the scripts and the dumps give them;
the program says where the phone lies in the window (it is started with
--zoom 1, one pixel a point, and a screen turned on its side is drawn
across the upright window) and they are sent where it lies.

Nothing here waits for a time. The program writes what it has done each
time it comes to rest (ZORVEX_WINDOW_STATE, host/rest_report.h): the clock
time up to which its timers have run, the mouse as it heard it, the presses
it took and its view tree. After each action the pointer is moved to a
spot of its own (a hover, which the window ignores), and the action counts
as taken once a rest shows the pointer there: the desktop delivers the
events in order, so everything the action sent was handled before, and
whatever it started has ended. A wait of the journeys' scripts is a wait
for the window's clock to pass that time. A press the window did not take
is said at once (LostInput), not waited for.
"""
import collections
import os
import shutil
import struct
import subprocess
import time

import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "crash"))
# What a start may take to show its window, and an action to be taken: the
# project's hang limit, never a measure.
from crash_round_trip import HANG_SECONDS  # noqa: E402

TOOLS = ("Xvfb", "openbox", "xdotool", "xwd", "xclip")
# How often the state file is read while waiting for it to change.
POLL_SECONDS = 0.05
# A finger that rests this long (window clock) before it lifts has no speed
# left: a drag ends where it was let go, with no coasting that the machine's
# pace would make longer or shorter.
REST_BEFORE_LIFT = 0.25


class LostInput(RuntimeError):
    """The window was sent a press or a release it never took."""


def missing_tools():
    return [t for t in TOOLS if not shutil.which(t)]


def wait_for(condition, what):
    deadline = time.monotonic() + HANG_SECONDS
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(POLL_SECONDS)
    raise RuntimeError(f"gave up waiting for {what}")


State = collections.namedtuple("State", "turn x y down focused presses releases right phone dump")


def read_state(path):
    """The rest the program wrote last, or None before its first."""
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except FileNotFoundError:
        return None
    lines = text.split("\n", 4)
    turn = float(lines[0].split()[1])
    pointer = lines[1].split()
    counts = lines[2].split()
    phone = tuple(float(v) for v in lines[3].split()[1:4])
    return State(turn, int(pointer[1]), int(pointer[2]), pointer[3] == "down", pointer[4] == "focused",
                 int(counts[1]), int(counts[3]), int(counts[5]), phone, lines[4] if len(lines) > 4 else "")


class Display:
    """A virtual screen of its own, with a window manager on it."""

    def __init__(self):
        self.number = None
        self.env = None
        self.processes = []

    def __enter__(self):
        # Xvfb picks a display number no other screen holds and says which
        # once it takes connections.
        read, write = os.pipe()
        server = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "800x700x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, pass_fds=(write,))
        self.processes.append(server)
        os.close(write)
        with os.fdopen(read) as said:
            number = said.readline().strip()
        if not number:
            raise RuntimeError("the virtual screen did not start")
        self.number = int(number)
        self.env = dict(os.environ, DISPLAY=f":{self.number}")
        self.env.pop("WAYLAND_DISPLAY", None)
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.processes.append(manager)
        return self

    def __exit__(self, *exc):
        for p in reversed(self.processes):
            if p.poll() is None:
                p.terminate()
                try:
                    p.wait(10)
                except subprocess.TimeoutExpired:
                    p.kill()
                    p.wait()

    def xdotool(self, *args, check=True):
        done = subprocess.run(["xdotool", *args], env=self.env, capture_output=True, text=True)
        if check and done.returncode != 0:
            raise RuntimeError(f"xdotool {' '.join(args)}: {done.stderr.strip()}")
        return done.stdout.strip() if done.returncode == 0 else None

    def offer_clipboard(self, text):
        """Puts `text` on the clipboard, as a user who copied it has it (a
        field's copy and paste menu offers Paste then). xclip keeps serving
        it until the screen ends."""
        subprocess.run(["xclip", "-selection", "clipboard"], env=self.env, input=text.encode(), check=True,
                       stderr=subprocess.DEVNULL)

    def start(self, program, home, extra_env=None):
        state_path = os.path.join(home, "window-state.txt")
        env = dict(self.env, ZORVEX_HOME=home, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0",
                   ZORVEX_WINDOW_STATE=state_path)
        env.update(extra_env or {})
        process = subprocess.Popen([program, "--zoom", "1"], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        window = Window(self, process, None, state_path)
        wid = wait_for(lambda: window.ended() or self.xdotool(
            "search", "--onlyvisible", "--pid", str(process.pid), "--name", "Zorvex", check=False),
            "the program's window")
        window.check_running()
        window.wid = wid.split()[0]
        # Focused, as a user's click on it focuses it (SDL takes a click that
        # comes with the focus as the focusing click only): asked of the
        # manager until the program says it has the focus (the manager may
        # not yet manage the screen when the window first shows).
        def focused():
            window.check_running()
            self.xdotool("windowactivate", "--sync", window.wid, check=False)
            state = window.state()
            return state and state.focused and state
        window.last = wait_for(focused, "the window to have the focus")
        return window


# Desktop key names as the scripts write them, in xdotool's words.
KEYS = {"Escape": "Escape", "Return": "Return", "Backspace": "BackSpace", "Delete": "Delete", "Tab": "Tab",
        "Left": "Left", "Right": "Right", "Up": "Up", "Down": "Down", "Home": "Home", "End": "End",
        "PageUp": "Prior", "PageDown": "Next", "Enter": "KP_Enter"}


def key_name(name):
    parts = name.split("+")
    mods = [{"Ctrl": "ctrl", "Shift": "shift", "Alt": "alt"}[m] for m in parts[:-1]]
    last = parts[-1]
    return "+".join(mods + [KEYS.get(last, last.lower() if len(last) == 1 else last)])


# The spots the pointer is moved to after an action, in turn: the window's
# bottom right corner, where a hover does nothing.
MARKS = ((319, 479), (318, 479))


class Window:
    def __init__(self, display, process, wid, state_path):
        self.display, self.process, self.wid, self.state_path = display, process, wid, state_path
        self.last = None  # the rest read last

    def ended(self):
        return self.process.poll() is not None

    def check_running(self):
        if self.ended():
            raise RuntimeError(f"the program ended (status {self.process.returncode}): " +
                               self.process.stderr.read().decode(errors="replace")[-800:])

    def state(self):
        return read_state(self.state_path)

    def wait_state(self, condition, what):
        def met():
            self.check_running()
            state = self.state()
            return state if state and condition(state) else None
        self.last = wait_for(met, what)
        return self.last

    def in_window(self, x, y):
        """The window coordinates of the phone's point (x, y)."""
        left, top, scale = self.last.phone
        return round(left + x * scale), round(top + y * scale)

    def move_to(self, wx, wy):
        # Relative to the window's own top left, wherever the manager put it.
        self.display.xdotool("mousemove", "--window", self.wid, "--sync", str(wx), str(wy))

    def at(self, x, y):
        """The pointer on the phone's point (x, y); returns where that lies
        in the window."""
        spot = self.in_window(x, y)
        self.move_to(*spot)
        return spot

    def taken(self, presses=0, releases=0, right=0, what="the action", since=None):
        """Waits until the window has handled everything sent so far and come
        to rest, and checks it took the presses and releases sent since the
        rest `since` (the one read last)."""
        before = since or self.last
        mark = next(m for m in MARKS if (m[0], m[1]) != (self.last.x, self.last.y))
        self.move_to(*mark)
        state = self.wait_state(lambda s: (s.x, s.y) == mark and not s.down, f"the window to take {what}")
        got = (state.presses - before.presses, state.releases - before.releases, state.right - before.right)
        if got != (presses, releases, right):
            raise LostInput(f"{what}: the window took {got[0]} of {presses} presses, {got[1]} of {releases} "
                            f"releases and {got[2]} of {right} right clicks")
        return state

    def tap(self, x, y):
        self.at(x, y)
        self.display.xdotool("click", "1")
        self.taken(presses=1, releases=1, what=f"a tap at ({x:g}, {y:g})")

    def right_click(self, x, y):
        self.at(x, y)
        self.display.xdotool("click", "3")
        self.taken(right=1, what=f"a right click at ({x:g}, {y:g})")

    def pressed(self, x, y, what):
        """The left button down at (x, y); returns the rest in which the
        window has it down there."""
        spot = self.at(x, y)
        self.display.xdotool("mousedown", "1")
        return self.wait_state(lambda s: s.down and (s.x, s.y) == spot, f"the window to take {what}")

    def clock_past(self, since, seconds, what):
        """Waits until the window's timers have run to `seconds` after the
        clock time `since`."""
        return self.wait_state(lambda s: s.turn >= since + seconds, what)

    def hold(self, x, y, seconds):
        """A press held `seconds` of the window's clock from when the window
        took it, then lifted: every timer the press started has run by the
        lift, however late the window took it."""
        what = f"a press held {seconds:g} s at ({x:g}, {y:g})"
        before = self.last
        down = self.pressed(x, y, what)
        self.clock_past(down.turn, seconds, what)
        self.display.xdotool("mouseup", "1")
        self.taken(presses=1, releases=1, what=what, since=before)

    def drag(self, x1, y1, x2, y2, seconds=None):
        """A finger put down, moved in steps and rested before it lifts: the
        content stops where the finger let it go. (`seconds`, the time a
        script gives the drag, is left to the machine.)"""
        what = f"a drag from ({x1:g}, {y1:g}) to ({x2:g}, {y2:g})"
        before = self.last
        self.pressed(x1, y1, what)
        steps = 10
        for i in range(1, steps + 1):
            end = self.at(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps)
        moved = self.wait_state(lambda s: s.down and (s.x, s.y) == end, what)
        self.clock_past(moved.turn, REST_BEFORE_LIFT, what)
        self.display.xdotool("mouseup", "1")
        self.taken(presses=1, releases=1, what=what, since=before)

    def key(self, name):
        self.display.xdotool("key", "--window", self.wid, key_name(name))
        self.taken(what=f"the key {name}")

    def type(self, text):
        self.display.xdotool("type", "--delay", "40", text)
        self.taken(what=f"typed '{text}'")

    def wait(self, seconds):
        """The window's clock moved on `seconds` from the rest read last, its
        timers run: what a script's wait gives a screen to do."""
        since = self.last.turn
        self.wait_state(lambda s: s.turn >= since + seconds, f"the window's clock to move on {seconds:g} s")

    def picture(self):
        """The window's pixels: (width, height, rows of 0xRRGGBB)."""
        done = subprocess.run(["xwd", "-silent", "-id", self.wid], env=self.display.env, capture_output=True,
                              check=True)
        return read_xwd(done.stdout)

    def clipboard(self):
        done = subprocess.run(["xclip", "-selection", "clipboard", "-o"], env=self.display.env, capture_output=True)
        return done.stdout.decode(errors="replace") if done.returncode == 0 else None

    def quit(self):
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()


def read_xwd(data):
    """An xwd dump (ZPixmap, 24 or 32 bits a pixel) as (width, height, pixels)."""
    header_size, version, pixmap_format, depth, width, height = struct.unpack(">6I", data[:24])
    (xoffset, byte_order, bitmap_unit, bitmap_bit_order, bitmap_pad, bits_per_pixel, bytes_per_line, visual_class,
     red_mask, green_mask, blue_mask, bits_per_rgb, colormap_entries, ncolors) = struct.unpack(">14I", data[24:80])
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise RuntimeError(f"an xwd picture of format {pixmap_format}, {bits_per_pixel} bits a pixel")
    start = header_size + ncolors * 12
    step = bits_per_pixel // 8
    order = "<" if byte_order == 0 else ">"
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + width * step]
        if step == 4:
            rows.append([v & 0xFFFFFF for v in struct.unpack(f"{order}{width}I", line)])
        else:
            rows.append([int.from_bytes(line[i:i + 3], "little" if order == "<" else "big")
                         for i in range(0, len(line), 3)])
    return width, height, rows
