#!/usr/bin/env bash
# Installs what is missing, builds calvera and calveralink, and starts calvera. Extra arguments go to calvera.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh"
"$root/scripts/configure.sh" "$root/build" -DCALVERA_BUILD_TESTS=OFF -DCALVERA_BUILD_BENCH=OFF
cmake --build "$root/build" --target calvera calveralink --parallel "$(nproc)"
exec "$root/build/src/app/calvera" "$@"
