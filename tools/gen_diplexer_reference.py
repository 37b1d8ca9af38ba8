#!/usr/bin/python3
"""Low/high diplexers from singly terminated channel ladders, computed afresh with scipy and
numpy, for tests/ui/commands/diplexer_reference_table.inc.

  prototype   the all-pole low pass of the channel: scipy.signal.buttap (Butterworth) or
              scipy.signal.cheb1ap (Chebyshev I of the given ripple), cut-off 1 rad/s;
              D(s) = prod (s - p_k)
  ladder      a lossless ladder driven from an ideal voltage source into a load of 1 ohm has
              V2 / V1 = -y21 / (1 + y22); for H = K / D with D = m + n (even and odd parts)
              y22 = m / n and -y21 = K / n. The continued fraction of y22 (or 1 / y22 when it
              vanishes at infinity) about infinity gives the elements from the load end; the one
              next to the source is a series inductor, whatever the order
  channels    low: the ladder at the crossover fc and the load R (L = g R / wc, C = g / (R wc));
              high: each element through s -> wc / s (series L g -> series C 1 / (g R wc),
              shunt C g -> shunt L R / (g wc))
  joined      the two channels in parallel at the common port, driven from a source R; the
              channel's level is |V_load / V_open| relative to the matched divider 1/2, in dB

Each row: family, ripple (dB), order, crossover (Hz), R (ohm); the low and the high channel's
element values from the source end (henry or farad: series first, then shunt, alternating);
then per frequency of the table's grid the joined levels of the low and the high channel.

With --band, diplexers of band channels instead, for
tests/ui/commands/diplexer_band_reference_table.inc:

  BP 1        two band passes flanking the inner band: from the outer lower edge to the lower
              inner edge and from the upper inner edge to the outer upper edge, the inner band
              (width W) and the outer band (width Wo) geometric about the centre f0
  BP 2        the same from two bands given by centre and width, each geometric about its centre
  BP/BS       a band pass of width W and a band stop of width Wo, both about f0
  channels    each the channel prototype's ladder (as above) under the band transformation of its
              own band (centre w0, width B, rad/s): a series inductor g becomes a series L = g R / B
              with C = 1 / (w0^2 L), a shunt capacitor g a shunt tank C = g / (R B) with
              L = 1 / (w0^2 C); for the band stop a series tank C = 1 / (g R B), L = 1 / (w0^2 C)
              and a shunt series L = R / (g B), C = 1 / (w0^2 L)
  truth       each channel alone (ideal source, load R) is checked here against scipy's
              lp2bp / lp2bs of the prototype (freqs): |H| within 1e-10 of its peak over the grid
  joined      both channels at the common port from a source R, levels as above

Each row: kind, family, ripple (dB), order, f0, W, Wo (Hz; for BP 2 the two centres and widths),
R; per channel its (L, C) pairs from the source end, series branch first; the grid; the joined
levels of both channels.

With --three, triplexers, for tests/ui/commands/triplexer_reference_table.inc:

  Triplexer 1 a low pass up to the outer lower edge, a band pass over the inner band (width W) and
              a high pass from the outer upper edge, inner and outer band (width Wo) geometric
              about f0
  Triplexer 2 the same from the two guard bands given by centre and width (the first from the
              low pass's cut-off to the band's lower edge, the second from its upper edge to the
              high pass's cut-off), each geometric about its centre
  channels    the low and the high pass as for the low/high pair at their own cut-offs, the band
              pass as above; each alone checked against scipy's lp2lp / lp2hp / lp2bp
  joined      the three at the common port from a source R

Each row: kind, family, ripple, order, spec (Hz), R; the low, high and middle channel's (L, C)
pairs from the source end (0 for an element the branch does not have); the grid; the joined
levels of the low, high and middle channel.

  gen_diplexer_reference.py [--band | --three] [--write FILE | --check FILE]
"""
import sys

import numpy as np
from scipy import signal

from generated_table import emit

CASES = [("Butterworth", 0.0, 5), ("Chebyshev I", 0.5, 5), ("Butterworth", 0.0, 4), ("Chebyshev I", 0.1, 4)]
FC = 1.0  # Hz
R = 50.0
GRID = [0.1, 0.2, 0.35, 0.5, 0.7, 0.85, 0.95, 1.0, 1.05, 1.2, 1.5, 2.0, 3.0, 5.0, 10.0]  # times FC


def prototype(family, ripple, n):
    if family == "Butterworth":
        _, p, _ = signal.buttap(n)
    else:
        _, p, _ = signal.cheb1ap(n, ripple)
    return np.real(np.poly(p))  # descending powers


def ladder_from_source(d):
    """Normalised element values from the source end of the ladder realising K / d."""
    asc = d[::-1].copy()
    even = asc.copy()
    even[1::2] = 0
    odd = asc.copy()
    odd[0::2] = 0
    num = np.trim_zeros(even[::-1], "f")
    den = np.trim_zeros(odd[::-1], "f")
    if len(num) < len(den):
        num, den = den, num
    g = []
    while True:
        q = num[0] / den[0]
        g.append(q)
        r = np.polysub(num, np.polymul([q, 0.0], den))
        r = r[1:] if len(r) > len(den) else r
        r = np.trim_zeros(np.where(np.abs(r) < 1e-11 * np.max(np.abs(num)), 0.0, r), "f")
        if len(r) == 0:
            break
        num, den = den, r
    return g[::-1]


def channels(g):
    wc = 2 * np.pi * FC
    low = [(x * R / wc) if i % 2 == 0 else (x / (R * wc)) for i, x in enumerate(g)]
    high = [(1 / (x * R * wc)) if i % 2 == 0 else (R / (x * wc)) for i, x in enumerate(g)]
    return low, high


def walk(values, high, s):
    """Input impedance and V_load / V_in of a channel (series element first) into R."""
    z = R + 0j
    t = 1.0 + 0j
    for i in reversed(range(len(values))):
        series = i % 2 == 0
        inductor = series != high
        e = s * values[i] if inductor else 1 / (s * values[i])
        if series:
            t = t * z / (z + e)
            z = z + e
        else:
            z = z * e / (z + e)
    return z, t


def joined(low, high, f):
    s = 2j * np.pi * f
    zl, tl = walk(low, False, s)
    zh, th = walk(high, True, s)
    zc = zl * zh / (zl + zh)
    vc = zc / (R + zc)
    return 20 * np.log10(abs(2 * vc * tl)), 20 * np.log10(abs(2 * vc * th))


BAND_CASES = [  # kind, family, ripple, order, (f0, W, Wo) or (c1, w1, c2, w2)
    ("BP 1", "Butterworth", 0.0, 5, (1.0, 0.4, 0.8)),
    ("BP 1", "Chebyshev I", 0.5, 5, (1.0, 0.4, 0.8)),
    ("BP 1", "Chebyshev I", 0.1, 4, (1.0, 0.4, 0.8)),
    ("BP 2", "Butterworth", 0.0, 5, (0.7, 0.2, 1.4, 0.4)),
    ("BP/BS", "Butterworth", 0.0, 5, (1.0, 0.4, 0.4)),
    ("BP/BS", "Chebyshev I", 0.5, 5, (1.0, 0.4, 0.4)),
    ("BP/BS", "Butterworth", 0.0, 4, (1.0, 0.4, 0.8)),
]
BAND_GRID = [0.3, 0.5, 0.6, 0.65, 0.7, 0.75, 0.8, 0.85, 0.9, 0.95, 1.02, 1.1, 1.2, 1.3, 1.4, 1.5, 1.7, 2.0, 3.0]  # Hz


def edges_about(f0, w):
    upper = (w + np.sqrt(w * w + 4 * f0 * f0)) / 2
    return f0 * f0 / upper, upper


def channel_bands(kind, spec):
    """(band, w0, B) of both channels, rad/s; band "bp" or "bs"."""
    two_pi = 2 * np.pi
    between = lambda lo, hi: (two_pi * np.sqrt(lo * hi), two_pi * (hi - lo))
    if kind == "BP/BS":
        f0, w, wo = spec
        return [("bp", two_pi * f0, two_pi * w), ("bs", two_pi * f0, two_pi * wo)]
    lo, li, ui, uo = four_edges(kind == "BP 1", spec)
    return [("bp",) + between(lo, li), ("bp",) + between(ui, uo)]


def four_edges(about_centre, spec):
    """Outer lower, lower inner, upper inner and outer upper edge (Hz): from the inner and outer
    width about one centre, or from two bands (centre and width) each geometric about its own."""
    if about_centre:
        f0, w, wo = spec
        li, ui = edges_about(f0, w)
        lo, uo = edges_about(f0, wo)
    else:
        c1, w1, c2, w2 = spec
        lo, li = edges_about(c1, w1)
        ui, uo = edges_about(c2, w2)
    return lo, li, ui, uo


def band_branches(g, band, w0, B):
    """(L, C) of each branch from the source end, series first."""
    out = []
    for i, x in enumerate(g):
        series = i % 2 == 0
        if band == "lp":
            out.append((x * R / w0, 0.0) if series else (0.0, x / (R * w0)))
        elif band == "hp":
            out.append((0.0, 1 / (x * R * w0)) if series else (R / (x * w0), 0.0))
        elif band == "bp":
            if series:
                L = x * R / B
                out.append((L, 1 / (w0 * w0 * L)))
            else:
                C = x / (R * B)
                out.append((1 / (w0 * w0 * C), C))
        else:
            if series:
                C = 1 / (x * R * B)
                out.append((1 / (w0 * w0 * C), C))
            else:
                L = R / (x * B)
                out.append((L, 1 / (w0 * w0 * L)))
    return out


def band_walk(branches, band, s):
    """Input impedance and V_load / V_in of a band channel into R."""
    z = R + 0j
    t = 1.0 + 0j
    for i in reversed(range(len(branches))):
        L, C = branches[i]
        series = i % 2 == 0
        # series LC: impedance sL + 1/sC; tank: admittance sC + 1/sL; a low or high pass has one
        # element per branch
        resonator = (band == "bp") == series
        if band in ("lp", "hp"):
            e = s * L if L else 1 / (s * C)
            if series:
                t = t * z / (z + e)
                z = z + e
            else:
                z = z / (1 + z / e)
            continue
        if series:
            e = s * L + 1 / (s * C) if resonator else 1 / (s * C + 1 / (s * L))
            t = t * z / (z + e)
            z = z + e
        else:
            y = s * C + 1 / (s * L) if not resonator else 1 / (s * L + 1 / (s * C))
            z = z / (1 + y * z)
    return z, t


def band_rows():
    rows = []
    for kind, family, ripple, n, spec in BAND_CASES:
        d = prototype(family, ripple, n)
        g = ladder_from_source(d)
        bands = channel_bands(kind, spec)
        chans = [band_branches(g, *b) for b in bands]
        # Each channel alone against scipy's band transformation of the prototype.
        for (band, w0, B), br in zip(bands, chans):
            b_s, a_s = (signal.lp2bp if band == "bp" else signal.lp2bs)([d[-1]], d, w0, B)
            w = 2 * np.pi * np.array(BAND_GRID)
            _, h = signal.freqs(b_s, a_s, w)
            mine = np.array([band_walk(br, band, 1j * x)[1] for x in w])
            err = np.max(np.abs(np.abs(mine) - np.abs(h))) / np.max(np.abs(h))
            assert err < 1e-10, (kind, family, n, err)
        levels = []
        for f in BAND_GRID:
            s = 2j * np.pi * f
            zt = [band_walk(br, b[0], s) for br, b in zip(chans, bands)]
            zc = 1 / (1 / zt[0][0] + 1 / zt[1][0])
            vc = zc / (R + zc)
            levels.append([20 * np.log10(abs(2 * vc * t)) for _, t in zt])
        rows.append((kind, family, ripple, n, spec, chans, levels))
    return rows


THREE_CASES = [  # kind, family, ripple, order, (f0, W, Wo) or (c1, w1, c2, w2)
    ("Triplexer 1", "Butterworth", 0.0, 5, (1.0, 0.4, 0.8)),
    ("Triplexer 1", "Butterworth", 0.0, 5, (1.0, 0.4, 0.4)),
    ("Triplexer 1", "Chebyshev I", 0.5, 5, (1.0, 0.4, 0.8)),
    ("Triplexer 2", "Butterworth", 0.0, 5, (0.7, 0.1, 1.4, 0.2)),
]
THREE_GRID = [0.1, 0.2, 0.3, 0.5, 0.6, 0.7, 0.75, 0.8, 0.85, 0.9, 0.95, 1.0, 1.05, 1.1, 1.2, 1.3, 1.4, 1.6, 2.0, 3.0, 10.0]  # Hz


def three_bands(kind, spec):
    two_pi = 2 * np.pi
    lo, li, ui, uo = four_edges(kind == "Triplexer 1", spec)
    return [("lp", two_pi * lo, 0.0), ("hp", two_pi * uo, 0.0),
            ("bp", two_pi * np.sqrt(li * ui), two_pi * (ui - li))]


def three_rows():
    rows = []
    for kind, family, ripple, n, spec in THREE_CASES:
        d = prototype(family, ripple, n)
        g = ladder_from_source(d)
        bands = three_bands(kind, spec)
        chans = [band_branches(g, *b) for b in bands]
        w = 2 * np.pi * np.array(THREE_GRID)
        for (band, w0, B), br in zip(bands, chans):
            if band == "lp":
                b_s, a_s = signal.lp2lp([d[-1]], d, w0)
            elif band == "hp":
                b_s, a_s = signal.lp2hp([d[-1]], d, w0)
            else:
                b_s, a_s = signal.lp2bp([d[-1]], d, w0, B)
            _, h = signal.freqs(b_s, a_s, w)
            mine = np.array([band_walk(br, band, 1j * x)[1] for x in w])
            err = np.max(np.abs(np.abs(mine) - np.abs(h))) / np.max(np.abs(h))
            assert err < 1e-10, (kind, family, n, band, err)
        levels = []
        for f in THREE_GRID:
            s = 2j * np.pi * f
            zt = [band_walk(br, b[0], s) for br, b in zip(chans, bands)]
            zc = 1 / sum(1 / z for z, _ in zt)
            vc = zc / (R + zc)
            levels.append([20 * np.log10(abs(2 * vc * t)) for _, t in zt])
        rows.append((kind, family, ripple, n, spec, chans, levels))
    return rows


def emit_rows(argv, flag, names, rows, grid):
    """The table of band or three-channel rows; names: the channels' words in the header."""
    fmt = lambda v: ", ".join("%.17g" % x for x in v)
    out = ["// Generated by tools/gen_diplexer_reference.py %s: do not edit." % flag,
           "// {kind, family, ripple dB, order, {f0, W, Wo} or {c1, w1, c2, w2} Hz, R ohm,",
           "//  %s, {f Hz}," % ", ".join("{%s channel L, C from the source}" % n for n in names),
           "//  %s}" % ", ".join("{joined %s dB}" % n for n in names)]
    for kind, family, ripple, n, spec, chans, levels in rows:
        out.append('{"%s", "%s", %.17g, %d, {%s}, %.17g,' % (kind, family, ripple, n, fmt(spec), R))
        for br in chans:
            out.append(" {%s}," % fmt([v for pair in br for v in pair]))
        out.append(" {%s}," % fmt(grid))
        cols = [" {%s}" % fmt([lv[k] for lv in levels]) for k in range(len(names))]
        out.append(",\n".join(cols) + "},")
    return emit("\n".join(out) + "\n", argv)


def main(argv):
    if "--band" in argv:
        return emit_rows(argv, "--band", ["first", "second"], band_rows(), BAND_GRID)
    if "--three" in argv:
        return emit_rows(argv, "--three", ["low", "high", "middle"], three_rows(), THREE_GRID)
    out = ["// Generated by tools/gen_diplexer_reference.py: do not edit.",
           "// {family, ripple dB, order, crossover Hz, R ohm, {low channel}, {high channel},",
           "//  {f / fc}, {joined low dB}, {joined high dB}}"]
    for family, ripple, n in CASES:
        low, high = channels(ladder_from_source(prototype(family, ripple, n)))
        lo_db, hi_db = zip(*[joined(low, high, x * FC) for x in GRID])
        fmt = lambda v: ", ".join("%.17g" % x for x in v)
        out.append('{"%s", %.17g, %d, %.17g, %.17g,' % (family, ripple, n, FC, R))
        out.append(" {%s}," % fmt(low))
        out.append(" {%s}," % fmt(high))
        out.append(" {%s}," % fmt(GRID))
        out.append(" {%s}," % fmt(lo_db))
        out.append(" {%s}}," % fmt(hi_db))
    return emit("\n".join(out) + "\n", argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
