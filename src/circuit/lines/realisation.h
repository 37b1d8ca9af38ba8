#pragma once
// The entries of the distributed realisation: a synthesised lumped ladder turned into a
// distributed filter of stubs and segments, sized on the substrate when a physical medium is
// chosen. `out` is rewritten; `out.val` is 1 when a filter was built, 0 for an empty ladder.

#include "circuit/lines/records.h"

struct circuit;

// The delay equaliser's all-pass sections that end the balanced form of a ladder (`cbal`): the
// trailing groups of three positions whose first carries a positive coupling mark.
int trailing_allpass_sections(const circuit& balanced);
// The ladder without its last `sections` groups of three positions (their marks cleared).
circuit without_tail(const circuit& c, int sections);

// `lumped` is the ladder to realise, `partner` the ladder of a multiplexer's partner channel
// (the same ladder for a plain filter); the seven values are the line defaults of a filter
// without a physical medium and the quarter-wave frequency; `single_stub_mode` realises a
// series element as one stub.
void realize_distributed_filter(transline& out, const circuit& lumped, const circuit& partner,
                                long double load_resistance, long double phase_velocity,
                                long double velocity_percent, long double resistance_per_length,
                                long double conductance_per_length,
                                long double quarter_wave_frequency, long double default_spacing,
                                bool single_stub_mode);

// The realisation of one ladder that is its own partner (the distributed window's entry).
inline void realize_distributed_filter_with(transline& out, const circuit& lumped,
                                            long double load_resistance,
                                            long double phase_velocity,
                                            long double velocity_percent,
                                            long double resistance_per_length,
                                            long double conductance_per_length,
                                            long double quarter_wave_frequency,
                                            long double default_spacing, bool single_stub_mode)
{
    realize_distributed_filter(out, lumped, lumped, load_resistance, phase_velocity,
                               velocity_percent, resistance_per_length, conductance_per_length,
                               quarter_wave_frequency, default_spacing, single_stub_mode);
}
