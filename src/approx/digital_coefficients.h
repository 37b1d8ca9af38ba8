#pragma once
// The coefficient sets of all-zero (FIR) digital filters: G(z) = P(z)/z^N with the taps
// h[0..N] in taps.co[0..N] (co[N] multiplies z^0). The windowed ideal responses, the Remez
// equiripple design, the raised-cosine, cosine and sine pulses, the matched and delay filters,
// and the custom numerator entry of a custom filter.

#include "numeric/poly.h"

// The FIR types, in the order of the "FIR Type" group.
enum fir_type_code : int {
    fir_rectangular = 0,
    fir_bartlett,
    fir_hanning,
    fir_hamming,
    fir_blackman,
    fir_blackman_harris,
    fir_kaiser,
    fir_dolph_chebyshev,
    fir_remez,
    fir_raised_cosine,
    fir_root_raised_cosine,
    fir_cosine,
    fir_sine,
    fir_matched,
    fir_delay
};

// Designs the taps of the current FIR specification into taps (the caller has filled the
// specification block of gz first; the Remez design reads passf and riprat there). While the
// valid byte of taps is set nothing happens (the result is cached). A specification that
// breaks a design rule, Remez band edges outside the Nyquist interval (with a notice), an order
// past the capacity of taps, or a custom entry past its capacities leaves the valid byte 0.
// An odd Remez order is lowered by one (norder and the taps box of the page are rewritten).
void compute_digital_coefficients(polyL& taps);

// The notice of Remez band edges outside 0 < pass edge < stop edge < half the sample rate.
inline constexpr const char* remez_edges_title = "Error";
inline constexpr const char* remez_edges_line1 = "Remez Band Edges Must Lie Below Half The Sample Rate";
inline constexpr const char* remez_edges_line2 = "Lower The Cut-Off Frequency Or The Stop Band Ratio";
// The notice of an exchange that did not reach an equiripple response (the taps stay invalid).
inline constexpr const char* remez_failed_title = "Error!";
inline constexpr const char* remez_failed_line1 = "Remez Exchange Did Not Converge";
inline constexpr const char* remez_failed_line2 = "Use Fewer Taps Or A Wider Transition Band";
