#!/usr/bin/python3
"""How far the coupling of a delivered hairpin's own arms, and of arms further apart, moves its
band edges and ripple, from its geometry alone and written apart from the program.

The arms of all the U's stand side by side (src/circuit/lines/coupled_layout.cpp: the feed
strips and the 2n arms upright, each U's bend a strip across its two arms, the bends turned
alternately below and above; arms of one section as long as the section, the two arms of one U
ending together at its bend). The region of the arms is cut where any strip ends; every piece is
one multi-conductor line of the strips present there, its capacitance matrices from the
finite-volume field solution of that whole cross-section (tools/strip_array_field.py, the wide
box of tools/array_band_pass_reference.py), its modes from numpy's eigen-decomposition of
C0^-1 C, on microstrip every mode's permittivity dispersed as the resonators' single strip's
(Kirschning and Jansen 1982, as tools/array_band_pass_reference.py disperses an array). The
pieces, the bends (the single strips of tools/edge_coupled_reference.py), the open-end
capacitances at the strips' free ends and the step capacitances where arm and bend meet (the
delivered figures) are joined as one nodal admittance matrix between 50 ohm ports at the feed
strips' ends, no losses.

Three cross-sections are compared, all else the same:
  chain    each section's two strips solved alone, the rest of the array absent (the chain of
           sections the program analyses, and tools/edge_coupled_reference.py);
  nearest  the whole cross-section with every coupling between strips that are not neighbours
           cut (each arm coupled to its section's partner and to its own U's other arm);
  full     the whole cross-section, every strip coupled to every other.
All three are solved with one grid spacing at the strip edges per filter (a sixteenth of its
smallest width, gap or height) on the default scales, so the grid's own error falls out of the
differences, which are what the tool gives: full - chain and nearest - chain in the lower and
upper edge (% of f0) and in the largest loss between the edges (dB), dispersed at every
frequency and held at the centre. Added to tools/edge_coupled_reference.py's figures of the same
geometry (its finer grid and its pair dispersion) they are the delivered hairpin with its arms
coupled.

The cases are the hairpins of tools/edge_coupled_reference.py (the geometry as delivered) and
the rows of ARM_CASES: the arms of a delivered hairpin placed closer in the cross-section (its
resonators, bends included, as delivered), to show what the spacing guards against.

The same tool gives the full variant's own figures (held at the centre) for the cases of
WHOLE_CASES, for the program's analysis of a hairpin's whole arm region to meet: that analysis
takes every mode dispersed as the bends' single strip, as this tool does, so the two differ only
in their field solutions of the cross-sections.

Usage: hairpin_arm_reference.py               (prints the figures)
       hairpin_arm_reference.py --whole FILE  (the C++ table of WHOLE_CASES, full variant, held)
       hairpin_arm_reference.py --whole-check FILE (checks that FILE holds every case of it)
       hairpin_arm_reference.py --write FILE  (the C++ table of the cases and the differences)
       hairpin_arm_reference.py --check FILE  (checks that FILE holds every case of the list)
       hairpin_arm_reference.py --compare FILE (the whole table afresh, compared with FILE within
                                                the tolerances of its quantities)
       hairpin_arm_reference.py --self-check  (the chain of this tool against
                                               tools/edge_coupled_reference.py on stripline)
"""
import cmath
import math
import sys

from array_band_pass_reference import REACH, check_table, dispersion_term, edges_of, numbers
from generated_table import emit, fixed, quantity
from edge_coupled_reference import CASES as EDGE_CASES
from edge_coupled_reference import DEFAULT_SCALES, C_LIGHT, Z0, single_dispersion, single_modes

# Hairpins delivered at other bands than tools/edge_coupled_reference.py's (same layout of the
# chain: each section (width, gap, length, open-end capacitance, step capacitance before it),
# each bend (width, centre-to-centre length, step capacitance before it)).
EXTRA_CASES = [
    dict(name="hairpin, Chebyshev 0.1 dB, n 5, 5 GHz, 5 %, alumina 0.635 mm",
         form="hairpin", stripline=False, er=9.8, h=0.000635, f0=5e+09, fbw=0.05, edge_db=0.100010, ripple_db=0.100010,
         chain=[('pair', 0.000389982615882, 0.000152312808683, 0.00313525281333, 2.44327e-14, 0),
                ('line', 0.000616618419596, 0.00522640052505, 1.25457e-14),
                ('pair', 0.000590345663342, 0.000725557053473, 0.00299494799827, 3.30818e-14, 1.45436e-15),
                ('line', 0.000616618419596, 0.00524913708106, 1.45436e-15),
                ('pair', 0.000598426488318, 0.000883280815289, 0.00298735364279, 3.34241e-14, 1.00704e-15),
                ('line', 0.000616618419596, 0.00525229952028, 1.00704e-15),
                ('pair', 0.000598426488318, 0.000883280815289, 0.00298735364279, 3.34241e-14, 1.00704e-15),
                ('line', 0.000616618419596, 0.00524913708106, 1.00704e-15),
                ('pair', 0.000590345663342, 0.000725557053473, 0.00299494799827, 3.30818e-14, 1.45436e-15),
                ('line', 0.000616618419596, 0.00522640052505, 1.45436e-15),
                ('pair', 0.000389982615882, 0.000152312808683, 0.00313525281333, 2.44327e-14, 1.25457e-14)]),
    dict(name="hairpin, Chebyshev 0.1 dB, n 5, 5 GHz, 20 %, alumina 0.635 mm",
         form="hairpin", stripline=False, er=9.8, h=0.000635, f0=5e+09, fbw=0.2, edge_db=0.100010, ripple_db=0.100010,
         chain=[('pair', 7.23313727238e-05, 6.34143172733e-05, 0.00367931920131, 8.27596e-15, 0),
                ('line', 0.000616618419596, 0.00501743235797, 3.01297e-14),
                ('pair', 0.000391887624036, 0.000134546943843, 0.00315478721335, 2.45172e-14, 1.24403e-14),
                ('line', 0.000616618419596, 0.00506976254017, 1.24403e-14),
                ('pair', 0.000465995122919, 0.000220118571895, 0.00310228197595, 2.77613e-14, 8.33794e-15),
                ('line', 0.000616618419596, 0.0051751421863, 8.33794e-15),
                ('pair', 0.000465995122919, 0.000220118571895, 0.00310228197595, 2.77613e-14, 8.33794e-15),
                ('line', 0.000616618419596, 0.00506976254017, 8.33794e-15),
                ('pair', 0.000391887624036, 0.000134546943843, 0.00315478721335, 2.45172e-14, 1.24403e-14),
                ('line', 0.000616618419596, 0.00501743235797, 1.24403e-14),
                ('pair', 7.23313727238e-05, 6.34143172733e-05, 0.00367931920131, 8.27596e-15, 3.01297e-14)]),
    dict(name="hairpin, Chebyshev 0.1 dB, n 5, 5 GHz, 5 %, FR-4 1.6 mm",
         form="hairpin", stripline=False, er=4.4, h=0.0016, f0=5e+09, fbw=0.05, edge_db=0.100010, ripple_db=0.100010,
         chain=[('pair', 0.000147662007343, 5.9767693248e-05, 0.00283566137095, 9.92923e-15, 0),
                ('line', 0.0013036497989, 0.0113202371905, 3.51334e-14),
                ('pair', 0.00114545287125, 0.000918544823274, 0.00170218045503, 3.6152e-14, 4.808e-15),
                ('line', 0.0013036497989, 0.012308739536, 4.808e-15),
                ('pair', 0.00120822037996, 0.00126280743786, 0.0016731096123, 3.75689e-14, 2.90034e-15),
                ('line', 0.0013036497989, 0.012342718886, 2.90034e-15),
                ('pair', 0.00120822037996, 0.00126280743786, 0.0016731096123, 3.75689e-14, 2.90034e-15),
                ('line', 0.0013036497989, 0.012308739536, 2.90034e-15),
                ('pair', 0.00114545287125, 0.000918544823274, 0.00170218045503, 3.6152e-14, 4.808e-15),
                ('line', 0.0013036497989, 0.0113202371905, 4.808e-15),
                ('pair', 0.000147662007343, 5.9767693248e-05, 0.00283566137095, 9.92923e-15, 3.51334e-14)]),
    dict(name="hairpin, Chebyshev 0.1 dB, n 5, 5 GHz, 20 %, er 2.2 0.787 mm",
         form="hairpin", stripline=False, er=2.2, h=0.000787, f0=5e+09, fbw=0.2, edge_db=0.100010, ripple_db=0.100010,
         chain=[('pair', 0.000887278042812, 3.31038968507e-05, 0.00711017603194, 1.56586e-14, 0),
                ('line', 0.00242615510825, 0.00786869318602, 2.17475e-14),
                ('pair', 0.00180192264025, 9.68401445568e-05, 0.00669552456712, 2.83036e-14, 8.8217e-15),
                ('line', 0.00242615510825, 0.00785458140236, 8.8217e-15),
                ('pair', 0.00201809869668, 0.000187024933528, 0.0066326925301, 3.13802e-14, 5.76669e-15),
                ('line', 0.00242615510825, 0.00795744068791, 5.76669e-15),
                ('pair', 0.00201809869668, 0.000187024933528, 0.0066326925301, 3.13802e-14, 5.76669e-15),
                ('line', 0.00242615510825, 0.00785458140236, 5.76669e-15),
                ('pair', 0.00180192264025, 9.68401445568e-05, 0.00669552456712, 2.83036e-14, 8.8217e-15),
                ('line', 0.00242615510825, 0.00786869318602, 8.8217e-15),
                ('pair', 0.000887278042812, 3.31038968507e-05, 0.00711017603194, 1.56586e-14, 2.17475e-14)]),
]


# The hairpin of 20 % on FR-4 1.6 mm, refused (its bends too long for its resonators), as the
# program builds it with its arms four heights apart (62.5 ohm strips, fitted): what closer arms
# would deliver.
FOUR_HEIGHTS = dict(name="hairpin, Chebyshev 0.1 dB, n 5, 5 GHz, 20 %, FR-4 1.6 mm, arms 4 h apart (refused)",
                    form="hairpin", stripline=False, er=4.4, h=0.0016, f0=5e+09, fbw=0.2, edge_db=0.100010, ripple_db=0.100010,
                    chain=[('pair', 0.000255661946521, 0.000108789879862, 0.00477277971597, 1.3486e-14, 0),
                           ('line', 0.00206161501557, 0.00687490463425, 4.88533e-14),
                           ('pair', 0.0012541089265, 0.000191776597914, 0.00381229053517, 3.85997e-14, 2.1844e-14),
                           ('line', 0.00206161501557, 0.00779331058593, 2.1844e-14),
                           ('pair', 0.00153467717865, 0.000410909330579, 0.00369243124318, 4.48363e-14, 1.42543e-14),
                           ('line', 0.00206161501557, 0.00806703585707, 1.42543e-14),
                           ('pair', 0.00153467717865, 0.000410909330579, 0.00369243124318, 4.48363e-14, 1.42543e-14),
                           ('line', 0.00206161501557, 0.00779331058593, 1.42543e-14),
                           ('pair', 0.0012541089265, 0.000191776597914, 0.00381229053517, 3.85997e-14, 2.1844e-14),
                           ('line', 0.00206161501557, 0.00687490463425, 2.1844e-14),
                           ('pair', 0.000255661946521, 0.000108789879862, 0.00477277971597, 1.3486e-14, 4.88533e-14)])


def closer(case, spacing_h, name):
    """The case with every U's arms `spacing_h` substrate heights apart edge to edge in the
    cross-section, its resonators (bends included) as delivered: the coupling of arms that
    close, on this filter."""
    out = dict(case)
    out["arms_h"] = spacing_h
    out["name"] = name
    return out


def _edge_case(name):
    return next(c for c in EDGE_CASES if c["name"] == name)


ARM_CASES = [
    FOUR_HEIGHTS,
    closer(FOUR_HEIGHTS, 2.4, "hairpin, Chebyshev 0.1 dB, n 5, 5 GHz, 20 %, FR-4 1.6 mm, arms 2.4 h apart (refused)"),
    closer(_edge_case("hairpin, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, alumina 0.635 mm"), 2.0,
           "hairpin, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, alumina 0.635 mm, arms 2 h apart"),
    closer(_edge_case("hairpin, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, alumina 0.635 mm"), 1.0,
           "hairpin, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, alumina 0.635 mm, arms 1 h apart"),
]

CASES = [c for c in EDGE_CASES if c["form"] == "hairpin"] + EXTRA_CASES + ARM_CASES


def layout(case):
    """The strips of the arm region, left to right: (left edge, width, y0, y1, section, side),
    side 0 the section's first strip, 1 its second; and each section's near end (the y where
    its first strip meets the part before it; its second strip leaves at the other end)."""
    pairs = [e for e in case["chain"] if e[0] == "pair"]
    bends = [e for e in case["chain"] if e[0] == "line"]
    strips, near = [], []
    c1, top = 0.0, 0.0
    for j, (_, w, s, l, _cap, _capj) in enumerate(pairs):
        c2 = c1 + w + s
        strips.append((c1 - w / 2, w, top, top + l, j, 0))
        strips.append((c2 - w / 2, w, top, top + l, j, 1))
        near.append(top if j % 2 == 0 else top + l)
        if j == len(bends):
            break
        if j % 2 == 0:
            top = top + l - pairs[j + 1][3]
        across = bends[j][2]
        if "arms_h" in case:
            across = case["arms_h"] * case["h"] + 0.5 * (w + pairs[j + 1][1])
        c1 = c2 + across
    return strips, near


def grid_fine(case):
    """The grid spacing at the strip edges shared by every cross-section of the case."""
    strips, _ = layout(case)
    h = case["h"] / 2.0 if case["stripline"] else case["h"]
    gaps = [b[0] - (a[0] + a[1]) for a, b in zip(strips, strips[1:])]
    assert min(gaps) > 0.0, "strips overlap"
    return min(min(s[1] for s in strips), min(gaps), h) / 16.0


def pieces(case):
    """The cuts of the arm region: (y0, y1, indices of the strips present)."""
    strips, _ = layout(case)
    ys = sorted({s[2] for s in strips} | {s[3] for s in strips})
    out = []
    for a, b in zip(ys, ys[1:]):
        if b - a < 1e-12:
            continue
        present = [k for k, s in enumerate(strips) if s[2] <= a + 1e-12 and s[3] >= b - 1e-12]
        out.append((a, b, present))
    return out


def section_keys(case, fine):
    er, stripline = case["er"], case["stripline"]
    h = case["h"] / 2.0 if stripline else case["h"]
    strips, _ = layout(case)
    keys = set()
    for _, _, present in pieces(case):
        xs = [strips[k] for k in present]
        widths = tuple(s[1] for s in xs)
        gaps = tuple(b[0] - (a[0] + a[1]) for a, b in zip(xs, xs[1:]))
        keys.add(("array", widths, gaps, h, er, stripline, fine))
    for e in case["chain"]:
        if e[0] == "pair":
            keys.add(("array", (e[1], e[1]), (e[2],), h, er, stripline, fine))
    return keys


SOLVED = {}


def solution(key):
    import strip_array_field as field
    _, widths, gaps, h, er, stripline, fine = key
    return key, field.capacitances(list(widths), list(gaps), h, er, stripline=stripline,
                                   scales=DEFAULT_SCALES, reach=REACH, fine=fine)


def solved(key):
    if key not in SOLVED:
        SOLVED[key] = solution(key)[1]
    return SOLVED[key]


def cross_section(case, present, variant, fine):
    """(C, C0) of the strips `present` for the variant."""
    import numpy as np
    er, stripline = case["er"], case["stripline"]
    h = case["h"] / 2.0 if stripline else case["h"]
    strips, _ = layout(case)
    xs = [strips[k] for k in present]
    m = len(xs)
    if variant == "chain":
        C, C0 = np.zeros((m, m)), np.zeros((m, m))
        pairs = [e for e in case["chain"] if e[0] == "pair"]
        for i in range(0, m, 2):
            j = xs[i][4]
            assert xs[i + 1][4] == j
            c, c0 = solved(("array", (pairs[j][1], pairs[j][1]), (pairs[j][2],), h, er, stripline, fine))
            C[i:i + 2, i:i + 2], C0[i:i + 2, i:i + 2] = c, c0
        return C, C0
    widths = tuple(s[1] for s in xs)
    gaps = tuple(b[0] - (a[0] + a[1]) for a, b in zip(xs, xs[1:]))
    c, c0 = solved(("array", widths, gaps, h, er, stripline, fine))
    C, C0 = c.copy(), c0.copy()
    if variant == "nearest":
        for i in range(m):
            for k in range(m):
                if abs(i - k) > 1:
                    C[i, k] = C0[i, k] = 0.0
    return C, C0


def response(case, variant, frozen=False, pair_override=None, bend_scales=DEFAULT_SCALES):
    """loss_db(f) of the case with the arm region's cross-sections of the variant.
    pair_override: (C, C0) of each section by index, in place of this tool's, and bend_scales
    the grid of the bends' field solution (self-check)."""
    import numpy as np
    import scipy.linalg
    er, stripline = case["er"], case["stripline"]
    h = case["h"] / 2.0 if stripline else case["h"]
    fine = grid_fine(case)
    strips, near = layout(case)
    pairs = [e for e in case["chain"] if e[0] == "pair"]
    bends = [e for e in case["chain"] if e[0] == "line"]
    n = len(bends)
    # nodes: every strip at every cut within its extent
    cuts = pieces(case)
    node = {}
    for k, s in enumerate(strips):
        for y in sorted({round(a, 12) for a, _, p in cuts if k in p} | {round(b, 12) for _, b, p in cuts if k in p}):
            node[(k, y)] = len(node)

    def at(k, y):
        return node[(k, round(y, 12))]

    lines = []
    for a, b, present in cuts:
        if pair_override is not None:
            m = len(present)
            C, C0 = np.zeros((m, m)), np.zeros((m, m))
            for i in range(0, m, 2):
                C[i:i + 2, i:i + 2], C0[i:i + 2, i:i + 2] = pair_override[strips[present[i]][4]]
        else:
            C, C0 = cross_section(case, present, variant, fine)
        # C T = C0 T diag(lam) with T' C0 T = 1 (symmetric and definite: sound where modes
        # coincide, as every mode does on stripline)
        lam, T = scipy.linalg.eigh(C, C0)
        Ti = T.T @ C0
        Linv = C0 * C_LIGHT ** 2
        lines.append(([at(k, a) for k in present], [at(k, b) for k in present], b - a, lam, T, Ti, Linv))
    bend_modes = [single_modes(e[1], h, er, stripline, bend_scales) for e in bends]
    width_r = bends[0][1] if bends else pairs[0][1]
    ends = []  # (node, capacitance)
    for j, (_, w, s, l, cap, capj) in enumerate(pairs):
        a, b = 2 * j, 2 * j + 1
        y_near, y_far = near[j], strips[a][2] + strips[a][3] - near[j]
        ends.append((at(a, y_far), cap))
        ends.append((at(b, y_near), cap))
        if j > 0:
            ends.append((at(a, y_near), capj))
    joins = []
    for j in range(n):
        y_far = strips[2 * j][2] + strips[2 * j][3] - near[j]
        joins.append((at(2 * j + 1, y_far), at(2 * j + 2, near[j + 1]), j))
        ends.append((at(2 * j + 1, y_far), bends[j][3]))
    port_in = at(0, near[0])
    y_far_n = strips[2 * n][2] + strips[2 * n][3] - near[n]
    port_out = at(2 * n + 1, y_far_n)
    size = len(node)

    def loss_db(f):
        w = 2.0 * math.pi * f
        fd = case["f0"] if frozen else f
        F = 0.0 if stripline else dispersion_term(width_r, h, er, fd)
        Y = np.zeros((size, size), dtype=complex)
        for left, right, d, lam, T, Ti, Linv in lines:
            lam_f = er - (er - lam) / (1.0 + F) if not stripline else lam
            th = w * np.sqrt(lam_f) * d / C_LIGHT
            Yc = Linv @ T @ np.diag(np.sqrt(lam) / C_LIGHT) @ Ti
            y11 = Yc @ T @ np.diag(-1j / np.tan(th)) @ Ti
            y12 = Yc @ T @ np.diag(1j / np.sin(th)) @ Ti
            idx = left + right
            Y[np.ix_(idx, idx)] += np.block([[y11, y12], [y12, y11]])
        for p, q, j in joins:
            z, e = bend_modes[j]
            if not stripline:
                Fb, r = single_dispersion(bends[j][1], h, er, fd)
                z, e = z * r, er - (er - e) / (1.0 + Fb)
            th = w * math.sqrt(e) * bends[j][2] / C_LIGHT
            y11, y12 = -1j / (z * cmath.tan(th)), 1j / (z * cmath.sin(th))
            Y[p, p] += y11
            Y[q, q] += y11
            Y[p, q] += y12
            Y[q, p] += y12
        for p, cap in ends:
            Y[p, p] += 1j * w * cap
        Y[port_in, port_in] += 1.0 / Z0
        Y[port_out, port_out] += 1.0 / Z0
        I = np.zeros(size, dtype=complex)
        I[port_in] = 1.0 / Z0
        V = np.linalg.solve(Y, I)
        return -20.0 * math.log10(abs(2.0 * V[port_out]))

    return loss_db


def figures(case):
    """{variant: (dispersed, held)} of the band_edges figures."""
    out = {}
    for variant in ("chain", "nearest", "full"):
        out[variant] = tuple(edges_of(response(case, variant, frozen), case, points=800, inner=800)
                             for frozen in (False, True))
    return out


def differences(fig):
    """(full - chain, nearest - chain) of the edges and the largest loss between them, dispersed
    and held: two lists of six."""
    out = []
    for variant in ("full", "nearest"):
        row = []
        for k in (0, 1):
            row += [fig[variant][k][i] - fig["chain"][k][i] for i in (0, 1, 2)]
        out.append(row)
    return out


def self_check():
    """This tool's chain on a stripline hairpin against tools/edge_coupled_reference.py's
    chain, with the same sections' field solutions: the two joinings of the same parts."""
    import edge_coupled_reference as edge
    case = _edge_case("hairpin, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %, stripline 3.2 mm")
    h = case["h"] / 2.0
    pairs = [e for e in case["chain"] if e[0] == "pair"]
    # (tools/edge_coupled_reference.py reads a pair's modes from its first strip's row: the
    # grid leaves the two strips' self capacitances some 5e-5 apart)
    def mirrored(c):
        c = c.copy()
        c[1, 1], c[1, 0] = c[0, 0], c[0, 1]
        return c

    override = [tuple(mirrored(m) for m in edge.solved(("pair", e[1], e[2], h, case["er"], True, edge.FINE_SCALES)))
                for e in pairs]
    ours = response(case, "chain", pair_override=override, bend_scales=edge.FINE_SCALES)
    theirs = edge.response(case)
    worst = 0.0
    for i in range(41):
        f = case["f0"] * (0.85 + 0.3 * i / 40)
        worst = max(worst, abs(ours(f) - theirs(f)))
    print(f"chain of this tool against tools/edge_coupled_reference.py (stripline hairpin), "
          f"0.85 to 1.15 f0: largest difference {worst:.2e} dB")
    return 0 if worst < 1e-6 else 1


def figures_text(values):
    """The differences as the table writes them: edges in % of f0 and losses in dB, four
    decimals, compared within 0.002 (a fresh run on another machine moves the field solutions'
    last digits, never these figures by that much)."""
    return "{" + ", ".join(quantity(fixed(v, 4), abs=0.002) + "L" for v in values) + "}"


def table(rows):
    out = ["// Written by tools/hairpin_arm_reference.py --write: the delivered hairpins (and `closer`, some",
           "// with their arms placed closer), the arms of all the U's one multi-conductor line from the field",
           "// solution of the whole cross-section, against the chain of sections solved alone: how far",
           "// every arm coupled to every other (full) and to its neighbours only (nearest) moves the lower",
           "// and upper edge (% of f0) and the largest loss between the edges (dB), dispersed at every",
           "// frequency and held at the centre; each U's arm spacing edge to edge (m).",
           "const hairpin_arm_row hairpin_arm_rows[] = {"]
    for case, diff in rows:
        strips, _ = layout(case)
        spacing = [strips[2 * j + 2][0] - (strips[2 * j + 1][0] + strips[2 * j + 1][1])
                   for j in range(len(strips) // 2 - 1)]
        out.append(f'    {{"{case["name"]}", {case.get("kind", 1)}, {case.get("ripple", 0.1)!r}L, '
                   f'{1 if case in ARM_CASES else 0}, {1 if case["stripline"] else 0}, {case["er"]!r}L, '
                   f'{case["h"]!r}L, {case["f0"]!r}L, {case["fbw"]!r}L, {len(spacing)},')
        out.append("     " + numbers(spacing) + ",")
        out.append("     " + figures_text(diff[0]) + ", " + figures_text(diff[1]) + "},")
    out.append("};")
    return "\n".join(out) + "\n"


# The fifth-order 0.1 dB hairpins of 10 % on every medium.
WHOLE_CASES = [c["name"] for c in EDGE_CASES if c["name"].startswith("hairpin, Chebyshev 0.1 dB, n 5, 5 GHz, 10 %")]


def whole_figures(name):
    case = next(c for c in CASES if c["name"] == name)
    return name, edges_of(response(case, "full", frozen=True), case, points=800, inner=800)


def whole_table(rows):
    out = ["// Written by tools/hairpin_arm_reference.py --whole: delivered hairpins, the arms of all the U's",
           "// one multi-conductor line from the finite-volume field solution of the whole cross-section",
           "// (every mode dispersed as the bends' single strip, held at the centre): the lower and upper",
           "// edge (% of f0 from the asked ones) and the largest loss between the edges (dB).",
           "const hairpin_whole_row hairpin_whole_rows[] = {"]
    for name, fig in rows:
        out.append(f'    {{"{name}", ' + "{" + ", ".join(quantity(fixed(v, 4), abs=0.002) + "L" for v in fig[:3]) + "}},")
    out.append("};")
    return "\n".join(out) + "\n"


def main(argv):
    if len(argv) == 3 and argv[1] == "--whole-check":
        with open(argv[2]) as f:
            committed = f.read()
        missing = [n for n in WHOLE_CASES if f'"{n}"' not in committed]
        for n in missing:
            print("case missing from the committed table:", n)
        return 1 if missing else 0
    if len(argv) == 3 and argv[1] == "--whole":
        import multiprocessing
        with multiprocessing.Pool(3) as pool:
            rows = pool.map(whole_figures, WHOLE_CASES)
        return emit(whole_table(rows), ["--write", argv[2]], rel=1e-6)
    if len(argv) == 3 and argv[1] == "--check":
        return check_table(CASES, argv[2])
    if len(argv) == 2 and argv[1] == "--self-check":
        return self_check()
    out = sys.stderr if len(argv) == 3 else sys.stdout
    import multiprocessing
    import os
    import pickle
    # The field solutions take most of an hour: HAIRPIN_ARM_CACHE names a file that keeps them
    # between runs.
    cache = os.environ.get("HAIRPIN_ARM_CACHE")
    if cache and os.path.exists(cache):
        with open(cache, "rb") as f:
            SOLVED.update(pickle.load(f))
    wanted = sorted({k for case in CASES for k in section_keys(case, grid_fine(case))} - set(SOLVED), key=repr)
    # (a whole cross-section of 16 strips takes some 5 GB while it is solved)
    with multiprocessing.Pool(3) as pool:
        for done, (key, value) in enumerate(pool.imap_unordered(solution, wanted)):
            SOLVED[key] = value
            print(f"cross-section {done + 1} of {len(wanted)} solved", file=sys.stderr, flush=True)
            if cache:
                with open(cache + ".part", "wb") as f:
                    pickle.dump(SOLVED, f)
                os.replace(cache + ".part", cache)
    with multiprocessing.Pool(4) as pool:
        all_figures = pool.map(figures, CASES)
    rows = []
    for case, fig in zip(CASES, all_figures):
        diff = differences(fig)
        rows.append((case, diff))
        print(case["name"], file=out)
        for variant in ("chain", "nearest", "full"):
            for what, r in zip(("dispersed", "held"), fig[variant]):
                print(f"  {variant:8s}{what:10s}: edges {r[0]:+.4f} / {r[1]:+.4f} % of f0, largest loss "
                      f"between them {r[2]:.4f} dB", file=out)
        for what, d in zip(("full - chain", "nearest - chain"), diff):
            print(f"  {what}: dispersed {d[0]:+.4f} / {d[1]:+.4f} %, {d[2]:+.4f} dB; held {d[3]:+.4f} / "
                  f"{d[4]:+.4f} %, {d[5]:+.4f} dB", file=out)
    if len(argv) == 3 and argv[1] in ("--write", "--compare"):
        return emit(table(rows), ["--write" if argv[1] == "--write" else "--check", argv[2]], rel=1e-6)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
