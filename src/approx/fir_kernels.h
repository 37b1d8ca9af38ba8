#pragma once
// Closed-form impulse responses of the FIR designs: the unit-gain sinc, the ideal response of
// each filter class, and the raised-cosine, root-raised-cosine, half-cosine and sine pulses.
// Each kernel fills taps 0..N of h (N = h.or, set by the caller) about the centre N/2 and then
// sets its gain; wc is in rad/s, T in seconds.

#include "numeric/poly.h"

// Divides every tap by g when |g| > 1e-10 (the shared gain rule of the kernels and the driver).
void divide_taps_by_gain(polyL& h, long double g);

// h[i] = sinc(wc T k), k = i - N/2; unit gain at z = 1.
void sinc_taps(double wc, double T, polyL& h);
// Raised-cosine pulse of roll-off alpha; unit gain at z = 1.
void raised_cosine_taps(double wc, double T, long double alpha, polyL& h);
// Root-raised-cosine pulse, and its twin for the lower edge of a band design; unit gain at 1.
void root_raised_cosine_taps(double wc, double T, long double alpha, polyL& h);
void root_raised_cosine_lower_taps(double wc, double T, long double alpha, polyL& h);
// Half-cosine response kernel; unit gain at z = 1.
void cosine_filter_taps(double wc, double T, polyL& h);
// Sine kernel (antisymmetric); unit magnitude at w = wc/2.
void sine_filter_taps(double wc, double T, polyL& h);

// The ideal response of the design's class at order norder, from the design values (class
// flags, fir_option, cut-off or band edges, sample_interval): the complement of the unit-gain
// sinc or the exact ideal response, as fir_option chooses.
void ideal_response_taps(polyL& h);
