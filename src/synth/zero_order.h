#pragma once
// The order in which the ladder extraction realises the prototype's transmission zeros: the
// working zero list and its sequence numbers, the two-band rearrangement, the order bookkeeping
// of two-sided designs with real zeros, and the search over further orders (pair exchanges,
// rotations, the reversed order and the order sorted by magnitude) while a pass leaves element
// values outside the value window.

#include "numeric/roots.h"

// State of the search; it lives through all passes of one extraction.
struct zero_search {
    int attempts = 0;       // passes since the last reset
    int pair_a = 1;         // slots the next exchange swaps (pair_a > pair_b once started)
    int pair_b = 1;
    int rotation = 0;       // cyclic shift of the base order; 0 none
    bool sorted_mode = false;  // the base order is the magnitude-sorted one
};

// What the decision reads of the design.
struct zero_search_inputs {
    int itype = 0;
    bool lapasshilo = false;    // of the working function
    bool zigzag = false;        // "Zig Zag" of the ladder
    bool pashilo = false;       // "High / Low Pass" of the ladder
    bool auto_sequence = false; // "Auto Sequence"
    bool two_sided = false;     // the design has an upper-side order
    bool swapped = false;       // the source moved to the load side
};

// The pass budget of the search.
int zero_search_limit(const zero_search_inputs& in, int zero_count);

// The working list from the prototype's zeros: roots, count, flag and sequence numbers; with a
// source moved to the load side (Butterworth, Chebyshev I) the sequence numbers are reversed and
// lowered by one.
void refresh_zero_sequence(rootl& seq, const rootl& zeros, const zero_search_inputs& in);

// Sequence numbers n + 1 - i, lowered by one.
void reverse_sequence(rootl& seq, const rootl& zeros);

// The two-band rearrangement of entries 1..m (odd-numbered entries to the first half).
void arrange_two_band_sequence(rootl& seq, int m);

// Moves order between the lower and the upper side for the real-axis zeros of the prototype.
void move_orders_for_real_zeros(const rootl& zeros, int& norder, int& norderhi);

// The decision after a pass and, when another pass is due, the next order of `seq` (and, once,
// the magnitude sort of `zeros` itself). False when the search ends.
bool next_zero_order(zero_search& s, const zero_search_inputs& in, bool out_of_range, rootl& zeros,
                     rootl& seq);
