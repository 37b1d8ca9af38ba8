#pragma once
// The impulse-invariant transformation of a sectioned form from s to z: every partial-fraction
// term r/(s - p) of a section becomes T r z/(z - e^(p T)), so that the impulse response of the
// digital filter at sample n is T times the analog impulse response at t = n T; a polynomial
// part (a constant) is carried over. A parallel form gives the exact mapping of the whole
// function, a cascade maps each factor by itself.

#include "numeric/poly2.h"
#include "numeric/polyml.h"

// One section with the interval x: its poles (equal poles moved apart to 1.0001 p and 0.9999 p)
// expanded into terms x r z/(z - e^(p x)), plus its polynomial part; numerator coefficients below
// 1e-12 of the sum of their magnitudes dropped. The result has val 1 and the section's param.
polys2l impulse_invariant_section(const polys2l& s, double x);

// src (a cascade or parallel form) into dst with the sample interval T > 0, section by section
// after s -> s/T; the result is normalised, a parallel constant below 1e-10 becomes exactly 0,
// and the whole-function member is rebuilt from the sections with the param block of src's.
void impulse_invariant_transform(const polyml& src, polyml& dst, double T);

// The closing steps the invariant mappings of whole forms share, on dst after its sections were
// mapped: section 0 becomes k/1, dst is normalised, a parallel constant below 1e-10 becomes
// exactly 0, section 1 and the whole-function member take the param block of src's whole-function
// member, and the whole-function member is rebuilt as the sum or the product of the sections.
void finish_invariant_form(const polyml& src, polyml& dst);

// The same into a work form of its own; a copy of the result is returned (not re-entrant).
polyml impulse_invariant_transform_copy(const polyml& src, double T);
