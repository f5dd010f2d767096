#!/usr/bin/python3
"""Random base conversions and bit operations, and the check of what the base
conversion page shows for them, against Python's integers.

  base_bits_check.py generate SEED COUNT
      prints COUNT cases, one a line: "WORD RADIX OP X Y", sorted by word
      size (8, 16, 32, 64) and radix (16, 10, 8, 2) so that a page changes
      them seldom. X and Y are the operands as typed in the radix (Y is "-"
      for the one-operand operations); in decimal a negative operand is
      typed "(0-N)". OP is one of and or xor nand nor shl shr rtl rtr not
      cpl, or "show" (X alone, Return: the conversion of the typed word).
      Every case comes from one branch of the generator (BRANCHES): the
      random mix, or one of the edges a random mix reaches too rarely (a
      shift by exactly the word's width either way, and, or, xor of two
      negative decimals); the branches take turns, so each is reached
      once COUNT is at least their number.

  base_bits_check.py check
      reads lines "CASE<TAB>shown" on standard input, where CASE is a line
      of generate and "shown" the result line the page shows without its
      "= ", and prints one line per disagreement, the count of each branch
      ("branch shift-by-width 4"; "EMPTY" after one no case reached) and a
      summary "checked N disagreed D"; exits 1 when any disagreed or a
      branch is empty.

The model: an operand typed in radix 2, 8 or 16 is its digits' value cut to
the word (the low WORD bits); a decimal operand is the number typed. and,
or and xor are Python's operators (two's-complement patterns of unlimited
width); every other operation works on the operand's pattern in the word,
x mod 2**WORD: nand and nor its bits, not its complement, cpl its
negation, shl and shr a shift by Y bits (the other way for a negative Y,
nothing left from WORD bits on), rtl and rtr a rotation by Y mod WORD.
The page shows a result in radix 16 as "0x" and WORD/4 digits, in 8 as
WORD//3 + 1 digits and in 2 as WORD digits, each the result mod 2**WORD,
zero-padded, upper case; in decimal the number itself, with "," between
groups or in the exponent form d.dddE19, every digit exact.
"""
import random
import sys
from decimal import Decimal

import checker_report

WORDS = (8, 16, 32, 64)
RADIXES = (16, 10, 8, 2)
BINARY = ("and", "or", "xor", "nand", "nor", "shl", "shr", "rtl", "rtr")
UNARY = ("not", "cpl")
LOW, HIGH = -(1 << 63), 1 << 64  # the whole numbers the operations take


def digits(value, radix):
    if value == 0:
        return "0"
    out = ""
    while value:
        out = "0123456789ABCDEF"[value % radix] + out
        value //= radix
    return out


def typed(value, radix, rng):
    """The text a user types for value in radix (value >= 0 unless decimal)."""
    if radix == 10:
        return "(0-%d)" % -value if value < 0 else str(value)
    text = digits(value, radix)
    return text.lower() if radix == 16 and rng.random() < 0.5 else text


def operand(rng, word, radix):
    """A value of one of the kinds that find faults: edges, full-width, small."""
    mask = (1 << word) - 1
    kind = rng.randrange(6)
    if kind == 0:
        v = rng.choice((0, 1, mask, mask - 1, 1 << (word - 1), (1 << (word - 1)) - 1))
    elif kind == 1:
        v = rng.randrange(1 << word)
    elif kind == 2:
        v = rng.randrange(256)
    elif kind == 3:
        v = rng.getrandbits(rng.randrange(1, word + 1))
    elif kind == 4 and radix == 10:
        v = -rng.randrange(1, 1 << rng.randrange(1, 64))  # a negative decimal
    else:
        v = rng.randrange(1 << word)
    if radix == 10 and rng.random() < 0.15:
        v = rng.randrange(LOW, HIGH)  # anywhere in the range, beyond the word too
    return v


def count(rng, word, radix):
    if radix == 10 and rng.random() < 0.3:
        return rng.randrange(-word - 2, 0)
    if rng.random() < 0.1:
        return rng.randrange(word, 4 * word)
    return rng.randrange(0, word + 1)


# The generator's branches, in the order they take turns.
BRANCHES = ("random", "shift-by-width", "two-negatives")


def branch_case(rng, branch):
    """(word, radix, op, x, y) of one case of the branch, values not typed."""
    word = rng.choice(WORDS)
    if branch == "shift-by-width":
        radix = rng.choice(RADIXES)
        op = rng.choice(("shl", "shr"))
        # A negative count (decimal only) shifts the other way.
        y = -word if radix == 10 and rng.random() < 0.5 else word
        return word, radix, op, operand(rng, word, radix) or 1, y
    if branch == "two-negatives":
        op = rng.choice(("and", "or", "xor"))
        low = 1 << rng.randrange(1, 64)
        return word, 10, op, -rng.randrange(1, low + 1), -rng.randrange(1, low + 1)
    radix = rng.choice(RADIXES)
    op = rng.choice(BINARY + UNARY + ("show",))
    x = operand(rng, word, radix)
    if op in ("shl", "shr", "rtl", "rtr"):
        y = count(rng, word, radix)
    elif op in BINARY:
        y = operand(rng, word, radix)
    else:
        y = None
    return word, radix, op, x, y


def branch_of(line):
    """The branch a case line belongs to, read back from the line itself."""
    word, radix, op, x, y = line.split()
    if op in ("shl", "shr") and abs(value_of(y, int(radix), int(word))) == int(word) and (
            int(radix) == 10 or value_of(y, int(radix), int(word)) == int(word)):
        return "shift-by-width"
    if op in ("and", "or", "xor") and x.startswith("(0-") and y.startswith("(0-"):
        return "two-negatives"
    return "random"


def generate(seed, total):
    rng = random.Random(seed)
    cases = []
    counts = {name: 0 for name in BRANCHES}
    for i in range(total):
        branch = BRANCHES[i % len(BRANCHES)] if i % 4 == 3 else "random"
        word, radix, op, x, y = branch_case(rng, branch)
        line = "%d %d %s %s %s" % (word, radix, op, typed(x, radix, rng), "-" if y is None else typed(y, radix, rng))
        counts[branch_of(line)] += 1
        cases.append((WORDS.index(word), RADIXES.index(radix), line))
    cases.sort(key=lambda c: (c[0], c[1]))
    for name in BRANCHES:
        print("branch %s %d" % (name, counts[name]), file=sys.stderr)
    if not all(counts.values()):
        sys.exit("generate: a branch has no case: %s" % counts)
    for _, _, line in cases:
        print(line)


def value_of(text, radix, word):
    if radix == 10:
        return -int(text[3:-1]) if text.startswith("(0-") else int(text)
    return int(text, radix) & ((1 << word) - 1)


def expected(line):
    word, radix, op, x, y = line.split()
    word, radix = int(word), int(radix)
    a = value_of(x, radix, word)
    b = value_of(y, radix, word) if y != "-" else 0
    return word, radix, a if op == "show" else operation(op, a, b, word)


def operation(op, a, b, word):
    """The bit operation op of the whole numbers a and b in a word of WORD
    bits (b unused by not and cpl), as the model above has it."""
    mask = (1 << word) - 1
    p = a & mask
    if op == "and":
        return a & b
    if op == "or":
        return a | b
    if op == "xor":
        return a ^ b
    if op == "nand":
        return ~(p & b) & mask
    if op == "nor":
        return ~(p | b) & mask
    if op == "not":
        return ~p & mask
    if op == "cpl":
        return -p & mask
    if op in ("shl", "shr"):
        left = (op == "shl") == (b >= 0)
        n = abs(b)
        return 0 if n >= word else ((p << n) & mask if left else p >> n)
    # rtl, rtr
    n = b % word if op == "rtl" else -b % word
    return ((p << n) | (p >> (word - n))) & mask if n else p


def shown_value(shown, word, radix):
    """The integer a shown text stands for, or None when it is not the form
    the page writes in that radix."""
    if radix == 10:
        text = shown.replace(",", "")
        try:
            d = Decimal(text)
        except Exception:
            return None
        return int(d) if d == d.to_integral_value() else None
    if radix == 16:
        if not shown.startswith("0x"):
            return None
        shown = shown[2:]
    width = {16: word // 4, 8: word // 3 + 1, 2: word}[radix]
    if len(shown) != width or shown != shown.upper():
        return None
    try:
        return int(shown, radix)
    except ValueError:
        return None


def check():
    checked = disagreed = 0
    counts = {name: 0 for name in BRANCHES}
    for line in sys.stdin:
        line = line.rstrip("\n")
        if not line:
            continue
        case, _, shown = line.partition("\t")
        word, radix, r = expected(case)
        want = r if radix == 10 else r & ((1 << word) - 1)
        got = shown_value(shown, word, radix)
        checked += 1
        counts[branch_of(case)] += 1
        if got != want:
            disagreed += 1
            print("disagree: %s shown %r, Python %d" % (case, shown, want))
    return 0 if checker_report.close(counts, BRANCHES, checked, disagreed) else 1


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "generate":
        generate(int(sys.argv[2]), int(sys.argv[3]))
    elif len(sys.argv) == 2 and sys.argv[1] == "check":
        sys.exit(check())
    else:
        sys.exit(__doc__)
