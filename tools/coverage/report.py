#!/usr/bin/env python3
"""Combines the two gcovr JSON reports of tools/coverage.sh (the tests, the runs) into the
lists and the table it prints. gcovr has done the counting; this only sets the two side by
side, groups lines into places and maps moved assertions back to their real lines."""
import argparse
import json
import os
import re
from collections import defaultdict

GAME_FOLDERS = ("core/", "kit/", "playfield/", "shell/", "stages/", "store/")
MIRROR = "build/coverage/src/"
ASSERTION = re.compile(r"\b(EXPECT_[A-Z0-9_]+|ASSERT_[A-Z0-9_]+|ADD_FAILURE(_AT)?|GTEST_FAIL|FAIL)\s*\(")
FAILURE_REPORT = re.compile(r"^(ADD_FAILURE(_AT)?|GTEST_FAIL|FAIL)$")


def load(path):
    """{file: ({line: count}, [(lineno, name, count)])} with the build's copy of tests/
    named as the real folder."""
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    files = {}
    for entry in data["files"]:
        name = entry["file"]
        if name.startswith(MIRROR):
            name = name[len(MIRROR):]
        lines, functions = files.setdefault(name, ({}, []))
        for line in entry["lines"]:
            if line.get("gcovr/noncode") or line.get("gcovr/excluded"):
                continue
            number = line["line_number"]
            lines[number] = lines.get(number, 0) + line["count"]
        for fn in entry.get("functions", []):
            functions.append((fn["lineno"], fn["name"], fn["execution_count"]))
    return files


def folder_of(name):
    parts = name.split("/")
    if parts[0] == "stages" and len(parts) > 2:
        return "stages/" + parts[1]
    return parts[0] + "/"


def enclosing_function(functions, line):
    best = None
    for lineno, name, _ in functions:
        if lineno <= line and (best is None or lineno > best[0]):
            best = (lineno, name)
    return best[1] if best else "?"


def places(lines_sorted, wanted):
    """Runs of wanted lines, joined across lines that are not executable at all."""
    runs = []
    current = []
    for number in lines_sorted:
        if wanted(number):
            current.append(number)
        elif current:
            runs.append(current)
            current = []
    if current:
        runs.append(current)
    return runs


def short(name, width=90):
    return name if len(name) <= width else name[: width - 3] + "..."


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--root", required=True)
    ap.add_argument("--tests", required=True)
    ap.add_argument("--runs", required=True)
    ap.add_argument("--moved", required=True)
    args = ap.parse_args()
    tests = load(args.tests)
    runs = load(args.runs)
    with open(args.moved, encoding="utf-8") as f:
        moved = json.load(f)

    names = sorted(set(tests) | set(runs))
    game = [n for n in names if n.startswith(GAME_FOLDERS) and n.endswith(".cpp")]

    table = defaultdict(lambda: [0, 0, 0, 0, 0])  # lines, tests, runs, either, neither
    neither_places, runs_only_places = [], []
    for name in game:
        t_lines, t_functions = tests.get(name, ({}, []))
        r_lines, r_functions = runs.get(name, ({}, []))
        functions = t_functions or r_functions
        numbers = sorted(set(t_lines) | set(r_lines))
        for key in (folder_of(name), "all"):
            row = table[key]
            for n in numbers:
                t, r = t_lines.get(n, 0) > 0, r_lines.get(n, 0) > 0
                row[0] += 1
                row[1] += t
                row[2] += r
                row[3] += t or r
                row[4] += not (t or r)
        for group in places(numbers, lambda n: t_lines.get(n, 0) == 0 and r_lines.get(n, 0) == 0):
            neither_places.append((name, group, enclosing_function(functions, group[0])))
        for group in places(numbers, lambda n: t_lines.get(n, 0) == 0 and r_lines.get(n, 0) > 0):
            runs_only_places.append((name, group, enclosing_function(functions, group[0])))

    def span(group):
        return f"{group[0]}" if len(group) == 1 or group[-1] == group[0] else f"{group[0]}-{group[-1]}"

    print("== Game lines no test runs and no run enters: "
          f"{len(neither_places)} places, {sum(len(g) for _, g, _ in neither_places)} lines")
    for name, group, fn in neither_places:
        print(f"  {name}:{span(group)} ({len(group)})  {short(fn)}")
    print()
    print("== Game lines only the runs enter (no test runs them): "
          f"{len(runs_only_places)} places, {sum(len(g) for _, g, _ in runs_only_places)} lines")
    for name, group, fn in runs_only_places:
        print(f"  {name}:{span(group)} ({len(group)})  {short(fn)}")
    print()

    unentered = []
    for name in game:
        t_functions = tests.get(name, ({}, []))[1]
        r_counts = defaultdict(int)
        for lineno, fn, count in runs.get(name, ({}, []))[1]:
            r_counts[(lineno, fn)] += count
        t_counts = defaultdict(int)
        for lineno, fn, count in t_functions:
            t_counts[(lineno, fn)] += count
        for (lineno, fn), count in sorted(t_counts.items()):
            if count == 0:
                unentered.append((name, lineno, fn, r_counts.get((lineno, fn), 0) > 0))
    print(f"== Game functions no test enters: {len(unentered)}"
          f" ({sum(1 for u in unentered if u[3])} of them entered by the runs)")
    for name, lineno, fn, by_runs in unentered:
        print(f"  {name}:{lineno}  {short(fn)}{'  [runs]' if by_runs else ''}")
    print()

    dead, reports, no_code = [], [], []
    tests_dir = os.path.join(args.root, "tests")
    for file in sorted(os.listdir(tests_dir)):
        if not file.endswith((".cpp", ".h")):
            continue
        name = "tests/" + file
        t_lines = tests.get(name, ({}, []))[0]
        r_lines = runs.get(name, ({}, []))[0]
        fake_of = {real: int(fake) for fake, real in moved.get(name, {}).items()}
        with open(os.path.join(tests_dir, file), encoding="utf-8") as f:
            source = f.read().split("\n")
        in_macro = False
        for number, text in enumerate(source, 1):
            continued = in_macro
            in_macro = text.rstrip().endswith("\\") and (continued or text.lstrip().startswith("#"))
            if continued or text.lstrip().startswith(("#", "//")):
                continue
            match = ASSERTION.search(text)
            if not match or "//" in text[: match.start()]:
                continue
            line = fake_of.get(number, number)
            if line not in t_lines and line not in r_lines:
                no_code.append((name, number, text.strip()))
                continue
            if t_lines.get(line, 0) + r_lines.get(line, 0) > 0:
                continue
            target = reports if FAILURE_REPORT.match(match.group(1)) else dead
            target.append((name, number, text.strip()))
    print(f"== Assertions that never ran (cannot fail): {len(dead)}")
    for name, number, text in dead:
        print(f"  {name}:{number}  {short(text)}")
    print()
    print(f"== Failure reports (FAIL, ADD_FAILURE) that never ran, as when every check passes: {len(reports)}")
    for name, number, text in reports:
        print(f"  {name}:{number}  {short(text)}")
    if no_code:
        print()
        print(f"== Assertion lines with no count of their own (inside another macro's arguments, counted on its"
              f" first line, or never instantiated): look at them by hand: {len(no_code)}")
        for name, number, text in no_code:
            print(f"  {name}:{number}  {short(text)}")
    print()

    print("== What the tests run, per folder (game .cpp lines)")
    print("| folder | lines | tests | runs | either | neither |")
    print("|---|---|---|---|---|---|")
    for key in sorted(k for k in table if k != "all") + ["all"]:
        lines, t, r, e, n = table[key]
        pct = lambda v: f"{100.0 * v / lines:.1f}%" if lines else "-"
        print(f"| {key} | {lines} | {pct(t)} | {pct(r)} | {pct(e)} | {n} |")


if __name__ == "__main__":
    main()
