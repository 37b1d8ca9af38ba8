#!/usr/bin/env bash
# Every file the program writes goes through the safe writer (src/platform/atomic_file.*), so
# that a crash or a full disk never leaves a torn file. This lists any other way of writing a
# file in src/ and fails when there is one. The writable-folder probe (folders.cpp) only
# creates and deletes an empty file and is excepted, as are in-memory buffers.
# Every file the program reads whole goes through the bounded reader (src/platform/file_read.*),
# so that a huge file, a pipe or a device never costs the program its memory or its time; the
# second check lists any other way of reading a file.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

# check PATTERN EXCEPTIONS MESSAGE DONE: the lines of src/ that match PATTERN and none of the
# EXCEPTIONS (an extended regular expression over "file:line:text").
check() {
  local found
  found=$(grep -rnE "$1" src --include='*.cpp' --include='*.h' | grep -vE "$2" || true)
  if [[ -n "$found" ]]; then
    echo "$3" >&2
    echo "$found" >&2
    exit 1
  fi
  echo "== $4"
}

check 'f(d|)open\([^;]*"[wa]b?\+?"|std::(o|)fstream\b|QIODevice::(WriteOnly|Append|ReadWrite)|QSaveFile' \
  '^src/platform/atomic_file\.(cpp|h):|^src/platform/folders\.cpp:.*fopen\(probe|buffer_->open\(QIODevice::WriteOnly\)' \
  "Files written without the safe writer (use calvera::platform::atomic_text_file):" \
  "every file write goes through the safe writer"

# Opens for reading: fopen, the C++ file streams, QFile, and open(2) outside the bounded reader,
# the safe writer's folder sync and the name prober's open of a candidate (which reads nothing).
check 'fopen\(|std::(i|)fstream\b|\bQFile\b|::open\([^;]*O_RDONLY' \
  '^src/platform/(file_read|atomic_file)\.(cpp|h):|^src/platform/folders\.cpp:.*fopen\(probe|^src/ui/control_helpers\.cpp:.*O_NONBLOCK' \
  "Files read without the bounded reader (use calvera::platform::read_whole_file):" \
  "every file read goes through the bounded reader"
