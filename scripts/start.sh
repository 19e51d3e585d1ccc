#!/usr/bin/env bash
# Builds the kit, assembles the bundled example and opens it in the
# simulator's debugger screen. The example is assembled in a copy of
# examples/ under build/, so the repository stays clean.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tarn05k zev05k
rm -rf build/try && mkdir -p build/try && cp examples/*.asm examples/*.inc build/try/
cd build/try
../bin/tarn05k --assemble seven_segment.asm --macros
exec ../bin/zev05k seven_segment.s19
