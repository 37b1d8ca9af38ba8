#pragma once
// Appending the all-pass tail of one ladder to a set of circuits.

#include <array>

#include "circuit/circuit.h"

// The number of target places of `append_circuit_tail`.
inline constexpr int tail_target_count = 18;

// Copies positions start..count of `source` behind the last position of every distinct target
// that has room for them (at most 49 positions), and gives targets 1 to 8 the source's `npas`.
// Nothing is appended when start is 0, when target 1 is not valid (`val` 0), or when start
// lies outside 1..count + 1. A circuit named in several places is extended once. Targets with
// no room, or with no element count (an empty slot), are left as they are.
void append_circuit_tail(const circuit& source,
                         const std::array<circuit*, tail_target_count>& targets, int start);
