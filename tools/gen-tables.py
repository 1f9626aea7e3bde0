#!/usr/bin/env python3
"""Generate the romaji table and the FM-7 key maps as C++ data sources.

Usage: tools/gen-tables.py TABLE_DOCUMENT [OUTPUT_DIR]

TABLE_DOCUMENT is the markdown table document that lists the 200 romaji
entries, the 101 entries of the JA key map and the seven US differences.
OUTPUT_DIR defaults to app/ next to this script. Writes
RomajiTableData.cpp and Fm7KeyMapData.cpp; both are committed, so the
build never runs this script.
"""

import os
import re
import sys

ROMAJI_HEADER = ["#", "romaji", "keep last", "step 1", "step 2", "step 3"]
JA_MAP_HEADER = ["FM-7 key number", "PC key", "label"]
US_DIFF_HEADER = ["FM-7 key number", "JA map", "US map"]

ROMAJI_COUNT = 200
KEY_COUNT = 101
US_DIFF_COUNT = 7

DASHES = ("\u2014", "-", "\u2013")


class TableError(Exception):
    pass


def split_row(line):
    """Cells of one markdown table row, without the outer pipes."""
    line = line.strip()
    if not (line.startswith("|") and line.endswith("|")):
        return None
    # Cells never contain a pipe in these tables; quoted labels do not use one.
    return [cell.strip() for cell in line[1:-1].split("|")]


def find_table(lines, header):
    """Rows of the one table whose header row equals `header`."""
    found = None
    for i, line in enumerate(lines):
        if split_row(line) == header:
            if found is not None:
                raise TableError("two tables with header %r" % (header,))
            found = i
    if found is None:
        raise TableError("no table with header %r" % (header,))
    rows = []
    i = found + 2  # skip the header and the |---| separator
    while i < len(lines):
        cells = split_row(lines[i])
        if cells is None:
            break
        if len(cells) != len(header):
            raise TableError("line %d: %d cells, expected %d" % (i + 1, len(cells), len(header)))
        rows.append((i + 1, cells))
        i += 1
    return rows


def parse_quoted(text, where):
    """A double-quoted text with the escapes \\\\ \\" \\t \\n, returned unescaped."""
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise TableError("%s: not a quoted text: %r" % (where, text))
    body = text[1:-1]
    out = []
    i = 0
    while i < len(body):
        c = body[i]
        if c == "\\":
            if i + 1 >= len(body):
                raise TableError("%s: escape at end of %r" % (where, text))
            e = body[i + 1]
            if e not in '\\"tn':
                raise TableError("%s: unknown escape \\%s in %r" % (where, e, text))
            out.append({"\\": "\\", '"': '"', "t": "\t", "n": "\n"}[e])
            i += 2
        elif c == '"':
            raise TableError("%s: unescaped quote in %r" % (where, text))
        else:
            out.append(c)
            i += 1
    return "".join(out)


def parse_label(text, where):
    """None for an absent label, otherwise the label's characters."""
    if text == "*none*":
        return None
    if text == "*empty*":
        return ""
    return parse_quoted(text, where)


def parse_pc_key(text, where):
    m = re.fullmatch(r"`(KUKEY_[A-Z0-9_]+)` \((\d+)\)", text)
    if not m:
        raise TableError("%s: bad PC key %r" % (where, text))
    return m.group(1), int(m.group(2))


def parse_step(text, where):
    if text in DASHES:
        return 0, False
    m = re.fullmatch(r"(\d+)( S)?", text)
    if not m:
        raise TableError("%s: bad step %r" % (where, text))
    key = int(m.group(1))
    if key >= KEY_COUNT:
        raise TableError("%s: key number %d out of range" % (where, key))
    return key, m.group(2) is not None


def parse_romaji(lines):
    entries = []
    for line_no, cells in find_table(lines, ROMAJI_HEADER):
        where = "line %d" % line_no
        index = int(cells[0])
        if index != len(entries):
            raise TableError("%s: entry %d out of order" % (where, index))
        romaji = parse_quoted(cells[1], where)
        if not re.fullmatch(r"[a-z]{1,15}|-", romaji):
            raise TableError("%s: bad romaji %r" % (where, romaji))
        if cells[2] not in ("", "yes"):
            raise TableError("%s: bad keep-last cell %r" % (where, cells[2]))
        steps = [parse_step(c, where) for c in cells[3:6]]
        entries.append((romaji, cells[2] == "yes", steps))
    if len(entries) != ROMAJI_COUNT:
        raise TableError("%d romaji entries, expected %d" % (len(entries), ROMAJI_COUNT))
    texts = [e[0] for e in entries]
    for a in texts:
        for b in texts:
            if a != b and b.startswith(a):
                raise TableError("romaji %r begins %r" % (a, b))
    if len(set(texts)) != len(texts):
        raise TableError("duplicate romaji")
    return entries


def parse_key_maps(lines):
    ja = []
    for line_no, cells in find_table(lines, JA_MAP_HEADER):
        where = "line %d" % line_no
        number = int(cells[0])
        if number != len(ja):
            raise TableError("%s: key number %d out of order" % (where, number))
        name, code = parse_pc_key(cells[1], where)
        ja.append((number, name, code, parse_label(cells[2], where)))
    if len(ja) != KEY_COUNT:
        raise TableError("%d key map entries, expected %d" % (len(ja), KEY_COUNT))

    us = []
    for line_no, cells in find_table(lines, US_DIFF_HEADER):
        where = "line %d" % line_no
        number = int(cells[0])
        if not 0 <= number < KEY_COUNT:
            raise TableError("%s: key number %d out of range" % (where, number))
        parts = []
        for cell in cells[1:3]:
            m = re.fullmatch(r"(`KUKEY_[A-Z0-9_]+` \(\d+\)), (.*)", cell)
            if not m:
                raise TableError("%s: bad map cell %r" % (where, cell))
            name, code = parse_pc_key(m.group(1), where)
            parts.append((name, code, parse_label(m.group(2), where)))
        if parts[0] != ja[number][1:]:
            raise TableError("%s: JA column differs from the JA map" % where)
        us.append((number,) + parts[1])
    if len(us) != US_DIFF_COUNT:
        raise TableError("%d US differences, expected %d" % (len(us), US_DIFF_COUNT))
    return ja, us


def c_string(text):
    """A C++ string literal for `text`, or nullptr for an absent label."""
    if text is None:
        return "nullptr"
    out = ['"']
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\t":
            out.append("\\t")
        elif ch == "\n":
            out.append("\\n")
        elif " " <= ch <= "~":
            out.append(ch)
        else:
            raise TableError("non-ASCII character in %r" % text)
    out.append('"')
    return "".join(out)


BANNER = "// Generated by tools/gen-tables.py from the table document; do not edit.\n"


def emit_romaji(entries):
    out = [BANNER, '#include "RomajiTable.h"\n\n',
           "const RomajiEntry romajiTable[ROMAJI_TABLE_SIZE] = {\n"]
    for i, (romaji, keep, steps) in enumerate(entries):
        step_text = ", ".join("{%d, %s}" % (k, "true" if s else "false") for k, s in steps)
        out.append("    /* %3d */ {%s, %s, {%s}},\n"
                   % (i, c_string(romaji), "true" if keep else "false", step_text))
    out.append("};\n")
    return "".join(out)


def emit_key_maps(ja, us):
    out = [BANNER, '#include "Fm7KeyMapData.h"\n\n#include "KuKeyCode.h"\n\n']
    names = {}
    for _, name, code, _ in ja + [(n, a, b, c) for n, a, b, c in us]:
        if names.setdefault(name, code) != code:
            raise TableError("%s has two numbers" % name)
    out.append("// The key codes as the table document numbers them.\n")
    for name in sorted(names, key=lambda n: names[n]):
        out.append("static_assert(%s == %d);\n" % (name, names[name]))

    # Entries still in the reset state are not written, as the maps leave them.
    writes = [e for e in ja if not (e[1] == "KUKEY_NULL" and e[3] == "")]
    out.append("\nconst Fm7KeyMapWrite fm7JaKeyMapWrites[] = {\n")
    for number, name, _, label in writes:
        out.append("    {%d, %s, %s},\n" % (number, name, c_string(label)))
    out.append("};\nconst int fm7JaKeyMapWriteCount = int(sizeof fm7JaKeyMapWrites / sizeof fm7JaKeyMapWrites[0]);\n"
               "\nconst Fm7KeyMapWrite fm7UsKeyMapDifferences[] = {\n")
    for number, name, _, label in us:
        out.append("    {%d, %s, %s},\n" % (number, name, c_string(label)))
    out.append("};\nconst int fm7UsKeyMapDifferenceCount =\n"
               "    int(sizeof fm7UsKeyMapDifferences / sizeof fm7UsKeyMapDifferences[0]);\n")
    return "".join(out), len(writes)


def main(argv):
    if len(argv) not in (2, 3):
        sys.stderr.write(__doc__)
        return 2
    out_dir = argv[2] if len(argv) == 3 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app")
    with open(argv[1], encoding="utf-8") as f:
        lines = f.read().splitlines()
    try:
        entries = parse_romaji(lines)
        ja, us = parse_key_maps(lines)
        key_maps, write_count = emit_key_maps(ja, us)
    except TableError as e:
        sys.stderr.write("gen-tables: %s\n" % e)
        return 1
    with open(os.path.join(out_dir, "RomajiTableData.cpp"), "w", encoding="ascii") as f:
        f.write(emit_romaji(entries))
    with open(os.path.join(out_dir, "Fm7KeyMapData.cpp"), "w", encoding="ascii") as f:
        f.write(key_maps)
    print("gen-tables: %d romaji entries, %d key map writes, %d US differences"
          % (len(entries), write_count, len(us)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
