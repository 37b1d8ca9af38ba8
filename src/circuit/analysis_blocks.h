#pragma once
// The block evaluations the ladder walks share: three-position sections with the
// constant-resistance equaliser, and the ranges spanned by bridging elements. Each takes the
// impedance beyond the block (towards the load), returns the impedance at its input and
// writes its voltage ratio (output over input). A system of equations without a solution is
// counted in `status` (when given); the block then answers as an open input (1e100 ohm) with
// ratio 0.

#include "circuit/analysis_status.h"
#include "circuit/circuit.h"

namespace ladder {

// The value a block answers with when its equations have no solution.
void singular_block(complexl* input, complexl* ratio, analysis_status* status);

complexl section_at(const circuit& c, int pos, long double w, complexl beyond, complexl* ratio,
                    bool no_retry, analysis_status* status);

// The block of bridged positions first..last (the lowest bridged position and the last
// position its bridges reach; bridges that overlap form one block).
complexl bridged_block(const circuit& c, int first, int last, long double w, complexl zload,
                       complexl* ratio, analysis_status* status);

// The bridged blocks of a ladder: each bridging element at position i spans positions
// i..i + `ipas`[i] (clipped to the ladder); spans that overlap form one block, and blocks that
// lie apart are evaluated apart. Blocks are listed from the source end.
struct bridged_ranges {
    static constexpr int capacity = 50;
    int count = 0;
    int first[capacity] = {};
    int last[capacity] = {};

    // The first position of the block that ends at position f; 0 when none ends there.
    int block_ending_at(int f) const;
    // True when a block starts at position f.
    bool starts_at(int f) const;
};

bridged_ranges find_bridged_ranges(const circuit& c);

// The load-end amplitude equalisers, built from the value groups of the circuit's `ampcomp`
// (27 reals each: two resonators B and A with their values, losses and parasitics, two
// presence values and one resistance).
//
// Series equaliser between the ladder and the load: its resistance across the series tanks
// (and the bottom line's own network in a balanced circuit).
complexl series_equaliser(const circuit& c, long double w);
// Shunt equaliser across the load: its resistance in series with the parallel tanks. False
// when it is absent or a present tank is at exact resonance (an open network, not joined).
bool shunt_equaliser(const circuit& c, long double w, complexl* z);
// Arms of the constant-resistance equaliser: the shunt arm and a bridge arm (`creqbridge` or
// the bottom line's `creqbridgeb`).
complexl equaliser_shunt_arm(const circuit& c, long double w);
complexl equaliser_bridge_arm(const circuit& c, const long double* group, long double w);

}  // namespace ladder
