#!/usr/bin/python3
"""A field estimate of a symmetric stripline's step in width, against Altschuler and Oliner's
closed form that the program analyses it with.

    tools/stripline_step_field.py [RATIO ...] [--cells N]

The step's closed form rests on the parallel-plate picture of the strip: each strip a guide
between the ground planes of its width plus its edges' fringe (D = W + (2 b / pi) ln 2), its
sides magnetic walls. At the step the current crowds from the wide guide into the narrow one,
and the field of that crowding stores the step's magnetic energy: in the quasi-static limit
(the guides far narrower than a wavelength) the current in the plane is the potential flow
between the guides' far ends, with no current across the side walls. This tool solves that
flow by finite volumes on square cells (the half plane beside the axis; the wide guide four
of its widths long, the narrow one two of the wide widths), takes the resistance of the whole
planform in squares, subtracts the two guides' own lengths over widths and so finds the step's
excess squares N. A surface current in the two parallel-plate halves of spacing b / 2 has
mu0 b / 4 of inductance a square, so the step's inductance is mu0 b N / 4; Altschuler and
Oliner's closed form is N = (1 / pi) ln csc(pi D2 / (2 D1)). Three meshes (n, 2n, 4n cells
across the wide guide's half) and Richardson's extrapolation (first order in the cell) give the
field figure. The solver is checked against the exact static solution of the same planform by
conformal mapping (half of the one-sided step of the same ratio a = D2 / D1):
N = (1 / (2 pi)) [(a + 1/a) ln((1 + a) / (1 - a)) - 2 ln(4 a / (1 - a^2))].

Prints, for each ratio D2 / D1 (default those of the stepped stripline low passes of the
program's tests: 0.1034 and 0.0942 their largest steps, 0.934 and 0.312 their steps onto the
port lines; and 0.5), the three meshes' N, the extrapolation, the conformal solution and the
closed form, and the closed form's departure from the field figure in per cent.
"""
import argparse
import math
import sys

import numpy as np
import scipy.sparse as sp
import scipy.sparse.linalg as spla


def excess_squares(n1, n2):
    """Excess squares of the step (full width): n1 cells across the wide guide's half width, n2
    across the narrow one's."""
    nx1, nx2 = 8 * n1, 4 * n1  # the wide guide 4 D1 long, the narrow one 2 D1
    cols = nx1 + nx2
    heights = [n1] * nx1 + [n2] * nx2
    index = {}
    k = 0
    for i in range(cols):
        for j in range(heights[i]):
            index[(i, j)] = k
            k += 1
    rows, colsi, vals = [], [], []
    rhs = np.zeros(k)
    for (i, j), p in index.items():
        diag = 0.0
        for di, dj in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            q = index.get((i + di, j + dj))
            if q is not None:
                rows.append(p)
                colsi.append(q)
                vals.append(-1.0)
                diag += 1.0
        if i == 0:  # the wide end at V = 1, half a cell away
            diag += 2.0
            rhs[p] += 2.0
        if i == cols - 1:  # the narrow end at V = 0
            diag += 2.0
        rows.append(p)
        colsi.append(p)
        vals.append(diag)
    a = sp.csr_matrix((vals, (rows, colsi)), shape=(k, k))
    v = spla.spsolve(a.tocsc(), rhs)
    current = sum(2.0 * (1.0 - v[index[(0, j)]]) for j in range(n1))
    r_half = 1.0 / current
    own = nx1 / n1 + nx2 / n2  # squares of the two half guides
    return (r_half - own) / 2.0


def conformal(ratio):
    a = ratio
    return ((a + 1.0 / a) * math.log((1.0 + a) / (1.0 - a)) - 2.0 * math.log(4.0 * a / (1.0 - a * a))) / (2.0 * math.pi)


def closed_form(ratio):
    return math.log(1.0 / math.sin(math.pi * ratio / 2.0)) / math.pi


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("ratios", nargs="*", type=float, default=[0.1034, 0.0942, 0.934, 0.312, 0.5])
    ap.add_argument("--cells", type=int, default=12)
    a = ap.parse_args(argv)
    for ratio in a.ratios:
        # The coarsest mesh of at least --cells across the wide half whose whole cells give the
        # ratio within 0.5 %; the finer ones keep it.
        n1 = next((c for c in range(a.cells, 4 * a.cells)
                   if abs(max(1, round(ratio * c)) / c / ratio - 1.0) < 0.005), a.cells)
        n2 = max(1, int(round(ratio * n1)))
        used = n2 / n1
        n = [excess_squares(n1 * m, n2 * m) for m in (1, 2, 4)]
        extrapolated = 2.0 * n[2] - n[1]
        c = closed_form(used)
        print("D2/D1 %.4f: N %.5f %.5f %.5f -> %.5f; conformal %.5f; closed form %.5f (%+.2f %%)"
              % (used, n[0], n[1], n[2], extrapolated, conformal(used), c, 100.0 * (c / extrapolated - 1.0)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
