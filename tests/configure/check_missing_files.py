#!/usr/bin/env python3
"""Configure must fail when any file of the test suite is missing.

The long form, run by make test-all: make test reads the same property from
the CMake files (check_test_files_named.py).

Usage: check_missing_files.py SOURCE_DIR WORK_DIR CMAKE GENERATOR [JOBS]

The tree is copied once per file (hard links where the file system allows),
the file is deleted from the copy, and the copy is configured: that must fail
with a message that names the file. A piece that the build only included when
present would otherwise drop its tests without a word. The complete copy must
configure, or a failure would prove nothing.

Files checked: everything under tests/ but the headers (a missing header fails
the build, which configure cannot see), the Windows package check (run by
the Makefile, not by CMake) and the console host of tests/console (configured
by the Windows cross build alone), and the parts glsl/ includes.
"""
import concurrent.futures
import os
import shutil
import subprocess
import sys

NOT_SEEN_BY_CONFIGURE = {"tests/install/check-windows-package", "tests/console/CMakeLists.txt",
                         "tests/console/ConsoleHost.cpp"}
GLSL_PARTS = ["glsl/text/CMakeLists.txt", "glsl/2d/CMakeLists.txt", "glsl/3d/CMakeLists.txt", "glsl/fonts/CMakeLists.txt"]


def files_to_check(src):
    found = []
    for root, _, names in os.walk(os.path.join(src, "tests")):
        for name in names:
            rel = os.path.relpath(os.path.join(root, name), src)
            if not name.endswith(".h") and rel not in NOT_SEEN_BY_CONFIGURE and "__pycache__" not in rel:
                found.append(rel)
    return sorted(found) + GLSL_PARTS


def copy_tree(src, dst, work):
    """The source tree without git's data and build trees, linked rather than copied."""
    def ignore(folder, names):
        skipped = []
        for n in names:
            path = os.path.join(folder, n)
            if n == ".git" or os.path.exists(os.path.join(path, "CMakeCache.txt")) or path == work:
                skipped.append(n)
        return skipped
    try:
        shutil.copytree(src, dst, ignore=ignore, copy_function=os.link, symlinks=True)
    except OSError:  # another file system: real copies
        shutil.rmtree(dst, ignore_errors=True)
        shutil.copytree(src, dst, ignore=ignore, symlinks=True)


def configure(tree, build, cmake, generator):
    run = subprocess.run([cmake, "-S", tree, "-B", build, "-G", generator, "-DCMAKE_BUILD_TYPE=RelWithDebInfo"],
                         stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    return run.returncode, run.stdout


def check_without(rel, src, work, cmake, generator, number):
    case = os.path.join(work, "case%d" % number)
    tree = os.path.join(case, "src")
    copy_tree(src, tree, work)
    os.unlink(os.path.join(tree, rel))  # removes the link in the copy only
    code, output = configure(tree, os.path.join(case, "build"), cmake, generator)
    shutil.rmtree(case, ignore_errors=True)
    name = os.path.basename(rel)
    if code == 0:
        return "configured without %s" % rel
    if name not in output:
        return "configure without %s failed, but its message does not name %s:\n%s" % (rel, name, output)
    return None


def main():
    if len(sys.argv) not in (5, 6):
        sys.exit(__doc__)
    src, work, cmake, generator = (os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2]),
                                   sys.argv[3], sys.argv[4])
    jobs = int(sys.argv[5]) if len(sys.argv) == 6 else 4
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)

    base = os.path.join(work, "complete")
    copy_tree(src, os.path.join(base, "src"), work)
    code, output = configure(os.path.join(base, "src"), os.path.join(base, "build"), cmake, generator)
    if code != 0:
        sys.exit("the complete tree does not configure:\n" + output)
    shutil.rmtree(base, ignore_errors=True)

    files = files_to_check(src)
    with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
        faults = [f for f in pool.map(lambda a: check_without(a[1], src, work, cmake, generator, a[0]),
                                      enumerate(files)) if f]
    for fault in faults:
        print("FAIL: " + fault)
    print("%d files checked, %d configured or failed unnamed" % (len(files), len(faults)))
    shutil.rmtree(work, ignore_errors=True)
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
