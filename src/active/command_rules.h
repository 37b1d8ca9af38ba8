#pragma once
// The rules of the active "Synthesize Filter" command that need no window: the notice shown when
// the synthesis builds no circuit.
#include "numeric/notice.h"

namespace active_command_rules {

// What the failure notice depends on: the synthesis result, the implementation code and the
// state of the page's options (each box counts only when checked and visible).
struct failure_inputs {
    int result = 0;             // the synthesis result (not 1)
    int code = 0;               // the implementation code
    bool twin_t = false;        // "TwinT Notch"
    bool analog = false;        // "Analog Equivalent"
    bool switched_cap = false;  // the switched-capacitor implementation is chosen
    bool odd_order = false;     // the filter order is odd
    bool absorb_first = false;  // "Absorb 1st Orders"
    bool absorb_second = false; // "Absorb 2nd Orders"
    int design_type = 0;        // the approximation type (7: Custom)
};

// The notice, from the first row of the failure table that matches.
notice failure_notice(const failure_inputs& in);

}  // namespace active_command_rules
