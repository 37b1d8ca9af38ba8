#pragma once
// The last gate before a computed transfer function is marked valid: a result with a coefficient
// that is not a finite number, an identically zero numerator (a design that has gain), a pole in
// the right half of the s-plane, or a denominator order other than the design's is not a
// transfer function of the design, whatever step produced it.

#include "numeric/poly2.h"
#include "numeric/polyml.h"

enum class transfer_fault { none, not_finite, no_gain, unstable, wrong_order };

// The fault of the coefficients co[0..order] taken as a numerator (FIR taps): one that is not a
// finite number, or all of them zero (no gain); none for an order below 0.
transfer_fault coefficients_fault(const long double* co, int order);

// The fault of f, or none. expected_order < 0 skips the order test; s_plane adds the pole test
// (a real part above 0, from the roots of the denominator).
transfer_fault transfer_function_fault(const poly2l& f, int expected_order, bool s_plane);

// The pole test on a cascade of s-domain sections, exact for sections of order 1 and 2 (a
// section denominator whose coefficients change sign has a right-half-plane root): answers
// unstable, or none. Higher-order sections go through their roots.
transfer_fault cascade_pole_fault(const polyml& cascade);

// Shows the notice of the fault ("Error!", "Algorithm Failed" and the fault) and answers true;
// answers false for none.
bool refuse_faulty_transfer_function(transfer_fault fault);
