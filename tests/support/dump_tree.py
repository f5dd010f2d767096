"""A screen dump (the `dump` step of a headless script) read as a tree of
views: one view a line, indented two spaces a level, "Class (x y w h)", then
" hidden" for a view that does not show, " long-press" for one a long press
opens something on, " lines" and the lines a view breaks
its text into, its accessibility label in quotes and " = " with its value.

    root = dump_tree.parse(open(path).read())
    for view in dump_tree.front_layer(root).shown(): ...

Places are in window points: each view's frame is added to its
superview's, less the offset a view that scrolls its content (a list, a
pager) is turned to.
"""
import re

NUM = r"(-?[\d.e+-]+)"
LINE = re.compile(r"^( *)(\S.*?) \(" + " ".join([NUM] * 4) + r"\)( hidden)?(?: scrolled " + NUM + " " + NUM + r")?(.*)$")
QUOTED = r'"((?:[^"\\]|\\.)*)"'
REST = re.compile(r"^( long-press)?(?: lines " + QUOTED + r")?(?: " + QUOTED + r")?(?: = " + QUOTED + r")?$")
WINDOW = (320, 480)
# Views that show their content only within their bounds: lists and what
# scrolls.
CLIPPING = ("TableView", "ScrollView")


def unquote(text):
    if text is None:
        return ""
    return re.sub(r"\\(.)", lambda m: "\n" if m.group(1) == "n" else m.group(1), text)


class View:
    def __init__(self, cls, frame, hidden, offset, label, value, parent):
        self.cls = cls
        self.offset = offset  # where its content is turned to
        self.frame = frame  # in the superview
        self.hidden = hidden
        self.label = label
        self.value = value
        self.parent = parent
        self.children = []
        self.long_press = False  # a long press (and a right click) opens something here
        px, py = (parent.x - parent.offset[0], parent.y - parent.offset[1]) if parent else (0.0, 0.0)
        x, y, w, h = frame
        self.x, self.y, self.w, self.h = px + x, py + y, w, h

    @property
    def shows(self):
        """Neither this view nor one that holds it is hidden."""
        view = self
        while view:
            if view.hidden:
                return False
            view = view.parent
        return True

    def walk(self):
        yield self
        for child in self.children:
            yield from child.walk()

    def shown(self):
        """This view and the views under it that show, in the dump's order."""
        if self.hidden:
            return
        yield self
        for child in self.children:
            yield from child.shown()

    def texts(self):
        """What the view and the shown views under it say, in order."""
        out = []
        for view in self.shown():
            out += [t for t in (view.label, view.value) if t]
        return out

    def centre(self):
        return self.x + self.w / 2, self.y + self.h / 2

    def in_sight(self):
        """Shown, with its middle on the window below the status strip and
        inside every list that holds it (a list shows its rows only within
        its own bounds)."""
        cx, cy = self.centre()
        if not (self.shows and self.w > 0 and self.h > 0 and 0 < cx < WINDOW[0] and 20 < cy < WINDOW[1]):
            return False
        view = self.parent
        while view:
            if any(c in view.cls for c in CLIPPING) and not (view.x <= cx <= view.x + view.w and
                                                            view.y <= cy <= view.y + view.h):
                return False
            view = view.parent
        return True

    def __repr__(self):
        return f"{self.cls} ({self.x:g} {self.y:g} {self.w:g} {self.h:g})"


def parse(dump):
    """The dump's root view (the window), or None for an empty dump."""
    root, stack = None, []
    for line in dump.splitlines():
        m = LINE.match(line)
        if not m:
            continue
        depth = len(m.group(1)) // 2
        while stack and stack[-1][0] >= depth:
            stack.pop()
        parent = stack[-1][1] if stack else None
        rest = REST.match(m.group(10))
        label, value = (unquote(rest.group(3)), unquote(rest.group(4))) if rest else ("", "")
        offset = (float(m.group(8)), float(m.group(9))) if m.group(8) else (0.0, 0.0)
        view = View(m.group(2), tuple(float(m.group(i)) for i in range(3, 7)), bool(m.group(7)), offset, label, value,
                    parent)
        view.long_press = bool(rest and rest.group(1))
        if parent:
            parent.children.append(view)
        else:
            root = view
        stack.append((depth, view))
    return root


def has_area_on_window(view):
    return (view.w > 0 and view.h > 0 and view.x < WINDOW[0] and view.y < WINDOW[1] and view.x + view.w > 0
            and view.y + view.h > 0)


def layers(root):
    """The window's shown children with area on it, back to front (a panel
    kept below the window's edge until it slides in is in front of nothing)."""
    if root is None:
        return []
    return [view for view in root.children if not view.hidden and has_area_on_window(view)]


def front_layer(root):
    shown = layers(root)
    return shown[-1] if shown else None
