#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, headless.
#   scripts/test.sh                 the full suite (core and Qt) in build/
#   scripts/test.sh --sanitize      the computational core under ASan+UBSan in build-asan/
#                                   (clang; the fuzz targets are built there too)
#   scripts/test.sh --build-only    builds, runs nothing (also after --sanitize)
#   scripts/test.sh -R WORD         only the tests whose full name (Suite.Test) contains WORD;
#                                   a|b, ^Start, End$, . and .* work as in ctest's -R
#   scripts/test.sh -R numeric      the shards whose CTest name matches run whole
# Each test binary runs as a few CTest shards, <folder>/shard-<i>-of-<n> (labelled with the
# binary's name, as in -L numeric). Other arguments go to ctest. When tests fail, their
# names are listed at the end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
jobs=${JOBS:-$(nproc)}

sanitize=0 build_only=0
while [[ $# -gt 0 ]]; do
  case $1 in
    --sanitize) sanitize=1; shift ;;
    --build-only) build_only=1; shift ;;
    *) break ;;
  esac
done

if [[ $sanitize -eq 1 ]]; then
  dir="$root/build-asan"
  "$root/scripts/configure.sh" --sanitize "$dir"
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  dir="$root/build"
  "$root/scripts/configure.sh" "$dir"
fi
cmake --build "$dir" --parallel "$jobs"
[[ $build_only -eq 1 ]] && exit 0
cd "$dir"

# A ctest -R names CTest tests, and a test binary is one CTest test per shard. So -R WORD
# becomes a GoogleTest filter for every shard (and still selects the other CTest tests by
# name), unless WORD names shards, which then run whole.
regex="" args=()
while [[ $# -gt 0 ]]; do
  case $1 in
    -R|--tests-regex) regex=$2; shift 2 ;;
    -R?*) regex=${1#-R}; shift ;;
    *) args+=("$1"); shift ;;
  esac
done

# The GoogleTest filter (glob patterns joined by ':') for a ctest regular expression made of
# words, '|', '^', '$', '.' and '.*'.
gtest_filter() {
  local alternatives pattern filter=""
  IFS='|' read -r -a alternatives <<<"$1"
  for pattern in "${alternatives[@]}"; do
    if [[ "$pattern" =~ [][(){}+\\] || -z "$pattern" ]]; then
      echo "scripts/test.sh: -R takes words, '|', '^', '$', '.' and '.*' here, not '$1'" >&2
      return 1
    fi
    local start='*' end='*'
    [[ "$pattern" == ^* ]] && { start=''; pattern=${pattern#^}; }
    [[ "$pattern" == *\$ ]] && { end=''; pattern=${pattern%\$}; }
    pattern=${pattern//.\*/$'\x01'}
    pattern=${pattern//./?}
    pattern=${pattern//$'\x01'/*}
    filter+="${filter:+:}${start}${pattern}${end}"
  done
  echo "$filter"
}

filtered=0 named=0
if [[ -n "$regex" ]]; then
  listed=$(ctest -N -R "$regex" | grep -E '^ *Test +#' || true)
  named=$(printf '%s' "$listed" | grep -vc '/shard-[0-9]*-of-' || true)
  if grep -q '/shard-[0-9]*-of-' <<<"$listed"; then
    args+=(-R "$regex")
  else
    GTEST_FILTER=$(gtest_filter "$regex")
    export GTEST_FILTER
    args+=(-R "($regex)|/shard-[0-9]+-of-[0-9]+\$")
    filtered=1
  fi
fi

status=0
ctest --output-on-failure --parallel "$jobs" "${args[@]}" || status=$?

log=Testing/Temporary/LastTest.log
if [[ $status -ne 0 && -f $log ]]; then
  echo "Failing tests:"
  grep -E '^\[  FAILED  \] .+ \([0-9]+ ms\)$' "$log" | sed 's/^\[  FAILED  \] /  /' | sort -u || true
  grep -E '^\*\*\* The test binary ended inside ' "$log" | sed 's/^/  /' || true
fi
if [[ $filtered -eq 1 && -f $log ]]; then
  count=$(grep -oE '^\[==========\] Running [0-9]+ tests? ' "$log" |
          awk '{ n += $3 } END { print n + 0 }')
  echo "$count GoogleTest tests matched '$GTEST_FILTER'."
  if [[ $count -eq 0 && $named -eq 0 && $status -eq 0 ]]; then
    echo "scripts/test.sh: no GoogleTest test matched -R '$regex'" >&2
    status=1
  fi
fi
exit $status
