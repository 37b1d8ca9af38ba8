#!/usr/bin/python3
"""Capacitance matrices of an array of thin parallel strips on a substrate, by a finite-volume
solution of the Laplace equation over the whole cross-section, written apart from the
program's spectral-domain solution (src/circuit/lines/strip_array.cpp) as its outside check.

Cross-section: ground plane at y = 0, a dielectric of height h and permittivity er, the strips
(zero thickness) on its top face, open air above (microstrip: a grounded box far away) or, for
stripline, the same dielectric up to a second ground at y = 2 h. The grid is graded towards
every strip edge; one sparse LU serves every strip's excitation, and the capacitance matrix is
the field energy eps0 phi_i^T A phi_k of the unit-potential solutions. Three grids, each twice
as fine, are extrapolated (Richardson) for the first-order error of the edge singularities.

Run directly it prints its checks: two strips in stripline against Cohn's exact map.
"""
import math
import sys

import numpy as np
import scipy.sparse as sp
import scipy.sparse.linalg as spla

EPS0 = 8.8541878128e-12
C_LIGHT = 299792458.0
VERBOSE = False
GROWTH = 0.12


def graded(points, fine, lo, hi, growth, coarse, scale):
    """Grid lines from lo to hi through every key point: the spacing scale (fine + growth d),
    d the distance to the nearest key point, capped at scale coarse."""
    keys = sorted(set([lo, hi] + [p for p in points if lo <= p <= hi]))
    out = [lo]
    x = lo
    while x < hi:
        d = min(abs(x - k) for k in keys)
        nxt = x + scale * min(coarse, fine + growth * d)
        for k in keys:
            if x < k < nxt:
                nxt = k
                break
        out.append(min(nxt, hi))
        x = out[-1]
    return np.array(out)


def edges(xs, ys, eps_row):
    """The grid's edges (i0, j0, i1, j1, coefficient): the permittivity over the edge's dual
    face times its width over the edge's length."""
    nx, ny = len(xs), len(ys)
    dx, dy = np.diff(xs), np.diff(ys)
    for j in range(ny):
        up = dy[j] / 2.0 if j < ny - 1 else 0.0
        down = dy[j - 1] / 2.0 if j > 0 else 0.0
        weight = (eps_row[j] * up if j < ny - 1 else 0.0) + (eps_row[j - 1] * down if j > 0 else 0.0)
        if weight != 0.0:
            for i in range(nx - 1):
                yield i, j, i + 1, j, weight / dx[i]
    for i in range(nx):
        width = (dx[i - 1] / 2.0 if i > 0 else 0.0) + (dx[i] / 2.0 if i < nx - 1 else 0.0)
        for j in range(ny - 1):
            yield i, j, i, j + 1, eps_row[j] * width / dy[j]


def capacitance_matrix(xs, ys, eps_row, on_strip, m):
    """eps0 times the symmetric capacitance matrix (m x m) of the metal the grid's nodes mark in
    on_strip (the strip's index, -1 elsewhere; the box's outer nodes grounded), for the
    cells' permittivities eps_row (one per row of cells)."""
    nx, ny = len(xs), len(ys)
    idx = -np.ones((nx, ny), dtype=np.int64)
    free = np.zeros((nx, ny), dtype=bool)
    free[1:-1, 1:-1] = True
    free &= on_strip < 0
    idx[free] = np.arange(free.sum())
    n = int(free.sum())
    rows, cols, vals = [], [], []
    rhs = np.zeros((n, m))
    diag = np.zeros(n)
    # full-node coefficient assembly: couplings between neighbours
    def add_edge(i0, j0, i1, j1, coef):
        a = idx[i0, j0]
        b = idx[i1, j1]
        for p, q in ((a, b), (b, a)):
            if p < 0:
                continue
            diag[p] += coef
            if q >= 0:
                rows.append(p)
                cols.append(q)
                vals.append(-coef)
        # Dirichlet neighbours: strips at 1 V on their own excitation
        for p, (iq, jq) in ((a, (i1, j1)), (b, (i0, j0))):
            if p >= 0 and idx[iq, jq] < 0:
                k = on_strip[iq, jq]
                if k >= 0:
                    rhs[p, k] += coef

    for i0, j0, i1, j1, coef in edges(xs, ys, eps_row):
        add_edge(i0, j0, i1, j1, coef)
    A = sp.csr_matrix((np.concatenate([vals, diag]),
                       (np.concatenate([rows, np.arange(n)]), np.concatenate([cols, np.arange(n)]))),
                      shape=(n, n))
    lu = spla.splu(A.tocsc())
    phi = lu.solve(rhs)
    # C_ik = eps0 (energy form): the charge on strip i for strip k at 1 V is the flux
    # out of it, sum over its edges of coef (V_strip - V_neighbour).
    C = np.zeros((m, m))
    # charge by Gauss: Q_i = sum over edges leaving strip i's nodes of coef (phi_i - phi_q)
    full = np.zeros((nx, ny, m))
    for k in range(m):
        full[:, :, k][on_strip == k] = 1.0
    full[free, :] = phi
    for i0, j0, i1, j1, coef in edges(xs, ys, eps_row):
        for (ia, ja), (ib, jb) in (((i0, j0), (i1, j1)), ((i1, j1), (i0, j0))):
            k = on_strip[ia, ja]
            if k >= 0 and on_strip[ib, jb] != k:
                C[k, :] += coef * (full[ia, ja, :] - full[ib, jb, :])
    return EPS0 * 0.5 * (C + C.T)


def placement(w, gaps):
    """The strips side by side from x = 0: (each strip's width, its left edge, the span from the
    first edge to the last, every edge in order). w: one width for all, or a list of each's."""
    m = len(gaps) + 1
    widths = list(w) if hasattr(w, "__len__") else [w] * m
    assert len(widths) == m
    lefts = [0.0]
    for k, g in enumerate(gaps):
        lefts.append(lefts[-1] + widths[k] + g)
    span = lefts[-1] + widths[-1]
    edges = []
    for a, wk in zip(lefts, widths):
        edges += [a, a + wk]
    return widths, lefts, span, edges


def solve(w, gaps, h, er, stripline, scale, reach=(60.0, 30.0, 4.0), fine=None):
    """C (farad per metre, m x m) with the dielectric and in air for the grid scale. w: the
    strips' width, or a list of each strip's. reach: the microstrip's box (its width beyond the
    strips and its height, in heights h) and the coarsest grid spacing (in h). fine: the grid
    spacing at the strip edges (m) on scale 1, a sixteenth of the smallest width, gap or height
    unless given (so that cross-sections compared with each other can share it)."""
    m = len(gaps) + 1
    widths, lefts, span, strip_edges = placement(w, gaps)
    if fine is None:
        fine = min(min(widths), min(gaps), h) / 16.0
    far = span + reach[0] * h if not stripline else span + 16.0 * h
    xs = graded(strip_edges, fine, -(far - span) / 2.0, span + (far - span) / 2.0, GROWTH, reach[2] * h, scale)
    top = 2.0 * h if stripline else reach[1] * h
    ys = graded([0.0, h] + ([2.0 * h] if stripline else []), fine, 0.0, top, GROWTH, reach[2] * h, scale)
    nx, ny = len(xs), len(ys)
    if VERBOSE:
        print('grid', nx, ny)
    jh = int(np.argmin(np.abs(ys - h)))
    assert abs(ys[jh] - h) < 1e-15 * h + 1e-18
    results = []
    for eps_top, eps_bottom in ((1.0 if not stripline else er, er), (1.0, 1.0)):
        # cell permittivities: rows between ys[j] and ys[j+1]
        eps_row = np.where(ys[:-1] < h - 1e-18, eps_bottom, eps_top)
        # unknowns: interior nodes, not on the grounds or the box, not on a strip
        on_strip = np.zeros((nx, ny), dtype=np.int64) - 1
        for k, a in enumerate(lefts):
            sel = (xs >= a - 1e-18) & (xs <= a + widths[k] + 1e-18)
            on_strip[sel, jh] = k
        results.append(capacitance_matrix(xs, ys, eps_row, on_strip, m))
    return results


def capacitances(w, gaps, h, er, stripline=False, scales=(1.0, 0.5), reach=(60.0, 30.0, 4.0), fine=None):
    """(C, C0) extrapolated over the grid scales (first order)."""
    sols = [solve(w, gaps, h, er, stripline, s, reach, fine) for s in scales]
    (c1, a1), (c2, a2) = sols[-2], sols[-1]
    r = scales[-2] / scales[-1]
    c = (r * c2 - c1) / (r - 1.0)
    a = (r * a2 - a1) / (r - 1.0)
    return c, a


def _agm_k(k):
    a, b = 1.0, math.sqrt(1.0 - k * k)
    while abs(a - b) > 1e-15:
        a, b = (a + b) / 2.0, math.sqrt(a * b)
    return math.pi / (2.0 * a)


def cohn(w, s, b, er):
    """Cohn's exact even and odd impedances of thin coupled stripline (plates b apart)."""
    ke = math.tanh(math.pi * w / (2 * b)) * math.tanh(math.pi * (w + s) / (2 * b))
    ko = math.tanh(math.pi * w / (2 * b)) / math.tanh(math.pi * (w + s) / (2 * b))
    eta = 376.730313461 / math.sqrt(er)
    f = lambda k: eta / 4.0 * _agm_k(math.sqrt(1 - k * k)) / _agm_k(k)
    return f(ke), f(ko)


def main():
    print("two thin strips in stripline, field solution against Cohn's exact map")
    for w, s, b in ((1.0e-3, 0.5e-3, 3.0e-3), (0.6e-3, 0.2e-3, 3.0e-3)):
        c, c0 = capacitances(w, [s], b / 2.0, 2.2, stripline=True)
        ce, co = c[0, 0] + c[0, 1], c[0, 0] - c[0, 1]
        ze = math.sqrt(2.2) / (C_LIGHT * ce)
        zo = math.sqrt(2.2) / (C_LIGHT * co)
        ke, ko = cohn(w, s, b, 2.2)
        print(f"w/b {w/b:.3f} s/b {s/b:.3f}: Ze {ze:.4f} / {ke:.4f} ({100*(ze/ke-1):+.3f} %)"
              f"  Zo {zo:.4f} / {ko:.4f} ({100*(zo/ko-1):+.3f} %)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
