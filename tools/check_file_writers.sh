#!/usr/bin/env bash
# Lists the places in src/ that write a file other than through the one safe writer
# (platform/atomic_text_file): fopen with a writing mode and std::ofstream. The writable-folder
# probe of platform/folders.cpp, which removes its file at once, is the one exception.
# Exits 1 when there is such a place. Usage: tools/check_file_writers.sh [source root]
set -u
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
hits=$(grep -rnE 'fopen\([^;]*"[wa]b?\+?"|ofstream' "$root/src" --include='*.cpp' --include='*.h' \
    | grep -v '/src/platform/atomic_text_file\.' | grep -v '/src/platform/folders\.cpp:' || true)
if [[ -n "$hits" ]]; then
    echo "Files written outside the safe writer (platform/atomic_text_file.h):"
    echo "$hits"
    exit 1
fi
exit 0
