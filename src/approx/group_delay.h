#pragma once
// Group delay: the delay of a rational function in closed form (poly2l::group_delay_at, declared
// with the record), the ripple measure of an all-pole delay and the equiripple group-delay
// refinement with its Newton step.
//
// An all-pole pole set of order n is held as b1[1..n/2], b0[1..n/2] (factors s^2 + b1 s + b0) and
// sigma (factor s + sigma, odd n only); the arrays are indexed from 1 and hold 21 entries for
// orders up to 20.

#include "numeric/linear.h"

// The highest order a pole set holds.
inline constexpr int delay_pole_capacity = 20;

// Newton iteration for the pole set whose group delay tau meets 2 tau(w_i) = x/(2 pi) at the n
// frequencies whose squares and fourth powers are w2[1..n] and w4[1..n]. The Jacobian goes into
// J and the residuals into r, the step into delta; the backups receive the last accepted
// iterate, and the pole set holds it on return (the starting values when no step was
// accepted). At most 20 steps; it stops once the accepted correction sum |delta_j| is at most
// 1e-10 (1e-7 from order 13), or when a step's system is singular or its correction is not a
// finite number. Nothing happens for n < 1; an order past the capacity of the work matrix is
// refused with a capacity notice.
void solve_equiripple_delay_step(long double* b1, long double* b0, long double& sigma,
                                 long double x, int n, matrixl& J, vectorl& r, vectorl& delta,
                                 long double* b1_backup, long double* b0_backup,
                                 long double& sigma_backup, const long double* w2,
                                 const long double* w4);

// The variance of the delay maxima plus the variance of the minima: 0 for an equiripple delay.
// Orders 8, 10 and 12 up sample tau at w = h, 2h, ..., 101h with h = n x / 100; the others find
// the extrema from the roots of d tau / d(w^2) and record 2 tau (maxima above 1/2). A list
// without extrema contributes 0.
long double find_delay_extrema(const long double* b1, const long double* b0,
                               const long double& sigma, int n, long double x);

// The pole set of order n whose group delay meets 2 tau(w) = x/(2 pi) at the interpolation
// frequencies w_t[1..n] (w_t[0] enters only the spacing), by continuation from a fixed rough set
// on the grid 1, 3, 5, ..., 2n - 1. Below a minimum spacing it works on that spacing (and writes
// it into w_t[1..n]) and blends the result towards the Bessel poles; below a spacing of 0.05 it
// returns the Bessel poles scaled to delay 1/2 at w = 0. At most 100 continuation passes.
void refine_equiripple_delay_poles(long double* b1, long double* b0, long double& sigma,
                                   long double* w_t, long double x, int n);
