#pragma once
// Cascade and parallel sectioned forms of rational functions.
//
// The cascade is F(s) = k N1/D1 N2/D2 ... Nn/Dn with sections of order 0, 1 or 2 (a conjugate
// pair gives one second-order factor, a real root a first-order one); section 0 holds k over 1.
// The parallel form has the same denominators, each with the numerator that makes the sum of the
// sections (plus the constant section 0) equal to the function.
//
// The members are declared with polyml (numeric/polyml.h): from_roots, from_rational,
// pair_sections, to_parallel and from_rational_matched. The by-value forms below keep one
// function-static work cascade each: they are not re-entrant.

#include "numeric/poly2.h"
#include "numeric/polyml.h"
#include "numeric/roots.h"

// polyml::from_rational into a work cascade; a copy is returned.
polyml to_sections(const poly2l& f);
// polyml::from_roots into a work cascade (zeros and poles changed as from_roots changes them).
polyml to_sections(rootl& zeros, rootl& poles, const poly2l& f);

// The parallel form of the cascade c of the function f.
polyml to_parallel(const polyml& c, const poly2l& f);
// The same with f built as the product of all sections of c, the gain section included.
polyml to_parallel(const polyml& c);
