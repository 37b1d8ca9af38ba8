#pragma once
// Lumped matching networks between complex terminations, on a set of nine circuit records
// (record 0 the base, 1..8 the results).

#include <cstdint>

struct circuit;

// Two-element networks at the single termination point of record 1: records 1, 2 the series-
// first form (its two roots), 3, 4 the shunt-first form; a form without a real solution leaves
// its records empty. False when neither form has one.
bool build_two_element_match(circuit set[]);
// Three-element networks: records 1, 2 the T, records 3, 4 its Pi equivalent (ratio 1 between
// the outer elements, other ratios tried when that has no real solution). Returns true.
bool build_three_element_match(circuit set[]);
// The Type I / Type II topologies switched on by the matching panel and the base's first-
// element options, packed into records 1.., each fitted; unused records get the count -1.
std::uint8_t build_alternative_circuits(circuit slots[]);
