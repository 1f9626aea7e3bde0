#!/usr/bin/env python3
"""Everything docs/ARCHITECTURE.md names exists in the tree.

Usage: check_architecture_map.py SOURCE_DIR

The map names files (`window/x11/KuX11Pump.cpp`, or `KuX11Pump.cpp` alone) and
functions, types and targets (`KuProcessMessages`, `Tavik::Panel`,
`zentaku_core`) in backticks. Each file must be in the tree (by its path, or
by its name when it is given alone) and each name must occur in a source
file; a file moved or a function renamed without the map fails here.
Backticked text that is neither (commands, labels, `x11`) is not looked at.

The section "Where each rule lives" is an index, one rule a row: | rule |
`function` | `file` |. There each function (or several, with commas) must be
defined in the file the row names, not just be named somewhere: a rule moved
to another file without the index fails here.
"""
import os
import re
import sys

SKIPPED_FOLDERS = {".git", "__pycache__"}
SOURCE = re.compile(r"(\.(cpp|h|py|cmake|txt|json)|^Makefile|^CMakeLists\.txt)$")
FILE = re.compile(r"\.(cpp|h|py|tsv|cmake|md|txt|png|ico|rc|supp|json)$")
NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_]*(::[A-Za-z_][A-Za-z0-9_]*)*")


def tree_files(src):
    found = []
    for root, dirs, names in os.walk(src):
        dirs[:] = [d for d in dirs if d not in SKIPPED_FOLDERS and not os.path.exists(os.path.join(root, d, "CMakeCache.txt"))]
        found += [os.path.relpath(os.path.join(root, n), src) for n in names]
    return found


INDEX_TITLE = "## Where each rule lives"


def defines(text, name):
    """Whether `text` (a C++ file) defines function `name` (Class::Name or a
    plain name): a line that gives it a return type or a class qualifier and
    does not end as a declaration or a call does."""
    short = re.escape(name.split("::")[-1])
    owner = re.escape(name.split("::")[-2]) + "::" if "::" in name else ""
    # A member defined in its class's body goes without the qualifier.
    if owner and re.search(r"\b(class|struct)\s+%s\b" % owner[:-2], text):
        owner = "(?:%s)?" % owner
    head = re.compile(r"^\s*(?!return\b|else\b|if\b|while\b|for\b|case\b|delete\b|new\b)"
                      r"(?:(?:[\w:<>,*&]+\s+)+[*&]?(?:\w+::)*|(?:\w+::)+)%s%s\s*\(" % (owner, short))
    lines = text.splitlines()
    for i, line in enumerate(lines):
        if not head.search(line):
            continue
        # The parameter list's end, and what follows it: a body, not ";".
        rest = " ".join(lines[i:i + 12])
        depth = 0
        for j, c in enumerate(rest[rest.index("(", head.search(line).end() - 1):]):
            depth += c == "("
            depth -= c == ")"
            if depth == 0:
                tail = rest[rest.index("(", head.search(line).end() - 1) + j + 1:].lstrip()
                if not tail.startswith(";") and not tail.startswith(","):
                    return True
                break
    return False


def index_faults(src, text):
    """The rows of the rule index whose functions are not defined where they say."""
    if INDEX_TITLE not in text:
        return ["has no section \"%s\"" % INDEX_TITLE[3:]], 0
    section = text.split(INDEX_TITLE, 1)[1].split("\n## ", 1)[0]
    faults = []
    rows = 0
    for line in section.splitlines():
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if len(cells) != 3 or not cells[2].startswith("`"):
            continue
        rows += 1
        path = cells[2].strip("`")
        full = os.path.join(src, path)
        if not os.path.isfile(full):
            faults.append("index row \"%s\" names %s, which is not a file" % (cells[0], path))
            continue
        with open(full, encoding="utf-8", errors="replace") as f:
            code = f.read()
        for name in re.findall(r"`([^`]+)`", cells[1]):
            if not defines(code, name):
                faults.append("index row \"%s\": %s is not defined in %s" % (cells[0], name, path))
    if rows == 0:
        faults.append("the rule index has no rows")
    return faults, rows


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    src = sys.argv[1]
    files = tree_files(src)
    paths = set(files)
    folders = {os.path.dirname(f) for f in files}
    for f in list(folders):
        while f:
            f = os.path.dirname(f)
            folders.add(f)
    names = {os.path.basename(f) for f in files}
    words = set()
    for f in files:
        if SOURCE.search(os.path.basename(f)) and not f.startswith("docs" + os.sep):
            with open(os.path.join(src, f), encoding="utf-8", errors="replace") as text:
                words.update(re.findall(r"[A-Za-z_][A-Za-z0-9_]*", text.read()))

    with open(os.path.join(src, "docs", "ARCHITECTURE.md"), encoding="utf-8") as f:
        text = f.read()
    faults = []
    checked = 0
    for quoted in re.findall(r"`([^`]+)`", text):
        for part in re.split(r"[\s|,()]+", quoted):
            part = part.strip(".")
            if not part or "<" in part or "*" in part:
                continue
            if FILE.search(part) or ("/" in part and not part.startswith("-")):
                checked += 1
                part = part.rstrip("/")
                if part not in paths and part not in folders and not ("/" not in part and part in names):
                    faults.append("names %s, which is not in the tree" % part)
            elif NAME.fullmatch(part) and re.search(r"[A-Z_]", part):
                checked += 1
                if part.split("::")[-1] not in words:
                    faults.append("names %s, which no source file has" % part)
    more, rows = index_faults(src, text)
    faults += more
    for fault in faults:
        print("FAIL: docs/ARCHITECTURE.md " + fault)
    print("%d names of docs/ARCHITECTURE.md checked, %d rows of its rule index, %d faults" % (checked, rows, len(faults)))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
