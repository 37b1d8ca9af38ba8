#pragma once
// The transformed frequency variable Z(s) = sqrt((s^2 + b^2)/(s^2 + a^2)) of the Elliptic
// generator's numerator rebuild, in extended and in multi-precision arithmetic.
//
// z_product_parts maps every transmission zero z_i of K (a root of its denominator) to
// Z_i = sqrt((z_i^2 + b^2)/(z_i^2 + a^2)), forms
//   Q(Z) = prod (Z + Z_i) (Z + 1)^(N - d) prod_v (Z + v)
// (N = norder + norderhi of K's parameter block, d the order of K's denominator, v over the
// extra-value list) and returns the even part of Q, scaled to constant term 1, over its odd part;
// every other field of K is carried over. Its work root set holds at most 203 roots (43 in
// multi-precision): roots past that are refused with a capacity notice.
//
// z_to_s_polynomial substitutes Z^2 = (s^2 + b^2)/(s^2 + a^2) into an even polynomial
// E(Z) = sum e_k Z^k of order n and clears the denominator:
//   N(s) = sum over even k of e_k (s^2 + b^2)^(k/2) (s^2 + a^2)^((n-k)/2),
// which for a = 0 (the only value the Elliptic generator passes) is
// sum e_k (s^2 + b^2)^(k/2) s^(n-k). For a != 0 and an odd n - k the factor s^((n-k) mod 2)
// takes the place of the half power (a choice of this program; no caller passes a != 0).
//
// The multi-precision overloads take a poly2p, a vectorp list (values 1..n) and precise edges; a
// coefficient counts as zero when its value converted to long double is 0, and a zero divisor in
// the map gives 0 as in the extended form.

#include "numeric/linear.h"
#include "numeric/poly.h"
#include "numeric/poly2.h"
#include "numeric/polyp.h"

poly2l z_product_parts(const poly2l& K, const polyl& values, long double a, long double b);
poly2p z_product_parts(const poly2p& K, const vectorp& values, const precise& a, const precise& b);
polyl z_to_s_polynomial(const polyl& E, long double a, long double b);
polyp z_to_s_polynomial(const polyp& E, const precise& a, const precise& b);
