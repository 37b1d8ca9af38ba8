#pragma once
// The Chebyshev II (inverse Chebyshev) prototype, type 4: equiripple in the stop band,
// monotonic in the pass band.
//
// Plain form: K(s) = s^n / (s^n P_n(wp/s)), P_n(s) = T_n(js)/j^n, so |K(jw)| = 1/|T_n(wp/w)|:
// 1 at the stop-band edge w = wp and at least 1 beyond it, with the transmission zeros at
// w = wp / cos((2i - 1) pi / 2n). With the stop band given in dB, wp is the ratio at which
// T_n(wp) = e/atten, e = sqrt(10^(|stopdb|/10) - 1), and `passf` receives it.
//
// Constricted form ("Constrict Ripple"): K(s) = s^n / (s^n N_I(wp/s)) with N_I the numerator of
// the constricted Chebyshev I design, scaled to |K(j)| = 1; in dB mode wp is searched so that
// the stop-band edge has the asked attenuation. A refused Chebyshev I design leaves K invalid.
//
// Odd orders with "Zig Zag" or "Hi/Lo 2" (checked and visible) spread the transmission zeros
// upwards from the lowest one and, in the numerator, trade one zero at the origin for the
// factor (s + 2 cutfr/bw). With the even-order modification the highest transmission-zero pair
// goes to infinity, and outside dB mode the design is repeated once with the edge ratio
// corrected for that move. A symmetric band-pass design is scaled to |K(j)| = 1.
//
// An asymmetric band pass inverts the reflection zeros of the asymmetric Chebyshev I design
// into its transmission zeros, with every reflection zero at the band centre and the two band
// edges balanced; an asymmetric band stop is the inverse of the Chebyshev I band pass.
//
// Writes `ks` and ks.val = 1 (0 when an inner Chebyshev I design was refused); `passf_work`
// ends as the stop-band edge ratio of the symmetric forms.
void chebyshev2_prototype();
