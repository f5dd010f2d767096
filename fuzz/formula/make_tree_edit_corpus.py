#!/usr/bin/env python3
"""Writes the seed corpus of tree_edit_fuzzer into tree_edit_corpus/.

Every step of tree_edit_fuzz.cpp reads: the node picked, whether its record
keeps its trace, the operation, then the operation's own bytes."""
import os
import random

here = os.path.dirname(os.path.abspath(__file__))
out = os.path.join(here, "tree_edit_corpus")
os.makedirs(out, exist_ok=True)

# Indexes into the fuzz target's names.
A, UA, B, UB, AB, AUB, LONG, ULONG, EMPTY, SLASH, OVER = range(11)
UNCALC, CALC, CAT, CHEAT = range(4)
CHECK, INSERT, REPLACE, UPDATE, DELETE, DELETE_KEY = range(6)


def path(*elements):
    return [len(elements)] + list(elements)


def record(name, type_, data=True):
    out = [name, type_]
    if type_ != CAT:
        out += [1, 7] if data else [0]
    return out


def insert(p, name, type_, source=0, data=True):
    return [0, 1, INSERT] + path(*p) + record(name, type_, data) + [source]


def check(p, name, type_):
    return [0, 1, CHECK] + path(*p) + record(name, type_, False)


def replace(picked, trace=1, source=0):
    return [picked, trace, REPLACE, 1, source]


def update(picked, name, type_choice=0, trace=1):
    return [picked, trace, UPDATE, name, type_choice]


def delete(picked, trace=1):
    return [picked, trace, DELETE]


def write(name, steps):
    data = bytes(b & 0xFF for step in steps for b in step)
    with open(os.path.join(out, name), "wb") as f:
        f.write(data)


# Twins: formula ab in a/b and in a/B, a category A found as a, then edits.
twins = [
    insert([A, B, AB], AB, CALC),
    insert([A, UB, AB], AB, CALC),
    insert([UA, AB], AB, UNCALC),
    insert([B, A], A, CAT, source=0),
    check([A, B, AB], AB, CALC),
    check([UA, UB, AB], AB, CALC),
]
write("twins_build", twins)
write("twins_replace", twins + [replace(2), replace(0, source=3), replace(5, trace=0)])
write("twins_update", twins + [update(0, AUB), update(2, B, 1), update(3, A, 2, trace=0), update(0, EMPTY)])
write("twins_delete", twins + [delete(2), delete(1, trace=0), delete(0), [0, 1, DELETE_KEY, AB, CALC, 0, 1, 3, 0]])
write("move_category", twins + [insert([AB, A], A, CAT, source=0), delete(0), insert([A], A, CAT, source=1)])
# Refusals: unusable elements and names, and traces past the limit.
write("refused_elements", [insert([A, EMPTY, B], AB, CALC), insert([SLASH, B], AB, CALC),
                           insert([OVER, B], AB, CALC), insert([A], EMPTY, CALC), check([SLASH, A], A, CALC)])
deep = [LONG if i % 2 else ULONG for i in range(15)]
write("deep_limit", [insert(deep + [A], A, CAT), insert(deep + [LONG, A], A, CALC),
                     insert(deep + [A], LONG, CAT, source=1), update(0, LONG), update(0, A)])
write("deep_paste", [insert(deep[:14] + [A, B], B, CALC), insert([A, B], LONG, CAT),
                     insert(deep[:14] + [LONG], LONG, CAT, source=14), replace(15, source=0)])
# A book that doubles nine times, each copy pasted one level deeper, then
# steps that change nothing: the checks after each step must stay cheap on a
# book of a thousand items.
grow = [insert([LONG], A, CALC)]
grow += [insert([LONG] + [A] * i, B if i % 2 else A, CAT, source=0) for i in range(9)]
grow += [check([], A, CAT)] * (200 - len(grow))
write("copies_grow", grow)
# A little of everything, from a fixed seed.
rng = random.Random(20261212)
for i in range(12):
    write("random_%02d" % i, [[rng.randrange(256) for _ in range(rng.randrange(40, 600))]])
