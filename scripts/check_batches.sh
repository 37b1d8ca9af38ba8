#!/usr/bin/env bash
# The sources of a batch (cmake/CalveraTargets.cmake, calvera_batches) are compiled as one
# translation unit, so each one sees what the ones before it define at file scope. A helper of
# the same name that two of them define for themselves (in an anonymous namespace, or
# `static`) either fails to compile or, worse, silently becomes an overload that a call in the
# other source may now pick. So may a free function of the same name as another source's helper.
# GoogleTest's test macros and PrintTo overloads do not count. In a library batch, a helper of a
# name one of our headers declares at namespace scope counts too: a call could pick the one a
# header of another source of the batch brings in.
# This lists every such name in the library batches of the given build folders (default: build)
# and fails when there is one; --tests looks at the test batches too (whose helpers were
# reviewed by hand and mostly sit in a namespace named after their file). Mend it by giving one helper a name of its own, or by keeping its
# source out of batches (set_source_files_properties(x.cpp PROPERTIES CALVERA_BATCH_ALONE ON)).
# Needs Universal Ctags.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ $# -gt 0 && $* != --tests ]] || set -- "$@" build
python3 - "$@" <<'PY'
import collections, pathlib, re, subprocess, sys

include = re.compile(r'^#include "([^"]+)"')
kinds = {'function', 'variable', 'class', 'struct', 'union', 'enum', 'typedef', 'enumerator'}
cache = {}
ignored = {'main', 'TEST', 'TEST_F', 'TEST_P', 'TYPED_TEST', 'TYPED_TEST_P', 'PrintTo'}

def names(path):
    """(name, scope, kind, internal, signature) of every namespace-scope definition of path."""
    if path not in cache:
        out = subprocess.run(
            ['ctags', '-f', '-', '--language-force=C++', '--kinds-C++=-m-h-n-l-z-D-Z-L-A-d-U-N',
             '--fields=+KZS', '--fields-C++=+{properties}', str(path)],
            check=True, capture_output=True, text=True).stdout
        found = []
        rows = []
        for line in out.splitlines():
            cols = line.split('\t')
            rows.append((cols, dict(c.split(':', 1) for c in cols[3:] if ':' in c)))
        # The values of an unscoped enumeration belong to the namespace around it.
        scoped = {(f.get('scope', '').split(':', 1)[-1] + '::' + c[0]).lstrip(':')
                  for c, f in rows
                  if len(c) > 3 and c[3] == 'enum' and 'scopedenum' in f.get('properties', '')}
        for cols, fields in rows:
            kind = cols[3] if len(cols) > 3 else ''
            scope = fields.get('scope', '')
            if kind == 'enumerator' and scope.startswith('enum:'):
                enum = scope[len('enum:'):]
                if enum in scoped:
                    continue
                scope = 'namespace:' + enum.rpartition('::')[0]
            if kind not in kinds or (scope and not scope.startswith('namespace:')):
                continue
            scope = scope[len('namespace:'):]
            internal = '__anon' in scope or 'static' in fields.get('properties', '').split(',')
            scope = re.sub(r'(::)?__anon\w*', '', scope)
            found.append((cols[0], scope, kind, internal, fields.get('signature', '')))
        cache[path] = found
    return cache[path]

def header_functions():
    """The names our headers declare at namespace scope."""
    headers = sorted(str(h) for h in pathlib.Path('src').rglob('*.h'))
    out = subprocess.run(
        ['ctags', '-x', '--language-force=C++',
         '--kinds-C++=+p-m-h-e-n-l-z-D-Z-L-A-d-U-N',
         '--_xformat=%N\t%{scopeKind}\t%{scope}'] + headers,
        check=True, capture_output=True, text=True).stdout
    return {c[0] for c in (l.split('\t') for l in out.splitlines())
            if len(c) == 3 and c[1] in ('', 'namespace') and '__anon' not in c[2]}

declared = header_functions()
clashes = []
batches = 0
with_tests = '--tests' in sys.argv[1:]
for build in map(pathlib.Path, (a for a in sys.argv[1:] if a != '--tests')):
    for batch in sorted(build.rglob('*_batches/*.cpp')):
        root = 'tests' if batch.relative_to(build).parts[0] == 'tests' else 'src'
        if root == 'tests' and not with_tests:
            continue
        batches += 1
        sources = [pathlib.Path(root) / m.group(1) for m in map(include.match,
                   batch.read_text().splitlines()) if m]
        seen = collections.defaultdict(list)
        for source in sources if root == 'src' and len(sources) > 1 else []:
            for name, scope, kind, internal, signature in set(names(source)):
                if internal and name in declared and \
                        not name.startswith('operator'):
                    clashes.append((batch, name, [(source, scope, kind, internal, signature),
                                                  ('src/**/*.h', '', 'declared', False, '')]))
        for source in sources:
            for name, scope, kind, internal, signature in set(names(source)):
                # Test sources wrap their helpers into a namespace named after the file.
                key = f'{scope}::{name}' if root == 'tests' and scope else name
                seen[key].append((source, scope, kind, internal, signature))
        for name, places in sorted(seen.items()):
            if len({p[0] for p in places}) < 2 or name.split('::')[-1] in ignored:
                continue
            internal = [p for p in places if p[3]]
            other = [p for p in places if not p[3] and p[2] == 'function']
            if len({p[0] for p in internal}) > 1 or (internal and other and
                    {p[0] for p in internal} != {p[0] for p in internal + other}):
                clashes.append((batch, name, places))

for batch, name, places in clashes:
    print(f'{batch}: {name} is defined by more than one of its sources:')
    for source, scope, kind, internal, signature in places:
        where = (scope + '::' if scope else '') + name
        print(f'  {source}: {"internal " if internal else ""}{kind} {where}{signature}')
if not batches:
    print('check_batches: no batches found in ' + ' '.join(sys.argv[1:]), file=sys.stderr)
    sys.exit(1)
if clashes:
    print(f'{len(clashes)} name(s) defined twice within one batch; see scripts/check_batches.sh')
    sys.exit(1)
print(f'check_batches: {batches} batches, no name defined twice within one')
PY
