#!/usr/bin/env python3
"""tools/gen-tables.py: the committed tables are what the data files give, and
data that would make a broken table is refused with the line that is wrong.

Usage: gen_tables_test.py SOURCE_DIR
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = None
GENERATED = ["app/core/RomajiTableSize.h", "app/core/RomajiTableData.cpp", "app/core/Fm7KeyMapData.cpp"]
DATA = ["app/data/romaji.tsv", "app/data/fm7-keys.tsv"]


def run(*args):
    r = subprocess.run([sys.executable, os.path.join(SOURCE, "tools", "gen-tables.py")] + list(args),
                       capture_output=True, text=True)
    return r.returncode, r.stderr


class GenTables(unittest.TestCase):
    def fresh_copy(self):
        """A copy of the data and the generated files, to edit freely."""
        root = tempfile.mkdtemp(prefix="gen-tables-")
        self.addCleanup(shutil.rmtree, root)
        os.makedirs(os.path.join(root, "app", "data"))
        os.makedirs(os.path.join(root, "app", "core"))
        for path in GENERATED + DATA:
            shutil.copy(os.path.join(SOURCE, path), os.path.join(root, path))
        return root

    def edit(self, root, path, old, new):
        full = os.path.join(root, path)
        with open(full, encoding="utf-8") as f:
            text = f.read()
        self.assertIn(old, text)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text.replace(old, new, 1))

    def test_committed_tables_are_current(self):
        status, err = run("--check")
        self.assertEqual((status, err), (0, ""))

    def test_a_changed_row_makes_the_committed_table_stale(self):
        cases = [
            # The keystrokes follow the kana, or an override.
            ("app/data/romaji.tsv", "ha\tは\tno\n", "ha\tば\tno\n", "app/core/RomajiTableData.cpp"),
            ("app/data/romaji.tsv", "ha\tは\tno\n", "ha\tは\tno\t56\n", "app/core/RomajiTableData.cpp"),
            ("app/data/romaji.tsv", "n-\tん\tyes\n", "n-\tん\tyes\nwye\tうぃぇ\tno\n", "app/core/RomajiTableSize.h"),
            # A kana on a key of a lower number moves the keystrokes of every
            # spelling that types it.
            ("app/data/fm7-keys.tsv", '"\\t"\t=\t=\tnone\tnone\n', '"\\t"\t=\t=\tか\tnone\n', "app/core/RomajiTableData.cpp"),
            ("app/data/fm7-keys.tsv", '\t"K"\t', '\t"L"\t', "app/core/Fm7KeyMapData.cpp"),
        ]
        for path, old, new, stale in cases:
            with self.subTest(new=new):
                root = self.fresh_copy()
                self.edit(root, path, old, new)
                status, err = run("--check", "--root", root)
                self.assertEqual(status, 1)
                self.assertIn(stale, err)
                # Regenerating makes it current again.
                self.assertEqual(run("--root", root)[0], 0)
                self.assertEqual(run("--check", "--root", root), (0, ""))

    def test_bad_data_is_refused_with_its_line(self):
        cases = [
            ("app/data/romaji.tsv", "ka\tか\tno\n", "ka\tか\tno\nka\tか\tno\n", "duplicate romaji: ka"),
            ("app/data/romaji.tsv", "ka\tか\tno\n", "ka\tか\tno\nk\tく\tno\n", "'k' begins"),
            ("app/data/romaji.tsv", "ka\tか\tno\n", "ka\tか\tno\t42X\n", "romaji.tsv:29: bad keystroke '42X'"),
            ("app/data/romaji.tsv", "ka\tか\tno\n", "ka\tか\tno\t42 42 42 42\n", "4 keystrokes"),
            ("app/data/romaji.tsv", "ka\tか\tno\n", "ka\tかかかか\tno\n", "romaji.tsv:29: 4 keystrokes"),
            ("app/data/romaji.tsv", "ka\tか\tno\n", "ka\tゐ\tno\n", "romaji.tsv:29: no FM-7 key types 'ゐ'"),
            ("app/data/romaji.tsv", "ka\tか\tno\n", "ka\tか\tno\t101\n", "key number 101"),
            ("app/data/romaji.tsv", "ka\tか\tno\n", "Ka\tか\tno\n", "bad romaji 'Ka'"),
            ("app/data/romaji.tsv", "ka\tか\tno\n", "ka\tか\tmaybe\n", "keep-last"),
            ("app/data/romaji.tsv", "ka\tか\tno\n", "ka\tか\n", "2 columns"),
            ("app/data/romaji.tsv", "ka\tか\tno\n", "ka\t\tno\n", "no kana"),
            ("app/data/fm7-keys.tsv", '\t"K"\t', '\tK\t', "quoted or none"),
            ("app/data/fm7-keys.tsv", "KUKEY_RBRACKET (76)", "KUKEY_RBRACKET (75)", "KUKEY_RBRACKET is given two codes"),
            ("app/data/fm7-keys.tsv", "\n59\t", "\n60\t", "out of order"),
        ]
        for path, old, new, message in cases:
            with self.subTest(new=new):
                root = self.fresh_copy()
                self.edit(root, path, old, new)
                status, err = run("--check", "--root", root)
                self.assertEqual(status, 1)
                self.assertIn(message, err)


if __name__ == "__main__":
    SOURCE = os.path.abspath(sys.argv.pop(1))
    unittest.main()
