#pragma once
// The pieces of the Elliptic generator, shared between its source files.

#include "approx/stopband_shared.h"
#include "numeric/poly.h"
#include "numeric/roots.h"

// Work objects of the design, kept between calls.
struct elliptic_work {
    polyl zero_params;  // value list: p_k = sqrt(1 - 1/w_k^2) per transmission-zero slot
    polyl product;      // work polynomial of x_roots_to_s_poly
    polyl numerator;    // N(s)
    polyl denominator;  // D(s), during the iteration in u = s^2
    rootl pole_roots;   // roots u_k = -w_k^2 of D in u; in s after a translation
    rootl zero_roots;   // roots of N for a rebuild
};

elliptic_work& elliptic_workspace();

// The convergence measure of the fixed-point iterations: the change of a watched value from pass
// to pass, with a count of the passes whose change grew.
struct change_measure {
    long double err = 99.0L;
    long double previous_err = 100.0L;
    long double previous_value = 0.0L;
    int rises = 0;

    void record(long double value)
    {
        previous_err = err;
        err = value > previous_value ? value - previous_value : previous_value - value;
        if (previous_err < err) ++rises;
        previous_value = value;
    }
    // Another pass while the change is not below the bound and it grew fewer than six times.
    bool unsettled(long double bound) const { return err >= bound && rises < 6; }
};

// The plain design from the selectivity onwards: leaves K(s) in `ks` (its validity untouched).
// The band globals may hold a widened or constricted band; the caller restores them to `entry`,
// the values they had when the routine started.
void elliptic_design(const saved_bands& entry, bool zig);

// The asymmetric band pass: K(s) from the zero iteration of the two sides, with the stop-band
// attenuation matched when it is given in dB, and the stop-band results.
void elliptic_asymmetric(const saved_bands& entry);

// The "Constrict Ripple" flows; they end the routine (ks.val set, band globals restored).
void elliptic_constricted(const saved_bands& entry, bool zig);
