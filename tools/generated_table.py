"""The command line shared by the table generators: print, write or check a generated source.

--check compares a committed table with a fresh one number by number, never digit for digit: the
last digits that numpy, scipy or libm write depend on the vector instructions the processor
offers, so the text between the numbers must match exactly and each number must lie within a
tolerance that fits its quantity,

  |fresh - committed| <= abs + rel * max(|fresh|, |committed|).

A table gives one tolerance for all its numbers (emit's rel and abs; by default relative 1e-9,
far above the 1e-15 that another instruction set moves a double by, far below any change of a
formula), and a generator marks a quantity that needs its own with quantity(), e.g. a level in dB
near 0 dB, which is held to an absolute tolerance since its relative noise is unbounded.
"""
import re
import sys
from fractions import Fraction

# A number as the tables write it: optional sign (not after an operand), digits, fraction,
# exponent; a C suffix such as L or f after it stays in the text.
NUMBER = re.compile(r"((?:(?<![\w.)\]])[-+])?(?<![\w.])(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?)"
                    r"(?=[fFlL]?(?![\w.]))")
# The mark quantity() puts before a number: its absolute and relative tolerance.
MARK = re.compile("\x1f([^;\x1f]*);([^\x1f]*)\x1f")


def quantity(text, abs=0.0, rel=0.0):
    """The number written as text, checked within abs + rel * magnitude instead of the table's
    tolerance. The mark is removed before the source is written or compared."""
    return f"\x1f{abs!r};{rel!r}\x1f{text}"


def fixed(x, decimals):
    """x rounded to the given number of decimals, in its shortest form: the digits below a
    quantity's absolute resolution are not written."""
    r = round(float(x), decimals)
    return repr(r + 0.0)


def _split(source):
    """The source without marks and, by number index, the tolerances marked (others: the
    table's)."""
    clean, at, pos, length = [], {}, 0, 0
    for m in MARK.finditer(source):
        clean.append(source[pos:m.start()])
        length += m.start() - pos
        pos = m.end()
        at[length] = (Fraction(m.group(1)), Fraction(m.group(2)))
    clean.append(source[pos:])
    text = "".join(clean)
    marked = {i: at[n.start()] for i, n in enumerate(NUMBER.finditer(text)) if n.start() in at}
    return text, marked


def differences(fresh, committed, rel=1e-9, abs=0.0, limit=10):
    """Where committed differs from fresh beyond the tolerances, as readable lines (empty: the
    same table). fresh may hold quantity() marks."""
    fresh, marked = _split(fresh)
    a, b = NUMBER.split(fresh), NUMBER.split(committed)
    out = []
    if len(a) != len(b):
        return [f"the fresh table holds {len(a) // 2} numbers, the committed one {len(b) // 2}"]
    rel, abs = Fraction(rel), Fraction(abs)
    line = 1
    for i, (x, y) in enumerate(zip(a, b)):
        if i % 2 == 0:
            if x != y:
                out.append(f"line {line}: text {x.strip()[:60]!r} against {y.strip()[:60]!r}")
        else:
            fa, fr = marked.get(i // 2, (abs, rel))
            u, v = Fraction(x), Fraction(y)
            if abs_(u - v) > fa + fr * max(abs_(u), abs_(v)):
                out.append(f"line {line}: {y} where a fresh table has {x}"
                           f" (allowed {float(fa):g} + {float(fr):g} relative)")
        line += x.count("\n")
        if len(out) >= limit:
            break
    return out


def abs_(x):
    return x if x >= 0 else -x


def strip(source):
    """The source as written: without quantity() marks."""
    return MARK.sub("", source)


def emit(source, argv, rel=1e-9, abs=0.0):
    """--write FILE writes the source, --check FILE exits 1 when FILE differs beyond the
    tolerances (see differences), else prints it."""
    if "--write" in argv:
        with open(argv[argv.index("--write") + 1], "w") as f:
            f.write(strip(source))
    elif "--check" in argv:
        path = argv[argv.index("--check") + 1]
        with open(path) as f:
            found = differences(source, f.read(), rel, abs)
        if found:
            print(f"{path}: table differs from a fresh one", file=sys.stderr)
            for d in found:
                print("  " + d, file=sys.stderr)
            return 1
    else:
        sys.stdout.write(strip(source))
    return 0
