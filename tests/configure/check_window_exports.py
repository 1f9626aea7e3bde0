#!/usr/bin/env python3
"""The window framework's libraries export only its public headers.

Usage: check_window_exports.py WINDOW_DIR EXPORTED_DIR...

The include folders the window libraries export (EXPORTED_DIR, as CMake
reports them) hold every public header of WINDOW_DIR/include and none of the
headers private to WINDOW_DIR or to its back ends' folders (x11/, win32/,
scripted/): a program that links the framework cannot
include the rules' internals, the back-end interface or a back end's own
headers.
"""
import os
import sys


BACK_ENDS = ("x11", "win32", "scripted")


def headers(folder):
    if not os.path.isdir(folder):
        return []
    return sorted(n for n in os.listdir(folder) if n.endswith(".h"))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    window, exported = sys.argv[1], [d for arg in sys.argv[2:] for d in arg.split(";") if d]
    private = headers(window) + [h for b in BACK_ENDS for h in headers(os.path.join(window, b))]
    public = headers(os.path.join(window, "include"))
    if not private or not public:
        sys.exit(f"no headers found in {window} and {window}/include")
    faults = []
    for folder in exported:
        for name in private:
            if os.path.exists(os.path.join(folder, name)):
                faults.append(f"private header {name} is visible through the exported folder {folder}")
    for name in public:
        if not any(os.path.exists(os.path.join(folder, name)) for folder in exported):
            faults.append(f"public header {name} is in no exported folder")
    for fault in faults:
        print("FAIL:", fault)
    print(f"{len(public)} public headers exported, {len(private)} private ones not, through {exported}")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
