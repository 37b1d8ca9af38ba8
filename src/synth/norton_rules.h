#pragma once
// The rearrangement rules of the impedance-level sweeps. A sweep takes two-element Norton
// steps only at a pair of like elements in series-then-shunt order; before each step it tries
// a set of rules that bring such pairs together, by exchanging a compound element with an
// adjacent capacitor or inductor of its orientation, or by moving elements marked as
// resonator-pair members one position in their marked direction. Every rule keeps the
// ladder's response: it only reorders elements that sit in one series branch or in parallel.

#include "circuit/circuit.h"

// The visited position x and its neighbours in the sweep's direction s (+1 towards the load,
// -1 towards the source): a1 = x + s and a2 = x + 2s ahead, b1 = x - s and b2 = x - 2s behind.
struct sweep_position {
    int x;
    int s;
    int a1() const { return x + s; }
    int a2() const { return x + 2 * s; }
    int b1() const { return x - s; }
    int b2() const { return x - 2 * s; }
};

// The pair x, a1 is free of attached elements and coupled groups: `lpas` clear at x and a1 and
// two positions before each (from position 3 on), `icoup` 0 at x and a1 and not positive one
// position before each (from position 3 on).
bool level_pair_free(const circuit& c, sweep_position at);

// Tries the rule set of a sweep (1, 3, 4, 5 or 6) at `at`: the first rule whose conditions
// hold performs its actions and the search ends. `free` is the free-pair test made for the
// visit. True when a rule acted. No rule is tried at the last position going forward or at
// the first going backward, nor for a pair that is not free.
bool apply_level_rules(circuit& c, int set, sweep_position at, bool free);
