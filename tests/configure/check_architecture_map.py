#!/usr/bin/env python3
"""Everything docs/ARCHITECTURE.md names exists in the tree.

Usage: check_architecture_map.py SOURCE_DIR

The map names files (`window/KuX11Pump.cpp`, or `KuX11Pump.cpp` alone) and
functions, types and targets (`KuProcessMessages`, `Tavik::Panel`,
`zentaku_core`) in backticks. Each file must be in the tree (by its path, or
by its name when it is given alone) and each name must occur in a source
file; a file moved or a function renamed without the map fails here.
Backticked text that is neither (commands, labels, `x11`) is not looked at.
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
    for fault in faults:
        print("FAIL: docs/ARCHITECTURE.md " + fault)
    print("%d names of docs/ARCHITECTURE.md checked, %d faults" % (checked, len(faults)))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
