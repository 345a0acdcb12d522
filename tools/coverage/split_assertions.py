#!/usr/bin/env python3
"""Writes the coverage build's copy of tests/ in which every assertion that shares its line
with a loop or `if` header is moved onto a line of its own.

gcov counts a line as run when any of its blocks ran, so in
`for (int i : none) EXPECT_EQ(i, 3);` the header's run makes the assertion look run. Here
the header keeps its line and the assertion is given a line number past the file's end
with `#line`, so gcov counts the assertion's own first block and nothing else; the line
after it gets its own number back, so every other line of the file is counted where it
stands. Only a statement that ends on the line is moved (a `#line` inside a macro's
arguments is not safe); the rest are listed as not measured on their own.

usage: split_assertions.py TESTS_DIR OUT_TESTS_DIR MAP.json
Every entry of TESTS_DIR appears in OUT_TESTS_DIR: moved files as copies, the rest as
links. MAP.json: {"tests/FILE": {"FAKE_LINE": REAL_LINE, ...}, "unsplit": [[file, line]]}.
"""
import json
import os
import re
import sys

ASSERTION = re.compile(r"\b(EXPECT_[A-Z0-9_]+|ASSERT_[A-Z0-9_]+|ADD_FAILURE|FAIL)\s*\(")


def balanced(text):
    depth = 0
    in_string = None
    escaped = False
    for ch in text:
        if in_string:
            if escaped:
                escaped = False
            elif ch == "\\":
                escaped = True
            elif ch == in_string:
                in_string = None
        elif ch in "\"'":
            in_string = ch
        elif ch == "(":
            depth += 1
        elif ch == ")":
            depth -= 1
            if depth < 0:
                return False
    return depth == 0 and in_string is None


def split_point(line):
    """The column of an assertion that follows other code on the line, or None."""
    match = ASSERTION.search(line)
    if not match:
        return None
    prefix = line[: match.start()]
    if not prefix.strip() or "//" in prefix or "/*" in prefix:
        return None
    if not balanced(prefix):
        return None  # inside another macro's arguments: the line is one statement
    return match.start()


def ends_on_line(rest):
    """The statement ends here: `;`, then at most closing braces, brackets or commas."""
    code = rest.rstrip()
    comment = code.rfind("//")
    if comment >= 0 and balanced(code[:comment]):
        code = code[:comment].rstrip()
    end = code.rfind(";")
    return end >= 0 and balanced(code[:end]) and not code[end + 1:].strip("}), ")


def main():
    tests_dir, out_dir, map_path = sys.argv[1:4]
    os.makedirs(out_dir, exist_ok=True)
    mapping = {"unsplit": []}
    for name in sorted(os.listdir(tests_dir)):
        src = os.path.join(tests_dir, name)
        dst = os.path.join(out_dir, name)
        if os.path.lexists(dst):
            os.remove(dst)
        lines = None
        if name.endswith((".cpp", ".h")) and os.path.isfile(src):
            with open(src, encoding="utf-8") as f:
                lines = f.read().split("\n")
        moved = {}
        out = []
        if lines is not None:
            next_fake = len(lines) + 1
            for number, line in enumerate(lines, 1):
                column = split_point(line)
                if column is None:
                    out.append(line)
                    continue
                rest = line[column:]
                if not ends_on_line(rest) or ASSERTION.search(rest[1:]):
                    mapping["unsplit"].append(["tests/" + name, number])
                    out.append(line)
                    continue
                moved[next_fake] = number
                out += [line[:column].rstrip(), f"#line {next_fake}", rest, f"#line {number + 1}"]
                next_fake += 1
        if moved:
            with open(dst, "w", encoding="utf-8") as f:
                f.write("\n".join(out))
            mapping["tests/" + name] = {str(k): v for k, v in moved.items()}
        else:
            os.symlink(os.path.abspath(src), dst)
    with open(map_path, "w", encoding="utf-8") as f:
        json.dump(mapping, f, indent=1)


if __name__ == "__main__":
    main()
