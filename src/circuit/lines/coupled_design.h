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
// Whether the page's topology item `name` gives filters: every item but "Miniature Hairpin" and
// "Ring Resonator", which are refused as not computed.
bool line_topology_computed(const std::string& name);
// Whether the page's topology item `name` is one of the coupled-line band-pass forms.
bool line_topology_coupled(const std::string& name);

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
// The same from the group data and band a realised filter keeps of its ladder.
bool coupled_prototype_of(const transline& t, coupled_prototype& p);
// The prototype's insertion loss (dB) at the normalised frequency W (1 is the band edge).
long double prototype_loss_db(const coupled_prototype& p, long double W);

// The radiation Q of a half-wave resonator of open microstrip, both its ends open, of impedance
// z0 and effective permittivity eeff on a substrate h thick at f hertz (Belohoubek and
// Denlinger, "Loss considerations for microstrip resonators", IEEE Trans. MTT-23, pp. 522-526,
// June 1975): Q = Z0 / (480 pi (h / lambda0)^2 F), F = (e + 1) / e - (e - 1)^2 / (2 e^1.5)
// ln((sqrt e + 1) / (sqrt e - 1)). 0 where it has no value.
long double open_microstrip_radiation_q(long double z0, long double eeff, long double h, long double f);

// What the open ends of an edge-coupled band pass on microstrip radiate, which the lossless
// lines leave out: each resonator's radiation Q (its two halves' strips as single strips of
// their widths, at the band's centre), taken as the dissipation of the prototype's element in
// the band-pass mapping (d_k = 1 / (FBW Q_k)), and the most loss that adds anywhere between the
// band edges (dB, at 201 points), with the least of the Q's. The FR4 band pass of 1.6 mm
// (Chebyshev 0.5 dB 3, 1.9025 to 2.1025 GHz) has Q 390 and 0.77 dB, where a full-wave run of its
// layout loses 0.74 dB more than asked in its band, 14 to 21 % of the power radiated near its
// lower edge (the resonators in phase), almost none near its upper (in antiphase); on alumina
// 1.27 mm it is Q 1190 and 0.26 dB. Not valid for another form or medium.
struct radiated_pass_band {
    bool valid = false;
    long double q = 0, worst_db = 0;
};
radiated_pass_band radiated_pass_band_of(const transline& t, const coupled_prototype& p);
// Whether the estimate `r` with the lines' own departure from the design (dB) passes the in-band
// bound; radiation_stated, whether the window of `t` states its radiation so, against `ladder`.
bool radiation_past_bound(const radiated_pass_band& r, long double departure_db);
bool radiation_stated(const transline& t, const transline& ladder);
// "Its Open Ends Radiate (Resonator Q About 390): Up to About 0.77 dB More Loss in Band", its
// words starting with radiation_statement_lead. Empty where `r` is not valid.
inline constexpr const char* radiation_statement_lead = "Its Open Ends Radiate";
std::string radiation_statement(const radiated_pass_band& r);

// The J-inverter design of a parallel-coupled half-wave filter (Matthaei, Young and Jones,
// section 10.02; Cohn 1958): the even- and odd-mode impedances of the n + 1 coupled sections of
// fractional band width `fbw`, lines of impedance zr and terminations zs and zl.
void parallel_coupled_modes(const coupled_prototype& p, long double fbw, long double zr,
                            long double zs, long double zl, long double* Ze, long double* Zo);

// How a realised coupled band pass's pass band stands against its prototype (losses in dB,
// positive): its largest loss across the asked band f1..f2 and its loss at the two edges, beside
// the prototype's largest loss in the band and its loss at the edge. Not valid when the analysis
// gives no finite loss.
struct coupled_pass_band {
    bool valid = false;
    long double worst_db = 0, lower_db = 0, upper_db = 0;
    long double designed_db = 0, designed_edge_db = 0;
};
coupled_pass_band coupled_pass_band_of(transline& t, const coupled_prototype& p);

// The bounds within which a coupled band pass is delivered, as for the lumped coupled-resonator
// forms: its loss anywhere in the band at most 0.5 dB above the prototype's largest, at each
// edge at most 1 dB above the prototype's edge loss.
inline constexpr long double coupled_in_band_tolerance_db = 0.5L;
inline constexpr long double coupled_edge_tolerance_db = 1.0L;
// Why a realised filter `name` ("Hairpin" ...) with this pass band is not delivered, as the
// two lines of a notice; both empty when it is within the bounds.
struct coupled_pass_band_fault {
    std::string line1, line2;
};
coupled_pass_band_fault coupled_pass_band_refusal(const coupled_pass_band& b, const std::string& name);
// The plain statement of a delivered filter's pass band, levels (gains, dB to two decimals)
// against the designed ones: "In Band Down to -0.76 dB Where -0.50 dB Is Designed" and "Lower
// / Upper Edge -0.50 / -0.50 dB Where -0.50 dB Is Designed". Empty when `b` is not valid.
std::vector<std::string> coupled_pass_band_statement(const coupled_pass_band& b);
// The statement of the filter `t` as it stands, for its window: empty unless `t` is a realised
// coupled band pass (`topology_kind` of a computed form, `val`) whose prototype it keeps. A
// hairpin's edges line goes on with its band analysed whole (hairpin_whole_pass_band, on
// microstrip its lines dispersed): "; Arms Coupled: 4.772 GHz / 5.256 GHz, Down to -0.13 dB"
// where those edges stand beyond dispersed_edge_tolerance or that loss exceeds the chain's by
// whole_arm_ripple_tolerance_db; another coupled form on microstrip has a line of its dispersed
// edges ("Its Lines Dispersed, the Band Edges Are ...") where they stand beyond the tolerance.
std::vector<std::string> coupled_pass_band_statement(const transline& t);
// How a delivered filter's stop band stands against its design (attenuations in dB, positive,
// counted from the design's pass-band peak): at the design's stop edge (`has_edge`: a low or
// high pass whose stop band is given by its edge frequency) and the least over the stop band
// (a low or high pass's whole reach, stop_band_reach; a band's points next to its edges),
// each beside the design's there. `valid` false: not measured.
struct stop_band_levels {
    bool valid = false, has_edge = false;
    long double edge_db = 0, designed_edge_db = 0, least_db = 0, designed_least_db = 0;
    // The stop bands as far as the lines hold them (rad/s): a low or high pass's one reach, a
    // band pass's lower and upper (`lower_upper`), each with the least the realised filter
    // holds over it and the design's least there; `reach_count` 0 where none is measured.
    struct reach {
        long double from = 0, to = 0, least_db = 0, designed_least_db = 0;
    };
    int reach_count = 0;
    bool lower_upper = false;
    reach reaches[2];
    // A high pass's pass band as the lines hold it (rad/s): from the cut-off to `pass_to`
    // (0: not measured).
    long double pass_from = 0, pass_to = 0;
    bool hertz = true;  // the design's frequencies are shown in hertz
};
// The stop band of the delivered filter `t` (ideal lines) against its design's ladder `ladder`:
// the base block, which realises the ladder's elements as lumped parts (the design's own
// response, kept in design files with the filter). Not valid for a filter held to no edges.
stop_band_levels measure_stop_band(const transline& t, const transline& ladder);
// The statement of a delivered filter's stop band where it misses the design (dB to two
// decimals): "Stop Band Edge 24.29 dB Where 35.78 dB Is Designed" at the design's stop edge
// and "Stop Band Down to ... dB Where ... dB Is Designed" for the least over the stop band
// where that is another figure; then, wherever it was measured, how far the lines hold their
// stop bands and the least over them ("Stop Band Holds 30.20 dB From 2.000 to 3.410 GHz",
// "Lower Stop Band Holds ..." and "Upper Stop Band Holds ..." for a band pass) and a high
// pass's pass band ("Pass Band Holds From 1.000 to 3.410 GHz"). Empty when nothing was
// measured.
std::vector<std::string> stop_band_statement(const stop_band_levels& s);
// Whether the stop band falls short of the design by a figure the statement shows (at the
// stop edge or over a reach): the summary's stop-band attenuation is then the prototype's.
bool stop_band_short(const stop_band_levels& s);
// Whether the delivered filter `t` holds its design `ladder` over every band its foot states:
// realised (`val`), its stop band short of the design at its edge or over no reach by a figure
// the statement shows. The pass band is held by the realisation itself, which refuses a miss of
// its largest loss; a coupled band pass's shape inside the band is `pass_band_departure_db`.
bool line_filter_meets_design(const transline& t, const transline& ladder);
// The most a delivered band pass `t` loses above its design `ladder` anywhere between the band
// edges (dB, at 201 points; 0 for another kind of filter): the shape of its pass band, where the
// realisation bounds only its largest loss (a Butterworth's is its edge loss, so a dip inside the
// band passes it).
long double pass_band_departure_db(const transline& t, const transline& ladder);
// The same with its place: the frequency (rad/s) of the most, and the losses (dB, positive) of
// the filter and of the design there; `db` 0 where the filter nowhere loses more than its design.
struct pass_band_departure {
    long double db = 0, at = 0, loss_db = 0, designed_loss_db = 0;
    bool hertz = true;  // the design's frequencies are shown in hertz
};
pass_band_departure pass_band_departure_of(const transline& t, const transline& ladder);
// The statement of a coupled band pass whose pass band departs from its design by more than
// the in-band bound, levels as gains: "-1.94 dB at 1.136 GHz Where -0.23 dB Is Designed", which
// the foot joins to its in-band line ("In Band Down to -3.01 dB Where -3.01 dB Is Designed,
// -1.94 dB at ..."). Empty where it keeps within it.
std::string pass_band_departure_statement(const pass_band_departure& d);
// The note under the summary of such a filter: "Pass Band Above Is the Prototype's; the Lines
// Lose 1.94 dB at 1.136 GHz". Empty where it keeps within the bound.
std::string prototype_pass_note(const pass_band_departure& d);
// Whether the filter `t` is a coupled band pass of a computed form (edge coupled, hairpin,
// interdigital, combline), whose window states its pass band against its prototype.
bool computed_coupled_band_pass(const transline& t);
// The note under the summary of a filter whose stop band falls short: "Stop Band Attenuation
// Above Is the Prototype's; the Lines Hold 24.29 dB". Empty where it does not.
std::string prototype_stop_note(const stop_band_levels& s);
// The port leads of a filter on a substrate (the zero-length feeds at an end that begins with a
// stub, drawn by the layouts at the port line's width) whose width is held at the page's "Max
// Width" or "Min Width" so that they are not the termination's impedance: "Port Leads 67.03 Ohm
// at the Max Width Where the Terminations Are 50 Ohm" (or a "Source Lead" / "Load Lead" line
// each). The analysis has no line there, so the response shown is not changed; the layouts'
// leads are. Empty where the leads meet their terminations within 0.5 %.
std::vector<std::string> port_lead_statement(const transline& t);
// Everything the window of `t` states at its foot: the coupled band pass's pass band (and where
// it departs from the shape of `ladder` by more than the in-band bound), then the stop band
// where it misses that of `ladder`, measured on the lines as they stand now, then the port
// leads held at a width limit.
std::vector<std::string> line_filter_statement(const transline& t, const transline& ladder);
// The coupled designs are kept by their exact inputs (the record as the translation left it,
// the form, the prototype, the resonators' impedance, the line defaults and the page's limits):
// the windows, the views and the refusals' trials design the same form on the same entries
// again and get the kept outcome. Forgets them all.
void forget_coupled_designs();

// The response of a delivered filter: its insertion loss (dB) at f hertz, the band edges where
// the loss crosses `level` dB coming from outside the band, found within [lo, hi]. False when
// the loss does not cross the level on both sides.
long double filter_loss_db(transline& t, long double f);
bool filter_band_edges(transline& t, long double level, long double lo, long double hi,
                       long double& f_low, long double& f_high);
// The band edges of a coupled band pass on microstrip with its lines dispersed at every
// frequency: the loss at f of the filter whose line models are taken at f, where the window's
// analysis and the SPICE netlist take them at the design centre. f_low and f_high where the
// loss crosses the prototype's edge loss; false for another medium or where it does not cross.
bool dispersed_band_edges(const transline& t, const coupled_prototype& p, long double& f_low,
                          long double& f_high);
// How far the dispersed edges may stand from the asked ones before the window states them (of
// the centre frequency).
inline constexpr long double dispersed_edge_tolerance = 0.002L;

// The pass band of a hairpin on stripline or microstrip with its arm region analysed whole, every
// arm coupled to every other (hairpin_arms_response, coupled_array.h), where the chain of its
// sections takes each section's pair alone: the band edges (hertz) where the loss crosses the
// prototype's edge loss and the largest loss between them (dB: the edge loss, or a ripple's
// maximum above it). `dispersed`: on microstrip the
// line models taken at each frequency (as dispersed_band_edges), otherwise at the design centre.
// Not valid where the model does not apply or the loss does not cross the edge loss on both
// sides of the band.
struct whole_arm_band {
    bool valid = false;
    long double f_low = 0, f_high = 0, worst_db = 0;
};
whole_arm_band hairpin_whole_pass_band(const transline& t, const coupled_prototype& p, bool dispersed);
// How far the whole arm region's largest loss between its edges may exceed the chain's in the
// band before the window states it (dB).
inline constexpr long double whole_arm_ripple_tolerance_db = 0.1L;
