#pragma once
// The bilinear transformation s = K (z - 1)/(z + 1) of sectioned forms, section by section, with
// K = 2/T or, prewarped, K = wc/tan(wc T/2) so that the cut-off wc maps onto itself; and its
// inverse for single sections. Section polynomials in z are in ascending powers of z; every
// section produced has a monic denominator and the param block of the section it came from.

#include "numeric/polyml.h"

// One s-domain section into z with the sample interval T (seconds). With prewarp the scale
// takes the cut-off wc from the section's param.cutfr. Numerator coefficients below 1e-18 of
// |N(1)| become exactly 0.
polys2l bilinear_section(const polys2l& s, double T, bool prewarp);

// The cascade src into dst with the interval T. Every section 1..npol of src takes the
// whole-function param block of src first. Low-pass and high-pass designs are prewarped at the
// cut-off section by section; band-pass, band-stop and multi-band designs are prewarped by
// prewarp_band_edges (which rebuilds the continuous cascade gsmp) and mapped with K = 2/T.
void bilinear_transform_sections(polyml& src, polyml& dst, double T, bool prewarp);

// The same into the program-wide scratch cascade; a copy of it is returned (not re-entrant).
polyml bilinear_transform_sections_copy(polyml& src, double T, bool prewarp);

// For band-pass and band-stop designs: the continuous design rebuilt with the band edges replaced
// by (2/T) tan(w T/2) (T the interval given, that of the transformation to follow; where none is
// given, the tn of the cascade's whole-function param block) and the centre and
// width formed from them (geometric mean and difference), so that a band entered as centre and
// width lands on the same digital edges as one entered as two edges; through the continuous
// transfer-function driver (approx/transfer_links.h), with its band-width notices kept quiet.
// The four frequency globals are restored afterwards; gsmp keeps the prewarped cascade and gs
// is left stale. Multi-band designs (npass != 0) are left alone.
void prewarp_band_edges(const polyml& cascade, double T = 0.0);

// One z-domain section back into s: z = (1 + c s)/(1 - c s) with c = 1/2 (or, prewarped,
// tan(wc tn/2)/(tn wc)), then s -> tn s; tn and wc are the section's param.tn and param.cutfr.
// Numerator coefficients of magnitude up to 1e-8 become exactly 0 and common factors s cancel.
polys2l inverse_bilinear_section(const polys2l& s, bool prewarp);
