#!/usr/bin/env bash
# Two classes or structs of one qualified name in two headers break the one-definition rule:
# the linker keeps one of their inline members (a defaulted operator==, say) for both, and a test
# of the other compares the wrong bytes without any warning. This lists such names in src/ and
# fails when there is one. Types in an anonymous namespace are local to their file and skipped.
set -euo pipefail
cd "$(dirname "$0")/.."
python3 - <<'PY'
import collections, pathlib, re, sys

opening = re.compile(r'^\s*namespace\s*([A-Za-z_][\w:]*)?\s*\{')
closing = re.compile(r'^\}\s*//\s*namespace')
definition = re.compile(r'^\s*(?:struct|class)\s+([A-Za-z_]\w*)\s*(?:final\s*)?(?:\{|:[^:])')
places = collections.defaultdict(set)
for path in sorted(pathlib.Path('src').rglob('*.h')):
    stack = []
    for line in path.read_text(errors='replace').splitlines():
        m = opening.match(line)
        if m:
            stack.append(m.group(1) or '')
            continue
        if closing.match(line) and stack:
            stack.pop()
            continue
        if '' in stack:
            continue
        m = definition.match(line)
        if m:
            places['::'.join(stack + [m.group(1)])].add(str(path))
clashes = {name: files for name, files in places.items() if len(files) > 1}
for name, files in sorted(clashes.items()):
    print(f'{name}: ' + ', '.join(sorted(files)), file=sys.stderr)
if clashes:
    print('Types of one name defined in more than one header (rename one or share one).', file=sys.stderr)
    sys.exit(1)
print('== every class and struct name is defined in one header')
PY
