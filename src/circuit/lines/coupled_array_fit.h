#pragma once
// The last step of an interdigital, combline or hairpin design on a substrate: its response
// brought onto the prototype's shape.
//
// The array is designed resonator by resonator and gap by gap against the nearest neighbours'
// couplings (coupled_realisation.cpp). On a medium the couplings between strips further apart
// do not vanish and travel at other speeds than the nearest ones, and they tilt the ripple:
// a fifth-order 0.1 dB interdigital on FR-4 comes out with its lobes at 0.20, 0.12, 0.12 and
// 0.04 dB. No choice of gaps alone mends that: the fit moves every gap and every resonator's
// tuning (the interdigital's extension, the combline's capacitor) with Newton's method on the
// whole array's response (coupled_array.h) until its interior loss maxima stand at the
// prototype's levels and its band edges at the asked frequencies.
//
// A hairpin on a substrate is fitted the same way, its bends the resonators' tunings: each
// section is designed at the centre as an inverter between the arms its bend shortens, and the
// inverters' own slopes over the band leave the ripple above the prototype's (a fifth-order
// 0.1 dB hairpin of 10 % on alumina: 0.16 dB).
//
// The unknowns: a filter between equal terminations that is symmetric end for end is kept so
// (its reflection zeros then stay on the frequency axis by themselves), which leaves n / 2 + 1
// gaps and (n + 1) / 2 tunings, as many as the n - 1 maxima and two edges.

#include "circuit/lines/coupled_design.h"
#include "circuit/lines/records.h"

struct array_fit_report {
    bool tried = false;     // the filter has the ripple, the symmetry and the lobes the fit needs
    bool improved = false;  // the fitted array is kept (it stands nearer the prototype)
    int steps = 0;
    // The largest deviation before and after: of a maximum from its level (dB), or of an edge
    // from its frequency counted as 0.1 dB per 0.2 % of the centre.
    long double before = 0, after = 0;
};

// Fits the realised filter `t` (a delivered interdigital, combline or hairpin on stripline or
// microstrip, `topology_kind` set) to the prototype `p`; leaves `t` as it was unless the fit
// improves it.
// The maxima are those of the loss-free response, the edges those of the filter's own analysis
// (where the band design put them).
array_fit_report fit_array_pass_band(transline& t, const coupled_prototype& p);
