#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, ASan, UBSan) in build-fuzz/ and runs
# each for a bounded time: FUZZ_SECONDS per target (default 45), FUZZ_WORKERS
# processes each (default 1). Fails when a target finds a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh fuzz
jobs=$(nproc)
start=$(date +%s)
cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
  -DKIT_FUZZ=ON -DKIT_TESTS=OFF -DKIT_BENCH=OFF >/dev/null
cmake --build build-fuzz -j"$jobs" --target fuzz_targets
echo "fuzz: targets built in $(( $(date +%s) - start ))s"
fuzz/run.sh build-fuzz "${FUZZ_SECONDS:-45}" "${FUZZ_WORKERS:-1}"
