"""The program in a real X11 window, driven as a desktop user drives it:
a virtual screen (Xvfb), a window manager (openbox) that maps and places
the window, the mouse and keys through xdotool, the screen read back with
xwd and the clipboard with xclip.

    with Display() as display:
        window = display.start(program, home)
        window.tap(160, 240); window.right_click(160, 240)
        pixels = window.picture()
        window.quit()

Points are the window's points: the program is started with --zoom 1, one
pixel a point.
"""
import os
import shutil
import struct
import subprocess
import time

TOOLS = ("Xvfb", "openbox", "xdotool", "xwd", "xclip")
# What a start may take to show its window, and an action to settle, on a
# busy machine: a hang limit, never a measure.
HANG_SECONDS = 120


def missing_tools():
    return [t for t in TOOLS if not shutil.which(t)]


def wait_for(condition, what):
    deadline = time.monotonic() + HANG_SECONDS
    while time.monotonic() < deadline:
        found = condition()
        if found:
            return found
        time.sleep(0.1)
    raise RuntimeError(f"gave up waiting for {what}")


class Display:
    """A virtual screen of its own, with a window manager on it."""

    def __init__(self, number=None):
        self.number = number if number is not None else free_display()
        self.env = dict(os.environ, DISPLAY=f":{self.number}")
        self.env.pop("WAYLAND_DISPLAY", None)
        self.processes = []

    def __enter__(self):
        server = subprocess.Popen(["Xvfb", f":{self.number}", "-screen", "0", "800x700x24", "-nolisten", "tcp"],
                                  stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.processes.append(server)
        wait_for(lambda: os.path.exists(f"/tmp/.X11-unix/X{self.number}"), "the virtual screen")
        manager = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.DEVNULL)
        self.processes.append(manager)
        # The manager takes the screen's windows over a moment after it starts.
        time.sleep(0.5)
        if manager.poll() is not None:
            raise RuntimeError("the window manager did not start")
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

    def start(self, program, home, extra_env=None):
        env = dict(self.env, ZORVEX_HOME=home, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")
        env.update(extra_env or {})
        process = subprocess.Popen([program, "--zoom", "1"], env=env, stdout=subprocess.DEVNULL,
                                   stderr=subprocess.PIPE)
        wid = wait_for(lambda: process.poll() is not None or self.xdotool(
            "search", "--onlyvisible", "--pid", str(process.pid), "--name", "Zorvex", check=False),
            "the program's window")
        if process.poll() is not None:
            raise RuntimeError("the program ended before its window showed: " +
                               process.stderr.read().decode(errors="replace")[-600:])
        window = Window(self, process, wid.split()[0])
        # Focused, as a user's click on it focuses it (the first click on a
        # window without the focus may only focus it), and drawn: two
        # pictures alike a moment apart.
        self.xdotool("windowactivate", "--sync", window.wid, check=False)
        window.settled()
        return window


def free_display():
    for n in range(70, 200):
        if not os.path.exists(f"/tmp/.X{n}-lock") and not os.path.exists(f"/tmp/.X11-unix/X{n}"):
            return n
    raise RuntimeError("no free display number")


# Desktop key names as the scripts write them, in xdotool's words.
KEYS = {"Escape": "Escape", "Return": "Return", "Backspace": "BackSpace", "Delete": "Delete", "Tab": "Tab",
        "Left": "Left", "Right": "Right", "Up": "Up", "Down": "Down", "Home": "Home", "End": "End",
        "PageUp": "Prior", "PageDown": "Next", "Enter": "KP_Enter"}


def key_name(name):
    parts = name.split("+")
    mods = [{"Ctrl": "ctrl", "Shift": "shift", "Alt": "alt"}[m] for m in parts[:-1]]
    last = parts[-1]
    return "+".join(mods + [KEYS.get(last, last.lower() if len(last) == 1 else last)])


class Window:
    def __init__(self, display, process, wid):
        self.display, self.process, self.wid = display, process, wid

    def at(self, x, y):
        # Relative to the window's own top left, wherever the manager put it.
        self.display.xdotool("mousemove", "--window", self.wid, "--sync", str(round(x)), str(round(y)))

    def tap(self, x, y):
        self.at(x, y)
        self.display.xdotool("click", "1")

    def right_click(self, x, y):
        self.at(x, y)
        self.display.xdotool("click", "3")

    def hold(self, x, y, seconds):
        self.at(x, y)
        self.display.xdotool("mousedown", "1")
        time.sleep(seconds)
        self.display.xdotool("mouseup", "1")

    def drag(self, x1, y1, x2, y2, seconds):
        self.at(x1, y1)
        self.display.xdotool("mousedown", "1")
        steps = max(2, int(seconds / 0.02))
        for i in range(1, steps + 1):
            self.at(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps)
            time.sleep(seconds / steps)
        self.display.xdotool("mouseup", "1")

    def key(self, name):
        self.display.xdotool("key", "--window", self.wid, key_name(name))

    def type(self, text):
        self.display.xdotool("type", "--delay", "40", text)

    def picture(self):
        """The window's pixels: (width, height, rows of 0xRRGGBB)."""
        done = subprocess.run(["xwd", "-silent", "-id", self.wid], env=self.display.env, capture_output=True,
                              check=True)
        return read_xwd(done.stdout)

    def settled(self, apart=0.4, share=0.002):
        """Waits until two pictures of the window a moment apart are alike
        but for `share` of their pixels (a clock's hands, a caret): the
        first frame drawn, an animation ended, however slow the machine."""
        last = [self.picture()]

        def same():
            time.sleep(apart)
            now = self.picture()
            (w, h, a), (_, _, b) = last[0], now
            unlike = sum(1 for y in range(h) for x in range(w) if a[y][x] != b[y][x])
            last[0] = now
            return unlike <= share * w * h
        wait_for(same, "the window to settle")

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
