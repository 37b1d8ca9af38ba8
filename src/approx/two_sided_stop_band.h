#pragma once
// The stop bands of a two-sided band pass with transmission zeros ("Asymmetric" Chebyshev II,
// Hourglass and Elliptic band passes): each leg's least attenuation, measured on the finished
// G(s) from that leg's stop-band edge outward.
//
// The low-pass leg (the order, "Low Stop Ratio") is the stop band above the pass band, the
// high-pass leg (the high order, "High Stop Ratio") the one below it. A leg's ratio R gives its
// edge as the band transformation of a low-pass ratio does: the stop band R times as wide as the
// pass band about the same geometric centre, w = (sqrt(B^2 + 4 w1 w2) +- B) / 2 with
// B = R (w2 - w1), + for the low-pass leg and - for the high-pass leg.
//
// The attenuation is dB below the pass band's peak (the top of its ripple between w1 and w2,
// refined by golden section). Each leg is scanned over three decades from its edge outward on a
// logarithmic grid of 6000 points, the edge included, and every lobe top between two samples is
// refined by golden section: the least attenuation of a leg is at its edge or on a lobe, never
// only at its outermost lobe. A leg that reaches the peak states 0 dB. The result is false (the
// figures untouched) when the band, an edge or the peak is not a positive finite number, or a
// leg's top is not finite.

#include "numeric/poly2.h"

struct two_sided_legs {
    long double low_pass_leg = 0;   // dB, above the pass band
    long double high_pass_leg = 0;  // dB, below the pass band
};

long double two_sided_low_pass_leg_edge(long double w1, long double w2, long double ratio);
long double two_sided_high_pass_leg_edge(long double w1, long double w2, long double ratio);

// A band pass given by its two attenuations: the ratio of each leg beyond whose edge the leg keeps
// its entry (dB below the pass band's peak, within `slack` dB) everywhere over the three decades
// from the band's own edge, the edge where the attenuation last rises through the entry walking
// outward (a lobe below the entry moves the edge beyond it). The ratio is the width |w - w1 w2 / w|
// over w2 - w1. False (the ratios untouched) for an invalid band or peak, or a leg that never
// keeps its entry at the end of its three decades.
bool two_sided_keeping_ratios(const poly2l& g, long double w1, long double w2, long double low_pass_entry,
                              long double high_pass_entry, long double slack, long double& low_pass_ratio,
                              long double& high_pass_ratio);

bool two_sided_leg_attenuations(const poly2l& g, long double w1, long double w2, long double low_pass_ratio,
                                long double high_pass_ratio, two_sided_legs& legs);

// The pass band's own edges: the attenuation (dB below the pass band's peak) at w1 and at w2 of
// the finished G(s). False (the figures untouched) for an invalid band or peak.
struct two_sided_pass_edges {
    long double lower = 0;  // dB at w1
    long double upper = 0;  // dB at w2
};

bool two_sided_pass_edge_attenuations(const poly2l& g, long double w1, long double w2, two_sided_pass_edges& edges);
