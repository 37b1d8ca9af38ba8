#pragma once
// The inverse of the impulse-invariant mapping for single sections, and the step-invariant
// transformation: each section H(s) becomes (1 - 1/z) Z{H(s)/s}, so that the digital step
// response at sample n equals the analog step response at t = n T. The forward
// impulse-invariant mapping is in numeric/impulse_invariant.h.

#include "numeric/impulse_invariant.h"
#include "numeric/polyml.h"

// One z-domain section back into s at the interval tn of its param block: every term
// (u z + v)/(z - q) becomes d + r/(s - log q) at unit interval (d = -v/q, r = u + v/q), the
// polynomial part is kept, then s -> tn s. The result is a new section (default param block).
polys2l inverse_impulse_invariant_section(const polys2l& s);

// src (a parallel or cascade form) into dst of the same form, with the interval T > 0. A
// section with a pole at the origin beside other poles (denominator constant exactly 0, order
// 2 or more) cannot be mapped: dst then ends with npol 0.
void step_invariant_transform(const polyml& src, polyml& dst, double T);

// The same into the program-wide scratch cascade; a copy of it is returned (not re-entrant).
polyml step_invariant_transform_copy(const polyml& src, double T);

// One z-domain section back into s at the interval of its param.tn: the z-domain step response
// H(z) z/(z - 1) mapped back by the inverse impulse-invariant mapping and divided by s. The form
// b/(z - 1) of an integrator becomes b/s.
polys2l inverse_step_invariant_section(const polys2l& s);
