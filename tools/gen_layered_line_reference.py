#!/usr/bin/python3
"""Writes the field-solution reference table of the covered-microstrip and suspended-substrate
lines (medium kinds 3, 4 and 5): Z0 and eeff of a strip on a substrate of height h with an air
gap s under it and a grounded cover h2 above the strip, from the finite-volume solver of
tools/quasi_static_field.py (independent of the program's code), three grids extrapolated.

  tools/gen_layered_line_reference.py --write FILE    compute the grid (about half an hour on
                                                      three cores) and write the table
  tools/gen_layered_line_reference.py --write-stripline FILE
                                                      the thick centred stripline table
  tools/gen_layered_line_reference.py --write-offset FILE
                                                      the offset stripline table
  tools/gen_layered_line_reference.py --case ...      one solution (used by the runs above)

Lengths are in units of h (of the plane spacing b for the striplines). The committed tables are
tests/circuit/lines/layered_line_reference.inc, tests/circuit/lines/stripline_reference.inc and
tests/circuit/lines/offset_stripline_reference.inc.
"""
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

import quasi_static_field as q

ERS = [2.0, 4.4, 9.8, 12.0]
US = [0.1, 0.3, 1.0, 3.0, 10.0]
# (kind, s, h2): kind 3 covered microstrip, 4 suspended, 5 suspended with cover.
GEOMETRIES = [(3, 0.0, 0.5), (3, 0.0, 1.0), (3, 0.0, 3.0),
              (4, 0.2, 0.0), (4, 1.0, 0.0), (4, 3.0, 0.0),
              (5, 0.5, 0.5), (5, 1.0, 2.0), (5, 3.0, 5.0)]
# Thick strips: (kind, s, h2) x t x W/h x er.
THICK_GEOMETRIES = [(3, 0.0, 1.0), (4, 1.0, 0.0), (5, 1.0, 2.0)]
THICK_TS = [0.01, 0.05]
THICK_US = [0.1, 0.3, 1.0, 3.0, 10.0]
THICK_ERS = [2.0, 4.4, 9.8, 12.0]


def stack(kind, s, h2, u, t, er):
    if kind == 1:  # centred stripline, lengths in units of the plane spacing
        return q.Stack([((1.0 - t) / 2, 1.0)], [(t, 1.0), ((1.0 - t) / 2, 1.0)], True, u, t)
    if kind == 6:  # offset stripline: the strip's centre s above the lower plane, spacing 1
        above = ([(t, 1.0)] if t > 0 else []) + [(1.0 - s - t / 2, 1.0)]
        return q.Stack([(s - t / 2, 1.0)], above, True, u, t)
    below = ([(s, 1.0)] if s > 0 else []) + [(1.0, er)]
    above = []
    if t > 0:
        above.append((t, 1.0))
    if kind in (3, 5):
        above.append((h2 - t, 1.0))
    return q.Stack(below, above, kind in (3, 5), u, t)


def one_case(kind, s, h2, u, t, er):
    """Prints C/eps0 with the dielectric (or in air for er = 1) and its error estimate."""
    st = stack(kind, s, h2, u, t, er)
    c, est, _ = q.extrapolated(st, er == 1.0)
    print(f"{c / q.EPS0:.12e} {est:.3e}")


def run(args):
    out = subprocess.run([sys.executable, __file__, "--case", *map(repr, args)],
                         capture_output=True, text=True, check=True,
                         env={"OPENBLAS_NUM_THREADS": "1", "OMP_NUM_THREADS": "1",
                              "PATH": "/usr/bin:/bin"}).stdout.split()
    return float(out[0]), float(out[1])


def cases():
    for kind, s, h2 in GEOMETRIES:
        for u in US:
            yield kind, s, h2, u, 0.0, ERS
    for kind, s, h2 in THICK_GEOMETRIES:
        for t in THICK_TS:
            for u in THICK_US:
                yield kind, s, h2, u, t, THICK_ERS


# Thick centred stripline in air: W/b x t/b.
STRIP_WBS = [0.05, 0.1, 0.2, 0.35, 0.5, 1.0, 2.0, 5.0]
STRIP_TBS = [0.01, 0.05, 0.1, 0.2]


def stripline_table():
    jobs = [(1, 0.0, 0.0, wb, tb, 1.0) for tb in STRIP_TBS for wb in STRIP_WBS]
    with ThreadPoolExecutor(max_workers=3) as pool:
        results = list(pool.map(run, jobs))
    lines = ["// Written by tools/gen_layered_line_reference.py; do not edit.",
             "// Finite-volume field solution of a thick centred stripline in air",
             "// (tools/quasi_static_field.py): {W/b, t/b, Z0, estimated relative error}."]
    for (_, _, _, wb, tb, _), (c, e) in zip(jobs, results):
        lines.append(f"{{{wb!r}L, {tb!r}L, {q.ETA0 / c:.9g}L, {e:.1e}L}},")
    return "\n".join(lines) + "\n"


# Offset stripline in air: centre height x W/b x t/b.
OFFSET_HSS = [0.25, 0.35, 0.45]
OFFSET_WBS = [0.05, 0.1, 0.2, 0.35, 0.5, 1.0, 2.0, 5.0]
OFFSET_TBS = [0.0, 0.01, 0.05]


def offset_table():
    jobs = [(6, hs, 0.0, wb, tb, 1.0) for tb in OFFSET_TBS for hs in OFFSET_HSS for wb in OFFSET_WBS]
    with ThreadPoolExecutor(max_workers=3) as pool:
        results = list(pool.map(run, jobs))
    lines = ["// Written by tools/gen_layered_line_reference.py; do not edit.",
             "// Finite-volume field solution of an offset stripline in air",
             "// (tools/quasi_static_field.py), lengths in units of the plane spacing:",
             "// {centre height hs/b, W/b, t/b, Z0, estimated relative error}."]
    for (_, hs, _, wb, tb, _), (c, e) in zip(jobs, results):
        lines.append(f"{{{hs!r}L, {wb!r}L, {tb!r}L, {q.ETA0 / c:.9g}L, {e:.1e}L}},")
    return "\n".join(lines) + "\n"


def table():
    jobs = []
    for kind, s, h2, u, t, ers in cases():
        for er in [1.0] + ers:
            jobs.append((kind, s, h2, u, t, er))
    with ThreadPoolExecutor(max_workers=3) as pool:
        results = dict(zip(jobs, pool.map(run, jobs)))
    lines = ["// Written by tools/gen_layered_line_reference.py; do not edit.",
             "// Finite-volume field solution (tools/quasi_static_field.py), lengths in units of",
             "// the substrate height: {kind, er, W/h, s/h, h2/h, t/h, Z0, eeff, estimated",
             "// relative error of the capacitances}."]
    for kind, s, h2, u, t, ers in cases():
        c0, e0 = results[(kind, s, h2, u, t, 1.0)]
        for er in ers:
            c, e = results[(kind, s, h2, u, t, er)]
            z = q.ETA0 / (c * c0) ** 0.5
            lines.append(f"{{{kind}, {er!r}L, {u!r}L, {s!r}L, {h2!r}L, {t!r}L, {z:.9g}L, "
                         f"{c / c0:.9g}L, {max(e, e0):.1e}L}},")
    return "\n".join(lines) + "\n"


if __name__ == "__main__":
    if "--case" in sys.argv:
        i = sys.argv.index("--case")
        one_case(*(float(v) for v in sys.argv[i + 1:i + 7]))
    elif "--write-stripline" in sys.argv:
        text = stripline_table()
        with open(sys.argv[sys.argv.index("--write-stripline") + 1], "w") as f:
            f.write(text)
    elif "--write-offset" in sys.argv:
        with open(sys.argv[sys.argv.index("--write-offset") + 1], "w") as f:
            f.write(offset_table())
    elif "--write" in sys.argv:
        text = table()
        with open(sys.argv[sys.argv.index("--write") + 1], "w") as f:
            f.write(text)
    else:
        print(__doc__)
