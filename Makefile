# Thin wrapper over the CMake presets. Every target first installs the Debian
# packages it needs (as root), or prints the apt-get line to run.

# python3: the test that the committed tables are what app/data gives.
BUILD_PACKAGES := cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev \
                  libx11-dev libgl-dev libglx-dev libgl1-mesa-dev libxi-dev libgl1-mesa-dri python3 \
                  libxtst-dev libxdamage-dev
# mecab.h declares what the kanji reader loads from libmecab at run time.
BUILD_PACKAGES += libmecab-dev
TEST_PACKAGES  := $(BUILD_PACKAGES) xvfb xauth x11-utils xdotool imagemagick
# The scale tests set the screen's Xft.dpi with xrdb.
TEST_PACKAGES += x11-xserver-utils
# Kanji read into kana: MeCab and the UTF-8 IPADIC, which the reading tests use.
TEST_PACKAGES += libmecab2 mecab-ipadic-utf8
# The jp keymap case of zentaku-keys --send sets the keymap of its own Xvfb.
TEST_PACKAGES += x11-xkb-utils
# The window's keys through real input methods: ibus and fcitx5 with their XIM
# front ends in a D-Bus session of their own (gdbus waits for ibus' parts).
TEST_PACKAGES += ibus fcitx5 fcitx5-modules dbus dbus-x11 libglib2.0-bin
# The Debian package: dpkg-shlibdeps computes its dependencies; the package
# test runs lintian on it.
PACKAGE_PACKAGES := $(BUILD_PACKAGES) dpkg-dev
TEST_PACKAGES += dpkg-dev lintian
BENCH_PACKAGES := $(BUILD_PACKAGES) python3 xvfb xauth x11-utils xdotool strace
# The reading row: Japanese man pages as prose, mecab -Oyomi beside it, and
# kuroshiro (npm, installed by tools/bench-keys into build/bench-node; the
# row is left out where node has no npm).
BENCH_PACKAGES += libmecab2 mecab-ipadic-utf8 mecab manpages-ja nodejs
WINDOWS_PACKAGES := cmake ninja-build g++-mingw-w64-x86-64-posix wine wine64 xvfb xauth x11-utils x11-xkb-utils xdotool
# mecab.h for the kanji reader's declarations; the kanji zip copies Debian's
# compiled UTF-8 IPADIC.
WINDOWS_PACKAGES += libmecab-dev mecab-ipadic-utf8
# The console test makes the locales that give Wine its Western and Japanese
# code pages with localedef, from the locales package's sources.
WINDOWS_PACKAGES += locales
# The zip's check reads the programs' resources with wrestool and icotool.
WINDOWS_PACKAGES += icoutils
VALGRIND_PACKAGES := $(BUILD_PACKAGES) valgrind xvfb xauth x11-utils xdotool
# The install check validates the menu entry and formats the man pages.
TEST_PACKAGES += desktop-file-utils man-db
FUZZ_PACKAGES := cmake ninja-build clang libclang-rt-14-dev libx11-dev libgl-dev libglx-dev \
                 libgl1-mesa-dev libxi-dev libmecab-dev
FORMAT_PACKAGES := clang-format git

JOBS ?= $(shell nproc)
# Seconds each fuzz target runs in `make fuzz`.
FUZZ_SECONDS ?= 60

.PHONY: build run test bench windows test-all packages-build packages-test packages-windows packages-bench
.PHONY: test-valgrind package-windows test-package-windows packages-valgrind
.PHONY: package-windows-kanji test-package-windows-kanji wine-prefix
.PHONY: fuzz packages-fuzz
.PHONY: test-asan tables format format-check packages-format
.PHONY: package packages-package help

build: packages-build
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	tools/run-zentaku

# The C++ tables regenerated from app/data/romaji.tsv and app/data/fm7-keys.tsv.
tables:
	@tools/ensure-packages python3
	python3 tools/gen-tables.py

test: packages-test build
	tools/with-display ctest --preset default -j $(JOBS)

# Windows cross build (mingw-w64) into build-windows/bin.
windows: packages-windows
	cmake --preset windows
	cmake --build --preset windows -j $(JOBS) --target kusimplewindow kuwindow-probe console-host zentaku zentaku-keys

# Wine runs the Windows build in a prefix of its own in build-windows/wine.
WINE_ENV := WINEPREFIX=$(CURDIR)/build-windows/wine WINEDEBUG=-all

# The conversion core's benchmarks, zentaku-keys' throughput
# (tools/bench-keys; KEYS_BASELINE=PROGRAM measures an older zentaku-keys
# beside it and prints the speed-up), then the window program's figures
# under a private Xvfb (tools/bench-program).
bench: packages-bench build
	build/bin/zentaku-bench
	tools/bench-keys build/bin/zentaku-keys $(KEYS_BASELINE)
	tools/bench-program build

# The libFuzzer targets (clang build in build-fuzz): CTest replays each one's
# committed corpus (seeds and the inputs that once found a fault), then each
# fuzzes for FUZZ_SECONDS; fails when any of them finds a fault.
fuzz: packages-fuzz
	cmake --preset fuzz
	cmake --build --preset fuzz -j $(JOBS)
	ctest --test-dir build-fuzz/fuzz --output-on-failure
	fuzz/run-fuzzers build-fuzz $(FUZZ_SECONDS)

# The whole test suite, GL and end-to-end tests included, built with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan. The sanitizer
# options and the leak suppressions for driver libraries come from the asan
# test preset (tools/sanitizers/).
test-asan: packages-test
	cmake --preset asan
	cmake --build --preset asan -j $(JOBS)
	tools/with-display ctest --preset asan -j $(JOBS)

packages-build:
	@tools/ensure-packages $(BUILD_PACKAGES)

packages-test:
	@tools/ensure-packages $(TEST_PACKAGES)

packages-windows:
	@tools/ensure-packages $(WINDOWS_PACKAGES)

packages-bench:
	@tools/ensure-packages $(BENCH_PACKAGES)

packages-fuzz:
	@tools/ensure-packages $(FUZZ_PACKAGES)

# The converter under valgrind memcheck on a private Xvfb, typed into and
# ended with ESC: fails on any memory error or definitely lost block.
test-valgrind: packages-valgrind build
	tools/valgrind-check build/bin/zentaku

# The Windows build packed as build-windows/zentaku-<version>-windows-x86_64.zip.
package-windows: windows
	cmake --build --preset windows -j $(JOBS) --target zentaku zentaku-keys
	packaging/package-windows build-windows

# Kanji reading for the Windows build as a zip of its own,
# build-windows/zentaku-<version>-windows-x86_64-kanji.zip: MeCab cross-built
# from Debian's source package (packaging/build-mecab-windows, once, into
# build-windows/mecab) and the UTF-8 IPADIC; unpacked beside zentaku.exe.
package-windows-kanji: windows
	packaging/package-windows-kanji build-windows

# The kanji zip unpacked beside a copy of zentaku-keys.exe, which reads
# kanji with it under Wine.
test-package-windows-kanji: package-windows-kanji build wine-prefix
	$(WINE_ENV) ZENTAKU_KEYS_EXE=$(CURDIR)/build-windows/bin/zentaku-keys.exe \
	  ZENTAKU_KANJI_ZIP="$$(packaging/package-windows-kanji build-windows)" \
	  build/tests/test_kanji_reading --gtest_filter='KanjiReading.OnWindows*'

# The Wine prefix the Windows checks share, made once, with a display,
# before the first of them: a prefix that Wine makes on the side, when a check
# first starts a program in it, now and then fails to start that program
# (kernel32.dll not loaded, exit code 53).
wine-prefix: packages-windows
	@mkdir -p build-windows
	$(WINE_ENV) tools/with-display sh -c 'wineboot -i && wineserver -w'

# The zip checked: what it holds, Windows' own DLLs only, stripped programs
# with their icon, version information and manifest, the texts, and
# zentaku-keys.exe run from the unpacked folder under Wine. The zip is named
# by a relative path, as a user types it.
test-package-windows: package-windows build wine-prefix
	$(WINE_ENV) tests/install/check-windows-package \
	  "$$(realpath --relative-to=. "$$(packaging/package-windows build-windows)")" build/bin/zentaku-keys

# The Debian package of the native build, build/package/zentaku_<version>-1_<arch>.deb.
package: packages-package build
	cpack --config build/CPackConfig.cmake -B build/package
	@ls build/package/*.deb

packages-package:
	@tools/ensure-packages $(PACKAGE_PACKAGES)

packages-valgrind:
	@tools/ensure-packages $(VALGRIND_PACKAGES)

packages-format:
	@tools/ensure-packages $(FORMAT_PACKAGES)

# The house style of .clang-format applied to every C++ file but the generated
# tables; format-check changes nothing and fails on any file that differs.
format: packages-format
	tools/format

format-check: packages-format
	tools/format --check

# Everything: the native tests, the long checks that `make test` leaves out
# (test preset "exhaustive"), the fuzzers, the sanitizer and valgrind runs,
# the Windows zip checked, then the window back-end, end-to-end, flood,
# zentaku-keys --send and console text tests against the Windows build under
# Wine.
test-all: test windows fuzz test-asan test-valgrind test-package-windows test-package-windows-kanji
	ctest --preset exhaustive
	$(WINE_ENV) ZENTAKU_PROBE_EXE=$(CURDIR)/build-windows/bin/kuwindow-probe.exe build/tests/test_window_backend
	$(WINE_ENV) ZENTAKU_EXE=$(CURDIR)/build-windows/bin/zentaku.exe build/tests/test_e2e
	$(WINE_ENV) ZENTAKU_EXE=$(CURDIR)/build-windows/bin/zentaku.exe build/tests/test_flood
	$(WINE_ENV) ZENTAKU_PROBE_EXE=$(CURDIR)/build-windows/bin/kuwindow-probe.exe \
	  ZENTAKU_KEYS_EXE=$(CURDIR)/build-windows/bin/zentaku-keys.exe build/tests/test_keys_send
	$(WINE_ENV) ZENTAKU_EXE=$(CURDIR)/build-windows/bin/zentaku.exe \
	  ZENTAKU_PROBE_EXE=$(CURDIR)/build-windows/bin/kuwindow-probe.exe build/tests/test_window_send
	$(WINE_ENV) ZENTAKU_KEYS_EXE=$(CURDIR)/build-windows/bin/zentaku-keys.exe \
	  build/tests/test_zentaku_keys --gtest_filter='ZentakuKeysInputEnd.*'
	$(WINE_ENV) ZENTAKU_KEYS_EXE=$(CURDIR)/build-windows/bin/zentaku-keys.exe \
	  ZENTAKU_CONSOLE_HOST_EXE=$(CURDIR)/build-windows/bin/console-host.exe \
	  ZENTAKU_EXE=$(CURDIR)/build-windows/bin/zentaku.exe \
	  tools/with-display build/tests/test_windows_console

# The targets, one line each: the rows of the README's table of commands,
# which is the one place they are described.
help:
	@sed -n 's/^| `make \([^`]*\)` | \(.*\) |$$/\1|\2/p' README.md | tr -d '`' | \
	  awk -F'|' '{ printf "  make %-22s %s\n", $$1, $$2 }'
