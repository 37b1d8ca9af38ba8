#!/usr/bin/env bash
# Every file the program writes goes through the safe writer (src/platform/atomic_file.*), so
# that a crash or a full disk never leaves a torn file. This lists any other way of writing a
# file in src/ and fails when there is one. The writable-folder probe (folders.cpp) only
# creates and deletes an empty file and is excepted, as are in-memory buffers.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
pattern='f(d|)open\([^;]*"[wa]b?\+?"|std::(o|)fstream\b|QIODevice::(WriteOnly|Append|ReadWrite)|QSaveFile'
found=$(grep -rnE "$pattern" src --include='*.cpp' --include='*.h' \
  | grep -vE '^src/platform/atomic_file\.(cpp|h):' \
  | grep -vE '^src/platform/folders\.cpp:.*fopen\(probe' \
  | grep -vE 'buffer_->open\(QIODevice::WriteOnly\)' || true)
if [[ -n "$found" ]]; then
  echo "Files written without the safe writer (use calvera::platform::atomic_text_file):" >&2
  echo "$found" >&2
  exit 1
fi
echo "== every file write goes through the safe writer"
