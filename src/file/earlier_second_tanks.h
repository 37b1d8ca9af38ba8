#pragma once
// Lumped ladders of design files written before the record kept second tanks.
//
// Such a file holds every compound element with its tank alone: where the synthesis had put a
// second tank under (or across) a compound, the file keeps the compound without it, and the
// ladder read back is another circuit than the design's. Nothing in the record shows the loss.
// The reader therefore synthesises the design again from the file's design entries and holds
// each stored ladder that has a compound element to the ladders of that run:
//   - a rebuilt ladder with the same positions, kinds, orientations and part values (the
//     stored ones, within `part_tolerance`) gives the stored ladder its second tanks, and the
//     completed ladder must then respond as the rebuilt one (`response_tolerance`, relative, at
//     frequencies across its band) before it is taken;
//   - a stored ladder that no rebuilt one matches is whole only when the run made no second
//     tank in any of its ladders (the design's ladders have none to lose) and its tank parts are
//     all positive (a tank of a negative or a missing part is what the synthesis makes beside a
//     second tank or an off-axis section: only a match confirms it); otherwise, and when the run
//     gave no ladders at all, it cannot be shown as the design's.
// The file's check takes such files with tank parts of either sign (only numbers that are none
// are refused there), since what confirms them is this hold.
#include <vector>

#include "circuit/circuit.h"

namespace calvera::file {

// What became of one stored ladder.
enum class second_tank_check {
    whole,        // no compound element, or a match without second tanks, or none to lose
    completed,    // matched: its second tanks are back
    unconfirmed,  // it may have lost second tanks and cannot be completed
};

// The largest relative difference of a stored part from the rebuilt one that still counts as
// the same part (the file keeps 20 significant digits; another design differs in the third).
inline constexpr long double part_tolerance = 1e-7L;
// The largest relative difference of the completed ladder's transfer from the rebuilt one's.
inline constexpr long double response_tolerance = 1e-6L;

// The stored ladder has a compound element among its positions.
bool has_compound(const circuit& c);
// Every tank part of the ladder's compounds is positive.
bool tank_parts_positive(const circuit& c);
// Some compound of the ladder carries a second tank.
bool has_second_tank(const circuit& c);

// Whether `stored` is `rebuilt` but for second tanks: the same element count, and at every
// position the same kind and orientation, and the same plain value or tank parts within
// `part_tolerance`.
bool same_ladder_but_second_tanks(const circuit& stored, const circuit& rebuilt);

// Holds `stored` to the run's ladders as told above and completes it in place when it matches
// one. `run_gave_ladders` false: the run ended without ladders (its notice kept), so nothing
// confirms a ladder with compounds.
second_tank_check complete_second_tanks(circuit& stored, const std::vector<circuit>& rebuilt, bool run_gave_ladders);

}  // namespace calvera::file
