#!/usr/bin/env bash
# Runs every fuzz target of a KIT_FUZZ build for a bounded time each, from
# the committed seeds (new inputs go to a scratch corpus, not into the
# tree). Fails when a target finds a crash, a leak, undefined behaviour, a
# broken invariant or a hang; the input is kept in the scratch folder.
#
#   fuzz/run.sh BUILD_DIR [SECONDS_PER_TARGET] [WORKERS] [TARGET...]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "$1" && pwd)"
seconds="${2:-60}"
workers="${3:-1}"
shift $(( $# < 3 ? $# : 3 ))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for bin in "$build"/bin/fuzz_*; do targets+=("$(basename "$bin" | sed 's/^fuzz_//')"); done
fi
scratch="${FUZZ_SCRATCH:-$(mktemp -d "${TMPDIR:-/tmp}/kit-fuzz.XXXXXX")}"
echo "fuzz: scratch folder $scratch"

dict_of() {
  case "$1" in
    assemble) echo assembler ;;
    object_load) echo objects ;;
    debug_map) echo debug_map ;;
    commands | script) echo commands ;;
    key_decoder) echo terminal ;;
    *) echo "" ;;
  esac
}

failed=()
for target in "${targets[@]}"; do
  work="$scratch/$target"
  mkdir -p "$work/corpus" "$work/findings"
  [ -d "$here/corpus/$target" ] && cp -n "$here/corpus/$target"/* "$work/corpus/" 2>/dev/null || true
  args=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -malloc_limit_mb=1024
        -print_final_stats=1 -artifact_prefix="$work/findings/")
  dict="$(dict_of "$target")"
  [ -n "$dict" ] && args+=(-dict="$here/dict/$dict.dict")
  if [ "$workers" -gt 1 ]; then args+=(-fork="$workers" -ignore_crashes=0); fi
  echo "fuzz: $target for ${seconds}s"
  status=0
  (cd "$work" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
     "$build/bin/fuzz_$target" "${args[@]}" "$work/corpus" >"$work/log" 2>&1) || status=$?
  grep -E "^#[0-9]+ +DONE|stat::number_of_executed_units|cov:" "$work/log" | tail -n 2 || true
  if [ "$status" -ne 0 ] || ls "$work/findings"/* >/dev/null 2>&1; then
    echo "fuzz: $target FAILED (exit $status); log $work/log, inputs in $work/findings"
    grep -E "ERROR|SUMMARY|invariant|runtime error" "$work/log" | head -n 5 || true
    failed+=("$target")
  fi
done
if [ ${#failed[@]} -ne 0 ]; then
  echo "fuzz: found faults in: ${failed[*]}"
  exit 1
fi
echo "fuzz: no faults found"
