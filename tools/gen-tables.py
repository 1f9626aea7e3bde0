#!/usr/bin/env python3
"""Generate the romaji table and the FM-7 key maps as C++ sources.

Usage: tools/gen-tables.py [--check] [--root DIR]

Reads the two data files, the one place where the vocabulary and the
keyboard are written down:
  app/data/romaji.tsv    every romaji spelling: its kana and keep-last (and,
                         for a row that needs it, its keystrokes)
  app/data/fm7-keys.tsv  every FM-7 key: its PC key and label on a JA and a US
                         PC keyboard, and the kana it types
A spelling's keystrokes are those that type its kana on the FM-7, found
through the kana column of fm7-keys.tsv: each kana's key, with shift when it
is the key's shifted kana; a voiced kana is its plain kana then the key of
゛, a semi-voiced one its plain kana then the key of ゜.
and writes app/core/RomajiTableSize.h, app/core/RomajiTableData.cpp and
app/core/Fm7KeyMapData.cpp. The outputs are committed, so a build needs no Python;
a test runs this script with --check, which writes nothing and fails when a
committed output differs from what the data files give. --root names the
source tree to work in (default: the one this script is in).
"""

import os
import re
import sys
import unicodedata

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")  # --root changes it
ROMAJI_FILE = os.path.join("app", "data", "romaji.tsv")
KEYS_FILE = os.path.join("app", "data", "fm7-keys.tsv")

KEY_COUNT = 101
MAX_STEPS = 3
MAX_ROMAJI = 7  # the romaji index packs a text of up to 7 bytes into one number


class DataError(Exception):
    pass


def data_lines(path):
    """(line number, cells) of every line that is neither blank nor a comment."""
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        for number, line in enumerate(f.read().split("\n"), 1):
            if line.strip() == "" or line.startswith("#"):
                continue
            yield "%s:%d" % (path, number), line.split("\t")


def parse_steps(text, where):
    steps = []
    for part in text.split(" "):
        m = re.fullmatch(r"(\d+)(S?)", part)
        if not m:
            raise DataError("%s: bad keystroke %r (a key number, S for shift)" % (where, part))
        key = int(m.group(1))
        if key >= KEY_COUNT:
            raise DataError("%s: key number %d out of range" % (where, key))
        steps.append((key, m.group(2) == "S"))
    if len(steps) > MAX_STEPS:
        raise DataError("%s: %d keystrokes, at most %d" % (where, len(steps), MAX_STEPS))
    return steps + [(0, False)] * (MAX_STEPS - len(steps))


# The combining voicing marks that Unicode decomposition gives, as the
# spacing marks the FM-7 keys carry.
VOICING_MARKS = {"\u3099": "\u309b", "\u309a": "\u309c"}


def kana_keys(keys):
    """Each kana the FM-7 types, with its (key, shift); the first key wins."""
    found = {}
    for number, key in enumerate(keys):
        for kana, shift in ((key["kana"], False), (key["shifted"], True)):
            if kana is not None:
                found.setdefault(kana, (number, shift))
    return found


def derive_steps(kana, typed, where):
    """The keystrokes that type `kana` on the FM-7."""
    steps = []
    for ch in unicodedata.normalize("NFD", kana):
        ch = VOICING_MARKS.get(ch, ch)
        if ch not in typed:
            raise DataError("%s: no FM-7 key types %r of %r" % (where, ch, kana))
        steps.append(typed[ch])
    if len(steps) > MAX_STEPS:
        raise DataError("%s: %d keystrokes, at most %d" % (where, len(steps), MAX_STEPS))
    return steps + [(0, False)] * (MAX_STEPS - len(steps))


def parse_romaji(keys):
    typed = kana_keys(keys)
    entries = []
    for where, cells in data_lines(ROMAJI_FILE):
        if len(cells) not in (3, 4):
            raise DataError("%s: %d columns, expected 3 or 4 (romaji, kana, keep-last, keystrokes override)"
                            % (where, len(cells)))
        romaji, kana, keep = cells[:3]
        if not re.fullmatch(r"[!-~]{1,%d}" % MAX_ROMAJI, romaji) or re.search(r"[A-Z]", romaji):
            raise DataError("%s: bad romaji %r (printable ASCII, no capitals)" % (where, romaji))
        if kana == "":
            raise DataError("%s: no kana for %r" % (where, romaji))
        if keep not in ("yes", "no"):
            raise DataError("%s: keep-last must be yes or no, not %r" % (where, keep))
        steps = parse_steps(cells[3], where) if len(cells) == 4 else derive_steps(kana, typed, where)
        entries.append((romaji, kana, keep == "yes", steps))
    texts = [e[0] for e in entries]
    if len(set(texts)) != len(texts):
        dup = sorted(t for t in set(texts) if texts.count(t) > 1)
        raise DataError("duplicate romaji: %s" % " ".join(dup))
    for a in texts:
        for b in texts:
            if a != b and b.startswith(a):
                raise DataError("romaji %r begins %r, so %r could never be typed" % (a, b, b))
    return entries


def parse_label(text, where):
    """None for no label, otherwise the label's characters."""
    if text == "none":
        return None
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise DataError("%s: a label is quoted or none, not %r" % (where, text))
    out = []
    body = text[1:-1]
    i = 0
    while i < len(body):
        c = body[i]
        if c == "\\":
            escape = body[i + 1:i + 2]
            if escape not in ("\\", '"', "t", "n"):
                raise DataError("%s: unknown escape in %r" % (where, text))
            out.append({"\\": "\\", '"': '"', "t": "\t", "n": "\n"}[escape])
            i += 2
        elif c == '"':
            raise DataError("%s: unescaped quote in %r" % (where, text))
        else:
            out.append(c)
            i += 1
    return "".join(out)


def parse_pc_key(text, where):
    m = re.fullmatch(r"(KUKEY_[A-Z0-9_]+) \((\d+)\)", text)
    if not m:
        raise DataError("%s: bad PC key %r (a name and its code, KUKEY_A (12))" % (where, text))
    return m.group(1), int(m.group(2))


def parse_kana(text):
    return None if text == "none" else text


def parse_keys():
    keys = []
    for where, cells in data_lines(KEYS_FILE):
        if len(cells) != 7:
            raise DataError("%s: %d columns, expected 7" % (where, len(cells)))
        if cells[0] != str(len(keys)):
            raise DataError("%s: key %s out of order, expected %d" % (where, cells[0], len(keys)))
        ja_key = parse_pc_key(cells[1], where)
        ja_label = parse_label(cells[2], where)
        us_key = ja_key if cells[3] == "=" else parse_pc_key(cells[3], where)
        us_label = ja_label if cells[4] == "=" else parse_label(cells[4], where)
        keys.append({"ja": (ja_key, ja_label), "us": (us_key, us_label),
                     "kana": parse_kana(cells[5]), "shifted": parse_kana(cells[6])})
    if len(keys) != KEY_COUNT:
        raise DataError("%s: %d keys, expected %d" % (KEYS_FILE, len(keys), KEY_COUNT))
    return keys


def c_string(text):
    """A C++ string literal for `text`, or nullptr. Kana pass through in a u8
    literal, which holds UTF-8 whatever character set the compiler uses."""
    if text is None:
        return "nullptr"
    out = ['u8"' if any(ord(ch) >= 0x80 for ch in text) else '"']
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\t":
            out.append("\\t")
        elif ch == "\n":
            out.append("\\n")
        elif " " <= ch <= "~" or ord(ch) >= 0x3000:
            out.append(ch)
        else:
            raise DataError("character U+%04X cannot be written in %r" % (ord(ch), text))
    out.append('"')
    return "".join(out)


def banner(source):
    return "// Generated by tools/gen-tables.py from %s; do not edit.\n" % source.replace(os.sep, "/")


def emit_size(entries):
    return (banner(ROMAJI_FILE) + "#pragma once\n\n"
            "// The number of entries of the romaji table.\n"
            "constexpr int ROMAJI_TABLE_SIZE = %d;\n" % len(entries))


def emit_romaji(entries):
    out = [banner(ROMAJI_FILE), '#include "RomajiTable.h"\n\n',
           "const RomajiEntry romajiTable[ROMAJI_TABLE_SIZE] = {\n"]
    for i, (romaji, kana, keep, steps) in enumerate(entries):
        step_text = ", ".join("{%d, %s}" % (k, "true" if s else "false") for k, s in steps)
        out.append("    /* %3d */ {%s, %s, {%s}, %s},\n"
                   % (i, c_string(romaji), "true" if keep else "false", step_text, c_string(kana)))
    out.append("};\n")
    return "".join(out)


def emit_key_maps(keys):
    out = [banner(KEYS_FILE), '#include "Fm7KeyMapData.h"\n\n#include "KuKeyCode.h"\n\n']
    codes = {}
    for key in keys:
        for (name, code), _ in (key["ja"], key["us"]):
            if codes.setdefault(name, code) != code:
                raise DataError("%s is given two codes" % name)
    out.append("// The key codes as the data file numbers them.\n")
    for name in sorted(codes, key=lambda n: codes[n]):
        out.append("static_assert(%s == %d);\n" % (name, codes[name]))

    # Entries still in the reset state are not written, as the maps leave them.
    out.append("\nconst Fm7KeyMapWrite fm7JaKeyMapWrites[] = {\n")
    for number, key in enumerate(keys):
        (name, _), label = key["ja"]
        if not (name == "KUKEY_NULL" and label == ""):
            out.append("    {%d, %s, %s},\n" % (number, name, c_string(label)))
    out.append("};\nconst int fm7JaKeyMapWriteCount = int(sizeof fm7JaKeyMapWrites / sizeof fm7JaKeyMapWrites[0]);\n"
               "\nconst Fm7KeyMapWrite fm7UsKeyMapDifferences[] = {\n")
    for number, key in enumerate(keys):
        if key["us"] != key["ja"]:
            (name, _), label = key["us"]
            out.append("    {%d, %s, %s},\n" % (number, name, c_string(label)))
    out.append("};\nconst int fm7UsKeyMapDifferenceCount =\n"
               "    int(sizeof fm7UsKeyMapDifferences / sizeof fm7UsKeyMapDifferences[0]);\n"
               "\nconst Fm7KanaKey fm7KanaKeys[] = {\n")
    for number, key in enumerate(keys):
        if key["kana"] is not None or key["shifted"] is not None:
            out.append("    {%d, %s, %s},\n" % (number, c_string(key["kana"]), c_string(key["shifted"])))
    out.append("};\nconst int fm7KanaKeyCount = int(sizeof fm7KanaKeys / sizeof fm7KanaKeys[0]);\n")
    return "".join(out)


def main(argv):
    global ROOT
    args = argv[1:]
    check = "--check" in args
    if check:
        args.remove("--check")
    if len(args) == 2 and args[0] == "--root":
        ROOT = args[1]
        args = []
    if args:
        sys.stderr.write(__doc__)
        return 2
    try:
        keys = parse_keys()
        entries = parse_romaji(keys)
        outputs = {
            os.path.join("app", "core", "RomajiTableSize.h"): emit_size(entries),
            os.path.join("app", "core", "RomajiTableData.cpp"): emit_romaji(entries),
            os.path.join("app", "core", "Fm7KeyMapData.cpp"): emit_key_maps(keys),
        }
    except (DataError, OSError) as e:
        sys.stderr.write("gen-tables: %s\n" % e)
        return 1
    stale = []
    for path, text in outputs.items():
        full = os.path.join(ROOT, path)
        if check:
            try:
                with open(full, encoding="utf-8", newline="") as f:
                    current = f.read()
            except OSError:
                current = None
            if current != text:
                stale.append(path)
        else:
            with open(full, "w", encoding="utf-8", newline="") as f:
                f.write(text)
    if stale:
        sys.stderr.write("gen-tables: %s not what the data files give; run tools/gen-tables.py\n"
                         % ", ".join(stale))
        return 1
    if not check:
        print("gen-tables: %d romaji entries written" % len(entries))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
