#!/usr/bin/env bash
# Builds the fuzz targets (clang, a tree of their own) and runs each for a bounded time on its seeds.
#   fuzz/run.sh [seconds per target, default 30] [target ...]
# New inputs go to build-fuzz/corpus/<target>; a crash, leak, hang or sanitizer report fails the run
# and leaves the input in build-fuzz/artifacts/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
[ $# -gt 0 ] && shift
tree=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$tree" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSKYLOOM_FUZZ=ON -DSKYLOOM_TESTS=OFF -DSKYLOOM_BENCH=OFF >/dev/null
cmake --build "$tree" -j "$(nproc)"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for source in fuzz/*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
mkdir -p "$tree/artifacts"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
failed=()
for t in "${targets[@]}"; do
  work="$tree/corpus/$t"
  mkdir -p "$work"
  seeds="fuzz/corpus/$t"
  [ -d "$seeds" ] || seeds=""
  # The shipped fonts are seeds as they stand (too large to keep a copy of in the corpus).
  [ "$t" = Font ] && seeds="$seeds data/fonts"
  log="$tree/fuzz_$t.log"
  echo "== $t: ${seconds}s"
  if "$tree/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="$tree/artifacts/$t-" "$work" $seeds >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "   ok: ${runs:-?} runs, corpus $(ls "$work" | wc -l) new inputs"
  else
    echo "   FAILED (see $log):"
    grep -E "ERROR|SUMMARY|Test unit written" "$log" | head -5 | sed 's/^/   /'
    failed+=("$t")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found faults in: ${failed[*]}" >&2
  exit 1
fi
