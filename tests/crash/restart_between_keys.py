#!/usr/bin/env python3
"""A restart is not seen, in any input mode of any page with a pad: a key
sequence cut at a key picked by the seed, its first part typed in a start
that ends by a quit or by SIGKILL (right after a frame is drawn and its dump
written: the dump waits for what the page handed to the disk worker, never
for the run loop), the rest typed in a second start in the same home; what
the page shows then must be what an exact model of all the keys gives. The
oracle is what was typed, never a run of the program without the restart.

The lines, each a page with a pad and an input mode, and their models:
- basic and scientific, expression (STR), standard (STD) and RPN input:
  tests/app/key_sequences_check.py (mpmath at 50 digits over exact
  fractions; on the expression line a sequence goes on after "=", with a new
  line or an operator, so a restart right after a result is among the cuts);
- base conversion, expression input: tests/app/base_keys_check.py (words in
  two's complement, the radix and the word size switched on the toolbar);
- finance, expression input: tests/app/finance_keys_check.py (the TVM
  balance on mpmath);
- the tip page's pad: the bill typed, and the tip and the total worked out
  by tests/app/tip_money_check.py in decimal, half up to the cent.
The named cases below each have their display worked by hand.

usage: restart_between_keys.py PATH/TO/zorvex [--cases N] [--seed S] [--jobs J]

N generated cases a line (the CTest entry: a fixed sample of 1 a line with
the named cases); each case ends its first start by a quit or a kill, as the
seed draws.
"""
import concurrent.futures
import os
import plistlib
import random
import re
import signal
import subprocess
import sys
import tempfile
import time
from decimal import Decimal

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "support"))
sys.path.insert(0, os.path.join(HERE, "..", "app"))
from dump_lines import shown_lines  # noqa: E402
import base_keys_check  # noqa: E402
import calculator_pads  # noqa: E402
import finance_keys_check  # noqa: E402
import key_sequences_check as model  # noqa: E402
import tip_money_check  # noqa: E402

# The pages' module ids (the order file names the one shown first).
PAGE = {"basic": 9, "scientific": 0, "base": 1, "finance": 4, "tip": 8}
MODE_ROW = {"STR": "STR - String", "STD": "STD - Standard", "RPN": "RPN"}
DEFAULT_MODE = {"basic": "STD", "scientific": "STR"}
# The base conversion page's toolbar: radixes and word sizes by name, and
# the pad keys on its second face (the face comes back after one).
RADIX_NAMES = {16: "HEX", 10: "DEC", 8: "OCT", 2: "BIN"}
WORD_NAMES = {8: "BYTE", 16: "WORD", 32: "DWORD"}
BASE_FACE = ["(", ")", "AND", "OR", "NOT", "mod", "RTL", "SHL", "A", "B", "C", "D", "E", "F", "MC", "7", "8", "9",
             "÷", "AC", "M+", "4", "5", "6", "×", "DEL", "M−", "1", "2", "3", "−", "=", "MR", "0", ".", "(−)", "+"]
BASE_SECOND_FACE = ["NAND", "NOR", "XOR", "CPL", "RTR", "SHR"]
FINANCE_FACE = ["TVM", "MORT", "LOAN", "SYD", "SLN", "FV", "PV", "NPER", "PMT", "RATE", "IRR", "NPV", "DB", "%", ";",
                "(", ")", "MC", "7", "8", "9", "÷", "AC", "M+", "4", "5", "6", "×", "DEL", "M−", "1", "2", "3", "−",
                "=", "MR", "0", ".", "(−)", "+"]
# The tip page's wheels as a first start leaves them: 10 %, one person, no tax.
TIP_PERCENT, TIP_PEOPLE = 10, 1

# Named cases: line, keys before the restart, keys after it, and the
# display after them worked by hand (the standard number, the RPN rows top
# last, or the expression line's result).
NAMED = [
    # The exponent being typed is kept with the number: 13.25E10 still
    # shows as typed; a digit after the start goes on in the exponent.
    ("basic STD", "1 3 . 2 5 e 1 0", "", "13.25E10"),
    ("basic STD", "1 3 . 2 5 e 1", "5", "13.25E15"),
    # The exponent's mark typed before any of its digits: the display keeps
    # it, and the digit after the start is the exponent's: 93E2 = 9300.
    ("basic STD", "9 3 e", "", "93E"),
    ("basic STD", "9 3 e", "2 ENTER", "9,300"),
    # 2 + 0.5 = 2.5; 100 + 20 = 120.
    ("basic STD", "2 + 5 e - 1", "ENTER", "2.5"),
    ("basic STD", "1 e 2 + 2 e 1", "ENTER", "120"),
    # 2 x, M+ adds the 2 shown, 3 is the operand awaited: 2 x 3 = 6.
    ("basic STD", "2 *", "M+ 3 ENTER", "6"),
    # MC after M+ changes nothing else: the 4 after it is a number of its own.
    ("basic STD", "4 9 M+", "MC 4", "4"),
    # ENTER's copy is replaced by the 6: 5 and 6.
    ("basic RPN", "5 ENTER", "6", "2: 5 | 1: 6"),
    # MR's 0 (after MC) is replaced by the 3: 1 and 3.
    ("basic RPN", "MC 1 MR", "3", "2: 1 | 1: 3"),
    # M+ after the start enters the line typed before it (3) and adds it;
    # MR takes the place of the 3 it entered: 5 and 3.
    ("basic RPN", "5 ENTER 3", "M+ MR", "2: 5 | 1: 3"),
    # A sign alone left by DEL is 0: 0 entered and copied.
    ("basic RPN", "(−) DEL", "ENTER", "2: 0 | 1: 0"),
    # The line typed stays the line: 12 then 3 is 123.
    ("scientific RPN", "1 2", "3", "1: 123"),
    # The expression line typed right before the end: 12 + 3 = 15.
    ("scientific STR", "1 2 + 3", "ENTER", "15"),
    # After "=" and a restart the next digit starts a new line: 5, not
    # 2 x 35 = 70; after 1 + 1 = 2, 7 x 6 = 42; an operator goes on with the
    # line: 9 - 4 + 1 = 6.
    ("scientific STR", "2 * 3 ENTER", "5 ENTER", "5"),
    ("basic STR", "1 + 1 ENTER", "7 * 6 ENTER", "42"),
    ("scientific STR", "9 - 4 ENTER", "+ 1 ENTER", "6"),
    # So does every key that starts an operand: Ans + 1 = is 43 after 6 x 7 =,
    # never 6 x 7 x 42 + 1.
    ("scientific STR", "6 * 7 ENTER", "Ans + 1 ENTER", "43"),
    # The result stays in view across the restart: 6.
    ("scientific STR", "2 * 3 ENTER", "", "6"),
    # A change of radix after a result keeps it in view, in the new radix:
    # 12 x 3 = 36 = 0o44, every digit of the 32-bit word shown.
    ("base 32 10", "1 2 * 3 =", "OCT", "00000000044"),
    # The bill typed goes on after the start: 12.5, tip 1.25 (10 %); and is
    # what shows after a start with no key.
    ("tip pad", "1 2", ". 5", "bill 12.5, tip 1.25, total 13.75"),
    ("tip pad", "1 2 . 5", "", "bill 12.5, tip 1.25, total 13.75"),
]


def environment(home):
    return dict(os.environ, ZORVEX_HOME=home, SDL_AUDIODRIVER="dummy", ASAN_OPTIONS="detect_leaks=0")


def write_order(home, page):
    folder = os.path.join(home, "Library", "AppData")
    os.makedirs(folder, exist_ok=True)
    items = [{"id": i, "states": i == page} for i in (0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13)]
    items += [{"id": i, "states": True} for i in (109, 101, 107, 200, 104, 102)]
    with open(os.path.join(folder, "menuOptions.dat"), "wb") as f:
        plistlib.dump(items, f)


def page_of(line):
    return line.split()[0]


# ---------------------------------------------------------------- keys as a user gives them


def press_steps(page, label):
    if page == "base" and label in BASE_SECOND_FACE:
        return ["press 2nd", "press " + label]  # the face comes back by itself
    return calculator_pads.press_steps(page, label)


class Toolbar:
    """The base conversion page's radix and word size in force, as the
    toolbar's buttons name them, followed through a case's keys."""

    def __init__(self, word, radix):
        self.word, self.radix = WORD_NAMES[word], RADIX_NAMES[radix]

    def pick(self, name):
        if name in RADIX_NAMES.values():
            now, self.radix = self.radix, name
        else:
            now, self.word = self.word, name
        return [] if now == name else ["press " + now, "wait 0.3", "press " + name, "wait 0.3"]


def steps_of(words, line, toolbar=None):
    """Script lines for a case's words, as a user gives them: a character
    typed, Return for ENTER, a pad key pressed by what it says (its face
    brought up first), a constant from the list, the input mode's switch to
    string input and back, the base page's radix and word on its toolbar."""
    page = page_of(line)
    mode = line.split()[1] if page in ("basic", "scientific") else None
    out = []
    n = 0
    while n < len(words):
        k = words[n]
        if k == "const":
            group, row = words[n + 1].replace("_", " "), words[n + 2].replace("_", " ")
            out += ["press const", "wait 0.5", "press " + group, "wait 0.5", "press " + row, "wait 0.5"]
            n += 3
            continue
        if toolbar and (k in RADIX_NAMES.values() or k in WORD_NAMES.values()):
            out += toolbar.pick(k)
        elif k == "ENTER" or (page == "base" and k == "="):
            out.append("key Return")
        elif k == "BACKSPACE":
            out.append("key Backspace")
        elif k == "\u2423":
            out.append("type  ")
        elif k == model.SWITCH:
            out += ["press " + mode, "wait 0.3", "press STR - String", "wait 0.3", "press STR", "wait 0.3",
                    "press " + MODE_ROW[mode], "wait 0.3"]
        elif calculator_pads.word_label(k) is None:
            out.append("type " + k)
        else:
            out += press_steps(page, calculator_pads.word_label(k))
        n += 1
    return out


def opening(line):
    """The first start: the reminder put away, the mode, radix or word
    picked, a clear."""
    lines = ["wait 1", "press Don't show this again"]
    page = page_of(line)
    if page in DEFAULT_MODE:
        mode = line.split()[1]
        if mode != DEFAULT_MODE[page]:
            lines += ["press " + DEFAULT_MODE[page], "wait 0.3", "press " + MODE_ROW[mode], "wait 0.5"]
    elif page == "base":
        word, radix = (int(x) for x in line.split()[1:3])
        lines += Toolbar(32, 10).pick(WORD_NAMES[word]) + Toolbar(word, 10).pick(RADIX_NAMES[radix])
    return lines + ["key Escape"]


def toolbar_for(line):
    if page_of(line) != "base":
        return None
    word, radix = (int(x) for x in line.split()[1:3])
    return Toolbar(word, radix)


# ---------------------------------------------------------------- runs


def run(program, home, lines, dump, kill=False):
    """Runs a script; with `kill` it ends in "stay" and the process is ended
    by SIGKILL once its dump is written. None, or what went wrong."""
    script = os.path.join(home, "s.zs")
    with open(script, "w") as f:
        # A frame drawn, as the window draws one, and no wait before the
        # dump: the kill must find what the keys handed over in their own
        # turns, not what a later turn of the loop would have kept.
        f.write("\n".join(lines + ["layout", "dump " + dump] + (["stay"] if kill else [])) + "\n")
    if not kill:
        done = subprocess.run([program, "--headless", "--script", script], env=environment(home),
                              stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=300)
        if done.returncode != 0 or not os.path.exists(dump):
            return "a start failed (%d): %s" % (done.returncode, done.stderr.decode(errors="replace")[-600:])
        return None
    proc = subprocess.Popen([program, "--headless", "--script", script], env=environment(home),
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    deadline = time.monotonic() + 120
    while not os.path.exists(dump):
        if proc.poll() is not None:
            return "the start ended before its kill: " + proc.stderr.read().decode(errors="replace")[-600:]
        if time.monotonic() > deadline:
            proc.kill()
            proc.wait()
            return "no dump within two minutes"
        time.sleep(0.05)
    os.kill(proc.pid, signal.SIGKILL)
    proc.wait()
    return None


def calculator_part(dump_text):
    """The calculator's lines of a dump: the LED view and what it holds."""
    out, depth = [], None
    for line in shown_lines(dump_text):
        d = len(line) - len(line.lstrip(" "))
        if depth is not None and d <= depth:
            depth = None
        if depth is None and line.lstrip().startswith("UILEDView ("):
            depth = d
        if depth is not None:
            out.append(line)
    return out


def display_text(part, mode):
    """What the display shows, as the key-sequence model's check reads it."""
    for line in part:
        body = line.strip()
        if mode == "STD" and body.startswith("UILEDStandardView ("):
            return body.split(' = "', 1)[1][:-1] if ' = "' in body else ""
        if mode == "RPN" and body.startswith("UILEDRPNView ("):
            rows = body.split(' = "', 1)[1][:-1] if ' = "' in body else ""
            return " | ".join(r for r in rows.split("\\n") if r)
        if mode == "STR" and body.startswith("UILEDExpressionView ("):
            value = body.split(' = "', 1)[1][:-1] if ' = "' in body else ""
            result = value.split("\\n")[-1]
            return result[2:] if result.startswith("= ") else result
    return "(no display)"


# The tip page's labels by their place: the tip, the total and the bill.
TIP_LABELS = {"tip": "(50 43 ", "total": "(188 43 ", "bill": "(124 168 "}


def tip_shown(dump_text):
    found = {}
    for line in shown_lines(dump_text):
        body = line.strip()
        for name, place in TIP_LABELS.items():
            if body.startswith("ui::Label " + place) and name not in found:
                found[name] = body.split('"', 1)[1][:-1] if '"' in body else ""
    return found


def shown_of(line, dump_text):
    page = page_of(line)
    if page == "tip":
        t = tip_shown(dump_text)
        return "bill %s, tip %s, total %s" % (t.get("bill"), t.get("tip"), t.get("total"))
    mode = line.split()[1] if page in ("basic", "scientific") else "STR"
    return display_text(calculator_part(dump_text), mode)


# ---------------------------------------------------------------- the models


def tip_bill(words):
    """The bill the keys type: digits and one point, two decimals at most,
    C clearing it."""
    text = ""
    for k in words:
        k = calculator_pads.word_label(k) or k
        if k == "C":
            text = ""
        elif k == "." and "." not in text:
            text += "."
        elif k.isdigit() and not ("." in text and len(text.split(".")[1]) >= 2):
            text += k
    return Decimal("0" + text) if text not in ("", ".") else Decimal(0)


def judge(line, words, shown):
    """(agrees, the model's display) for what a line's page shows after the
    case's keys."""
    page = page_of(line)
    if page in ("basic", "scientific"):
        mode = line.split()[1]
        return model.judge(mode, model.model_keys(words, mode), shown)
    if page == "base":
        return base_keys_check.judge(" ".join(line.split()[1:3]), " ".join(words), shown)
    if page == "finance":
        return finance_keys_check.judge(line, " ".join(words), shown)
    bill = tip_bill(words)
    due = tip_money_check.amounts(bill, TIP_PERCENT, TIP_PEOPLE, "off")
    want = "bill %s, tip %s, total %s" % (bill, tip_money_check.shown(due["tip"]), tip_money_check.shown(due["total"]))
    read = re.match(r"bill (.*), tip (.*), total (.*)$", shown)
    ok = bool(read) and Decimal(read.group(1).replace(",", "") or "0") == bill and read.group(2) == \
        tip_money_check.shown(due["tip"]) and read.group(3) == tip_money_check.shown(due["total"])
    return ok, want


def by_hand(want):
    return lambda line, words, shown: (shown == want, want)


# ---------------------------------------------------------------- the cases


def labels_file(folder, name, labels):
    path = os.path.join(folder, name + ".txt")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(labels) + "\n")
    return path


def generated_lines(seed, count, folder):
    """{line: [words, ...]}: `count` generated sequences of each line."""
    out = {}
    calculator = model.generate(seed, count * 6)
    for text in calculator:
        head, _, keys = text.split("\t")
        out.setdefault(head, []).append(keys.split())
    base = base_keys_check.generate(seed, count * 8,
                                    labels_file(folder, "base", BASE_FACE + BASE_SECOND_FACE))
    for text in base:
        head, _, keys = text.split("\t")
        words = keys.split()
        # A paste after the restart would find the clipboard of another
        # process: the base line leaves the copy and paste out.
        if "COPY" not in words and "PASTE" not in words:
            out.setdefault("base " + head, []).append(words)
    for text in finance_keys_check.generate(seed, count, labels_file(folder, "finance", FINANCE_FACE)):
        out.setdefault("finance STR", []).append(text.split("\t")[2].split())
    rng = random.Random("%s/tip" % seed)
    for _ in range(count):
        words = []
        for _ in range(rng.randint(1, 3)):
            whole = str(rng.randint(1, 999999))
            words += list(whole) + (["."] + list(str(rng.randint(0, 99))) if rng.random() < 0.6 else [])
            words.append("[C]")
        words.pop()
        out.setdefault("tip pad", []).append(["[%s]" % w if w == "." and rng.random() < 0.5 else w for w in words])
    # One base line per radix and word taken in turn, `count` in all.
    base_heads = sorted(h for h in out if h.startswith("base "))
    out["base"] = [(h, out[h][n // len(base_heads)]) for n, h in
                   zip(range(count), (base_heads[i % len(base_heads)] for i in range(count)))]
    for h in base_heads:
        del out[h]
    return out


def cases(seed, count, folder):
    """(line, words, cut, end, judge) of the named cases and `count`
    generated ones a line, each cut at a key the seed picks after its
    first and before its end (not inside a constant's three words), and
    ended by a quit or a kill as the seed draws."""
    rng = random.Random(seed)
    out = []
    for n, (line, before, after, want) in enumerate(NAMED):
        words = before.split() + after.split()
        out.append((line, words, len(before.split()), "kill" if n % 2 else "quit", by_hand(want)))
    for line, sequences in sorted(generated_lines(seed, count, folder).items()):
        for words in sequences[:count]:
            if line == "base":
                line_of, words = words
            else:
                line_of = line
            ends = model.model_ends(words)
            if len(ends) < 2:
                continue
            cut = ends[rng.randrange(0, len(ends) - 1)] + 1
            out.append((line_of, words, cut, rng.choice(["quit", "kill"]), judge))
    return out


def one_case(program, line, words, cut, end, judge_case):
    """The case's two starts; None when the page shows what the model
    gives, else what went wrong."""
    with tempfile.TemporaryDirectory() as home:
        write_order(home, PAGE[page_of(line)])
        toolbar = toolbar_for(line)
        first = opening(line) + steps_of(words[:cut], line, toolbar)
        problem = run(program, home, first, os.path.join(home, "first.txt"), kill=end == "kill")
        if problem:
            return "the first start: " + problem
        dump = os.path.join(home, "second.txt")
        problem = run(program, home, ["wait 1"] + steps_of(words[cut:], line, toolbar) + ["wait 0.3"], dump)
        if problem:
            return "the second start: " + problem
        with open(dump, encoding="utf-8") as f:
            shown = shown_of(line, f.read())
        ok, want = judge_case(line, words, shown)
        return None if ok else "shows %r, the model %s" % (shown, want)


def main():
    program = sys.argv[1]
    count = int(sys.argv[sys.argv.index("--cases") + 1]) if "--cases" in sys.argv else 1
    seed = int(sys.argv[sys.argv.index("--seed") + 1]) if "--seed" in sys.argv else 20261215
    jobs = int(sys.argv[sys.argv.index("--jobs") + 1]) if "--jobs" in sys.argv else 3
    failures, per_line = 0, {}
    with tempfile.TemporaryDirectory() as folder:
        every = cases(seed, count, folder)
    # Each case in homes of its own: a few run side by side.
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        runs = [pool.submit(one_case, program, *c) for c in every]
        for (line, words, cut, end, _), done in zip(every, runs):
            problem = done.result()
            failures += bool(problem)
            tally = per_line.setdefault(" ".join(line.split()[:2]), [0, 0])
            tally[bool(problem)] += 1
            print("%s [%s | %s] %s: %s" % (line, " ".join(words[:cut]), " ".join(words[cut:]), end,
                                          problem or "ok"), flush=True)
    for line, (passed, failed) in sorted(per_line.items()):
        print("line %s: %d passed, %d failed" % (line, passed, failed))
    print("%d passed, %d failed" % (len(every) - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
