#!/bin/sh
# Compiler launcher: runs the compiler command given (ccache and the compiler) after one
# fix-up. When a precompiled header is being rebuilt, the old one is removed first: ccache
# would otherwise take the old file for a header in use, hash it into the key, and file the
# new header under a key that no clean build and no other checkout computes, so that neither
# the header nor any source compiled against it would ever be served from the cache again.
header=0 out=""
prev=""
for arg in "$@"; do
  [ "$prev" = "-x" ] && [ "$arg" = "c++-header" ] && header=1
  [ "$prev" = "-o" ] && out=$arg
  prev=$arg
done
if [ "$header" = 1 ]; then
  case $out in
    *.gch|*.pch) rm -f "$out" ;;
  esac
fi
exec "$@"
