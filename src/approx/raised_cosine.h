#pragma once
// Raised-cosine and root-raised-cosine prototypes (filter type 10, "Raised Cos").
//
// The prototype is taken from one of two tables of pole and zero half sets, indexed by the item
// index of the "Alpha(%)" radio group (items "15", "40", "20", "45", "25", "50", "30", "75",
// "35", "100") and the order 1..20. The poles shape the magnitude: the raised-cosine spectrum
// (half amplitude at 1 rad/s) or its square root ("Root Raised Cosine", 0.707 at 1 rad/s). Each
// right-half-plane zero is paired with its left-half-plane mirror image as an extra pole, which
// makes an all-pass factor that levels the group delay over 0 <= w <= 1.
//
// The tables are generated offline by src/approx/tables/fit_raised_cosine.py, which documents its
// fitting method and measures every entry against its bounds.

#include "numeric/roots.h"

// One table entry: pole roots (complex roots a + bj, b > 0, standing for a pair; real roots with
// an imaginary part of exactly 0) and right-half-plane zero roots, each as {re, im}.
template <class T>
struct rc_table_entry {
    int pole_count;
    int zero_count;
    T poles[12][2];
    T zeros[5][2];
};

// Alpha items in the radio group's order, in per cent.
inline constexpr int rc_alpha_percent[10] = {15, 40, 20, 45, 25, 50, 30, 75, 35, 100};

// The root-raised-cosine entry for (alpha index, order): its counts go into poles.or and
// zeros.or and its roots into slots 1..or, in table order; nothing else of the sets is written.
// Returns false, writing nothing, when the index is outside 0..9 or the order outside 1..20.
bool root_raised_cosine_table_entry(int alpha_index, int order, rootl& poles, rootl& zeros);

// The same for the raised-cosine table. Its "50" % order-11 entry holds the order-12 entry's
// roots at that roll-off (twelve poles): that set meets the order-11 magnitude bound too.
bool raised_cosine_table_entry(int alpha_index, int order, rootl& poles, rootl& zeros);

// Builds the prototype of type 10 from norder and the main window's "Root Raised Cosine",
// "Alpha(%)" and data-transmission controls into gsproto, gsproto_cir and allzero.
//
// Without a data-transmission option: gsproto = c N(s) / (D(s) M(s)) with G(0) = 1 (D the table
// poles, N the zeros, M their mirror images), gsproto_cir = D(0) / D(s), allzero the zero half
// set as the table holds it.
//
// With "Data Transmission Filter 1", "Data Transmission Filter" or "Data Transmission Filter 3"
// (order 2 or more): the zeros are dropped and the all-pole sections are tuned to lower the
// intersymbol interference (at most 20 sweeps per pass, two passes for the third option);
// gsproto_cir becomes a full copy of gsproto and allzero is empty.
//
// An order outside 1..20 or no alpha item selected has no table entry: the call shows a notice,
// leaves gsproto and gsproto_cir marked invalid and allzero empty.
void raised_cosine_prototype();
