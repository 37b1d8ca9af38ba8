#!/usr/bin/env python3
"""Checks delivered microstrip band stops of open shunt stubs and joining lines against the
closed-form band-stop attenuation, from their dimensions alone (Python standard library only).

Each line is modelled afresh: Hammerstad and Jensen 1980 for impedance and effective
permittivity with the thickness correction (tools/gen_line_model_table.py), the open end of
a stub as the length extension of Hammerstad and Bekkadal,
    dl / h = 0.412 (eeff + 0.3) (u + 0.264) / ((eeff - 0.258) (u + 0.8)),
and the filter as the lossless chain of ideal lines between the two port resistances (the
junctions of stub and line carry no reactance of their own here). The reference is the
low-pass prototype under the band-stop mapping
    Omega = (B / f0) / (f / f0 - f0 / f),   f0 = sqrt(f1 f2),  B = f2 - f1,
Chebyshev 10 log10(1 + e^2 T_n(Omega)^2) or Butterworth 10 log10(1 + Omega^(2n)).

  tools/stub_band_stop_check.py FILE EDGE_DB PASS_DB STOP_FRACTION

FILE holds blocks
    filter NAME ER H T F1 F2 ORDER KIND RIPPLE RS RL    (KIND c or b; lengths in metres, Hz)
    stub W L       (an open shunt stub at the next junction)
    line W L       (a line to the next junction)
    end
Prints, per filter, the largest edge error, the lowest pass-band attenuation below the edge
attenuation and the smallest fraction of the closed-form stop-band attenuation reached (up
to 40 dB), and exits 1 when any filter misses EDGE_DB, PASS_DB or STOP_FRACTION.
"""
import cmath
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_line_model_table import microstrip  # noqa: E402

LIGHT = 299792458.0


def closed_form_db(kind, n, ripple, x):
    x = abs(x)
    if kind == "b":
        return 10 * math.log10(1 + x ** (2 * n))
    e2 = 10 ** (ripple / 10) - 1
    t = math.cos(n * math.acos(x)) if x <= 1 else math.cosh(n * math.acosh(x))
    return 10 * math.log10(1 + e2 * t * t)


def loss_db(f, parts, er, h, t, rs, rl):
    beta0 = 2 * math.pi * f / LIGHT
    a, b, c, d = 1, 0, 0, 1
    for kind, w, length in parts:
        z0, eeff = microstrip(w / h, t / h, er)
        if kind == "stub":
            u = w / h
            ext = 0.412 * h * (eeff + 0.3) * (u + 0.264) / ((eeff - 0.258) * (u + 0.8))
            y = 1j * math.tan(beta0 * math.sqrt(eeff) * (length + ext)) / z0
            m = (1, 0, y, 1)
        else:
            th = beta0 * math.sqrt(eeff) * length
            m = (math.cos(th), 1j * z0 * math.sin(th), 1j * math.sin(th) / z0, math.cos(th))
        a, b, c, d = (a * m[0] + b * m[2], a * m[1] + b * m[3], c * m[0] + d * m[2], c * m[1] + d * m[3])
    s21 = 2 * math.sqrt(rs * rl) / abs(a * rl + b + c * rs * rl + d * rs)
    return -20 * math.log10(s21)


def check(block):
    head = block[0]
    name = head[1]
    er, h, t, f1, f2 = (float(v) for v in head[2:7])
    n, kind, ripple, rs, rl = int(head[7]), head[8], float(head[9]), float(head[10]), float(head[11])
    parts = [(p[0], float(p[1]), float(p[2])) for p in block[1:]]
    f0, band = math.sqrt(f1 * f2), f2 - f1

    def proto(f):
        return (band / f0) / (f / f0 - f0 / f)

    # The mismatch of unequal ports is in both; count from the prototype's own pass band.
    def reference(f):
        return closed_form_db(kind, n, ripple, proto(f))

    edge = max(abs(loss_db(f, parts, er, h, t, rs, rl) - reference(f)) for f in (f1, f2))
    level = reference(f1)
    passband = 0.0
    for k in range(41):
        for f in (max(f1 - band, 0.05 * f1) + band * k / 40, f2 + band * k / 40):
            passband = min(passband, level - loss_db(f, parts, er, h, t, rs, rl))
    stop = 1.0
    for k in range(24):
        f = f1 + band / 4 + band / 2 * k / 23
        want = min(reference(f), 40.0)
        stop = min(stop, loss_db(f, parts, er, h, t, rs, rl) / want)
    return name, edge, passband, stop


def main():
    if len(sys.argv) != 5:
        print(__doc__)
        return 2
    edge_db, pass_db, stop_fraction = (float(v) for v in sys.argv[2:5])
    blocks, block = [], None
    with open(sys.argv[1], encoding="utf-8") as f:
        for line in f:
            words = line.split()
            if not words:
                continue
            if words[0] == "filter":
                block = [words]
            elif words[0] == "end":
                blocks.append(block)
                block = None
            elif block is not None:
                block.append(words)
    failed = 0
    worst = [0.0, 0.0, 1.0]
    for b in blocks:
        name, edge, passband, stop = check(b)
        bad = edge > edge_db or passband < -pass_db or stop < stop_fraction
        failed += bad
        worst = [max(worst[0], edge), min(worst[1], passband), min(worst[2], stop)]
        print("%s %-60s edge %.4f dB  pass band %.4f dB  stop band %.3f" % ("FAIL" if bad else "ok  ", name, edge,
                                                                            passband, stop))
    print("%d filters: worst edge %.4f dB, pass band %.4f dB, stop band fraction %.3f" % (len(blocks), *worst))
    return 1 if failed or not blocks else 0


if __name__ == "__main__":
    sys.exit(main())
