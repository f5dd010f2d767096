#!/usr/bin/env python3
"""The commands docs/development.md and the README give a contributor work in
this tree, so a renamed test, target, option or file fails here until the
guide says the new name.

What is read: every `code span` and every indented command line of the two
documents. What is checked:
  - a path into the repository (it starts with one of the tree's top-level
    folders or files) exists; a pattern (`*.tsv`) matches a file;
  - a path into the test build (`build/test/...`) exists after the build; a
    program of another build (`build/bench/...`, `build/fuzz/...`) is a
    target of the test build, which builds every program; another folder
    under build/ is made by one of the project's scripts;
  - `--target NAME` and a code span naming one of our programs or libraries
    (`zorvex-calc`, `zorvex_shell`) name a target of the build;
  - `-R REGEX` and `-E REGEX` given to ctest or scripts/test select at least
    one test;
  - an option (`--full`) is one the documented programs take: their --help
    for the built ones, their own source for the scripts.

usage: guide_commands.py BUILD_DIR
"""
import glob
import os
import re
import shlex
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DOCUMENTS = ("docs/development.md", "README.md")
# Paths that name no file of the tree: places the tools write to or read
# from on the user's machine, and the output folders a run is given.
OUTSIDE = re.compile(r"^(/|OUT/|~|\$)")


def fail(problems, document, text, why):
    problems.append(f"{document}: `{text}`: {why}")


def spans_and_commands(text):
    """The code spans and the indented command lines, with comments and line
    continuations taken off."""
    spans = re.findall(r"`([^`\n]+)`", text)
    commands = []
    pending = ""
    for line in text.splitlines():
        if not line.startswith("    ") or line.lstrip().startswith("|"):
            pending = ""
            continue
        body = re.sub(r"\s+#.*$", "", line.strip())
        if body.endswith("\\"):
            pending += body[:-1] + " "
            continue
        commands.append(pending + body)
        pending = ""
    return spans, commands


def build_targets(build):
    out = subprocess.run(["ninja", "-C", build, "-t", "targets", "all"], capture_output=True, text=True,
                         check=True).stdout
    return {line.split(":")[0].rsplit("/", 1)[-1] for line in out.splitlines()}


def selects_tests(build, flag, regex):
    out = subprocess.run(["ctest", "--test-dir", build, "-N", flag, regex], capture_output=True, text=True).stdout
    found = re.search(r"Total Tests: (\d+)", out)
    return found is not None and int(found.group(1)) > 0


def option_sources(build):
    """What each documented program says of its options."""
    texts = []
    for program in ("Classes/zorvex", "tools/screen-tour/zorvex-screen-tour", "tools/zorvex-calc/zorvex-calc",
                    "tools/unitdbgen/unitdbgen"):
        path = os.path.join(build, program)
        if not os.path.exists(path):
            sys.exit(f"{path} is not built")
        said = subprocess.run([path, "--help"], capture_output=True, text=True, timeout=60)
        texts.append(said.stdout + said.stderr)
    for script in glob.glob(os.path.join(ROOT, "tools", "**", "*.py"), recursive=True) + \
            glob.glob(os.path.join(ROOT, "tests", "**", "*.py"), recursive=True):
        with open(script, encoding="utf-8") as f:
            texts.append(f.read())
    return "\n".join(texts)


def made_by_a_script(path, documents_text):
    """A build folder is made by one of the scripts, or by a command the
    documents give (`cmake -B build/bench`)."""
    if f"-B {path}" in documents_text:
        return True
    for script in glob.glob(os.path.join(ROOT, "scripts", "*")):
        with open(script, encoding="utf-8", errors="replace") as f:
            if path in f.read():
                return True
    return False


def in_the_tree(path):
    """A file of the tree, or a header named as it is included
    (`shell/editor_draft.h` for shell/include/shell/editor_draft.h)."""
    if os.path.exists(os.path.join(ROOT, path)):
        return True
    found = subprocess.run(["git", "-C", ROOT, "ls-files", f"*/{path}"], capture_output=True, text=True).stdout
    return bool(found.strip())


def check_path(problems, document, token, build, targets, documents_text):
    path = token.rstrip(".,;:)")
    if path.startswith("build/"):
        parts = path.rstrip("/").split("/")
        if len(parts) >= 3 and parts[1] == "test":
            if not os.path.exists(os.path.join(build, *parts[2:])):
                fail(problems, document, token, "not in the test build")
        elif len(parts) >= 3 and "." not in parts[-1] and not path.endswith("/"):
            if parts[-1] not in targets:
                fail(problems, document, token, "no target of that name")
        elif not made_by_a_script("/".join(parts[:2]), documents_text):
            fail(problems, document, token, "no script makes this folder")
        return
    if "*" in path:
        if not glob.glob(os.path.join(ROOT, path)):
            fail(problems, document, token, "matches no file")
    elif not in_the_tree(path):
        fail(problems, document, token, "no such file in the tree")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    targets = build_targets(build)
    options = option_sources(build)
    top = set(os.listdir(ROOT)) - {"build", ".git"}
    problems = []
    checked = 0
    texts = {}
    for document in DOCUMENTS:
        with open(os.path.join(ROOT, document), encoding="utf-8") as f:
            texts[document] = f.read()
    documents_text = "\n".join(texts.values())
    for document, text in texts.items():
        spans, commands = spans_and_commands(text)
        for span in spans:
            words = span.split()
            first = words[0]
            if OUTSIDE.match(first):
                continue
            if first.split("/")[0] in top | {"build"} and "/" in first:
                check_path(problems, document, first, build, targets, documents_text)
                checked += 1
            elif re.fullmatch(r"zorvex[-_][a-z_-]+", first):
                checked += 1
                if first not in targets:
                    fail(problems, document, span, "no target of that name")
            if first.startswith("--"):
                checked += 1
                if first not in options:
                    fail(problems, document, span, "no documented program takes this option")
        for command in commands:
            try:
                words = shlex.split(command)
            except ValueError:
                continue
            if words[:1] == ["sudo"]:
                words = words[1:]
            if not words:
                continue
            for i, word in enumerate(words):
                before = words[i - 1] if i else ""
                if before == "--target":
                    checked += 1
                    if word not in targets:
                        fail(problems, document, command, f"no target {word}")
                elif before in ("-R", "-E") and words[0] in ("ctest", "scripts/test"):
                    checked += 1
                    if not selects_tests(build, before, word):
                        fail(problems, document, command, f"{before} {word} selects no test")
                elif word.startswith("--") and words[0] not in ("cmake", "ctest", "git"):
                    checked += 1
                    if word.split("=")[0] not in options:
                        fail(problems, document, command, f"no documented program takes {word}")
                elif "/" in word and word.split("/")[0] in top | {"build"} and not word.startswith("-"):
                    checked += 1
                    check_path(problems, document, word, build, targets, documents_text)
    for problem in problems:
        print(problem)
    print(f"{checked} names and commands checked, {len(problems)} wrong")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
