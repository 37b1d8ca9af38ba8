#pragma once
// The transmission-zero steps of the ladder extraction: a single imaginary-axis zero (a partial
// pole removal at infinity, then a resonator), a pair of imaginary-axis zeros on the two sides
// of the band centre (a series L and C removed together, then two resonators), and an off-axis
// zero of a quadruplet +-s +-jw (two elements, then a four-element section).
//
// The steps work on the working zero list `synth_zeros` (slots 1..zero_index still pending; its
// sequence numbers name the ladder position of each zero's resonator, 0 = free) and on the
// working immittance `remainder`. Plain element values go to siz[n + 1] and siz[n + 2] of the
// circuit being built (n its element count); resonator values come back in `section_values`.
// A false result realises nothing (zeros may have been exchanged); no step shows a notice.
//
// Not re-entrant: the working zero list is a design global.

#include "circuit/circuit.h"
#include "numeric/complexl.h"
#include "numeric/poly2.h"
#include "numeric/roots.h"

// The resonator values a step hands back: ext[1], ext[2] of the first resonator, ext[3], ext[4]
// of the second (ext[0] unused), and the position marked as an off-axis section (0 none).
// `reciprocal_first` is an input of the off-axis step: take the reciprocal's term first at every
// position (the form whose section closes the two-port of a doubly terminated design).
struct section_values {
    long double ext[5] = {1.0L, 1.0L, 1.0L, 1.0L, 1.0L};
    int quad_position = 0;
    bool reciprocal_first = false;
    // A single zero below the band of a two-sided band ladder: the element at the position is
    // the partially removed pole at the origin (siz[n + 1] its 1/s coefficient).
    bool origin_removal = false;
};

// The pole pair to remove for the zero z: {z, -z} for a singly terminated ladder or a diplexer
// class; otherwise the root of `candidates` nearest to z (|dRe| + |dIm|), taken as a real pair
// +-|Re r| when it lies within 0.01 of the real axis and further than 0.01 from the imaginary
// axis, else with its conjugate.
rootl choose_pole_pair(complexl z, const rootl& candidates, const circuit& c);

// One imaginary-axis zero at `position`: siz[n + 1] the partially removed element, ext[1] = 1/k
// and ext[2] = k/d of the resonator term k s / (s^2 + d). zero_index falls by one. With
// `origin_allowed`, a zero below the band of a two-sided band ladder whose element at infinity
// is out of range takes the pole at the origin instead (out.origin_removal).
bool extract_zero_section(int& zero_index, poly2l& remainder, circuit& c, int position,
                          double min_value, section_values& out, bool origin_allowed = false);

// Two imaginary-axis zeros on opposite sides of 1 at `position` (or, when the zero due is an
// off-axis one and quad_count is not 0, an off-axis section): siz[n + 1] = C, siz[n + 2] = L,
// ext[1..2] the second zero's resonator, ext[3..4] the first's. zero_index falls by two.
bool extract_zero_pair_section(int& zero_index, int& quad_count, poly2l& remainder, circuit& c,
                               int position, bool single_sided, section_values& out);

// The off-axis zero zero_index (s + jw, s > 0, w > 0): two first-stage elements in siz[n + 1],
// siz[n + 2] and the four section values in ext[1..4]; zero_index and quad_count fall by one.
bool extract_quadruplet_section(int& zero_index, int& quad_count, poly2l& remainder, circuit& c,
                                int position, bool single_sided, section_values& out);

// Placement of a two-position tank at `position`: siz[n + 1] into the position, the resonator
// as the compound element at position - 1 (inductor ext[2] and capacitor ext[1] beside a
// capacitor, the other way round beside an inductor).
void place_zero_tank(circuit& c, int position, const section_values& v);

// The tank's range test: the compound element when both its values lie below `floor` or both
// above `ceiling`, the plain element when its value lies outside the window.
bool tank_out_of_range(const circuit& c, int position, double floor, double ceiling);

// The reactance function of the lossless two-port behind a doubly terminated impedance
// Z = (m1 + n1) / (m2 + n2) (m the even, n the odd parts): with the far port open or shorted,
// z11 = m1 / n2 or 1 / y11 = n1 / m2, whichever keeps the pole at infinity of Z's numerator
// order (the numerator's part of the parity of its order over the other parity of the
// denominator). A ladder extracted from it realises that function at its load end; closed by
// Z(0) at the far end it has the input impedance Z only when the far end shows no modes of its
// own (`ladder_closes_to` checks).
poly2l lossless_two_port_function(const poly2l& z);

// True when the extracted prototype ladder, closed at its far end by Z(0), has the input
// impedance Z at a spread of frequencies (relative error below 1e-6: far above the rounding of
// the ladders this synthesis builds, far below the error of a ladder of another response).
bool ladder_closes_to(const circuit& c, const poly2l& z);
