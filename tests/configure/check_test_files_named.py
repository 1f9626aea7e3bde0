#!/usr/bin/env python3
"""Every file of the test suite is one that configure cannot do without.

Usage: check_test_files_named.py SOURCE_DIR

Read from the CMake files alone, without configuring anything:

- no CMake file on the way to the tests (the top CMakeLists.txt, tests/,
  glsl/, tools/sanitizers/) has a construct that lets a missing file pass:
  OPTIONAL, if(EXISTS ...), a glob, aux_source_directory, or an
  if(NOT EXISTS ...) whose first command is not message(FATAL_ERROR ...);
- every file under tests/ but the headers (a missing header fails the build),
  and every CMake part of glsl/, is named where configure must read it, outside any if() block: a folder's
  CMakeLists.txt by add_subdirectory in the folder above, a .cmake part by
  include() in its folder's CMakeLists.txt, a source file in a CMake file of
  its folder, a script by zentaku_test_script() (which stops configure when
  the script is missing). The Windows package check is run by the Makefile,
  which must name it.

CMake itself then stops on any named file that is missing; that this holds
file by file is what check_missing_files.py tries out, in the long run of
the suite.
"""
import os
import re
import sys

# Run by the Makefile, not by CMake.
MAKEFILE_FILES = {"tests/install/check-windows-package"}
SOURCE_EXTENSIONS = (".cpp", ".c", ".cc")

CONSTRUCTS = [
    (re.compile(r"\bOPTIONAL\b"), "OPTIONAL lets a missing file pass"),
    (re.compile(r"\b(?:else)?if\s*\(\s*EXISTS\b", re.I), "if(EXISTS ...) drops what is missing"),
    (re.compile(r"\bfile\s*\(\s*GLOB", re.I), "a glob takes whatever files are there"),
    (re.compile(r"\baux_source_directory\s*\(", re.I), "aux_source_directory takes whatever files are there"),
]
# A file named by its folder's path variable, or by its name alone.
IN_THIS_FOLDER = r"(?<=\$\{CMAKE_CURRENT_LIST_DIR\}/)|(?<=\$\{CMAKE_CURRENT_SOURCE_DIR\}/)"
NOT_EXISTS = re.compile(r"\b(?:else)?if\s*\(\s*NOT\s+EXISTS\b", re.I)
FATAL = re.compile(r"^\s*message\s*\(\s*FATAL_ERROR\b", re.I)
COMMAND = re.compile(r"\b([A-Za-z_][A-Za-z0-9_]*)\s*\(")


def strip_comment(line):
    """The line without its # comment (a # inside a quoted string stays)."""
    quoted = False
    for i, c in enumerate(line):
        if c == '"':
            quoted = not quoted
        elif c == "#" and not quoted:
            return line[:i]
    return line


def cmake_files(src):
    found = [os.path.join(src, "CMakeLists.txt"), os.path.join(src, "tools", "sanitizers", "CMakeLists.txt")]
    for top in ("tests", "glsl"):
        for root, _, names in os.walk(os.path.join(src, top)):
            found += [os.path.join(root, n) for n in names if n == "CMakeLists.txt" or n.endswith(".cmake")]
    return sorted(found)


def unconditional_text(lines):
    """The code of the lines that always runs when the file is read: outside
    if() blocks, or inside a function or macro body (run where it is called)."""
    kept = []
    depth = 0
    body = 0
    for line in lines:
        for name in COMMAND.findall(line):
            name = name.lower()
            if name in ("function", "macro"):
                body += 1
            elif name in ("endfunction", "endmacro"):
                body -= 1
            elif name == "if" and body == 0:
                depth += 1
            elif name == "endif" and body == 0:
                depth -= 1
        if depth == 0 or body > 0:
            kept.append(line)
    return "\n".join(kept)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    src = os.path.abspath(sys.argv[1])
    faults = []
    code = {}
    for path in cmake_files(src):
        rel = os.path.relpath(path, src)
        with open(path, encoding="utf-8") as f:
            lines = [strip_comment(l.rstrip("\n")) for l in f]
        code[rel] = unconditional_text(lines)
        if rel == "CMakeLists.txt":
            top_level = "\n".join(lines)
        for number, line in enumerate(lines, 1):
            for pattern, why in CONSTRUCTS:
                if pattern.search(line):
                    faults.append("%s:%d: %s: %s" % (rel, number, why, line.strip()))
            if NOT_EXISTS.search(line):
                following = [l for l in lines[number:] if l.strip()]
                if not following or not FATAL.search(following[0]):
                    faults.append("%s:%d: if(NOT EXISTS ...) must stop with message(FATAL_ERROR ...): %s"
                                  % (rel, number, line.strip()))

    with open(os.path.join(src, "Makefile"), encoding="utf-8") as f:
        makefile = f.read()

    def named(rel_folder, pattern):
        texts = [t for r, t in code.items() if os.path.dirname(r) == rel_folder]
        return any(re.search(pattern, t) for t in texts)

    checked = 0
    for root, dirs, names in os.walk(os.path.join(src, "tests")):
        dirs[:] = [d for d in dirs if d != "__pycache__"]
        for name in sorted(names):
            rel = os.path.relpath(os.path.join(root, name), src)
            folder = os.path.dirname(rel)
            word = re.escape(name)
            if name.endswith(".h"):
                continue
            checked += 1
            if rel in MAKEFILE_FILES:
                ok = re.search(r"(?<![\w-])%s(?![\w-])" % re.escape(rel), makefile)
                where = "the Makefile"
            elif name == "CMakeLists.txt":
                if folder == "tests":
                    # The top level adds the tests when they are asked for and
                    # can run on this host: any add_subdirectory(tests) counts.
                    ok = re.search(r"add_subdirectory\s*\(\s*tests\s*\)", top_level)
                else:
                    ok = named(os.path.dirname(folder),
                               r"add_subdirectory\s*\(\s*%s\s*\)" % re.escape(os.path.basename(folder)))
                    # Or the top level adds it for the platform it serves
                    # (the Windows build's helper programs).
                    ok = ok or re.search(r"add_subdirectory\s*\(\s*%s\s*\)" % re.escape(folder), top_level)
                where = "add_subdirectory in the folder above"
            elif name.endswith(".cmake"):
                ok = named(folder, r"include\s*\(\s*(?:\$\{CMAKE_CURRENT_(?:SOURCE|LIST)_DIR\}/)?%s\s*\)" % word)
                where = "include() in %s" % folder
            elif name.endswith(SOURCE_EXTENSIONS):
                ok = named(folder, r"(?:%s|(?<![\w./}-]))%s(?![\w.-])" % (IN_THIS_FOLDER, word))
                where = "a CMake file of %s" % folder
            else:
                ok = named(folder, r"zentaku_test_script\s*\(\s*\w+\s+%s\s*\)" % word)
                where = "zentaku_test_script() in %s" % folder
            if not ok:
                faults.append("%s is not named by %s outside an if() block: configure would go on without it"
                              % (rel, where))

    # The renderer library's parts, which the GL tests build on.
    for rel in (r for r in code if r.startswith("glsl" + os.sep) and r != os.path.join("glsl", "CMakeLists.txt")):
        folder, name = os.path.split(rel)
        checked += 1
        if name == "CMakeLists.txt":
            ok = named(os.path.dirname(folder), r"add_subdirectory\s*\(\s*%s\s*\)" % re.escape(os.path.basename(folder)))
        else:
            ok = named(folder, r"include\s*\(\s*(?:\$\{CMAKE_CURRENT_(?:SOURCE|LIST)_DIR\}/)?%s\s*\)" % re.escape(name))
        if not ok:
            faults.append("%s is not read by configure outside an if() block" % rel)

    for fault in faults:
        print("FAIL: " + fault)
    print("%d files of tests/ and glsl/ checked, %d CMake files read, %d faults" % (checked, len(code), len(faults)))
    sys.exit(1 if faults else 0)


if __name__ == "__main__":
    main()
