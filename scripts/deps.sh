#!/usr/bin/env bash
# Installs the Debian packages the build needs (when run as root), or prints
# the one apt-get line that would. Usage: scripts/deps.sh [build|test|fuzz]
set -euo pipefail
packages=(g++ cmake make libncurses-dev libgtest-dev libgmock-dev libbenchmark-dev)
if [ "${1:-build}" = test ]; then
  # Outside references and the terminal used by the end-to-end tests.
  packages+=(sdcc sdcc-ucsim srecord tmux)
elif [ "${1:-build}" = fuzz ]; then
  # clang with its libFuzzer and sanitizer runtimes.
  packages+=(clang libclang-rt-14-dev)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
if [ "$(id -u)" -eq 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y "${missing[@]}"
else
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi
