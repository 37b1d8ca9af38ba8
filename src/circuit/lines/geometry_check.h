#pragma once
// The geometry a line-and-stub filter can be built with: every line and stub wide enough for
// the substrate and the page's minimum width, every stub of some length, no line of negative
// length, and no line shorter than the junction pieces of the stubs at its ends. A filter that
// fails is still the analysed circuit, but it cannot be laid out as analysed; the window marks
// it and the layout exports refuse it.

#include "circuit/lines/records.h"

namespace calvera::layout {

enum class geometry_fault_kind {
    none,
    stubs_too_wide,        // a line shorter than the pieces of it its junctions keep
    below_minimum_width,   // narrower than the page's minimum width
    below_half_thickness,  // narrower than half the conductor thickness (outside the line model)
    no_width,              // a width of zero or less
    negative_line_length,  // a line of negative length
    stub_without_length,   // a stub of zero or negative length
};

struct geometry_fault {
    geometry_fault_kind kind = geometry_fault_kind::none;
    bool stub = false;         // the fault is a stub's (else a line's)
    int position = -1;         // the position (junction) of the line or stub
    long double value = 0.0L;  // the width or length at fault, metres
    long double limit = 0.0L;  // what it falls short of, metres (the junctions' share, the minimum)
    bool gap = false;          // the fault is a coupled section's gap (else a strip's)
    explicit operator bool() const { return kind != geometry_fault_kind::none; }
};

// The first line at or after position 0 that is shorter than the pieces of the stubs at its
// two ends take of it (Hammerstad's reference planes), or -1. Only plain line-and-stub filters
// (`topology_kind` 0) have such junctions. `share` receives that share in metres.
int first_overlapping_line(const transline& t, double* share = nullptr);

// The first geometry fault of a plain line-and-stub filter on a physical medium (an RLGC
// filter has no widths, only lengths): widths are held to `minimum_width` (0 for none) and to
// half the conductor thickness, lengths to zero, lines to their junctions' share. Coupled
// topologies are checked by their own realisation and give none here.
geometry_fault first_geometry_fault(const transline& t, long double minimum_width);

// The same with the page's minimum width that the realisation holds its widths to.
geometry_fault first_geometry_fault(const transline& t);

// The narrowest strip or gap a layout is written with while the page sets no minimum: narrower
// strips cannot be etched on a board or held to their width on a thin-film substrate, and a gap
// is cut by the same etch (its two edges undercut, and a coupled pair's coupling follows its gap
// more closely than its width), so the coupled sections' gaps are held to the same figure.
constexpr long double default_minimum_width = 50e-6L;

// The first strip narrower than the page's Min Width, or than `default_minimum_width` where the
// page sets none (a maximum below it taking its place), on a physical medium: a line or stub of
// a line-and-stub filter, its coupled sections (notch resonators) included; a coupled band
// pass's strips (its coupled sections, a hairpin's bends); and, `gap` set, the gaps of either's
// coupled sections against the page's Min Gap or the same default. None when every strip and
// gap can be made.
geometry_fault first_narrow_strip(const transline& t);

// The width-to-height range the microstrip line and end models are fitted over
// (Hammerstad-Jensen, Kirschning-Jansen-Koster): 0.01 to 100.
constexpr long double microstrip_least_ratio = 0.01L;
constexpr long double microstrip_largest_ratio = 100.0L;

// The first line or stub of a plain line-and-stub filter on microstrip whose width lies outside
// that range (`value` its width, `limit` the width at the nearer end of the range); none on other
// media, or when every strip lies inside it.
geometry_fault first_strip_outside_models(const transline& t);

// The largest ratio of widths a microstrip step is analysed as a step for. The analysis takes
// each step as Hammerstad's step capacitance alone (the wide strip's open end times 1 - W2/W1;
// E. Hammerstad, "Equations for microstrip circuit design", 5th European Microwave Conference,
// 1975), with no series inductance. The published models of the step hold over narrow ranges:
// the closed-form fits of Gupta, Garg and Bahl (Microstrip Lines and Slotlines, Artech House
// 1979, after Garg and Bahl, Int. J. Electronics 45, 1978) give the capacitance for
// 1.5 <= W1/W2 <= 3.5 (er <= 10) and 3.5 <= W1/W2 <= 10 (er = 9.6), and the inductance for
// W1/W2 <= 5 (W2 = h); the field solutions of the step capacitance (C. Gupta and A. Gopinath,
// IEEE Trans. MTT-25, pp. 819-822, Oct. 1977) cover narrow strips of 0.1 to 2 heights onto
// wide ones up to 10 heights, er 2.3 to 15.1: steps up to 100 : 1. Within that the capacitance
// tends to its open-end limit and the current-spreading inductance the analysis leaves out
// stays small: a full-wave run of the FR4 stepped Butterworth 5 (1.6 mm, er 4.4) reads 0.01 to
// 0.16 nH at its 36.5 : 1 steps, which move its response little, and 0.41 nH at its 190 : 1
// steps, which take about 2 % off its 3-dB point. A step past 100 : 1 is marked as the model's
// extrapolation. (The strips' own W/h is held by first_strip_outside_models.)
constexpr long double microstrip_step_largest_ratio = 100.0L;

// The first step in width of a stripline filter (between two single strips, or onto a port
// line) whose strips lie outside the range of the step model (tsub::stripline_step_model_holds
// at the design's frequency): `value` the narrower strip's width below `limit`, the least width
// the model holds for (0.35 of the ground-plane spacing); or, where the strips are wide enough,
// the wider strip's width above `limit`, the widest whose guide stays under half a wavelength.
// On microstrip (tsubtype 2) the step between plain strips, or onto a port line, of the
// largest width ratio among those whose wider strip (`value`) passes `limit`,
// microstrip_step_largest_ratio times the narrower one.
// None on other media.
geometry_fault first_step_outside_model(const transline& t);

// The width limits that hold every step of a microstrip filter (those first_step_outside_model
// checks) within microstrip_step_largest_ratio and keep its strips otherwise as they are:
// `least`, the widest strip of the steps over that ratio, over the ratio, and `widest`, the
// widest line or stub of the filter. Both 0 on other media or where no step passes the ratio.
struct step_width_limits {
    long double least = 0.0L;
    long double widest = 0.0L;
};
step_width_limits microstrip_step_width_limits(const transline& t);

// The width-to-height range of the strips at a stub's junction with its line that a published
// microstrip junction model is fitted over. The layout puts the analysis' node at Hammerstad's
// reference planes (E. Hammerstad, "Computer-aided design of microstrip couplers with accurate
// discontinuity models", IEEE MTT-S Digest 1981, pp. 54-56), whose shifts are fits of a
// planar-waveguide reading of the junction made near equal arm impedances and state no range of
// widths; the closed-form junction models fitted to measurements, Kirschning, Jansen and Koster's
// ("Measurement and computer-aided modeling of microstrip discontinuities by an improved
// resonator method", IEEE MTT-S Digest 1983, pp. 495-497), were fitted to resonator
// measurements, and the range stated with them (given for the same paper's bends) is W/h 0.2 to
// 6 on er 2.36 to 10.4, up to 14 GHz; it is taken here for the junction. Outside it no published
// model places the junction: the FR4 and alumina stub low passes whose 92 and 93 um lines (W/h
// 0.058, 0.073) meet 13.7 and 2.57 mm stubs lie 4.1 % below and 3.3 % above their designed 3-dB
// points in a full-wave run of their drawings. A junction whose strips lie outside the range is
// marked as the model's extrapolation. Held inside it by the page's width limits, the FR4 one
// meets its design full wave (-0.07 %) and the alumina one does not (+6.8 %: there the miss
// follows the stub's width), so the mark names the range, and on substrates up to
// junction_checked_permittivity the synthesis command tries the page's limits at it and says
// what they give.
constexpr long double junction_least_ratio = 0.2L;
constexpr long double junction_largest_ratio = 6.0L;

// The widths of strip a symmetric stripline's parallel-plate model holds for at f hertz (f 0: no
// upper bound): Altschuler and Oliner's equivalent width of a thin strip, D = W + (2 b / pi) ln 2,
// which puts the strip's edge fringes as the planar guide's, from 0.35 of the ground planes'
// spacing b up (Cohn's wide-strip range, where the two edges' fringes no longer interact), to the
// width whose guide reaches half a wavelength, where its first higher mode starts. The stripline
// step's figures and the stripline junction's reference planes are both read in that guide.
struct planar_width_range {
    long double least = 0.0L;
    long double widest = 0.0L;
};
planar_width_range stripline_planar_range(const tsub& s, long double f);

// The junction of a plain line-and-stub filter one of whose strips (a main arm, a port line
// included, or the widest stub on the line there) lies furthest outside the range its junction
// model holds for: on microstrip (tsubtype 2) junction_least_ratio .. junction_largest_ratio
// heights; on stripline (tsubtype 1) stripline_planar_range at the design's frequency, whose
// parallel-plate guide the junction's reference planes are read in (layout_columns.h). `value`
// the strip's width, `limit` the width at the nearer end of the range, `stub` set for the stub,
// `position` the junction. None on other media, or when every junction's strips lie inside the
// range.
geometry_fault first_junction_outside_model(const transline& t);

// The highest substrate permittivity on which a microstrip stub filter's junctions, drawn at
// the held planes (layout_columns.h), are known to meet a full wave: a full-wave run of the FR4
// (4.4) Butterworth 5 stub low pass held to W/h 0.2 to 6 meets its design (-0.07 %), but on
// 1.27 mm alumina (9.8) no stub low pass tried does, whatever its widths: held to 254 um lines
// (W/h 0.2) on 5.74 and 4.06 mm stubs +4.9 and +5.5 % at the finest mesh run (+3.1 to +3.9 % for
// the first, extrapolated), 127 um on 2.54 mm +4.1 % and the unlimited 93 um on 2.57 mm +3.3 % at
// the coarsest. Run
// alone, the 5.74 mm stub's junction takes the miss: it holds the static charge of the held
// planes but resonates at Hammerstad's, 52 % above the held planes' notch; neither Hammerstad's
// whole T nor a planar-circuit reading of the stub meets it. Past this permittivity the drawn
// lengths are the model's extrapolation.
constexpr long double junction_checked_permittivity = 4.4L;

// The first junction of a plain microstrip line-and-stub filter (tsubtype 2) on a substrate of
// permittivity above junction_checked_permittivity: `value` the substrate's permittivity,
// `limit` junction_checked_permittivity, `position` the junction. None on other media, on
// substrates up to that permittivity, or without a stub junction.
geometry_fault first_junction_past_checked_permittivity(const transline& t);

// The junctions of a microstrip stub filter known to meet a full wave at the held planes
// (layout_columns.h) are those whose two main arms are of one width, whatever the stub (the FR4
// Butterworth 5 stub low pass held to W/h 0.2 to 6, shunt first: a 9.6 mm stub between 320 um
// arms), and those whose arms differ under a stub no wider than the wider arm (its end stubs,
// 2.08 mm, on the 3.02 mm feed and a 320 um arm): -0.07 % full wave, -0.25 % at the finer mesh. A junction whose arms
// differ and whose stub is wider than the wider arm is drawn as that arm's metal across the
// stub's whole width, the narrower arm leaving it through a step: the same filter series first
// (9.6 mm stubs between a 2.06 mm end line and the 320 um line) lies 4.5 % below its design full
// wave (4.2 % at the finer mesh) where the closed form of its drawing puts it at -0.3 %. Its two
// junctions run alone, facing each other over that line, take -3.7 % of it: they hold more
// static charge than the held planes give them (0.48 pF more at 0.25 GHz, some 1.6 mm more of
// the stub), and Hammerstad's planes and whole T, written for arms of near one impedance, lie
// further off the other way (the filter at +15 and +9 %). Such a junction's drawn lengths are
// the model's extrapolation.

// The first junction of a plain microstrip line-and-stub filter (tsubtype 2) whose main arms
// differ in width by more than 1 % and whose stub piece is wider than the wider arm: `value` the
// stub piece's width, `limit` the wider arm's, `position` the junction. None on other media or
// where every junction is of the kinds above.
geometry_fault first_unequal_arm_junction(const transline& t);

// Whether a design's strips, steps and junctions all lie inside the models the window holds its
// drawing to: none of first_strip_outside_models, first_step_outside_model,
// first_junction_outside_model, first_junction_past_checked_permittivity,
// first_unequal_arm_junction and first_step_strip_outside_model names one.
bool drawn_within_models(const transline& t);

// The width-to-height range of the strips at a microstrip step that the step analysis is held
// to. The analysis takes each step as Hammerstad's capacitance alone (microstrip_step_largest_ratio
// above); the published step models that carry the step's series inductance are fitted over
// narrower ranges still (Gupta, Garg and Bahl's inductance for W1/W2 <= 5 with W2 = h), and
// outside theirs they do not approach the step: a full-wave run of each step of the FR4 stepped
// Butterworth 5 (1.6 mm, er 4.4, 35 um) alone reads 0.41 to 0.56 nH at its 190 : 1 steps and
// 0.01 to 0.16 nH at its 36.5 : 1 ones, where Gupta, Garg and Bahl's fit gives 23.4 and 2.5 nH
// and the planar waveguide's H-plane step (Oliner's, on Wheeler's equivalent widths) 1.18 and
// 0.47 nH; either taken into the analysis moves that filter's 3-dB point further from its full
// wave than Hammerstad's capacitance alone (STEPFIGURES). The range the step analysis meets the
// full wave over is that of the junction models, W/h 0.2 to 6: ... (FULLWAVE). A step one of
// whose strips lies outside it is marked as the analysis' extrapolation.
constexpr long double step_least_ratio = 0.2L;
constexpr long double step_largest_ratio = 6.0L;

// The microstrip step (between plain strips, or onto a port line, as first_step_outside_model
// walks them) one of whose two strips lies furthest outside step_least_ratio ..
// step_largest_ratio heights: `value` its width, `limit` the width at the nearer end of the
// range, `position` the step. None on other media, or when every step's strips lie inside.
geometry_fault first_step_strip_outside_model(const transline& t);

}  // namespace calvera::layout
