#!/usr/bin/python3
"""Checks the engine's results against Python's mpmath.

Reads lines "id<TAB>angle<TAB>expression<TAB>engine result<TAB>function-of-x
result<TAB>engine text" (from the expression generator of this folder) on
standard input. The expression is a
call tree of the helpers below (ADD(N('1.5'), SIN(PI)) ...); the engine result
is "E<code>" for an error or "<real>|<imaginary>" in decimal. Each expression
is evaluated at 40 digits; where it moves when evaluated again at 110 digits
(or has a value at one precision and none at the other) it is ill-conditioned
and is not compared. Prints one line per
disagreement and a summary line "checked N compared C skipped S disagreed D function-of-x
disagreed F"; exits 1 when any disagreed. The engine's result is compared to
the 30 digits a page shows at the most (1e-29 relative). The function-of-x
evaluator works in doubles: its result is compared where doubles can hold the
value, to a few units of a double's last place over the largest intermediate
value, plus what its 12-decimal rounding of sine, cosine, tangent and
logarithms can move the value by (found by moving each of their values by
half a unit of the 12th decimal). A seventh field names the branch of the grammar a line
reaches: the summary gives each branch's compared and skipped lines.

The helpers follow the engine's documented conventions, not its code:
angles in degrees or grads for circular arguments and inverse results,
complex ones too (both parts in the mode's unit), n! = gamma(n + 1), mod
on whole numbers only with the floored remainder, x% = x/100, a exp b =
a*10^b, a root b = b^(1/a), a negative real base raised to a fraction p/q
with q odd (q <= 1000) is the real root, powers beyond the double range and
values beyond 1e4800 are errors, branch cuts are taken from above.

A line whose angle field is "W<radix>:<word size>" holds a whole-number
expression in radix 2, 8 or 16; its exact value, cut to the word size, must be
the word the engine shows.
"""
import sys
from fractions import Fraction

import mpmath
from mpmath import mp, mpf, mpc


class NoValue(Exception):
    """The mathematics has no value here: the engine must give an error."""


class Doubtful(Exception):
    """Too close to a pole, a range limit or a rounding edge to judge."""


STATE = {"angle": "R", "scale": mpf(0), "mask": (1 << 64) - 1, "double_fragile": False, "trace": [], "shift": 0,
         "shift_at": 0, "rounded": 0}
RANGE = mpf(10) ** 4800
DOUBLE_MAX = mpf("1.7976931348623157e308")
LOG_DOUBLE_MAX = mpmath.log(DOUBLE_MAX)
LOG_RANGE = mpmath.log(RANGE)


def note(v):
    """Records the size of an intermediate value and checks the range."""
    if isinstance(v, int):
        return word_note(v)
    a = abs(v)
    if not mpmath.isfinite(a):
        raise NoValue()
    STATE["trace"].append(v)
    if a > RANGE or 0 < a < 1 / RANGE:
        raise Doubtful()  # beyond the kit's exponent range
    if a > STATE["scale"]:
        STATE["scale"] = a
    return v


# The engine shows at most 30 significant digits, and works to about 100:
# each shown result must be right to its last digit shown (the checker's own
# 40 digits are ten beyond).
ENGINE_RELATIVE = mpf("1e-29")
# The function-of-x evaluator works in doubles: a few units of the last
# place, over the largest intermediate value (its sine, cosine, tangent and
# logarithms round to 12 decimals: expressions with them allow what that
# rounding moves).
DOUBLE_RELATIVE = mpf(2) ** -52 * 16
ROUNDED_TO_12_DECIMALS = ("SIN(", "COS(", "TAN(", "SEC(", "CSC(", "LN(", "LG(")

# The engine reads an imaginary part below its real part by more than 320
# binary places as rounding residue (its kit holds 336 bits).
NEGLIGIBLE_IMAGINARY = mpf(2) ** -320


def checker_residue(v):
    """Whether an imaginary part is within this checker's own rounding of the
    real part: it cannot tell residue from a value there."""
    return abs(v.imag) <= abs(v.real) * mpf(10) ** (8 - mp.dps)


def is_real(v):
    """The engine's real test: an imaginary part that is 0 or negligible
    against the real part. Where the imaginary part lies within this checker's
    own rounding, whether the engine's value had one is not known: Doubtful."""
    if not isinstance(v, mpc) or v.imag == 0:
        return True
    # The engine compares binary exponents: within a factor 4 either way of
    # its threshold the answer depends on where the parts lie in their octaves.
    if abs(v.imag) <= abs(v.real) * NEGLIGIBLE_IMAGINARY / 4:
        return True
    if abs(v.imag) <= abs(v.real) * NEGLIGIBLE_IMAGINARY * 4 or checker_residue(v):
        raise Doubtful()
    return False


def is_exactly_real(v):
    """A power takes its operands whole: only a zero imaginary part is none
    (a tiny complex base such as -4.8E-2028 + 2.3E-2027 i is complex)."""
    if not isinstance(v, mpc) or v.imag == 0:
        return True
    if checker_residue(v):
        raise Doubtful()
    return False


def plainly_real(v):
    """is_real without the doubt: for judging a final value."""
    return not isinstance(v, mpc) or abs(v.imag) <= abs(v.real) * NEGLIGIBLE_IMAGINARY


def real_part(v):
    return v.real if isinstance(v, mpc) else v


def N(text):
    return note(mpf(text))


PI = mpmath.pi
E = mpmath.e
I = mpc(0, 1)


def unit():
    return {"D": mpf(180), "G": mpf(200)}.get(STATE["angle"])


def to_radians(x):
    u = unit()
    r = x if u is None else x * mp.pi / u
    if abs(r) > 1e6:
        STATE["double_fragile"] = True  # a double keeps few digits of its turns
    return r


def from_radians(x):
    u = unit()
    return x if u is None else x * u / mp.pi


def quarter_turns(x):
    """Whole quarter turns of a real angle: their count mod 4, else None."""
    q = {"D": mpf(90), "G": mpf(100)}.get(STATE["angle"], mp.pi / 2)
    t = x / q
    if abs(t) > mpf(10) ** (mp.dps - 12):
        raise Doubtful()  # a whole number of turns only at this precision
    n = mpmath.nint(t)
    if STATE["angle"] == "R":
        # pi/2 multiples are never typed exactly; near ones are doubtful.
        if abs(t - n) < mpf(10) ** (-mp.dps + 8) and n != 0:
            raise Doubtful()
        return None
    return int(n) % 4 if t == n else None


# Beyond this distance from the real line (circular functions) or the
# imaginary one (hyperbolic functions) a complex value is not judged: mpmath
# builds exact integers of e^|part| bits there, and its integer backend
# aborts the process on them.
FAR = mpf(10) ** 5


def circular(f, name):
    def apply(z):
        if not is_real(z) and abs(z.imag) > FAR:
            raise Doubtful()
        if is_real(z):
            x = real_part(z)
            q = quarter_turns(x)
            if q is not None:
                s, c = [0, 1, 0, -1][q], [1, 0, -1, 0][q]
                if name in ("tan", "sec") and c == 0:
                    raise NoValue()
                if name == "csc" and s == 0:
                    raise NoValue()
                return note(mpf({"sin": s, "cos": c, "tan": 0 if c else 0, "sec": 1 / c if c else 0,
                                 "csc": 1 / s if s else 0}[name]))
            z = to_radians(x)
        else:
            z = to_radians(z)  # both parts in the mode's unit
        return note(f(z))
    return apply


def on_a_cut(f, z, dps=None):
    """Whether f jumps across a complex z: its side is a matter of rounding
    (at dps digits, the precision z was computed to; by default the working
    one)."""
    w = f(z)
    eta = abs(z) * mpf(10) ** (12 - (dps or mp.dps))
    for step in (mpc(0, eta), mpc(0, -eta), mpc(eta, 0), mpc(-eta, 0)):
        if abs(f(z + step) - w) > mpf("1e-6") * max(1, abs(w)):
            return True
    return False


def from_above(f, z):
    """f at z; on a branch cut of the real line, the value from above."""
    if isinstance(z, mpc) and z.imag == 0:
        # A complex value on the real line (its imaginary part may be a
        # negative zero, which would take the cut from below): the engine's
        # kit has no negative zero.
        z = z.real
    if isinstance(z, mpc) and z.imag != 0:
        # An imaginary part below the working precision still picks the
        # side of a cut (acosh(-1e-125 i) is 1e-125 - i pi/2): mpmath's
        # formulas lose it unless they work with digits enough to hold it,
        # and so does the test of whether z lies on a cut within its rounding.
        gap = -int(mpmath.floor(mpmath.log10(abs(z.imag) / max(1, abs(z.real)))))
        if gap > mp.dps - 10:
            dps = mp.dps
            with mp.workdps(gap + mp.dps + 10):
                if on_a_cut(f, z, dps):
                    raise Doubtful()
                v = f(z)
            return +v
        if on_a_cut(f, z):
            raise Doubtful()
    v = f(z)
    if not isinstance(z, mpc) and isinstance(v, mpc) and v.imag != 0:
        # From above by a step far below z itself: a step of 1e-60 beside
        # -7.9e-59 would move lg's value by a hundredth.
        with mp.workdps(2 * mp.dps + 20):
            v = f(mpc(z, mpf(10) ** (-mp.dps - 20) * abs(z)))
        v = +v
    return v


def above(f):
    """f, taking a real argument on a branch cut from above (as the engine's
    kit does: it has no negative zero)."""
    return lambda z: from_above(f, z)


def reciprocal_of(f):
    """f(1/z): the reciprocal is formed first, then f from above."""
    def apply(z):
        if z == 0:
            raise NoValue()
        # The engine takes the reciprocal whole: a tiny imaginary part of it
        # still picks the side (acsc(1 - 5e-113 i) is complex).
        return from_above(f, 1 / z)
    return apply


def inverse(f):
    """An inverse circular function: its argument is taken whole (a tiny
    imaginary part of a tiny value counts), only a negligible imaginary part
    of the result is dropped, and a real result is in the angle mode."""
    def apply(z):
        w = f(z)
        if is_real(w):
            return note(from_radians(real_part(w)))
        return note(from_radians(w))
    return apply


def plain(f):
    """A square root or logarithm: the argument is taken whole, a tiny
    imaginary part of a tiny value too."""
    def apply(z):
        if isinstance(z, mpc) and z.imag == 0:
            z = z.real
        return note(f(z))
    return apply


def hyperbolic(f):
    """sinh, cosh, tanh, sech, csch: the engine reads an argument whose
    imaginary part is negligible against its real part as real."""
    def apply(z):
        if is_real(z):
            z = real_part(z)
        elif abs(z.real) > FAR:
            raise Doubtful()
        return note(f(z))
    return apply


def plain_inverse(f):
    """An inverse hyperbolic function: the engine keeps its argument's tiny
    imaginary part and drops a negligible one of the result."""
    def apply(z):
        w = f(z)
        return note(real_part(w) if is_real(w) else w)
    return apply


def nonzero(f):
    def apply(z):
        if z == 0:
            raise NoValue()
        return f(z)
    return apply


def shifted(f, reciprocal=False):
    """f, counting its calls (STATE["rounded"]); the call numbered
    STATE["shift_at"] has its value moved by STATE["shift"] (to weigh the
    function of x's 12-decimal rounding of each such value alone): the value
    itself, or for a secant or cosecant the cosine or sine it is the
    reciprocal of."""
    def apply(z):
        v = f(z)
        STATE["rounded"] += 1
        if STATE["rounded"] != STATE["shift_at"]:
            return v
        shift = STATE["shift"]
        if reciprocal:
            return note(1 / (1 / v + shift)) if v != 0 else v
        return note(v + shift)
    return apply


SIN = shifted(circular(mpmath.sin, "sin"))
COS = shifted(circular(mpmath.cos, "cos"))
TAN = shifted(circular(mpmath.tan, "tan"))
SEC = shifted(circular(mpmath.sec, "sec"), reciprocal=True)
CSC = shifted(circular(mpmath.csc, "csc"), reciprocal=True)
ASIN = inverse(above(mpmath.asin))
ACOS = inverse(above(mpmath.acos))
ATAN = inverse(above(mpmath.atan))
ASEC = inverse(reciprocal_of(mpmath.acos))
ACSC = inverse(reciprocal_of(mpmath.asin))
SINH = hyperbolic(mpmath.sinh)
COSH = hyperbolic(mpmath.cosh)
TANH = hyperbolic(mpmath.tanh)
SECH = hyperbolic(lambda z: 1 / mpmath.cosh(z))
CSCH = hyperbolic(nonzero(lambda z: 1 / mpmath.sinh(z)))
ASINH = plain_inverse(above(mpmath.asinh))
ACOSH = plain_inverse(above(mpmath.acosh))
ATANH = plain_inverse(above(lambda z: mpmath.atanh(z) if z not in (1, -1) else (_ for _ in ()).throw(NoValue())))
ASECH = plain_inverse(reciprocal_of(mpmath.acosh))
ACSCH = plain_inverse(reciprocal_of(mpmath.asinh))
SQRT = plain(above(mpmath.sqrt))
ABS = lambda z: note(abs(z))


def LN_(z):
    if z == 0:
        raise NoValue()
    return plain(above(mpmath.log))(z)


def LG_(z):
    if z == 0:
        raise NoValue()
    return plain(above(mpmath.log10))(z)


LN = shifted(LN_)
LG = shifted(LG_)


def ADD(a, b):
    return note(a + b)


def SUB(a, b):
    return note(a - b)


def NEG(a):
    return note(-a)


def MUL(a, b):
    return note(a * b)


def DIV(a, b):
    if b == 0:
        raise NoValue()
    return note(a / b)


def odd_fraction(b):
    """p for a real exponent within 1e-60 of p/q, q odd and at most 1000."""
    f = Fraction(str(mpmath.nstr(b, mp.dps, strip_zeros=False))).limit_denominator(1000)
    # The engine's own test is 1e-60; at 40 digits the working precision
    # (at 110 digits the engine's 1e-60 holds: (-28)^(1 + 1.3e-78) is real).
    tolerance = max(mpf(10) ** (5 - mp.dps), mpf("1e-60"))
    if f.denominator % 2 == 1 and abs(b - mpf(f.numerator) / f.denominator) <= tolerance * max(1, abs(b)):
        return f.numerator
    return None


def POW(a, b):
    if a == 0:
        if is_real(b) and real_part(b) == 0:
            return note(mpf(1))
        if is_real(b) and real_part(b) > 0:
            return note(mpf(0))
        if is_real(b):
            raise NoValue()
        raise Doubtful()
    # The size of the power first, from |a^b| = exp(re(b log a)): a power far
    # beyond the double range or the kit's range is judged without computing
    # its digits (a whole exponent of thousands of digits would build an
    # integer of billions of bits).
    with mp.workdps(20):
        size = mpmath.re(b * mpmath.log(a))
    if size > LOG_DOUBLE_MAX + 2 or size < -LOG_RANGE - 2:
        raise Doubtful()
    if is_exactly_real(a) and is_exactly_real(b) and real_part(a) < 0 and real_part(b) != mpmath.floor(real_part(b)):
        p = odd_fraction(real_part(b))
        if p is not None:
            v = (-1) ** (p % 2) * abs(real_part(a)) ** real_part(b)
        else:
            v = mpmath.power(mpc(real_part(a)), real_part(b))
    else:
        if isinstance(a, mpc) and a.imag != 0 and on_a_cut(mpmath.log, a):
            raise Doubtful()
        v = mpmath.power(a, b)
    if abs(v) > DOUBLE_MAX:
        raise Doubtful()  # the views' double range: an error is right, a value too
    return note(v)


def ROOT(a, b):
    # a root b: the a-th root of b.
    if a == 0:
        raise NoValue()
    return POW(b, 1 / a)


def EXP10(a, b):
    return MUL(a, POW(mpf(10), b))


def FACT(z):
    if not is_real(z):
        raise NoValue()
    x = real_part(z)
    if x > 1500:
        raise NoValue()
    if x < -mpf(10) ** (mp.dps - 15):
        raise Doubtful()  # whole or not is a matter of precision here
    if x == mpmath.floor(x) and x < 0:
        raise NoValue()
    return note(mpmath.gamma(x + 1))


def PCT(z):
    if not is_real(z):
        raise NoValue()
    return note(real_part(z) / 100)


def MOD(a, b):
    if not (is_real(a) and is_real(b)):
        raise NoValue()
    x, y = real_part(a), real_part(b)
    for v in (x, y):
        n = mpmath.nint(v)
        if v != n and abs(v - n) <= mpf("1e-15") * max(1, abs(v)):
            raise Doubtful()  # whole to the digits a double keeps
    if x != mpmath.floor(x) or y != mpmath.floor(y) or abs(x) >= 2 ** 31 or abs(y) >= 2 ** 31:
        raise NoValue()
    if y == 0:
        raise NoValue()
    return note(x - y * mpmath.floor(x / y))


def WN(text, radix):
    """A number typed in radix 2, 8 or 16: the engine keeps its word."""
    return int(text, radix) & STATE["mask"]


def word_note(v):
    # Beyond 2^63 the engine's word of a value saturates: not judged.
    if abs(v) >= 2 ** 63:
        raise Doubtful()
    return v


def word_operands(a, b):
    # The engine's and, or and xor take whole operands of the signed 64-bit
    # range; beyond 2^53 a double no longer holds every bit of them.
    if not (-2 ** 53 <= a <= 2 ** 53 and -2 ** 53 <= b <= 2 ** 53):
        raise Doubtful()


def WAND(a, b):
    word_operands(a, b)
    return word_note((a & STATE["mask"]) & (b & STATE["mask"]))


def WOR(a, b):
    word_operands(a, b)
    return word_note((a & STATE["mask"]) | (b & STATE["mask"]))


def WXOR(a, b):
    word_operands(a, b)
    return word_note((a & STATE["mask"]) ^ (b & STATE["mask"]))


def check_word(mode, expression, engine_text):
    """None when the engine shows the word of the exact value, else the
    disagreement; Doubtful when an intermediate value leaves 63 bits."""
    radix, size = (int(part) for part in mode[1:].split(":"))
    STATE["mask"] = (1 << size) - 1
    mp.dps = 40
    value = eval(expression)
    if not isinstance(value, int) or abs(value) >= 2 ** 63:
        raise Doubtful()
    expected = value & STATE["mask"]
    if engine_text.startswith("E-") or int(engine_text, radix) != expected:
        return f"word {expected:x} (hex), engine {engine_text}"
    return None


def evaluate(expression, angle, dps):
    mp.dps = dps
    STATE["angle"] = angle
    STATE["scale"] = mpf(0)
    STATE["double_fragile"] = False
    STATE["trace"] = []
    STATE["rounded"] = 0
    v = eval(expression)
    return (mpc(v) if isinstance(v, mpc) else mpc(v, 0)), STATE["scale"]


def parse_engine(text):
    if text.startswith("E"):
        return None
    re_text, im_text = text.split("|")
    mp.dps = 60
    return mpc(mpf(re_text), mpf(im_text))


def close(engine, value, scale, relative):
    tolerance = relative * abs(value) + mpf("1e-30") * max(scale, abs(value))
    return abs(engine.real - value.real) <= tolerance and abs(engine.imag - value.imag) <= tolerance


def parse_double(text):
    if text.startswith("E"):
        return None
    re_text, im_text = text.split("|")
    mp.dps = 60
    return mpc(mpf(re_text), mpf(im_text))


def check_function_of_x(expression, angle, value, scale, fx_text):
    """None when the function-of-x evaluator agrees or cannot be judged,
    else the disagreement's text. value is None where there is no value."""
    if fx_text == "-":
        return None
    fx = parse_double(fx_text) if not ("nan" in fx_text or "inf" in fx_text) else None
    if value is None:
        return None if fx is None else f"function of x gives {fx_text} where there is no value"
    mp.dps = 60
    if scale > mpf("1e300") or any(0 < abs(p) < mpf("1e-300") for p in (value.real, value.imag)):
        return None  # beyond the double range
    try:
        coarse, _ = evaluate(expression, angle, 15)
    except (NoValue, Doubtful, ZeroDivisionError, OverflowError, ValueError, MemoryError, RecursionError):
        return None
    if STATE["double_fragile"]:
        return None
    mp.dps = 60
    tolerance = DOUBLE_RELATIVE * max(scale, abs(value))
    if any(name in expression for name in ROUNDED_TO_12_DECIMALS):
        # What the 12-decimal rounding of those functions can move the value
        # by: each of their values moved by half a unit of the 12th decimal,
        # either way.
        try:
            evaluate(expression, angle, 40)
            for at in range(1, STATE["rounded"] + 1):
                STATE["shift"], STATE["shift_at"] = mpf("5e-13"), at
                moved, _ = evaluate(expression, angle, 40)
                mp.dps = 60
                tolerance += abs(moved - value)
        except (NoValue, Doubtful, ZeroDivisionError, OverflowError, ValueError, MemoryError, RecursionError):
            return None
        finally:
            STATE["shift"], STATE["shift_at"] = 0, 0
    mp.dps = 60
    if abs(coarse - value) > tolerance / 4:
        return None  # ill-conditioned in doubles
    if not plainly_real(value) and abs(value.imag) > mpf("1e-8") * max(abs(value), 1):
        # Graphs and the solver read real values only: a value with an
        # imaginary part must not pass for a real one there.
        if fx is None or abs(fx.imag) > mpf("1e-8"):
            return None
        return f"function of x gives the real {fx_text} for {mpmath.nstr(value, 17)}"
    if fx is None:
        return f"function of x gives {fx_text} for {mpmath.nstr(value, 17)}"
    if abs(fx.real - value.real) > tolerance or abs(fx.imag - value.imag) > tolerance:
        return f"function of x gives {fx_text} for {mpmath.nstr(value, 17)}"
    return None


def traces_differ(coarse, fine):
    """Whether an intermediate value moved between 40 and 110 digits: one
    that is rounding residue at 40 (tanh(i pi) is 1e-30 - 1e-30 i there,
    tan 135 degrees -1 + 2e-41) decides nothing the engine can be held to,
    even where the end values agree in kind or within the scale."""
    if len(coarse) != len(fine):
        return True
    mp.dps = 60
    for a, b in zip(coarse, fine):
        if isinstance(a, int) or isinstance(b, int):
            continue
        if abs(a - b) > mpf("1e-25") * max(abs(a), abs(b)):
            return True
    return False


def check_line(fields, relative):
    """Judges one line: ("compared" or "skipped", engine disagreements,
    function-of-x disagreements), the disagreements as printable lines."""
    ident, angle, expression, engine_text, fx_text, engine_expression = fields[:6]
    if angle.startswith("W"):
        try:
            problem = check_word(angle, expression, engine_text)
        except (Doubtful, MemoryError):
            return "skipped", [], []
        return "compared", [f"{ident}\t{angle}\t{engine_expression}\t{problem}"] if problem else [], []
    engine = parse_engine(engine_text)
    where = f"{ident}\t{angle}\t{engine_expression}\t"
    fine_kind = None
    fine_trace = []
    try:
        # The same at 110 digits, beyond the engine's own: where the two
        # differ in kind (a value and none), the rounding decides.
        try:
            again, _ = evaluate(expression, angle, 110)
            fine_kind = "value"
        except NoValue:
            fine_kind = "none"
        fine_trace = STATE["trace"]
        try:
            value, scale = evaluate(expression, angle, 40)
        finally:
            coarse_trace = STATE["trace"]
        if fine_kind != "value":
            raise Doubtful()
        if traces_differ(coarse_trace, fine_trace):
            raise Doubtful()
    except NoValue:
        if fine_kind != "none" or traces_differ(STATE["trace"], fine_trace):
            return "skipped", [], []
        problem = check_function_of_x(expression, angle, None, 0, fx_text)
        fx = [where + problem] if problem else []
        if engine is None:
            return "compared", [], fx
        return "compared", [where + f"no value, engine {engine_text}"], fx
    except (Doubtful, ZeroDivisionError, OverflowError, ValueError, MemoryError, RecursionError):
        # MemoryError: mpmath adds exactly where the parts' exponents lie
        # far apart.
        return "skipped", [], []
    mp.dps = 60
    if abs(value - again) > mpf("1e-30") * max(abs(value), scale):
        return "skipped", [], []  # ill-conditioned at 40 digits
    engine_problems = []
    if engine is None or not close(engine, value, scale, relative):
        engine_problems.append(where + f"mpmath {mpmath.nstr(value, 35)}, engine {engine_text}")
    problem = check_function_of_x(expression, angle, value, scale, fx_text)
    return "compared", engine_problems, [where + problem] if problem else []


def main():
    relative = mpf(sys.argv[1]) if len(sys.argv) > 1 else ENGINE_RELATIVE
    checked = compared = skipped = disagreed = fx_disagreed = 0
    branches = {}  # branch name -> [compared, skipped], in the order first met
    for line in sys.stdin:
        line = line.rstrip("\n")
        if not line:
            continue
        fields = line.split("\t")
        if len(fields) not in (6, 7):
            continue  # a line cut short by a stopped run
        checked += 1
        outcome, problems, fx_problems = check_line(fields, relative)
        if outcome == "compared":
            compared += 1
        else:
            skipped += 1
        if len(fields) == 7:
            tally = branches.setdefault(fields[6], [0, 0])
            tally[0 if outcome == "compared" else 1] += 1
        disagreed += len(problems)
        fx_disagreed += len(fx_problems)
        for problem in problems + fx_problems:
            print(problem)
    # A branch no case reached with a compared value shows here.
    empty = [name for name, (c, _) in branches.items() if c == 0]
    for name, (c, k) in branches.items():
        print(f"branch {name}: compared {c} skipped {k}")
    print(f"branches {len(branches)} without a compared case {len(empty)}: {', '.join(empty)}")
    print(f"checked {checked} compared {compared} skipped {skipped} disagreed {disagreed} "
          f"function-of-x disagreed {fx_disagreed}")
    return 1 if disagreed or fx_disagreed else 0


if __name__ == "__main__":
    sys.exit(main())
