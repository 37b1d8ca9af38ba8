#!/usr/bin/python3
"""The textbook parallel-coupled (edge-coupled / unfolded hairpin) band pass, designed and
analysed here from the publications, independently of src/circuit/lines (standard library and
the closed forms of coupled_line_formulas.py only).

Design (Matthaei, Young and Jones 10.02; Cohn 1958): g-values of the Butterworth or Chebyshev
prototype, J01/Y0 = sqrt(pi w / (2 g0 g1)), Jk,k+1/Y0 = pi w / (2 sqrt(gk gk+1)),
Jn,n+1/Y0 = sqrt(pi w / (2 gn gn+1)), Z0e/Z0o = Z0 (1 +- J/Y0 + (J/Y0)^2); on microstrip the
strip width and gap of each section solved (Newton) from Kirschning and Jansen's coupled-line
closed forms at the centre frequency, each section a quarter wave at the mean of its even- and
odd-mode effective permittivities.

Analysis: each section is the coupled pair open at its two far ends, input and output on
diagonal ports, with
  Z11 = Z22 = -j/2 (Ze cot te + Zo cot to),  Z12 = -j/2 (Ze csc te - Zo csc to),
te, to the even- and odd-mode electrical lengths. "tem": te = to = (pi / 2) f / fd, the modes'
impedances fixed (ideal TEM coupled lines, equal velocities: the error left is the design
formulas' own); "microstrip": te, to and Ze, Zo from Kirschning-Jansen at each frequency on the
solved widths and gaps (unequal even/odd velocities, dispersion). With --tune the design centre
fd and the band width w of the formulas are moved (Newton) until the response crosses the
prototype's edge loss at the asked edges, as a designer trims a first cut.

  coupled_band_pass_reference.py [--butterworth] [--order 3] [--ripple 0.5] [--f0 2.4e9]
      [--fbw 0.1] [--er 9.8] [--h 1.27e-3] [--t 2.54e-6] [--tune]
      [--sections "w,s,l;w,s,l;..." [--bend "w,l"]]

With --sections the given filter (strip widths, gaps and coupled lengths in metres, as a
netlist's section comments give them; with --bend a single strip of that width and length
between consecutive sections, the U of a hairpin) is analysed instead: on Kirschning-Jansen
coupled microstrip and Hammerstad-Jensen single strips with Kirschning-Jansen dispersion, open
ends and junctions left out, and again with each pair's two modes made to travel at their mean
speed. Both the worst loss inside the asked band and inside the filter's own band (where it
crosses the prototype's edge loss) are printed.

Prints the design (J, Z0e, Z0o, widths, gaps, lengths) and for each model the largest loss in
the asked band, the loss at its edges and the prototype's figures.
"""
import argparse
import cmath
import math
import sys

from coupled_line_formulas import coupled_microstrip, LIGHT
from gen_coupled_design_table import butterworth, chebyshev
from microstrip_closed_forms import line as single_strip, eeff_dispersed

Z0 = 50.0


def prototype_db(g, W):
    """Transducer loss of the ladder g (shunt C first, source g0 = 1) at normalised W."""
    n = len(g) - 2
    A, B, C, D = 1 + 0j, 0j, 0j, 1 + 0j
    for k in range(1, n + 1):
        x = 1j * W * g[k]
        if k % 2 == 1:      # shunt capacitor [[1, 0], [x, 1]]
            A, B, C, D = A + B * x, B, C + D * x, D
        else:               # series inductor [[1, x], [0, 1]]
            A, B, C, D = A, A * x + B, C, C * x + D
    # the load: resistance g[n+1] after a shunt element (odd n), conductance after a series one
    rl = g[n + 1] if n % 2 == 1 else 1.0 / g[n + 1]
    rs = 1.0
    s21 = 2.0 * math.sqrt(rs * rl) / (A * rl + B + C * rs * rl + D * rs)
    return -20.0 * math.log10(abs(s21))


def modes(g, w):
    n = len(g) - 2
    J = []
    for j in range(n + 1):
        if j == 0:
            J.append(math.sqrt(math.pi * w / (2.0 * g[0] * g[1])))
        elif j == n:
            J.append(math.sqrt(math.pi * w / (2.0 * g[n] * g[n + 1])))
        else:
            J.append(math.pi * w / (2.0 * math.sqrt(g[j] * g[j + 1])))
    return J, [Z0 * (1 + x + x * x) for x in J], [Z0 * (1 - x + x * x) for x in J]


def solve_dimensions(ze, zo, er, h, t, f):
    """Width and gap with the even- and odd-mode impedances (ze, zo) at f: Newton on ln w, ln s."""
    x = [math.log(h), math.log(h / 2)]
    for _ in range(80):
        def res(v):
            a, b, _, _ = coupled_microstrip(math.exp(v[0]), math.exp(v[1]), h, t, er, f)
            return [math.log(a / ze), math.log(b / zo)]
        r = res(x)
        if max(abs(r[0]), abs(r[1])) < 1e-13:
            break
        d = 1e-6
        a = res([x[0] + d, x[1]])
        b = res([x[0], x[1] + d])
        j11, j21 = (a[0] - r[0]) / d, (a[1] - r[1]) / d
        j12, j22 = (b[0] - r[0]) / d, (b[1] - r[1]) / d
        det = j11 * j22 - j12 * j21
        dx = (-r[0] * j22 + r[1] * j12) / det
        dy = (-j11 * r[1] + j21 * r[0]) / det
        x = [x[0] + max(-0.5, min(0.5, dx)), x[1] + max(-0.5, min(0.5, dy))]
    return math.exp(x[0]), math.exp(x[1])


def section_abcd(ze, zo, te, to):
    z11 = -0.5j * (ze / cmath.tan(te) + zo / cmath.tan(to))
    z12 = -0.5j * (ze / cmath.sin(te) - zo / cmath.sin(to))
    return z11 / z12, (z11 * z11 - z12 * z12) / z12, 1.0 / z12, z11 / z12


def chain_db(sections):
    A, B, C, D = 1 + 0j, 0j, 0j, 1 + 0j
    for a, b, c, d in sections:
        A, B, C, D = A * a + B * c, A * b + B * d, C * a + D * c, C * b + D * d
    return -20.0 * math.log10(abs(2.0 / (A + B / Z0 + C * Z0 + D)))


class Design:
    def __init__(self, g, fd, w, medium):
        self.g, self.fd, self.w, self.medium = g, fd, w, medium
        self.J, self.ze, self.zo = modes(g, w)
        self.dims = []
        if medium is not None:
            er, h, t = medium
            for a, b in zip(self.ze, self.zo):
                ws, s = solve_dimensions(a, b, er, h, t, fd)
                _, _, ee, eo = coupled_microstrip(ws, s, h, t, er, fd)
                length = LIGHT / (4.0 * fd * (math.sqrt(ee) + math.sqrt(eo)) / 2.0)
                self.dims.append((ws, s, length))

    def loss_tem(self, f):
        th = math.pi / 2.0 * f / self.fd
        return chain_db([section_abcd(a, b, th, th) for a, b in zip(self.ze, self.zo)])

    def loss_microstrip(self, f):
        er, h, t = self.medium
        out = []
        for ws, s, length in self.dims:
            ze, zo, ee, eo = coupled_microstrip(ws, s, h, t, er, f)
            k = 2.0 * math.pi * f * length / LIGHT
            out.append(section_abcd(ze, zo, k * math.sqrt(ee), k * math.sqrt(eo)))
        return chain_db(out)


def crossing(loss, level, a, b, rising):
    for _ in range(80):
        m = 0.5 * (a + b)
        if (loss(m) > level) == rising:
            b = m
        else:
            a = m
    return 0.5 * (a + b)


def band_edges(loss, level, f1, f2):
    """Where the loss crosses `level` coming in from outside the band: scanned from a band
    width beyond each edge inwards, then bisected."""
    span = f2 - f1
    steps = 400
    lo = hi = None
    for i in range(steps):
        a, b = f1 - span + 2 * span * i / steps, f1 - span + 2 * span * (i + 1) / steps
        if loss(a) > level >= loss(b):
            lo = crossing(loss, level, b, a, True)
            break
    for i in range(steps):
        a, b = f2 + span - 2 * span * i / steps, f2 + span - 2 * span * (i + 1) / steps
        if loss(a) > level >= loss(b):
            hi = crossing(loss, level, b, a, True)
            break
    return lo or float("nan"), hi or float("nan")


def summary(name, loss, f1, f2, edge_db):
    worst = max(loss(f1 + (f2 - f1) * i / 2000.0) for i in range(2001))
    lo, hi = band_edges(loss, edge_db, f1, f2)
    print(f"{name}: in band worst {worst:.4f} dB, edges {loss(f1):.4f} / {loss(f2):.4f} dB, "
          f"{edge_db:.4f} dB band {lo / 1e6:.3f} - {hi / 1e6:.3f} MHz")
    return worst


def given_filter(sections, bend, medium, equal_speeds):
    """The loss function of a filter of coupled sections (w, s, l) with bends (w, l) between."""
    er, h, t = medium

    def loss(f):
        chain = []
        for k, (w, s, length) in enumerate(sections):
            ze, zo, ee, eo = coupled_microstrip(w, s, h, t, er, f)
            if equal_speeds:
                ee = eo = ((math.sqrt(ee) + math.sqrt(eo)) / 2.0) ** 2
            beta = 2.0 * math.pi * f * length / LIGHT
            chain.append(section_abcd(ze, zo, beta * math.sqrt(ee), beta * math.sqrt(eo)))
            if bend is not None and k + 1 < len(sections):
                wb, lb = bend
                z, e0 = single_strip(er, h, t, wb)
                ef = eeff_dispersed(er, h, wb, e0, f)
                th = 2.0 * math.pi * f * lb * math.sqrt(ef) / LIGHT
                chain.append((cmath.cos(th), 1j * z * cmath.sin(th), 1j * cmath.sin(th) / z, cmath.cos(th)))
        return chain_db(chain)
    return loss


def own_band_worst(loss, level, f1, f2):
    lo, hi = band_edges(loss, level, f1, f2)
    if not (lo == lo and hi == hi):
        return float("nan"), lo, hi
    return max(loss(lo + (hi - lo) * i / 2000.0) for i in range(2001)), lo, hi


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("--butterworth", action="store_true")
    ap.add_argument("--order", type=int, default=3)
    ap.add_argument("--ripple", type=float, default=0.5)
    ap.add_argument("--f0", type=float, default=2.4e9)
    ap.add_argument("--fbw", type=float, default=0.1)
    ap.add_argument("--er", type=float, default=9.8)
    ap.add_argument("--h", type=float, default=1.27e-3)
    ap.add_argument("--t", type=float, default=2.54e-6)
    ap.add_argument("--tune", action="store_true")
    ap.add_argument("--sections")
    ap.add_argument("--bend")
    a = ap.parse_args(argv)
    g = butterworth(a.order) if a.butterworth else chebyshev(a.order, a.ripple)
    # the asked band: width fbw f0 about the geometric centre f0
    b = a.fbw * a.f0
    f2 = (b + math.sqrt(b * b + 4 * a.f0 * a.f0)) / 2
    f1 = a.f0 * a.f0 / f2
    edge_db = prototype_db(g, 1.0)
    designed = max(prototype_db(g, i / 4000.0) for i in range(4001))
    print(f"g = {[round(x, 6) for x in g]}")
    print(f"band {f1 / 1e6:.4f} - {f2 / 1e6:.4f} MHz; prototype: edge {edge_db:.4f} dB, "
          f"in band worst {designed:.4f} dB")
    medium = (a.er, a.h, a.t)
    if a.sections:
        sections = [tuple(float(v) for v in part.split(",")) for part in a.sections.split(";")]
        bend = tuple(float(v) for v in a.bend.split(",")) if a.bend else None
        for equal in (False, True):
            loss = given_filter(sections, bend, medium, equal)
            name = "given filter, modes at their mean speed" if equal else "given filter, microstrip"
            summary(name, loss, f1, f2, edge_db)
            worst, lo, hi = own_band_worst(loss, edge_db, f1, f2)
            print(f"  in its own {edge_db:.4f} dB band {lo / 1e6:.3f} - {hi / 1e6:.3f} MHz: worst {worst:.4f} dB")
        return 0
    for model in ("tem", "microstrip"):
        fd, w = a.f0, a.fbw
        d = Design(g, fd, w, medium if model == "microstrip" else None)
        loss = d.loss_tem if model == "tem" else d.loss_microstrip
        if a.tune:
            for _ in range(30):
                def res(x, y):
                    dd = Design(g, x, y, medium if model == "microstrip" else None)
                    ll = dd.loss_tem if model == "tem" else dd.loss_microstrip
                    lo, hi = band_edges(ll, edge_db, f1, f2)
                    return lo / f1 - 1, hi / f2 - 1
                r = res(fd, w)
                if max(abs(r[0]), abs(r[1])) < 1e-9:
                    break
                hx, hy = 1e-5 * fd, 1e-4 * w
                p, q = res(fd + hx, w), res(fd, w + hy)
                j11, j21 = (p[0] - r[0]) / hx, (p[1] - r[1]) / hx
                j12, j22 = (q[0] - r[0]) / hy, (q[1] - r[1]) / hy
                det = j11 * j22 - j12 * j21
                fd += (-r[0] * j22 + r[1] * j12) / det
                w += (-j11 * r[1] + j21 * r[0]) / det
            d = Design(g, fd, w, medium if model == "microstrip" else None)
            loss = d.loss_tem if model == "tem" else d.loss_microstrip
        print(f"--- {model}{' tuned' if a.tune else ''}: design centre {fd / 1e6:.4f} MHz, "
              f"formula band width {100 * w:.4f} %")
        for j in range(len(d.J)):
            line = f"  section {j + 1}: J/Y0 {d.J[j]:.6f}  Z0e {d.ze[j]:.4f}  Z0o {d.zo[j]:.4f}"
            if d.dims:
                ws, s, length = d.dims[j]
                line += f"  w {ws * 1e6:.2f} um  s {s * 1e6:.2f} um  l {length * 1e3:.4f} mm"
            print(line)
        summary(model, loss, f1, f2, edge_db)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
