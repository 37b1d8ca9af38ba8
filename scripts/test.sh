#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, headless.
#   scripts/test.sh                 the full suite (core and Qt) in build/
#   scripts/test.sh --sanitize      the computational core under ASan+UBSan in build-asan/
#                                   (clang; the fuzz targets are built there too)
#   scripts/test.sh --build-only    builds, runs nothing (also after --sanitize)
#   scripts/test.sh --no-build      runs the tests as built, without configuring or building
#   scripts/test.sh -R WORD         only the tests whose full name (Suite.Test) contains WORD;
#                                   a|b, ^Start, End$, . and .* work as in ctest's -R
#   scripts/test.sh -R numeric      the shards whose CTest name matches run whole
# Each test binary runs as a few CTest shards, <folder>/shard-<i>-of-<n> (labelled with the
# binary's name, as in -L numeric). Other arguments go to ctest. When tests fail, their
# names are listed at the end. CTest starts the longest tests first by the times of the
# folder's last runs (Testing/Temporary/CTestCostData.txt); a run narrowed by -R to some tests
# of every shard leaves those times as they were.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
jobs=${JOBS:-$(nproc)}

sanitize=0 build_only=0 build=1
while [[ $# -gt 0 ]]; do
  case $1 in
    --sanitize) sanitize=1; shift ;;
    --build-only) build_only=1; shift ;;
    --no-build) build=0; shift ;;
    *) break ;;
  esac
done

if [[ $sanitize -eq 1 ]]; then
  dir="$root/build-asan"
  [[ $build -eq 1 ]] && "$root/scripts/configure.sh" --sanitize "$dir"
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  dir="$root/build"
  [[ $build -eq 1 ]] && "$root/scripts/configure.sh" "$dir"
fi
if [[ $build -eq 1 ]]; then
  cmake --build "$dir" --parallel "$jobs"
elif [[ ! -f "$dir/CTestTestfile.cmake" ]]; then
  echo "scripts/test.sh: --no-build, and $dir holds no build to test" >&2
  exit 1
fi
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

# CTest starts the tests with the longest times of the last runs first. A test without a time
# of its own (a new folder, or a binary dealt into another number of shards) is given one before
# the run: the longest its binary's shards took, or in a folder without times 2 s for a shard
# of the window binary (the suite's longest by far) and 1 s for any other, so that no long
# shard is left to run alone at the end. The run then measures them all.
costs=Testing/Temporary/CTestCostData.txt
mkdir -p Testing/Temporary
touch "$costs"
ctest -N | sed -n 's/^ *Test *#[0-9]*: //p' | awk -v file="$costs" '
  function binary(name) { return name ~ /\/shard-/ ? substr(name, 1, index(name, "/shard-")) : "" }
  BEGIN {
    while ((getline line < file) > 0) {
      if (line == "---") { failed = 1; continue }
      if (failed) { tail = tail line "\n"; continue }
      split(line, f, " ")
      known[f[1]] = 1
      head = head line "\n"
      b = binary(f[1])
      if (b != "" && f[3] + 0 > longest[b] + 0) longest[b] = f[3]
    }
  }
  !($1 in known) {
    b = binary($1)
    t = b in longest ? longest[b] : ($1 ~ /^ui\/shard-/ ? 2 : 1)
    head = head $1 " 0 " t "\n"
  }
  END { printf "%s---\n%s", head, tail }' >"$costs.new"
mv "$costs.new" "$costs"
# A filtered run's shard times are those of a few tests each: the times of the last full runs
# are put back after it.
if [[ $filtered -eq 1 && -f $costs ]]; then
  kept_costs=$(mktemp)
  cp "$costs" "$kept_costs"
fi
status=0
ctest --output-on-failure --parallel "$jobs" "${args[@]}" || status=$?
if [[ -n ${kept_costs:-} ]]; then
  mv "$kept_costs" "$costs"
fi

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
