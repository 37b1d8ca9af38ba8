#pragma once
// Comparison of two realisations of the same design by the spread of their element values: for
// each stage the ratio of the largest to the smallest counted element magnitude.

#include <array>

#include "active/records.h"

// Verdicts by stage index 0..103: 0 equal spread, 1 the second circuit spreads more, 2 the
// second spreads less.
using spread_verdicts = std::array<int, Actcir::stage_capacity>;

// Compares stage `stage` alone (stage >= 0) or every stage (stage < 0: 1..nbiq of the first
// circuit, and nbiq + 1 with its addsum). Counted per stage and circuit: the present non-zero
// capacitors, and the present non-zero resistors that are switched capacitors (iRpos not 0);
// slot 0 is skipped when the first circuit's casc is set. Entries 0..nbiq + 1 of `verdicts`
// are set to 0 first. With stage > 0 returns that stage's verdict (also at verdicts[stage]);
// otherwise returns the overall verdict, from the largest and smallest values over all compared
// stages, stored at verdicts[0]. Stages outside 0..103 are not compared. A stage where a
// circuit counts nothing gives that circuit the spread -1.
int compare_element_spread(const Actcir& first, const Actcir& second, int stage, spread_verdicts& verdicts);
