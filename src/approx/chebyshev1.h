#pragma once
// The Chebyshev I prototype (type 3; also run by the Chebyshev II, hourglass and elliptic
// generators): K(s) with an equiripple pass band, |G(jw)|^2 = 1 / (1 + atten^2 |K(jw)|^2).
//
// It covers the plain equiripple function P_n(s) (optionally moved so that the band edge lies at
// the cut-off attenuation), the equiripple function with the user's stop-band zeros, the
// even-order modification with its zero matching, the asymmetric band-pass form (a high-side
// order) and the constricted pass band ("Constrict Ripple").

#include "numeric/poly2.h"

// Builds K(s) into `ks` from the design state; ks.val = 1 on success, 0 with a notice on a
// failure (the constricted and odd asymmetric forms that their acceptance test refuses fail
// silently). The band-edge globals and the order read the same afterwards as before.
void chebyshev1_prototype();

// The acceptance test of a constricted result K. `edge` is the lower edge of the band over which
// the design is equiripple, `upper` the pass-band edge. The generators scale K to the ripple
// level at the pass-band edge after the test, so the test is on the shape of K: K is accepted
// when it is a usable characteristic function (finite coefficients, a numerator of order 1 or
// more, |K(j upper)| > 0) whose magnitude nowhere in the pass band exceeds its value at `upper`
// (within constriction_tolerance). The pass band runs from `edge` to `upper`, and down to w = 0
// when K(0) is finite (a low-pass shape). With a stop-band ratio and an attenuation in dB (both
// positive) the attenuation 10 log10(1 + atten^2 |K(j ratio)/K(j upper)|^2) must also reach it.
// `band` is the constricted band of the elliptic flows (0 "Pass", 1 "Stop", 2 "Both"); the test
// is the same for all of them.
bool constricted_result_accepted(const poly2l& k, double edge, double upper, double ratio,
                                 double attenuation, int band);

// The acceptance test of a constricted zig-zag result: the same test on the pass band from
// `lower` to `upper`.
bool constricted_zigzag_accepted(const poly2l& k, double lower, double upper);

// Relative margin by which |K(jw)| may exceed its value at the pass-band edge anywhere in an
// accepted constricted pass band.
inline constexpr long double constriction_tolerance = 1e-6L;
