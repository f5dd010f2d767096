"""What a user types or chooses on a screen, and what the screen must show
for it: the model that kill_keeps_typed.py checks a start after a kill
against. Nothing here asks the program: each value is made up (seeded) and
what it shows is worked out from the keys alone.

A value is made for one control the journey's dump shows (a display, a box,
a switch...): `changes_for(journey, rng)` gives the cases, each with the
script lines that make the change and the stages of the start after the
kill, each stage a few lines and a check of the dump that follows them.
"""
import re
from fractions import Fraction

import dump_tree

# The number formats of the settings page: (decimal mark, group mark).
FORMATS = {0: (",", "."), 1: (".", ","), 2: (",", " ")}
FORMAT_NAMES = {0: "Europa", 1: "USA", 2: "France"}

STANDARD = "UILEDStandardView"
EXPRESSION = "UILEDExpressionView"
RPN = "UILEDRPNView"
LINE_DISPLAY = "MyLedViewLite"
DISPLAYS = (STANDARD, EXPRESSION, RPN, LINE_DISPLAY)
# The calculators' own displays: a quit or a kill between any two keys is
# not seen on them.
CALCULATOR_DISPLAYS = (STANDARD, EXPRESSION, RPN)
BOX = "UITextBox"
TEXT_FIELD = "ui::TextField"
MAIL_FIELD = "services::MailComposeViewController::Field"
TEXT_CONTENT = "ui::TextView::TextContent"
SEARCH = "SearchField"
SWITCH = "ui::Switch"
CHOICE = "ui::SegmentedControl"
WHEEL = "ui::PickerView::Wheel"
PICK = "PeriodChoiceButton"
DELETE = "(anonymous namespace)::RowDeleteButton"
ROWS = ("ui::TableViewCell", "UCTableViewCell", "UIMIMETableViewCell")
TABLE = "ui::TableView"
ACCESSORY = "ui::table_parts::StandardAccessory"
# A list's accessory is a check mark by its size (a disclosure arrow is 10
# points wide): the dump names the class, not the kind.
CHECKMARK_SIZE = (15, 14)
KEY = "ZRKeyboardNormalKey"
# An alert that only tells that a mail form's text was kept: the form under
# it is what is read.
DRAFT_NOTICE = "Draft Restored"
# The panel a focused text field raises over the window's foot.
KEYBOARD_PANEL = "KeyboardPanel"
# The button of a panel that takes what was set on it (the tip's tax dialog
# keeps its rate and its switch only by OK; its Escape cancels, and a quit
# before OK keeps nothing of it either): a user who wants the change kept
# taps it, and the kill comes after it.
CONFIRM = ("ui::Button", "OK")

DIGIT_AFTER = "7"  # the key typed after the start, which must go on the number


# ---------------------------------------------------------------- reading


def canonical(text, fmt, grouping=True):
    """A shown text in the typed spelling: the point as the decimal mark,
    no group marks, ASCII operators and a lower-case exponent mark."""
    decimal, group = FORMATS[fmt]
    t = (text.replace("\u2212", "-").replace("\u00d7", "*").replace("\u00b7", "*").replace("\u00f7", "/")
         .replace("\u00a0", " ").replace("\u202f", " ").replace("\u2009", " "))
    if grouping:
        t = re.sub(r"(?<=\d)" + re.escape(group) + r"(?=\d{3}(?:\D|$))", "", t)
    if decimal == ",":
        t = t.replace(",", ".")
    return t.replace("E", "e")


def literal(text):
    """A shown text read as it stands (a box that shows the point in every
    format), with ASCII operators."""
    return canonical(text, 1, grouping=False)


def reads_as(text, expected, fmt, grouping=True):
    return canonical(text, fmt, grouping) == expected or literal(text) == expected


def reads_as_number(text, expected, fmt):
    """A number being typed on a calculator's display: its point shows once
    a digit follows it (the display of "276." reads "276" until then, and
    "5.e8" reads "5E8")."""
    bare = expected[:-1] if expected.endswith(".") else expected.replace(".e", "e")
    return reads_as(text, expected, fmt) or reads_as(text, bare, fmt)


def number_of(text, fmt):
    """The number a display shows ("= 15.5", "1,234.5", "-3E-5"), or None."""
    t = canonical(text, fmt).strip().lstrip("=").strip()
    try:
        return Fraction(t if not t.endswith(("e", "e-")) else t.rstrip("e-") or "0")
    except (ValueError, ZeroDivisionError):
        return None


def close(shown, expected):
    if shown is None:
        return False
    if expected == 0:
        return abs(shown) < Fraction(1, 10 ** 12)
    return abs((shown - expected) / expected) < Fraction(1, 10 ** 8)


def keys_shown(layer):
    """The faces of the pad's keys that show."""
    return {v.label for v in layer.shown() if v.cls == KEY and v.label}


def control_text(view):
    """What a box or a display shows as its text."""
    if view.cls in (BOX,):
        for v in view.shown():
            if v is not view and v.cls == "ui::Label":
                return v.label
        return ""
    if view.cls == EXPRESSION:
        # A long expression is shown on several lines.
        return view.label.replace("\n", "")
    return view.value


def memory_mark(layer):
    """Whether the toolbar's M (memory holds a value) shows."""
    return any(v.cls == "ui::Button" and v.label == "M" and v.shows for v in layer.walk())


# ---------------------------------------------------------------- numbers


class Number:
    """A number typed key by key: `keys` are script lines, `text` what a
    display shows in the typed spelling, `complete` false while a point or
    an exponent waits for its digits."""

    def __init__(self, rng, *, decimals=True, exponent=False, sign_key=False, in_progress=False, digits=4,
                 typed_minus=False):
        whole = str(rng.randint(1, 9)) + "".join(str(rng.randint(0, 9)) for _ in range(rng.randint(0, digits - 1)))
        text, keys = whole, [f"type {whole}"]
        if decimals and rng.random() < 0.6:
            lo = 0 if in_progress else 1
            frac = "".join(str(rng.randint(0, 9)) for _ in range(rng.randint(lo, 3)))
            text += "." + frac
            keys.append(f"type .{frac}")
        self.negative = False
        if sign_key and rng.random() < 0.4:
            self.negative = True
            keys.append("press (\u2212)")
        elif typed_minus and rng.random() < 0.3:
            self.negative = True
            keys.insert(0, "type -")
        self.mantissa = text
        self.exponent = None
        # (An exponent follows a digit: "24.e" is refused where a value is
        # read as typed.)
        if exponent and not text.endswith(".") and rng.random() < 0.5:
            minus = rng.random() < 0.5
            exp_digits = str(rng.randint(1, 9)) if not in_progress or rng.random() < 0.5 else ""
            self.exponent = ("-" if minus else "") + exp_digits
            keys.append("type e" + ("-" if minus else "") + exp_digits)
        self.keys = keys

    @property
    def text(self):
        out = ("-" if self.negative else "") + self.mantissa
        return out + ("e" + self.exponent if self.exponent is not None else "")

    @property
    def complete(self):
        return not self.mantissa.endswith(".") and (self.exponent is None or self.exponent.strip("-") != "")

    def then_digit(self, digit):
        """The same number with one more digit typed (into the exponent when
        one is being typed)."""
        if self.exponent is not None:
            self.exponent += digit
        else:
            self.mantissa += digit

    @property
    def value(self):
        v = Fraction(self.mantissa.rstrip(".") or "0")
        if self.exponent and self.exponent.strip("-"):
            v *= Fraction(10) ** int(self.exponent)
        return -v if self.negative else v


def evaluate(expression):
    """An expression of numbers, + - * / and brackets, worked out exactly;
    None when it cannot be (a bracket left open, a division by zero)."""
    if expression.count("(") != expression.count(")"):
        return None
    code = re.sub(r"\d+(?:\.\d*)?(?:e-?\d+)?", lambda m: f"F('{m.group(0)}')", expression)
    try:
        return eval(code, {"F": Fraction, "__builtins__": {}})  # noqa: S307 (our own digits and signs only)
    except (ZeroDivisionError, SyntaxError):
        return None


# ---------------------------------------------------------------- cases


class Case:
    """One change on one control, and what the start after the kill shows."""

    def __init__(self, kind, target, what, lines, stages, settle=0.0):
        self.kind = kind
        self.target = target  # the control in the journey's dump
        self.what = what  # the value, as the report gives it
        self.lines = lines  # the script lines that make the change
        # (script lines, check(control, layer) -> None or what is wrong)
        self.stages = stages
        self.settle = settle  # virtual seconds the change takes to come to rest
        self.instead = None  # the case to take when the control takes no such change
        # Why no start brings the change back by the program's own rule (a
        # quit forgets it as a kill does), or None: such a case is typed and
        # checked, and listed instead of killed.
        self.forgotten = None


def same_text(expected, fmt, grouping=True, read=control_text, number=False):
    def check(view, layer):
        shown = read(view)
        if (reads_as_number(shown, expected, fmt) if number else reads_as(shown, expected, fmt, grouping)):
            return None
        return f"shows \"{shown}\" where \"{expected}\" was typed"
    return check


def shows_number(expected, fmt, read=control_text, what="shows"):
    def check(view, layer):
        shown = read(view)
        if close(number_of(shown, fmt), expected):
            return None
        return f"{what} \"{shown}\" where {float(expected):.12g} is due"
    return check


def shows_memory(expected_on):
    def check(view, layer):
        if memory_mark(layer) == expected_on:
            return None
        return "the memory's M does not show" if expected_on else "the memory's M shows"
    return check


def both(*checks):
    def check(view, layer):
        for c in checks:
            problem = c(view, layer)
            if problem:
                return problem
        return None
    return check


def tap(view, dx=None):
    x, y = view.centre()
    if dx is not None:
        x = view.x + dx
    return f"tap {x:.1f} {y:.1f}"


def memory_lines(rng, faces, after_result):
    """A number put into the memory first (M+), where the pad has M+ and
    MR, or nothing: (lines, the number) or ([], None)."""
    if not {"M+", "MR"} <= faces or rng.random() < 0.5:
        return [], None
    m = Number(rng, digits=3)
    return m.keys + (["key Return"] if after_result else []) + ["press M+", "wait 0.3"], m


def standard_case(rng, view, layer, fmt):
    """Standard input: a sum waiting for its right operand, which is being
    typed (its point, sign key or exponent perhaps unfinished)."""
    faces = keys_shown(layer)
    memory, m = memory_lines(rng, faces, after_result=False)
    lines = ["key Escape"] + memory + (["key Escape"] if memory else [])
    left = None
    if rng.random() < 0.7:
        left = Number(rng, digits=3)
        op = rng.choice("+-*/")
        lines += left.keys + [f"type {op}"]
    right = Number(rng, exponent=True, sign_key="(\u2212)" in faces, in_progress=True)
    lines += right.keys
    typed = right.text
    right.then_digit(DIGIT_AFTER)
    result = _apply(left, op if left else None, right.value)
    stages = [([], same_text(typed, fmt, number=True)), ([f"type {DIGIT_AFTER}"], same_text(right.text, fmt)),
              (["key Return"], shows_number(result, fmt, what="= shows"))]
    if m:
        stages[0] = ([], both(same_text(typed, fmt, number=True), shows_memory(True)))
        stages.append((["key Escape", "press MR"], shows_number(m.value, fmt, what="MR shows")))
    what = (f"{left.text}{op}" if left else "") + typed + (f" after {m.text} M+" if m else "")
    return Case("display", view, what, lines, stages)


def _apply(left, op, right):
    if left is None:
        return right
    a = left.value
    return {"+": a + right, "-": a - right, "*": a * right, "/": a / right if right else None}[op]


def expression_case(rng, view, layer, fmt, integers=False):
    """Expression input: a sum of a few terms, perhaps in brackets, ending
    where typing stopped (an operator, an open bracket, a point or an
    exponent waiting for digits, or a whole number)."""
    faces = keys_shown(layer)
    memory, m = ([], None) if integers else memory_lines(rng, faces, after_result=True)
    lines = ["key Escape"] + memory + (["key Escape"] if memory else [])
    ops = "+-*" if integers else "+-*/"

    def term():
        if integers:
            return str(rng.randint(1, 99))
        return Number(rng, exponent=rng.random() < 0.3, digits=3).text

    text = term()
    for _ in range(rng.randint(0, 2)):
        op = rng.choice(ops)
        if rng.random() < 0.3:
            text += f"{op}({term()}{rng.choice(ops)}{term()})"
        else:
            text += op + term()
    tail = rng.choice(["number", "operator", "bracket"] + ([] if integers else ["point", "exponent"]))
    if tail == "operator":
        text += rng.choice(ops)
    elif tail == "bracket":
        text += rng.choice(ops) + "("
    elif tail == "point":
        text += rng.choice(ops) + str(rng.randint(1, 99)) + "."
    elif tail == "exponent":
        text += rng.choice(ops) + str(rng.randint(1, 9)) + rng.choice(["e", "e-"])
    lines.append(f"type {text}")
    after = text + DIGIT_AFTER
    stages = [([], same_text(text, fmt)), ([f"type {DIGIT_AFTER}"], same_text(after, fmt))]
    result = evaluate(after)
    if result is not None:
        stages.append((["key Return"], shows_number(result, fmt, read=lambda v: v.value, what="= shows")))
    if m:
        stages[0] = ([], both(same_text(text, fmt), shows_memory(True)))
        stages.append((["key Escape", "press MR"], shows_number(m.value, fmt, what="MR shows")))
    return Case("display", view, text + (f" after {m.text} M+" if m else ""), lines, stages)


def rpn_stack(view):
    """The RPN stack as shown, from its top (the highest level) to X."""
    rows = [line.split(": ", 1) for line in view.value.split("\n") if ": " in line]
    return [text for _, text in sorted(rows, key=lambda r: -int(r[0]) if r[0].isdigit() else 0)]


def rpn_case(rng, view, layer, fmt):
    """RPN input: numbers entered onto the stack, and the next one being
    typed."""
    faces = keys_shown(layer)
    lines = ["key Escape"]
    m = None
    if {"M+", "MR"} <= faces and rng.random() < 0.5:
        m = Number(rng, digits=3)
        lines += m.keys + ["press M+", "wait 0.3"]
    entries = [Number(rng, digits=3) for _ in range(rng.randint(0, 2))]
    for e in entries:
        lines += e.keys + ["key Return"]
    last = Number(rng, exponent=True, sign_key="(\u2212)" in faces, in_progress=True)
    lines += last.keys
    typed = [e.text for e in entries] + [last.text]
    last.then_digit(DIGIT_AFTER)
    after = [e.text for e in entries] + [last.text]

    def stack_is(expected):
        def check(v, layer):
            shown = rpn_stack(v)
            if len(shown) >= len(expected) and all(reads_as_number(s, e, fmt) for s, e in
                                                   zip(shown[len(shown) - len(expected):], expected)):
                # Levels under the typed ones hold what a cleared stack holds.
                if all(number_of(s, fmt) == 0 for s in shown[:len(shown) - len(expected)]):
                    return None
            return f"the stack shows {shown} where {expected} was typed"
        return check

    stages = [([], stack_is(typed)), ([f"type {DIGIT_AFTER}"], stack_is(after))]
    if m:
        stages[0] = ([], both(stack_is(typed), shows_memory(True)))
        stages.append((["key Escape", "press MR"],
                       shows_number(m.value, fmt, read=lambda v: (rpn_stack(v) or [""])[-1], what="MR shows")))
    what = " ENTER ".join(typed) + (f" after {m.text} M+" if m else "")
    return Case("display", view, what, lines, stages)


def solver_line_case(rng, view, layer, fmt):
    """The equation solver's line: coefficients parted by blanks, signed,
    as fractions or decimals, the last one perhaps unfinished."""
    words = []
    for _ in range(rng.randint(2, 4)):
        n = str(rng.randint(1, 99))
        r = rng.random()
        if r < 0.25:
            n += "/" + str(rng.randint(2, 9))
        elif r < 0.5:
            n += "." + str(rng.randint(1, 99))
        if rng.random() < 0.3:
            n = "-" + n
        words.append(n)
    tail = rng.choice(["", "-", ".", "/"])
    if tail == "-":
        words.append("-")
    elif tail and "/" not in words[-1] and "." not in words[-1]:
        words[-1] += tail
    text = " ".join(words)
    lines = ["key Escape", f"type {text}"]
    stages = [([], same_text(text, fmt, grouping=False)),
              ([f"type {DIGIT_AFTER}"], same_text(text + DIGIT_AFTER, fmt, grouping=False))]
    return Case("display", view, text, lines, stages)


def graph_input_case(rng, view, layer, fmt):
    """A graph input emptied by the pad's clear key and a function of x
    typed into it."""
    a, b = rng.randint(2, 9), rng.randint(1, 99)
    text = rng.choice([f"{a}*x+{b}", f"x^{a}-{b}", f"sin(x)+{a}.{b}", f"{a}/(x+{b})", f"x*x-{a}"])
    lines = [tap(view), "wait 0.3", "press AC", f"type {text}"]
    return Case("display", view, text, lines, [([], same_text(text, fmt))])


def formula_field_case(rng, view, layer, fmt):
    """A formula's parameter picked, emptied by backspaces and a number
    typed into it."""
    n = Number(rng, exponent=False, digits=4, in_progress=True)
    lines = [tap(view), "wait 0.3"] + emptied(view, None) + n.keys
    typed = n.text
    n.then_digit(DIGIT_AFTER)
    stages = [([], same_text(typed, fmt))]
    return Case("display", view, typed, lines, stages)


def display_case(rng, view, layer, fmt, journey):
    if "popup" in journey.traits:
        # A display under a pop-up (the rate prompt over the basic page, the
        # forms list over a formula) is its page's: the case's first Escape
        # closes the pop-up, and the journey taken again after the start
        # opens it once more, so that the keys after the start would reach
        # the pop-up, not the display. The page's own journey types there.
        return None
    if view.cls == STANDARD:
        return standard_case(rng, view, layer, fmt)
    if view.cls == RPN:
        return rpn_case(rng, view, layer, fmt)
    if view.cls == EXPRESSION:
        return expression_case(rng, view, layer, fmt, integers=journey.name.startswith("Base conversion"))
    if view.cls == LINE_DISPLAY:
        if journey.name.startswith("Equation solver"):
            return solver_line_case(rng, view, layer, fmt)
        if journey.name.startswith("Graph"):
            return graph_input_case(rng, view, layer, fmt)
        if journey.name.startswith("Formula"):
            return formula_field_case(rng, view, layer, fmt)
    return None


def word(rng):
    """A short word of small letters, which every name field takes (a
    formula's alias takes five letters a to z)."""
    return "".join(rng.choice("abcdefghijkmnopqrstuvwxyz") for _ in range(rng.randint(3, 5)))


def emptied(view, end_key):
    """Keys that take a field's text away one character at a time from its
    end (a select-all is not every field's)."""
    held = len(view.value) if view.value else 0
    return ([end_key] if end_key and held else []) + ["key Backspace"] * (held + 1 if held else 0)


def field_case(rng, view, layer, fmt):
    if view.cls == BOX:
        n = Number(rng, digits=5)
        lines = [tap(view), "wait 0.3"] + n.keys
        return Case("field", view, n.text, lines, [([], shows_number(n.value, fmt))])
    read_value = (lambda v: v.value)
    if view.cls in (TEXT_FIELD, MAIL_FIELD):
        # A word, or for a field that takes digits only (a count) a number.
        cases = []
        for text in (word(rng), str(rng.randint(1, 20))):
            lines = [tap(view), "wait 0.3"] + emptied(view, "key End" if view.cls == TEXT_FIELD else None) + \
                [f"type {text}"]
            cases.append(Case("field", view, text, lines,
                              [([], same_text(text, fmt, grouping=False, read=read_value))]))
        cases[0].instead = cases[1]
        return cases[0]
    # A text view: the statistics data editor's values, parted by Tab, the
    # last one being typed; any other's words.
    lines = [tap(view), "wait 0.3"] + emptied(view, "key Ctrl+End")
    if view.cls == "MyUITextView":
        values = [Number(rng, exponent=True, digits=3, typed_minus=True) for _ in range(rng.randint(1, 3))]
        last = Number(rng, exponent=True, digits=3, in_progress=True, typed_minus=True)
        for v in values:
            lines += v.keys + ["key Tab"]
        lines += last.keys
        text = "\n".join([v.text for v in values] + [last.text])
    else:
        text = word(rng) + " " + word(rng)
        lines.append(f"type {text}")
    return Case("field", view, text.replace("\n", " "), lines,
                [([], same_text(text, fmt, grouping=False, read=read_value))])


def switch_case(rng, view):
    to = "off" if view.value == "on" else "on"

    def check(v, layer):
        return None if v.value == to else f"the switch is {v.value or 'off'} where it was turned {to}"
    return Case("switch", view, to, [tap(view)], [([], check)], settle=0.5)


def choice_case(rng, view):
    segments = view.label.split("\n")
    others = [i for i, s in enumerate(segments) if s != view.value]
    if not others:
        return None
    i = rng.choice(others)
    x = view.x + view.w * (i + 0.5) / len(segments)

    def check(v, layer):
        return None if v.value == segments[i] else f"\"{v.value}\" is chosen where \"{segments[i]}\" was tapped"
    return Case("choice", view, segments[i], [f"tap {x:.1f} {view.y + view.h / 2:.1f}"], [([], check)], settle=0.5)


def wheel_rows(wheel):
    """The wheel's rows in sight, top to bottom, each what its row shows,
    and the index of the one at the middle (chosen)."""
    cells = sorted([c for c in wheel.children if not c.hidden], key=lambda c: c.y)
    middle = wheel.y + wheel.h / 2
    shown = [" ".join(c.texts()) or (c.children[0].cls if c.children else "") for c in cells]
    chosen = min(range(len(cells)), key=lambda i: abs(cells[i].y + cells[i].h / 2 - middle)) if cells else None
    return cells, shown, chosen


def wheel_case(rng, view):
    """The row next to the chosen one tapped: the wheel turns it to the
    middle (a tap's place on the cylinder names the row)."""
    import math
    cells, shown, chosen = wheel_rows(view)
    if chosen is None:
        return None
    # One row either way: a picker drawn scaled (the tip's) puts a tap two
    # rows off near the edge between two rows.
    steps = [k for k in (-1, 1) if 0 <= chosen + k < len(cells)]
    if not steps:
        return None
    k = rng.choice(steps)
    row_height = cells[chosen].h
    radius = view.h / 2
    y = view.y + radius + radius * math.sin(k * row_height / radius)
    expected = shown[chosen + k]

    def check(v, layer):
        _, now, at = wheel_rows(v)
        got = now[at] if at is not None else ""
        return None if got == expected else f"the wheel shows \"{got}\" where \"{expected}\" was tapped"
    return Case("wheel", view, expected, [f"tap {view.x + view.w / 2:.1f} {y:.1f}"], [([], check)], settle=1.6)


def pick_case(rng, view):
    if view.value == "selected":
        return None

    def check(v, layer):
        return None if v.value == "selected" else f"\"{view.label}\" is not the one chosen"
    return Case("pick", view, view.label, [tap(view)], [([], check)], settle=0.5)


def rows_of(table):
    return [c for c in table.children if c.cls in ROWS and c.in_sight()]


def title(cell):
    return " ".join(t for t in cell.texts())


def checked(cell):
    return any(v.cls == ACCESSORY and (v.w, v.h) == CHECKMARK_SIZE for v in cell.shown())


def row_choice_case(rng, table):
    """A list that marks its chosen row (one row with a check mark): another
    row tapped must be the marked one."""
    cells = rows_of(table)
    marked = [c for c in cells if checked(c)]
    if len(cells) < 2 or len(marked) != 1:
        return None
    others = [c for c in cells if c is not marked[0] and title(c)]
    if not others:
        return None
    cell = rng.choice(others)
    name = title(cell)

    def check(v, layer):
        now = [title(c) for c in rows_of(v) if checked(c)]
        if not now and not any(title(c) == name for c in rows_of(v)):
            # Another list at the same place (a page that comes back by
            # itself on another of its tabs: the periodic table opens on its
            # names), not the one the choice was made on: the screen is
            # reached again by the journey.
            return f"no list with \"{name}\" stands where the choice was made"
        return None if now == [name] else f"the list marks {now} where \"{name}\" was tapped"
    return Case("row", table, name, [tap(cell, dx=40), "wait 1"], [([], check)], settle=0.5)


def delete_case(rng, view, layer):
    """The last row of a list deleted by its own delete button."""
    table = view.parent
    while table and table.cls != TABLE:
        table = table.parent
    if not table:
        return None
    cells = sorted(rows_of(table), key=lambda c: c.y)
    if len(cells) < 2:
        return None
    last = cells[-1]
    button = next((v for v in last.shown() if v.cls == DELETE), None)
    if not button:
        return None
    kept = [title(c) for c in cells[:-1]]

    def check(v, layer):
        now = [title(c) for c in sorted(rows_of(v), key=lambda c: c.y)]
        return None if now == kept else f"the list shows {now} where {kept} was left"
    return Case("delete", table, f"row {len(cells)} deleted", [tap(button)], [([], check)], settle=0.5)


def is_search(view):
    return SEARCH in view.cls or (view.cls == TEXT_FIELD and view.label.lower().startswith("search"))


def controls(layer):
    """The controls of a front layer a user changes, in the dump's order:
    (kind, view), with a text view's content read at the view that holds its
    text, and each list that marks its chosen row."""
    out, seen = [], set()
    for v in layer.shown():
        if not v.in_sight():
            continue
        kind = None
        if v.cls in DISPLAYS:
            kind = "display"
        elif v.cls in (BOX, TEXT_FIELD, MAIL_FIELD) or v.cls == TEXT_CONTENT:
            kind = "search" if is_search(v) else "field"
            if v.cls == TEXT_CONTENT:
                v = v.parent
        elif v.cls == SWITCH:
            kind = "switch"
        elif v.cls == CHOICE:
            kind = "choice"
        elif v.cls == WHEEL:
            kind = "wheel"
        elif v.cls == PICK:
            kind = "pick"
        elif v.cls == DELETE:
            kind = "delete"
        elif v.cls == TABLE:
            kind = "row"
        if kind and id(v) not in seen:
            seen.add(id(v))
            out.append((kind, v))
    return out


def confirm_button(layer):
    """The panel's OK in the layer, or None."""
    return next((v for v in layer.shown() if (v.cls, v.label) == CONFIRM and v.in_sight()), None)


def confirmed(case, layer):
    """The case with the panel's OK tapped after the change, where the layer
    has one (see CONFIRM)."""
    button = confirm_button(layer)
    for c in (case, case and case.instead):
        if c and button:
            c.lines = c.lines + ([f"wait {c.settle}"] if c.settle else []) + [tap(button), "wait 0.5"]
    return case


# Controls whose change no start brings back, by the rule of their screen:
# (journeys, kind of control, why). What a start shows instead (now, on a
# picker's wheels) is no value the user typed, so the model has nothing to
# expect of it.
FORGOTTEN = (
    (("Date and time", "Date and time/counters", "Date and time/event list", "Date and time/event list editing"),
     "choice", "the counters page opens on count-down at every start (Down/Up is not kept)"),
    (("Date and time/add and subtract", "Date and time/add and subtract typing"), "choice",
     "the add and subtract page keeps nothing on disk, and the date module opens on its counters tab"),
    (("Date and time/date picker", "Date and time/time picker"), "wheel",
     "the difference page keeps nothing on disk: its picker opens on now at every start"),
    (("Biorhythm/go to date",), "wheel",
     "the go-to-date screen reads and writes no file: its wheels open on today at every start"),
)


def forgotten(journey, kind):
    return next((why for names, k, why in FORGOTTEN if k == kind and journey.name in names), None)


def make_case(rng, kind, view, layer, fmt, journey):
    case = confirmed(_make_case(rng, kind, view, layer, fmt, journey), layer)
    for c in (case, case.instead if case else None):
        if c:
            c.forgotten = forgotten(journey, kind)
    return case


def _make_case(rng, kind, view, layer, fmt, journey):
    if kind == "display":
        return display_case(rng, view, layer, fmt, journey)
    if kind == "field":
        return field_case(rng, view, layer, fmt)
    if kind == "switch":
        return switch_case(rng, view)
    if kind == "choice":
        return choice_case(rng, view)
    if kind == "wheel":
        return wheel_case(rng, view)
    if kind == "pick":
        return pick_case(rng, view)
    if kind == "row":
        return row_choice_case(rng, view)
    if kind == "delete":
        return delete_case(rng, view, layer)
    return None


def find_again(layer, target, before=None):
    """The control in a later dump's front layer that stands for the target:
    the same class at the same place, or else (a form that scrolled its
    field above the keyboard's panel) the one at the same place in the
    order of the controls of its class, when their number is the same as in
    the dump the target was found in (`before`, its front layer)."""
    if layer is None:
        return None
    same = [v for kind, v in controls(layer) if v.cls == target.cls]
    for v in same:
        if abs(v.x - target.x) < 3 and abs(v.y - target.y) < 3:
            return v
    if before is not None:
        then = [v for kind, v in controls(before) if v.cls == target.cls]
        if len(then) == len(same) and target in then:
            return same[then.index(target)]
    return None
