#pragma once
// Steps shared by the stop-band prototype generators (Chebyshev II, hourglass, Elliptic).

#include "numeric/poly.h"
#include "numeric/roots.h"

// The band globals cutfr, bw, bw1 and bw2 as they stood when a generator started.
struct saved_bands {
    double cutfr, bw, bw1, bw2;
    static saved_bands current();
    void restore() const;
};

// Held by a generator for its whole run: on every way out it leaves in passfref the pass-band
// edge it used (passf as it ends), from which the prototype update takes passf back when the
// stop band is given in dB.
struct leaves_used_edge {
    leaves_used_edge() = default;
    leaves_used_edge(const leaves_used_edge&) = delete;
    leaves_used_edge& operator=(const leaves_used_edge&) = delete;
    ~leaves_used_edge();
};

// Narrow-band widening: an asymmetric design (norderhi not 0) whose bw/cutfr lies below the
// threshold for its total order is computed on the band centred at 1 with width k and
// `narrow_band` set. Returns true when the band was widened.
bool widen_narrow_band();

// s^n p(x/s) with n the order of p. The library's polyl::lowpass_to_highpass removes the roots
// at the origin first, which loses a factor x for each of them; this form keeps it, so that the
// image of the Chebyshev polynomial P_n of odd order is wp s^(n-1) Q(wp/s) and not Q alone.
polyl reciprocal_image(const polyl& p, long double x);

// The odd (even) polynomial D in s written as a polynomial in u = s^2 (coefficient i = old
// coefficient 2i) and back.
polyl to_square_variable(const polyl& d);
polyl from_square_variable(const polyl& d);

// Zig-zag spreading of transmission zeros: every root r is multiplied by 1 + (f(r) - a) / c,
// where f(r) is |Im r| (roots in s) or |Re r| (roots in s^2) and a is its smallest value over
// the set, so the lowest zero keeps its place and the others move outward in proportion to
// their distance from it.
void spread_roots(rootl& r, long double c, bool square_variable);


// The lowest frequency w > 0 at which |K(jw)| has an extremum: the smallest |Im r| over the roots
// r of the numerator of dK/ds with a real part of exactly 0 and a non-zero imaginary part;
// 1e300 when there is none. Function-static work objects: not re-entrant.
struct poly2l;
long double lowest_axis_extremum(const poly2l& k);
