#!/usr/bin/env bash
# Builds the kit and starts the workbench on the bundled example: F4
# assembles it, F6 opens it in the simulator (QUIT comes back), Alt-X
# leaves. The example is edited in a copy of examples/ under build/, so
# the repository stays clean; a copy made before is kept with its edits.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tarn05k zev05k
mkdir -p build/try && cp -n examples/*.asm examples/*.inc build/try/
cd build/try
exec ../bin/tarn05k seven_segment.asm
