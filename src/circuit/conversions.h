#pragma once
// Three-element conversions that the ladder rewrites share: the Norton step that moves an
// impedance level across a middle element, the solver of the two Norton ratios of a compound
// pair exchange, and the star-delta (T-to-Pi and Pi-to-T) conversion of three like elements
// with its wrappers for capacitor and inductor values. Each works on values passed by
// reference and returns whether it changed them; a failed conversion leaves them unchanged.
//
// A capacitance behaves as an admittance and an inductance or resistance as an impedance;
// that decides on which side of a conversion a value is replaced by its reciprocal (the
// guarded reciprocal of numeric/guarded.h: 1e100 for 0, 0 from 1e100 on).

#include "numeric/guarded.h"

// Turns ratio x applied at the middle element B with neighbours A and C (`reverse` swaps the
// roles of A and C). x = 0: false; x = 1: true, nothing changes.
bool norton_step(long double x, long double& A, long double& B, long double& C, bool series,
                 bool capacitor, bool reverse);

// The two Norton ratios of a compound pair exchange from the first outer pair v1, v2, the
// middle pair v3, v4, the second outer pair v5, v6 and the end pair v7, v8. On failure both
// outputs are 1 and the result is false.
bool norton_pair_ratios(long double v1, long double v2, long double v3, long double v4,
                        long double v5, long double v6, long double v7, long double v8, bool swap,
                        bool capacitor, long double& out1, long double& out2);

// (a, b, c) <- (c/S, b/S, a/S) with S = ab + bc + ca; false when a value or S is zero.
bool star_delta(long double& a, long double& b, long double& c);
// Reciprocals first: capacitors from T to Pi, inductors from Pi to T.
bool star_delta_reciprocal_in(long double& a, long double& b, long double& c);
// Reciprocals after: inductors from T to Pi, capacitors from Pi to T.
bool star_delta_reciprocal_out(long double& a, long double& b, long double& c);
// A zero outer value makes the three an L-section: the two others move one place instead.
bool star_delta_reciprocal_in_or_shift(long double& a, long double& b, long double& c);
bool star_delta_reciprocal_out_or_shift(long double& a, long double& b, long double& c);
// a += b, c += b; always true.
bool add_middle_to_ends(long double& a, long double& b, long double& c);
// star_delta_reciprocal_in_or_shift, then a += b, c += b; true whatever the conversion gave.
bool star_delta_reciprocal_in_add_middle(long double& a, long double& b, long double& c);
