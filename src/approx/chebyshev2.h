#pragma once
// The Chebyshev II (inverse Chebyshev) prototype, type 4: equiripple in the stop band,
// monotonic in the pass band.
//
// Plain form: K(s) = s^n / (s^n P_n(wp/s)), P_n(s) = T_n(js)/j^n, so |K(jw)| = 1/|T_n(wp/w)|:
// 1 at the stop-band edge w = wp and at least 1 beyond it, with the transmission zeros at
// w = wp / cos((2i - 1) pi / 2n). With the stop band given in dB, wp is the ratio at which
// T_n(wp) = e/atten, e = sqrt(10^(|stopdb|/10) - 1), and `passf` receives it.
//
// Odd orders with "Zig Zag" or "Hi/Lo 2" (checked and visible) spread the transmission zeros
// upwards from the lowest one and, in the numerator, trade one zero at the origin for the
// factor (s + 2 cutfr/bw). A symmetric band-pass design is scaled to |K(j)| = 1.
//
// Writes `ks` and ks.val = 1; `passf_work` ends as the stop-band edge ratio.
void chebyshev2_prototype();
