#!/usr/bin/env bash
# Configures a build folder.
#   scripts/configure.sh <build-dir> [cmake options ...]
#   scripts/configure.sh --sanitize [cmake options ...]
#       the sanitizer build in build-asan/: the core built by clang with ASan and UBSan
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [[ ${1:-} == --sanitize ]]; then
  shift
  dir="$root/build-asan"
  # A folder configured for another compiler (an older sanitizer build with gcc) starts over.
  if [[ -f "$dir/CMakeCache.txt" ]] && ! grep -q '^CMAKE_CXX_COMPILER:[A-Z]*=.*clang++' "$dir/CMakeCache.txt"; then
    rm -rf "$dir/CMakeCache.txt" "$dir/CMakeFiles"
  fi
  export CC=clang CXX=clang++
  set -- "$dir" -DCMAKE_BUILD_TYPE=Debug -DCALVERA_SANITIZE=ON -DCALVERA_BUILD_FUZZ=OFF -DCALVERA_WITH_QT=OFF \
    -DCALVERA_BUILD_BENCH=OFF "$@"
fi
dir=$1; shift
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$dir" "${gen[@]}" "$@"
else
  cmake -S "$root" -B "$dir" "$@" >/dev/null
fi
