#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
#   scripts/fuzz.sh                 every target, FUZZ_SECONDS each (default 60)
#   scripts/fuzz.sh NAME [SECONDS]  one target, e.g. scripts/fuzz.sh parse_value 3600
# A crash, leak, timeout or sanitizer report fails the run; the input that caused it is
# left in build-fuzz/artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
dir="$root/build-fuzz"
CC=clang CXX=clang++ "$root/scripts/configure.sh" "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCALVERA_BUILD_FUZZ=ON -DCALVERA_WITH_QT=OFF -DCALVERA_BUILD_TESTS=OFF -DCALVERA_BUILD_BENCH=OFF
cmake --build "$dir" --parallel "${JOBS:-$(nproc)}"

seconds=${FUZZ_SECONDS:-60}
targets=()
if [[ $# -ge 1 ]]; then
  targets=("$1")
  [[ $# -ge 2 ]] && seconds=$2
else
  for exe in "$dir"/fuzz/fuzz_*; do targets+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
fi

mkdir -p "$dir/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
for t in "${targets[@]}"; do
  corpus="$dir/corpus/$t"
  log="$dir/artifacts/$t.log"
  mkdir -p "$corpus"
  echo "== fuzz_$t for ${seconds}s"
  if ! "$dir/fuzz/fuzz_$t" "$corpus" "$root/fuzz/corpus/$t" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$dir/artifacts/$t-" -print_final_stats=1 >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "fuzz_$t failed; the input is in $dir/artifacts/" >&2
    exit 1
  fi
  grep -E '^(Done|stat::number_of_executed_units|stat::new_units_added)' "$log" || true
done
