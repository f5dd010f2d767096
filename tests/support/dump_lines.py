"""Reading a screen dump (the `dump` step of a headless script): one view a
line, indented by its depth, "Class (x y w h)" with " hidden" after the frame
when the view does not show."""


def shown_lines(dump):
    """The dump's lines that show: a hidden view and everything it holds are
    left out."""
    out, hidden_depth = [], None
    for line in dump.splitlines():
        depth = len(line) - len(line.lstrip(" "))
        if hidden_depth is not None and depth > hidden_depth:
            continue
        hidden_depth = None
        close = line.find(")")
        if close >= 0 and line[close:close + 8] == ") hidden":
            hidden_depth = depth
            continue
        out.append(line)
    return out
