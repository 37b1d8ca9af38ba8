#pragma once
// The hourglass prototype, type 5: K(s) equiripple in both bands and reciprocal, its numerator
// the reversed denominator, N(s) = s^n D(1/s) (times s for an odd order), so that
// |K(jw)| |K(j/w)| = 1: the reflection zeros mirror the transmission zeros about w = 1. The
// denominator is D(s) = s^n E(wp/s), E the equiripple numerator whose transmission zeros are the
// images wp / w_k of the reflection zeros w_k; a fixed-point iteration on the numerator finds
// the pair (at most 200 passes, to a change of 1e-21 in |N(j)|, or six passes whose change grew).
//
// The stop band runs from wp = passf (1.2 when passf is not above 1; passf itself is kept).
// The zig-zag option spreads the transmission zeros of odd orders; the even-order options move
// the lowest reflection-zero pair to the origin ("Mod Pass") and the highest transmission-zero
// pair to infinity ("Mod Stop"), after which the design is repeated once with the edge ratio
// corrected for that move. K is scaled to |K(j)| = 1.
//
// An asymmetric band pass (a high-side order, not a symmetric band pass) iterates between the
// inverse band images of the zeros and the asymmetric Chebyshev I numerator for them, balances
// the two band edges and ends like the Chebyshev II band pass (stop-band edges and
// attenuations).
//
// Writes `ks` and ks.val = 1 (0 when the inner Chebyshev I design of the band form was refused).

#include "numeric/poly2.h"

void hourglass_prototype();

// Pass limit of each direction of the scale search: g may change by 1.02^5000 (about 1e43).
inline constexpr int hourglass_scale_pass_limit = 5000;

// The scale search of an asymmetric hourglass band design, run by the prototype driver on
// T = Kd(s) Kd(-s) / (Kn(s) Kn(-s)) (the inverted mirror product of K): with D0 the denominator
// of T as given, T's denominator becomes T.num + g^2 D0, and g is raised by 1.02 while the
// squared magnitude |T(j edge)| lies above `target`, or, when it started below, lowered by 1.02
// while it lies below. Each direction stops after `pass_limit` steps (the magnitude cannot cross
// the target when Kd vanishes at the edge, or when the target is 1); `limited` tells whether a
// limit was reached. Returns g; T's denominator is left as T.num + g^2 D0.
long double hourglass_scale_search(poly2l& T, long double edge, long double target, bool& limited,
                                   int pass_limit = hourglass_scale_pass_limit);
