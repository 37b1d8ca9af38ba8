#pragma once
// The Butterworth prototype: K(s) = s^n, with the user's stop-band zeros as transmission zeros,
// and its asymmetric band-pass form balanced between the two band edges.
//
// |H(jw)|^2 = 1 / (1 + |K(jw)|^2): with K(s) = s^n the half-power point lies at w = 1.

#include "numeric/poly2.h"

// Builds K(s) into `ks` from the design globals (type 2). Success leaves ks.val = 1, every
// failure ks.val = 0 with a notice. Adds the stop-band zeros to the denominator and rebuilds
// the prototype zero set `gprzero`, or for an asymmetric band pass balances K(s) between the
// band edges and stores the chosen scale as the asymmetric scale (ks.param.rmid).
void butterworth_prototype();

// Makes the attenuation at the band edges edge1 and edge2 equal by substituting s -> x s in
// the numerator N of k (the denominator stays): a Newton iteration on
// ln|K(j lo)| - ln|K(j hi)| (at most 50 passes, to 1e-12), which when it gets within 1e-4 also
// sets |K(j lo)| = 1; otherwise a fallback that moves both edges to the half-power point. The
// chosen frequency scale comes back in `scale`. Nothing happens for nhi = 0.
void equalize_asymmetric_edges(poly2l& k, long double edge1, long double edge2, int nlo, int nhi,
                               long double& scale);
