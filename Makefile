# Thin wrapper over the CMake presets. Every target first installs the Debian
# packages it needs (as root), or prints the apt-get line to run.

BUILD_PACKAGES := cmake ninja-build g++ libgtest-dev libgmock-dev libbenchmark-dev \
                  libx11-dev libgl-dev libglx-dev libgl1-mesa-dev libxi-dev libgl1-mesa-dri
TEST_PACKAGES  := $(BUILD_PACKAGES) xvfb xauth x11-utils xdotool imagemagick

JOBS ?= $(shell nproc)

.PHONY: build run test bench packages-build packages-test

build: packages-build
	cmake --preset default
	cmake --build --preset default -j $(JOBS)

run: build
	tools/run-example

test: packages-test build
	tools/with-display ctest --preset default -j $(JOBS)

bench: build
	build/bin/zentaku-bench

packages-build:
	@tools/ensure-packages $(BUILD_PACKAGES)

packages-test:
	@tools/ensure-packages $(TEST_PACKAGES)
