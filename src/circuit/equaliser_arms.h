#pragma once
// The amplitude equalisers at the load end of a ladder as rational functions of the normalised
// s, for the symbolic transfer function: the shunt arm across the load, the series arm between
// the ladder and the load, and the series arm's correction of the finished transfer function.
// R is the reference resistance of the normalisation; the frequency scale is the circuit's
// cut-off frequency.

#include "numeric/poly2.h"

struct circuit;

// A resistance in series with up to two parallel resonators (an absent resonator is a short).
poly2l shunt_equaliser_arm(const circuit& c, long double R);
// A resistance in parallel with up to two series resonators, the bottom-line twin added for a
// balanced circuit; a zero resistance makes the whole arm a short (the zero function).
poly2l series_equaliser_arm(const circuit& c, long double R);
// H multiplied by (R + X)/R, the division by X's denominator taken as exact.
void series_equaliser_correction(poly2l& H, const poly2l& X, long double R);
