#!/usr/bin/python3
"""Key sequences for the calculator pages' string, standard and RPN input, and the
check of what the page shows after them, against a model of each input mode
written from the page's rules and worked out by mpmath at 50 digits.

  key_sequences_check.py generate SEED COUNT [LABELS]
      prints COUNT cases, one a line: "PAGE MODE<TAB>BRANCHES<TAB>KEYS".
      PAGE is basic or scientific, MODE STR, STD or RPN; BRANCHES names the
      kinds of sequence the case holds, joined by ","; KEYS are the keys in
      order, parted by blanks: a single character is typed as the window
      delivers it ("=" too), ENTER is the Return key, any other word is the
      pad's key with that label (x², 1/x, √, 10ˣ, (−), π, MR, M+, MC, mod,
      DEL, sin⁻¹...; "[+]", "[=]", "[ENTER]" for a key whose label alone
      would be typed or is a word of its own), or a row of the list it
      opened ("_" for a blank: "const Mathematical_Constants
      Euler's_number_e" picks e from the constants list); ␣ is a blank
      typed (" mod " on the expression line); ⇄STR switches the input mode
      to string input and back. LABELS is a folder of the labels each pad
      shows (calculator_pads.py): the cases of standard and RPN input draw
      their keys from them, each key tapped by some case, and a key the
      model has no rule for stops the generator. Every case starts on a
      cleared display (AC). The cases come sorted by page and mode, so a
      page changes them seldom.

  key_sequences_check.py check [LABELS]
      reads lines "CASE<TAB>shown" on standard input, where CASE is a line of
      generate and "shown" what the display shows after the keys (standard
      input: the number or the message; string input: the result line
      without its "= "; RPN: the stack's rows, top last,
      joined by " | "), and prints one line per disagreement, the count of
      cases of each branch (with LABELS also of each pad key, tapped), and
      "checked N disagreed D". Exits 1 when any case disagreed or a branch
      of the generator, or a pad key, had no case.

Values are exact fractions wherever the rules keep them rational (every
typed number, + - x / and whole powers, x², 1/x, %, mod, square roots of
squares), so a result that is exact shows every digit it should, and
mpmath at 50 digits only past that (π, other roots, the constants).

"check" also reads a case's display after every key: SHOWN may hold the
display after each key of KEYS, parted by " ‖ " (the last is the display
after the case), and every one is compared with the model after that key.

The rules modelled (standard input, a pocket calculator's):
- Digits, the point and a typed e (then an optional minus and the exponent's
  digits) make the number being typed; any other key ends it.
- A binary operator first works out the operators pending before it whose
  precedence is at least its own (the keys of two operands that read as
  functions, nCr nPr gcd lcm ʸ√x ∆% ran#, above ^ above x and / above mod
  above + and -, from the left), then waits for its right operand; one
  typed right after another replaces it. "(" and ")" group; a number typed
  right after ")" takes the bracket's place.
- "=" works out everything pending; right after an operator the number shown
  is also its right operand (2 x = is 4). "=" after "=" repeats the last
  operation worked out with its right operand on the result (2 + 3 = = is 8);
  "=" right after a number or a one-operand key shows that number.
- A one-operand key (x², 1/x, √, 10ˣ, x!, log, ln, eˣ, |x|, the
  trigonometry face's keys) works on the number shown and on
  nothing else; right after an operator that number is the left operand, and
  the key's value becomes the right one. A digit or point after it starts a
  number in its place. What "=" repeats stays what it was.
- (−) changes the sign of the number shown (of the number being typed, whose
  digits then go on). Where a number is awaited (after an operator or "(",
  on a cleared display) it is the sign of the number typed next, shown -0.
- DEL takes the last character of an exponent being typed (then its mark);
  else the number shown becomes 0, being typed, in its place (a number
  being typed starts again). AC clears all but the memory: nothing pending,
  nothing for "=" to repeat. MC empties the memory and nothing else: a
  digit after M+ MC still starts a number of its own.
- A switch to string input and back keeps the number shown and drops what
  was pending (brackets included).
- A negative number has a real power only for an exponent p/q with q odd
  (up to 1000): that real root, (-8)^(1/3) = -2; any other fails.
- mod is the floored remainder of two whole numbers (7 mod -3 is -2, the
  sign of the right operand), an error for a right operand 0 or an operand
  that is not whole.
- A constant picked from the constants list is entered as MR enters a value,
  and Rand a number from 0 to 1; ran# between its two operands is some
  number between them (any such number agrees).
- The function keys, in degrees (DEG): sin cos tan csc sec of an angle, the
  inverses' results as angles, the hyperbolic keys and theirs; x! is n! of
  a whole n and Γ(x + 1) of any other x; log is exact on powers of 10. nCr
  and nPr take whole n >= k >= 0, their edges k = 0 and k = n too (C(n,0)
  = C(n,n) = 1, P(n,n) = n!), gcd and lcm whole numbers from 1 (the edges
  are the engine's own tests'); ʸ√x is the y-th root of x, of a negative x for
  an odd y; ∆% is the change from x to y as a fraction of x, (y - x) / x.
- π enters π as the operand and MR the memory's value (0 after MC), each in
  place of the number shown when that is one (typed, a one-operand key's
  value, a closed bracket, a result), as a constant key does; M+ adds the
  whole number shown to the memory (stores it when the memory is empty), M-
  takes it away (from 0 when empty), and a digit after either starts a
  number in place of the number shown (inside a calculation that operand;
  after an operator or "(" the operand awaited; otherwise a new
  calculation, which repeats nothing). A digit after MR or a constant takes
  its place the same way.
- % is a one-operand key: right after + or - pending it is that percent of
  the number before the operator (200 - 10 % = is 200 - 20), anywhere else
  the number shown divided by 100.
- An operation that fails (division by zero) when "=", ")" or an operator
  works it out ends the calculation: a message shows, nothing stays pending,
  and the next number starts a new calculation. A one-operand key that has
  no real value (1/0, the square root of a negative number) is refused: a
  message shows and everything else stays as before the key.
String input (the expression line):
- The keys are typed into the line; Return works it out and the result line
  shows its value, or a message when it has none (division by zero). After
  a result a key that starts an operand starts a new line (a digit, the
  point, Ans, π, a constant from the list, "("), and an operator goes on
  from the value shown, as Ans (2 + 3 = x 4 = is 5 x 4); after a message it
  goes on with the line. Ans is the last result worked out.
- Precedence: ^ above x and / above mod above + and -, each from the left;
  brackets group. A minus where an operand is awaited (at the start, after
  "(" or an operator) is the sign of the operand that follows: after "^" of
  that one operand (2^-3^2 is (2^-3)^2), elsewhere of the operand with its
  powers (2*-3^2 is -18, 7 mod -3 is -2, -3^2 is -9, -7 mod 3 is (-7) mod 3
  = 2).
- A constant picked from the list is a number in the line.
RPN input:
- Digits, the point, e and (−) build the input line ((−) changes the sign
  of the number or, after the e, of the exponent; before the digits it is
  their sign: (−) 3 shows -3); DEL takes the line's last character, and a
  line left without a digit is 0. The line shows as typed, digit for digit.
  The line is entered onto the stack by the next key that is no part of it,
  as ENTER (or a typed "=") enters it.
- ENTER enters the line and then copies the top; a number typed after ENTER
  (or after MR) takes the place of that top.
- An operation takes its operands from the top (the top is the right one)
  and leaves its result; one that fails, has no real value or finds one
  entry where it takes two (− as + x / and the other keys of two operands)
  is refused and changes nothing, the line typed included. ROLL takes the
  top as a count n and moves the n-th entry (1: the top) to the top. AC
  clears the stack and the line; MC the memory only (a number typed after
  M+ MC still takes the top's place).
- π, MR and a constant from the list enter their value above the stack, a
  line typed before them entered first; a number typed after π goes above
  it, one typed after MR or a constant takes its place. Rand enters a
  number from 0 to 1 (any such number agrees) as MR enters its value.
- A case starts on a cleared line, which shows 0: ENTER, an operation, π
  and DROP enter that 0 as they enter a line typed; MR, Rand, M+ and M- do
  not (MR and Rand put their value in its place, M+ and M- leave it).
- M+ and M- enter the line typed, then add the stack's top to the memory
  (0 when the stack is empty) or take it away; a number typed next takes
  the top's place, as after ENTER.
- DROP takes the top away and SWAP swaps the two top entries (a line typed
  is entered first); % makes the top that percent of the entry below it,
  which stays (alone: the top divided by 100).
"""
import copy
import math
import random
import sys
from fractions import Fraction

import mpmath
from mpmath import mpf

import calculator_pads
import checker_report

mpmath.mp.dps = 50

PAGES = {
    # page, mode: for string input whether "^" is a key of the page, and π;
    # standard and RPN input draw their keys from the pad's labels
    # (calculator_pads.py).
    ("basic", "STR"): ((), False),
    ("scientific", "STR"): (("^",), True),
    ("basic", "STD"): None,
    ("basic", "RPN"): None,
    ("scientific", "STD"): None,
    ("scientific", "RPN"): None,
}

BRANCHES = {
    "STR": ("exponent as second operand", "negative exponent", "brackets", "sign after an operator",
            "sign at the start", "sign after ^", "power", "π", "division by zero", "mod", "sign after mod",
            "mod by zero", "constant", "= typed", "= as Return", "new line after a result",
            "result going on by an operator", "new line by bracket after a result", "new line by Ans after a result",
            "new line by π after a result", "new line by constant after a result"),
    "STD": ("exponent as second operand", "capital E", "negative exponent", "keys after an error",
            "one-operand key under a pending operator", "one-operand key right after an operator",
            "= after a one-operand key", "digit after a one-operand key", "= repeated", "brackets",
            "(−)", "(−) where a number is awaited", "π", "π over the number shown", "MR over the number shown",
            "π over a number typed in a calculation",
            "π over a function's value in a calculation", "MR over a function's value in a calculation",
            "π over a closed bracket in a calculation", "MR over a closed bracket in a calculation", "memory keys",
            "operator after a result", "refused one-operand key", "operator replaced", "mode switch in the middle",
            "mod", "mod by zero", "constant", "percent of a sum", "percent", "= repeated after a power",
            "M+ or M− on a number with its exponent", "memory key inside a calculation", "digit after M+ or M−",
            "M−", "MR as the second operand", "= typed", "= as Return", "= tapped", "AC in the middle",
            "function key", "key of two operands", "DEL in an exponent", "DEL on a number typed",
            "DEL after a one-operand key", "MC after M+ or M−", "ran#", "Rand", "number after a closed bracket",
            "nCr or nPr at an edge"),
    "RPN": ("value key over a typed number", "number after ENTER", "number after π", "one-operand key",
            "binary operator", "exponent", "(−)", "refused key", "memory keys", "constant", "percent", "DROP",
            "SWAP", "M+ or M− on a number typed", "M+ or M− on the stack's top", "MR after M+ or M−",
            "number after M+ or M−", "Rand", "key on the cleared line", "= typed", "= as Return", "= tapped",
            "operator on one entry +", "operator on one entry -", "operator on one entry *",
            "operator on one entry /", "digits after a refused operator", "sign first", "function key",
            "key of two operands", "DEL in a number", "DEL to an empty line", "DEL to a sign-only line",
            "DEL (−) DEL", "AC in the middle", "ROLL", "MC after M+ or M−", "ran#"),
}

PRIORITY = {"+": 2, "-": 2, "*": 4, "/": 4, "^": 5}
# The scientific pad's mod key below x and /; its keys of two operands that
# read as functions (nCr, gcd, ʸ√x, ∆%, ran#...) above every operator: 2 +
# 5 nCr 2 is 2 + 10, and 5 nCr 2 ^ 2 is 10^2.
STD_PRIORITY = dict(PRIORITY, mod=3, **{k: 8 for k in ("nCr", "nPr", "gcd", "lcm", "ʸ√x", "∆%", "ran#")})
# Rows of the constants list the generator picks (group Mathematical
# Constants), and their values.
CONSTANTS = {"Euler's_number_e": mpmath.e, "square_root_of_pi": mpmath.sqrt(mpmath.pi)}
CONSTANT_GROUP = "Mathematical_Constants"


def constant_key(rng):
    """One constant of the list, as one key of the model ("CONST:row")."""
    return "CONST:" + rng.choice(sorted(CONSTANTS))


def constant_value(key):
    return +CONSTANTS[key[len("CONST:"):]]


def model_keys(words, mode):
    """The model's keys for a case's words (the page's input mode tells
    what "=" and ENTER are): a constant is the list's key, its group's row
    and its own row."""
    out, n = [], 0
    while n < len(words):
        if words[n] == "const" and n + 2 < len(words):
            out.append("CONST:" + words[n + 2])
            n += 3
        else:
            w = words[n]
            out.append(w if mode == "STR" and w not in ("=", "ENTER", "[=]") or w == SWITCH
                       else calculator_pads.word_key(w, mode))
            n += 1
    return out


SWITCH = "⇄STR"  # the input mode switched to string input and back
LARGEST = mpf(10) ** 4855  # about the largest number the engine holds


def real(x):
    """A value of the model as mpmath's: an exact fraction converted."""
    if isinstance(x, Fraction):
        return mpf(x.numerator) / x.denominator
    return x


def is_whole(x):
    return x == int(real(x)) if not isinstance(x, Fraction) else x.denominator == 1


class Unknown:
    """A value the keys leave open: Rand's, some number from 0 to 1; ran#'s,
    some number between its two operands; and what is worked out of one,
    any number (bounds None)."""

    def __init__(self, lo=None, hi=None):
        self.lo, self.hi = lo, hi

    def __repr__(self):
        return "Rand" if self.lo is None else "Rand(%s..%s)" % (mpmath.nstr(real(self.lo), 8), mpmath.nstr(real(self.hi), 8))


RAND = Unknown(Fraction(0), Fraction(1))
ANY = Unknown()


class Failed(Exception):
    """An operation without a real value, or one beyond the engine's range."""


class Refused(Failed):
    """A key refused alone: everything stays as before it."""


class OutOfRange(Failed):
    """A value beyond the range the engine holds, or too small for it (its
    edges are the engine's: the generator keeps clear of them)."""


def checked(value):
    if isinstance(value, Unknown):
        return value
    if not isinstance(value, (mpf, Fraction)):
        raise OutOfRange()
    r = real(value)
    if abs(r) >= LARGEST or (r != 0 and abs(r) < 1 / LARGEST):
        raise OutOfRange()
    return value


def exact_pair(x, y):
    return isinstance(x, Fraction) and isinstance(y, Fraction)


def binary(op, x, y):
    if op == "ran#" and not isinstance(x, Unknown) and not isinstance(y, Unknown):
        # Some number from the lower of the two to the higher.
        return Unknown(min(x, y), max(x, y))
    if isinstance(x, Unknown) or isinstance(y, Unknown):
        return ANY
    if op in COUNTING:
        return checked(COUNTING[op](x, y))
    if op == "ʸ√x":
        # The y-th root of x: of a negative x only for an odd whole y.
        if y == 0 or (x < 0 and not (is_whole(y) and int(real(y)) % 2)):
            raise Failed()
        if x < 0:
            return checked(-binary("^", -x, 1 / y if isinstance(y, Fraction) else 1 / real(y)))
        return binary("^", x, 1 / y if isinstance(y, Fraction) else 1 / real(y))
    if op == "∆%":
        # The change from x to y as a fraction of x (not a hundredfold).
        if x == 0:
            raise Failed()
        return checked((y - x) / x if exact_pair(x, y) else (real(y) - real(x)) / real(x))
    exact = exact_pair(x, y)
    typed_y = y  # an exponent as typed, a fraction, even over a base that is not
    if not exact:
        x, y = real(x), real(y)
    if op == "+":
        return checked(x + y)
    if op == "-":
        return checked(x - y)
    if op == "*":
        return checked(x * y)
    if op == "/":
        if y == 0:
            raise Failed()
        return checked(x / y)
    if op == "mod":
        # The floored remainder of two whole numbers of 32 bits.
        if not is_whole(x) or not is_whole(y) or abs(x) >= 2 ** 31 or abs(y) >= 2 ** 31 or y == 0:
            raise Failed()
        return checked(x - y * (math.floor(x / y) if exact else mpmath.floor(x / y)))
    if op == "^":
        if x == 0 and y < 0:
            raise Failed()
        if x < 0 and not is_whole(y):
            # A negative base has a real power only for an exponent p/q
            # with q odd (up to 1000, as the number kit reads an exponent
            # within 1e-60 of such a fraction): (-8)^(1/3) = -2.
            if not isinstance(typed_y, Fraction) or typed_y.denominator % 2 == 0 or typed_y.denominator > 1000:
                raise Failed()
            magnitude = mpmath.power(real(-x), real(y))
            return checked(-magnitude if typed_y.numerator % 2 else magnitude)
        if y != 0 and abs(real(y) * mpmath.log10(abs(real(x)))) > 4800 if x != 0 else False:
            raise OutOfRange()
        if exact and y.denominator == 1:
            return checked(x ** int(y)) if x != 0 or y >= 0 else checked(Fraction(0))
        return checked(mpmath.power(real(x), real(y)))
    raise ValueError(op)


def whole_operands(x, y, smallest):
    """Both operands as integers, each at least `smallest`; else Failed."""
    if not (is_whole(x) and is_whole(y)) or x < smallest or y < smallest:
        raise Failed()
    return int(real(x)), int(real(y))


def choose(n, k):
    n, k = whole_operands(n, k, 0)
    if k > n:
        raise Failed()
    return Fraction(math.comb(n, k))


def arrange(n, k):
    n, k = whole_operands(n, k, 0)
    if k > n:
        raise Failed()
    return Fraction(math.perm(n, k))


def divisor(a, b):
    a, b = whole_operands(a, b, 1)
    return Fraction(math.gcd(a, b))


def multiple(a, b):
    a, b = whole_operands(a, b, 1)
    return Fraction(a * b // math.gcd(a, b))


# The counting keys of two whole operands: the generator gives them whole,
# positive operands (the engine's own tests take their edges).
COUNTING = {"nCr": choose, "nPr": arrange, "gcd": divisor, "lcm": multiple}


def exact_sqrt(x):
    """The square root of a fraction whose terms are squares; else None."""
    if not isinstance(x, Fraction) or x < 0:
        return None
    n, d = math.isqrt(x.numerator), math.isqrt(x.denominator)
    return Fraction(n, d) if n * n == x.numerator and d * d == x.denominator else None


DEGREE = mpmath.pi / 180


def circular(key, x):
    """The trigonometry face's keys: circular functions of an angle in
    degrees (the page's DEG), their inverses in degrees, the hyperbolic
    functions and theirs; Failed where there is no real value."""
    x = real(x)
    inverse = key.endswith("⁻¹")
    name = key[:-2] if inverse else key
    if not inverse:
        if name in ("sinh", "cosh", "tanh"):
            return getattr(mpmath, name)(x)
        s, c = mpmath.sin(x * DEGREE), mpmath.cos(x * DEGREE)
        value = {"sin": (s, 1), "cos": (c, 1), "tan": (s, c), "csc": (1, s), "sec": (1, c)}[name]
        if abs(value[1]) < mpf(10) ** -40:
            raise Failed()
        return value[0] / value[1]
    if name == "sinh":
        return mpmath.asinh(x)
    if name == "cosh":
        if x < 1:
            raise Failed()
        return mpmath.acosh(x)
    if name == "tanh":
        if abs(x) >= 1:
            raise Failed()
        return mpmath.atanh(x)
    if name == "tan":
        return mpmath.atan(x) / DEGREE
    if name in ("csc", "sec"):
        if abs(x) < 1:
            raise Failed()
        x = 1 / x
    if abs(x) > 1:
        raise Failed()
    return (mpmath.asin(x) if name in ("sin", "csc") else mpmath.acos(x)) / DEGREE


CIRCULAR = ("sin", "cos", "tan", "csc", "sec", "sinh", "cosh", "tanh")
CIRCULAR_KEYS = CIRCULAR + tuple(k + "⁻¹" for k in CIRCULAR)
# The one-operand keys: each works on the number shown (the stack's top).
ONE_OPERAND = ("x²", "1/x", "√", "10ˣ", "x!", "log", "ln", "eˣ", "|x|") + CIRCULAR_KEYS
# The keys of two operands besides + - x / ^ and mod.
TWO_OPERANDS = ("nCr", "nPr", "gcd", "lcm", "ʸ√x", "∆%", "ran#")


def power_of_ten(x):
    """k when x is exactly 10^k, else None."""
    if not isinstance(x, Fraction) or x <= 0:
        return None
    for value, sign in ((x, 1), (1 / x, -1)):
        if value.denominator == 1:
            n, k = value.numerator, 0
            while n % 10 == 0:
                n, k = n // 10, k + 1
            if n == 1:
                return sign * k
    return None


def unary(key, x):
    if isinstance(x, Unknown):
        return ANY
    if key in CIRCULAR_KEYS:
        return checked(circular(key, x))
    if key == "|x|":
        return abs(x)
    if key == "x!":
        # n! of a whole n, Γ(x + 1) of any other x; none for a negative whole
        # number, nor past 1500.
        if x > 1500 or (is_whole(x) and x < 0):
            raise Failed()
        if is_whole(x):
            return checked(Fraction(math.factorial(int(real(x)))))
        return checked(mpmath.gamma(real(x) + 1))
    if key in ("log", "ln"):
        if x <= 0:
            raise Failed()
        if key == "log" and power_of_ten(x) is not None:
            return Fraction(power_of_ten(x))
        if x == 1:
            return Fraction(0)
        return checked(mpmath.log10(real(x)) if key == "log" else mpmath.ln(real(x)))
    if key == "eˣ":
        if x > 11000:
            raise Failed()
        return checked(Fraction(1) if x == 0 else mpmath.exp(real(x)))
    if key == "x²":
        return checked(x * x)
    if key == "1/x":
        if x == 0:
            raise Failed()
        return checked(1 / x)
    if key == "√":
        if x < 0:
            raise Failed()
        root = exact_sqrt(x)
        return checked(root if root is not None else mpmath.sqrt(real(x)))
    if key == "10ˣ":
        if x > 4900:
            raise Failed()
        if x < -4900:
            raise OutOfRange()  # below the smallest number: the engine's edge
        if isinstance(x, Fraction) and x.denominator == 1:
            return checked(Fraction(10) ** int(x))
        return checked(mpmath.power(10, real(x)))
    raise ValueError(key)


def percent(x, below):
    """% on x: that percent of `below` (the number before + or -), or x / 100."""
    if isinstance(x, Unknown) or isinstance(below, Unknown):
        return RAND
    if below is None:
        return binary("/", x, Fraction(100))
    return binary("/", binary("*", x, below), Fraction(100))


def number_text_value(text):
    """The value of a number as typed: mantissa, "E", exponent."""
    if text.endswith("E") or text.endswith("E-"):
        text = text[:text.index("E")]  # an exponent being typed, no digit of it yet
    return Fraction(text.replace("E", "e")) if text not in ("", "-", ".", "-.") else Fraction(0)


class Standard:
    ERROR = "error"

    def __init__(self, memory):
        self.vals, self.ops = [], []
        self.entry = "fresh"  # typing, done, awaiting, result, fresh
        self.text = None      # the number being typed ("-" first when negated)
        self.exponent = None  # the typed exponent's digits, while they are typed
        self.last = Fraction(0)    # the value shown after the last key
        self.repeat = None    # (operator, right operand) that "=" repeats
        self.memory = memory
        self.after_memory_key = False
        self.shown = Fraction(0)

    def snapshot(self):
        return (list(self.vals), list(self.ops), self.entry, self.text, self.exponent, self.last,
                self.repeat, self.memory, self.after_memory_key)

    def restore(self, s):
        (self.vals, self.ops, self.entry, self.text, self.exponent, self.last, self.repeat, self.memory,
         self.after_memory_key) = s
        self.vals, self.ops = list(self.vals), list(self.ops)

    def apply_head(self):
        op = self.ops.pop()
        if op == "(":
            return
        y, x = self.vals.pop(), self.vals.pop()
        self.vals.append(binary(op, x, y))
        self.repeat = (op, y)

    def end_number(self):
        """A key that is no part of the number being typed ends it."""
        if self.exponent is not None:
            self.vals[-1] = number_text_value(self.text + "E" + (self.exponent if self.exponent not in ("", "-") else "0"))
            self.exponent = None
        if self.entry == "typing":
            self.entry = "done"
            self.text = None

    def fail(self):
        self.vals, self.ops, self.entry, self.text, self.exponent = [], [], "fresh", None, None
        self.repeat, self.last = None, Fraction(0)
        self.shown = Standard.ERROR

    def key(self, k):
        before = self.snapshot()
        # MC changes the memory only: after M+ MC the next digit still
        # starts a number of its own.
        memory_key_before = self.after_memory_key
        if k != "MC":
            self.after_memory_key = False
        try:
            self.press(k, memory_key_before)
        except Failed as failure:
            if not isinstance(failure, Refused) and (k in ("=", ")") or k in STD_PRIORITY):
                self.fail()
                return "range" if isinstance(failure, OutOfRange) else "failed"
            # refused: everything as before the key, but for the number it
            # ended (an exponent being typed is whole)
            self.restore(before)
            if self.exponent is not None:
                self.end_number()
            self.shown = Standard.ERROR
            return "range" if isinstance(failure, OutOfRange) else "refused"
        if k in ("M+", "M−", "MC") and self.shown is Standard.ERROR:
            return "ok"  # the memory keys leave a message on show
        self.shown = self.vals[-1] if self.vals else Fraction(0)
        self.last = self.shown
        return "ok"

    def values(self):
        return list(self.vals) + [self.memory_value()]

    def press(self, k, memory_key_before):
        if self.exponent is not None:
            if k.isdigit():
                self.exponent += k
                self.vals[-1] = number_text_value(self.text + "E" + (self.exponent if self.exponent not in ("", "-") else "0"))
                return
            if k == "-" and self.exponent in ("", "-"):
                self.exponent = "" if self.exponent == "-" else "-"
                return
            if k == "DEL":
                # DEL takes the exponent's last character, then its mark.
                if self.exponent == "":
                    self.exponent = None
                    self.vals[-1] = number_text_value(self.text)
                else:
                    self.exponent = self.exponent[:-1]
                    self.vals[-1] = number_text_value(
                        self.text + "E" + (self.exponent if self.exponent not in ("", "-") else "0"))
                return
            if k != "(−)":
                self.end_number()
        if k == "DEL":
            # The number shown becomes 0, being typed: a number being typed
            # starts again; any other (a one-operand key's value, a result,
            # a value recalled) gives way to it as to a typed 0.
            if self.entry == "typing" and not memory_key_before:
                self.vals[-1], self.text = Fraction(0), ""
            else:
                self.press("0", memory_key_before)
                self.text = ""
            return
        if k == "AC":
            # Everything but the memory: nothing pending, nothing to repeat.
            self.vals, self.ops, self.entry, self.text, self.exponent = [], [], "fresh", None, None
            self.repeat, self.last = None, Fraction(0)
            return
        if k.isdigit() or k == ".":
            if memory_key_before and not self.ops:
                # After M+ or M- with nothing pending: a new calculation.
                self.vals, self.repeat, self.entry = [], None, "fresh"
            elif memory_key_before and self.entry == "typing":
                self.entry = "done"  # the number shown gives way to the one typed now
            if self.entry != "typing":
                if self.entry in ("done", "result") and self.vals:
                    self.vals.pop()
                self.vals.append(Fraction(0))
                self.text = ""
                self.entry = "typing"
            if k == "." and "." not in self.text:
                self.text += "." if self.text not in ("", "-") else "0."
            elif k.isdigit():
                self.text += k
            self.vals[-1] = number_text_value(self.text)
            return
        if k in ("e", "E"):
            self.exponent = ""
            return
        if k in STD_PRIORITY:
            self.end_number()
            if self.entry == "awaiting":
                self.ops.pop()  # replaced; what waits before it is worked out as for the new one
            elif not self.vals:
                self.vals.append(Fraction(0))
            while self.ops and self.ops[-1] != "(" and STD_PRIORITY[self.ops[-1]] >= STD_PRIORITY[k]:
                self.apply_head()
            self.ops.append(k)
            self.entry = "awaiting"
            return
        if k == "(":
            self.ops.append("(")
            self.entry = "fresh" if not self.vals else "awaiting_bracket"
            return
        if k == ")":
            if "(" not in self.ops:
                raise Refused()
            self.end_number()
            while self.ops[-1] != "(":
                self.apply_head()
            self.ops.pop()
            self.entry = "done"
            return
        if k == "=":
            self.end_number()
            if self.ops:
                if self.entry == "awaiting":
                    self.vals.append(self.vals[-1])
                while self.ops:
                    self.apply_head()
            elif self.entry in ("result", "fresh"):
                if self.repeat:
                    op, y = self.repeat
                    self.vals = [binary(op, self.last, y)]
            self.vals = [self.vals[-1] if self.vals else Fraction(0)]
            self.entry = "result"
            return
        if k in ONE_OPERAND or k == "%":
            self.end_number()
            if not self.vals or self.entry == "awaiting":
                self.vals.append(self.vals[-1] if self.vals else Fraction(0))
            if k == "%":
                # Of the number before a pending + or -, else of 100.
                after_sum = self.ops and self.ops[-1] in ("+", "-") and len(self.vals) >= 2
                self.vals[-1] = percent(self.vals[-1], self.vals[-2] if after_sum else None)
            else:
                self.vals[-1] = unary(k, self.vals[-1])
            self.entry = "done"
            return
        if k == "(−)" and self.exponent is not None:
            # While the exponent is typed, (−) changes its sign.
            self.exponent = self.exponent[1:] if self.exponent.startswith("-") else "-" + self.exponent
            self.vals[-1] = number_text_value(self.text + "E" + (self.exponent if self.exponent not in ("", "-") else "0"))
            return
        if k == "(−)" and self.entry in ("awaiting", "awaiting_bracket", "fresh"):
            # The sign of the number to come.
            self.vals.append(Fraction(0))
            self.text = "-"
            self.entry = "typing"
            return
        if k == "(−)":
            self.vals[-1] = -self.vals[-1]
            if self.entry == "typing":
                self.text = self.text[1:] if self.text.startswith("-") else "-" + self.text
            elif self.entry == "result":
                self.entry = "done"
            return
        if k == "π":
            self.end_number()
            if self.entry in ("done", "typing"):
                self.vals.pop()
            elif self.entry == "result":
                self.vals = []
            self.vals.append(+mpmath.pi)
            self.entry = "done"
            return
        if k in ("MR", "Rand") or k.startswith("CONST:"):
            self.end_number()
            if self.entry in ("done", "typing"):
                self.vals.pop()
            elif self.entry == "result":
                self.vals, self.repeat = [], None
            self.vals.append(self.memory_value() if k == "MR" else RAND if k == "Rand" else constant_value(k))
            self.entry = "done"
            return
        if k in ("M+", "M−"):
            self.end_number()
            shown = self.vals[-1] if self.vals else Fraction(0)
            if k == "M+":
                self.memory = shown if self.memory is None else binary("+", self.memory, shown)
            else:
                self.memory = binary("-", self.memory if self.memory is not None else Fraction(0), shown)
            self.after_memory_key = True
            if self.entry == "done":
                self.entry = "typing"  # the next digit takes its place
            return
        if k == "MC":
            self.memory = None
            return
        if k == SWITCH:
            # To string input and back: the number shown stays, nothing
            # stays pending.
            self.end_number()
            self.vals, self.ops = [self.vals[-1] if self.vals else Fraction(0)], []
            self.entry = "done"
            return
        raise ValueError(k)

    def memory_value(self):
        return self.memory if self.memory is not None else Fraction(0)


class StringLine:
    """The expression line: the keys typed, worked out at Return."""

    def __init__(self):
        self.text = []
        self.shown = None  # the result line's value, None before Return
        self.after_result = False
        self.answer = None  # Ans: the last value worked out

    @staticmethod
    def starts_operand(k):
        """A key that puts the start of an operand on the line."""
        return k.isdigit() or k in (".", "Ans", "π", "(") or k.startswith("CONST:")

    def key(self, k):
        if k == "=":
            self.after_result = True
            try:
                self.shown = self.evaluate(self.text)
                self.answer = self.shown
                return "ok"
            except OutOfRange:
                self.shown = Standard.ERROR
                return "range"
            except Failed:
                self.shown = Standard.ERROR
                return "failed"
        # After a result a key that starts an operand starts a new line (6 x
        # 7 = Ans + 1 = is 43); an operator goes on from the value shown, as
        # Ans (2 + 3 = x 4 = is 20), and after a message with the line.
        if self.after_result and StringLine.starts_operand(k):
            self.text = []
        elif self.after_result and k in ("+", "-", "*", "/", "^") and isinstance(self.shown, (mpf, Fraction)):
            self.text = ["Ans"]
        self.after_result = False
        self.shown = None
        self.text.append(k)
        return "ok"

    def values(self):
        return [self.shown] if isinstance(self.shown, (mpf, Fraction)) else []

    @staticmethod
    def tokens(keys):
        # The letters of "mod" are one word; the blanks around it part words.
        merged, n = [], 0
        while n < len(keys):
            if keys[n:n + 3] == ["m", "o", "d"]:
                merged.append("mod")
                n += 3
                continue
            if keys[n] != "\u2423":
                merged.append(keys[n])
            n += 1
        keys = merged
        out, number = [], ""
        for k in keys:
            if k.isdigit() or k == "." or k in ("e", "E") or (k == "-" and number[-1:] in ("e", "E")):
                number += k
                continue
            if number:
                out.append(number)
                number = ""
            out.append(k)
        if number:
            out.append(number)
        return out

    def evaluate(self, keys):
        tokens = StringLine.tokens(keys)
        at = [0]

        def peek():
            return tokens[at[0]] if at[0] < len(tokens) else None

        def take():
            at[0] += 1
            return tokens[at[0] - 1]

        def primary():
            t = take() if peek() is not None else None
            if t == "(":
                v = expression()
                if take() != ")":
                    raise Failed()
                return v
            if t == "π":
                return +mpmath.pi
            if t == "Ans" and self.answer is not None:
                return self.answer
            if t is not None and t.startswith("CONST:"):
                return constant_value(t)
            if t is None or not (t[0].isdigit() or t[0] == "."):
                raise Failed()
            return number_text_value(t.replace("e", "E"))

        def power_operand():
            if peek() == "-":
                take()
                return -primary()
            return primary()

        def power():
            v = primary()
            while peek() == "^":
                take()
                v = binary("^", v, power_operand())
            return v

        def factor():
            if peek() == "-":
                take()
                return -factor()
            return power()

        def term():
            v = factor()
            while peek() in ("*", "/"):
                v = binary(take(), v, factor())
            return v

        def remainder():
            v = term()
            while peek() == "mod":
                take()
                v = binary("mod", v, term())
            return v

        def expression():
            # A sign at the start (or after "(") is its operand's, as after an
            # operator (factor): -7 mod 3 is (-7) mod 3.
            v = remainder()
            while peek() in ("+", "-"):
                v = binary(take(), v, remainder())
            return v

        value = expression()
        if peek() is not None:
            raise Failed()
        return checked(value)


class Rpn:
    def __init__(self):
        self.stack = []
        # The line being typed; None when it shows no row. A case starts on
        # a cleared line: "0", not typed.
        self.line = "0"
        self.typed = False
        # A number typed next takes the top's place (the key before entered
        # the top: ENTER, MR, M+; the clear before a case counts so for π).
        self.replaceable = True
        self.memory = None

    def push_line(self, typed_only=False):
        """The line onto the stack (a cleared one too, unless typed_only);
        a cleared line not entered shows no row after the key."""
        if self.line is not None and (self.typed or not typed_only):
            self.stack.append(number_text_value(self.line))
            self.line, self.typed = None, False
            return True
        if typed_only:
            self.line, self.typed = None, False
        return False

    def key(self, k):
        saved = (list(self.stack), self.line, self.typed, self.replaceable, self.memory)
        try:
            self.press(k)
        except Failed:
            self.stack, self.line, self.typed, self.replaceable, self.memory = (
                list(saved[0]), saved[1], saved[2], saved[3], saved[4])
            return "refused"
        return "ok"

    def values(self):
        return [v for v in self.stack if not isinstance(v, Unknown)] + [self.memory_value()]

    def memory_value(self):
        return self.memory if self.memory is not None else Fraction(0)

    def press(self, k):
        if k == "AC":
            # The stack and the line cleared; the memory stays.
            self.stack, self.line, self.typed, self.replaceable = [], "0", False, True
            return
        if k.isdigit() or k in (".", "e", "E", "(−)", "DEL") or (
                k == "-" and self.line is not None and self.line.endswith("E")):
            if self.line is None:
                if self.replaceable and self.stack:
                    self.stack.pop()
                self.replaceable = False
                self.line = "0"
            self.typed = True
            if k.isdigit():
                # The 0 a cleared line shows is no digit, signed too.
                if self.line in ("0", "-0"):
                    self.line = self.line[:-1]
                self.line += k
            elif k == "DEL":
                # The last character typed; a line left without a digit is 0.
                self.line = self.line[:-1]
                if not any(c.isdigit() for c in self.line):
                    self.line = "0"
            elif k == ".":
                if "." not in self.line:
                    self.line += "."
                if self.line.startswith("."):
                    self.line = "0" + self.line
            elif k in ("e", "E"):
                self.line += "E"
            else:  # (−), or a minus right after the E
                at = self.line.find("E")
                self.line = self.line[:at + 1] + "-" + self.line[at + 1:] if at >= 0 else "-" + self.line
                self.line = self.line.replace("--", "")
            return
        if k == "ENTER":
            self.push_line()
            if not self.stack:
                raise Failed()
            self.stack.append(self.stack[-1])
            self.replaceable = True
            return
        if k in PRIORITY or k in TWO_OPERANDS:
            # An operator of two operands on a stack of one is refused, "−"
            # as "+" is.
            self.push_line()
            if len(self.stack) < 2:
                raise Failed()
            y, x = self.stack.pop(), self.stack.pop()
            self.stack.append(binary(k, x, y))
            self.replaceable = False
            return
        if k == "ROLL":
            # The top is a count n, taken off; the n-th entry from the top
            # (1: the top) moves to the top.
            self.push_line()
            if not self.stack:
                raise Failed()
            n = self.stack.pop()
            if isinstance(n, Unknown) or not is_whole(n) or not 1 <= n <= len(self.stack):
                raise Failed()
            self.stack.append(self.stack.pop(-int(n)))
            self.replaceable = False
            return
        if k in ONE_OPERAND or k == "%":
            self.push_line()
            if not self.stack:
                raise Failed()
            if k == "%":
                self.stack[-1] = percent(self.stack[-1], self.stack[-2] if len(self.stack) >= 2 else None)
            else:
                self.stack[-1] = unary(k, self.stack[-1])
            self.replaceable = False
            return
        if k == "DROP":
            self.push_line()
            if not self.stack:
                raise Failed()
            self.stack.pop()
            self.replaceable = False
            return
        if k == "SWAP":
            self.push_line()
            if len(self.stack) < 2:
                raise Failed()
            self.stack[-1], self.stack[-2] = self.stack[-2], self.stack[-1]
            self.replaceable = False
            return
        if k in ("M+", "M−"):
            if self.typed:
                self.push_line()
            top = self.stack[-1] if self.stack else Fraction(0)
            if k == "M+":
                self.memory = top if self.memory is None else binary("+", self.memory, top)
            else:
                self.memory = binary("-", self.memory_value(), top)
            self.replaceable = True
            return
        if k == "π":
            # π takes the place of a top the key before entered, unless a
            # line typed went onto the stack just now.
            typed = self.typed
            self.push_line()
            if not typed and self.replaceable and self.stack:
                self.stack.pop()
            self.stack.append(+mpmath.pi)
            self.replaceable = False
            return
        if k in ("MR", "Rand") or k.startswith("CONST:"):
            if not self.push_line(typed_only=True) and self.replaceable and self.stack:
                self.stack.pop()
            if k.startswith("CONST:"):
                self.stack.append(constant_value(k))
            elif k == "Rand":
                self.stack.append(RAND)
            else:
                self.stack.append(self.memory_value())
            self.replaceable = True
            return
        if k == "MC":
            # The memory only: the key after it does what it does without it.
            self.memory = None
            return
        raise ValueError(k)


# ---------------------------------------------------------------- generator

def typed_number(rng, exponent=None, branches=None):
    """Digits (and a point) typed for an operand; with an exponent when asked."""
    whole = str(rng.choice([rng.randint(0, 9), rng.randint(1, 99), rng.randint(1, 9999)]))
    text = whole
    if rng.random() < 0.35:
        text += "." + str(rng.randint(0, 999))
    if exponent is None:
        exponent = rng.random() < 0.25
    keys = list(text)
    if exponent:
        mark = "E" if rng.random() < 0.3 else "e"
        keys.append(mark)
        if branches is not None and mark == "E":
            branches.add("capital E")
        if rng.random() < 0.4:
            keys.append("-")
            if branches is not None:
                branches.add("negative exponent")
        keys += list(str(rng.randint(0, 12)))
    return keys


class Refusable(str):
    """A key the case means to be refused where it stands (an operator on a
    stack of one entry): the rest of the case goes on after it."""


def digits_of(text):
    return list(text)


def decimal_text(rng, lo, hi, places=2):
    """A decimal from lo to hi with a nonzero last place (never a whole
    number: an angle that is one would land on the edges of tan and csc)."""
    whole = rng.randint(lo, hi)
    frac = str(rng.randint(1, 10 ** places - 1)).rjust(places, "0").rstrip("0") or "5"
    return "%d.%s" % (whole, frac)


def signed(keys, negative):
    return keys + ["(−)"] if negative else keys


def domain_number(rng, key):
    """Keys typed for a number the one-operand key has a real value of, well
    clear of the edges the engine's own tests take (tan at 90, a factorial
    past 1500)."""
    if key == "x!":
        return digits_of(str(rng.randint(0, 20)) if rng.random() < 0.6 else decimal_text(rng, 0, 9, 1))
    if key in ("log", "ln"):
        return digits_of(rng.choice(["1", "10", "1000", "0.01", decimal_text(rng, 0, 999)]))
    if key == "eˣ":
        return signed(digits_of(decimal_text(rng, 0, 30)), rng.random() < 0.4)
    if key in ("|x|", "tan⁻¹", "sinh⁻¹"):
        return signed(digits_of(decimal_text(rng, 0, 500)), rng.random() < 0.5)
    if key in ("sin", "cos", "tan", "csc", "sec"):
        return signed(digits_of(decimal_text(rng, 0, 700)), rng.random() < 0.3)
    if key in ("sinh", "cosh", "tanh"):
        return signed(digits_of(decimal_text(rng, 0, 9)), rng.random() < 0.4)
    if key in ("sin⁻¹", "cos⁻¹", "tanh⁻¹"):
        return signed(digits_of("0." + str(rng.randint(1, 99)).rjust(2, "0")), rng.random() < 0.4)
    if key in ("csc⁻¹", "sec⁻¹", "cosh⁻¹"):
        return signed(digits_of(decimal_text(rng, 1, 999)), key != "cosh⁻¹" and rng.random() < 0.4)
    if key == "1/x":
        return digits_of(decimal_text(rng, 0, 99))
    if key == "10ˣ":
        return signed(digits_of(decimal_text(rng, 0, 30, 1)), rng.random() < 0.4)
    return typed_number(rng, False)  # x², √ of a number typed


def domain_pair(rng, key):
    """The two operands typed for a key of two operands, as keys."""
    if key in ("nCr", "nPr"):
        # Whole n >= k >= 0, at an edge (k = 0 or k = n) a third of the time.
        n = rng.randint(0, 25)
        k = rng.choice([0, n]) if rng.random() < 0.35 else rng.randint(0, n)
        return digits_of(str(n)), digits_of(str(k))
    if key in ("gcd", "lcm"):
        return digits_of(str(rng.randint(1, 9999))), digits_of(str(rng.randint(1, 9999)))
    if key == "ʸ√x":
        y = rng.randint(2, 5)
        x = digits_of(rng.choice([str(rng.randint(1, 9) ** y), decimal_text(rng, 0, 999)]))
        return signed(x, y % 2 == 1 and rng.random() < 0.4), digits_of(str(y))
    # ∆%, ran#: signed decimals, the first (∆%'s old value) never 0.
    return (signed(digits_of(decimal_text(rng, 1, 500)), rng.random() < 0.3),
            signed(digits_of(decimal_text(rng, 0, 500)), rng.random() < 0.3))


class Pad:
    """The keys of the model one pad has, from its labels."""

    def __init__(self, labels):
        self.keys = {calculator_pads.key_of(label) for label in labels}

    def has(self, key):
        return key in self.keys

    def unaries(self):
        return [k for k in ("x²", "1/x", "√", "10ˣ") if k in self.keys]

    def functions(self):
        """The one- and two-operand keys the generator places as segments."""
        return [k for k in ONE_OPERAND + TWO_OPERANDS
                if k in self.keys and k not in ("x²", "1/x", "√", "10ˣ", "ran#")]


def wanted_functions(pad, wanted, rng, chance):
    """The function keys a case places: those still wanted, and each other
    one of the pad now and then."""
    keys = [k for k in pad.functions() if k in wanted or rng.random() < chance]
    rng.shuffle(keys)
    return keys


def operator_pending(keys, end):
    """Whether an operator typed since the last "=" before `end` waits for
    its operand there."""
    start = max((i for i, k in enumerate(keys[:end]) if k == "="), default=-1) + 1
    return any(k in PRIORITY for k in keys[start:end])


def opening_bracket(keys):
    """The place of the "(" that the last key, a ")", closes."""
    depth = 0
    for i in range(len(keys) - 1, -1, -1):
        depth += {")": 1, "(": -1}.get(keys[i], 0)
        if depth == 0:
            return i
    return 0


def standard_case(rng, pad, wanted):
    """A run of operands and operators with the keys around them, and its
    branches. `pad` holds the keys of the page's pad; `wanted` the keys of
    it no case has drawn yet, which this one draws where it can."""
    keys, branches = [], set()
    unaries = pad.unaries()
    has_pi = pad.has("π")
    functions = wanted_functions(pad, wanted, rng, 0.04)
    wanted_unaries = [k for k in unaries if k in wanted]
    memory_used = rng.random() < 0.15 or bool(wanted & {"MR", "M+"})
    if memory_used:
        keys += ["MC"]
        keys += typed_number(rng, False) + ["M+"]
        branches.add("memory keys")
        keys += ["="]
    for calculation in range(rng.randint(1, 3)):
        if calculation and pad.has("AC") and ("AC" in wanted or rng.random() < 0.15):
            # AC between two calculations: everything but the memory goes.
            keys.append("AC")
            branches.add("AC in the middle")
        depth = 0
        expect_operand = True
        steps = rng.randint(1, 4)
        while True:
            if expect_operand:
                r = rng.random()
                if r < 0.12 and steps > 1:
                    keys.append("(")
                    depth += 1
                    branches.add("brackets")
                    continue
                after_operator = bool(keys) and keys[-1] in PRIORITY
                if functions and rng.random() < (0.6 if wanted & set(functions) else 0.3):
                    # A function key on a number of its domain, or a key of
                    # two operands between its two: an operand of its own
                    # (the latter binds tighter than any operator).
                    key = functions.pop()
                    if key in TWO_OPERANDS:
                        a, b = domain_pair(rng, key)
                        keys += a + [key] + b
                        branches.add("key of two operands")
                        if key in ("nCr", "nPr") and (b == ["0"] or a == b):
                            branches.add("nCr or nPr at an edge")
                    else:
                        keys += domain_number(rng, key) + [key]
                        branches.add("function key")
                    expect_operand = False
                    continue
                if pad.has("mod") and ("mod" in wanted or rng.random() < 0.15):
                    # A remainder of two whole numbers, bracketed so that
                    # the operands around it stay as they are.
                    right = str(rng.choice([0, 0, rng.randint(1, 9), rng.randint(1, 60)]))
                    keys += ["("] + list(str(rng.randint(0, 999))) + ["mod"]
                    if rng.random() < 0.3:
                        keys.append("(−)")
                    keys += list(right) + [")"]
                    branches.add("mod by zero" if right == "0" else "mod")
                elif pad.has("const") and ("const" in wanted or rng.random() < 0.05):
                    keys.append(constant_key(rng))
                    branches.add("constant")
                elif has_pi and (r < 0.2 or "π" in wanted):
                    keys.append("π")
                    branches.add("π")
                elif memory_used and (r < 0.26 or "MR" in wanted):
                    wanted.discard("MR")
                    keys.append("MR")
                    if after_operator:
                        branches.add("MR as the second operand")
                    if rng.random() < 0.3:
                        keys += typed_number(rng, False)
                elif after_operator and r < 0.33 and unaries:
                    keys.append(rng.choice(unaries))
                    branches.add("one-operand key right after an operator")
                else:
                    if (after_operator or keys[-1:] == ["("]) and rng.random() < 0.12:
                        keys.append("(−)")
                        branches.add("(−) where a number is awaited")
                    use_exponent = rng.random() < 0.35
                    keys += typed_number(rng, use_exponent, branches)
                    if use_exponent and after_operator:
                        branches.add("exponent as second operand")
                    if pad.has("DEL") and ("DEL" in wanted or rng.random() < 0.1):
                        # DEL: an exponent's last character (a digit typed
                        # next goes on the exponent), else the number shown
                        # becomes 0 (then perhaps another is typed).
                        keys.append("DEL")
                        if use_exponent:
                            branches.add("DEL in an exponent")
                            keys += list(str(rng.randint(0, 9)))
                        else:
                            branches.add("DEL on a number typed")
                            if rng.random() < 0.6:
                                keys += typed_number(rng, False)
                if (rng.random() < 0.3 or wanted_unaries) and unaries and keys[-1] not in unaries:
                    if any(k in PRIORITY for k in keys):
                        branches.add("one-operand key under a pending operator")
                    keys.append(wanted_unaries.pop() if wanted_unaries else rng.choice(unaries))
                    if pad.has("DEL") and rng.random() < 0.15:
                        # DEL on a one-operand key's value: 0 in its place.
                        keys.append("DEL")
                        branches.add("DEL after a one-operand key")
                    if rng.random() < 0.3:
                        keys += typed_number(rng, rng.random() < 0.3)
                        branches.add("digit after a one-operand key")
                if rng.random() < 0.1 and keys[-1] not in ("e", "E", "-", "DEL") and not keys[-1] in unaries:
                    keys.append("(−)")
                    branches.add("(−)")
                if (rng.random() < 0.12 or "%" in wanted) and keys[-1] not in unaries + ["MR", "π", "(−)", "DEL"]:
                    # A percent of the number shown: of the number before a
                    # pending + or -, else of 100.
                    branches.add("percent of a sum" if any(k in ("+", "-") for k in keys[-6:]) else "percent")
                    keys.append("%")
                if rng.random() < 0.14 or "M−" in wanted:
                    # A memory key on the number shown, a number with its
                    # exponent being typed included; often a digit next.
                    key = "M−" if "M−" in wanted else rng.choice(["M+", "M−"])
                    wanted.discard("M−")
                    if "e" in keys[-4:] or "E" in keys[-4:]:
                        branches.add("M+ or M− on a number with its exponent")
                    if any(k in PRIORITY for k in keys):
                        branches.add("memory key inside a calculation")
                    if key == "M−":
                        branches.add("M−")
                    keys.append(key)
                    memory_used = True
                    branches.add("memory keys")
                    if "MC" in wanted or rng.random() < 0.3:
                        # MC changes the memory only: the digit after it
                        # still starts a number of its own.
                        keys.append("MC")
                        branches.add("MC after M+ or M−")
                    if rng.random() < 0.4:
                        keys += typed_number(rng, rng.random() < 0.3)
                        branches.add("digit after M+ or M−")
                # Over a function's value inside a calculation more often:
                # the value's place is the operand's there.
                value_key_odds = 0.3 if keys[-1] in unaries and operator_pending(keys, len(keys)) else 0.06
                if rng.random() < value_key_odds and (has_pi or memory_used) and keys[-1] not in ("π", "MR"):
                    # A value key over a number typed or a one-operand key's value.
                    # Inside a calculation, π where the pad has it: it takes
                    # that number's place as the operand.
                    inside = operator_pending(keys, len(keys))
                    over = (" over a number typed in a calculation" if inside and keys[-1].isdigit() and has_pi
                            else " over a function's value in a calculation" if inside and keys[-1] in unaries
                            else " over the number shown")
                    key = "π" if has_pi and (inside or not memory_used or rng.random() < 0.5) else "MR"
                    keys.append(key)
                    branches.add(key + over)
                expect_operand = False
                continue
            steps -= 1
            if depth and rng.random() < 0.5:
                keys.append(")")
                depth -= 1
                if rng.random() < 0.3:
                    # A number typed after the bracket takes its place (DEL
                    # first puts 0 there).
                    if pad.has("DEL") and rng.random() < 0.4:
                        keys.append("DEL")
                    keys += typed_number(rng, False)
                    branches.add("number after a closed bracket")
                else:
                    inside = operator_pending(keys, opening_bracket(keys))
                    if rng.random() < (0.5 if inside else 0.15) and (has_pi or memory_used):
                        key = "π" if has_pi and (inside or not memory_used or rng.random() < 0.5) else "MR"
                        keys.append(key)
                        branches.add(key + (" over a closed bracket in a calculation" if inside
                                            else " over the number shown"))
                continue
            if steps <= 0:
                break
            op = rng.choice(list(PRIORITY))
            if op == "^":
                op = rng.choice(["^", "*"]) if pad.has("^") else "*"
            if rng.random() < 0.08 and not depth and keys[-1] not in PRIORITY and keys[-1] != "(":
                # An operator always follows: what "=" would do right after
                # the switch is left to the switch's own test.
                keys.append(SWITCH)
                branches.add("mode switch in the middle")
            elif rng.random() < 0.1 and keys[-1] != "(":
                keys.append(rng.choice([o for o in PRIORITY if o != "^" or pad.has("^")]))
                branches.add("operator replaced")
            if op == "/" and rng.random() < 0.2:
                keys += ["/", "0"]
                branches.add("keys after an error")
                expect_operand = False
                continue
            keys.append(op)
            expect_operand = True
        keys += [")"] * depth
        if keys[-1] in unaries:
            branches.add("= after a one-operand key")
        if pad.has("^") and rng.random() < 0.15:
            # A power, and "=" again: each repeats the power on the result.
            keys += ["^"] + list(str(rng.randint(2, 3))) + ["="]
            branches.add("= repeated after a power")
        keys.append("=")
        if rng.random() < 0.25:
            keys += ["="] * rng.randint(1, 2)
            branches.add("= repeated")
        if rng.random() < 0.25:
            keys += [rng.choice(["+", "-", "*"])] + typed_number(rng) + ["="]
            branches.add("operator after a result")
        if rng.random() < 0.12 and unaries and "1/x" in unaries:
            keys += ["0", "1/x"]
            branches.add("refused one-operand key")
            if rng.random() < 0.5:
                keys += ["="]
    # Keys whose value is left open, last: what follows them could only be
    # checked as some number.
    if pad.has("ran#") and ("ran#" in wanted or rng.random() < 0.05):
        a, b = domain_pair(rng, "ran#")
        keys += a + ["ran#"] + b + ["="]
        branches.add("ran#")
    elif pad.has("Rand") and ("Rand" in wanted or rng.random() < 0.05):
        keys.append("Rand")
        branches.add("Rand")
    return keys, branches


def rpn_case(rng, pad, wanted):
    """Keys for RPN input; the model follows along, so that every operator
    finds its two operands and no value leaves the range the page shows.
    `pad` and `wanted` as for standard_case."""
    keys, branches = [], set()
    model = Rpn()
    unaries = pad.unaries()
    has_pi = pad.has("π")
    functions = wanted_functions(pad, wanted, rng, 0.05)
    wanted_unaries = [k for k in unaries if k in wanted]

    def fits(candidate):
        trial = copy.deepcopy(model)
        if any(trial.key(k) != "ok" for k in candidate):
            return False
        return all(isinstance(v, Unknown) or v == 0 or mpf(10) ** -200 < abs(real(v)) < mpf(10) ** 200
                   for v in trial.stack + [trial.memory_value()])

    def add(*more):
        for k in more:
            keys.append(k)
            model.key(k)
            wanted.discard(k)  # drawn: no longer pressed on every turn

    if rng.random() < 0.2:
        add("MC")
    if rng.random() < 0.1:
        # A key on the line a clear leaves (it shows 0).
        key = rng.choice(["ENTER", "x²", "%", "DROP", "M+", "π" if has_pi else "ENTER"])
        add(key)
        branches.add("key on the cleared line")
    ones = [o for o in ("+", "-", "*", "/") if o in wanted] or ["+", "-", "*", "/"]
    if rng.random() < 0.4 or len(ones) < 4:
        # An operator of two operands on the one entry a number typed makes:
        # refused alike for each, the line stays, and digits go on it.
        op = rng.choice(ones)
        add(*typed_number(rng, False))
        if fits([op]) is False and len(model.stack) == 0:
            keys.append(Refusable(op))
            model.key(op)
            branches.add("operator on one entry " + op)
            if rng.random() < 0.5:
                add(*list(str(rng.randint(0, 9))))
                branches.add("digits after a refused operator")
    if rng.random() < 0.15 or "(−)" in wanted:
        # A sign typed before the digits.
        add("(−)", *typed_number(rng, False))
        branches.add("sign first")
    def often(key, chance):
        """Whether to draw a key of the pad now: often while it is wanted."""
        return pad.has(key) and rng.random() < (0.5 if key in wanted else chance)

    for _ in range(rng.randint(2, 6)):
        r = rng.random()
        depth = len(model.stack) + (model.line is not None)
        extra = rng.random()
        if functions and rng.random() < (0.6 if wanted & set(functions) else 0.25):
            key = functions.pop()
            if key in TWO_OPERANDS:
                a, b = domain_pair(rng, key)
                segment = a + ["ENTER"] + b + [key]
                branches.add("key of two operands")
            else:
                segment = domain_number(rng, key) + [key]
                branches.add("function key")
            if fits(segment):
                add(*segment)
            continue
        if often("DEL", 0.15):
            # DEL on the line: in a number, down to nothing (the line is 0),
            # or down to a sign alone (0 too, never the minus operator).
            number = typed_number(rng, False)
            kind = rng.choice(["in a number", "to an empty line", "to a sign-only line", "(−) DEL"])
            if kind == "in a number":
                add(*number, "DEL")
            elif kind == "to an empty line":
                add(*number, *["DEL"] * len(number))
            elif kind == "to a sign-only line":
                add(*number, "(−)", *["DEL"] * len(number))
            else:
                add("(−)", "DEL")
            branches.add("DEL " + kind)
            continue
        if often("AC", 0.05):
            add("AC")
            branches.add("AC in the middle")
            continue
        if depth >= 2 and often("ROLL", 0.2):
            # The count typed as an entry of its own (a line typed is
            # entered first), rolling one of the entries below it.
            prefix = ["ENTER"] if model.typed and model.line is not None else []
            trial = copy.deepcopy(model)
            for k in prefix + ["1"]:
                trial.key(k)
            below = len(trial.stack) + (trial.line is not None) - 1
            segment = prefix + list(str(rng.randint(2, below) if below >= 2 else 1)) + ["ROLL"]
            if fits(segment):
                add(*segment)
                branches.add("ROLL")
            continue
        stack_keys = [k for k in ("DROP", "SWAP", "%", "M+", "M−", "Rand")
                      if pad.has(k) and (k not in ("DROP", "SWAP") or depth >= 2)]
        forced = sorted(wanted & set(stack_keys))
        if depth >= 1 and (extra < 0.3 or forced):
            # The stack's own keys, the percent and the memory keys.
            choice = rng.choice(forced or stack_keys + [k for k in ("M+", "DROP", "SWAP") if k in stack_keys])
            if choice == "SWAP" and depth >= 2 and fits(["SWAP"]):
                add("SWAP")
                branches.add("SWAP")
            elif choice == "DROP" and depth >= 2:
                add("DROP")
                branches.add("DROP")
            elif choice == "%" and fits(["%"]):
                add("%")
                branches.add("percent")
            elif choice in ("M+", "M−") and fits([choice]):
                typed = model.typed and model.line is not None
                add(choice)
                branches.add("memory keys")
                branches.add("M+ or M− on a number typed" if typed else "M+ or M− on the stack's top")
                if often("MC", 0.3):
                    # The memory only: a number typed next still takes the
                    # top's place.
                    add("MC")
                    branches.add("MC after M+ or M−")
                after = rng.random()
                if after < 0.35 and fits(["MR"]):
                    add("MR")
                    branches.add("MR after M+ or M−")
                elif after < 0.6:
                    add(*typed_number(rng, False))
                    branches.add("number after M+ or M−")
            elif choice == "Rand":
                # A number from 0 to 1, taken away again: what it covers
                # and what comes after it show as before.
                add("Rand", "DROP")
                branches.add("Rand")
            continue
        if depth >= 2 and r < 0.35:
            op = rng.choice([o for o in PRIORITY if o != "^" or pad.has("^")])
            add(op if fits([op]) else "+")
            branches.add("binary operator")
            continue
        if depth >= 1 and (r < 0.5 or wanted_unaries) and unaries:
            key = wanted_unaries.pop() if wanted_unaries else rng.choice(unaries)
            if fits([key]):
                add(key)
                branches.add("one-operand key")
            continue
        number = typed_number(rng, rng.random() < 0.3)
        if "e" in number or "E" in number:
            branches.add("exponent")
        if keys and keys[-1] in ("ENTER", "MR"):
            branches.add("number after ENTER")
        if keys and keys[-1] == "π":
            branches.add("number after π")
        add(*number)
        if rng.random() < 0.15:
            add("(−)")
            branches.add("(−)")
        value_key = rng.random()
        if pad.has("const") and (value_key < 0.05 or "const" in wanted):
            add(constant_key(rng))
            branches.add("constant")
        elif has_pi and (value_key < 0.3 or "π" in wanted):
            add("π")
            branches.add("value key over a typed number")
            if rng.random() < 0.6:
                # A number typed after π goes above it.
                add(*typed_number(rng, False), "ENTER")
                branches.add("number after π")
        elif value_key < 0.4:
            add("MR")
            branches.add("value key over a typed number")
            branches.add("memory keys")
        else:
            add("ENTER")
    while len(model.stack) + (model.line is not None) >= 2:
        op = rng.choice([o for o in PRIORITY if o != "^" or pad.has("^")])
        add(op if fits([op]) else "+")
        branches.add("binary operator")
    if rng.random() < 0.2:
        add("0", "ENTER", "0", "/")
        branches.add("refused key")
    if model.stack and pad.has("1/x") and rng.random() < 0.15:
        add("0", "1/x")
        branches.add("refused key")
    if pad.has("ran#") and ("ran#" in wanted or rng.random() < 0.05):
        # Some number between the two, taken away again.
        a, b = domain_pair(rng, "ran#")
        add(*a, "ENTER", *b, "ran#", "DROP")
        branches.add("ran#")
    return keys, branches


def string_case(rng, keys_of_page, has_pi):
    """An expression typed on the line and Return, and its branches."""
    branches = set()
    powers = "^" in keys_of_page

    def operand(depth, after):
        keys = []
        if rng.random() < 0.2:
            keys.append("-")
            branches.add("sign at the start" if after in (None, "(") else "sign after an operator")
        r = rng.random()
        if has_pi and rng.random() < 0.12:
            # A remainder of two whole numbers, in brackets, typed as the
            # window delivers " mod ".
            right = str(rng.choice([0, 0, rng.randint(1, 9), rng.randint(1, 60)]))
            keys += ["("] + list(str(rng.randint(0, 999))) + ["\u2423", "m", "o", "d", "\u2423"]
            if rng.random() < 0.5:
                keys.append("-")
                branches.add("sign after mod")
            keys += list(right) + [")"]
            branches.add("mod by zero" if right == "0" else "mod")
        elif has_pi and rng.random() < 0.06:
            keys.append(constant_key(rng))
            branches.add("constant")
        elif r < 0.15 and depth < 2:
            branches.add("brackets")
            keys += ["("] + expression(depth + 1, "(") + [")"]
        elif r < 0.25 and has_pi:
            keys.append("π")
            branches.add("π")
        else:
            exponent = rng.random() < 0.3
            number = typed_number(rng, exponent)
            if exponent and after not in (None, "("):
                branches.add("exponent as second operand")
            if exponent and "-" in number:
                branches.add("negative exponent")
            keys += number
        if powers and rng.random() < 0.2:
            # A whole exponent, sometimes signed: the power stays real.
            keys.append("^")
            branches.add("power")
            if rng.random() < 0.4:
                keys.append("-")
                branches.add("sign after ^")
            keys += list(str(rng.randint(0, 3)))
        return keys

    def expression(depth, after):
        keys = operand(depth, after)
        for _ in range(rng.randint(0, 3 - depth)):
            op = rng.choice("+-*/")
            if op == "/" and rng.random() < 0.2:
                keys += ["/", "0"]
                branches.add("division by zero")
                continue
            keys.append(op)
            keys += operand(depth, op)
        return keys

    keys = expression(0, None) + ["="]
    if rng.random() < 0.5:
        # After the result: a new line (a digit first, or another key that
        # starts an operand), or the line worked out goes on after an
        # operator. Ans only after a value: after a failure it is the value
        # before, which the case does not know.
        first = StringLine()
        for k in keys:
            first.key(k)
        starters = ["digit", "bracket"] + (["Ans", "π", "constant"] if has_pi else [])
        if first.answer is None and "Ans" in starters:
            starters.remove("Ans")
        r = rng.random()
        if r < 0.3:
            keys += [rng.choice("+-*")] + typed_number(rng, False) + ["="]
            branches.add("result going on by an operator")
        else:
            start = rng.choice(starters)
            if start == "digit":
                keys += typed_number(rng, False)
            elif start == "bracket":
                keys += ["("] + typed_number(rng, False) + [rng.choice("+-*")] + typed_number(rng, False) + [")"]
            elif start == "constant":
                keys.append(constant_key(rng))
            else:
                keys.append(start)
            keys += [rng.choice("+-*")] + typed_number(rng, False) + ["="]
            branches.add({"digit": "new line after a result"}.get(start, "new line by %s after a result" % start))
    return keys, branches


def well_inside(mode, keys, branches):
    """Whether a case keeps every value well inside the range the engine
    holds (no overflow, no underflow to 0, whose edges the rules leave to
    the engine), and is refused only where it means to be: at its end, or
    at a key it marks Refusable."""
    model = Standard(None) if mode == "STD" else StringLine() if mode == "STR" else Rpn()
    small, large = mpf(10) ** -300, mpf(10) ** 300
    for n, k in enumerate(keys):
        try:
            status = model.key(k)
        except IndexError:
            return False  # ")" right after an operator: left to the engine's own tests
        if status == "range" or (status == "refused" and n < len(keys) - 2 and not isinstance(k, Refusable)):
            return False
        if any(v is not None and not isinstance(v, Unknown) and v != 0 and not small < abs(real(v)) < large
               for v in model.values()):
            return False
    return True


def rendered(rng, keys, mode, labels, pending):
    """The case's words for the model's keys on a pad with these labels: a
    key typed or its pad key tapped (a key still pending tapped), a
    constant as the list's key, its group and its row; and the branches of
    how "=" or ENTER was given."""
    words, branches = [], set()
    for k in keys:
        if k.startswith("CONST:"):
            words += ["const", CONSTANT_GROUP, k[len("CONST:"):]]
            continue
        if k == SWITCH or mode == "STR" and k != "=":
            words.append(k)
            continue
        word = calculator_pads.render(rng, k, mode, labels, want_tapped=k in pending)
        pending.discard(k)
        words.append(word)
        if k in ("=", "ENTER"):
            branches.add({"ENTER": "= as Return", "=": "= typed"}.get(word, "= tapped"))
    return words, branches


CANDIDATES = 3  # cases drawn for each one kept


def one_case(rng, page, mode, labels, wanted):
    """One case of the page and input mode that keeps well inside the
    engine's range: (the model's keys, its branches)."""
    while True:
        if mode == "STR":
            unaries, has_pi = PAGES[(page, mode)]
            keys, branches = string_case(rng, list(unaries), has_pi)
        else:
            keys, branches = {"STD": standard_case, "RPN": rpn_case}[mode](rng, Pad(labels), set(wanted))
        # The memory outlives a case: one that uses it starts with MC.
        if mode != "STR" and any(k in ("MR", "M+", "M−") for k in keys) and keys[:1] != ["MC"]:
            keys = ["MC"] + keys
        if keys and well_inside(mode, keys, branches):
            return keys, branches


def generate(seed, count, folder=None):
    """COUNT cases from the seed; the pads' labels from FOLDER (else the
    labels the pads showed when the model was written)."""
    rng = random.Random(seed)
    pads = calculator_pads.pads_from(folder)
    unknown = calculator_pads.unknown_labels(pads)
    if unknown:
        raise SystemExit("pad keys the model neither draws nor leaves out: %s" % unknown)
    combos = sorted(PAGES)
    # Per pad, the keys no case has tapped yet: each case taps a few of them.
    pending = {c: [calculator_pads.key_of(label) for label in calculator_pads.modelled(pads.get(c, []))]
               for c in combos}
    covered = set()  # (mode, branch) some case has drawn
    cases = []
    for n in range(count):
        page, mode = combos[n % len(combos)]
        labels = pads.get((page, mode), calculator_pads.FALLBACK.get((page, mode), []))
        wanted = set(pending[(page, mode)][:6])
        # Of a few cases drawn, the one that reaches the most kinds of
        # sequence no case before reached: a small sample still reaches
        # every branch.
        best = None
        for _ in range(CANDIDATES):
            keys, branches = one_case(rng, page, mode, labels, wanted)
            words, ways = rendered(rng, keys, mode, labels, set(wanted))
            new = len({(mode, b) for b in branches | ways} - covered)
            if best is None or new > best[0]:
                best = (new, branches | ways, words)
        _, branches, words = best
        covered |= {(mode, b) for b in branches}
        drawn = {calculator_pads.key_of(calculator_pads.word_label(w)) for w in words
                 if calculator_pads.word_label(w) is not None}
        pending[(page, mode)] = [k for k in pending[(page, mode)] if k not in drawn]
        cases.append((page, mode, sorted(branches), words))
    cases.sort(key=lambda c: (c[0], c[1]))
    return ["%s %s\t%s\t%s" % (page, mode, ",".join(branches), " ".join(words))
            for page, mode, branches, words in cases]


# ---------------------------------------------------------------- check

def expected(mode, keys):
    """The standard display's value or "error"; RPN: the stack, top last,
    and the line being typed as it shows (None when no line shows)."""
    if mode == "STR":
        model = StringLine()
        for k in keys:
            model.key(k)
        return model.shown
    if mode == "STD":
        model = Standard(None)
        for k in keys:
            model.key(k)
        if model.exponent is not None and model.shown is not Standard.ERROR:
            model.end_number()
            return model.vals[-1]
        return model.shown
    model = Rpn()
    for k in keys:
        model.key(k)
    # A line typed and not entered shows as the bottom row, as typed.
    line = model.line if model.line is not None else None
    return list(model.stack) + ([number_text_value(model.line)] if line is not None else []), line


STEP = " \u2016 "  # parts the display after each key in a case's SHOWN


def model_ends(words):
    """For each key of the model, the index of the last word of KEYS that
    makes it (a constant is three words: the list's key, its group, its row)."""
    ends, n = [], 0
    while n < len(words):
        n += 3 if words[n] == "const" and n + 2 < len(words) else 1
        ends.append(n - 1)
    return ends


def shown_value(text):
    """A shown number as a value with the place of its last digit, or None."""
    t = text.strip().replace(",", "").replace("\u2212", "-")
    if t.endswith("E") or t.endswith("E-"):
        t += "0"  # an exponent being typed, no digit of it yet
    if "E" in t:
        mantissa, exponent = t.split("E")
    else:
        mantissa, exponent = t, "0"
    try:
        value = mpf(mantissa) * mpf(10) ** int(exponent)
    except (ValueError, TypeError):
        return None
    decimals = len(mantissa.split(".")[1]) if "." in mantissa else 0
    return value, mpf(10) ** (int(exponent) - decimals)


def agrees(text, value):
    """Every digit shown is the value's, rounded at the last digit shown."""
    if isinstance(value, str) and value == Standard.ERROR:
        return shown_value(text) is None
    read = shown_value(text)
    if read is None:
        return False
    shown, place = read
    if isinstance(value, Unknown):
        # Some number (between its bounds, where it has them).
        slack = place * mpf("0.5000001")
        return value.lo is None or real(value.lo) - slack <= shown <= real(value.hi) + slack
    value = real(value)
    # Half a unit of the last digit shown, and the engine's own rounding
    # of results far below the digits shown.
    return abs(shown - value) <= place * mpf("0.5000001") + abs(value) * mpf(10) ** -30


def judge(mode, keys, shown):
    """Whether what the page shows after `keys` agrees with the model, and
    the model's value as a disagreement line writes it."""
    want = expected(mode, keys)
    if mode in ("STD", "STR"):
        text = want if isinstance(want, str) else mpmath.nstr(real(want), 25)
        return agrees(shown, want), text
    want, line = want
    rows = [r for r in shown.split(" | ") if r]
    rows = [r.split(": ", 1)[1] if ": " in r else r for r in rows]
    ok = len(rows) == len(want) and all(agrees(r, w) for r, w in zip(rows, want))
    # The line shows what was typed, digit for digit ("-3", never "-03"),
    # but for the marks that group it; a line longer than the display is
    # rounded to fit.
    if ok and line is not None and sum(c.isdigit() for c in line) <= 20:
        ok = rows[-1].replace(",", "").replace("\u2212", "-") == line
    text = " | ".join(repr(w) if isinstance(w, Unknown) else mpmath.nstr(real(w), 25) for w in want)
    return ok, text + ("" if line is None else " (line %s)" % line)


def check(lines, folder=None):
    """The report on the driver's lines; with FOLDER (the pads' labels) also
    a branch per key of each pad, which some case must have tapped."""
    counts = {}
    for mode in BRANCHES:
        for branch in BRANCHES[mode]:
            counts[mode + ": " + branch] = 0
    for combo in PAGES:
        counts["%s %s" % combo] = 0
    pads = calculator_pads.pads_from(folder) if folder else {}
    for (page, mode), labels in pads.items():
        for label in calculator_pads.modelled(labels) if mode != "STR" else []:
            counts["%s %s: key %s" % (page, mode, label)] = 0
    checked = disagreed = 0
    for line in lines:
        if not line.strip():
            continue
        head, branches, keys, shown = line.rstrip("\n").split("\t")
        page, mode = head.split()
        checked += 1
        counts[head] += 1
        for b in filter(None, branches.split(",")):
            counts[mode + ": " + b] += 1
        words = keys.split()
        for w in words:
            label = calculator_pads.word_label(w)
            name = "%s: key %s" % (head, label)
            if label is not None and name in counts:
                counts[name] += 1
        model = model_keys(words, mode)
        steps = shown.split(STEP)
        # The display after every key when the driver read it so (standard
        # and RPN input), else after the last.
        if len(steps) == len(words) and mode != "STR":
            ends = model_ends(words)
            pairs = [(model[:n + 1], steps[end]) for n, end in enumerate(ends)]
        else:
            pairs = [(model, steps[-1])]
        for prefix, text in pairs:
            ok, want_text = judge(mode, prefix, text)
            if not ok:
                disagreed += 1
                print("disagree: %s [%s] after %d keys shown %r, model %s" % (head, keys, len(prefix), text, want_text))
                break
    return 0 if checker_report.close(counts, sorted(counts), checked, disagreed) else 1


def main():
    if len(sys.argv) >= 4 and sys.argv[1] == "generate":
        for line in generate(int(sys.argv[2]), int(sys.argv[3]), sys.argv[4] if len(sys.argv) > 4 else None):
            print(line)
        return 0
    if len(sys.argv) >= 2 and sys.argv[1] == "check":
        return check(sys.stdin.readlines(), sys.argv[2] if len(sys.argv) > 2 else None)
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main())
