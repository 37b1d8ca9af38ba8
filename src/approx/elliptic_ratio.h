#pragma once
// The stop-band to pass-band edge ratio 1/k at which an Elliptic filter of order n with
// pass-band ripple Ap dB reaches the stop-band attenuation As dB, from the degree equation
// through Jacobi's nome: q = (k1^2/16)^(1/n) with k1^2 = (10^(Ap/10) - 1)/(10^(Ae/10) - 1), the
// truncated nome series q = l + 2 l^5 + 15 l^9 + 150 l^13 inverted for l by Newton's method (a
// polynomial root search as fallback), m = 2 l, sqrt(k') = (1 - m)/(1 + m).
//
// Ae is |As|, plus |Ap| for an even order unless the even-order modification is in force with
// "Mod Pass" (the main window's box `EvenPass`, checked and visible, or the minimum-order
// search's flag `force_even_pass`), and plus |Ap| for the two diplexer classes at any order.
//
// On success out receives 1/k, `stopband_ratio_found` is set and the result is true; otherwise
// out is left alone and the result is false. A zero ripple or attenuation (a zero or infinite
// discrimination), or an order below 1, returns false without a ratio.

bool elliptic_stopband_ratio(int n, long double& out, bool evenor, long double Ap,
                             long double As);
