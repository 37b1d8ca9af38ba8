#pragma once
// The transfer function G(s) of the design and the functions the passive synthesis extracts its
// ladders from.
//
// compute_transfer_gs turns the normalised prototype (`gsproto`, `gsproto_cir`) into G(s) of the
// chosen class at the real frequency, as the rational function `gs`, the cascade `gsmp` and the
// parallel form `gsms`. The band classes substitute the variable section by section, so that the
// sectioned forms keep their accuracy for narrow bands, where the expanded polynomial of `gs`
// loses it quickly.
//
// compute_input_impedance builds the reflection coefficient of the prototype (`roproto` = F/E),
// carries it into the design's class (`ro`, sectioned and scaled to rad/s in `robiq`) and forms
// the input impedance `zs` = (E + F)/(E - F) and the even/odd impedance `zsynth` of the
// prototype denominator.
//
// Everything works on the program-wide design objects (design/design_state.h) on the user-
// interface thread and keeps function-static work records: nothing here is re-entrant.

struct polysl;

// Builds `gs`, `gsmp` and `gsms`. Failure leaves the valid byte of `gs` clear.
void compute_transfer_gs();

// The class stages of compute_transfer_gs on the normalised low-pass forms: the band-pass and
// band-stop substitutions, the split of fourth-order sections into biquads and the gains. False
// (after a notice) when the cascade has more sections than the split can place; the forms are
// then left as they were.
bool band_pass_stage();
bool band_stop_stage();

// Builds `ro`, `roproto`, `zs`, `zsynth` and `robiq`; does nothing while `ro` is valid.
void compute_input_impedance();

// The last band-pass step of compute_input_impedance for minimum-inductor designs: moves one
// reflection zero to its mirror image (or a near-real conjugate pair onto the real axis) in `ro`
// and the matching section of `robiq`. odd_min_l and direct_num are the conditions the caller
// computed.
void adjust_band_pass_reflection_zeros(bool odd_min_l, bool direct_num);

// Whether a band pass of order n and relative width q = bw / cutfr is narrow and high enough
// for the multi-precision reflection-zero step (`PasHiLo` unticked is the caller's test).
bool narrow_and_high(int n, long double q);

// The gain that brings the circuit prototype `gsproto_cir` to its reference level: D/N at s = 0
// (or of the leading coefficients when N(0) = 0); for an asymmetric band pass 1, or the ripple
// level of an even-even Chebyshev I band pass.
long double prototype_gain();

// Whether the termination ratio of the design is limited by its pass-band ripple: even-order
// Chebyshev I and Elliptic designs without the options that keep the terminations.
bool even_order_limit_applies(bool zigzag_lumped);

// Quality factor and centre frequency of a section polynomial, by the two rules the builder
// uses: rule A after the high-pass inversion, rule B for the sections of the band split.
void section_rule_a(const polysl& p, long double& centre, long double& q);
void section_rule_b(const polysl& p, long double& centre, long double& q);
