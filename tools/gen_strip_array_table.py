#!/usr/bin/python3
"""Writes tests/circuit/lines/strip_array_table.inc: the capacitance matrices (with the
dielectric and in air) of arrays of thin strips from the finite-volume field solution of
tools/strip_array_field.py, for the program's spectral-domain solution to meet; with --widths,
tests/circuit/lines/strip_array_widths_table.inc, the same for arrays of strips of unequal
widths (a hairpin's arms: each section's pair of its own width, the arms of a U apart).

Usage: gen_strip_array_table.py [--widths] [--check FILE] [--write FILE]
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

# kind, er, h, widths (m, left to right), gaps (m)
WIDTH_CASES = [
    (2, 9.8, 0.635e-3, [0.39e-3, 0.39e-3, 0.59e-3, 0.59e-3, 0.60e-3, 0.60e-3], [0.152e-3, 0.60e-3, 0.726e-3, 0.60e-3, 0.883e-3]),
    (2, 4.4, 1.6e-3, [1.2e-3, 3.0e-3, 0.6e-3], [0.4e-3, 0.3e-3]),
    (1, 2.2, 3.2e-3, [2.5e-3, 1.0e-3, 1.0e-3, 2.0e-3], [0.4e-3, 1.0e-3, 0.6e-3]),
]


def solved(kind, er, h, w, gaps):
    """(C, C0) of the field solution; w one width or one per strip."""
    import strip_array_field as field  # numpy and scipy: only for writing the table

    half = h / 2.0 if kind == 1 else h
    return field.capacitances(w, gaps, half, er, stripline=kind == 1, scales=(1.0, 0.5))


def width_rows():
    return [(kind, er, h, w, gaps) + solved(kind, er, h, w, gaps) for kind, er, h, w, gaps in WIDTH_CASES]


def width_key(kind, er, h, widths):
    w = ", ".join(f"{x:.9g}L" for x in widths + [0.0] * (7 - len(widths)))
    return f"{{{kind}, {er}L, {h:.9g}L, {len(widths)}, {{{w}}}, "


def width_text(rs):
    lines = ["// Written by tools/gen_strip_array_table.py --widths from tools/strip_array_field.py. Do not edit.",
             "// kind, er, h, strips, widths, gaps, C, C0 (F/m, row-major)",
             "const strip_array_widths_row strip_array_widths_rows[] = {"]
    for kind, er, h, widths, gaps, c, c0 in rs:
        m = len(widths)
        g = ", ".join(f"{x:.9g}L" for x in gaps + [0.0] * (6 - len(gaps)))
        cc = ", ".join(f"{x:.9e}L" for x in list(c.flatten()) + [0.0] * (49 - m * m))
        cz = ", ".join(f"{x:.9e}L" for x in list(c0.flatten()) + [0.0] * (49 - m * m))
        lines.append(f"    {width_key(kind, er, h, widths)}{{{g}}},\n     {{{cc}}},\n     {{{cz}}}}},")
    lines.append("};")
    return "\n".join(lines) + "\n"


def rows():
    return [(kind, er, h, w, gaps) + solved(kind, er, h, w, gaps) for kind, er, h, w, gaps in CASES]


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


def write_or_check(args, make_text, keys):
    """--write FILE, --check FILE (every case's key in the committed table; the field solutions
    are not rerun) or, with no argument, the table on standard output."""
    if len(args) == 2 and args[0] == "--write":
        with open(args[1], "w") as f:
            f.write(make_text())
        return 0
    if len(args) == 2 and args[0] == "--check":
        with open(args[1]) as f:
            committed = f.read()
        for key in keys:
            if key not in committed:
                print("case missing from the committed table:", key)
                return 1
        return 0
    sys.stdout.write(make_text())
    return 0


def main(argv):
    if len(argv) >= 2 and argv[1] == "--widths":
        return write_or_check(argv[2:], lambda: width_text(width_rows()),
                              [width_key(kind, er, h, widths) for kind, er, h, widths, _gaps in WIDTH_CASES])
    return write_or_check(argv[1:], lambda: text(rows()),
                          [f"{{{kind}, {er}L, {h:.9g}L, {w:.9g}L, {len(gaps) + 1}, " for kind, er, h, w, gaps in CASES])


if __name__ == "__main__":
    sys.exit(main(sys.argv))
