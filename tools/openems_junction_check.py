#!/usr/bin/python3
"""Full wave of the stub low pass's junctions and of the stepped low pass's width steps, one at a
time, against the closed-form readings of them; then the whole filter rebuilt from the pieces
as the full wave has them.

    tools/openems_junction_check.py tee [--refine K] [--threads N] [--work DIR] [geometry options]
    tools/openems_junction_check.py end [--mid-length L] [...]
    tools/openems_junction_check.py filter TEE.npz END3.npz END6.npz FILTER.dxf LINE_Y
                                    (END3 END6 "-": the ends keep the program's junctions)
    tools/openems_junction_check.py steps [--wide-width W --wide-length L --arm A] [...]
    tools/openems_junction_check.py ends --wide-width W --wide-length L --mid-length L [...]
    tools/openems_junction_check.py read-steps STEPS.npz [--line-runs A.npz,B.npz] [--self] [...]
    tools/openems_junction_check.py stepped MID.npz END.npz FILTER.dxf [ENDS.npz] [--line-runs ...]
    tools/openems_junction_check.py pair --port-width WA --line-width WB --stub-width W --stub-length L
                                    --mid-length L [...]
    tools/openems_junction_check.py read-pairs PAIR1.npz PAIR2.npz FILTER.dxf LINE_Y --line-lengths L1,L2
                                    --port-width WA --line-width WB [--feed-width W]

tee     a line of --line-width with one open stub --stub-width wide and --stub-length long
        hanging off it, drawn as the stub low passes are (the line's metal across the stub a
        piece of its own, the stub below it), --arm of line each side; the feeds carry the
        line's own width, so no step enters, and the S-parameters are referred to each feed's
        own impedance (from its fields).
end     the ends of a shunt-first stub low pass: the 50 ohm feed (--port-width) runs into a
        piece of the end stub's width across the feed's width, the stub hangs from the feed's
        lower edge, the line of --line-width leaves the piece's far side; the same end mirrored
        closes a --mid-length line. Referred to 50 ohm. Run it at two mid lengths (3 and 6 mm)
        for `filter`.
filter  the whole low pass as the chain  E . line . M . line . E~  (E~ the end reversed): M the
        middle junction's block (stub edge to stub edge) from a tee run, E the end's block (the
        measuring plane to the line's start) solved from the two end runs (the same E on both
        lengths of line between, least squares at each frequency), the lines the closed form's
        of the drawn lengths; printed with the program's (held) junctions swapped in one at a
        time, so that each junction's share of the whole filter's 3-dB point shows.
steps   one wide section of a stepped low pass between two of its narrow lines: --arm of the
        line of --line-width, the section --wide-width by --wide-length, --arm of the line; the
        feeds carry the line's own width and the S-parameters are referred to each feed's own
        impedance, as for tee. The defaults are the middle section of the FR4 stepped low pass
        below (give --er 4.4 --h 1.6e-3 --t 35e-6 --line-width 9.24921e-5).
ends    the stepped low pass without its middle section: the 50 ohm feed (--port-width) onto the
        end section, --mid-length of the narrow line, the end section, the feed; referred to 50
        ohm. Its own 3-dB point checks the rebuild's ends (the port step and the end sections).
read-steps  a steps run read as the wide section's line (Hammerstad-Jensen, Kirschning-Jansen)
        between two steps, each a series inductance on the narrow side and a shunt capacitance
        at the step's plane, the arms' lines taken off up to the steps: the closed form's narrow
        line, or (--line-runs, the lone line's two runs of tools/openems_line_check.py on the
        same copper mesh) the full wave's own; beside Hammerstad's step capacitance.
stepped the five-section stepped low pass FILTER.dxf rebuilt: its port steps Hammerstad's, the
        middle section's steps and the end sections' steps on the narrow side as the steps runs
        MID and END have them, the sections' lines the closed form's, the narrow lines the closed
        form's or (--line-runs) the full wave's; with ENDS (an ends run at the filter's line
        length) also the ends alone beside their full wave.
pair    two junctions of unequal arms facing each other, as a series-first stub low pass draws its
        inner ones: --arm of the wider arm's line (--port-width, the feeds' width), the junction's
        metal --stub-width along the line and as high as that arm, its stub --stub-length below,
        --mid-length of the narrower arm's line (--line-width), the junction mirrored, --arm;
        referred to the wider line's closed-form impedance. Run it at two mid lengths, one the
        filter's own, for read-pairs.
read-pairs  the junction's block (the wider arm's measuring plane to the narrower line's start)
        solved from the two pair runs as filter solves the ends; its node admittance beside the
        closed form's readings; the series-first filter FILTER.dxf (--feed-width its 50 ohm feeds)
        rebuilt with its junctions each way and as the full wave has them, and with the pair of
        the filter's own mid length as the full wave has it between the closed form's ends.

The defaults are the 2 GHz Butterworth 5 stub low pass on 1.27 mm alumina (9.8, 5 um copper as
a sheet) at 1/4 Len Freq 4 GHz as the window delivers it: 92.68 um lines (114 ohm), a 2.571 mm
middle stub 7.001 mm long (33 ohm), 81.53 um end stubs 7.781 mm long (118 ohm), 1.226 mm feeds,
7.500 mm lines between the junctions' metal.

The full wave is tools/openems_layout_check.py's, on its mesh rules (validated on plain lines
there). Printed for tee and end: the S21 notch (where the stub's input admittance at the node is
infinite: the stub's electrical length from the node, i.e. the junction's plane on the stub,
Hammerstad's d2) of the full wave and of each reading of tools/stub_layout_cascade.py on the same
drawing (ideal, held: the program's, planes, tee: see there), and the d2 that puts the planes
reading's notch on the full wave's. For tee also the junction as a T of a shunt admittance Y at
the node and a series reactance in each arm, read off the full wave's chain matrix with the
arms' lines taken off up to the stub's centre line (A = 1 + Z1 Y, C = Y): Y beside the
readings' (each the stub's input admittance from its plane), and where the arms' lines end
(Z1 = -j Z0 beta d: d short of the stub's centre line) beside Hammerstad's da. The chain
matrices are taken with the narrow line's closed-form impedance (--self: the feed's impedance
read from the full wave's fields instead; the two bound what the full wave's narrow line, some
3 % low in impedance on this mesh, leaves uncertain).

Run times here (openEMS 0.0.35, 3 threads, two runs at a time on a shared machine): tee 98 s at
refine 1 (72x74x36), 333 s at refine 1.5 (124x102x49); end 736 s (mid 3 mm, 83x80x36) and 407 s
(6 mm, 87x80x36) at refine 1 (its 41 um half-pieces set a time step of 1.8e-14 s), 1354 s and
956 s at refine 1.5 (131x111x49, 137x111x49); filter a minute.

Figures (the defaults):

  tee, notch: full wave 4.5312 / 4.5368 GHz (refine 1 / 1.5); ideal 3.6749, held (the program)
  3.6970, planes and tee 4.7165: the stub's plane 1.459 / 1.466 mm short of the line's centre,
  Hammerstad's 1.712, the program's 0.046 (its stub from the line's centre).
  tee as a T at 2 GHz (refine 1.5): node Y 26.49 mS (held 31.40, planes 20.57, whole T 22.28,
  ideal 33.83); at 0.5 and 1 GHz 6.08 and 12.35 mS (held 5.90, 12.36): the static charge the
  held planes', the resonance nearly Hammerstad's; the lines end 0.548 mm short of the stub's
  centre line (0.52 to 0.61 from 0.5 to 3 GHz) where Hammerstad and the program put 0.997.
  tee with a 50 ohm line (--line-width 1.2263e-3, the same stub; within the published fit's
  impedance ratio, 1.5): notch 4.1182 GHz, Hammerstad's 4.1494 (+0.8 %), held 3.6970 (-10 %);
  node Y at 1 / 2 / 3 GHz 12.11 / 27.25 / 57.95 mS, the whole T 10.67 / 25.50 / 57.88, held
  12.33 / 31.59 / 92.98; the lines end 0.27 to 0.35 mm short of the stub's centre line,
  Hammerstad's 0.39 to 0.45. The same pattern as on the narrow line, milder: Hammerstad's plane
  sets the stub's resonance, but the junction keeps more static charge than his susceptance.
  tee of the FR4 stub low pass (--er 4.4 --h 1.6e-3 --t 0, a sheet: --line-width 92.5e-6
  --stub-width 13.6941e-3 --stub-length 12.7216e-3; 177 s, 81x71x34): notch 2.7874 GHz, held
  2.7913 (+0.14 %), Hammerstad's planes 5.8934 and whole T 4.7598 (d2 8.09 mm, far past the
  metal); node Y at 1 GHz 28.47 mS, held 32.07, whole T 15.50; the lines end 4.9 to 5.0 mm short
  of the stub's centre line (run 1.85 mm into its 13.69 mm), the program's 6.9 to 7.4 (none).
  In that filter (as a sheet, ends held; filter --er 4.4 --h 1.6e-3 --t 0 --line-width 92.5e-6
  --stub-width 13.6941e-3 --port-width 3.01686e-3, the FR4 DXF): held 0.9447 GHz, the middle
  junction as the full wave has it 0.9493 / 0.9283 (+0.5 / -1.7 %), the whole T 1.3919; the
  full wave's 92.5 um sheet reads 165.0 ohm where the closed form has 173.9.
  The same tee with its 35 um copper as boxes (--t 35e-6 --line-width 9.24921e-5 --fmax 4e9;
  535 s, 102x67x37): notch 2.9363 GHz (only 15 dB deep), held 2.7937; node Y at 1 GHz 30.28 mS,
  held 32.15; the lines end 4.85 mm short of the stub's centre line, the program's 6.98. In the
  FR4 stub low pass with its 35 um copper (filter ... --t 35e-6, ends held): held 0.9975 GHz, the
  middle junction as the full wave has it 0.9662 / 0.9552 (closed form's line / --self, the
  feed's 157.9 ohm), about the whole DXF's 0.9591: with the copper, the middle junction takes
  the stub row's miss.
  tee of the limited alumina low pass (--line-width 254e-6 --stub-width 5.7367e-3 --stub-length
  6.3706e-3; 157 s at refine 1.5, 130x97x46, 201 s at refine 2, 137x123x59): notch 5.7514 /
  5.7556 GHz, held 3.7990, planes and tee 5.9376 (d2 2.54 mm short of the line's centre,
  Hammerstad's 2.72); node Y at 1 / 2 / 3 GHz 19.19 / 36.57 / 52.51 mS (refine 1.5), 19.40 / 36.96
  / 53.08 (refine 2), held 19.42 / 47.86 / 127.55, whole T 12.52 / 25.30 / 39.36. In the filter
  (filter tee_r2.npz - - DXF LINE_Y, ends held): the middle junction as the full wave has it
  2.1283 / 2.1164 GHz (closed-form line / --self), held 1.9747, the whole T 2.4401.
  end, notch: full wave 3.8402 / 3.8479 GHz (mid 3 mm, refine 1 / 1.5), held 3.8930, planes and
  tee 3.9082: the end stub's plane 0.50 / 0.52 mm short of the line's centre, Hammerstad's
  0.645, the program's 0.613.
  filter (stub_alumina of openems_layout_check.py, the window's 1.9956 GHz drawing as its
  held cascade reads it; every run at refine 1.5; closed-form lines / --self):
    the program's junctions                          1.9956 GHz
    the middle junction as the full wave has it      2.0989 / 2.0791
    the ends as the full wave has them               1.9752 / 1.9704
    every junction as the full wave has it           2.0785 / 2.0515
    the same, the lines at the full wave's 111.6 ohm        / 2.0785
    the middle junction as Hammerstad's whole T      2.2661
  against the full wave of the whole DXF, 2.0875 / 2.0776 GHz at refine 1 / 1.5: the junctions
  drawn alone account for the whole filter's miss (+4.2 % rebuilt, +4.1 % run whole), nearly
  all of it the middle junction's; the full wave's narrow line (some 3 % low in impedance on
  this mesh) takes up to 1.3 % of it (the spread of the two readings).

Figures of the stepped low pass (the FR4 Butterworth 5 at 1 GHz, 1/4 Len Freq 3 GHz, 4.4 / 1.6
mm, 35 um copper as boxes: sections 3.378 x 10.870, 0.0925 x 12.019, 17.523 x 10.076 mm, 3.017 mm
feeds; --er 4.4 --h 1.6e-3 --t 35e-6 --line-width 9.24921e-5 --port-width 3.01686038e-3 --fmax
3e9; the lone line's runs those of tools/openems_line_check.py --t 0.035 --w 0.0925 at three and
six cells through the copper). At 1 GHz, series inductance and shunt capacitance of each step,
the narrow line taken off as the closed form's / as the full wave's own:

  middle steps (onto 17.523 mm, 190 : 1), refine 1          0.558 / 0.406 nH, 0.366 / 0.363 pF
    the same, refine 1.5                                   0.536 nH, 0.360 pF (closed form's line)
    the same, six cells through the copper                 0.524 / 0.415 nH, 0.378 / 0.366 pF
  end steps (onto 3.378 mm, 36.5 : 1), refine 1             0.161 / 0.009 nH, 0.067 / 0.062 pF
    the same, six cells through the copper                 0.129 / 0.023 nH, 0.069 / 0.063 pF
    the same, refine 1.5                                   0.149 nH, 0.063 pF (closed form's line)
  Hammerstad's capacitance 0.347 and 0.080 pF; the planar waveguide's inductance (Oliner's
  H-plane step on Wheeler's equivalent widths) 1.18 and 0.47 nH; Gupta, Garg and Bahl's fit,
  beyond its range, 23.4 and 2.5 nH.

  stepped (closed form's line taken off / the full wave's)   3 dB
    Hammerstad's steps, the closed form's lines             0.9975 GHz
    the middle section's steps as the full wave has them    0.9747 / 0.9805
    the end sections' steps as the full wave has them       0.9885 / 0.9950
    every step as the full wave has it                      0.9663 / 0.9782
    Hammerstad's steps, the lines as the full wave has them        / 0.9887
    every step and line as the full wave has them                  / 0.9698 (--self 0.9648)
  refine 1.5 (both steps; closed form's line): every step 0.9676 (--self 0.9628), against 0.9663
  (0.9611) at refine 1;
  six cells through the copper (the line's runs of six cells): every step 0.9661 / 0.9761, every
  step and line 0.9685 (--self 0.9642); the full wave's line taken on the step runs' own mesh
  (openems_line_check.py --f 1.5e9): every step 0.9782, every step and line 0.9697;
  against the whole DXF's full wave, 0.9584 GHz; the ends alone (ends --mid-length 12.0189e-3):
  full wave 1.7108 GHz, closed form 1.7768, rebuilt 1.7141 (closed form's line) and 1.7217
  (full wave's line). So the steps' series inductance, which Hammerstad's capacitance leaves
  out, takes about -2 % of the cut-off, the full wave's slow narrow line -0.9 %, and -0.7 to
  -1.2 % stays between the rebuild and the whole run.

Figures of the series-first FR4 stub low pass held to W/h 0.2 to 6 (stub_fr4_limited_w2 of
tools/openems_layout_check.py: 2.061 mm end lines from 3.017 mm feeds, its 9.6 mm stubs 15.33 mm
long under junction metal 9.6 by 2.061 mm, 16.24 mm of 0.32 mm line between; pair --er 4.4 --h
1.6e-3 --t 35e-6 --port-width 2.0605303e-3 --line-width 0.32e-3 --stub-width 9.6e-3
--stub-length 15.332585e-3 --fmax 3e9, mid lengths 16.2372694 and 8 mm; refine 1, 130x81x37 and
124x81x37, 1081 and 1126 s, two runs at a time on 3 cores; the feeds read 62.0 ohm from their
fields, the closed form 61.8):
  the block solved from the two lengths: residual under 4e-3 to 1.5 GHz (0.2 past 2.4 GHz, where
  |S21| is under -30 dB); node admittance at 0.25 / 0.5 / 0.75 / 1 / 1.25 GHz 7.51 / 14.45 /
  23.28 / 30.63 / 39.98 mS, held 6.76 / 13.90 / 21.88 / 31.42 / 43.73, Hammerstad's planes 5.04 /
  10.26 / 15.83 / 22.01 / 29.14, his whole T 5.98 / 12.10 / 18.51 / 25.44 / 33.17: the junction
  keeps more static charge than the held planes give it (0.48 pF more at 0.25 GHz, as much as
  1.6 mm more of its stub), and Hammerstad's readings less still. At refine 1.25 (138x94x45 and
  132x94x45, 1664 and 1333 s): residual 3.3e-3, node admittance 7.61 / 14.36 / 23.26 / 30.55 /
  40.03 mS, the filter rebuilt with the junctions as the full wave has them 0.9609 GHz.
  read-pairs (3 dB)                                            closed form of the drawing 0.9973 GHz
    rebuilt, the junctions held / planes / Hammerstad's T       0.9973 / 1.1541 / 1.0921
    rebuilt, the junctions as the full wave has them            0.9601
    the pair of the filter's mid length, its own full wave     0.9600 (refine 1.25, 138x94x45,
                                                                1664 s: 0.9609)
  against the whole DXF's full wave, 0.9547 GHz at refine 1 (0.9584 at 1.5): the two junctions
  take -3.7 % of the -4.3 % between the held planes and the full wave, the ends (the feeds'
  steps onto the end lines, the end lines) the rest; neither of Hammerstad's readings of the
  unequal-armed junction comes near it (+15 % and +9 % above the design).

Sanity check: fed with pair runs synthesised from the closed form's held junctions (with a
0.3 pF shunt on the narrow side), read-pairs' two full-wave rows give the held reading's 0.9973
GHz (0.9780 with the shunt) to 1e-4; fed with step runs synthesised from the closed form with a
known step (0.5 nH, Hammerstad's capacitance + 0.1 pF), read-steps gives both back to 1e-10; synthesised with
Hammerstad's steps alone, stepped gives 0.9975 GHz, tools/stepped_layout_cascade.py's figure.

Run times (3 threads, nice 5, two runs at a time, load 15 to 21): steps 418 s (middle, 99x84x37)
and 333 s (end, 100x70x37) at refine 1, 780 s at refine 1.5 (107x105x48), 1063 s with six cells
through the copper (99x84x46) and 917 s for the end's (100x70x46); the end's at refine 1.5
1272 s (107x89x48); ends 486 s (117x78x37);
read-steps and stepped a few seconds.
"""
import argparse
import math
import os
import sys
import tempfile

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import microstrip_closed_forms as mcf  # noqa: E402
import openems_layout_check as fw  # noqa: E402
import stub_layout_cascade as slc  # noqa: E402
from stepped_layout_cascade import first_3db_point  # noqa: E402

ER, H, T = 9.8, 1.27e-3, 5e-6
C0 = 299792458.0
MEAS = 4 * H  # the feeds' measuring planes lie this far outside the layout (openems_layout_check)


def write_dxf(path, polys):
    import ezdxf
    doc = ezdxf.new()
    msp = doc.modelspace()
    for poly in polys:
        msp.add_polyline2d(poly, close=True)
    doc.saveas(path)


def tee_polys(a):
    wl, ws, ls, arm = a.line_width, a.stub_width, a.stub_length, a.arm
    yt, yb = wl / 2, -wl / 2
    return [
        [(0, yb), (0, yt), (arm, yt), (arm, yb)],
        [(arm, yb), (arm, yt), (arm + ws, yt), (arm + ws, yb)],
        [(arm, yb - ls), (arm, yb), (arm + ws, yb), (arm + ws, yb - ls)],
        [(arm + ws, yb), (arm + ws, yt), (2 * arm + ws, yt), (2 * arm + ws, yb)],
    ]


def end_polys(a):
    """The program's end junction: the stub's column across the feed's width (its near half up to
    the feed's top, its far half to the line's top), the stub below the feed's edge."""
    wl, ws, ls, wp, mid = a.line_width, a.end_stub_width, a.end_stub_length, a.port_width, a.mid_length
    yp, yl = wp / 2, wl / 2

    def one(x0, sgn):
        x1, xm = x0 + sgn * ws, x0 + sgn * ws / 2
        return [
            [(x0, -yp - ls), (x0, -yp), (x1, -yp), (x1, -yp - ls)],
            [(x0, -yp), (x1, -yp), (x1, yl), (xm, yl), (xm, yp), (x0, yp)],
        ]

    x_line1 = ws + mid
    return one(0.0, 1) + [[(ws, -yl), (ws, yl), (x_line1, yl), (x_line1, -yl)]] + one(x_line1 + ws, -1)


def pair_polys(a):
    """Two junctions of unequal arms facing each other, as a series-first stub low pass draws its
    inner junctions: --arm of the wider arm's line (--port-width, the feeds' width too), the
    junction's metal --stub-width along the line and as high as that arm, the stub below it,
    --mid-length of the narrower arm's line (--line-width), the same junction mirrored, --arm."""
    wa, wb, ws, ls, arm, mid = a.port_width, a.line_width, a.stub_width, a.stub_length, a.arm, a.mid_length
    ya, yb = wa / 2, wb / 2

    def one(x0):
        return [[(x0, -ya), (x0, ya), (x0 + ws, ya), (x0 + ws, -ya)],
                [(x0, -ya - ls), (x0, -ya), (x0 + ws, -ya), (x0 + ws, -ya - ls)]]
    x1 = arm + ws
    x2 = x1 + mid
    return ([[(0, -ya), (0, ya), (arm, ya), (arm, -ya)]] + one(arm) + [[(x1, -yb), (x1, yb), (x2, yb), (x2, -yb)]]
            + one(x2) + [[(x2 + ws, -ya), (x2 + ws, ya), (x2 + ws + arm, ya), (x2 + ws + arm, -ya)]])


def step_pair_polys(a):
    """A wide section of the stepped low pass between two of its narrow lines: --arm of the
    line, the section --wide-width by --wide-length, --arm of the line, on one centre line."""
    wl, ww, lw, arm = a.line_width, a.wide_width, a.wide_length, a.arm
    return [[(0, -wl / 2), (0, wl / 2), (arm, wl / 2), (arm, -wl / 2)],
            [(arm, -ww / 2), (arm, ww / 2), (arm + lw, ww / 2), (arm + lw, -ww / 2)],
            [(arm + lw, -wl / 2), (arm + lw, wl / 2), (2 * arm + lw, wl / 2), (2 * arm + lw, -wl / 2)]]


def end_pair_polys(a):
    """The stepped low pass without its middle section: the port's feed (--port-width) onto the
    end section (--wide-width by --wide-length), --mid-length of the narrow line, the same end
    section, the feed."""
    wl, ww, lw, mid = a.line_width, a.wide_width, a.wide_length, a.mid_length
    return [[(0, -ww / 2), (0, ww / 2), (lw, ww / 2), (lw, -ww / 2)],
            [(lw, -wl / 2), (lw, wl / 2), (lw + mid, wl / 2), (lw + mid, -wl / 2)],
            [(lw + mid, -ww / 2), (lw + mid, ww / 2), (2 * lw + mid, ww / 2), (2 * lw + mid, -ww / 2)]]


def abcd_from_s(s11, s21, z):
    """The chain matrix of a symmetric reciprocal two-port from S11 (= S22) and S21 referred to z."""
    a = ((1 + s11) * (1 - s11) + s21 * s21) / (2 * s21)
    b = z * ((1 + s11) * (1 + s11) - s21 * s21) / (2 * s21)
    c = ((1 - s11) * (1 - s11) - s21 * s21) / (2 * s21) / z
    return np.array([[a, b], [c, a]])


def reversed_abcd(e):
    return np.array([[e[1, 1], e[0, 1]], [e[1, 0], e[0, 0]]])


def line(w, z, length, f):
    """A line of the strip w's dispersed permittivity and impedance z (None: the closed form's)."""
    z0, e = slc.arm(ER, H, T, w, f)
    return mcf.abcd_line(z if z else z0, 2 * math.pi * f * math.sqrt(e) / C0 * length)


def s21_of(a, z):
    return 2 / (a[0, 0] + a[0, 1] / z + a[1, 0] * z + a[1, 1])


def notch(f, s21):
    """The frequency of |S21|'s least value, a parabola through the dB of the three points
    about it."""
    db = 20 * np.log10(np.abs(s21))
    k = int(np.argmin(db))
    if k == 0 or k == len(f) - 1:
        return float(f[k])
    y0, y1, y2 = db[k - 1], db[k], db[k + 1]
    den = y0 - 2 * y1 + y2
    shift = 0.5 * (y0 - y2) / den if den != 0 else 0.0
    return float(f[k] + shift * (f[k + 1] - f[k]))


def with_tee(override, fn):
    saved = slc.tee
    slc.tee = override
    try:
        return fn()
    finally:
        slc.tee = saved


def run_case(a):
    work = os.path.abspath(a.work or tempfile.mkdtemp(prefix="calvera_junction_"))
    os.makedirs(work, exist_ok=True)
    name = "%s_r%g%s%s" % (a.case, a.refine, "_edges" if a.on_edges else "",
                           "_mid%g" % (a.mid_length * 1e3) if a.case == "end" else "")
    dxf = os.path.join(work, name + ".dxf")
    write_dxf(dxf, tee_polys(a) if a.case == "tee" else end_polys(a))
    wp = a.line_width if a.case == "tee" else a.port_width
    if a.load:
        d = np.load(a.load)
        f, s11, s21, z_feed = d["f"], d["s11"], d["s21"], float(d["z_feed"])
    else:
        row = {"name": name, "dxf": dxf, "scale": "1", "er": str(ER), "h": str(H), "t": str(T),
               "widrg": str(wp), "class": "Through", "f1": str(a.fmax / 2), "line_y": "0"}
        f, s11, s21, seconds, cells, extra = fw.simulate(row, False, work, a.refine, a.threads, 3, False,
                                                         not a.on_edges, None if a.case == "tee" else 50)
        z_feed = float(np.median(extra["z_feed"]))
        np.savez(os.path.join(work, name + ".npz"), f=f, s11=s11, s21=s21, z_feed=z_feed, seconds=seconds)
        print("%s: mesh %dx%dx%d, metal moved %.1f um, feed impedance %.1f ohm from its fields (closed form %.1f), "
              "%.0f s, %d threads; saved %s" % (name, cells[0], cells[1], cells[2], 1e6 * extra["moved"], z_feed,
                                                mcf.line(ER, H, T, wp)[0], seconds, a.threads,
                                                os.path.join(work, name + ".npz")), flush=True)
    z_term = (z_feed if a.self else mcf.line(ER, H, T, wp)[0]) if a.case == "tee" else 50.0
    pieces, stubs, _ = slc.layout(dxf, 1.0, 0.0, wp)
    steps = a.case == "end"
    f_fw = notch(f, s21)
    print("full wave: notch at %.4f GHz, |S21| there %.1f dB" % (f_fw / 1e9, 20 * np.log10(np.min(np.abs(s21)))))
    for mode in slc.MODES:
        s = np.array([s21_of(slc.chain(ER, H, T, pieces, stubs, wp, x, mode, steps), z_term) for x in f])
        print("%-6s: notch at %.4f GHz (%+.2f %% from the full wave)" % (mode, notch(f, s) / 1e9,
                                                                         100 * (notch(f, s) / f_fw - 1)))
    # The stub's plane that puts the planes reading's notch on the full wave's.
    fine = np.linspace(0.7 * f_fw, 1.3 * f_fw, 1201)
    original = slc.tee

    def planes_notch(d2):
        def tee(er, h, t, wa, wb, w2, x):
            da, db, _, ta, tb, bt = original(er, h, t, wa, wb, w2, x)
            return da, db, d2, ta, tb, bt
        return with_tee(tee, lambda: notch(fine, np.array(
            [s21_of(slc.chain(ER, H, T, pieces, stubs, wp, x, "planes", steps), z_term) for x in fine])))
    lo, hi = -3 * H, 3 * H
    for _ in range(40):
        mid = (lo + hi) / 2
        lo, hi = (mid, hi) if planes_notch(mid) < f_fw else (lo, mid)
    s0 = stubs[0]
    k = [i for i, p in enumerate(pieces) if (p[0], p[1]) == (s0[0], s0[1])][0]
    wa = pieces[k - 1][2] if k > 0 else wp
    wb = pieces[k + 1][2] if k + 1 < len(pieces) else wp
    d2_h = original(ER, H, T, wa, wb, s0[3], f_fw)[2]
    wline = max(wa, wb)
    print("stub's plane from the notch: d2 = %.4f mm (%.3f h) short of the line's centre; Hammerstad %.4f mm; "
          "held (the program) %.4f mm" % (1e3 * (lo + hi) / 2, (lo + hi) / 2 / H, 1e3 * d2_h,
                                          1e3 * (wline / 2 - min(max(wline / 2 - d2_h, 0.0), wline / 2))))
    if a.case != "tee":
        return 0
    # The junction as a T: the arms' lines (the feed's stretch, the arm, half the stub) taken off
    # the chain matrix, the full wave's and each reading's alike.
    ws, wl = s0[3], a.line_width
    z_line = z_term

    def as_tee(chain_matrix, x):
        off = np.linalg.inv(line(wl, z_line, MEAS + a.arm + ws / 2, x))
        core = off @ chain_matrix @ off
        y = core[1, 0]
        beta = 2 * math.pi * x * math.sqrt(slc.arm(ER, H, T, wl, x)[1]) / C0
        return y, -((core[0, 0] - 1) / y).imag / (z_line * beta)
    print("junction as a T (arms' lines to the stub's centre line taken off, line of %.1f ohm): node Y, "
          "and how far short of the stub's centre line the arms' lines end:" % z_line)
    for x in (0.5e9, 1e9, 1.5e9, 2e9, 2.5e9, 3e9):
        i = int(np.argmin(np.abs(f - x)))
        x = float(f[i])
        y, d = as_tee(abcd_from_s(s11[i], s21[i], z_line), x)
        readings = []
        for mode in ("ideal", "held", "planes", "tee"):
            feed = line(wl, z_line, MEAS, x)
            yr, dr = as_tee(feed @ slc.chain(ER, H, T, pieces, stubs, wp, x, mode, False) @ feed, x)
            readings.append("%s %.2f mS, %.3f mm" % (mode, 1e3 * yr.imag, 1e3 * dr))
        print("  %.2f GHz: full wave %.2f mS, %.3f mm; %s" % (x / 1e9, 1e3 * y.imag, 1e3 * d, "; ".join(readings)))
    return 0


def solve_end(n1, n2, l1, l2, f, e0, z_line, z_scale=50.0):
    """The end's block E with E line(l1) E~ = n1 and E line(l2) E~ = n2, least squares from e0
    (the blocks' B and C scaled by z_scale)."""
    from scipy.optimize import least_squares
    lines = (line(Arg.line_width, z_line, l1, f), line(Arg.line_width, z_line, l2, f))

    def e_of(v):
        p, q, r = v[0] + 1j * v[1], v[2] + 1j * v[3], v[4] + 1j * v[5]
        return np.array([[p, q], [r, (1 + q * r) / p]])

    def miss(v):
        e = e_of(v)
        out = []
        for n, ln in zip((n1, n2), lines):
            m = e @ ln @ reversed_abcd(e)
            out += [m[0, 0] - n[0, 0], (m[0, 1] - n[0, 1]) / z_scale, (m[1, 0] - n[1, 0]) * z_scale]
        out = np.array(out)
        return np.concatenate([out.real, out.imag])
    v0 = [e0[0, 0].real, e0[0, 0].imag, e0[0, 1].real, e0[0, 1].imag, e0[1, 0].real, e0[1, 0].imag]
    sol = least_squares(miss, v0, xtol=1e-14, ftol=1e-14)
    return e_of(sol.x), float(np.max(np.abs(sol.fun)))


class Arg:
    line_width = 92.68e-6


def run_filter(a):
    Arg.line_width = a.line_width
    dt = np.load(a.tee_npz)
    ends_run = a.end3_npz != "-"
    d3, d6 = (np.load(p) for p in (a.end3_npz, a.end6_npz)) if ends_run else (None, None)
    f = dt["f"]
    wl, wp = a.line_width, a.port_width
    z_line = float(dt["z_feed"]) if a.self else mcf.line(ER, H, T, wl)[0]
    fp, fs, _ = slc.layout(a.filter_dxf, 1.0, a.line_y, wp)
    # The drawing: end junction, line, middle junction, line, end junction.
    if len(fp) != 5 or len(fs) != 3:
        raise SystemExit("filter: a shunt-first stub low pass of three stubs is expected")
    l_line = fp[1][1] - fp[1][0]
    # The program's end block (measuring plane to the line's start) and middle block (stub edge
    # to stub edge), out of its chains of the drawing's first pieces: a chain that ends on a line
    # steps back onto the feed's width there, and a junction takes its far arm from the next piece.
    def head(x, n, mode):
        back = slc.shunt_step(ER, H, T, wl, wp, x, plain=True)
        return slc.chain(ER, H, T, fp[:n], fs, wp, x, mode, True) @ np.linalg.inv(back) \
            @ np.linalg.inv(line(wl, None, l_line, x))

    def e_held(x, mode="held"):
        return line(wp, None, MEAS, x) @ head(x, 2, mode)

    def m_held(x, mode="held"):
        return np.linalg.inv(head(x, 2, mode) @ line(wl, None, l_line, x)) @ head(x, 4, mode)
    blocks_m, blocks_e, worst = [], [], 0.0
    e0 = None
    for i, x in enumerate(f):
        off = np.linalg.inv(line(wl, z_line, MEAS + a.arm, x))
        blocks_m.append(off @ abcd_from_s(dt["s11"][i], dt["s21"][i], z_line) @ off)
        if not ends_run:  # no end runs ("-"): the ends keep the program's junctions
            continue
        n3 = abcd_from_s(d3["s11"][i], d3["s21"][i], 50.0)
        n6 = abcd_from_s(d6["s11"][i], d6["s21"][i], 50.0)
        e, r = solve_end(n3, n6, 3e-3, 6e-3, x, e_held(x) if e0 is None else e0, z_line)
        e0 = e
        blocks_e.append(e)
        if x < 3e9:
            worst = max(worst, r)
    blocks_m, blocks_e = np.array(blocks_m), np.array(blocks_e)
    if ends_run:
        print("end block solved from the two lengths: worst residual %.1e below 3 GHz (line of %.1f ohm)" % (worst, z_line))

    def at(blocks, x):
        return np.array([[np.interp(x, f, blocks[:, p, q].real) + 1j * np.interp(x, f, blocks[:, p, q].imag)
                          for q in range(2)] for p in range(2)])

    def s21_db(x, ends, middle, z):
        e = at(blocks_e, x) if ends is True else e_held(x, ends or "held")
        m = at(blocks_m, x) if middle is True else m_held(x, middle or "held")
        n = e @ line(wl, z, l_line, x) @ m @ line(wl, z, l_line, x) @ reversed_abcd(e)
        return 20 * math.log10(abs(s21_of(n, 50.0)))
    rows = [(False, False, None, "the program's junctions (held planes)"),
            (False, True, None, "the middle junction as the full wave has it")]
    if ends_run:
        rows += [(True, False, None, "the end junctions as the full wave has them"),
                 (True, True, None, "every junction as the full wave has it")]
    rows += [("tee", False, None, "the end junctions as Hammerstad's whole T"),
             (False, "tee", None, "the middle junction as Hammerstad's whole T")]
    if ends_run:
        rows += [(True, "tee", None, "the ends as the full wave has them, the middle as Hammerstad's T"),
                 (True, "planes", None, "the ends as the full wave has them, the middle as its planes")]
    if a.self and ends_run:  # the blocks were taken off lines of the feed's impedance from its fields
        rows.append((True, True, z_line, "the same, the lines at the full wave's %.1f ohm" % z_line))
    for ends, middle, z, label in rows:
        f3 = first_3db_point(lambda x: s21_db(x, ends, middle, z), 3.5e9, 1500)
        print("%-62s 3 dB at %.4f GHz" % (label, f3 / 1e9))
    return 0


def run_piece(a):
    """steps / ends: draw the piece, run it full wave, save f, S11, S21 and the feed's impedance."""
    work = os.path.abspath(a.work or tempfile.mkdtemp(prefix="calvera_junction_"))
    os.makedirs(work, exist_ok=True)
    if a.case == "pair":
        name = "pair_s%.4g_mid%.4g_r%g" % (a.stub_width * 1e3, a.mid_length * 1e3, a.refine)
    else:
        name = "%s_w%.4g_l%.4g%s_r%g" % (a.case, a.wide_width * 1e3, a.wide_length * 1e3,
                                         "_mid%.4g" % (a.mid_length * 1e3) if a.case == "ends" else "", a.refine)
    dxf = os.path.join(work, name + ".dxf")
    write_dxf(dxf, {"steps": step_pair_polys, "ends": end_pair_polys, "pair": pair_polys}[a.case](a))
    wp = a.line_width if a.case == "steps" else a.port_width
    row = {"name": name, "dxf": dxf, "scale": "1", "er": str(ER), "h": str(H), "t": str(T),
           "widrg": str(wp), "class": "Through", "f1": str(a.fmax / 2), "line_y": "0"}
    # A pair is referred to its feeds' closed-form impedance (the wider arm's line), as a numpy
    # scalar: given a plain float, openEMS 0.0.35's CalcPort reads time-domain totals it never kept.
    ref = None if a.case == "steps" else np.float64(mcf.line(ER, H, T, wp)[0]) if a.case == "pair" else 50
    got = fw.simulate(row, False, work, a.refine, a.threads, 3, a.mesh_only, not a.on_edges, ref,
                      copper_cells=a.copper_cells)
    if got is None:
        return 0
    f, s11, s21, seconds, cells, extra = got
    out = os.path.join(work, name + ".npz")
    np.savez(out, f=f, s11=s11, s21=s21, z_feed=extra["z_feed"], seconds=seconds)
    print("%s: mesh %dx%dx%d, metal moved %.1f um, feed impedance %.1f ohm from its fields (closed form %.1f), "
          "%.0f s, %d threads; saved %s" % (name, cells[0], cells[1], cells[2], 1e6 * extra["moved"],
                                            float(np.median(extra["z_feed"])), mcf.line(ER, H, T, wp)[0], seconds,
                                            a.threads, out), flush=True)
    return 0


def held_junction(wa, wb, stub, x, mode="held"):
    """A junction's chain matrix between its metal's edges as tools/stub_layout_cascade.py reads
    it (steps included), arm a of wa onto arm b of wb."""
    x0, x1 = stub[0], stub[1]
    pieces = [(x0 - 1e-9, x0, wa), (x0, x1, max(wa, wb)), (x1, x1 + 1e-9, wb)]
    a = slc.chain(ER, H, T, pieces, [stub], wa, x, mode, True)
    # Off the chain: the two zero-length arms' lines, and the step it closes on back to wa.
    return (np.linalg.inv(line(wa, None, 1e-9, x)) @ a @ np.linalg.inv(slc.shunt_step(ER, H, T, wb, wa, x, plain=True))
            @ np.linalg.inv(line(wb, None, 1e-9, x)))


def read_pairs(a):
    """Two pair runs (mid lengths L1, L2 of the narrower line): the junction's block from the
    wider arm's measuring plane to the narrower line's start, solved as for the ends (the same
    block on both lengths, least squares at each frequency); the junction alone as the full wave
    has it, beside the closed form's readings; then the series-first stub low pass FILTER.dxf
    rebuilt with it."""
    d1, d2 = np.load(a.files[0]), np.load(a.files[1])
    l1, l2 = (float(v) * 1e-3 for v in a.line_lengths.split(","))
    dxf, line_y = a.files[2], float(a.files[3])
    wa, wb, wp = a.port_width, a.line_width, a.feed_width
    Arg.line_width = wb
    pieces, stubs, _ = slc.layout(dxf, 1.0, line_y, wp)
    if len(pieces) != 5 or len(stubs) != 2:
        raise SystemExit("read-pairs: a series-first stub low pass of two stubs is expected")
    s0 = stubs[0]
    stub = (0.0, s0[1] - s0[0], s0[2], s0[3], s0[4])
    z_a = mcf.line(ER, H, T, wa)[0]
    f = d1["f"]
    lead = MEAS + a.arm
    blocks, worst, e0 = [], 0.0, None
    for i, x in enumerate(f):
        n1 = abcd_from_s(d1["s11"][i], d1["s21"][i], z_a)
        n2 = abcd_from_s(d2["s11"][i], d2["s21"][i], z_a)
        guess = line(wa, None, lead, x) @ held_junction(wa, wb, stub, x) if e0 is None else e0
        e, r = solve_end(n1, n2, l1, l2, x, guess, None, z_a)
        e0 = e
        blocks.append(np.linalg.inv(line(wa, None, lead, x)) @ e)
        if x < 1.5e9:  # past it the stop band's |S21| falls under -20 dB, where the runs' noise tells
            worst = max(worst, r)
    blocks = np.array(blocks)
    print("junction block solved from the two lengths (%.3f, %.3f mm): worst residual %.1e below 1.5 GHz"
          % (l1 * 1e3, l2 * 1e3, worst))

    def at(x):
        return np.array([[np.interp(x, f, blocks[:, p, q].real) + 1j * np.interp(x, f, blocks[:, p, q].imag)
                          for q in range(2)] for p in range(2)])
    # The junction as a shunt admittance at its node: with the arms' lines taken off to the
    # stub's centre line, C of the chain matrix.
    ws = stub[1]
    print("the junction's node admittance (arms' lines to the stub's centre line taken off), mS:")
    for x in (0.25e9, 0.5e9, 0.75e9, 1e9, 1.25e9):
        def node(j):
            core = np.linalg.inv(line(wa, None, ws / 2, x)) @ j @ np.linalg.inv(line(wb, None, ws / 2, x))
            return 1e3 * core[1, 0].imag
        print("  %.2f GHz: full wave %.2f; %s" % (x / 1e9, node(at(x)), "; ".join(
            "%s %.2f" % (m, node(held_junction(wa, wb, stub, x, m))) for m in slc.MODES)))
    l_end, l_mid = pieces[0][1] - pieces[0][0], pieces[2][1] - pieces[2][0]

    def filt(x, j):
        return (slc.shunt_step(ER, H, T, wp, wa, x, plain=True) @ line(wa, None, l_end, x) @ j
                @ line(wb, None, l_mid, x) @ reversed_abcd(j) @ line(wa, None, l_end, x)
                @ slc.shunt_step(ER, H, T, wa, wp, x, plain=True))

    def f3(fn):
        return first_3db_point(lambda x: 20 * math.log10(abs(s21_of(fn(x), 50.0))), 2.5e9, 1500)
    whole = f3(lambda x: slc.chain(ER, H, T, pieces, stubs, wp, x, "held", True))
    print("%-60s 3 dB at %.4f GHz" % ("the closed form of the drawing (held planes, steps)", whole / 1e9))
    for m in slc.MODES:
        print("%-60s 3 dB at %.4f GHz" % ("rebuilt, the junctions %s" % m, f3(lambda x: filt(x, held_junction(wa, wb, stub, x, m))) / 1e9))
    print("%-60s 3 dB at %.4f GHz" % ("rebuilt, the junctions as the full wave has them", f3(lambda x: filt(x, at(x))) / 1e9))
    if abs(l1 - l_mid) < 1e-6:  # the first run has the filter's own line between its junctions
        def middle(x):
            def s_at(v):
                return np.interp(x, f, v.real) + 1j * np.interp(x, f, v.imag)
            n = abcd_from_s(s_at(d1["s11"]), s_at(d1["s21"]), z_a)
            off = np.linalg.inv(line(wa, None, lead, x))
            return (slc.shunt_step(ER, H, T, wp, wa, x, plain=True) @ line(wa, None, l_end, x) @ off @ n @ off
                    @ line(wa, None, l_end, x) @ slc.shunt_step(ER, H, T, wa, wp, x, plain=True))
        print("%-60s 3 dB at %.4f GHz" % ("the pair's own full wave between the closed form's ends", f3(middle) / 1e9))
    return 0


class NarrowLine:
    """The narrow line between the sections, either the closed form's (Hammerstad-Jensen with the
    copper, Kirschning-Jansen's dispersion) or the full wave's own on the same copper mesh: its
    permittivity from two lengths of the lone line (tools/openems_line_check.py's runs), its
    impedance from the feed's fields."""

    def __init__(self, width, runs=None):
        self.width, self.f = width, None
        if runs:
            import openems_line_check as olc
            (p1, l1), (p2, l2) = runs
            d1, d2 = np.load(p1), np.load(p2)
            m1 = olc.chain(d1["s11"], d1["s21"], d1["s21"], d1["s11"])
            m2 = olc.chain(d2["s11"], d2["s21"], d2["s21"], d2["s11"])
            self.f = d1["f"]
            self.ee = olc.eeff_from_two(self.f, m1, m2, l2 - l1)
            self.z = np.real(d1["z_feed"])

    def eeff(self, x):
        if self.f is None:
            return slc.arm(ER, H, T, self.width, x)[1]
        return float(np.interp(x, self.f, self.ee))

    def impedance(self, x):
        if self.f is None:
            return mcf.line(ER, H, T, self.width)[0]
        return float(np.interp(x, self.f, self.z))

    def abcd(self, length, x, z=None):
        return mcf.abcd_line(z or self.impedance(x), 2 * math.pi * x * math.sqrt(self.eeff(x)) / C0 * length)


def series(l, x):
    return np.array([[1, 2j * math.pi * x * l], [0, 1]])


def shunt(c, x):
    return np.array([[1, 0], [2j * math.pi * x * c, 1]])


def wide_line(w, length, x):
    z, e = slc.arm(ER, H, T, w, x)
    return mcf.abcd_line(z, 2 * math.pi * x * math.sqrt(e) / C0 * length)


def step_block(l_ex, c, x):
    """From the narrow line onto the wide section: a series inductance on the narrow side, then
    the shunt capacitance at the step."""
    return series(l_ex, x) @ shunt(c, x)


def pair_model(ww, lw, l_ex, c, x):
    s = step_block(l_ex, c, x)
    return s @ wide_line(ww, lw, x) @ reversed_abcd(s)


def fit_steps(core, ww, lw, x, guess):
    """The step's series inductance and shunt capacitance that make step . wide line . step~ the
    measured block (lossless and symmetric: two real figures from two)."""
    from scipy.optimize import least_squares
    zw = slc.arm(ER, H, T, ww, x)[0]

    def miss(v):
        m = pair_model(ww, lw, v[0] * 1e-9, v[1] * 1e-12, x)
        d = np.array([m[0, 0] - core[0, 0], (m[0, 1] - core[0, 1]) / zw, (m[1, 0] - core[1, 0]) * zw])
        return np.concatenate([d.real, d.imag])
    sol = least_squares(miss, [guess[0] * 1e9, guess[1] * 1e12], xtol=1e-15, ftol=1e-15)
    return sol.x[0] * 1e-9, sol.x[1] * 1e-12, float(np.max(np.abs(sol.fun)))


def pair_core(d, i, narrow, arm, self_z):
    """The measured block between the two steps: the arms' lines (the feed's stretch to the
    measuring plane and the arm) taken off both sides."""
    x = float(d["f"][i])
    z = float(np.real(d["z_feed"][i])) if self_z else narrow.impedance(x)
    off = np.linalg.inv(narrow.abcd(MEAS + arm, x, z))
    return off @ abcd_from_s(d["s11"][i], d["s21"][i], z) @ off


def read_steps(a):
    """The step pair's block read as the wide section's line between two steps, each a series
    inductance on the narrow side and a shunt capacitance, against Hammerstad's capacitance."""
    d = np.load(a.files[0])
    narrow = NarrowLine(a.line_width, line_runs(a))
    ww, lw, wl = a.wide_width, a.wide_length, a.line_width
    c_h = slc.step_capacitance(ER, H, T, ww, wl)
    print("steps %.4f mm -> %.4f mm (%.1f : 1), section %.4f mm long; narrow line %s; Hammerstad's step C %.4f pF"
          % (wl * 1e3, ww * 1e3, ww / wl, lw * 1e3, "as the full wave has it" if narrow.f is not None else
             "the closed form's", c_h * 1e12))
    guess = (0.0, c_h)
    for x in (0.25e9, 0.5e9, 0.75e9, 1e9, 1.25e9, 1.5e9, 2e9):
        i = int(np.argmin(np.abs(d["f"] - x)))
        x = float(d["f"][i])
        core = pair_core(d, i, narrow, a.arm, a.self)
        l_ex, c, r = fit_steps(core, ww, lw, x, guess)
        guess = (l_ex, c)
        print("  %.3f GHz: series L %.4f nH, shunt C %.4f pF (Hammerstad %.4f, %+.0f %%), fit residual %.1e"
              % (x / 1e9, l_ex * 1e9, c * 1e12, c_h * 1e12, 100 * (c / c_h - 1) if c_h else 0.0, r))
    return 0


def line_runs(a):
    if not a.line_runs:
        return None
    p1, p2 = a.line_runs.split(",")
    l1, l2 = (float(v) * 1e-3 for v in a.line_lengths.split(","))
    return ((p1, l1), (p2, l2))


def run_stepped(a):
    """The stepped low pass rebuilt from its pieces: the end sections' and the middle section's
    steps as the step pairs' full waves have them, the lines between as the closed form's or the
    full wave's own; beside the closed form's steps (Hammerstad's capacitance)."""
    from stepped_layout_cascade import strips
    d_mid, d_end = np.load(a.files[0]), np.load(a.files[1])
    secs = strips(a.files[2], 1.0)
    if len(secs) != 5:
        raise SystemExit("stepped: a five-section stepped low pass is expected")
    (_, l1, w1), (_, ln, wn), (_, l2, w2) = secs[0], secs[1], secs[2]
    wp = a.port_width
    cf_line = NarrowLine(wn)
    fw_line = NarrowLine(wn, line_runs(a))
    f = d_mid["f"]
    use = np.where(f <= a.fmax)[0]
    steps = {}
    for key, d, ww, lw in (("mid", d_mid, w2, l2), ("end", d_end, w1, l1)):
        c_h = slc.step_capacitance(ER, H, T, ww, wn)
        out, guess = [], (0.0, c_h)
        for i in use:
            l_ex, c, _ = fit_steps(pair_core(d, i, fw_line if fw_line.f is not None else cf_line, a.arm, a.self),
                                   ww, lw, float(f[i]), guess)
            guess = (l_ex, c)
            out.append((l_ex, c))
        steps[key] = np.array(out)
        k = int(np.argmin(np.abs(f[use] - 1e9)))
        print("%s step %.4f -> %.4f mm: at %.3f GHz series L %.4f nH, shunt C %.4f pF (Hammerstad %.4f pF)"
              % (key, wn * 1e3, ww * 1e3, f[use][k] / 1e9, steps[key][k, 0] * 1e9, steps[key][k, 1] * 1e12, c_h * 1e12))
    c_port = slc.step_capacitance(ER, H, T, w1, wp)

    def s21_db(x, mid, end, narrow):
        def step(key, measured, ww):
            if measured:
                l_ex = np.interp(x, f[use], steps[key][:, 0])
                c = np.interp(x, f[use], steps[key][:, 1])
                return step_block(l_ex, c, x)
            return shunt(slc.step_capacitance(ER, H, T, ww, wn), x)
        s1, s2 = step("end", end, w1), step("mid", mid, w2)
        n = narrow.abcd(ln, x)
        half = shunt(c_port, x) @ wide_line(w1, l1, x) @ reversed_abcd(s1) @ n @ s2
        m = half @ wide_line(w2, l2, x) @ reversed_abcd(half)
        return 20 * math.log10(abs(s21_of(m, 50.0)))
    rows = [(False, False, cf_line, "closed form: Hammerstad's steps, the closed form's lines"),
            (True, False, cf_line, "the middle section's steps as the full wave has them"),
            (False, True, cf_line, "the end sections' steps as the full wave has them"),
            (True, True, cf_line, "every step as the full wave has it")]
    if fw_line.f is not None:
        rows += [(False, False, fw_line, "Hammerstad's steps, the lines as the full wave has them"),
                 (True, True, fw_line, "every step and line as the full wave has them")]
    for mid, end, narrow, label in rows:
        f3 = first_3db_point(lambda x: s21_db(x, mid, end, narrow), a.fmax, 600)
        print("%-62s 3 dB at %.4f GHz" % (label, f3 / 1e9))
    if len(a.files) > 3:  # the ends' own full wave (ends, at the filter's line length), beside its rebuilds
        d_e = np.load(a.files[3])
        fe, se = d_e["f"], np.abs(d_e["s21"])

        def ends_s21(x, end, narrow):
            s1 = (step_block(np.interp(x, f[use], steps["end"][:, 0]), np.interp(x, f[use], steps["end"][:, 1]), x)
                  if end else shunt(slc.step_capacitance(ER, H, T, w1, wn), x))
            feed = mcf.abcd_line(mcf.line(ER, H, T, wp)[0], 2 * math.pi * x * math.sqrt(slc.arm(ER, H, T, wp, x)[1])
                                 / C0 * MEAS)
            half = feed @ shunt(c_port, x) @ wide_line(w1, l1, x) @ reversed_abcd(s1)
            return s21_of(half @ narrow.abcd(ln, x) @ reversed_abcd(half), 50.0)
        k_fw = first_3db_point(lambda x: 20 * math.log10(float(np.interp(x, fe, se))), a.fmax, 600)
        print("the ends alone (feed, end section, the line, end section, feed): full wave 3 dB at %.4f GHz" % (k_fw / 1e9))
        for end, narrow, label in ((False, cf_line, "Hammerstad's steps, the closed form's line"),
                                   (True, cf_line, "the end steps as the full wave has them"),
                                   (True, fw_line, "the same, the line as the full wave has it")):
            if narrow is fw_line and fw_line.f is None:
                continue
            k = first_3db_point(lambda x: 20 * math.log10(abs(ends_s21(x, end, narrow))), a.fmax, 600)
            print("  rebuilt, %-50s 3 dB at %.4f GHz (%+.2f %%)" % (label, k / 1e9, 100 * (k / k_fw - 1)))
    return 0


def main(argv):
    global ER, H, T, MEAS
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("case", choices=("tee", "end", "filter", "steps", "ends", "pair", "read-pairs", "read-steps",
                                     "stepped"))
    ap.add_argument("files", nargs="*", help="filter: TEE.npz END3.npz END6.npz FILTER.dxf LINE_Y")
    ap.add_argument("--er", type=float, default=ER)
    ap.add_argument("--h", type=float, default=H)
    ap.add_argument("--t", type=float, default=T, help="copper thickness (a sheet below h/100 in the full wave)")
    ap.add_argument("--line-width", type=float, default=92.68e-6)
    ap.add_argument("--stub-width", type=float, default=2.57145e-3)
    ap.add_argument("--stub-length", type=float, default=7.00122e-3)
    ap.add_argument("--end-stub-width", type=float, default=81.53e-6)
    ap.add_argument("--end-stub-length", type=float, default=7.78108e-3)
    ap.add_argument("--port-width", type=float, default=1.2263068e-3)
    ap.add_argument("--feed-width", type=float, default=3.01686038e-3, help="read-pairs: the filter's 50 ohm feeds")
    ap.add_argument("--arm", type=float, default=2e-3, help="tee: the line's length each side of the stub")
    ap.add_argument("--mid-length", type=float, default=3e-3, help="end: the line between the two ends")
    ap.add_argument("--fmax", type=float, default=6e9)
    ap.add_argument("--wide-width", type=float, default=17.52271758e-3, help="steps / ends: the section's width")
    ap.add_argument("--wide-length", type=float, default=10.0759040e-3, help="steps / ends: the section's length")
    ap.add_argument("--copper-cells", type=int, default=None, help="steps / ends: cells through thick copper")
    ap.add_argument("--line-runs", default=None,
                    help="read-steps / stepped: the lone narrow line's two npz runs (openems_line_check.py), A,B")
    ap.add_argument("--line-lengths", default="10,25", help="their lengths (mm)")
    ap.add_argument("--refine", type=float, default=1.0)
    ap.add_argument("--threads", type=int, default=3)
    ap.add_argument("--on-edges", action="store_true")
    ap.add_argument("--self", action="store_true", help="take the narrow line at the feed's impedance from its fields")
    ap.add_argument("--work", default=None)
    ap.add_argument("--mesh-only", action="store_true", help="steps / ends: print the mesh, run nothing")
    ap.add_argument("--load", default=None, help="read a run's saved npz instead of running")
    a = ap.parse_args(argv)
    ER, H, T = a.er, a.h, a.t
    MEAS = 4 * H
    if a.case in ("steps", "ends", "pair"):
        return run_piece(a)
    if a.case == "read-pairs":
        return read_pairs(a)
    if a.case == "read-steps":
        return read_steps(a)
    if a.case == "stepped":
        return run_stepped(a)
    if a.case == "filter":
        if len(a.files) != 5:
            ap.error("filter takes TEE.npz END3.npz END6.npz FILTER.dxf LINE_Y")
        a.tee_npz, a.end3_npz, a.end6_npz, a.filter_dxf = a.files[:4]
        a.line_y = float(a.files[4])
        return run_filter(a)
    return run_case(a)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
