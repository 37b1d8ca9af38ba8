#pragma once
// The resonator array of an interdigital or combline filter on a substrate, analysed as the
// multi-conductor line of its whole cross-section (strip_array.h): n + 2 strips of one width and
// length, the input and output lines and the n resonators, each grounded at one end through its
// via (interdigital: alternate ends; combline: all at one end), the other end the strip's node,
// with the resonator's tuning element (the interdigital's open extension stub, the combline's
// capacitor and the open end's capacitance) and the ports at the end lines' nodes.
//
// The filter record keeps the array as its members (configurations 11 and 12, one per gap):
// their common width, length and via, and each gap. Every strip couples to every other and
// every mode travels at its own speed; a chain of the members, each a pair with half of its two
// strips, is exact only for nearest neighbours in a uniform medium.
//
// Microstrip dispersion: every mode's effective permittivity moves with frequency as the single
// strip's does in Kirschning and Jansen's model (coupled_models.h); the admittances stay static.
// Losses: every mode takes the mean attenuation of the members' two modes.

#include <vector>

#include "circuit/lines/records.h"
#include "numeric/complexl.h"

// The record is a realised interdigital or combline filter on stripline or microstrip whose
// members form an array this model takes.
bool array_filter_model_applies(const transline& t);

// While one lives (on this thread), the arrays are analysed as the chain of their members, as
// the SPICE netlist writes them (each member a coupled pair with half its strips): what the
// netlist's own check compares ngspice with.
struct member_chain_analysis {
    member_chain_analysis();
    ~member_chain_analysis();
    member_chain_analysis(const member_chain_analysis&) = delete;
    member_chain_analysis& operator=(const member_chain_analysis&) = delete;
};

// The nodal admittance matrix (n + 2 square, row-major) of the array's strips at their nodes at
// angular frequency w, the grounded ends through their vias and the open ends' capacitances
// included, without the tuning elements and ports. Loss-free when `ideal`. False when the cross
// section has no solution.
bool array_filter_nodes(const transline& t, long double w, bool ideal, std::vector<complexl>& y);

// The filter's transfer V_load / V_source at w between its source and load (as
// transline::transfer_at) and its input impedance; false when the model does not apply or the
// network is singular.
bool array_filter_response(transline& t, long double w, complexl& transfer, complexl& input);
