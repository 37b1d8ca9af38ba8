#!/usr/bin/env bash
# Builds the libFuzzer targets (in the sanitizer build, build-asan/, and the slow ones also in the
# optimised fuzz build, build-fuzz/) and runs them for a bounded time.
#   scripts/fuzz.sh                 every target within FUZZ_BUDGET seconds in all (default
#                                   300): the budget is split over the targets, which run
#                                   JOBS (default: the core count) at a time, so adding a
#                                   target never lengthens the run
#   scripts/fuzz.sh NAME [SECONDS]  one target, e.g. scripts/fuzz.sh parse_value 3600
#   scripts/fuzz.sh --build-only    builds the targets, runs nothing
#   scripts/fuzz.sh --no-build ...  runs the targets as built, without configuring or building
#                                   (CI, whose sanitizer tests use the folder at the same time)
#   scripts/fuzz.sh --build-optimised  builds only the optimised fuzz build's targets
# The targets of `optimised_targets` run from build-fuzz/ (clang RelWithDebInfo, ASan alone,
# scripts/configure.sh --fuzz): under the sanitizer build's Debug -O1 with ASan+UBSan the design-
# file target reaches about half the executions a second (about 110 against 230 on its seed
# corpus). Their UB checks stay with the sanitizer build's tests, which read the same files.
# FUZZ_SECONDS, when set, gives every target that many seconds instead of a budget share.
# A crash, leak, timeout or sanitizer report fails the run; the input that caused it is
# left in build-asan/artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
jobs=${JOBS:-$(nproc)}
dir="$root/build-asan"
fast="$root/build-fuzz"
optimised_targets=(design_file)
build_optimised() {
  "$root/scripts/configure.sh" --fuzz "$fast"
  cmake --build "$fast" --parallel "$jobs" --target "${optimised_targets[@]/#/fuzz_}"
}
if [[ "${1:-}" == "--build-optimised" ]]; then
  build_optimised
  exit 0
fi
# The sanitizer build's folder: its libraries carry the fuzzer's coverage instrumentation.
if [[ "${1:-}" == "--no-build" ]]; then
  shift
else
  "$root/scripts/configure.sh" --sanitize "$dir"
  cmake --build "$dir" --parallel "$jobs" --target fuzz_targets
  build_optimised
fi
[[ "${1:-}" == "--build-only" ]] && exit 0

# The folder a target runs from.
folder_of() {
  local t
  for t in "${optimised_targets[@]}"; do
    [[ $t == "$1" ]] && { echo "$fast"; return; }
  done
  echo "$dir"
}

targets=()
if [[ $# -ge 1 ]]; then
  targets=("$1")
  seconds=${2:-${FUZZ_SECONDS:-60}}
  jobs=1
else
  for exe in "$dir"/fuzz/fuzz_*; do targets+=("$(basename "$exe" | sed 's/^fuzz_//')"); done
  if [[ -n "${FUZZ_SECONDS:-}" ]]; then
    seconds=$FUZZ_SECONDS
  else
    # The targets run in rounds of `jobs`; each round gets an equal part of the budget.
    rounds=$(( (${#targets[@]} + jobs - 1) / jobs ))
    seconds=$(( ${FUZZ_BUDGET:-300} / rounds ))
    [[ $seconds -lt 5 ]] && seconds=5
  fi
fi

mkdir -p "$dir/artifacts"
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

# Runs one target; its log and its outcome (a status file) stay in artifacts/.
fuzz_one() {
  local t=$1 corpus="$dir/corpus/$1" log="$dir/artifacts/$1.log" status=0
  mkdir -p "$corpus"
  "$(folder_of "$t")/fuzz/fuzz_$t" "$corpus" "$root/fuzz/corpus/$t" \
      -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$dir/artifacts/$t-" -print_final_stats=1 >"$log" 2>&1 || status=$?
  echo "$status" >"$dir/artifacts/$t.status"
  if [[ $status -ne 0 ]]; then
    { tail -n 60 "$log"; echo "fuzz_$t failed; the input is in $dir/artifacts/"; } >&2
  else
    echo "== fuzz_$t: $(grep -E '^(Done|stat::new_units_added)' "$log" | tr '\n' ' ')"
  fi
}

echo "== ${#targets[@]} fuzz targets, ${seconds}s each, $jobs at a time"
rm -f "$dir"/artifacts/*.status
running=0
for t in "${targets[@]}"; do
  if [[ $running -ge $jobs ]]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$t" &
  running=$((running + 1))
done
wait

failed=0
for t in "${targets[@]}"; do
  [[ "$(cat "$dir/artifacts/$t.status" 2>/dev/null)" == 0 ]] || failed=1
done
exit $failed
