#!/usr/bin/env python3
"""`make help` lists every target of the Makefile, one line each.

Usage: check_make_help.py SOURCE_DIR

The targets are the Makefile's rules (all but the packages-* helpers, which
only install what a target needs); `make help` prints the rows of the
README's table of commands. A target added to one and not to the other, or
a row without its one-line description, fails here.
"""
import re
import subprocess
import sys


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    src = sys.argv[1]
    with open(src + "/Makefile", encoding="utf-8") as f:
        rules = {m.group(1) for m in re.finditer(r"^([a-z][a-z0-9-]*):(?!=)", f.read(), re.M)}
    targets = {r for r in rules if not r.startswith("packages-")}
    run = subprocess.run(["make", "-s", "-C", src, "help"], stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                         text=True)
    if run.returncode != 0:
        sys.exit("make help failed:\n" + run.stdout)
    listed = []
    faults = []
    for line in run.stdout.splitlines():
        m = re.match(r"^  make (\S+)\s+(\S.*)$", line)
        if not m:
            faults.append("a line of make help without a target and its description: %r" % line)
            continue
        listed.append(m.group(1))
    for target in sorted(targets - set(listed)):
        faults.append("make help does not list the target %s (add a row to the README's table)" % target)
    for target in sorted(set(listed) - targets):
        faults.append("make help lists %s, which the Makefile has no rule for" % target)
    for target in sorted({t for t in listed if listed.count(t) > 1}):
        faults.append("make help lists %s more than once" % target)
    for fault in faults:
        print("FAIL: " + fault)
    print("%d targets, %d lines of make help, %d faults" % (len(targets), len(listed), len(faults)))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
