#pragma once
// The matched Z transformation of cascades: every pole and zero r of a section moves to
// z = exp(r T), zeros at infinity become zeros at z = 0, and the gain is matched at a reference
// point that the filter class chooses; and its inverse s = log(z)/T for single sections.

#include "numeric/polyml.h"

// One section into z with the interval T; the gain is matched at the reference point of the
// section's own param block (custom types: j cutfr; low pass and band stop: DC; high pass:
// Nyquist against j 1e6 cutfr; band pass: j cutfr; "Band/Band": j cutfr rmid).
polys2l matched_z_section(const polys2l& s, double T);

// The cascade src into dst with the interval T, each section with the whole-function param block
// of src; then the cascade is scaled to magnitude 1 at the class's reference point (the centre
// frequency of the design state for band and custom classes).
void matched_z_transform(const polyml& src, polyml& dst, double T);

// The same into the program-wide scratch cascade; a copy of it is returned (not re-entrant).
polyml matched_z_transform_copy(const polyml& src, double T);

// One z-domain section back into s: roots at the origin dropped, every other root r replaced by
// log(r), monic polynomials rebuilt, then s -> tn s (tn the section's param.tn). The constant
// factor of the section is not carried over.
polys2l inverse_matched_z_section(const polys2l& z);
