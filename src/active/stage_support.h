#pragma once
// Helpers the stage designs share (internal to src/active).

#include "active/records.h"
#include "active/stage_synthesis.h"

// A stage design's answer when it re-ran the frame for its own stage with another kind: the
// nested run has already closed the stage, so the outer run goes on with the next one.
inline constexpr int stage_finished = -2;

// Any of the user's preferred capacitors (ucap entries 1..5) is given: the frame then keeps the
// stage's earlier values and presence flags.
bool has_preferred_capacitor(const astage& s);

inline void put_r(astage& s, int i, long double v)
{
    s.R[i] = v;
    s.Rpres[i] = 1;
}

inline void put_c(astage& s, int i, long double v)
{
    s.C[i] = v;
    s.Cpres[i] = 1;
}

// Values within 1e-5 of 1 count as 1.
inline long double snapped(long double x) { return (x - 1.0L < 1e-5L && 1.0L - x < 1e-5L) ? 1.0L : x; }
