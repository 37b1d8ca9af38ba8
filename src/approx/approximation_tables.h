#pragma once
// The tabulated prototypes: the equiripple group-delay all-pass (from its pole table or from a
// ripple period), the matched and delay prototype, and the plain and transitional Gaussian.
// Each builds the normalised prototype into `gsproto` and sets the `rmid` field of its param
// block to 1. The tables themselves are generated (tools/gen_equiripple_delay_table.py,
// tools/gen_transitional_gaussian_table.py); tables.md says how their sets are defined.

#include <cstdint>

#include "numeric/complexl.h"

// ---- equiripple group delay ------------------------------------------------------------------

// The highest order of the pole tables and of the ripple-period search.
inline constexpr int equiripple_delay_max_order = 20;

// One set of the equiripple-delay table: entries[0 .. n/2 - 1] are the complex entries (a, b),
// the poles -a +- jb; for odd n entries[n/2] is the real entry (c, 0), the pole -c. we is the
// band edge in rad/s of the delay-1 all-pass (0 for order 1).
struct equiripple_delay_set {
    int choice;  // 1 ".5%" .. 5 "10%"
    int order;   // 1 .. 20
    double we;
    struct entry {
        double re;
        double im;
    } entries[11];
};

// The set of ripple choice 1..5 and order 1..20; nullptr outside the table.
const equiripple_delay_set* equiripple_delay_table_set(int choice, int order);

// The peak-to-peak delay ripple of choice 1..5 (0.005 .. 0.10); 0 outside.
double equiripple_delay_ripple(int choice);

// The equiripple-delay all-pass D(-s)/D(s) of order norder into gsproto (scaled by 1/2 pi, so
// its delay at DC is 2 pi), its ripple band edge into frol and into gsproto's param block, and,
// when add_zeros is not 0, the zeros of the numerator with non-negative imaginary part into
// allzero (which is emptied on every call). ripple_choice 0 computes D from the ripple period
// (0: the maximally flat delay); 1..5 take the table set.
// An order outside the table (or, for the period, above 20) or a ripple choice outside 0..5
// gives the all-pass of order 0 (1/1) with frol 0 and a capacity notice for the order.
void equiripple_delay_poles(std::uint8_t add_zeros, long double period, int ripple_choice);

// The section form of the ripple-period path: b1[1..n/2], b0[1..n/2] (factors s^2 + b1 s + b0)
// and c0 (factor s + c0, odd n) of the delay-1 all-pass for period x and order n (1..20), with
// the band edge (n - 1) x / 2 pi in frol. The arrays hold 21 entries. Returns false (and leaves
// everything at 0) for an order outside 1..20.
bool equiripple_delay_by_period(long double* b1, long double* b0, long double& c0, long double x,
                                int n);

// ---- matched and delay -----------------------------------------------------------------------

inline constexpr int matched_max_order = 20;

// The matched-filter prototype of order norder (1..20) into gsproto (replaced whole, valid byte
// clear, rmid 1) and its imaginary-axis zeros into gprzero. Order 0 gives 1/1 and an empty
// gprzero; an order outside the table is refused with a capacity notice and changes nothing.
void matched_prototype_poles();

// ---- Gaussian --------------------------------------------------------------------------------

inline constexpr int transitional_gaussian_min_order = 3;
inline constexpr int transitional_gaussian_max_order = 20;
// The most frequency steps of the plain Gaussian's attenuation fit.
inline constexpr int gaussian_fit_max_steps = 10000;

// One set of the transitional-Gaussian table: for odd n entries[0] is the real pole (sigma, 0);
// then the complex poles sigma + j omega (omega > 0), each standing for its conjugate pair.
struct transitional_gaussian_set {
    int choice;  // 1 "3 dB" .. 5 "15 dB"
    int order;   // 3 .. 20
    struct entry {
        double re;
        double im;
    } entries[11];
};

// The set of transition choice 1..5 and order 3..20; nullptr outside the table.
const transitional_gaussian_set* transitional_gaussian_table_set(int choice, int order);

// The Gaussian prototype of order norder into gsproto: the transitional set of the main
// window's "Transition" choice while that group is shown and a transition is chosen, otherwise
// the plain Gaussian, scaled in frequency to dbcut at 1 rad/s unless stcut is set. A
// transitional choice at an order outside 3..20 falls back to the plain Gaussian. An attenuation
// fit that does not settle within gaussian_fit_max_steps stops with the notice "Gaussian Pass
// Band Attenuation Fit Did Not Converge" and leaves the last step's prototype.
void gaussian_prototype();
