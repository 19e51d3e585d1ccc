#!/usr/bin/env bash
# Builds the kit and starts it on the bundled example.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target tarn05k zev05k
exec build/bin/tarn05k
