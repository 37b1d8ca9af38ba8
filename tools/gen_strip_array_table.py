#!/usr/bin/python3
"""Writes tests/circuit/lines/strip_array_table.inc: the capacitance matrices (with the
dielectric and in air) of arrays of thin strips from the finite-volume field solution of
tools/strip_array_field.py, for the program's spectral-domain solution to meet.

Usage: gen_strip_array_table.py [--check FILE] [--write FILE]
(the field solutions take minutes; --check only finds every case of the list in the committed
table, so that an edited case list is noticed)."""
import sys

# kind (1 stripline, 2 microstrip), er, h (m; stripline: the ground spacing), w (m), gaps (m)
CASES = [
    (2, 4.4, 1.6e-3, 3.0e-3, [0.5e-3, 3.0e-3, 3.0e-3, 0.5e-3]),
    (2, 2.2, 0.79e-3, 2.4e-3, [0.3e-3, 1.5e-3, 0.3e-3]),
    (2, 9.8, 0.635e-3, 0.6e-3, [0.1e-3, 0.6e-3, 0.8e-3, 0.6e-3, 0.1e-3]),
    (1, 2.2, 3.2e-3, 2.5e-3, [0.4e-3, 1.5e-3, 1.5e-3, 0.4e-3]),
]


def rows():
    import strip_array_field as field  # numpy and scipy: only for writing the table

    out = []
    for kind, er, h, w, gaps in CASES:
        half = h / 2.0 if kind == 1 else h
        c, c0 = field.capacitances(w, gaps, half, er, stripline=kind == 1, scales=(1.0, 0.5))
        out.append((kind, er, h, w, gaps, c, c0))
    return out


def text(rs):
    lines = ["// Written by tools/gen_strip_array_table.py from tools/strip_array_field.py. Do not edit.",
             "// kind, er, h, w, strips, gaps, C, C0 (F/m, row-major)",
             "const strip_array_row strip_array_rows[] = {"]
    for kind, er, h, w, gaps, c, c0 in rs:
        m = len(gaps) + 1
        g = ", ".join(f"{x:.9g}L" for x in gaps + [0.0] * (6 - len(gaps)))
        cc = ", ".join(f"{x:.9e}L" for x in list(c.flatten()) + [0.0] * (49 - m * m))
        cz = ", ".join(f"{x:.9e}L" for x in list(c0.flatten()) + [0.0] * (49 - m * m))
        lines.append(f"    {{{kind}, {er}L, {h:.9g}L, {w:.9g}L, {m}, {{{g}}},\n     {{{cc}}},\n     {{{cz}}}}},")
    lines.append("};")
    return "\n".join(lines) + "\n"


def main(argv):
    if len(argv) == 3 and argv[1] == "--write":
        with open(argv[2], "w") as f:
            f.write(text(rows()))
        return 0
    if len(argv) == 3 and argv[1] == "--check":
        with open(argv[2]) as f:
            committed = f.read()
        for kind, er, h, w, gaps in CASES:
            key = f"{{{kind}, {er}L, {h:.9g}L, {w:.9g}L, {len(gaps) + 1}, "
            if key not in committed:
                print("case missing from the committed table:", key)
                return 1
        return 0
    sys.stdout.write(text(rows()))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
