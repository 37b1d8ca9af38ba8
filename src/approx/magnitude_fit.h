#pragma once
// The magnitude-fit custom prototype (type 11, "Mag Freq"): a cascade of second-order sections
// fitted to the frequency and magnitude points typed into the main window's grid ("MagGrid":
// column 0 a frequency, column 1 the wanted magnitude in dB, from row 1 to the first frequency
// that reads 0), optionally with transmission zeros ("Transmission Zeros", "MagZ" of them
// between "Zeromin" and "Zeromax"), the section Q kept between "MinQ" and "MaxQ". The fit is a
// coordinate-wise Newton iteration on the section coefficients that lowers the RMS deviation in
// dB at the points; it starts from the Gaussian prototype of the same order. The result goes
// into `gsproto` as G(s) in low-pass form, `hipas` telling whether it is a high pass.

#include "numeric/polyml.h"

// The whole generator: the Gaussian start (with "Transition" set to "None" for it) and the fit.
// Needs the approximation tables' gaussian_prototype.
void magnitude_fit_prototype();

// The fit from the start design already in `gsproto`: everything but the Gaussian start.
void magnitude_fit_from_start();

// The RMS deviation in dB of the last fit's prototype from its points (0 before any fit, or
// without points).
long double last_magnitude_fit_rms_db();

// The largest RMS deviation a fit may keep and still be the design of its points: a fit
// beyond it is refused (the order, the zero count or the Q limits cannot follow the points).
constexpr long double magnitude_fit_tolerance_db = 1.0L;

// The RMS deviation in dB of |W(j w_i)| from m_i over the points i = 1..count (arrays indexed
// from 1). A point where |W| is 0 repeats the previous point's deviation. No points give 0.
long double magnitude_fit_error(const polyml& w, int count, const long double* freq,
                                const long double* target_db);
