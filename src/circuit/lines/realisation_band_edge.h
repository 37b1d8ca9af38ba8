#pragma once
// The band edge of a realised low pass and the checks that decide whether a realised filter
// can be delivered (realisation_band_edge.cpp). Internal to the lines library.

#include <string>

#include "circuit/lines/records.h"

struct circuit;

// Whether the pass applies: a low pass (no multiplexer, no matching table) with positions,
// realised from a plain ladder of shunt capacitors and series inductors.
bool band_edge_applies(const transline& t, const circuit& lumped);
// Writes into `adjusted` (a copy of `lumped`) the ladder whose realisation keeps the lumped
// ladder at the cut-off: every element less the parts of the neighbouring lines of `t`.
// False when the ladder is no plain low pass of lines, or an element would not stay positive.
bool absorb_line_parts(const transline& t, const circuit& lumped, circuit& adjusted);
// The band edges a realisation is held to: a low pass's cut-off, a band pass's two edges,
// with the ideal ladder's |H| there; none for other filters.
struct band_edges {
    int count = 0;
    long double w[2] = {0, 0}, gain[2] = {0, 0};
};
band_edges band_edge_targets(const circuit& lumped);
// Scales every element line and straight-stub length by one factor so that the ideal-line
// |H| of a low pass meets the ladder's at the cut-off, or a band pass's two edges miss the
// ladder's equally (to 1e-7 dB). False when no factor in 0.3 .. 3 does.
bool tune_band_edge(transline& t, const band_edges& e);
// The largest miss (dB, realised less ladder) over the edges.
long double band_edge_miss(transline& t, const band_edges& e);
// Why the filter cannot be delivered, or "" when it can: a present line or stub without a
// width, a low-pass series line too low in impedance for its inductor, a stub without length,
// or a realised band edge more than 0.05 dB from the ladder's.
std::string realisation_refusal(transline& t, const band_edges& e);
