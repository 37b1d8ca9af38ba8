#pragma once
// The automatic ladder positions of the stop-band zeros (the "Add Stop Band Zeros" dialog's
// default sequencing): from the orders, the class, the terminations and the kind of each entry
// of the zero list, the ladder position at which each zero is to be realised. No Qt: the
// dialog gathers its inputs and calls these.

#include <vector>

struct zero_list_entry {
    long double re = 0;  // > 0 imaginary-axis zero (frequency ratio), < 0 real pair
    long double im = 0;  // != 0: quadruplet +-re +-j im
};

struct zero_sequence_inputs {
    int N = 0;               // norder
    int H = 0;               // norderhi
    int itype = 0;
    bool asym = false;       // "Asymmetric"
    bool pashilo = false;    // "High / Low Pass"
    bool diplexer = false;   // "Diplexer 1" or "Diplexer 2"
    double rs = 0, rl = 0;   // source and load (distributed ones for distributed designs)
    double rg_lumped = 0, rl_lumped = 0;  // the lumped terminations, read by the one-ladder rules
};

struct zero_sequence_orders {
    int total = 0;   // TotalOrder
    int spread = 0;  // OrderSpread
};

zero_sequence_orders zero_sequence_order_figures(const zero_sequence_inputs& in);

// Positions p[1..n] (p[0] unused) for the entries e[1..n] (e[0] unused); 0 = no position.
std::vector<int> automatic_zero_sequence(const zero_sequence_inputs& in,
                                         const std::vector<zero_list_entry>& e);
