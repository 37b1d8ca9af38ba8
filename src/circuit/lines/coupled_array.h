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
// Microstrip dispersion: every mode's effective permittivity is moved as the single strip's is in
// Kirschning and Jansen's model (coupled_models.h), at the design frequency, as every coupled
// pair's model is taken; the admittances stay static.
// Losses: every mode takes the mean attenuation of the members' two modes.

#include <vector>

#include "circuit/lines/records.h"
#include "numeric/complexl.h"

// The record is a realised interdigital or combline filter on stripline or microstrip whose
// members form an array this model takes.
bool array_filter_model_applies(const transline& t);

// The array's multi-conductor line as the analysis takes it, and as the SPICE netlist writes it:
// m = n + 2 strips of `length` (m), the modes of the cross-section (strip_array.h): mode k's
// characteristic admittance light_speed sqrt(e_static[k]) between U's column k and the strips,
// its speed that of the effective permittivity e[k], on microstrip dispersed as the single strip's at the design
// frequency (every coupled section's line model is taken there; a SPICE line has no
// dispersion), strip k's node at its far end when `alternate` (an interdigital's odd strips),
// its other end grounded through `via` (0: straight to ground), and `end_cap` on a combline
// resonator's loaded end. False when the model does not apply or the cross section has no
// solution.
struct array_filter_line {
    int m = 0;
    bool alternate = false;
    long double length = 0, via = 0, end_cap = 0;
    std::vector<long double> e;         // modal effective permittivities for the speeds
    std::vector<long double> e_static;  // and for the admittances
    std::vector<long double> u;         // U (strip_array_modes), m x m, row-major
};
bool array_filter_line_of(const transline& t, array_filter_line& out);

// The nodal admittance matrix (n + 2 square, row-major) of the array's strips at their nodes at
// angular frequency w, the grounded ends through their vias and the open ends' capacitances
// included, without the tuning elements and ports. Loss-free when `ideal`. False when the cross
// section has no solution.
bool array_filter_nodes(const transline& t, long double w, bool ideal, std::vector<complexl>& y);

// The filter's transfer V_load / V_source at w between its source and load (as
// transline::transfer_at) and its input impedance; false when the model does not apply or the
// network is singular.
bool array_filter_response(transline& t, long double w, complexl& transfer, complexl& input);

// The arm region of a hairpin on stripline or microstrip, analysed the same way: the feed strips
// and the 2 n arms stand side by side as the layout draws them (coupled_layout.h: each section's
// two strips of its own width and gap, the two arms of one U a bend apart centre to centre, the
// arms of one U ending together at its bend), and every piece of the region between two places
// where a strip ends is one multi-conductor line of the strips present there, from the field
// solution of that whole cross-section (strip_array.h; on microstrip every mode dispersed as the
// bends' single strip at the design frequency). Each arm couples to its section's partner, to its
// own U's other arm and to the arms of the U's beyond, which a chain of the sections, each pair
// alone, leaves out. The bends are their segments' single lines between the arms' ends; the open
// ends carry their sections' end capacitances and the steps where arm and bend meet their
// junction capacitances, as in the chain. (The window and the design's fit still take the chain
// of sections: see the README.)
bool hairpin_arms_model_applies(const transline& t);

// The pieces of the arm region: each a multi-conductor line of `length` between the nodes
// `near` and `far` of its strips (left to right), its modes as array_filter_line's; the bends
// between their nodes, the shunt capacitances at nodes, and the ports' nodes.
struct hairpin_arm_piece {
    std::vector<int> near, far;
    long double length = 0;
    std::vector<long double> e, e_static, u;
    std::vector<int> sections;  // each strip's section, for its losses
};
struct hairpin_arm_network {
    int nodes = 0, input = 0, output = 0;
    std::vector<hairpin_arm_piece> pieces;
    struct bend {
        int from = 0, to = 0, segment = 0;
    };
    std::vector<bend> bends;
    struct shunt {
        int node = 0;
        long double cap = 0;
    };
    std::vector<shunt> caps;
};
bool hairpin_arm_network_of(const transline& t, hairpin_arm_network& out);

// The hairpin's transfer and input impedance as array_filter_response gives the array's.
bool hairpin_arms_response(transline& t, long double w, complexl& transfer, complexl& input);
