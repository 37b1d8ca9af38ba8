#pragma once
// The stop-band to pass-band edge ratio 1/k at which an Elliptic filter of order n with
// pass-band ripple Ap dB reaches the stop-band attenuation As dB, from the degree equation
// q(k) = q(k1)^(1/n) through Jacobi's nome q = exp(-pi K'/K): the discrimination
// k1^2 = (10^(Ap/10) - 1)/(10^(Ae/10) - 1), its nome from the complete integrals (by the
// arithmetic-geometric mean), and k back from the nome by the theta functions,
// k = (theta2(q)/theta3(q))^2, summed to full extended precision.
//
// Ae is |As|, plus |Ap| for an even order unless the even-order modification is in force with
// "Mod Pass" (the main window's box `EvenPass`, checked and visible, or the minimum-order
// search's flag `force_even_pass`), and plus |Ap| for the two diplexer classes at any order.
//
// On success out receives 1/k, `stopband_ratio_found` is set and the result is true; otherwise
// out is left alone and the result is false. A zero ripple or attenuation (a zero or infinite
// discrimination), an attenuation Ae not above the ripple, or an order below 1, returns false
// without a ratio.

bool elliptic_stopband_ratio(int n, long double& out, bool evenor, long double Ap,
                             long double As);
