#!/usr/bin/env bash
# Configures a build folder. Usage: scripts/configure.sh <build-dir> [cmake options ...]
#   scripts/configure.sh --sanitize <build-dir>   the sanitizer build: clang, Debug, the
#       computational core and its tests under ASan+UBSan, and the fuzz targets from the same
#       libraries (scripts/test.sh --sanitize and scripts/fuzz.sh both use it)
#   scripts/configure.sh --fuzz <build-dir>   the optimised fuzz build: clang, RelWithDebInfo,
#       ASan alone, no tests: the fuzz targets too slow in the sanitizer build (scripts/fuzz.sh)
# A folder configured earlier with another compiler is configured afresh (its cache entries
# go; its objects are rebuilt as their commands changed).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ ${1:-} == --sanitize ]]; then
  dir=$2; shift 2
  export CC=clang CXX=clang++
  set -- -DCMAKE_BUILD_TYPE=Debug -DCALVERA_SANITIZE=ON -DCALVERA_BUILD_FUZZ=ON \
    -DCALVERA_WITH_QT=OFF -DCALVERA_BUILD_BENCH=OFF "$@"
elif [[ ${1:-} == --fuzz ]]; then
  dir=$2; shift 2
  export CC=clang CXX=clang++
  set -- -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALVERA_BUILD_FUZZ=ON -DCALVERA_FUZZ_SANITIZERS=address \
    -DCALVERA_WITH_QT=OFF -DCALVERA_BUILD_TESTS=OFF -DCALVERA_BUILD_BENCH=OFF "$@"
else
  dir=$1; shift
fi
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
if [[ -f "$dir/CMakeCache.txt" && -n ${CXX:-} ]]; then
  cached=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$dir/CMakeCache.txt")
  wanted=$(command -v "$CXX" || echo "$CXX")
  if [[ -n $cached && $(readlink -f "$cached") != $(readlink -f "$wanted") ]]; then
    echo "configure.sh: $dir was configured with $cached; configuring it afresh for $CXX"
    cmake --fresh -S "$root" -B "$dir" "${gen[@]}" "$@"
    exit 0
  fi
fi
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$dir" "${gen[@]}" "$@"
else
  cmake -S "$root" -B "$dir" "$@" >/dev/null
fi
