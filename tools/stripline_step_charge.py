#!/usr/bin/python3
"""The excess charge of a symmetric stripline's step in width, by a three-dimensional
electrostatic field solution: the shunt capacitance of the step at its plane.

    tools/stripline_step_charge.py [W1 W2] [--b B] [--er ER] [--refine K]

A strip of no thickness midway between ground planes B apart (default 3.2 mm, er 2.2), W1 wide
on one side of the step's plane and W2 on the other (default 13.389 and 0.118 mm, the largest
step of the stepped Butterworth 5 low pass on RT/duroid 5880 of the program's tests). The
potential is solved by finite differences (energy-consistent finite volumes on a graded tensor
mesh, fine at the strips' edges and at the step: 0.02 mm / K cells growing by 1.35) on a
quarter of the cross-section (the strip's plane and its axis planes of symmetry), 2.5 B of
line either side of the step with no normal field at the ends (the lines go on unchanged),
ground 3 B beyond the wide strip's edge. The capacitance of the whole, from the field's energy,
less the two lines' capacitances per length (the same mesh's cross-sections) times their
lengths up to the step's plane is the step's excess charge. Prints the mesh, the lines' figures
and the excess against the edge fringe of the width difference, (4 eps ln 2 / pi) |W1 - W2|.

Figures (2027-01): refine 0.5 (34 000 nodes) 0.2105 pF, refine 1 (83 000 nodes, about two
minutes) 0.2107 pF, against the edge fringe's 0.2281 pF.
"""
import argparse
import math
import sys
import time

import numpy as np
import scipy.sparse as sp
import scipy.sparse.linalg as spla

EPS0 = 8.8541878128e-12


def graded(points, lo, hi, hmin, growth, hmax):
    """Nodes from lo to hi, fine (hmin) at each of `points`, growing by `growth` to hmax."""
    nodes = set([lo, hi] + [p for p in points if lo <= p <= hi])
    xs = sorted(nodes)
    out = [xs[0]]
    for a, b in zip(xs[:-1], xs[1:]):
        # fill (a, b) with cells fine at both ends
        left, right = [a], [b]
        h = hmin
        while left[-1] + h < right[-1] - h:
            left.append(left[-1] + h)
            if left[-1] + h >= right[-1] - h:
                break
            right.append(right[-1] - h)
            h = min(h * growth, hmax)
        seg = left + right[::-1]
        # merge nodes closer than hmin/2
        merged = [seg[0]]
        for v in seg[1:]:
            if v - merged[-1] > 0.4 * hmin:
                merged.append(v)
        if merged[-1] != b:
            merged[-1] = b
        out.extend(merged[1:])
    return np.array(out)


def laplace_energy(xs, ys, zs, strip, eps):
    """Potential on the tensor grid (x, y, z): strip(x, y) marks nodes at z = 0 held at 1, z top
    at 0, y max at 0; Neumann elsewhere. Returns the energy-based capacitance of the domain."""
    nx, ny, nz = len(xs), len(ys), len(zs)
    n = nx * ny * nz
    idx = np.arange(n).reshape(nx, ny, nz)
    fixed = np.zeros(n, dtype=bool)
    value = np.zeros(n)
    fixed[idx[:, :, -1].ravel()] = True
    fixed[idx[:, -1, :].ravel()] = True
    for i in range(nx):
        for j in range(ny):
            if strip(xs[i], ys[j]):
                fixed[idx[i, j, 0]] = True
                value[idx[i, j, 0]] = 1.0
    # dual cell widths
    def dual(v):
        if len(v) == 1:
            return np.ones(1)
        d = np.zeros(len(v))
        d[1:] += np.diff(v) / 2
        d[:-1] += np.diff(v) / 2
        return d
    dx, dy, dz = dual(xs), dual(ys), dual(zs)
    rows, cols, g = [], [], []
    # edges along x
    for axis in range(3):
        if (nx, ny, nz)[axis] < 2:
            continue
        sl_a = [slice(None)] * 3
        sl_b = [slice(None)] * 3
        sl_a[axis] = slice(0, -1)
        sl_b[axis] = slice(1, None)
        a = idx[tuple(sl_a)].ravel()
        b = idx[tuple(sl_b)].ravel()
        coords = [xs, ys, zs]
        h = np.diff(coords[axis])
        area = np.ones(idx[tuple(sl_a)].shape)
        for other in range(3):
            if other == axis:
                shape = [1, 1, 1]
                shape[axis] = len(h)
                area = area / h.reshape(shape)
            else:
                d = [dx, dy, dz][other]
                shape = [1, 1, 1]
                shape[other] = len(d)
                area = area * d.reshape(shape)
        rows.append(a)
        cols.append(b)
        g.append(area.ravel())
    rows = np.concatenate(rows)
    cols = np.concatenate(cols)
    g = np.concatenate(g)
    free = ~fixed
    # assemble Laplacian
    A = sp.coo_matrix((np.concatenate([-g, -g, g, g]),
                       (np.concatenate([rows, cols, rows, cols]), np.concatenate([cols, rows, rows, cols]))),
                      shape=(n, n)).tocsr()
    fi = np.where(free)[0]
    Aff = A[fi][:, fi]
    rhs = -A[fi][:, np.where(fixed)[0]] @ value[fixed]
    v = value.copy()
    t0 = time.time()
    v[fi] = spla.spsolve(Aff.tocsc(), rhs)
    energy = np.sum(g * (v[rows] - v[cols]) ** 2)
    return eps * energy, time.time() - t0


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[1])
    ap.add_argument("widths", nargs="*", type=float, default=[13.389e-3, 0.118e-3])
    ap.add_argument("--b", type=float, default=3.2e-3)
    ap.add_argument("--er", type=float, default=2.2)
    ap.add_argument("--refine", type=float, default=1.0)
    a = ap.parse_args(argv)
    b, er, k = a.b, a.er, a.refine
    w1, w2 = max(a.widths), min(a.widths)
    eps = EPS0 * er
    hmin = 0.02e-3 / k
    X = 2.5 * b
    ys = graded([w2 / 2, w1 / 2], 0.0, w1 / 2 + 3 * b, hmin, 1.35, 0.5e-3 / k)
    zs = graded([0.0], 0.0, b / 2, hmin, 1.35, 0.2e-3 / k)
    xs = graded([0.0], -X, X, hmin, 1.35, 0.5e-3 / k)
    print("grid", len(xs), len(ys), len(zs), len(xs) * len(ys) * len(zs))
    one = np.array([0.0])
    c1, _ = laplace_energy(one, ys, zs, lambda x, y: y <= w1 / 2 + 1e-12, eps)
    c2, _ = laplace_energy(one, ys, zs, lambda x, y: y <= w2 / 2 + 1e-12, eps)
    # per unit length: the single-plane solve has dual width 0 in x -> use unit width
    c3, t = laplace_energy(xs, ys, zs, lambda x, y: y <= (w1 if x < -1e-12 else w2) / 2 + 1e-12, eps)
    h0 = -xs[xs < -1e-12][-1]
    excess = 4 * (c3 - c1 * (X - h0 / 2) - c2 * (X + h0 / 2))
    edge = 4 * EPS0 * er * math.log(2) / math.pi * abs(w1 - w2)
    print("solve %.1f s; per length c1 %.4g c2 %.4g F/m (Z %.2f / %.2f ohm); step excess %.4g F; edge rule %.4g F"
          % (t, 4 * c1, 4 * c2, math.sqrt(er) / (299792458 * 4 * c1), math.sqrt(er) / (299792458 * 4 * c2), excess, edge))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
