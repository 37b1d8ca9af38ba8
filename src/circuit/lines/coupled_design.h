#pragma once
// Coupled-resonator band passes ("Parallel Edge Coupled", "Hairpin", "Interdigital",
// "Combline" ...): the topology a design asks for, the low-pass prototype and band it is built
// from, the textbook design equations of each form and the response checks of a delivered
// filter. The realisation (realisation.cpp) builds the filter with them.

#include <string>
#include <vector>

#include "circuit/lines/records.h"

struct circuit;

// The coupled band-pass forms. The values are the `transline::topology_kind` codes of the
// filters built in them (0 is the ordinary translation of a ladder).
enum class coupled_topology : int {
    none = 0,
    edge_coupled = 11,       // "Parallel Edge Coupled": half-wave resonators in line
    hairpin = 12,            // "Hairpin": the same resonators folded into U shapes
    miniature_hairpin = 13,  // "Miniature Hairpin"
    ring = 14,               // "Ring Resonator"
    interdigital = 15,       // "Interdigital": quarter-wave lines grounded at alternate ends
    combline = 16,           // "Combline": lines grounded at one end, capacitors at the other
};

// The coupled form a band-pass design asks for: the topology item `TDistTop` of the list the
// distributed page offers for this design (`distributed_band_pass_items`), when the design is
// a band pass with coupled lines (`Tcoup`). `none` otherwise.
coupled_topology coupled_topology_of(const param& p);
// The band-pass items of the distributed page's "Select Topology" list for a design of filter
// type `itypes`, order `norder` (`norderhi` its upper order), without stop-band zeros when
// `no_zeros`, and line terminations TRg, TRl.
std::vector<std::string> distributed_band_pass_items(int itypes, int norder, int norderhi,
                                                      bool no_zeros, long double TRg,
                                                      long double TRl);
std::string coupled_topology_name(coupled_topology t);

// The low-pass prototype of a design: g[0] the source and g[n + 1] the load immittance,
// g[1..n] the elements, normalised as the passive synthesis leaves them (the ladder's
// group data); f1 < f2 the asked band edges in hertz; the loss of the prototype at its band
// edge and its largest loss inside the band (dB).
struct coupled_prototype {
    static constexpr int max_order = 40;
    int n = 0;
    long double g[max_order + 2] = {};
    long double f1 = 0, f2 = 0;
    long double edge_db = 0, passband_db = 0;
    bool first_series = false;  // the ladder starts with a series inductor
    long double rs = 1;         // the ladder's source resistance over its load's
};

// From the lumped ladder's group data (`Gx`, `Gn`, `ori1`) and the specification's band.
// False when the ladder is no all-pole prototype of positive elements or the band is empty.
bool coupled_prototype_of(const circuit& lumped, coupled_prototype& p);
// The prototype's insertion loss (dB) at the normalised frequency W (1 is the band edge).
long double prototype_loss_db(const coupled_prototype& p, long double W);

// The J-inverter design of a parallel-coupled half-wave filter (Matthaei, Young and Jones,
// section 10.02; Cohn 1958): the even- and odd-mode impedances of the n + 1 coupled sections of
// fractional band width `fbw`, lines of impedance zr and terminations zs and zl.
void parallel_coupled_modes(const coupled_prototype& p, long double fbw, long double zr,
                            long double zs, long double zl, long double* Ze, long double* Zo);

// The response of a delivered filter: its insertion loss (dB) at f hertz, the band edges where
// the loss crosses `level` dB coming from outside the band, found within [lo, hi]. False when
// the loss does not cross the level on both sides.
long double filter_loss_db(transline& t, long double f);
bool filter_band_edges(transline& t, long double level, long double lo, long double hi,
                       long double& f_low, long double& f_high);
