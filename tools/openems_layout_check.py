#!/usr/bin/python3
"""Full-wave check of exported layouts with openEMS (Debian `openems`, `python3-openems`).

    tools/openems_layout_check.py [--build DIR] [--work DIR] [--only NAME,...] [--coarse] [--refine K]
    tools/openems_layout_check.py --table TABLE.tsv [--only NAME,...] [--coarse] [--refine K]
                                  [--margin K] [--max-steps N] [--profile]

The first form exports the layouts first: it runs the test that synthesises the table of designs
through the program's "Synthesize Filter" (stub and stepped-impedance low passes on FR4 and
alumina, a stub low pass on stripline, edge-coupled band passes;
`DistributedDesigns.FullWaveTableLayouts` of the UI tests)
with CALVERA_FULLWAVE_DIR set, which writes each delivered design's DXF file and a row of
table.tsv. The second form simulates a table written before.

How long it takes (openEMS 0.0.35, 3 or 4 threads a run, on a machine shared with other work):
at refine 1, 12 minutes for the alumina stub low pass and 29 to 34 for each FR4 low pass with
their copper's walls resolved (4 threads; 35 um copper has cells of 11 um through it, which sets
the time step, and the cells beside its edges add some 70 % to the cells); refine 1.5 about 1.6
times that. The coupled band passes need refine 1.5 or more (at refine 1 lines closer than the merging
tolerance leave their metal moved by 0.1 mm) and ring for long: 28 minutes for the alumina one at refine 1.5 to -40 dB of field energy, 52 to the
-60 dB a band pass now runs to (load 30 to 44). The whole table at
refine 1 is some two hours run one at a time (`--only` picks rows; two runs of the tool side by
side halve that).

Every closed polyline of the DXF file is a lossless (PEC) strip on top of the substrate over a
ground plane, as thick as the copper where that is a hundredth of the substrate's height or more
(a box from the substrate's top up by the copper's thickness), else a sheet; every circle a via
(a PEC cylinder through the substrate). A table row of "physical" 1 is a stripline: the
dielectric fills the ground planes' spacing (the row's height), a PEC plane closes it at the
top, and the strips lie midway (the copper's thickness centred there); the heights below that
set the cells are then the strip's height over the lower plane. A feed line of the port width
(the program's own 50 ohm width, from the table) twelve substrate heights long is added at each
end of the layout, carrying an openEMS microstrip port (on stripline the same port: its voltage
is the strip's over the lower plane, its current the whole strip's), and the substrate reaches
past the metal by six heights at the sides. Thick copper is thick in the feeds too, and the
port's current probes are drawn round the whole strip, its top and walls included (the packaged
port draws them round a sheet at the metal's plane). Beside every edge of thick metal the cells
in the plane are no wider than the copper's thickness (`--wall K`: K thicknesses), and
`--copper-cells N` puts N cells through it (default: `--across`). The mesh is first built with a line at every
edge of the metal (lines closer than half a cell of the narrowest strip merged, two thirds of it
with --coarse) and at least three cells (`--across N`) across every strip and every gap between
strips, none wider than an eighth of the substrate's height beside any edge of the metal (five
eighths of it with --coarse), and, in height, cells of a third of the narrowest strip above and
below the metal's plane: a strip with one cell across, its field's fast variation beside its
edges unresolved, behaves wider than drawn, and a wide strip with cells of a third of its width
at its edges carries a slower wave than it has (a 50 ohm FR4 line at an effective permittivity
of 4.1 with 1 mm cells at its edges). From there the cells grow by 1.5 at most to cells no
wider than a twentieth of the shortest wavelength in the dielectric or the substrate's height (a
tenth or two heights with --coarse), with four cells through the substrate (two with --coarse),
and cells of half a height along the feeds. Then every vertex of the metal (the feeds' too) is
moved onto its nearest mesh line, so that no edge lies inside a cell where merged lines left it
(the printed "metal moved" says how far; nothing moves unless two edges lie closer than the
merging tolerance): a sheet whose edge lies inside a cell, near one line, is no strip of any
width to the FDTD: a 3.0 mm strip between 3.06 mm feeds on 1.6 mm FR4, one edge 31 um outside
its line, carried its wave at an effective permittivity of 3.50 where the field solution gives
3.33. Last, every line that is an edge of the metal with metal on one side only gives way to two
lines, a third of the cell inside the metal and two thirds of the cell outside it (`--on-edges`
keeps the lines on the edges): with the edge on a line the strip acts wider than drawn by a
fraction of the edge cell, the error halving with the cell (a 100 ohm FR4 line, 0.705 mm, came
out at 92.3 ohm with its edges on lines and cells of h/8 there, at 99.0 ohm with the thirds; the
field solution gives 99.96). Lines where polygons meet (metal on both sides) stay. tools/openems_line_check.py holds the set-up to plain lines: within
1 % of the effective permittivity and 2 % of the impedance of a quasi-static field solution.
`--mesh-only` prints each design's mesh, the time
step it allows, and runs nothing.

Printed per design: the full-wave 3-dB points, the asked ones (Butterworth: the cut-off;
Chebyshev: fc cosh(acosh(1/eps)/n); a band pass its two edges), their relative miss, the worst
departure of |S21| from the asked response over the pass band (0.1 to 1 of a low pass's cut-off,
the band pass's edges; a table row of class "Through", a plain line, is held to 0 dB up to twice
its f1, the check of the set-up), |S11| worst in that band, and the run time; a last line gives the verdict
against the bounds 2 % and 0.5 dB and the total time. `--threads` sets openEMS's threads a run
(3); `--refine K` divides every cell and merging tolerance by K and multiplies the cells across
the strips by K (the convergence check).

Figures with thick copper drawn as boxes, in the feeds too, the ports' current probes round the
whole strip and cells of the copper's thickness beside its edges (now; openEMS 0.0.35, 4 threads,
two runs at a time, load 15 to 18; DXFs the window delivers today, from the UI test; "closed
form" tools/stub_layout_cascade.py "held" with --steps, tools/stepped_layout_cascade.py with the
port steps, the copper's thickness in both, as a sheet in brackets):

| design | refine, mesh | asked 3 dB (GHz) | program | full wave | miss | pass band | closed form | time |
|---|---|---|---|---|---|---|---|---|
| stub_fr4 (Butterworth 5, 1 GHz, FR4 4.4 / 1.6 mm, 35 um, 1/4 Len Freq 3 GHz) | 1, 148x99x37 | 1.0000 | 1.0000 | 0.9591 | -4.09 % | 0.95 dB | 0.9975 (0.9452) | 1761 s |
| stepped_fr4 (Butterworth 5, the same) | 1, 155x112x37 | 1.0000 | 1.0000 | 0.9584 | -4.16 % | 0.85 dB | 0.9975 | 2055 s |
| stub_stripline (Butterworth 5, 1 GHz, stripline RT/duroid 5880 2.2, b 3.2 mm, 17 um, 1/4 Len Freq 3 GHz; 118 um lines, 2.17 / 10.97 mm stubs) | 1, 162x114x26 | 1.0000 | 1.0000 | 0.9701 | -2.99 % | 0.69 dB | 0.9962 (junction planes with b/4 for h: 0.9817) | 1407 s |
| stub_fr4_limited (stub_fr4 with Min Width 320 um, Max Width 9.6 mm, Apply Limits: the junction models' W/h 0.2 to 6; 0.32 mm lines, 2.08 / 9.60 mm stubs) | 1, 139x94x37 | 1.0000 | 1.0000 | 0.9993 | -0.07 % | 0.29 dB | 0.9974 | 1561 s |
| same, refine 1.25 (3 threads, two runs at a time) | 1.25, 151x109x45 | | | 0.9975 | -0.25 % | 0.27 dB | | 2807 s |
| same, refine 1, the DXF of a later build (the one the junction mark's tried limits name; 3 threads beside another run) | 1, 139x94x37 | 1.0000 | 1.0000 | 0.9993 | -0.07 % | 0.29 dB | | 778 s |
| stub_fr4_limited_w2 (its second window, a series line first: 2.061 mm / 61.8 ohm end lines, 0.32 mm lines, both stubs 9.6 mm (W/h 6) and 15.33 mm long) | 1, 150x93x37 | 1.0000 | 1.0000 | 0.9547 | -4.53 % | 1.08 dB | 0.9973 | 916 s |
| same, refine 1.5 (8 threads) | 1.5, 173x117x48 | | | 0.9584 | -4.16 % | 0.99 dB | | 2061 s |
| stub_alumina_limited (stub_alumina with Min Width 254 um, Max Width 7.62 mm, 1/4 Len Freq 6 GHz; 254 um lines, 0.53 / 5.74 mm stubs) | 1, 95x65x26 | 2.0000 | 2.0000 | 2.1356 | +6.78 % | 1.18 dB | 1.9747 | 76 s |
| same, refine 1.5 | 1.5, 101x85x35 | | | 2.1142 | +5.71 % | 1.00 dB | | 174 s |
| same, refine 2 | 2, 158x107x45 | | | 2.0980 | +4.90 % | 0.85 dB | | 392 s |
| same, refine 2.5 | 2.5, 170x127x58 | | | 2.0910 | +4.55 % | 0.79 dB | | 671 s |
| the same at 1/4 Len Freq 5 GHz (a row of the UI test's table for the run; 254 um lines, 0.254 / 4.055 mm stubs, 7.93 / 7.07 mm long) | 2, 161x108x45 | 2.0000 | 2.0000 | 2.1097 | +5.48 % | 1.01 dB | 1.9781 | 594 s |

The FR4 stub row's first window meets both bounds with its strips held inside the junction
models' W/h 0.2 to 6; its second (a series line first, its two stubs at the range's top, W/h 6,
on 61.8 and 124.1 ohm arms) lies 4.5 % below, where the closed form of its held planes puts it
at -0.27 %. Its two junctions (unequal arms, 2.061 and 0.32 mm, under a stub wider than either)
run alone facing each other over the filter's 0.32 mm line (tools/openems_junction_check.py
pair / read-pairs, refine 1, 130x81x37 and 124x81x37, 1081 and 1126 s) put the filter, its ends
held, at 0.9600 GHz (0.9609 at refine 1.25, 138x94x45, 1664 s): they take -3.7 % of the miss,
and neither of Hammerstad's readings of them comes near (1.1541, 1.0921 GHz); the window marks
such a junction and names its first window (shunt first, whose junctions are of the kinds
checked), which meets. The alumina one lies further off than unlimited, and so do the other
limits tried on it (127 um / 2.54 mm: 2.0812 GHz, +4.06 %, 0.90 dB, 375 s; 254 um / 2.6 mm: 2.1049 GHz, +5.25 %, 1.40 dB, 170 s;
50 um / 1.27 mm, its inductor-first window, 50 um lines on 1.27 mm stubs: 1.9607 GHz, -1.96 %,
0.66 dB, 353 s): on alumina the miss grew with the stub's width at refine 1, but at refine 2
the narrower 4.06 mm stub of the row above lies further off than the 5.74 mm one.
The limited alumina row converges from above (steps of -1.07, -0.81, -0.35 % of the cut-off from
refine 1 to 1.5, 2 and 2.5, two runs at a time at 3 threads, load 8 to 14): an error falling as
1 / refine^2 puts it at 2.079 GHz (+3.9 %), as 1 / refine at 2.063 (+3.1 %), both past 2 %, the
pass band 0.7 to 0.8 dB; with a narrower middle stub (1/4 Len Freq 5 GHz) it lies further off. Its middle junction run alone (tools/openems_junction_check.py tee
--line-width 254e-6 --stub-width 5.7367e-3 --stub-length 6.3706e-3, refine 2, 137x123x59, 201 s;
at refine 1.5, 130x97x46, 157 s, its notch 5.7514 GHz and node admittance at 2 GHz 36.57 mS)
takes the miss: the filter rebuilt with that junction as the full wave has it and the ends held
lies at 2.1283 / 2.1164 GHz (closed-form line / --self), against 1.9747 held and 2.0980 for the
whole DXF at the same refinement. The 5.74 mm stub, 6.37 mm long, is no line of its length: its
notch lies at 5.756 GHz where the held planes put it at 3.799 and Hammerstad's planes at 5.938
(+3.2 %), while its node admittance at 0.5 / 1 GHz is the held planes' static charge (9.84 /
19.40 mS, held 9.33 / 19.42, Hammerstad's planes 4.43 / 8.99, his whole T 6.27 / 12.52), rising
nearly in proportion to the frequency (2 GHz 36.96 mS, held 47.86, whole T 25.30; 3 GHz 53.08,
held 127.55): the whole metal's charge, the resonance of a stub cut at Hammerstad's plane. A
planar circuit of the stub and its junction piece (tools/stub_planar_segment.py, Okoshi's
rectangle widened by the microstrip fringe, the arms' ports the line's drawn width) puts the
notch at 4.876 GHz and the filter at 2.0042 GHz; its figures follow the ports' width, which the
published reading does not fix (3 times the line: 2.1177 GHz, the FR4 limited row then 1.0113
and the unlimited alumina row 2.0523), so it is no model of this junction either.
The window now marks these alumina rows as the junction model's extrapolation (a microstrip stub
junction past er 4.4, the highest its drawn junctions meet a full wave on), naming no change.

All three miss the 2 % and 0.5 dB bounds. The set-up on plain lines of the same copper
(tools/openems_line_check.py --t 0.035, against tools/quasi_static_field.py, at 0.5 / 1.25 / 2.5
GHz): the 50 ohm line (3.017 mm) carries its wave within +0.54 / +0.33 / +0.41 % of the field
solution's effective permittivity, |S21| within 0.05 dB of 0 and |S11| at most -37.5 dB up to
2.5 GHz in 50 ohm (its impedance so within 2.7 % of 50; the port's own reading of it, from its
fields, 51.7 ohm, +3.4 %, where Hammerstad-Jensen with the thickness correction gives 50.00 and
the field solution 49.99); the 100 ohm line (0.661 mm) +1.48 / +1.31 / +0.99 %, 101.2 to 101.9
ohm (field 99.94); the filters' 92.5 um line 161.1 / 161.9 / 162.3 ohm against the field
solution's 162.0 (Hammerstad-Jensen 161.8; as a sheet 173.9), but its effective permittivity
+3.8 / +3.0 / +2.4 % high (2.83 where the field solution has 2.75 and a sheet 2.89): with six
cells through the copper +2.3 / +2.1 / +1.5 %, with cells of 0.3 of its thickness beside its
edges unchanged (+3.1 / +2.9 / +2.3 %), so it is the cells through and beside the copper's faces
that leave the narrow thick strip some 2 to 3 % slow; as a sheet the same line is right (-0.04 /
+0.43 / -0.25 %; impedance -3 %, as the narrow sheets at refine 1). The closed forms, with the
narrow (< 0.3 mm) strips' permittivity raised 2.9 %, put that residual at -0.78 % (stub) and
-0.65 % (stepped) of the 3-dB point: the FR4 rows lie some 3.3 to 3.5 % below the asked cut-off
even so, and 3.1 to 3.3 % below their closed forms with the copper. Before the walls were
resolved (cells of h/8 beside every edge, the feeds sheets) the same designs came out at 0.9628
and 0.9553 GHz (next table): the copper's walls moved them by -0.4 and +0.3 %.
tools/openems_junction_check.py's run of the FR4 stub row's middle junction alone (the 13.7 mm
stub on the 92.5 um line, as a sheet) moves that filter by +0.5 to -1.7 %. The stepped row's
pieces run alone (tools/openems_junction_check.py steps / ends / stepped) place its miss: its
narrow-to-wide steps carry a series inductance (0.41 nH each at the middle section's 190 : 1
steps) that Hammerstad's capacitance leaves out, about -2 % of the cut-off, the full wave's slow
narrow line -0.9 %, and the filter rebuilt from the pieces (0.9648 to 0.9698 GHz) lies 0.7 to
1.2 % above the whole run; the drawing itself is about 2.2 to 2.7 % below its analysis. The stripline
row's set-up holds on its own lines (the 2.602 mm, 50 ohm line within 0.51 % in eeff and 0.87 %
in impedance of the field solution, the 118 um one within 0.53 % from 1.25 GHz and 1.03 %), so
its -3.0 % is the layout's: it lies below both readings of its junctions' planes in closed form,
nearer the one with b/4 for h (0.9817 GHz) than the program's (b for h, 0.9962 GHz).

The stripline junction's planes (now): the program reads Hammerstad's shifts in the strips'
parallel-plate guide, b/4 for h (a strip midway between planes b apart is two guides of b/2 in
parallel, Z = eta0 b / (4 D sqrt(er)): Altschuler and Oliner's equivalent width, D = W + (2 b /
pi) ln 2 for a thin strip, which tools/tee_junction_reference.py "stripline" finds within 1.2 %
of the thin strip's exact conformal map from W/b 0.35 up, 0.04 % at the 2.602 mm, 50 ohm port
line and 29 % off at the 118 um line). The row above is the layout drawn with b for h. Redrawn
(openEMS 0.0.35, 3 threads, beside builds and test runs; closed form tools/stub_layout_cascade.py
--stripline --steps "held", --tee-height 4, the program's reading, and in brackets 1):

| design | refine, mesh | asked 3 dB (GHz) | program | full wave | miss | pass band | closed form | time |
|---|---|---|---|---|---|---|---|---|
| stub_stripline, planes with b/4 for h (118 um lines, 2.172 / 10.97 mm stubs, 16.57 / 16.82 mm long) | 1, 162x113x26 | 1.0000 | 1.0000 | 0.9847 | -1.53 % | 0.33 dB | 0.9964 (1.0115) | 1221 s |
| stub_stripline_chebyshev (Chebyshev 0.5 dB 5, the same; 354 um lines, 9.30 / 14.22 mm stubs) | 1, 150x91x26 | 1.0593 | 1.0561 | 1.0026 | -5.35 % | 2.40 dB | 1.0515 (1.0749) | 1039 s, stopped |

The Butterworth meets both bounds (|S11| at most -2.7 dB in the band, at its edge). The
Chebyshev's run ended at the 400 000 steps the tool allows with its field energy still at -21 dB
(the Butterworth's fell to -41 dB, the end criterion, at 337 000): its figures are of a truncated
ringing response (|S11| -4.0 dB in the band) and want a longer run; its lines (W/b 0.11) lie
under the guide's range and the window marks it as the junction model's extrapolation. The move, +1.50 % from the
drawing with b for h (0.9701), is the closed form's between the two readings of the old drawing
(+1.48 %: 0.9817 with b/4 against 0.9962 with b) carried onto the new one: the full wave lies
1.2 % below the closed form of its own planes in both drawings. Its high-impedance lines (W/b
0.037) lie under the guide's W/b 0.35, and the window marks the design as the junction model's
extrapolation (first_junction_outside_model, the microstrip mark's helper); held inside it (Min
Width 1.12 mm, Max Width 20 mm, Apply Limits) no stub low pass of these impedances is made (a
1.12 mm line, 79.7 ohm, cannot present its 80.9 ohm inductor, at 1/4 Len Freq 3 or 2 GHz).

The stepped FR4 low pass with its strips held to the junction models' W/h 0.2 to 6 (Min Width
320 um, Max Width 9.6 mm, Apply Limits; the set-up of the first table, two runs at a time at 3
and 2 threads, load 13 to 38; "closed form" tools/stepped_layout_cascade.py with the port steps
and the copper, Hammerstad's step capacitance alone, in brackets with the planar waveguide's step
inductance and then with Gupta, Garg and Bahl's, past its fit):

| design | refine, mesh | asked 3 dB (GHz) | program | full wave | miss | pass band | closed form | time |
|---|---|---|---|---|---|---|---|---|
| stepped_fr4_limited_w1 (stepped_fr4 with Min Width 320 um, Max Width 9.6 mm, Apply Limits; 3.120 / 0.320 / 9.600 mm sections, steps 9.75 : 1 and 30 : 1) | 1, 161x90x37 | 1.0000 | 1.0000 | 0.9800 | -2.00 % | 0.50 dB | 0.9978 (0.9652, 0.9293) | 1971 s |
| stepped_fr4_limited_w1, refine 1.5 (2 threads, load 15 to 45; ended at -40 dB) | 1.5, 190x118x48 | | | 0.9822 | -1.78 % | 0.46 dB | | 2958 s |
| stepped_fr4_limited_w2 (its second window: 2.061 / 9.600 / 0.320 mm sections) | 1, 163x99x37 | 1.0000 | 1.0000 | 0.9816 | -1.84 % | 0.41 dB | 0.9977 (0.9632, 0.8886) | 2438 s |
| stepped_fr4_chebyshev_w1 (Chebyshev 0.5 dB 5, 1 GHz, FR4, 1/4 Len Freq 3 GHz, no limits: 14.88 / 0.332 / 22.98 mm sections, W/h up to 14.4, steps of 45 and 69 : 1) | 1, 144x119x37 | 1.0593 | 1.0713 | 1.0083 | -4.81 % | 2.12 dB | 1.0684 (0.9706, 0.7590) | 1364 s |

Held there the stepped low pass comes to its bounds, where unlimited (strips of W/h 0.058 to
10.95, steps of 190 : 1 and 36.5 : 1) it lay at -4.16 % and 0.85 dB: the second window meets both,
the first lies on them at refine 1 (-2.0006 % and 0.496 dB; the verdict "misses" by 0.0006 % of the cut-off;
|S11| -18.3 dB at 0.2 GHz, -20.5 dB at 0.5 GHz) and inside them at refine 1.5 (-1.78 %, 0.46 dB). The published step models that carry the step's
series inductance do not close what is left: Gupta, Garg and Bahl's fit (W1/W2 up to 5, W2 = h),
far outside its range at these steps, puts the first window 5.2 % below its full wave; the planar
waveguide's (Oliner's H-plane step on Wheeler's equivalent widths; no stated range) 1.5 % below
it, and the unlimited one 1.9 % below, where its steps run alone (tools/openems_junction_check.py)
carry about half that inductance (0.41 to 0.56 nH against 1.18 at 190 : 1, 0.01 to 0.16 against
0.47 at 36.5 : 1); Hammerstad's capacitance alone lies 1.8 % above the first window's full wave
and 4.1 % above the unlimited one's. Neither inductance is in the program's analysis. The
stepped Chebyshev, delivered unmarked (its steps under 100 : 1, its wide strips past W/h 6),
misses both bounds by far (-4.81 %, 2.12 dB; |S11| -3.5 dB at worst in its band): Hammerstad's
capacitance alone lies 6.0 % above its full wave, the planar waveguide's inductance 3.7 % below.

Figures with the metal moved onto the mesh and the edges' lines in thirds (before the copper's
walls; openEMS 0.0.35,
3 threads a run, two runs at a time on a machine shared with other builds, so the times are
long; "closed form" as in the next table):

| design | refine, mesh | asked 3 dB (GHz) | program | full wave | miss | pass band | closed form | time |
|---|---|---|---|---|---|---|---|---|
| stub_fr4 (Butterworth 5, 1 GHz, FR4 1.6 mm, 35 um, 1/4 Len Freq 3 GHz) | 1, 111x76x37 | 1.0000 | 1.0000 | 0.9628 | -3.72 % | 0.90 dB | 0.9974 (sheet 0.9453) | 1668 s |
| stepped_fr4 (Butterworth 5, the same) | 1, 115x82x37 | 1.0000 | 1.0000 | 0.9553 | -4.47 % | 0.90 dB | 0.9975 (sheet 0.9513) | 1461 s |
| stub_alumina (Butterworth 5, 2 GHz, alumina 1.27 mm, 5 um as a sheet, 1/4 Len Freq 4 GHz) | 1, 106x69x29 | 2.0000 | 2.0000 | 2.0875 | +4.38 % | 0.90 dB | 1.9826 | 694 s |
| same, refine 1.5 | 1.5, 113x90x39 | | | 2.0776 | +3.88 % | 0.80 dB | | 1106 s |
| stub_alumina as the window draws it now (port steps tuned in: 51 um end stubs) | 1, 108x69x31 | 2.0000 | 2.0000 | 2.0657 | +3.28 % | 0.66 dB | 1.9826 | 795 s |
| coupled_alumina (edge-coupled Chebyshev 0.5 dB 3, 1.9025-2.1025 GHz, alumina 1.27 mm) | 1.5, 167x119x30 | 1.8867/2.1202 | 1.8875/2.1217 | 1.8765/2.1174 | -0.54/-0.13 % | 0.70 dB | 1.8886/2.1205 | 1674 s |

On plain lines (tools/openems_line_check.py) this set-up is within 1 % of the field solution's
effective permittivity for sheets, and within 2 % of its impedance for lines 0.6 mm wide or
more; a 0.17 mm, 100 ohm line on 1.27 mm alumina is 3 % low in impedance at refine 1 and 1 %
at refine 2. Thick copper is not: a 0.66 mm, 100 ohm line of 35 um copper on FR4 comes out
1.3 to 1.9 % high in effective permittivity, as if it were nearer a sheet (the edge cells, an
eighth of the height, are six times the copper's thickness; with --across 9, cells of twice the
copper there, +0.2 to +1.6 %, not yet resolved), so the FR4 rows, whose narrow
lines take most of the copper's effect (the closed forms put their 3-dB points 5 % apart with
the copper and as a sheet), lie between their closed forms as a sheet and with the copper,
and their verdicts wait on a mesh that resolves the copper's sides. The alumina stub row has no
such excuse: with its 93 um lines at refine 1 some 3 % low in impedance, the closed form puts
the effect at +1.5 % of its 3-dB point, of the +5.3 % by which the full wave lies above it; the
refinement takes 0.5 % off, and a first-order extrapolation of the two leaves some +2.9 %.
tools/openems_junction_check.py runs its junctions alone: its middle one (a 2.571 mm stub on the
93 um line) is neither the program's held planes nor Hammerstad's whole T, and the filter
rebuilt from the junctions as the full wave has them lies at 2.052 to 2.079 GHz, on the whole
filter's full wave: the miss is the layout's junction, not the mesh.
The coupled alumina band pass meets its 3-dB points (-0.54 / -0.13 %) but not the pass band:
0.70 dB, at its upper edge (1.18 dB at 2.102 GHz where 0.46 is asked, before the run's end;
inside the band within 0.4 dB of the asked).

The coupled alumina band pass's miss of the pass band was most of it the run's end. Runs end
when the field energy has fallen by 40 dB from its peak; the peak is the broadband pulse's, and
this 10 % band's resonators still ring there (16.7 ns at refine 1.5; the field energy falls some
2 dB a nanosecond to there, 1.3 after it): the closed form of its DXF
(tools/coupled_layout_cascade.py, 0.12 dB from the asked response whole) cut at 16.7 ns departs
0.46 dB, at the band's lower edge (16 ns: 0.56 dB; 20 ns: 0.24; 24 ns: 0.13; 30 ns: 0.11). A
band pass's run now goes on to -60 dB (--end-db; 29.9 ns here, which at refine 2 takes
--max-steps 500000). Today (openEMS
0.0.35, 3 threads, two runs at a time, load 15 to 30; the DXF the window delivers today, its
sections 14.34 / 14.20 mm long, 0.948 / 1.173 mm wide, gaps 0.499 / 1.512 mm; "pass band" the
worst departure over 1.9025 to 2.1025 GHz, printed with --profile; "whole" the probes' signals
carried on past their cut by the damped sinusoids a matrix pencil fits to their last 5 ns, 16 of
them (tools/openems_tail_fit.py): on the closed form's own signal cut at 12 ns that returns its
whole response to 0.001 dB, and the full wave's whole figures agree within 0.03 dB cut at 12, 14
or 16.5 ns, 12 or 16 sinusoids; the program's analysis, losses included, departs 0.045 dB from
the asked over the band):

| design | refine, mesh | end | asked 3 dB (GHz) | program | full wave | miss | pass band | time |
|---|---|---|---|---|---|---|---|---|
| coupled_alumina_w1 | 1.5, 167x119x30 | -40 dB, 16.7 ns | 1.8867/2.1202 | 1.8875/2.1217 | 1.8774/2.1186 | -0.49/-0.08 % | 0.60 dB | 1080 s to 16.9 ns |
| same | 1.5, 167x119x30 | -60 dB, 29.9 ns | | | 1.8773/2.1179 | -0.49/-0.11 % | 0.46 dB | 3132 s to 30.3 ns, load 30 to 44 |
| same | 1.5, 167x119x30 | whole (cut at 16.5 ns) | | | 1.8775/2.1178 | -0.48/-0.11 % | 0.46 dB | |
| same | 2, 197x150x39 | cut at 16 ns (-35 dB) | | | 1.8803/2.1206 | -0.34/+0.02 % | 0.49 dB | 3090 s, stopped |
| same | 2, 197x150x39 | whole (cut at 16 ns) | | | 1.8805/2.1190 | -0.33/-0.05 % | 0.32 dB | |
| same | 2, 197x150x39 | whole (cut at 12 ns) | | | 1.8805/2.1190 | -0.33/-0.05 % | 0.32 dB (12 sinusoids 0.36) | |

Whole, it meets both bounds at refine 1.5 and 2. What is left lies at the band's edges: at the
upper one the full wave's skirt 5.6 MHz (refine 1.5) and 3.6 MHz (2) below the asked, its 0.5-dB
points 1.8971/2.0969 and 1.8997/2.0989 GHz where the closed form has 1.9011/2.1025 (refine 1.5:
0.97 dB at 2.1025 GHz where 0.50 is asked, +0.47 dB; refine 2: +0.30 dB); inside the lower edge
its loss stays 0.25 to 0.33 dB above the asked where that dips to 0 (1.91 to 1.93 GHz); from 1.95
to 2.03 GHz within 0.12 dB. Refining from 1.5 to 2 moves the full wave by as much as is left
(+0.16 % and +0.05 % at the 3-dB points, -0.13 dB in the pass band), toward the closed form: not
converged to that level. Fitted to the closed form of the DXF, the full wave acts as if every
section's open ends were 12 % (refine 1.5) and 8 % (2) more capacitive than the single strip's
(Kirschning, Jansen and Koster's, the program's) with the odd mode's impedance 0.5 and 0.35 %
lower (rms 0.16 and 0.14 dB from 1.87 to 2.135 GHz): both shrink with the mesh, and the field
solution (tools/coupled_field_solver.py) holds the sections' modes within 0.4 % in impedance and
0.5 % in the odd mode's permittivity of the program's formulas, so no model of the program is
shown wrong by more than the mesh's own step. The 0.5 dB bound is a tight one at a Chebyshev band
pass's edges: its skirt there rises 0.08 dB a MHz, so 0.5 dB is an edge 6 MHz (0.3 %) off, and 1 %
in either mode's effective permittivity takes the closed form's worst departure from 0.13 dB to
0.27 to 0.54 dB.

The FR4 band pass (coupled_fr4_w1; the DXF the window delivers today, its sections 20.20 / 19.93
mm long, 2.358 / 2.894 mm wide, gaps 0.470 / 1.778 mm). Its 35 um copper sets the time step: 7.0
um cells through it at refine 1.6 give 1.45e-14 s (openEMS's; the printed Courant bound 2.30e-14),
where the copper as a sheet allows 9.66e-14 s, and the band rings for some 30 ns. Refine 1.6, not
1.5: at 1.5 the middle section's outer edge, 0.129 mm from the next line, merges and moves 36 um
(--mesh-only: refine 1 145x108x37, 5.8 um moved; 1.5 175x130x48; 1.6 181x137x50 and 2 207x160x59,
nothing moved). Closed form (tools/coupled_layout_cascade.py, the program's formulas written
afresh): with the copper 1.8870 / 2.1213 GHz and 0.045 dB; as a sheet 1.8826 / 2.1130 GHz and
0.80 dB, so the copper alone is worth -0.23 / -0.39 % and 0.75 dB, past the bound: a sheet is no
stand-in for the figure, only for the mesh's trend. The field solution of the sections' cross
sections (tools/coupled_field_solver.py, static) against the formulas: with the copper the
0.47 mm gap's Ze -0.55 %, Zo -0.29 %, even / odd permittivity -0.01 / +0.56 %, the 1.78 mm gap's
-0.25 / -0.35 / +0.13 / +0.34 %; as sheets within 0.3 %; the copper moves the odd mode's
permittivity by -2.4 % in the field solution, -2.0 % in the formulas. The closed form with the
field solution's modes in place of the formulas' (each scaled by the static ratio): 1.8893 /
2.1227 GHz, 0.22 dB (sheet 1.8843 / 2.1111, 1.03 dB). The tail fit checked on this row
(tools/openems_tail_fit.py --closed-form: the closed form's signals with the run's pulse and
its probes' 36.8 ps step): cut at 10 / 12 / 30 ns without a tail it departs 2.06 / 1.30 / 0.07
dB; carried on by 16 sinusoids from 6 / 6.5 / 8 / 12 ns 0.079 / 0.046 / 0.046 / 0.045 dB, its
3-dB points within 0.02 %. Full wave (openEMS 0.0.35; "whole" the signals carried on by 16
sinusoids fitted to their last 5 ns; load 12 to 37 on the machine, 4 threads for the copper, 2
for the sheets):

| design | refine, mesh | end | full wave | miss | pass band | closed form | time |
|---|---|---|---|---|---|---|---|
| coupled_fr4_w1, 35 um copper, 7.0 um cells through it | 1.6, 181x137x50 | whole (cut at 7 / 7.5 / 8.4 / 8.7 ns) | 1.8753/2.1048 | -0.60/-0.72 % | 2.00 dB (misses) | 1.8870/2.1213, 0.045 dB | 4660 s to 8.7 ns (-19 dB), stopped |
| same | 1.6, 181x137x50 | cut at 8.7 ns | 1.8920/2.0897 | +0.28/-1.43 % | 3.55 dB | (cut there 2.72 dB) | |
| same, 6.8 um cells through it | 2, 207x160x59 | whole (cut at 7.5 / 8.2 / 8.5 / 9.0 / 9.28 ns) | 1.8823/2.1137 | -0.23/-0.31 % | 0.76 dB (misses; 0.75 to 0.78) | | 4555 s to 9.3 ns (-20 dB), 6 threads |
| same | 2, 207x160x59 | cut at 9.28 ns | 1.9004/2.1023 | +0.73/-0.84 % | 2.53 dB | | |
| same, 4.9 um cells through it | 2.5, 285x181x70 | whole (cut at 7.5 / 7.8 / 7.92 ns) | 1.8840/2.1152 | -0.14/-0.23 % | 0.74 dB (misses; 0.73 to 0.75, 12 sinusoids 0.81) | | 7300 s to 7.9 ns (-18 dB), 12 threads, stopped |
| coupled_fr4 as a sheet | 1, 145x108x21 | whole (cut at 9 / 13 ns) | 1.8548/2.0912 | -1.69/-1.37 % | 4.46 dB | 1.8826/2.1130, 0.80 dB | 375 s to 15.1 ns (-36 dB) |
| same | 1.6, 181x137x31 | whole (cut at 7 / 9.5 / 14 / 17 ns) | 1.8667/2.0998 | -1.06/-0.96 % | 2.96 dB | | 1173 s to 17.2 ns (-41 dB) |
| same | 1.6, 181x137x31 | cut at 17 ns | 1.8671/2.1008 | -1.04/-0.91 % | 2.73 dB | (cut there 0.93 dB) | |
| same as a sheet | 2, 207x160x39 | whole (cut at 7 / 8 / 10 ns) | 1.8763/2.1088 | -0.55/-0.53 % | 1.39 dB | | 1980 s to 10.2 ns (-21 dB), stopped |
| same as a sheet | 2.5, 285x181x48 | whole (cut at 7.5 / 8.0 / 8.3 ns) | 1.8786/2.1092 | -0.43/-0.52 % | 1.32 dB | | 1020 s to 8.4 ns (-22 dB), 12 threads, stopped |

(asked 1.8867 / 2.1202 GHz; program 1.8874 / 2.1215.) The cuts of one run agree within 0.02 % at
the 3-dB points and 0.003 dB in the pass band from 7 ns on (at 6.5 ns 0.15 dB off). Where it
misses: the full wave is the closed form shifted down, its ripple's peaks some 15 MHz low, so
that its upper skirt lies 1.5 to 2.6 dB above the closed form's from 2.09 to 2.12 GHz (refine
1.6, sheet). The closed form with every section's open ends more capacitive than Kirschning,
Jansen and Koster's single strip is the full wave: x1.34 / 1.22 / 1.08 at refine 1 / 1.6 / 2
(fitted to the sheets' curves from 1.87 to 2.135 GHz, rms 0.30 / 0.22 / 0.27 dB; the ends alone
reproduce them, the odd mode's impedance fitted beside them stays within 0.1 % at refine 1.6; with those factors the sheet's
closed form gives 1.8631/2.0929, 1.8699/2.0999, 1.8779/2.1082 GHz and 4.36 / 2.98 / 1.52 dB
against the runs' 4.46 / 2.96 / 1.40 dB). The factor falls toward 1 as the mesh is refined, as
the alumina row's does (1.12, 1.08 at refine 1.5, 2), so the miss is the mesh's at the open ends
and no formula of the program is shown wrong beyond the mesh's own step. With the copper the
same factors give 1.8744 / 2.1083 GHz, 1.53 dB (1.22) and 1.8824 / 2.1166 GHz, 0.44 dB (1.08).
The copper's run fits the same way: ends x1.27 (rms 0.40 dB; the closed form then 1.8715 / 2.1054
GHz, 2.00 dB, the run 1.8753 / 2.1048, 2.00), a little past the sheet's 1.22 at the same mesh;
its ripple's upper peak 0.79 dB at 2.0325 GHz where the closed form has 0.39, and 2.56 dB at the
band's upper edge where 0.50 is asked. Moved by the sheet's step from refine 1.6 to 2 (ends x1.13)
it would lie at 1.8795 / 2.1136 GHz, 0.79 dB; the closed form departs 0.5 dB with ends some 9 %
more capacitive than the formula's (0.44 dB at 8 %), about where the sheet stands at refine 2. The
copper run at refine 2 (1.95 M cells at 1.33e-14 s, 700 000 steps to 9.3 ns, the tails fitted; 4555
s on 6 threads beside other work, load 9 to 12) lies where that estimate put it: 1.8823 / 2.1137
GHz (-0.23 / -0.31 %) and 0.76 dB, its cuts from 7.5 ns on within 0.01 % and 0.03 dB of each other.
Refined once more (refine 2.5: 3.6 M cells at 1.04e-14 s, 766 000 steps to 7.9 ns in 7300 s on 12
threads of an otherwise idle machine, 100 to 110 steps a second; its cuts from 7.3 ns on within
0.02 % and 0.03 dB of each other, 16 sinusoids; at 6.0 / 6.3 / 6.7 / 7.0 ns 1.50 / 1.03 / 0.92 /
0.87 dB, so a run must reach some 7.5 ns) its 3-dB points move on toward the asked ones (-0.14 /
-0.23 %) and its pass band does not: 0.74 dB where refine 2 has 0.76, its worst inside the lower
part of the band (0.85 to 0.96 dB of loss from 1.9025 to 1.94 GHz where the asked dips to 0 dB;
|S11| -9 to -10 dB there) and at the upper edge (+0.60 dB at 2.1025 GHz). So coupled_fr4_w1 misses
the 0.5 dB bound on a mesh that has converged to some 0.03 dB: the miss is the drawing's, not the
mesh's, and the closed form of the same DXF (0.045 dB with the copper, 0.80 as a sheet) does not
hold it. Nor is it the copper alone: drawn as a sheet the same DXF converges too (refine 2 / 2.5:
1.39 / 1.32 dB, 3-dB points -0.55 / -0.43 % and -0.53 / -0.52 %), some 0.5 dB and 0.3 % below its
own closed form as a sheet, as the copper's run lies 0.7 dB and 0.1 to 0.2 % from its: what the
two share (the sections' open ends, which the fits above found more capacitive than the single
strip's, and the feeds' junctions with the end sections) is where to look.

Where the miss goes: the power the run neither reflects nor passes (the profile's "radiated",
1 - |S11|^2 - |S21|^2; the metal and slab are lossless, so it leaves the board) is 14 to 21 % from
1.89 to 1.91 GHz and falls to nothing above 2.02 GHz (-0.4 to -1.2 % there: the run's own
accuracy). Near the lower edge the three half-wave resonators ring in phase and their open ends
radiate together; near the upper, in antiphase, they cancel. Read on the lossless terms, from
|S11| alone (-10 log(1 - |S11|^2)), the copper run at refine 2.5 departs 0.55 dB (at 2.1019 GHz),
so about 0.2 dB of the miss is the drawing's tuning and the rest radiation. It is not the
absorbing walls' near field: the sheet at refine 2 with the slab and air twice as far out
(--margin 28, 207x216x67, 1079 s on 5 threads) radiates 0.185 of the power at 1.89 GHz where the
usual 14 heights (207x160x39, 664 s on 4 threads) give 0.183, and 0.113 / 0.113 at 1.91 GHz
(both cut at 7.0 ns; the same dB within 0.03). Belohoubek and Denlinger's radiation Q of the
resonators (tools/open_end_radiation_reference.py: 412 / 393 / 412) read on the lumped band pass
adds up to 0.77 dB in the band, as the run's 0.74; the window now states it, and names the 0.8 mm
substrate its command tried: coupled_fr4_thin_w1, the same band pass on FR4 0.8 mm with 35 um
copper as the window delivers it (sections 20.67 / 20.39 mm long, 1.150 / 1.418 mm wide, gaps
0.250 / 0.901 mm; closed form 1.8863 / 2.1206 GHz, 0.10 dB), at refine 2 (311x158x53, 6.7 um cells
through the copper, 1.32e-14 s, 590 000 steps to 7.7 ns in 3900 s on 8 threads): whole 1.8844 /
2.1192 GHz (-0.12 / -0.05 %), pass band 0.26 dB (cuts at 7.0 / 7.3 / 7.5 / 7.7 ns 0.235 / 0.249 /
0.260 / 0.265 dB, 12 sinusoids 0.225; at 6.5 ns 0.42), radiating at most 5.7 % of the power (at
the lower edge): it meets. (openEMS's time step is two thirds of the one --mesh-only prints for
this row: 7.5 ns needs some 570 000 steps.) --mesh-only prints the mesh and step of any refine in a second,
and tools/openems_tail_fit.py reads a run's probes while it goes. Figures of the sheets cost 6 to
33 minutes at 2 threads (refine 1 to 2).

Figures with the metal's edges on mesh lines, or inside cells where lines had been merged
(before the two changes above; narrow strips and thick copper resolved, three cells across
each; refine 1 unless said; "sheet" rows with the copper drawn as a sheet, "1 cell" with 35 um
copper one cell thick; the closed form is tools/stub_layout_cascade.py's "held" reading or
tools/stepped_layout_cascade.py's chain with the port steps, of the same DXF, with the copper's
thickness or as a sheet):

| design | mesh | asked 3 dB (GHz) | program | full wave | miss | pass band | closed form | time |
|---|---|---|---|---|---|---|---|---|
| through line 30 mm, FR4 (set-up check) | 69x34x29 | - | - | \|S21\| within 0.04 dB, \|S11\| <= -24.0 dB | | | | 61 s |
| through line 30 mm, alumina | 75x36x22 | - | - | within 0.07 dB, <= -23.5 dB | | | | 4 s |
| stub_alumina (5 um copper, a sheet) | 96x54x29 | 2.0000 | 2.0000 | 1.9953 | -0.24 % | 0.19 dB | 1.9826 | 154 s |
| same, refine 1.5 | 103x75x39 | | | 2.0062 | +0.31 % | 0.21 dB | | 390 s |
| same, cells of h/8 at every edge (now) | 104x65x29 | | | 2.0949 | +4.75 % | 0.99 dB | | 133 s |
| stub_fr4, sheet | 86x57x30 | 1.0000 | 1.0000 | 0.9346 | -6.54 % | 1.77 dB | sheet 0.9453 | 182 s |
| same, sheet, refine 1.5 | 102x78x39 | | | 0.9327 | -6.73 % | 1.77 dB | | 687 s |
| same, 1 cell | 86x57x31 | | | 0.9326 | -6.74 % | 1.84 dB | | 220 s |
| same, 35 um copper resolved | 86x57x37 | | | 0.9566 | -4.34 % | 1.10 dB | 0.9974 | 576 s |
| same, --across 6 | 90x60x44 | | | 0.9517 | -4.83 % | 1.17 dB | | 1172 s |
| same, cells of h/8 at every edge (now) | 109x72x37 | | | 0.9714 | -2.86 % | 0.67 dB | | 619 s |
| stepped_fr4, sheet | 88x66x30 | 1.0000 | 1.0000 | 0.9101 | -8.99 % | 1.65 dB | sheet 0.9522 | 262 s |
| same, 1 cell | 88x66x31 | | | 0.9089 | -9.11 % | 1.68 dB | | 203 s |
| same, 35 um copper resolved | 88x66x37 | | | 0.9275 | -7.25 % | 1.34 dB | 0.9985 | 505 s |
| same, --across 6 | 88x69x44 | | | 0.9260 | -7.40 % | 1.36 dB | | 1052 s |
| same, cells of h/8 at every edge (now) | 115x76x37 | | | 0.9717 | -2.83 % | 0.68 dB | | 604 s |

With one cell across its 93 um lines the alumina stub low pass came out 9.3 % high (below); with
them resolved it meets the design, and its closed form (5 um copper) lies 0.6 to 1.2 % below
the full wave. The FR4 rows met before only by the same coarseness: a strip one cell wide acts
wider than drawn, as 35 um of copper does on a 93 um strip (a field solution of its cross
section, tools/quasi_static_field.py: 173.9 ohm as a sheet, 162.0 ohm with the copper; the
closed forms agree). Drawn as sheets they lie 1 % (stub) and 4 % (stepped) from their closed
forms as sheets; with the copper resolved the full wave rises by 1.7 to 2.5 % and stays 4.8 %
(stub) and 7.4 % (stepped) below the program, converged to 0.5 % between three and six cells
across every strip and through the copper. The closed forms raise these cut-offs by 5.5 and 4.9 %
for the copper (their line models agree with the field solution), the full wave by 2: where the
two part is not settled, and the FR4 rows miss the 2 % bound in full wave. A lone 93 um line,
22 mm long between the 50 ohm feeds on FR4 (a "Through" row of its own), points at the full
wave's thick strip: its least |S21| (the line a quarter wave long) is -5.67 dB as a sheet and
-5.44 dB with 35 um copper, i.e. 178 and 173 ohm, where the closed form with its steps gives
-5.52 and -4.99 dB (174 and 162 ohm, as the field solution): the copper moves the full wave's
line by a third of what it moves the field solution's. Those runs had cells of a third of the
width at the wide metal's edges (1 mm at the 50 ohm feeds, up to 1.6 mm at the stubs and steps):
with cells of h/8 there (now) the lone 92.5 um line's least |S21| lies at 2.032 GHz, 1.5 % above
the closed form with ideal steps (2.0015 GHz), where it lay 7 % above, and the two FR4 low passes
come out 2.9 % low (rows "now" above). A lone 50 ohm line still carries its wave 4.5 % slow in
effective permittivity (3.50 against 3.35) with cells of h/8 or h/16 at its edges, 3.2 % with
cells of h/8 across its whole width too: what is left of the FR4 rows' miss. The same cells
raise the alumina stub low pass's 3-dB point from 1.9944 to 2.0949 GHz (+4.75 %): its wide stubs,
too, had been electrically too long, so its earlier agreement rested on the coarse edges; that
row has not yet been checked for convergence on the new mesh.

Figures with the earlier mesh (one cell across narrow strips and gaps, copper as a sheet; the
table as the UI test writes it today, the stub_fr4 rows at refine 2 and 3 measured on an earlier build of the same design; the program's
3-dB point is the window's ideal-line analysis, a coupled band pass's its analysis as the window
states it, losses included; "pass band" the worst departure of the full-wave |S21| from the
asked response over 0.1 to 1 of the cut-off, or over a band pass's band):

| design | refine, mesh | asked 3 dB (GHz) | program | full wave | miss | pass band | time |
|---|---|---|---|---|---|---|---|
| stub_fr4: Butterworth 5 stub LP, 1 GHz, FR4 1.6 mm, 1/4 Len Freq 3 GHz | 2, 110x84x39 | 1.0000 | 1.0000 | 1.0345 | +3.45 % | 0.68 dB | 213 s |
| same | 3, 155x122x57 | | | 1.0053 | +0.53 % | 0.12 dB | 722 s |
| same | 4, 217x158x75 | | | 1.0123 | +1.23 % | 0.25 dB | 647 s |
| stepped_fr4: Butterworth 5 stepped LP, 1 GHz, FR4 1.6 mm, 1/4 Len Freq 3 GHz | 2, 120x92x39 | 1.0000 | 1.0000 | 1.0023 | +0.23 % | 0.47 dB | 101 s |
| same | 3, 172x128x57 | | | 0.9993 | -0.07 % | 0.44 dB | 279 s |
| same | 4, 236x164x75 | | | 0.9944 | -0.56 % | 0.47 dB | 675 s |
| stepped_fr4_chebyshev: Chebyshev 0.5 dB 5 stepped LP, 1 GHz, FR4 1.6 mm, 1/4 Len Freq 3 GHz | 2, 125x87x39 | 1.0593 | 1.0764 | 1.0580 | -0.12 % | 0.37 dB | 47 s |
| same | 3, 184x130x57 | | | 1.0428 | -1.56 % | **0.81 dB** | 184 s |
| same | 4, 249x171x75 | | | 1.0598 | +0.05 % | 0.38 dB | 311 s |
| stub_alumina: Butterworth 5 stub LP, 2 GHz, alumina 1.27 mm, 1/4 Len Freq 4 GHz | 2, 95x81x41 | 2.0000 | 2.0000 | 2.1754 | +8.77 % | 1.69 dB | 125 s |
| same | 3, 154x117x59 | | | 2.1864 | +9.32 % | 1.74 dB | 517 s |
| coupled_alumina: edge-coupled Chebyshev 0.5 dB 3, 1.9025-2.1025 GHz, alumina 1.27 mm | 2, 159x100x39 | 1.8867/2.1202 | 1.8875/2.1216 | 1.8343/2.0954 | -2.77/-1.17 % | 3.56 dB | 513 s |

The stepped FR4 Chebyshev (delivered since the window holds its 3-dB point to 2 %, 1.6 % high in
its analysis) meets at refine 2 and 4 (-0.12 / +0.05 %, 0.37 / 0.38 dB); refine 3 lies apart
(0.81 dB in its pass band, |S11| -6.1 dB), as the stub FR4 row's refine 2 does.
The alumina stub low pass's miss on that mesh was the mesh's (one cell across its 93 um lines:
above, resolved, it meets); the junctions' own reactances were suspected, but Hammerstad's
whole T-junction, taken where these junctions lie (every shift beyond the junction's metal),
puts the drawing at 2.259 GHz (tools/stub_layout_cascade.py "tee"), far from either. The
coupled row's 0.50 mm gaps had four uneven cells at refine 2 (the feed's and the next
section's edges lie in them), the 1.53 mm ones three to five; the closed-form cascade of its DXF
(tools/coupled_layout_cascade.py) gives 1.8886/2.1205 GHz and 0.10 dB. With --across 4 at
refine 2 (258x149x39, time step 6.6e-14 s: the feed's and the sections' edges 0.114 mm apart set
it) its field energy stalled at -22 dB after 130 000 steps (43 minutes) short of the end
criterion, and the run was stopped.

The coupled rows and the stepped FR4 rows with their port steps analysed, on an intermediate mesh
(the earlier one, with at least three equal cells across every gap between facing strips, graded
from them; narrow strips and copper as the earlier mesh has them):

| design | refine, mesh | asked 3 dB (GHz) | program | full wave | miss | pass band | time |
|---|---|---|---|---|---|---|---|
| coupled_alumina, six cells across each gap | 2, 159x112x39 | 1.8867/2.1202 | 1.8875/2.1216 | 1.8500/2.0977 | -1.94/-1.06 % | 3.19 dB | 1176 s |
| same, three cells | 3, 223x129x57 | | | 1.8507/2.1041 | -1.91/-0.76 % | 2.25 dB | 2662 s |
| coupled_fr4: the same band pass on FR4 1.6 mm, three cells | 2, 169x102x39 | 1.8867/2.1202 | 1.8874/2.1215 | 1.8421/2.0928 | -2.36/-1.29 % | 3.98 dB | 1384 s |
| stepped_fr4, port steps analysed | 2, 120x92x39 | 1.0000 | 1.0000 | 1.0013 | +0.13 % | 0.48 dB | 135 s |
| stepped_fr4_chebyshev, port steps analysed | 2, 125x87x39 | 1.0593 | 1.0713 | 1.0610 | +0.17 % | 0.32 dB | 83 s |

(The stepped rows have one cell across their narrow lines: the mesh above shows what that hides.)
The coupled 3-dB points lie 0.8 to 2.4 % below the asked ones, the band 8.5 % wider than asked
at refine 3. The "pass band" figure is set at the band's edges, on the full wave's skirt (refine
3: 1.17 dB at 1.923 GHz against 0.08 asked, 0.0-0.3 dB from 1.96 to 2.06 GHz, 2.71 dB at 2.102
GHz against 0.46). A "thirds rule" for the gaps' edges (lines a third of a gap cell inside each
strip, two thirds out), tried on that mesh, took the place of other sections' edges lying across
the gap's span and drew those strips wrong (FR4: 1.9872/2.0542 GHz, |S11| -0.2 dB): its figures
are void and it is not in the tool. Not the coupled-line model: tools/coupled_field_solver.py gives
the two sections' even and odd modes within 0.4 % (impedances) and 0.5 % (odd-mode permittivity,
which would move the band up) of Kirschning-Jansen's. With every section's open-end capacitance
times 1.5 the closed form gives 1.8633/2.0949 GHz: ends some 1.4 times the single strip's would
make a common 1 % shift, not a change of width.

Not delivered, so not simulated: stub_alumina_chebyshev (Chebyshev 0.05 dB 5 at 2 GHz, 1/4 Len
Freq 6 GHz: its two variants' 35 um and 3.5 um lines are refused by the export) and stepped_alumina
(Chebyshev 0.5 dB 5 at 2 GHz: its 3-dB point 4.0 % above the asked one at 1/4 Len Freq 4 GHz,
and no quarter-wave frequency the page offers meets the design: at 3 GHz its stop band falls short, at 6 and
8 GHz its pass band below the edge, at 12 and 16 GHz a line has no width; delivered before, its full
wave was 2.2395 GHz, +5.7 %, at refine 3). The stepped FR4 design is refused at 1/4 Len Freq 6 GHz
("The 312.6 Ohm line has no width on this substrate; 1/4 Len Freq 3 GHz meets the design") and is
simulated as that refusal names it. Run time of the whole table at
refine 3: about 20 minutes for the low passes, an hour with the band pass.
"""
import argparse
import csv
import math
import os
import subprocess
import sys
import tempfile
import time

import numpy as np

# The packaged ports module still names numpy's removed aliases.
for _alias, _type in (("int", int), ("float", float), ("complex", complex)):
    if _alias not in np.__dict__:
        setattr(np, _alias, _type)

C0 = 299792458.0


def asked_edges(row):
    fc = float(row["f1"])
    if row["class"] == "Through":  # a plain line: the check of the set-up itself
        return [fc]
    kind, ripple, n = row["type"], float(row["ripple"]), int(row["order"])
    if row["class"] == "Low Pass":
        if kind.startswith("Chebyshev"):
            eps = math.sqrt(10 ** (ripple / 10) - 1)
            return [fc * math.cosh(math.acosh(1 / eps) / n)]
        return [fc]
    lo, hi = band_pass_edges(row)
    if kind.startswith("Chebyshev"):
        eps = math.sqrt(10 ** (ripple / 10) - 1)
        k = math.cosh(math.acosh(1 / eps) / n)
        f0 = math.sqrt(lo * hi)
        # The 3-dB points of the band transformation at prototype frequency k.
        b = (hi - lo) / f0 * k
        x = (b + math.sqrt(b * b + 4)) / 2
        return [f0 / x, f0 * x]
    return [lo, hi]


def asked_db(row, f):
    """The asked attenuation (dB) at f: Butterworth or Chebyshev, low pass or band pass."""
    fc = float(row["f1"])
    kind, ripple, n = row["type"], float(row["ripple"]), int(row["order"])
    if row["class"] == "Through":
        return 0.0
    if row["class"] == "Low Pass":
        x = f / fc
    else:
        lo, hi = band_pass_edges(row)
        f0 = math.sqrt(lo * hi)
        x = abs(f / f0 - f0 / f) * f0 / (hi - lo)
    if kind.startswith("Chebyshev"):
        eps2 = 10 ** (ripple / 10) - 1
        t = math.cos(n * math.acos(x)) if x <= 1 else math.cosh(n * math.acosh(x))
        return 10 * math.log10(1 + eps2 * t * t)
    return 10 * math.log10(1 + x ** (2 * n))


def band_pass_edges(row):
    """A band pass's asked pass-band edges (Hz): the design's own from the table's pass_edges
    column, else the band width about the centre f1 (geometric)."""
    given = row.get("pass_edges") or ""
    if "," in given:
        lo, hi = (float(x) for x in given.split(",")[:2])
        return lo, hi
    fc, bw = float(row["f1"]), parse_si(row["band"])
    lo = (-bw + math.sqrt(bw * bw + 4 * fc * fc)) / 2
    return lo, lo + bw


def parse_si(text):
    scale = {"k": 1e3, "K": 1e3, "M": 1e6, "G": 1e9}
    return float(text[:-1]) * scale[text[-1]] if text[-1] in scale else float(text)


def read_dxf(path, scale):
    import ezdxf
    polys, vias = [], []
    for e in ezdxf.readfile(path).modelspace():
        if e.dxftype() == "POLYLINE":
            pts = [(v.dxf.location.x / scale, v.dxf.location.y / scale) for v in e.vertices]
            polys.append(pts)
        elif e.dxftype() == "LWPOLYLINE":
            polys.append([(p[0] / scale, p[1] / scale) for p in e.get_points()])
        elif e.dxftype() == "CIRCLE":
            vias.append((e.dxf.center.x / scale, e.dxf.center.y / scale, e.dxf.radius / scale))
    return polys, vias


def end_line(polys, left, line_y):
    """The x of the layout's left (or right) end and the centre y of the line there: the main
    line's when the table gives it, else that of the narrowest polygon touching the end."""
    xs = [p[0] for poly in polys for p in poly]
    x_end = min(xs) if left else max(xs)
    if line_y is not None:
        return x_end, line_y
    touching = [poly for poly in polys if any(abs(p[0] - x_end) < 1e-9 for p in poly)]
    poly = min(touching, key=lambda q: max(p[1] for p in q) - min(p[1] for p in q))
    ys = [p[1] for p in poly]
    return x_end, (min(ys) + max(ys)) / 2


def strip_features(polys, d):
    """The widths the mesh has to resolve in direction d (0: x, 1: y): every polygon's extent
    across d (the layouts are drawn of rectangles, some with extra corners on their sides), and
    every gap between two polygons side by side (their extents along the other direction
    overlapping). Each is (start, end)."""
    spans = [(min(p[d] for p in poly), max(p[d] for p in poly), min(p[1 - d] for p in poly),
              max(p[1 - d] for p in poly)) for poly in polys]
    out = [(a0, a1) for a0, a1, _, _ in spans if a1 > a0]
    for i, (a0, a1, c0, c1) in enumerate(spans):
        for b0, b1, e0, e1 in spans[i + 1:]:
            if min(c1, e1) - max(c0, e0) <= 0:
                continue  # not side by side across d
            if b0 > a1:
                out.append((a1, b0))
            elif a0 > b1:
                out.append((b1, a0))
    return out


def graded(lines, sizes, max_res, ratio):
    """Mesh lines through the given ones (sorted, each with the cell size wanted beside it):
    between two of them the cells follow s(x) = min(max_res, s_a + (ratio - 1)(x - a),
    s_b + (ratio - 1)(b - x)), each interval cut into the whole number of cells nearest above
    the integral of dx / s, spaced evenly in that integral, so that no cell is wider than s
    and neighbours differ by about `ratio` at most."""
    out = [lines[0]]
    for a, b, sa, sb in zip(lines, lines[1:], sizes, sizes[1:]):
        xs = np.linspace(a, b, 257)
        s = np.minimum(max_res, np.minimum(sa + (ratio - 1) * (xs - a), sb + (ratio - 1) * (b - xs)))
        cum = np.concatenate([[0.0], np.cumsum(np.diff(xs) * 0.5 * (1 / s[1:] + 1 / s[:-1]))])
        n = max(1, int(math.ceil(cum[-1] - 1e-9)))
        out += list(np.interp(np.arange(1, n) * cum[-1] / n, cum, xs)) + [b]
    return out


def merged(lines, tol):
    lines = sorted(lines)
    out = [lines[0]]
    for v in lines[1:]:
        if v - out[-1] > tol:
            out.append(v)
    return out


def axis_lines(lines, features, max_res, ratio, across, tol, edge=math.inf):
    """One axis' mesh: the given lines (every metal edge, the feeds' and the box's), those
    closer than `tol` merged, at least `across` cells across every feature (a strip's width, a
    gap) and none wider than `edge` beside its ends, no cell beside a line wider than the
    intervals it bounds, graded by `ratio` to cells of max_res away from the metal."""
    lines = merged(lines, tol)
    gaps = np.diff(lines)
    sizes = []
    for k, x in enumerate(lines):
        # No wider than the given intervals beside the line, nor than a third of a feature
        # ending there, nor than `edge` there.
        near = [max(tol, min(edge, (b - a) / across)) for a, b in features
                if b - a > tol and (abs(a - x) <= tol or abs(b - x) <= tol)]
        beside = [gaps[j] for j in (k - 1, k) if 0 <= j < len(gaps)]
        sizes.append(min([max_res] + near + beside))
    return graded(lines, sizes, max_res, ratio)


def snapped(polys, grid):
    """The polygons with every vertex moved onto the nearest x and y mesh lines (grid: the two
    axes' sorted lines), and the farthest any coordinate moved."""
    out, moved = [], 0.0
    for poly in polys:
        q = []
        for p in poly:
            v = []
            for d in (0, 1):
                k = int(np.argmin(np.abs(grid[d] - p[d])))
                moved = max(moved, abs(grid[d][k] - p[d]))
                v.append(float(grid[d][k]))
            q.append(tuple(v))
        out.append(q)
    return out, moved


def inside(poly, x, y):
    """Whether (x, y) lies inside the polygon (even-odd rule)."""
    hit = False
    for (xa, ya), (xb, yb) in zip(poly, poly[1:] + poly[:1]):
        if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
            hit = not hit
    return hit


def thirds_lines(lines, polys, d):
    """The axis' lines (sorted; every metal edge across d lies on one) with each line that is an
    edge of the metal, the metal on one side of it only, replaced by two: a third of the cell on
    the metal's side inside it, two thirds of the cell on the other side outside. A line that is
    an edge with metal on both sides (polygons meeting there), or no edge at all, stays."""
    lines = np.asarray(lines)
    sides = {}
    for poly in polys:
        for a, b in zip(poly, poly[1:] + poly[:1]):
            if abs(a[d] - b[d]) > 1e-12 or abs(a[1 - d] - b[1 - d]) < 1e-12:
                continue  # not a side across d
            k = int(np.argmin(np.abs(lines - a[d])))
            if abs(lines[k] - a[d]) > 1e-9 or k == 0 or k == len(lines) - 1:
                continue
            mid = (a[1 - d] + b[1 - d]) / 2
            probe = 1e-3 * min(lines[k] - lines[k - 1], lines[k + 1] - lines[k])
            for side in (-1, 1):
                pt = [0.0, 0.0]
                pt[d], pt[1 - d] = a[d] + side * probe, mid
                if inside(poly, pt[0], pt[1]):
                    sides.setdefault(k, set()).add(side)
    out = list(lines)
    for k, ss in sides.items():
        if len(ss) != 1:
            continue
        side = ss.pop()
        c_in = abs(lines[k + side] - lines[k])
        c_out = abs(lines[k - side] - lines[k])
        out.remove(lines[k])
        out += [lines[k] + side * c_in / 3, lines[k] - side * 2 * c_out / 3]
    # Two edges a cell apart may ask for the same line (the cell inside the one, outside the other).
    return merged(out, 1e-6 * float(np.min(np.diff(lines))))


def courant_step(mesh):
    """The FDTD time step the mesh allows (s): the least over its cells of
    1 / (c sqrt(1/dx^2 + 1/dy^2 + 1/dz^2)), in metres."""
    d = [np.min(np.diff(np.array(mesh.GetLines(k)))) * 1e-3 for k in range(3)]
    return 1 / (C0 * math.sqrt(sum(1 / x ** 2 for x in d)))


def pulse_band(row):
    """The band (Hz) the run's Gaussian pulse covers and its S-parameters are read over."""
    edges = asked_edges(row)
    fmax = 1.6 * max(edges) if row["class"] == "Band Pass" else 2.0 * max(edges)
    return 0.05 * min(edges), fmax


def simulate(row, coarse, work, refine=1.0, threads=3, across=3, mesh_only=False, thirds=True, ref_impedance=50,
             wall=1.0, copper_cells=None, max_steps=400000, end_db=None, margin_heights=14.0):
    """One row's full wave: (f, s11, s21, seconds, cells, extras), the S-parameters referred to
    ref_impedance at the feeds' measuring planes (None: each feed's own impedance, from its fields)."""
    from CSXCAD import ContinuousStructure
    from openEMS import openEMS

    unit = 1e-3  # the mesh in millimetres
    er, h, w_port = float(row["er"]), float(row["h"]), float(row["widrg"])
    # Copper of a hundredth of the strip's height over its ground or more is drawn as thick as it
    # is (35 um on 1.6 mm FR4 widen a 93 um strip's field by about 40 um, a 300 um strip's by 40
    # um); thinner copper is a sheet (5 um on 1.27 mm alumina: about 6 um on a 93 um strip).
    # On stripline ("physical" 1) the dielectric fills the ground planes' spacing b (the row's
    # height) and the strip lies midway; h is from here on the height of the strip's underside
    # over the lower plane, which sets the cells as the substrate's height does on microstrip.
    stripline = str(row.get("physical") or "2") == "1"
    b = h
    t = float(row.get("t") or 0.0)
    thick = t >= (b / 2 if stripline else b) / 100
    if stripline:
        h = (b - t) / 2 if thick else b / 2
    polys, vias = read_dxf(row["dxf"], float(row["scale"]))
    fmin, fmax = pulse_band(row)
    line_y = row.get("line_y", "-")
    line_y = float(line_y) / float(row["scale"]) if line_y not in (None, "", "-") else None
    x_in, y_in = end_line(polys, True, line_y)
    x_out, y_out = end_line(polys, False, line_y)
    # The feed lines carry the ports: eight cells of absorbing boundary at their outer ends, then
    # the excitation and the measuring planes, all on cells of half a substrate height.
    feed = 12 * h
    ys = [p[1] for poly in polys for p in poly]
    # Slab and air beside and above the metal (14 heights: six of slab beside it, then the
    # absorbing wall's cells); --margin K widens both to K heights.
    margin = margin_heights * h

    # The run ends when the field energy has fallen by end_db from its peak: 40 dB (30 coarse), a
    # band pass 60. The peak is the whole broadband pulse's, most of it reflected or passed at once,
    # so -40 dB comes while a narrow band's resonators still ring: the coupled alumina band pass
    # (10 %, order 3) reached it at 16.7 ns, where the closed form of its DXF cut there departs
    # 0.46 dB from the asked response at its band's lower edge, 0.12 dB whole; it reached -60 dB
    # at 29.9 ns (refine 1.5), where its full wave agrees with its signals' fitted tails.
    if end_db is None:
        end_db = 30.0 if coarse else 60.0 if row["class"] == "Band Pass" else 40.0
    FDTD = openEMS(NrTS=max_steps, EndCriteria=10 ** (-end_db / 10))
    FDTD.SetGaussExcite((fmax + fmin) / 2, (fmax - fmin) / 2)
    # Absorbing walls all round but the ground plane (both planes on stripline): first-order walls
    # left surface waves of the slab ringing for tens of nanoseconds.
    FDTD.SetBoundaryCond(["PML_8", "PML_8", "PML_8", "PML_8", "PEC", "PEC" if stripline else "PML_8"])
    CSX = ContinuousStructure()
    FDTD.SetCSX(CSX)
    mesh = CSX.GetGrid()
    mesh.SetDeltaUnit(unit)
    m = 1 / unit
    lam = C0 / fmax / math.sqrt(er)
    # No cell wider than a twentieth of the shortest wavelength nor than the substrate (coarse: a
    # tenth, two heights); lines closer than the least of a third of the narrowest strip and an
    # eighth of the height are one (coarse: two thirds of the strip).
    res = min(lam / 20, h) if not coarse else min(lam / 10, 2 * h)
    # Lines closer than half a cell of the narrowest strip are one; every strip and gap gets
    # `across` cells at least (its edges' fields vary fastest there).
    width_min = min([w_port] + [max(p[d] for p in poly) - min(p[d] for p in poly) for poly in polys for d in (0, 1)])
    tol = min(width_min / (2 * across), h / 8) if not coarse else min(width_min / 1.5, h / 8)
    cells_across = across
    if refine > 1:  # the convergence check: every cell and tolerance divided
        res, tol, cells_across = res / refine, tol / refine, across * refine
    x0, x1 = x_in - feed, x_out + feed
    xl = [x0, x1] + [p[0] for poly in polys for p in poly]
    xl += [x0 + k * h / 2 for k in range(24)] + [x1 - k * h / 2 for k in range(24)]
    yl = [min(ys) - margin, max(ys) + margin, y_in - w_port / 2, y_in + w_port / 2, y_out - w_port / 2, y_out + w_port / 2]
    yl += [p[1] for poly in polys for p in poly]
    feeds = [(y_in - w_port / 2, y_in + w_port / 2), (y_out - w_port / 2, y_out + w_port / 2)]
    nz = 2 if coarse else int(round(4 * refine))
    zl = [h * k / nz for k in range(nz + 1)]
    top = h + t if thick else h
    zl += [top + (b - top) * k / nz for k in range(nz + 1)] if stripline else [top, h + margin]
    # Beside every edge of the metal in the plane, cells of an eighth of the height at most (five
    # eighths with --coarse): the fringing field at a wide strip's edge varies over a
    # fraction of the height, not of its width. With a third of the width there, a 50 ohm line
    # on 1.6 mm FR4 (1 mm cells at its edges, growing to 1.4 mm) carried its wave at an effective
    # permittivity of 4.1 where the line has 3.35 (3.50 with cells of h/8), and the wide stubs
    # and steps of the FR4 low passes were electrically too long.
    edge = h / 8 if not coarse else h / 1.6
    if refine > 1:
        edge /= refine
    # Thick copper's side walls carry charge and current of their own: beside its edges the cells
    # are no wider than `wall` times the copper's thickness, so that the field round the wall is
    # resolved (with cells of h/8 there, six times 35 um, a 0.66 mm line of that copper on FR4
    # carried its wave as if it were nearer a sheet).
    if thick and wall is not None:
        edge = min(edge, wall * t / max(refine, 1.0))
    grid = []
    for d, lines in ((0, xl), (1, yl)):
        features = strip_features(polys, d) + (feeds if d == 1 else [])
        grid.append(np.array(axis_lines(lines, features, res, 1.5, cells_across, tol, edge)))
        mesh.SetLines(d, [v * m for v in grid[-1]])
    # Every edge of the metal onto its nearest mesh line. Edges closer than the merging tolerance
    # share one line, so the others would lie between lines, and a sheet whose edge lies inside
    # a cell carries a wave far slower than the strip drawn: a 3.0 mm strip between 3.06 mm
    # feeds on 1.6 mm FR4, one edge 31 um beside a line, came out at an effective permittivity
    # of 3.50 where the field solution gives 3.33, and at 3.36 with the edge on the line.
    polys, moved = snapped(polys, grid)
    y_ports = snapped([[(x_in, y_in - w_port / 2), (x_out, y_out + w_port / 2)],
                       [(x_in, y_in + w_port / 2), (x_out, y_out - w_port / 2)]], grid)
    moved = max(moved, y_ports[1])
    (p_in_lo, p_out_hi), (p_in_hi, p_out_lo) = y_ports[0]
    if thirds:
        # An edge on a mesh line acts as if the strip were wider by a fraction of the cell (the
        # field's singularity at the edge is not resolved): the cells at a 100 ohm FR4 line's
        # edges of an eighth of the height made it 90 ohm where the field solution has 100. Its
        # line gives way to two, a third of the cell inside the metal and two thirds outside.
        feeds_metal = [[(x0, p_in_lo[1]), (p_in_lo[0], p_in_lo[1]), (p_in_lo[0], p_in_hi[1]), (x0, p_in_hi[1])],
                       [(p_out_hi[0], p_out_lo[1]), (x1, p_out_lo[1]), (x1, p_out_hi[1]), (p_out_hi[0], p_out_hi[1])]]
        for d in (0, 1):
            grid[d] = thirds_lines(grid[d], polys + feeds_metal, d)
            mesh.SetLines(d, [v * m for v in grid[d]])
    # Through the substrate and above it the cells at the metal's plane are those across the
    # narrowest strip, growing from there (a narrow strip's field is held within a few widths).
    # Thick copper has `across` cells through it too: one cell leaves out the field on its sides
    # (a 93 um strip of 35 um on FR4 behaved as a sheet, 162 ohm as 174 by a field solution).
    strip_plane = [(h - width_min, h), (top, top + width_min)] + ([(h, top)] if thick else [])
    if thick and copper_cells:
        n_cu = int(round(copper_cells * max(refine, 1.0)))
        zl += [h + t * k / n_cu for k in range(1, n_cu)]
    ztol = min(tol, h / (2 * nz), t / (2 * max(cells_across, copper_cells or 0)) if thick else h)
    mesh.SetLines(2, [v * m for v in axis_lines(zl, strip_plane, res, 1.5, cells_across, ztol)])

    r_feed = 100 if stripline else 50  # stripline: two halves in parallel (below)
    sub = CSX.AddMaterial("substrate", epsilon=er)
    sub.AddBox([x0 * m, (min(ys) - margin) * m, 0], [x1 * m, (max(ys) + margin) * m, b * m])
    pec = CSX.AddMetal("metal")
    for poly in polys:
        pts = np.array([[p[0] * m for p in poly], [p[1] * m for p in poly]])
        if thick:
            pec.AddLinPoly(pts, "z", h * m, t * m, priority=10)
        else:
            pec.AddPolygon(pts, "z", h * m, priority=10)
    for x, y, r in vias:
        pec.AddCylinder([x * m, y * m, 0], [x * m, y * m, b * m], r * m, priority=10)
    ports = [
        FDTD.AddMSLPort(1, pec, [x0 * m, p_in_lo[1] * m, h * m], [p_in_lo[0] * m, p_in_hi[1] * m, 0],
                        "x", "z", excite=-1, FeedShift=5 * h * m, MeasPlaneShift=8 * h * m, Feed_R=r_feed,
                        priority=10),
        FDTD.AddMSLPort(2, pec, [x1 * m, p_out_lo[1] * m, h * m], [p_out_hi[0] * m, p_out_hi[1] * m, 0],
                        "x", "z", MeasPlaneShift=8 * h * m, Feed_R=r_feed, priority=10),
    ]
    if stripline:
        # The port's source drives the strip against the lower plane only, which would launch the
        # parallel-plate wave between the two planes (the 50 ohm line then read 58 ohm and rang
        # on); its mirror above the strip keeps the drive even, as the layout is: each half a
        # 100 ohm source, in parallel the 50 ohm port.
        xs = np.array(mesh.GetLines(0))
        x_exc = xs[int(np.argmin(np.abs(xs - (x0 + 5 * h) * m)))]
        exc = CSX.AddExcitation("mirror_excite", exc_type=0, exc_val=[0, 0, 1])
        exc.AddBox([x_exc, p_in_lo[1] * m, top * m], [x_exc, p_in_hi[1] * m, b * m], priority=10)
        for k, (x_end, (ya, yb)) in enumerate(((x0, (p_in_lo[1], p_in_hi[1])), (x1, (p_out_lo[1], p_out_hi[1])))):
            res_top = CSX.AddLumpedElement("mirror_resist_%d" % k, ny=2, caps=True, R=r_feed)
            res_top.AddBox([x_end * m, ya * m, top * m], [x_end * m, yb * m, b * m])
    if thick:
        # The feeds are of the same copper as the layout: the port's sheet gets its thickness,
        # and its current probes, sheets in the feed's cross-section at the metal's plane, are
        # drawn round the whole strip (its top and side walls carry current too); the voltage
        # probe and the excitation already run from the ground to the strip's underside.
        for (xa, xb), (ya, yb) in (((x0, p_in_lo[0]), (p_in_lo[1], p_in_hi[1])),
                                   ((p_out_hi[0], x1), (p_out_lo[1], p_out_hi[1]))):
            pec.AddBox([xa * m, ya * m, h * m], [xb * m, yb * m, top * m], priority=10)
        for port in ports:
            for name in port.I_filenames:
                for prop in CSX.GetPropertiesByName(name):
                    for prim in prop.GetAllPrimitives():
                        corner = np.array(prim.GetStop())
                        corner[2] = top * m
                        prim.SetStop(corner)
    path = os.path.join(work, row["name"])
    os.makedirs(path, exist_ok=True)
    cells = [len(mesh.GetLines(d)) for d in range(3)]
    if mesh_only:
        print("%s: mesh %dx%dx%d, least cells %s um, time step %.2e s, metal moved onto the mesh by %.1f um at most"
              % (row["name"], cells[0], cells[1], cells[2],
                 "/".join("%.1f" % (1e3 * np.min(np.diff(np.array(mesh.GetLines(k))))) for k in range(3)),
                 courant_step(mesh), 1e6 * moved), flush=True)
        return None
    start = time.time()
    FDTD.Run(path, verbose=0, cleanup=True, numThreads=threads)
    seconds = time.time() - start
    f = np.linspace(fmin, fmax, 1601)
    # The feed's own impedance, from the fields at the input port's measuring plane, before the
    # S-parameters are referred to 50 ohm.
    ports[0].ReadUIData(path, f)
    z_feed = np.array(np.real(ports[0].Z_ref))
    for p in ports:
        p.CalcPort(path, f, ref_impedance=ref_impedance)
    s11 = ports[0].uf_ref / ports[0].uf_inc
    s21 = ports[1].uf_ref / ports[0].uf_inc
    return f, s11, s21, seconds, cells, {"moved": moved, "z_feed": z_feed}


def crossings(f, db, level):
    out = []
    for k in range(1, len(f)):
        if (db[k - 1] - level) * (db[k] - level) < 0:
            t = (level - db[k - 1]) / (db[k] - db[k - 1])
            out.append(f[k - 1] + t * (f[k] - f[k - 1]))
    return out


def judge(row, f, s11, s21):
    loss = -20 * np.log10(np.abs(s21))
    edges = asked_edges(row)
    found = crossings(f, loss, 10 * math.log10(2))
    if row["class"] == "Through":
        band = f <= 2 * edges[0]
        departure = float(np.max(np.abs(loss[band])))
        return [], edges, [0.0], departure, float(np.max(20 * np.log10(np.abs(s11[band]))))
    if row["class"] == "Low Pass":
        found = found[:1]
        band = (f >= 0.1 * edges[0]) & (f <= float(row["f1"]))
    else:
        centre = math.sqrt(edges[0] * edges[1])
        found = [max([x for x in found if x < centre], default=float("nan")),
                 min([x for x in found if x > centre], default=float("nan"))]
        lo, hi = band_pass_edges(row)
        band = (f >= lo) & (f <= hi)
    miss = [(a - b) / b for a, b in zip(found, edges)] if len(found) == len(edges) else [float("nan")]
    departure = max(abs(loss[k] - asked_db(row, f[k])) for k in np.nonzero(band)[0])
    worst_s11 = float(np.max(20 * np.log10(np.abs(s11[band]))))
    return found, edges, miss, departure, worst_s11


def print_profile(row, f, s11, s21, step=5e6):
    """The full-wave loss beside the asked one, every `step` Hz over the pass band (a low pass's
    0.1 to 1 of its cut-off) and a tenth of the band beyond each edge."""
    if row["class"] == "Band Pass":
        lo, hi = band_pass_edges(row)
    else:
        lo, hi = 0.1 * float(row["f1"]), float(row["f1"])
    reach = 0.1 * (hi - lo)
    loss = -20 * np.log10(np.abs(s21))
    for x in np.arange(lo - reach, hi + reach + step / 2, step):
        if x < f[0] or x > f[-1]:
            continue
        got = float(np.interp(x, f, loss))
        want = asked_db(row, x)
        # The share of the power neither reflected nor passed: what the layout radiates (the
        # metal and the slab are lossless), to the run's own accuracy of about 2 %.
        lost = float(np.interp(x, f, 1 - np.abs(s11) ** 2 - np.abs(s21) ** 2))
        print("  %.4f GHz%s loss %.3f dB, asked %.3f dB, %+.3f dB; S11 %.1f dB; radiated %.3f"
              % (x / 1e9, " " if lo <= x <= hi else "*", got, want, got - want,
                 float(np.interp(x, f, 20 * np.log10(np.abs(s11)))), lost))


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "build"))
    ap.add_argument("--work", default=None)
    ap.add_argument("--table", default=None)
    ap.add_argument("--only", default="")
    ap.add_argument("--coarse", action="store_true")
    ap.add_argument("--refine", type=float, default=1.0, help="divide every cell by this (convergence check)")
    ap.add_argument("--threads", type=int, default=3, help="openEMS threads per run")
    ap.add_argument("--across", type=int, default=3,
                    help="the least number of cells across every strip and gap in the plane (3)")
    ap.add_argument("--on-edges", action="store_true",
                    help="mesh lines on the metal's edges instead of a third inside and two thirds outside")
    ap.add_argument("--wall", type=float, default=1.0,
                    help="thick copper: cells beside the metal's edges of at most this many thicknesses (1)")
    ap.add_argument("--mesh-only", action="store_true", help="print each design's mesh and time step, run nothing")
    ap.add_argument("--max-steps", type=int, default=400000,
                    help="time steps at most (400000); the run ends sooner when its field energy has fallen by --end-db")
    ap.add_argument("--end-db", type=float, default=None,
                    help="end the run when the field energy has fallen by this many dB (40, a band pass 60, --coarse 30)")
    ap.add_argument("--margin", type=float, default=14.0,
                    help="slab beside and air above the metal, in substrate heights (14)")
    ap.add_argument("--profile", action="store_true",
                    help="also print the full-wave loss against the asked one over the pass band and just beyond it")
    a = ap.parse_args(argv)
    work = os.path.abspath(a.work or tempfile.mkdtemp(prefix="calvera_fullwave_"))
    os.makedirs(work, exist_ok=True)
    table = a.table
    if table is None:
        env = dict(os.environ, CALVERA_FULLWAVE_DIR=work, QT_QPA_PLATFORM="offscreen")
        subprocess.run([os.path.join(a.build, "tests", "ui", "test_ui"), "--gtest_filter=*FullWaveTableLayouts*"],
                       env=env, check=True, stdout=subprocess.DEVNULL)
        table = os.path.join(work, "table.tsv")
    rows = list(csv.DictReader(open(table), delimiter="\t"))
    only = [s for s in a.only.split(",") if s]
    total, ok_all = time.time(), True
    for row in rows:
        if only and not any(row["name"].startswith(o) for o in only):
            continue
        result = simulate(row, a.coarse, work, a.refine, a.threads, a.across, a.mesh_only, not a.on_edges,
                          wall=a.wall, max_steps=a.max_steps, end_db=a.end_db, margin_heights=a.margin)
        if result is None:
            continue
        f, s11, s21, seconds, cells, extra = result
        found, edges, miss, departure, worst_s11 = judge(row, f, s11, s21)
        ok = all(abs(x) <= 0.02 for x in miss) and departure <= 0.5
        ok_all = ok_all and ok
        print("%s: 3 dB full wave %s GHz, asked %s GHz, miss %s; program %s GHz; pass band departs %.2f dB; "
              "S11 worst %.1f dB; mesh %dx%dx%d, metal moved %.1f um at most; %.0f s, %d threads; %s"
              % (row["name"], "/".join("%.4f" % (x / 1e9) for x in found), "/".join("%.4f" % (x / 1e9) for x in edges),
                 "/".join("%+.2f %%" % (100 * x) for x in miss),
                 "/".join("%.4f" % (float(x) / 1e9) for x in row["program_3db"].split(",")[:2] if x),
                 departure, worst_s11, cells[0], cells[1], cells[2], 1e6 * extra["moved"], seconds, a.threads,
                 "meets" if ok else "misses"),
              flush=True)
        if a.profile:
            print_profile(row, f, s11, s21)
    if a.mesh_only:
        return 0
    print("verdict %s; %.0f s in all" % ("all meet 2 % and 0.5 dB" if ok_all else "some miss", time.time() - total))
    return 0 if ok_all else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
