#!/usr/bin/env bash
# Configures a build folder. Usage: scripts/configure.sh <build-dir> [cmake options ...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=$1; shift
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
if [[ ! -f "$dir/CMakeCache.txt" ]]; then
  cmake -S "$root" -B "$dir" "${gen[@]}" "$@"
else
  cmake -S "$root" -B "$dir" "$@" >/dev/null
fi
