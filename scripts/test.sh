#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, headless.
#   scripts/test.sh              the full suite (core and Qt) in build/
#   scripts/test.sh --sanitize   the computational core under ASan+UBSan in build-asan/
# Extra arguments after these go to ctest (for example -R Polynomial).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
jobs=${JOBS:-$(nproc)}

if [[ "${1:-}" == "--sanitize" ]]; then
  shift
  dir="$root/build-asan"
  "$root/scripts/configure.sh" "$dir" -DCMAKE_BUILD_TYPE=Debug -DCALVERA_SANITIZE=ON \
    -DCALVERA_WITH_QT=OFF -DCALVERA_BUILD_BENCH=OFF
  export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:strict_string_checks=1}
  export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
else
  dir="$root/build"
  "$root/scripts/configure.sh" "$dir"
fi
cmake --build "$dir" --parallel "$jobs"
cd "$dir"
ctest --output-on-failure --parallel "$jobs" "$@"
