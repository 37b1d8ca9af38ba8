#!/usr/bin/python3
"""Hammerstad's T-junction reference planes, written out afresh from the published model:
E. Hammerstad, "Computer-aided design of microstrip couplers with accurate discontinuity
models", IEEE MTT-S International Microwave Symposium Digest, 1981, pp. 54-56.

Main arms a and b (impedances Za, Zb, effective permittivities ea, eb), side arm 2 (the stub),
dielectric height h, frequency f:

  D  = eta0 / Z * h / sqrt(e)              width of the parallel-plate line of the same Z, e
  fp = 0.4 Z / h GHz (h in mm)             first higher mode of a main arm
  da = 0.055 D2 Za/Z2 (1 - 2 Za/Z2 (f/fpa)^2)       main arm's plane from the stub's centre line
  r  = sqrt(Za Zb) / Z2,  q = f^2 / (fpa fpb)
  d2 = sqrt(Da Db) (0.5 - r (0.05 + 0.7 exp(-1.6 r) + 0.25 r q - 0.17 ln r))
                                           stub's plane from the main line's centre line

The pieces of metal each arm keeps inside the junction: a main arm U/2 - da inside a stub U wide,
the stub W/2 - d2 inside a line W wide, each held to 0 .. half the metal (beyond the model's fitted
range of impedance ratios the planes would leave the junction's metal).

    tee_junction_reference.py shifts H ZA EA ZB EB Z2 E2 F     prints da db d2 (metres)
    tee_junction_reference.py table                            the unit-test table (C++ rows)
    tee_junction_reference.py stripline B ER WA WB W2 F        the same on symmetric stripline

On stripline (ground planes B apart, a thin strip midway) the formulas above are read in the
strips' parallel-plate guide. The strip of width W is, for its impedance, a parallel-plate line of
width D and height B / 2 on each side, the two in parallel: Z = eta0 B / (4 D sqrt(er)), so h is
B / 4 and fp = 0.4 Z / (B / 4) is the guide's own cut-off c / (2 D sqrt(er)). D comes here from
the thin strip's exact conformal map (Z = eta0 / (4 sqrt(er)) K(k) / K(k'), k = sech(pi W / 2B):
D = B K(k') / K(k)), and is printed beside Altschuler and Oliner's thin wide-strip form
D = W + (2 B / pi) ln 2, which it approaches from W = 0.35 B up (the range the guide's reading
holds for; below it the edges' fringes interact and D is no longer W plus two edge fringes).
The "stripline" form prints, per arm, the two widths and the impedance, then da db d2 with B / 4
for h and, for comparison, with B for h.
"""
import math
import sys

ETA0 = 376.730313461


def shifts(h, za, ea, zb, eb, z2, e2, f):
    da_w = ETA0 / za * h / math.sqrt(ea)
    db_w = ETA0 / zb * h / math.sqrt(eb)
    d2_w = ETA0 / z2 * h / math.sqrt(e2)
    fpa, fpb = 0.4e9 * za / (h * 1e3), 0.4e9 * zb / (h * 1e3)
    da = 0.055 * d2_w * za / z2 * (1 - 2 * za / z2 * (f / fpa) ** 2)
    db = 0.055 * d2_w * zb / z2 * (1 - 2 * zb / z2 * (f / fpb) ** 2)
    r, q = math.sqrt(za * zb) / z2, f * f / (fpa * fpb)
    d2 = math.sqrt(da_w * db_w) * (0.5 - r * (0.05 + 0.7 * math.exp(-1.6 * r) + 0.25 * r * q - 0.17 * math.log(r)))
    return da, db, d2


def piece(width, shift):
    half = max(0.0, width / 2)
    return min(max(half - shift, 0.0), half)


def line_shares(chain, groups, junction, ports, h, f):
    """What the junctions keep of each line of a chain.

    chain: (LEN, Z, e) of the lines between chain nodes k and k + 1; groups: the junction group of
    every node (nodes joined by lines of no length are one); junction: group -> (U, Z2, e2) of its
    widest stub; ports: (Z, e) of the source and load port lines. Returns, per line, the share the
    two junctions at its ends keep of it (0 for a line of no length), and per group its pieces
    (before, after) along the line."""
    n = len(chain)
    pieces = {}
    for g, (U, z2, e2) in junction.items():
        nodes = [k for k in range(n + 1) if groups[k] == g]
        first, last = min(nodes), max(nodes)
        before = next((chain[k] for k in range(first - 1, -1, -1) if chain[k][0] > 0), None)
        after = next((chain[k] for k in range(last, n) if chain[k][0] > 0), None)
        za, ea = (before[1], before[2]) if before else ports[0]
        zb, eb = (after[1], after[2]) if after else ports[1]
        da, db, _ = shifts(h, za, ea, zb, eb, z2, e2, f)
        pieces[g] = (piece(U, da), piece(U, db))
    out = []
    for k, (length, _, _) in enumerate(chain):
        if length <= 0:
            out.append(0.0)
            continue
        left = pieces.get(groups[k], (0.0, 0.0))[1]
        right = pieces.get(groups[k + 1], (0.0, 0.0))[0]
        out.append(left + right)
    return out, pieces


def stripline_guide_width(b, w):
    """The parallel-plate width D of a thin strip W wide midway between planes b apart, from the
    exact conformal map, and Altschuler and Oliner's wide-strip D = W + (2 b / pi) ln 2."""
    from scipy.special import ellipk
    k = 1.0 / math.cosh(math.pi * w / (2 * b))
    kp = math.tanh(math.pi * w / (2 * b))
    exact = b * ellipk(kp * kp) / ellipk(k * k)
    return exact, w + 2 * b / math.pi * math.log(2)


def stripline(b, er, wa, wb, w2, f):
    arms = []
    for w in (wa, wb, w2):
        d, oliner = stripline_guide_width(b, w)
        z = ETA0 * b / (4 * d * math.sqrt(er))
        arms.append((z, er))
        print("W %.6g m (W/b %.4g): D %.6g m exact, %.6g m Oliner (%+.2f %%), Z %.4f ohm"
              % (w, w / b, d, oliner, 100 * (oliner / d - 1), z))
    args = [v for arm in arms for v in arm]
    for k in (4, 1):
        print("h = b/%d: da db d2 %.9g %.9g %.9g" % ((k,) + shifts(b / k, *args, f)))


def table():
    # (h, Za, ea, Zb, eb, Z2, e2, f): equal arms, a wide low stub on narrow high lines (beyond the
    # fitted range), a narrow stub on wide lines, unequal arms, and the frequency terms.
    rows = [
        (1.6e-3, 50, 3.34, 50, 3.34, 50, 3.34, 0.0),
        (1.6e-3, 50, 3.34, 50, 3.34, 50, 3.34, 2e9),
        (1.6e-3, 180.5, 2.95, 180.5, 2.95, 22.9, 3.75, 1e9),
        (1.27e-3, 171.0, 6.0, 171.0, 6.0, 27.1, 8.0, 2e9),
        (0.635e-3, 20, 8.1, 20, 8.1, 50, 6.7, 3e9),
        (0.508e-3, 50, 2.65, 90, 2.45, 35, 2.8, 5e9),
    ]
    for r in rows:
        da, db, d2 = shifts(*r)
        print("    {%s, %.17g, %.17g, %.17g}," % (", ".join("%.6g" % v for v in r), da, db, d2))


def main(argv):
    if argv and argv[0] == "shifts" and len(argv) == 9:
        print("%.17g %.17g %.17g" % shifts(*[float(v) for v in argv[1:]]))
        return 0
    if argv and argv[0] == "stripline" and len(argv) == 7:
        stripline(*[float(v) for v in argv[1:]])
        return 0
    if argv == ["table"]:
        table()
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
