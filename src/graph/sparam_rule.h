#pragma once
// The rule the "S Parameters" command applies before it shows the S-parameter window: an even
// order Chebyshev I, Chebyshev II, Hourglass or Elliptic design with exactly equal source and
// load resistances cannot be a doubly terminated ladder unless an even-order modification (or,
// for some types, the source compensation) is in force.
#include <optional>
#include <string>

struct sparam_rule_input {
    bool diplexer = false;         // either diplexer class
    bool zig_zag = false;          // "Zig Zag" checked
    int order = 0;                 // norder
    int order_high = 0;            // norderhi
    bool equal_terminations = false;  // compared exactly
    int type = 0;                  // itype
    bool even_order_mod = false;   // evenor
    bool comp_source_checked = false;
    bool comp_source_visible = false;
    bool asymmetric = false;
    bool distributed = false;      // the line synthesis runs, or the distributed page is on
    bool lumped = false;           // the lumped (passive) implementation
};

struct sparam_rule_notice {
    std::string line2, line3;
};

// The notice's second and third lines when the design fails the rule; nothing when the rule does
// not apply or is met. The second line names the condition that failed.
std::optional<sparam_rule_notice> sparam_rule_failure(const sparam_rule_input& in);
