#!/bin/sh
# Regenerates the thirteen glyph tables from DejaVu Sans Mono (ASCII) and
# Noto Sans Mono CJK JP (the half-width katakana), plus the hand-drawn
# overrides in tools/fontgen/overrides, and redraws the sheets. Installs what
# it needs (libfreetype-dev, fonts-dejavu-core, fonts-noto-cjk, imagemagick,
# the compiler and CMake) as the other build steps do. The pictures are
# written without time stamps so that an unchanged font gives unchanged files.
#   tools/fontgen/regenerate.sh [build dir]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${1:-/tmp/build-fontgen}

"$repo/tools/ensure-packages" cmake ninja-build g++ libfreetype-dev fonts-dejavu-core fonts-noto-cjk \
  imagemagick

cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target fontgen
"$build/fontgen" "$repo/glsl/fonts" "$here/overrides"
# The sheet program compiles the tables just written.
cmake --build "$build" --target fontsheet
mkdir -p "$build/sheets" "$repo/docs/fonts"
"$build/fontsheet" "$build/sheets" >/dev/null
for ppm in "$build"/sheets/font-*.ppm; do
  convert "$ppm" -strip "$repo/docs/fonts/$(basename "$ppm" .ppm).png"
done
# One picture with every size at the same 2x scale, smallest on top.
mkdir -p "$build/sheets2"
"$build/fontsheet" "$build/sheets2" 2 >/dev/null
convert $(for s in 6x7 6x8 7x10 8x12 10x14 12x16 16x20 16x24 20x28 20x32 24x40 28x44 32x48; do
  echo "$build/sheets2/font-$s.ppm"; done) -background white -gravity west -append -strip \
  "$repo/docs/fonts/all-sizes.png"
