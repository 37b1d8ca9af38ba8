#pragma once
// Root finding of real polynomials in extended precision.
//
// The members polyl::roots, polyl::roots_direct, polysl::roots, polysl::roots_direct,
// polyl::clean_small_coefficients and polyl::find_roots_iterative (declared with the polynomial
// records) and the free functions below all end in one iteration core (numeric/root_kernel.h).
// Every result is a rootl with roots 1..count: real roots have an imaginary part of exactly 0,
// a complex root stands next to its exact conjugate, and zero roots are exact and come last.
//
// The entries keep function-static work objects: they are not re-entrant.

#include <cstdint>

#include "numeric/complexl.h"
#include "numeric/poly.h"
#include "numeric/roots.h"

// Program-wide flag: while set, polyl::roots and its multi-precision twin skip the conditioning
// of negligible coefficients, and the conditioning steps themselves return at once. Set around a
// root finding whose small coefficients carry information; clear at start-up.
extern std::uint8_t keep_small_coefficients;

// Zero roots removed, scale normalised, the core; no conditioning, no even reduction, no axis
// snap. Sets the count and roots 1..count of r.
void solve_roots(polyl p, rootl& r);

// One move of the rectangle search of the core: the rectangle with corners 1..4 (lower left,
// lower right, upper right, upper left) moves across the best corner and shrinks by f. A corner
// number outside 1..4 changes nothing.
void step_search_rectangle(int best_corner, complexl* corners, long double f);
