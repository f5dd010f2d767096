#!/usr/bin/python3
"""Runs the README's uninstall line (without sudo) in a scratch folder.

The manifest lists one path a line, as CMake writes install_manifest.txt;
some paths hold blanks. Every listed file must go, and files of the current
folder named like fragments of those paths must stay.
"""
import os
import subprocess
import sys
import tempfile


def uninstall_line(readme):
    for line in open(readme, encoding="utf-8"):
        if "install_manifest.txt" in line and line.startswith("    "):
            return line.strip()
    sys.exit("README has no uninstall line")


def main():
    line = uninstall_line(sys.argv[1])
    if line.startswith("sudo "):
        line = line[len("sudo "):]
    with tempfile.TemporaryDirectory() as scratch:
        installed = os.path.join(scratch, "prefix", "share", "zorvex", "Sounds")
        os.makedirs(installed)
        listed = [os.path.join(installed, name) for name in ("Key Click 01.wav", "plain.wav", "Tone  two.wav")]
        for path in listed:
            open(path, "w").close()
        build = os.path.join(scratch, "build", "app")
        os.makedirs(build)
        with open(os.path.join(build, "install_manifest.txt"), "w", encoding="utf-8") as manifest:
            manifest.write("\n".join(listed))  # CMake ends the last line without a line feed
        # Files named like the pieces of the blank-holding paths.
        decoys = [os.path.join(scratch, name) for name in ("01.wav", "Click", "two.wav")]
        for path in decoys:
            open(path, "w").close()
        subprocess.run(["/bin/sh", "-c", line], cwd=scratch, check=False)
        left = [path for path in listed if os.path.exists(path)]
        lost = [path for path in decoys if not os.path.exists(path)]
        if left or lost:
            print("still installed:", left)
            print("removed by mistake:", lost)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
