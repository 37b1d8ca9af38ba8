#!/usr/bin/python3
"""A small quasi-static field solution of two coupled strips, independent of every closed form:
the Laplace equation in the cross-section, discretised by finite volumes on a graded tensor grid
and solved with scipy's sparse LU, gives the capacitance per unit length of one strip in the
even and the odd mode, with the dielectric and with air. From them

    Z = 1 / (c sqrt(C C_air)),   eeff = C / C_air.

Only half the cross-section is solved: the symmetry plane between the strips is a magnetic wall
(even mode) or an electric wall (odd mode). Microstrip: ground plane at y = 0, dielectric from
0 to h, the strips (thickness t) on top, air above; far walls at 40 h bound the domain. Stripline:
planes at y = 0 and y = b, strips centred at b/2. Two grids (the finer one twice as fine) are
extrapolated (Richardson, the error of the singular edges falling as the first power of the cell
size), and their difference is the error estimate printed beside each value.

Run as a script, it prints the comparison with tools/coupled_line_formulas.py on a few points.
"""
import math
import sys

import numpy as np
import scipy.sparse as sp
import scipy.sparse.linalg as spla

import coupled_line_formulas as cf

LIGHT = 299792458.0


def graded_axis(points, fines, caps, ratio=1.2):
    """A grid through the sorted key `points` (first and last are the ends): cells of
    `fines[k]` at key point k, growing by `ratio` away from them, never above `caps[k]`
    between key points k and k + 1."""
    xs = [points[0]]
    for k, (a, b) in enumerate(zip(points[:-1], points[1:])):
        left, right = [a], [b]
        da, db = fines[k], fines[k + 1]
        coarse = caps[k]
        while left[-1] + da < right[-1] - db:
            if left[-1] - a <= b - right[-1]:
                left.append(left[-1] + da)
                da = min(da * ratio, coarse)
            else:
                right.append(right[-1] - db)
                db = min(db * ratio, coarse)
        seg = left + right[::-1]
        if len(seg) > 2 and seg[-1] - seg[-2] < 0.3 * min(fines[k], fines[k + 1]):
            seg.pop(-2)
        xs.extend(seg[1:])
    return np.array(xs)


def solve_half(w, s, t, h, er, odd, stripline, b, fine):
    """Capacitance per unit length (F/m) of one strip, half cross-section."""
    x0, x1 = s / 2.0, s / 2.0 + w
    if stripline:
        y0 = (b - t) / 2.0
        y1 = y0 + t
        top = b
        xmax = x1 + 6.0 * b
    else:
        y0, y1 = h, h + t
        top = 40.0 * h
        xmax = x1 + 40.0 * h
    H = b if stripline else h
    scale = min(w, s / 2.0 if s > 0 else w, H / 2.0)
    edge = fine * scale          # cells at the strip edges and the interface
    near = 2.5 * fine * H   # cells within a few heights of the strips
    keys_x = [(0.0, near), (x0, edge), (x1, edge)]
    keys_y = [(0.0, near), (y0, edge)] + ([(y1, edge)] if t > 0 else [])
    reach = 4.0 * H
    far = 2.0 * H

    def axis(keys, end):
        # near cells up to a few heights from the strips, then growing up to `far`
        caps = [near] * len(keys)
        if end > keys[-1][0] + reach:
            keys = keys + [(keys[-1][0] + reach, near)]
            caps = [near] * len(keys)
            caps[-1] = far
        keys = keys + [(end, near)]
        return graded_axis([k for k, _ in keys], [f for _, f in keys], caps)

    xs = axis(keys_x, xmax)
    ys = axis(keys_y, top)
    nx, ny = len(xs), len(ys)
    idx = lambda i, j: j * nx + i

    # permittivity of each cell (between nodes i, i+1 and j, j+1)
    cell_eps = np.ones((ny - 1, nx - 1))
    for j in range(ny - 1):
        ym = 0.5 * (ys[j] + ys[j + 1])
        if stripline or ym < h:
            cell_eps[j, :] = er

    phi = np.full(nx * ny, np.nan)
    fixed = np.zeros(nx * ny, dtype=bool)

    def fix(i, j, v):
        fixed[idx(i, j)] = True
        phi[idx(i, j)] = v

    for i in range(nx):
        fix(i, 0, 0.0)
        fix(i, ny - 1, 0.0)
    for j in range(ny):
        fix(nx - 1, j, 0.0)
        if odd:
            fix(0, j, 0.0)
    on_strip_x = (xs >= x0 - 1e-15 * x1) & (xs <= x1 + 1e-15 * x1)
    on_strip_y = (ys >= y0 - 1e-15 * top) & (ys <= y1 + 1e-15 * top)
    for j in np.nonzero(on_strip_y)[0]:
        for i in np.nonzero(on_strip_x)[0]:
            fix(i, j, 1.0)

    # Face conductances: the east face of node (i, j) crosses the cells below and above row j,
    # each for half its height; the north face likewise the cells left and right of column i.
    dx = np.diff(xs)
    dy = np.diff(ys)
    eps_pad = np.zeros((ny + 1, nx + 1))
    eps_pad[1:ny, 1:nx] = cell_eps
    half_dy = np.zeros(ny + 1)
    half_dy[1:ny] = dy / 2.0
    half_dx = np.zeros(nx + 1)
    half_dx[1:nx] = dx / 2.0
    # east: for i in 0..nx-2, j in 0..ny-1: eps(cell j-1, i) dy[j-1]/2 + eps(cell j, i) dy[j]/2
    east = (eps_pad[0:ny, 1:nx] * half_dy[0:ny, None]
            + eps_pad[1:ny + 1, 1:nx] * half_dy[1:ny + 1, None]) / dx[None, :]
    north = (eps_pad[1:ny, 0:nx] * half_dx[None, 0:nx]
             + eps_pad[1:ny, 1:nx + 1] * half_dx[None, 1:nx + 1]) / dy[:, None]
    J, I = np.meshgrid(np.arange(ny), np.arange(nx - 1), indexing="ij")
    pe, qe = (J * nx + I).ravel(), (J * nx + I + 1).ravel()
    J, I = np.meshgrid(np.arange(ny - 1), np.arange(nx), indexing="ij")
    pn, qn = (J * nx + I).ravel(), ((J + 1) * nx + I).ravel()
    p = np.concatenate([pe, pn])
    q = np.concatenate([qe, qn])
    a = np.concatenate([east.ravel(), north.ravel()])
    rows = np.concatenate([p, q, p, q])
    cols = np.concatenate([q, p, p, q])
    vals = np.concatenate([-a, -a, a, a])
    A = sp.csr_matrix((vals, (rows, cols)), shape=(nx * ny, nx * ny))
    free = ~fixed
    Aff = A[free][:, free]
    Afx = A[free][:, fixed]
    phi_fixed = phi[fixed]
    phi_free = spla.spsolve(Aff.tocsc(), -Afx @ phi_fixed)
    full = np.empty(nx * ny)
    full[free] = phi_free
    full[fixed] = phi_fixed
    energy2 = full @ (A @ full)          # = C / eps0 for a strip at 1 V
    return cf.EPS0 * energy2


def modes(w, s, t, h, er, stripline=False, fine=None):
    """(Ze, Zo, eeff_e, eeff_o) and the relative change of Ze and Zo made by the extrapolation
    from the finer grid (an estimate of the grid error). Two grids, the second twice as fine,
    extrapolated to the first power of the cell size (the error of the singular edges)."""
    if fine is None:
        fine = 0.01 if stripline else 0.02
    b = h
    out = []
    for odd in (False, True):
        cs, c0s = [], []
        for f in (fine, fine / 2.0):
            cs.append(solve_half(w, s, t, h, er, odd, stripline, b, f))
            c0s.append(solve_half(w, s, t, h, 1.0, odd, stripline, b, f))
        c = 2.0 * cs[1] - cs[0]
        c0 = 2.0 * c0s[1] - c0s[0]
        z = 1.0 / (LIGHT * math.sqrt(c * c0))
        z_fine = 1.0 / (LIGHT * math.sqrt(cs[1] * c0s[1]))
        out.append((z, c / c0, abs(z - z_fine) / z))
    (ze, ee, dze), (zo, eo, dzo) = out
    return ze, zo, ee, eo, dze, dzo


POINTS_MS = [  # w, s, t, h, er
    (0.6e-3, 0.3e-3, 0.0, 0.635e-3, 9.8),
    (0.6e-3, 0.06e-3, 0.0, 0.635e-3, 9.8),
    (1.2e-3, 0.6e-3, 0.0, 0.635e-3, 9.8),
    (1.5e-3, 0.2e-3, 0.0, 0.79e-3, 2.2),
    (0.6e-3, 0.3e-3, 17.5e-6, 0.635e-3, 9.8),
]
POINTS_SL = [  # w, s, t, b, er
    (1.0e-3, 0.5e-3, 0.0, 3.0e-3, 2.2),
    (0.6e-3, 0.2e-3, 0.0, 3.0e-3, 2.2),
    (1.0e-3, 0.5e-3, 35e-6, 3.0e-3, 2.2),
]


def main():
    print("coupled microstrip: field solution against Kirschning-Jansen (static)")
    print(" w/h    s/h    t/h    er  |  Ze solve   Ze KJ    err%  |  Zo solve   Zo KJ    err%  |"
          " ee err%  eo err%  (grid est.%)")
    for w, s, t, h, er in POINTS_MS:
        ze, zo, ee, eo, dze, dzo = modes(w, s, t, h, er)
        kze, kzo, kee, keo = cf.coupled_microstrip(w, s, h, t, er, 0.0)
        print(f"{w/h:5.3f} {s/h:6.3f} {t/h:6.4f} {er:5.2f} | {ze:8.3f} {kze:8.3f} {100*(kze/ze-1):6.2f}"
              f" | {zo:8.3f} {kzo:8.3f} {100*(kzo/zo-1):6.2f} | {100*(kee/ee-1):6.2f} {100*(keo/eo-1):6.2f}"
              f"  ({100*max(dze, dzo):.2f})")
    print("coupled stripline: field solution against Cohn")
    for w, s, t, b, er in POINTS_SL:
        ze, zo, _, _, dze, dzo = modes(w, s, t, b, er, stripline=True)
        kze, kzo = cf.coupled_stripline(w, s, b, t, er)
        print(f"{w/b:5.3f} {s/b:6.3f} {t/b:6.4f} {er:5.2f} | {ze:8.3f} {kze:8.3f} {100*(kze/ze-1):6.2f}"
              f" | {zo:8.3f} {kzo:8.3f} {100*(kzo/zo-1):6.2f}  ({100*max(dze, dzo):.2f})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
