#pragma once
// The zero and pole sets of the normalised prototype G(s), kept where they were found more
// accurately than G's extended coefficients hold them (the multi-precision Elliptic
// denominator). At high orders with a sharp transition the poles crowd the band edge so closely
// that no set of 80-bit coefficients keeps the ripple and the attenuation, while the roots
// rounded to 80 bits do: the cascade of G(s), which the response windows evaluate, is built
// from these sets instead of from the roots of the coefficients.

#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/roots.h"

// Keeps the sets for the prototype f. The numerator of f may be scaled afterwards; any other
// change of f (another design, an edit) leaves the sets unused.
void keep_prototype_roots(const poly2l& f, const rootl& zeros, const rootl& poles);
void forget_prototype_roots();

// The kept sets when they belong to f: its denominator as kept, its numerator a multiple of the
// kept one.
bool kept_prototype_roots(const poly2l& f, rootl& zeros, rootl& poles);

// The same for the characteristic function K = Kn / Kd: the zeros of Kn (reflection zeros) and
// of Kd (transmission zeros) of the elliptic function of edge ratio r, where the generator had
// them in closed form. They belong to K while its denominator is as kept and its numerator a
// multiple of the kept one.
void keep_characteristic_zeros(const poly2l& k, const rootl& reflection, const rootl& transmission,
                               long double r);
bool kept_characteristic_zeros(const poly2l& k, rootl& reflection, rootl& transmission,
                               long double& r);

// The cascade of f: from the kept sets when they belong to f, otherwise from the roots of f's
// coefficients.
void prototype_cascade(polyml& out, const poly2l& f);
