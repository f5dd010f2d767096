#!/usr/bin/python3
"""Key sequences for the base conversion page's expression line, and the
check of what its result line shows after them, against exact integer
arithmetic with two's-complement words (the word model of base_bits_check.py).

  base_keys_check.py generate SEED COUNT LABELS
      LABELS is a file of the labels the page's pad shows, one a line (its
      face and then its second face, as the dump names them). Prints COUNT
      cases, one a line: "WORD RADIX<TAB>BRANCHES<TAB>KEYS". Each case
      starts on a cleared line (AC) in that word size (8, 16 or 32 bits, the
      toolbar's list) and radix (16, 10, 8, 2). KEYS: a key word of one
      character is typed, "=" is Return, HEX, DEC, OCT and BIN pick the
      radix on the toolbar, BYTE, WORD and DWORD the word size, BACKSPACE
      the Backspace key, "[7]" the pad's key 7 tapped ("[.]" its point),
      COPY and PASTE Ctrl+C and Ctrl+V, any other word the pad's key with
      that label (AC, AND, OR, XOR, NAND, NOR, SHL, SHR, RTL, RTR, mod, NOT,
      CPL, MC, M+, M−, MR; with 2nd where it sits on the second face). The
      operation and memory keys are taken from LABELS: a key of the model
      the pad does not show is an error. A driver that sees a paste refused
      (the line empty, its result saying why) ends the case there and
      reports "[paste refused: WORDS]". After a case with a memory key the
      driver adds " [M]" to what the result line shows when the toolbar's M
      shows, " [no M]" when it is hidden.

  base_keys_check.py check
      reads lines "CASE<TAB>shown" (shown: the result line without its
      "= ") and prints one line per disagreement, the count of each branch
      ("EMPTY" after one no case reached) and "checked N disagreed D"; exits
      1 when any disagreed or a branch is empty.

The model. A number is typed in the radix in force (a negative decimal as
(0-N)); a digit the radix does not have is dropped (its pad key rests; typed,
it is refused and Backspace takes it back). mod is the floored remainder of
two whole numbers of 32 bits (a message for others and for 0). Precedence, from the
loosest: AND, OR, XOR, NAND, NOR; + and -; mod, SHL, SHR, RTL, RTR; x and /;
each from the left, brackets group. + - x / are exact arithmetic; NOT( and CPL( the complement and the
negation of the operand's word; the bit operations as base_bits_check.py
has them (and, or, xor on two's-complement patterns of any width; nand, nor,
shifts and rotations on the left operand's word). The result shows in
decimal as the number itself (a quotient to every digit shown); in 16, 8
and 2 as its word: the low WORD bits of the two's complement of its whole
part, zero-padded. A new radix or word size rewrites the
numbers of the line as the word's patterns in the new radix (each number
cut to the word) and empties the result line; Return then works out the
rewritten line.

The decimal point rests in every radix: tapped it does nothing, typed it is
refused and Backspace takes it back. COPY takes the result the line shows
(in decimal the number itself, in the other radixes its word's pattern), AC
clears the line, and PASTE enters the copied number in the radix and word
in force: a number the word cannot hold (above its all-ones pattern, below
its most negative value -2**(WORD-1)) is refused; in decimal a negative
number goes in as itself, in the other radixes as its pattern; the word's
all-ones pattern and its most negative value are taken.

The memory: MC empties it; M+ and M− work the line out as "=" does and add
its result to the memory or take it away (M+ on an empty memory stores it),
in decimal the number itself, in the other radixes its word's pattern; MR
enters the memory's value as a number of the line. The toolbar's M shows
exactly while the memory holds a value other than 0, whatever its digits
(in HEX a value may start with the digit E, which is no exponent there).
"""
import random
import sys
from fractions import Fraction

import mpmath

import base_bits_check
import checker_report
from key_sequences_check import agrees

WORDS = {8: "BYTE", 16: "WORD", 32: "DWORD"}
RADIXES = {16: "HEX", 10: "DEC", 8: "OCT", 2: "BIN"}
# The pad's operation keys the model knows: label, the operation, its level.
BINARY = {"AND": ("and", 1), "OR": ("or", 1), "XOR": ("xor", 1), "NAND": ("nand", 1), "NOR": ("nor", 1),
          "SHL": ("shl", 3), "SHR": ("shr", 3), "RTL": ("rtl", 3), "RTR": ("rtr", 3), "mod": ("mod", 3)}
TYPED = {"+": 2, "-": 2, "*": 4, "/": 4}
UNARY = {"NOT": "not", "CPL": "cpl"}
MEMORY = ("MC", "M+", "M\u2212", "MR")
BRANCHES = tuple("key " + k for k in sorted(BINARY) + sorted(UNARY)) + tuple(
    "radix %d" % r for r in RADIXES) + tuple("word %d" % w for w in WORDS) + (
    "precedence", "shift or mod beside x or /", "brackets", "negative decimal", "negative result in a word", "division",
    "division by zero", "digit the radix lacks tapped", "digit the radix lacks typed", "mod beyond 32 bits",
    "radix switched", "word size switched", "point tapped", "point typed", "pasted", "pasted negative",
    "pasted the word's most negative value", "pasted the word's all-ones pattern", "paste refused",
    "memory", "memory in HEX starting with E", "memory summed", "memory back to 0")
LIMIT = 1 << 53  # values stay where a double holds every whole number


class NoValue(Exception):
    """An operation the line shows a message for (division by zero)."""


class Unusable(Exception):
    """A case the generator does not keep (a value beyond the limit, not whole)."""


class PasteRefused(Exception):
    """A paste the word cannot hold: the case ends there."""


def whole(v):
    if v.denominator != 1:
        raise Unusable()
    return int(v)


def operate(op, a, b, word):
    if op in ("+", "-", "*", "/"):
        if op == "/" and b == 0:
            raise NoValue()
        r = {"+": a + b, "-": a - b, "*": a * b, "/": a / b if b else 0}[op]
    elif op == "mod":
        # The remainder of two whole numbers of 32 bits, floored.
        x, y = whole(a), whole(b)
        if y == 0 or not -(1 << 31) <= x < 1 << 31 or not -(1 << 31) <= y < 1 << 31:
            raise NoValue()
        r = Fraction(x - y * (x // y))
    else:
        r = Fraction(base_bits_check.operation(op, whole(a), whole(b), word))
    if abs(r) >= LIMIT:
        raise Unusable()
    return r


def unary(name, x, word):
    return Fraction(base_bits_check.operation(name, whole(x), 0, word))


class Line:
    """The expression line: its tokens ("N:value", operators, brackets)."""

    def __init__(self, word, radix):
        self.word, self.radix = word, radix
        self.tokens = []
        self.digits = ""  # the number being typed
        self.copied = None  # what COPY took
        self.memory = None  # what the memory holds (None: empty)

    def end_number(self):
        if self.digits:
            self.tokens.append(Fraction(int(self.digits, self.radix) & ((1 << self.word) - 1)
                                        if self.radix != 10 else int(self.digits)))
            self.digits = ""

    def key(self, k):
        if k in RADIXES.values() or k in WORDS.values():
            self.end_number()
            if k in RADIXES.values():
                self.radix = next(r for r, name in RADIXES.items() if name == k)
            else:
                self.word = next(w for w, name in WORDS.items() if name == k)
            # Every number of the line becomes its pattern in the word.
            mask = (1 << self.word) - 1
            self.tokens = [Fraction(whole(t) & mask) if isinstance(t, Fraction) else t for t in self.tokens]
            return
        if k == "BACKSPACE":
            return  # it takes back the refused digit before it
        if k == "COPY":
            v = whole(self.value())
            self.copied = v if self.radix == 10 else v & ((1 << self.word) - 1)
            return
        if k == "AC":
            self.tokens, self.digits = [], ""
            return
        if k == "MC":
            self.memory = None
            return
        if k in ("M+", "M\u2212"):
            v = whole(self.value())
            shown = v if self.radix == 10 else v & ((1 << self.word) - 1)
            if k == "M+" and self.memory is None:
                self.memory = shown
            else:
                self.memory = (self.memory or 0) + (shown if k == "M+" else -shown)
            return
        if k == "MR":
            self.end_number()
            self.tokens.append(Fraction(self.memory or 0))
            return
        if k == "PASTE":
            v = self.copied
            if v is None or not -(1 << (self.word - 1)) <= v <= (1 << self.word) - 1:
                raise PasteRefused()
            self.end_number()
            self.tokens.append(Fraction(v if self.radix == 10 else v & ((1 << self.word) - 1)))
            return
        tapped = k.startswith("[") and k.endswith("]")
        k = k[1:-1] if tapped else k
        if k == ".":
            return  # its key rests: tapped it does nothing, typed it is refused
        if len(k) == 1 and k.upper() in "0123456789ABCDEF":
            if int(k, 16) < self.radix:
                self.digits += k
            return  # a digit the radix lacks: its key rests, typed it is refused
        self.end_number()
        if k in BINARY:
            self.tokens.append(BINARY[k][0])
        elif k in UNARY:
            self.tokens += [UNARY[k], "("]
        elif k != "=":
            self.tokens.append(k)

    def value(self):
        self.end_number()
        tokens = list(self.tokens)
        levels = dict(TYPED, **{op: level for op, level in BINARY.values()})

        def primary():
            t = tokens.pop(0)
            if t == "(":
                v = expression(0)
                tokens.pop(0)  # ")"
                return v
            if t in ("not", "cpl"):
                tokens.pop(0)  # "("
                v = expression(0)
                tokens.pop(0)
                return unary(t, v, self.word)
            return t

        def expression(floor):
            left = primary()
            while tokens and tokens[0] in levels and levels[tokens[0]] > floor:
                op = tokens.pop(0)
                right = expression(levels[op])
                left = operate(op, left, right, self.word)
            return left

        return expression(0)


def expected(word, radix, keys):
    """(word, radix, value) the line shows after the keys, or value None for a
    message, "refused" for a refused paste."""
    return expected_with_memory(word, radix, keys)[:3]


def expected_with_memory(word, radix, keys):
    """expected()'s (word, radix, value) and whether the toolbar's M shows."""
    line = Line(word, radix)
    try:
        for k in keys:
            line.key(k)
        value = line.value()
    except NoValue:
        value = None
    except PasteRefused:
        value = "refused"
    return line.word, line.radix, value, bool(line.memory)


def typed_number(rng, word, radix, branches):
    """Keys of an operand (a value of the word, sometimes a small count)."""
    mask = (1 << word) - 1
    r = rng.random()
    v = rng.choice((0, 1, mask, 1 << (word - 1))) if r < 0.15 else rng.randrange(1, 20) if r < 0.5 else \
        rng.randrange(1 << word)
    if radix == 10 and rng.random() < 0.2:
        branches.add("negative decimal")
        return list("(0-%d)" % (v or 1))
    text = base_bits_check.digits(v, radix)
    keys = list(text.lower() if radix == 16 and rng.random() < 0.5 else text)
    if rng.random() < 0.1 and len(keys) > 1:
        # The point in the middle of a number: its key rests in every radix.
        k = rng.randrange(1, len(keys))
        if rng.random() < 0.5:
            keys[k:k] = ["[.]"]
            branches.add("point tapped")
        else:
            keys[k:k] = [".", "BACKSPACE"]
            branches.add("point typed")
    elif radix in (2, 8) and rng.random() < 0.15:
        # A digit the radix lacks in the middle: its pad key rests, and the
        # same digit typed is refused until Backspace takes it back.
        k = rng.randrange(len(keys) + 1)
        digit = str(rng.randrange(radix, 10))
        if rng.random() < 0.5:
            keys[k:k] = ["[%s]" % digit]
            branches.add("digit the radix lacks tapped")
        else:
            keys[k:k] = [digit, "BACKSPACE"]
            branches.add("digit the radix lacks typed")
    return keys


def beside_case(rng, labels, word, radix):
    """A shift, rotation or mod beside x or /, where their levels decide:
    a SHL n x m is a SHL (n x m), a x b mod c is (a x b) mod c."""
    branches = {"radix %d" % radix, "word %d" % word, "shift or mod beside x or /", "precedence"}
    op = rng.choice([k for k in ("SHL", "SHR", "RTL", "RTR", "mod") if k in labels])
    branches.add("key " + op)
    small = lambda n: list(base_bits_check.digits(n, radix))
    if op == "mod":
        keys = small(rng.randint(2, 30)) + ["*"] + small(rng.randint(2, 30)) + ["mod"] + small(rng.randint(3, 9))
    else:
        keys = small(rng.randint(1, 200)) + [op] + small(rng.randint(1, 3)) + ["*"] + small(rng.randint(2, 3))
    return keys + ["="], branches


def paste_case(rng, n, word, radix):
    """A number typed in one word and radix, its result copied, then pasted
    after the word or radix changed: the target word's edges (its most
    negative value, -1, its highest pattern, one past either) and values
    between."""
    branches = {"radix %d" % radix, "word %d" % word, "pasted"}
    target_word = list(WORDS)[(n // 12) % len(WORDS)]
    target_radix = rng.choice(list(RADIXES))
    low, high = -(1 << (target_word - 1)), (1 << target_word) - 1
    # Turn by turn (the words in threes, the values in eights: every word
    # meets every value), so that a sample of five pastes each edge: the
    # most negative value, one below it, the all-ones pattern of the
    # widest word (FFFFFFFF) and one above it.
    v = [low, low - 1, high, high + 1, -1, low + 1, high, rng.randrange(low, high + 1)][(n // 12) % 8]
    source_radix = 10 if v < 0 or rng.random() < 0.6 else radix
    if source_radix != 10:
        v &= (1 << word) - 1  # a pattern of the word typed as its digits
    keys = []
    if source_radix != radix:
        keys.append(RADIXES[source_radix])
    keys += list("(0-%d)" % -v) if v < 0 else list(base_bits_check.digits(v, source_radix))
    keys += ["=", "COPY"]
    if target_word != word:
        keys.append(WORDS[target_word])
    if target_radix != source_radix:
        keys.append(RADIXES[target_radix])
    keys += ["AC", "PASTE", "="]
    if v < 0:
        branches.add("pasted negative")
    if v == low and (source_radix == 10 or word == target_word):
        branches.add("pasted the word's most negative value")
    if v == high and (source_radix == 10 or word == target_word):
        branches.add("pasted the word's all-ones pattern")
    return keys, branches


def memory_case(n, rng, word, radix):
    """A value put into the memory (MC, the value, M+), perhaps a second one
    added or taken away, the line cleared and MR worked out: the line shows
    the memory's value, and the toolbar's M shows while it is not 0. Turn
    by turn in another word and radix: in HEX the first value starts with
    the digit E (typed in either case), once taken away again to 0."""
    k = n // 12
    mem_word = list(WORDS)[(k + 1) % len(WORDS)]
    mem_radix, how = [(16, "alone"), (10, "sum"), (16, "back to 0"), (2, "difference"), (8, "sum")][k % 5]
    branches = {"radix %d" % mem_radix, "word %d" % mem_word, "memory"}
    keys = []
    if mem_word != word:
        keys.append(WORDS[mem_word])
    if mem_radix != radix:
        keys.append(RADIXES[mem_radix])
    if mem_radix == 16:
        # E and up to a word's width of further digits.
        v = int("E" + "".join(rng.choice("0123456789ABCDEF") for _ in range(rng.randrange(mem_word // 4))), 16)
        branches.add("memory in HEX starting with E")
    else:
        v = rng.randint(2, 100)
    typed = lambda x: list(base_bits_check.typed(x, mem_radix, rng))
    keys += ["MC"] + typed(v) + ["M+", "AC"]
    if how == "sum":
        keys += typed(rng.randint(1, 100)) + ["M+", "AC"]
        branches.add("memory summed")
    elif how == "difference":
        keys += typed(rng.randint(1, v - 1)) + ["M\u2212", "AC"]
        branches.add("memory summed")
    elif how == "back to 0":
        keys += typed(v) + ["M\u2212", "AC"]
        branches.add("memory back to 0")
    return keys + ["MR", "="], branches


def point_case(rng, n, labels, word, radix):
    """Two numbers and an operation key, the operations taking turns; the
    point's resting key tapped inside the first number (in decimal 7 [.] 5
    is 75, never 7.5)."""
    ops = [k for k in sorted(BINARY) if k in labels and k not in ("SHL", "SHR", "RTL", "RTR")]
    op = ops[(n // 12) % len(ops)]
    x = list(base_bits_check.digits(rng.randint(10, 200), radix))
    x[1:1] = ["[.]"]
    y = list(base_bits_check.digits(rng.randint(1, 30), radix))
    return x + [op] + y + ["="], {"radix %d" % radix, "word %d" % word, "point tapped", "key " + op}


def make_case(rng, labels, word, radix):
    if rng.random() < 0.1:
        return beside_case(rng, labels, word, radix)
    branches = {"radix %d" % radix, "word %d" % word}
    ops = [k for k in BINARY if k in labels] + list(TYPED)
    unaries = [k for k in UNARY if k in labels]
    keys = []
    depth = 0
    count = rng.randint(1, 4)
    used = []
    for n in range(count):
        if rng.random() < 0.15 and n < count - 1:
            keys.append("(")
            depth += 1
            branches.add("brackets")
        if unaries and rng.random() < 0.15:
            u = rng.choice(unaries)
            keys += [u] + typed_number(rng, word, radix, branches) + [")"]
            branches.add("key " + u)
        else:
            keys += typed_number(rng, word, radix, branches)
        if depth and rng.random() < 0.4:
            keys.append(")")
            depth -= 1
        if n < count - 1:
            op = rng.choice(ops)
            if op in ("SHL", "SHR", "RTL", "RTR"):
                keys.append(op)
                keys += list(base_bits_check.digits(rng.randrange(0, word + 1), radix))
                used.append(op)
                if n == count - 2:
                    break  # the count was the last operand
                op = rng.choice(ops)
                while op in ("SHL", "SHR", "RTL", "RTR"):
                    op = rng.choice(ops)
            if op == "/" and rng.random() < 0.3:
                keys += ["/", "0"]
                branches.add("division by zero")
                op = rng.choice(list(TYPED))
            keys.append(op)
            used.append(op)
    keys += [")"] * depth
    keys.append("=")
    for op in used:
        if op in BINARY:
            branches.add("key " + op)
        if op == "/":
            branches.add("division")
    levels = [BINARY[op][1] if op in BINARY else TYPED[op] for op in used]
    if len(set(levels)) > 1:
        branches.add("precedence")
    r = rng.random()
    if r < 0.12:
        keys += [rng.choice([name for rr, name in RADIXES.items() if rr != radix]), "="]
        branches.add("radix switched")
    elif r < 0.2:
        keys += [rng.choice([name for w, name in WORDS.items() if w != word]), "="]
        branches.add("word size switched")
    return keys, branches


def generate(seed, count, labels_file):
    labels = checker_report.pad_labels(labels_file, list(BINARY) + list(UNARY) + list(MEMORY))
    rng = random.Random(seed)
    cases = []
    for n in range(count):
        word = list(WORDS)[n % len(WORDS)]
        radix = list(RADIXES)[(n // len(WORDS)) % len(RADIXES)]
        while True:
            if n % 12 == 5:  # a 32-bit word in decimal, once in twelve: mod beyond 32 bits
                keys = list(str(rng.randrange(1 << 31, 1 << 32))) + ["mod"] + list(str(rng.randint(2, 9))) + ["="]
                branches = {"radix %d" % radix, "word %d" % word, "key mod"}
            elif n % 12 == 2:
                keys, branches = paste_case(rng, n, word, radix)
            elif n % 12 == 6:
                keys, branches = memory_case(n, rng, word, radix)
            elif n % 12 == 9:
                keys, branches = point_case(rng, n, labels, word, radix)
            elif n % 12 in (8, 11):
                # Once in twelve each: a negative result in a word; a
                # division, by 0 or (every other time) whole.
                branches = {"radix %d" % radix, "word %d" % word}
                a, b = rng.randint(1, 60), rng.randint(61, 200)
                if n % 12 == 8:
                    x, op, y = a, "-", b
                elif n // 12 % 2:
                    x, op, y = a * b, "/", a
                    branches.add("division")
                else:
                    x, op, y = a, "/", 0
                keys = list(base_bits_check.digits(x, radix)) + [op] + list(base_bits_check.digits(y, radix)) + ["="]
            else:
                keys, branches = make_case(rng, labels, word, radix)
            try:
                w, r, value = expected(word, radix, keys)
            except Unusable:
                continue
            if value == "refused":
                branches.add("paste refused")
            elif value is None and "mod" in keys:
                branches.add("mod beyond 32 bits")
            elif value is None:
                branches.add("division by zero")
            elif value < 0 and r != 10:
                branches.add("negative result in a word")
            break
        cases.append((word, radix, "%d %d\t%s\t%s" % (word, radix, ",".join(sorted(branches)), " ".join(keys))))
    cases.sort(key=lambda c: (c[0], -c[1]))
    return [line for _, _, line in cases]


def judge(head, keys, shown):
    word, radix = (int(x) for x in head.split())
    try:
        w, r, value, memory_shown = expected_with_memory(word, radix, keys.split())
    except Unusable:
        w, r, value, memory_shown = word, radix, "unusable", False
    if any(k in MEMORY for k in keys.split()):
        mark = " [M]" if memory_shown else " [no M]"
        if not shown.endswith(mark):
            return False, ("the M shown" if memory_shown else "the M hidden")
        shown = shown[: -len(mark)]
    if value == "refused":
        ok, want = shown.startswith("[paste refused"), "the paste refused"
    elif shown.startswith("[paste refused"):
        ok, want = False, "the paste taken"
    elif value is None:
        ok = base_bits_check.shown_value(shown, w, 10) is None and shown != ""
        want = "a message"
    elif value == "unusable":
        ok, want = False, "no case of the model"
    elif r == 10:
        want = mpmath.mpf(value.numerator) / value.denominator
        ok = agrees(shown, want)
    else:
        # A word holds the whole part of a quotient (toward zero).
        want = int(value) & ((1 << w) - 1)
        ok = base_bits_check.shown_value(shown, w, r) == want
    return ok, want


def check(lines):
    return checker_report.check_cases(lines, BRANCHES, judge, name_head=True)


def main():
    return checker_report.command_line(generate, check, __doc__)


if __name__ == "__main__":
    sys.exit(main())
