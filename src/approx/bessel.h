#pragma once
// Bessel prototypes (type 1): the prototype transfer function G(s) itself goes into `gsproto`,
// scaled so that the attenuation at w = 1 is the design's pass-band attenuation (unless the
// standard cut-off is in force or "Stop Band" is checked) and G(0) = 1.

// The maximally flat group-delay prototype 1 / B_n(s), n = norder. Reports nothing, unless the
// attenuation fit runs into its pass limit.
void bessel_prototype();

// The equiripple group-delay prototype ("Equiripple Delay" checked): the tabulated design of
// order norder for the ripple period "Ndel" and the ripple choice "Ripple Def.", normalised in
// frequency (the delay edge frol divided by the same scales), then fitted and normalised like
// the maximally flat one. Needs the approximation tables' equiripple_delay_poles.
void bessel_equiripple_delay_prototype();

// The attenuation fit shared by the Bessel generators: the denominator of `gsproto` is scaled
// in frequency, D(s) -> D(e s) with the damped step e = 0.1 |G(j)|/a + 0.9, until |G(j)| is
// within 1e-10 of a = 10^(cut_atten_db/20). Every step divides *delay_edge by e when it is given
// (the equiripple-delay generator passes its delay value). Runs only while the standard cut-off
// is not in force and "Stop Band" is not checked. The fit stops with a notice after
// bessel_fit_pass_limit steps.
void fit_bessel_attenuation(double* delay_edge);

// The number of steps after which the attenuation fit gives up.
inline constexpr int bessel_fit_pass_limit = 100000;

// The final normalisation shared by the Bessel generators: `gsproto` normalised (denominator
// monic), the numerator scaled so that G(0) = 1, and the asymmetric scale (rmid) set to 1.
void normalize_bessel_prototype();
