#!/usr/bin/python3
"""A quasi-static field solution of a strip over layered dielectrics, written independently of
the program's line models: the two-dimensional Laplace equation on a graded tensor grid
(finite volumes, harmonic-free: every layer boundary is a grid line), solved with scipy's
sparse LU, the capacitance taken from the discrete field energy and extrapolated over three
grid refinements (Richardson, second order).

Cross section (half of it: the strip is symmetric about x = 0):

    cover at y = top (or open: a far ground box)       eps_up
    strip of width w, thickness t, bottom at y = ys     (sits on the layer boundary)
    layers from the ground plane up: [(thickness, eps), ...]
    ground plane at y = 0

Z0 = 1/(c sqrt(C C0)) and eeff = C/C0, C with the dielectrics and C0 with air.

Used by tools/gen_line_model_table.py; run directly it prints its own checks against the exact
stripline map and Hammerstad-Jensen's air impedance of microstrip.
"""
import math

import numpy as np
import scipy.sparse as sp
import scipy.sparse.linalg as spla

C_LIGHT = 299792458.0
ETA0 = 4e-7 * math.pi * C_LIGHT
EPS0 = 1.0 / (4e-7 * math.pi * C_LIGHT * C_LIGHT)


def graded_axis(lo, hi, keys, scale):
    """Grid lines from lo to hi through every key point; keys = [(position, finest spacing)].
    The spacing grows by 15 % a step away from the key points (times `scale`), capped."""
    pts = sorted({lo, hi, *[p for p, _ in keys if lo <= p <= hi]})
    span = hi - lo
    growth = 0.15

    kp = np.array([p for p, _ in keys])
    kd = np.array([d for _, d in keys])

    def spacing(x):
        g = np.min(kd[None, :] + growth * np.abs(x[:, None] - kp[None, :]), axis=1)
        return scale * np.minimum(g, span / 8.0)

    out = [pts[0]]
    for a, b in zip(pts[:-1], pts[1:]):
        # Samples dense enough to integrate the node density: uniform plus geometric
        # clusters around every key point.
        xs = [np.linspace(a, b, 2001)]
        for p, d in keys:
            off = d * np.geomspace(1e-3, max(10.0, 2.0 * span / d), 600)
            xs.append(p + off)
            xs.append(p - off)
        xs = np.concatenate(xs)
        xs = np.unique(np.concatenate([[a, b], xs[(xs > a) & (xs < b)]]))
        dens = 1.0 / spacing(xs)
        cum = np.concatenate([[0.0], np.cumsum(0.5 * (dens[1:] + dens[:-1]) * np.diff(xs))])
        n = max(1, int(math.ceil(cum[-1])))
        targets = np.linspace(0.0, cum[-1], n + 1)[1:]
        out.extend(np.interp(targets, cum, xs)[:-1].tolist())
        out.append(b)
    return np.array(out)


def solve_capacitance(xs, ys, eps_rows, conductor):
    """Energy capacitance (F/m, whole strip) of the half cross section on grid xs (x >= 0, x = 0
    a symmetry line) by ys. eps_rows[j] is the permittivity of the cell row ys[j]..ys[j+1];
    conductor(nx, ny) gives the (ny, nx) array of fixed potentials: 1 on the strip, 0 on the
    grounds, -1 at the free nodes."""
    nx, ny = len(xs), len(ys)
    dx, dy = np.diff(xs), np.diff(ys)
    # Dual-cell sizes; the symmetry line x = 0 has half a cell.
    wx = np.zeros(nx)
    wx[:-1] += dx / 2
    wx[1:] += dx / 2
    wy = np.zeros(ny)
    wy[:-1] += dy / 2
    wy[1:] += dy / 2
    eps = np.asarray(eps_rows, dtype=float)
    # Horizontal links (i, j)-(i+1, j): face height wy[j] split between the rows below/above.
    eps_face_h = np.zeros(ny)
    eps_face_h[:-1] += eps * dy / 2
    eps_face_h[1:] += eps * dy / 2
    idx = np.arange(nx * ny).reshape(ny, nx)
    fixed = conductor(nx, ny).ravel()  # potentials of the fixed nodes, -1 for free ones
    # horizontal
    jj, ii = np.meshgrid(np.arange(ny), np.arange(nx - 1), indexing="ij")
    gh = (eps_face_h[jj] / dx[ii]).ravel()
    ah = idx[jj, ii].ravel()
    bh = idx[jj, ii + 1].ravel()
    # vertical
    jj, ii = np.meshgrid(np.arange(ny - 1), np.arange(nx), indexing="ij")
    gv = (eps[jj] * wx[ii] / dy[jj]).ravel()
    av = idx[jj, ii].ravel()
    bv = idx[jj + 1, ii].ravel()
    a = np.concatenate([ah, av])
    b = np.concatenate([bh, bv])
    g = np.concatenate([gh, gv])
    n = nx * ny
    A = sp.coo_matrix((np.concatenate([g, g, -g, -g]),
                       (np.concatenate([a, b, a, b]), np.concatenate([a, b, b, a]))),
                      shape=(n, n)).tocsr()
    free = fixed < 0
    phi = np.where(free, 0.0, fixed)
    Aff = A[free][:, free]
    rhs = -A[free][:, ~free] @ phi[~free]
    phi[free] = spla.spsolve(Aff.tocsc(), rhs)
    energy2 = np.sum(g * (phi[a] - phi[b]) ** 2)  # = C V^2 for the half section, V = 1
    return 2.0 * energy2 * EPS0


class Stack:
    """layers: [(thickness, eps)] from the ground plane up; the strip's bottom lies on the top
    of layer `strip_on` (index, -1 for the ground plane itself is not allowed); up: [(thickness,
    eps)] above the strip plane; cover: True for a ground plane at the top of `up`, False for
    open space above (the last `up` entry's eps fills the rest)."""

    def __init__(self, below, above, cover, w, t=0.0):
        self.below, self.above, self.cover, self.w, self.t = below, above, cover, w, t

    def height(self):
        return sum(d for d, _ in self.below)


def capacitance(stack, air, scale):
    w, t = stack.w, stack.t
    hb = stack.height()
    # The finest spacing, at the strip's edges and faces: a fraction of the smallest feature
    # other than the strip's own thickness (a thick strip's faces are a few cells apart).
    layers = [d for d, _ in stack.below] + [d for d, _ in stack.above[1:] if t > 0] \
        + [d for d, _ in stack.above[:1] if t == 0]
    ref = min(layers + [w])
    fine = 2e-3 * ref
    if t > 0:
        fine = min(fine, t / 4)
    ys_keys = [(0.0, 20 * fine)]
    y = 0.0
    for d, _ in stack.below:
        y += d
        ys_keys.append((y, fine if abs(y - hb) < 1e-15 else 4 * fine))
    ys = hb
    if t > 0:
        ys_keys.append((hb + t, fine))
    y = hb
    for d, _ in stack.above:
        y += d
        ys_keys.append((y, 4 * fine))
    if stack.cover:
        top = y
    else:
        top = max(y, hb) + 400.0 * (hb + w)
    far = w / 2 + 400.0 * (hb + w) if not stack.cover else w / 2 + 30.0 * (top + w)
    xs = graded_axis(0.0, far, [(0.0, 0.05 * w + 20 * fine), (w / 2, fine)], scale)
    yg = graded_axis(0.0, top, ys_keys, scale)
    # Row permittivities.
    bounds = []
    y = 0.0
    for d, e in stack.below:
        bounds.append((y, y + d, e))
        y += d
    y = hb
    for d, e in stack.above:
        bounds.append((y, y + d, e))
        y += d
    last_eps = stack.above[-1][1] if stack.above else 1.0
    rows = []
    for j in range(len(yg) - 1):
        mid = 0.5 * (yg[j] + yg[j + 1])
        e = last_eps
        for lo, hi, ee in bounds:
            if lo <= mid < hi:
                e = ee
                break
        rows.append(1.0 if air else e)
    jstrip_lo = int(np.argmin(np.abs(yg - hb)))
    jstrip_hi = int(np.argmin(np.abs(yg - (hb + t))))
    istrip = int(np.argmin(np.abs(xs - w / 2)))
    ny, nx = len(yg), len(xs)

    def conductor(nx, ny):
        f = np.full((ny, nx), -1.0)
        f[0, :] = 0.0
        f[ny - 1, :] = 0.0
        f[:, nx - 1] = 0.0
        f[jstrip_lo:jstrip_hi + 1, :istrip + 1] = 1.0
        return f

    return solve_capacitance(xs, yg, rows, conductor)


def extrapolated(stack, air, scales=(1.0, 0.5, 0.25)):
    """The capacitance extrapolated from three grids, each half the spacing of the one before,
    with the order of convergence observed on them (Aitken); with the relative change of the
    last step as an error estimate."""
    v = [capacitance(stack, air, s) for s in scales]
    d1, d2 = v[1] - v[0], v[2] - v[1]
    if d1 != 0 and d2 / d1 > 0 and abs(d2) < abs(d1):
        limit = v[2] + d2 * d2 / (d1 - d2)
    else:
        limit = v[2] + d2 / 3.0
    return limit, abs(limit - v[2]) / limit, v


def line(stack, scales=(1.0, 0.5, 0.25)):
    """(Z0, eeff, estimated relative error of C, of C0)."""
    c, ec, _ = extrapolated(stack, False, scales)
    c0, ec0, _ = extrapolated(stack, True, scales)
    return 1.0 / (C_LIGHT * math.sqrt(c * c0)), c / c0, ec, ec0


def _agm(a, b):
    for _ in range(60):
        a, b = (a + b) / 2, math.sqrt(a * b)
    return a


def stripline_exact(wb):
    x = math.pi * wb / 2
    return ETA0 / 4 * _agm(1.0, 1 / math.cosh(x)) / _agm(1.0, math.tanh(x))


def hj_air(u):
    f = 6 + (2 * math.pi - 6) * math.exp(-((30.666 / u) ** 0.7528))
    return 376.730313461 / (2 * math.pi) * math.log(f / u + math.sqrt(1 + (2 / u) ** 2))


def main():
    b = 1.0
    for wb in (0.1, 1.0, 5.0):
        st = Stack([(b / 2, 1.0)], [(b / 2, 1.0)], True, wb * b)
        z, e, ec, ec0 = line(st)
        print(f"stripline W/b {wb}: FD {z:.6f} exact {stripline_exact(wb):.6f} "
              f"rel {z / stripline_exact(wb) - 1:+.2e} (est {ec:.1e})")
    for u in (0.1, 1.0, 10.0):
        st = Stack([(1.0, 1.0)], [], False, u)
        z, e, ec, ec0 = line(st)
        print(f"microstrip air u {u}: FD {z:.6f} HJ {hj_air(u):.6f} rel {z / hj_air(u) - 1:+.2e} "
              f"(est {ec:.1e})")


if __name__ == "__main__":
    main()
