#!/usr/bin/env python3
"""What the user typed outlives a kill -9 at a real moment. The oracle is
what the user did, never another run of the program: for every journey of
the screen tour whose screen offers a change (`zorvex-screen-tour --scripts`
writes each journey as a headless script with the dump it ends on), each
control the dump shows gets a value made up from a seed (typed_values.py):
a number being typed on a display (its point, sign or exponent perhaps
unfinished) after a pending operation, an RPN stack, a number in the
memory, a form's box, an editor's text, a switch, a choice, a wheel's row,
a list's chosen row, a row deleted. The first start takes the journey,
makes the change, lets 0.02 s of the virtual clock pass and stays as it is
(no dump, no quit, nothing that waits for the disk worker); SIGKILL comes
0.3, 1 or 3 s of real time later. The second start comes back to the
screen (a page by itself, any other screen by the journey again) and must
show what was typed; on a display the next digit must go on the number,
"=" must give the sum typed and MR the number put into the memory.

A case that shows otherwise is taken again without the kill (the same
steps, the dump right after them): when the screen shows otherwise then
too, the model and the page disagree on typing itself ("not as typed"),
else the kill lost it (a finding). A kill that came while the program's
worker threads were still at work (a file being written) and lost the
value is taken again with the kill after they rest: a loss then is a
finding, none is listed as "lost in flight" (the disk was slower than the
kill, as it may be on any machine).

A finding is taken once more with a quit in place of the kill, to tell
where the loss lies: a value a quit does not keep either (the screen
starts afresh when it is reached again) is still a finding, as the oracle
is what was typed, not what a quit keeps; its report says "a quit loses it
too", so the mend is a draft of that screen's rather than an earlier
hand-over. (Not on the calculators' displays, where the restart checks
take care of quits.)

A journey the program cannot take again after the change (it led where
the journey does not start from, the language switched) is listed as not
replayable; a search field's text is the query it filters by and is
listed, not tested. A change that no start brings back by its screen's own
rule (a quit forgets it too: typed_values.FORGOTTEN says which and why) is
typed and checked without a kill, and listed as not kept by design.

usage: kill_keeps_typed.py ZORVEX SCREEN-TOUR [--all | --every-journey] [--journey NAME]... [--sample N] [--seed S]
                           [--every-case] [--delays all|0.3,1] [--jobs N] [--live] [--scripts DIR]

Without --all the journeys named run, with a fixed sample of the others
(chosen from the tour's list by the seed) when --sample is given, one
case a journey at a delay drawn by the seed (--every-case takes each
control); --all takes every case of every journey at each delay
(--delays all, the default with --all); --every-journey takes every
journey with one case and one delay drawn by the seed. --live checks the model against
the screen without any kill or start (what each case expects of the
typing itself). --scripts DIR reads the journeys' scripts a tour wrote
there before (`zorvex-screen-tour --scripts DIR`) instead of writing them.
"""
import collections
import concurrent.futures
import os
import random
import signal
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import every_screen_round_trip as trip  # noqa: E402
from crash_round_trip import HANG_SECONDS, environment  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
import dump_tree  # noqa: E402
import nowhere_addresses  # noqa: E402
import typed_values as typed  # noqa: E402

DELAYS = (0.3, 1.0, 3.0)
# Virtual seconds from the last key to the kill's rest: the turn that took
# the key and what it posted run, as in a window.
AFTER_KEY = 0.02
# Each dump follows a frame, as a window draws one between events.
DUMP = ["wait 0.5", "layout"]


def option(name, default=None):
    return sys.argv[sys.argv.index(name) + 1] if name in sys.argv else default


# The number format chosen on the settings page by taps before the journey,
# as a user chooses it (the format's choice on the page: Europa, USA, France).
FORMAT_TAPS = {0: trip.EUROPA, 1: trip.USA, 2: trip.FRANCE}


def choose_format(fmt):
    return trip.settings_page("Settings") + [FORMAT_TAPS[fmt], "wait 0.5"] + trip.LEAVE


# The screen's rest before the change, in the probe and in the first start
# alike: a frame drawn (a list holds the rows it shows).
BEFORE_CHANGE = ["wait 0.5", "layout"]


def format_of(journey, seed):
    """The number format a journey's cases are typed in, drawn for it."""
    return random.Random(f"{seed}/{journey.name}/format").choice(sorted(typed.FORMATS))


def offers_a_change(journey):
    layer = dump_tree.front_layer(dump_tree.parse(journey.dump))
    return layer is not None and any(kind != "search" for kind, _ in typed.controls(layer))


def probe(program, journey, fmt):
    """The screen the journey reaches in the case's format, before any
    change, as a dump (the values a case changes from: a clock's time, a
    number shown in the format), or the reason there is none."""
    with tempfile.TemporaryDirectory() as folder:
        home = os.path.join(folder, "home")
        trip.write_home(home)
        path = os.path.join(folder, "probe.txt")
        problem = run(program, home, folder, "probe", choose_format(fmt) + journey.steps + BEFORE_CHANGE +
                      [f"dump {path}"])
        if problem or not os.path.exists(path):
            return None, problem or "no dump"
        with open(path, encoding="utf-8") as f:
            return f.read(), None


def cases_of(journey, seed, dump, fmt):
    """The journey's cases (one a control the screen offers) and the number
    of search fields it shows (listed, not tested)."""
    layer = dump_tree.front_layer(dump_tree.parse(dump))
    if layer is None:
        return [], 0
    out, searches = [], 0
    for i, (kind, view) in enumerate(typed.controls(layer)):
        if kind == "search":
            searches += 1
            continue
        rng = random.Random(f"{seed}/{journey.name}/{i}")
        case = typed.make_case(rng, kind, view, layer, fmt, journey)
        if case:
            for c in (case, case.instead):
                if c:
                    c.fmt, c.index, c.journey, c.layer = fmt, i, journey, layer
            out.append(case)
    return out, searches


def reading_layer(root):
    """The screen in front: under the keyboard's panel that a focused field
    raises, and under an alert that only tells that a mail form's text was
    kept."""
    layers = dump_tree.layers(root)
    while layers and (typed.KEYBOARD_PANEL in layers[-1].cls or any(
            typed.DRAFT_NOTICE in t for v in layers[-1].walk() for t in (v.label, v.value))):
        layers.pop()
    return layers[-1] if layers else None


def stage_lines(case, folder, tag):
    lines = []
    for i, (extra, _) in enumerate(case.stages):
        lines += extra + DUMP + [f"dump {os.path.join(folder, f'{tag}-{i}.txt')}"]
    return lines


def judge(case, folder, tag):
    """None when every stage's dump shows what was typed, else (stage,
    what is wrong); a stage without its dump is (stage, None)."""
    for i, (_, check) in enumerate(case.stages):
        path = os.path.join(folder, f"{tag}-{i}.txt")
        if not os.path.exists(path):
            return i, None
        with open(path, encoding="utf-8") as f:
            layer = reading_layer(dump_tree.parse(f.read()))
        view = typed.find_again(layer, case.target, case.layer)
        if view is None:
            return i, f"no {case.target.cls} stands where the change was made"
        problem = check(view, layer)
        if problem:
            return i, problem
    return None


def run(program, home, folder, name, lines):
    path = trip.script(folder, name, lines)
    done = subprocess.run([program, "--headless", "--script", path], env=environment(home),
                          stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=HANG_SECONDS)
    return None if done.returncode == 0 else trip.why(done.stderr.decode(errors="replace")[-600:])


def busy_threads(pid):
    """How many of the process's threads other than the main one are
    running or waiting for the disk (a file being written)."""
    busy = 0
    try:
        for tid in os.listdir(f"/proc/{pid}/task"):
            if int(tid) == pid:
                continue
            try:
                with open(f"/proc/{pid}/task/{tid}/stat") as f:
                    state = f.read().rsplit(")", 1)[1].split()[0]
            except OSError:
                continue
            busy += state in ("R", "D")
    except OSError:
        pass
    return busy


def start_and_kill(program, home, folder, lines, delay):
    """Runs the journey and the change, then SIGKILL `delay` real seconds
    after the script came to rest (None: once its workers rest). Returns
    (problem, whether a worker was busy at the kill)."""
    marker = os.path.join(folder, "resting.png")
    path = trip.script(folder, "first", lines + [f"wait {AFTER_KEY}", f"snapshot {marker}", "stay"])
    proc = subprocess.Popen([program, "--headless", "--script", path], env=environment(home),
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    deadline = time.monotonic() + HANG_SECONDS
    try:
        while not os.path.exists(marker):
            if proc.poll() is not None:
                return "the first start ended before its kill: " + trip.why(
                    proc.stderr.read().decode(errors="replace")[-600:]), False
            if time.monotonic() > deadline:
                return f"the first start did not come to rest within {HANG_SECONDS} s: hung", False
            time.sleep(0.01)
        if delay is not None:
            time.sleep(delay)
        else:
            quiet = 0
            while quiet < 3 and time.monotonic() < deadline:
                quiet = quiet + 1 if busy_threads(proc.pid) == 0 else 0
                time.sleep(0.05)
        busy = busy_threads(proc.pid) > 0
        os.kill(proc.pid, signal.SIGKILL)
        return None, busy
    finally:
        if proc.poll() is None:
            proc.kill()
        proc.wait()
        proc.stderr.close()


def comes_back_by_itself(journey):
    """A page a start shows again (the module and its mode are kept): its
    journey is not taken again, as its steps would type over what was kept."""
    return journey.comes_back or "page" in journey.traits


# The first start's end that is no kill: the script runs out and the
# program quits as a user quits it.
QUIT = "quit"
# What a finding's report says when a quit, taken in place of the kill, lost
# the value too.
QUIT_LOSES_IT_TOO = "a quit loses it too"


def after_kill(program, case, delay, folder):
    """One kill (or, for QUIT, a quit): (verdict, detail, busy at the kill)."""
    journey = case.journey
    home = os.path.join(folder, "home")
    trip.write_home(home)
    if delay == QUIT:
        problem, busy = run(program, home, folder, "first", change_lines(case) + [f"wait {AFTER_KEY}"]), False
    else:
        problem, busy = start_and_kill(program, home, folder, change_lines(case), delay)
    if problem:
        return "error", problem, busy
    ways = ([["wait 1.3"]] if comes_back_by_itself(journey) else []) + ([] if journey.comes_back else [journey.steps])
    verdict = None
    for n, way in enumerate(ways):
        tag = f"again{n}"
        # The form the journey opens is dumped as it opens too: a tap of the
        # journey's later steps beside the notice may put it away before the
        # stage's dump.
        steps = with_notice_probe(way, notice_probe(folder, tag)) if way is journey.steps else way
        problem = run(program, home, folder, tag, steps + stage_lines(case, folder, tag))
        found = judge(case, folder, tag)
        if found is None:
            return "ok", None, busy
        stage, wrong = found
        if way is journey.steps and stage == 0 and draft_notice_shows(folder, tag):
            # The form came back with what was typed, and the notice that
            # says so stood over it while the journey's later steps (a swipe
            # to the wizard's next page) went on: the journey is taken
            # again with the notice put away, as a user reads it.
            ways.append(with_notice_put_away(journey.steps))
        if wrong is None:
            # The stage's dump was not written: the journey could not be
            # taken again, or a later stage's keys found nothing.
            verdict = ("unreplayable", f"after the change the journey is not taken again: {problem}") if stage == 0 \
                else ("finding", f"stage {stage} stopped: {problem}")
        else:
            verdict = ("finding", wrong if stage == 0 else f"after {' '.join(case.stages[stage][0])}: {wrong}")
        if not (stage == 0 and (wrong is None or wrong.startswith("no "))):
            break  # the screen came back and showed otherwise: no other way
    return verdict[0], verdict[1], busy


def notice_probe(folder, tag):
    return os.path.join(folder, f"{tag}-notice.txt")


def draft_notice_shows(folder, tag):
    """Whether the notice that a form's text was kept stood over the form as
    the journey opened it, or stands in the stage's first dump."""
    for path in (notice_probe(folder, tag), os.path.join(folder, f"{tag}-0.txt")):
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                if typed.DRAFT_NOTICE in f.read():
                    return True
    return False


def form_opened_at(steps):
    """Where in the journey the form its last press opens is up: after that
    press and its waits (None: the journey presses nothing)."""
    presses = [i for i, step in enumerate(steps) if step.startswith("press ")]
    if not presses:
        return None
    at = presses[-1] + 1
    while at < len(steps) and steps[at].startswith("wait "):
        at += 1
    return at


def with_notice_probe(steps, path):
    at = form_opened_at(steps)
    return steps if at is None else steps[:at] + [f"dump {path}"] + steps[at:]


def with_notice_put_away(steps):
    """The journey's steps with the notice's OK pressed once the form opened
    by the journey's last press is up. The journey's own typing after it is
    left out: the form came back holding it (the first start typed it by
    the same steps), and typed again it would go on the end of what came
    back (a parameter count of 1 typed over the kept 1 is 11, and the
    wizard's last page is another)."""
    at = form_opened_at(steps)
    if at is None:
        return steps
    rest = [step for step in steps[at:] if not step.startswith("type ")]
    return steps[:at] + ["press OK", "wait 1"] + rest


def change_lines(case):
    """The first start's lines: the format, the journey, the change."""
    return (choose_format(case.fmt) + case.journey.steps + BEFORE_CHANGE + case.lines +
            ([f"wait {case.settle}"] if case.settle else []))


def live(program, case, folder):
    """The change and the stages in one run with no kill: (verdict,
    detail). A screen the change took away (a list that closes when a row is
    chosen) is left and taken again by the journey, as a user comes back.
    A control that still shows what it showed before the change took no
    change there (a tap that reaches something over it, a box that refuses
    the keys)."""
    ways = [[]] + ([] if comes_back_by_itself(case.journey) else [trip.LEAVE + case.journey.steps])
    for n, way in enumerate(ways):
        home = os.path.join(folder, f"live-home{n}")
        trip.write_home(home)
        tag = f"live{n}"
        problem = run(program, home, folder, tag, change_lines(case) + [f"wait {AFTER_KEY}"] + way +
                      stage_lines(case, folder, tag))
        found = judge(case, folder, tag)
        if found is None:
            return "ok", None
        stage, wrong = found
        if stage == 0 and wrong and n == 0:
            with open(os.path.join(folder, f"{tag}-0.txt"), encoding="utf-8") as f:
                view = typed.find_again(reading_layer(dump_tree.parse(f.read())), case.target, case.layer)
            if view is not None and view.texts() == case.target.texts():
                return "takes no such change", wrong
        if stage or (wrong and not wrong.startswith("no ")):
            break
    return "not as typed", (wrong if wrong else f"stage {stage} stopped: {problem}")


def check_case(program, case, delays, only_live):
    """The case without a kill first (does the screen show the model at
    all?), then a kill at each delay: [(delay, verdict, detail)]."""
    with tempfile.TemporaryDirectory() as folder:
        verdict, detail = live(program, case, folder)
    if verdict == "takes no such change" and case.instead:
        return check_case(program, case.instead, delays, only_live)
    if verdict != "ok" or only_live:
        return case, [(None, verdict, detail)]
    if case.forgotten:
        return case, [(None, "not kept by design", case.forgotten)]
    results = []
    for delay in delays:
        with tempfile.TemporaryDirectory() as folder:
            verdict, detail, busy = after_kill(program, case, delay, folder)
        if verdict == "finding" and busy:
            # The kill came while a file was being written: the same kill
            # once the workers rest tells a slow disk from a value never
            # handed to it.
            with tempfile.TemporaryDirectory() as folder:
                settled, _, _ = after_kill(program, case, None, folder)
            if settled == "ok":
                verdict = "lost in flight"
        if verdict == "finding" and case.target.cls not in typed.CALCULATOR_DISPLAYS:
            # Where the loss lies: a value a quit loses too needs the
            # screen's own draft (it fills itself anew when reached again),
            # one a quit keeps an earlier hand-over. Either way what was
            # typed is gone, and that is the finding.
            with tempfile.TemporaryDirectory() as folder:
                quit_verdict, quit_detail, _ = after_kill(program, case, QUIT, folder)
            if quit_verdict == "finding":
                detail = f"{detail}\n    {QUIT_LOSES_IT_TOO}: {quit_detail}"
        results.append((delay, verdict, detail))
    return case, results


def describe(case, delay):
    where = "" if delay is None else f", kill {delay:g} s"
    return (f"{case.journey.name} [{case.kind} {case.index}: {case.what}; "
            f"{typed.FORMAT_NAMES[case.fmt]}{where}]")


def journeys(tour, folder, named, jobs):
    """The journeys named that reached their screen, and a line for each
    one that did not: written by the tour, or read from the folder that
    --scripts names (a tour's --scripts output kept between runs)."""
    kept = option("--scripts")
    if not kept:
        return trip.reached_journeys(tour, folder, named, jobs)
    reached, unrecorded = [], []
    with open(os.path.join(kept, "journeys.txt"), encoding="utf-8") as f:
        for line in f.read().splitlines():
            file, traits, state = (x.strip() for x in line.split("|"))
            if state != "reached":
                unrecorded.append(f"{file[:-3]}: {state}")
                continue
            journey = trip.Journey(kept, file, traits.split())
            if journey.name in named:
                reached.append(journey)
    return reached, unrecorded


def main():
    program, tour = sys.argv[1], sys.argv[2]
    addresses = nowhere_addresses.use()  # kept while the program runs
    every = "--all" in sys.argv
    only_live = "--live" in sys.argv
    seed = int(option("--seed", "95"))
    jobs = int(option("--jobs", "1"))
    named = [sys.argv[i + 1] for i, a in enumerate(sys.argv) if a == "--journey"]
    listed = subprocess.run([tour, "--journeys"], capture_output=True, text=True, check=True).stdout.splitlines()
    if not listed:
        print("the tour lists no journey")
        return 1
    if every or "--every-journey" in sys.argv:
        named = listed
    elif not named or "--sample" in sys.argv:
        rest = [n for n in listed if n not in named]
        named += sorted(random.Random(seed).sample(rest, min(len(rest), int(option("--sample", "3")))))
    delays_option = option("--delays", "all" if every else "drawn")
    pick = random.Random(f"{seed}/cases")
    with tempfile.TemporaryDirectory() as scripts:
        reached, unrecorded = journeys(tour, scripts, named, jobs)
        offering = [j for j in reached if offers_a_change(j)]
        nothing = [j for j in reached if j not in offering]
        formats = {j.name: format_of(j, seed) for j in offering}
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            probes = list(pool.map(lambda j: probe(program, j, formats[j.name]), offering))
        runs, searches, unprobed = [], [], []
        for journey, (dump, problem) in zip(offering, probes):
            if dump is None:
                unprobed.append((journey, problem))
                continue
            cases, search_fields = cases_of(journey, seed, dump, formats[journey.name])
            if search_fields:
                searches.append(journey)
            if not cases:
                nothing.append(journey)
                continue
            if not (every or "--every-case" in sys.argv):
                cases = [pick.choice(cases)]
            for case in cases:
                if only_live:
                    runs.append((case, []))
                elif delays_option == "all":
                    runs.append((case, list(DELAYS)))
                elif delays_option == "drawn":
                    runs.append((case, [pick.choice(DELAYS)]))
                else:
                    runs.append((case, [float(d) for d in delays_option.split(",")]))
        counts, kinds, kills, quit_losses = {}, {}, 0, 0
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            for case, results in pool.map(lambda r: check_case(program, r[0], r[1], only_live), runs):
                for delay, verdict, detail in results:
                    kills += delay is not None
                    counts[verdict] = counts.get(verdict, 0) + 1
                    quit_losses += verdict == "finding" and QUIT_LOSES_IT_TOO in (detail or "")
                    kinds.setdefault(case.kind, {}).setdefault(verdict, 0)
                    kinds[case.kind][verdict] += 1
                    print(f"{describe(case, delay)}: {verdict}" + (f"\n    {detail}" if detail else ""), flush=True)
    trip.print_left_out(unrecorded, "nothing to change", nothing)
    for j, problem in unprobed:
        print(f"not replayable: {j.name}: the journey is not taken in a start of its own: {problem}")
    for j in searches:
        print(f"a search field, its query not kept by design: {j.name}")
    unreplayable = counts.get("unreplayable", 0) + len(unprobed) + len(unrecorded)
    findings = counts.get("finding", 0)
    tested = len(reached) - len(nothing) - len(unprobed)
    per_kind = collections.Counter(case.kind for case, _ in runs)
    print(f"journeys: {len(named)} chosen, {tested} with a change, {len(nothing)} with nothing to change, "
          f"{len(unrecorded) + len(unprobed)} not replayable")
    print(f"cases: {len(runs)} ({', '.join(f'{k} {n}' for k, n in sorted(per_kind.items()))}); kills: {kills}")
    print("verdicts: " + ", ".join(f"{k} {n}" for k, n in sorted(counts.items())))
    for kind, verdicts in sorted(kinds.items()):
        print(f"  {kind}: " + ", ".join(f"{k} {n}" for k, n in sorted(verdicts.items())))
    print(f"findings: {findings}; not as typed before any kill: {counts.get('not as typed', 0)}; "
          f"of the findings, lost by a quit too: {quit_losses}; not replayable: {unreplayable}")
    # A run that checked nothing is no check.
    if counts.get("ok", 0) == 0:
        print("no case was checked")
        return 1
    return 1 if findings or counts.get("error", 0) else 0

if __name__ == "__main__":
    sys.exit(main())
