#!/usr/bin/env bash
# Runs one shard of a GoogleTest binary for CTest:
#   run_test_shard.sh <index> <count> <seconds> <binary> [arguments ...]
# GoogleTest picks the shard's tests itself (GTEST_SHARD_INDEX / GTEST_TOTAL_SHARDS); a
# GTEST_FILTER in the environment narrows them further (scripts/test.sh -R sets one).
#
# The output keeps what a failure needs and drops the rest: a test that passed (and a suite's
# heading) leaves nothing but its count in the summary, a failing test keeps its RUN line, its messages and
# its FAILED line, and when the binary dies inside a test (crash, sanitizer abort, the time
# limit) that test's name and everything it printed are shown, marked as such.
set -uo pipefail
index=$1 count=$2 seconds=$3
shift 3
export GTEST_SHARD_INDEX=$index GTEST_TOTAL_SHARDS=$count
# The reference scripts the tests start (numpy and scipy on Debian's OpenBLAS) work on small
# matrices: one BLAS thread each. OpenBLAS's own pool, a thread a core, spins while it waits, and
# with the shards side by side those threads took more CPU than the scripts' work. With one
# thread the figures do not depend on the machine's core count either: the pool splits some sums
# by core, which moves a few generators' last digits (1e-15 to 1e-13 relative, far inside the
# tables' tolerances).
export OPENBLAS_NUM_THREADS=${OPENBLAS_NUM_THREADS:-1}
# A report folder (GTEST_OUTPUT=xml:<folder>/, for the per-test times) gets one file per shard:
# shards running side by side would otherwise pick the same name.
if [[ ${GTEST_OUTPUT:-} == xml:*/ ]]; then
  export GTEST_OUTPUT="${GTEST_OUTPUT}$(basename "$1")-$((index + 1))-of-$count.xml"
fi

# The time limit is kept here, a little below CTest's own, so that the test running when
# it strikes is still named. The binary's own output goes through the pipe; the shell's
# note about a killed job (which would repeat this whole command) is left out and said
# below in one line.
exec 3>&2 2>/dev/null
timeout --kill-after=10 "$seconds" "$@" --gtest_color=no 2>&1 | awk -v limit="$seconds" '
  function flush() { printf "%s", held; held = ""; holding = 0 }
  /^\[ RUN      \] / { if (holding) flush(); held = $0 "\n"; holding = 1; running = substr($0, 14); next }
  holding && /^\[       OK \] / { held = ""; holding = 0; next }
  holding && /^\[  (FAILED  |SKIPPED )\] / { held = held $0 "\n"; flush(); next }
  holding { held = held $0 "\n"; next }
  /^\[----------\] / || /^$/ { next }
  { print }
  END {
    if (holding) {
      flush()
      print "*** The test binary ended inside " running " (crash, abort or the " limit " s limit)."
    }
  }'
status=$?
exec 2>&3 3>&-
if [[ $status -eq 124 ]]; then
  echo "*** The shard was stopped after ${seconds} s."
elif [[ $status -gt 128 ]]; then
  echo "*** The test binary was killed by signal SIG$(kill -l $((status - 128)))."
fi
exit $status
