#pragma once
// Two equal strips side by side: the even- and odd-mode impedances and effective permittivities
// of the pair from its width and gap (analysis), and the width and gap of given mode impedances
// (synthesis).
//
//  - Microstrip (medium kind 2): Kirschning and Jansen (1984), static and dispersive (the P1
//    term of the dispersion is the single strip's of their 1982 letter). Strip thickness:
//    Hammerstad and Jensen's width increments, for the capacitances in air and with the
//    dielectric apart, and the plate capacitance of the strip walls across the gap in the odd
//    mode.
//  - Stripline (kind 1): Cohn's exact zero-thickness map and his thick-strip corrections
//    (1955) applied to the program's single stripline (line_models.h), so that a wide gap gives
//    that strip in both modes; his two odd-mode forms are blended over gaps of 3 t to 7 t. The
//    medium is homogeneous: both modes have the permittivity of the dielectric.
// Other medium kinds have no coupled-line model here.
//
// Measured against tools/coupled_field_solver.py (a finite-volume solution of the cross-section,
// which meets Cohn's exact thin stripline to 0.01 %): thin microstrip pairs within 0.4 % in
// impedance and 0.3 % in effective permittivity; strips of t/h 0.03 to 0.06 within 2.6 % in
// impedance and 2 % in permittivity; Cohn's thick stripline within 1.7 %. The independent
// coding of the formulas (tools/coupled_line_formulas.py) agrees to 1e-9 relative
// (tests/circuit/lines/coupled_models_test.cpp).

#include "circuit/lines/records.h"

struct coupled_modes {
    long double Ze = 0.0L, Zo = 0.0L;  // ohm, one strip against ground in each mode
    long double ee = 1.0L, eo = 1.0L;  // effective permittivities
};

// The medium kinds with a coupled-line model: 1 stripline and 2 microstrip.
bool coupled_kind_supported(int tsubtype);

// The Newton step (dx, dy) of two residuals r0, r1 from forward differences: a0, a1 the
// residuals with x moved by hx, b0, b1 with y moved by hy. False when the Jacobian is singular.
bool newton_step_2d(long double r0, long double r1, long double a0, long double a1, long double b0,
                    long double b1, long double hx, long double hy, long double& dx, long double& dy);
// The names of those kinds, for notices.
inline constexpr const char* coupled_kinds_text = "Stripline or Microstrip (without cover)";

// The modes of strips of width w and gap s (metres) on the substrate at frequency f (hertz;
// 0 gives the static values). False, leaving `m` as it was, for another medium kind or a width,
// gap or thickness the formulas do not take.
bool coupled_line_modes(const tsub& sub, long double w, long double s, long double f,
                        coupled_modes& m);

// A member of an array of equal strips (two-port configurations 11 and 12, in which each strip
// is shared by the members of its two gaps): the modes of the pair of width w and gap s with
// half the single strip's capacitance (line_impedance_at) taken out of each mode, with the
// dielectric and in air. With the end lines' other halves as half strips, the members of an
// array sum to its nearest-neighbour capacitance matrix (each strip's capacitance to ground as
// the single strip's less what each neighbour screens). False when the pair has no model or a
// share is not positive.
bool coupled_array_member_modes(const tsub& sub, long double w, long double s, long double f,
                                coupled_modes& m);

// The dispersion of a single microstrip of width w (m) at f hertz in Kirschning and Jansen's
// model (1982): F with eeff(f) = er - (er - eeff(0)) / (1 + F). 0 for another medium or f <= 0.
long double microstrip_dispersion_term(const tsub& sub, long double w, long double f);

// A single microstrip of width w taken at f hertz as the coupled pairs are: its effective
// permittivity and impedance dispersed by Kirschning and Jansen's single-strip formulas (1982).
// `z` and `sqere` (root effective permittivity) carry the static values in and the dispersed
// ones out; unchanged for another medium or f <= 0.
void microstrip_single_at(const tsub& sub, long double w, long double f, long double& z,
                          long double& sqere);
// A hairpin's bend (a single line between its coupled arms, which are taken at the design
// centre with their dispersion) taken at the design centre too, so that each resonator's arms
// and bend follow one law; its per-metre values follow. Nothing changes for another medium or
// a line without length.
void hairpin_bend_at_centre(tseg& g, const tsub& sub, const param& p);

// The field solution's static modes of two strips of width w and gap s on microstrip against
// the closed-form ones (strip_array.h, two strips): impedance ratios and permittivity
// differences. The closed-form pair model is within about 1 % of the field in its impedances,
// which at the weak couplings of a narrow band's inner sections (Ze - Zo a few per cent of Ze)
// is some 5 % in the coupling: a 7th-order 5 % edge-coupled filter on FR-4 lost 0.72 dB in the
// band in the field where the closed form said 0.52 dB is designed. False for another medium,
// or when either has no solution. The last few are kept, so the analysis of a filter finds the
// figures its design computed.
struct pair_field_correction {
    long double ze = 1.0L, zo = 1.0L, ee = 0.0L, eo = 0.0L;
};
bool pair_field_correction_of(const tsub& sub, long double w, long double s, pair_field_correction& out);
// The modes of the pair at f with the static correction `k` applied before the closed-form
// dispersion: each impedance as the static one times its dispersed-over-static ratio, each
// permittivity as er - (er - e(0)) / (1 + F) with Kirschning and Jansen's F of the pair.
bool coupled_line_modes_corrected(const tsub& sub, long double w, long double s, long double f,
                                  const pair_field_correction& k, coupled_modes& m);

// Marks the pair `g` (a coupled section, `iport` non-zero, on microstrip) to take the field
// solution's correction at its width and gap in its line model; clears the mark where none
// applies (segment_model.cpp).
void set_pair_field_correction(tseg& g, const tsub& sub);

// The width and gap whose modes have the impedances Ze > Zo, by Newton's method in the
// logarithms of both; `w` and `s` carry the start (non-positive: a start of its own) and the
// result. False, leaving both as they were, when no pair of this medium has these modes.
bool coupled_line_dimensions(const tsub& sub, long double Ze, long double Zo, long double f,
                             long double& w, long double& s);
