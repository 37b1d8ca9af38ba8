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
