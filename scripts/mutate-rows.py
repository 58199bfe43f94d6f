#!/usr/bin/env python3
"""Checks that the game tests pin every cheer and speed-up row of window/faces.h.

Moves each threshold and each interval of the rows one up and one down, and each message's last
character one code point up and one down, in turn; rebuilds the game tests after each change and
runs them. A change the tests still pass survives; the script lists the survivors and ends with
status 1 if there is one. faces.h is put back however the run ends.

    python3 scripts/mutate-rows.py [build directory, default build]
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
FACES = ROOT / "window" / "faces.h"
# A row of a cheer or speed-up table: {threshold, u"message"} or {threshold, interval}.
ROW = re.compile(r'^(\s*\{)(\d+)(, )(?:u"([^"]+)"|(\d+))(\},\s*)$')


def mutants(lines):
    """Yields (description, text) for every change of one row field by one."""
    for number, line in enumerate(lines):
        row = ROW.match(line)
        if not row:
            continue
        opening, threshold, comma, message, interval, closing = row.groups()
        value = f'u"{message}"' if message else interval

        def changed(first, second):
            edited = opening + first + comma + second + closing
            return "".join(lines[:number] + [edited] + lines[number + 1:])

        where = f"line {number + 1}"
        for delta in (1, -1):
            moved = str(int(threshold) + delta)
            yield f"{where}: threshold {threshold} -> {moved}", changed(moved, value)
            if message:
                moved = message[:-1] + chr(ord(message[-1]) + delta)
                yield f"{where}: message {message} -> {moved}", changed(threshold, f'u"{moved}"')
            else:
                moved = str(int(interval) + delta)
                yield f"{where}: interval {interval} -> {moved}", changed(threshold, moved)


def killed(build):
    """Whether the game tests fail (or fail to build) with faces.h as it stands."""
    made = subprocess.run(["cmake", "--build", build, "--target", "game_tests", "--parallel", "4"],
                          capture_output=True)
    if made.returncode != 0:
        return "does not build"
    ran = subprocess.run([str(pathlib.Path(build) / "tests" / "game" / "game_tests")],
                         capture_output=True)
    return "killed" if ran.returncode != 0 else None


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else str(ROOT / "build")
    if not (pathlib.Path(build) / "CMakeCache.txt").exists():
        subprocess.run(["cmake", "-S", str(ROOT), "-B", build, "-G", "Ninja",
                        "-DNANTEN_WERROR=ON", "-DNANTEN_TESTS=ON"], check=True)
    original = FACES.read_text(encoding="utf-8")
    if killed(build):
        sys.exit("the game tests fail before any change")
    outcomes = {}
    try:
        for what, text in mutants(original.splitlines(keepends=True)):
            FACES.write_text(text, encoding="utf-8")
            outcome = killed(build) or "SURVIVED"
            print(f"{outcome}: {what}", flush=True)
            outcomes.setdefault(outcome, []).append(what)
    finally:
        FACES.write_text(original, encoding="utf-8")
    print(", ".join(f"{len(changes)} {outcome}" for outcome, changes in sorted(outcomes.items())))
    for what in outcomes.get("SURVIVED", []):
        print(f"  survived: {what}")
    sys.exit(1 if "SURVIVED" in outcomes else 0)


if __name__ == "__main__":
    main()
