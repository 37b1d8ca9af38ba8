#pragma once
// The order in which the ladder extraction realises the prototype's transmission zeros: the
// working zero list and its sequence numbers, the two-band rearrangement, the order bookkeeping
// of two-sided designs with real zeros, and the search over further orders (pair exchanges,
// rotations, the reversed order and the order sorted by magnitude) while a pass leaves element
// values outside the value window.

#include <cstddef>
#include <vector>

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

// The zeros a multi-precision search over the orders of the zeros has still to place, with its
// budget of tries. Both searches on the exact Z(s) go through it: the one of plain low passes
// (a zero per level from the load end) and the one of two-sided band ladders (the zeros of each
// section of the pass's arrangement).
class zero_order_pool {
public:
    zero_order_pool(int count, int budget) : placed_(static_cast<std::size_t>(count), false), budget_(budget) {}

    // try_zero(c) for each zero c not yet placed, `first` (when it is one of them) before the
    // others in their order, c counted as placed while try_zero runs; true at the first try that
    // is true. Each try spends one of the budget; none is made once it is spent.
    template <class Try>
    bool each_unplaced(int first, Try&& try_zero)
    {
        const int count = static_cast<int>(placed_.size());
        for (int k = -1; k < count; ++k) {
            const int c = k < 0 ? first : k;
            if (c < 0 || c >= count || (k >= 0 && c == first) || placed_[static_cast<std::size_t>(c)]) continue;
            if (tries_ >= budget_) return false;
            ++tries_;
            placed_[static_cast<std::size_t>(c)] = true;
            const bool found = try_zero(c);
            placed_[static_cast<std::size_t>(c)] = false;
            if (found) return true;
        }
        return false;
    }
    bool spent() const { return tries_ >= budget_; }
    int tries() const { return tries_; }

private:
    std::vector<bool> placed_;
    int budget_ = 0;
    int tries_ = 0;
};
