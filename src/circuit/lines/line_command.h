#pragma once
// The arithmetic of "Synthesize Filter" on the distributed pages, without the window:
//
//  - the rules a transmission-line filter must pass before the passive synthesis runs, and the
//    terminations it takes from the page;
//  - for a distributed matching network: the termination table of the matching panel (read,
//    sorted, band taken from it, normalised), the line and substrate set-up of the five
//    matching records, and the design run on the sub-designs.
//
// Everything here reads plain values (the handler reads the controls) and answers with a
// notice or with filled records, so each rule can be tested without a window.

#include <array>
#include <string>
#include <vector>

#include "numeric/notice.h"

struct transline;

// ---- the filter rules -------------------------------------------------------------------------

// What the rules read of the design and the distributed pages. Frequencies in rad/s.
struct line_filter_inputs {
    std::vector<long double> zero_kinds;  // `zerosco` of the stop-band zeros 1..zerosor; < 0 real
    int physical_item = 0;                // "RGLC", "Stripline", "Microstrip", "Suspend"
    int itype = 0;                        // 2 Butterworth, 3 Chebyshev I
    int norder = 0;
    bool low_pass = false, high_pass = false, band_pass = false, band_stop = false;
    bool diplexer_1 = false, diplexer_2 = false;
    int dip_type_item = 0;                // "LO/HI/MID", "BP 1", "BP 2"
    std::string topology;                 // the selected "Distributed Topology" text
    bool tnull_shown = false;             // "1/4 Len Freq" is on the page
    long double tnull = 0, cutfr = 0;
    long double tvo = 0, pvo = 0;         // propagation speed (m/s) and in percent of c
    bool unbalanced = false;              // "Unbalanced", checked and shown
    bool cover = false;                   // "With Cover", checked and shown
    bool suspend_shown = false;           // the suspended height edit is on the page
    // The length edits as entered (one unit on both sides of every comparison).
    long double diel_height = 0, diel_height2 = 0, strip_thick = 0, cover_height = 0,
                suspend_height = 0;
};

// The rules that come before the terminations are taken (real zeros, suspended hairpin); false
// with the refusal filled at the first rule that fails.
bool early_line_filter_rules(const line_filter_inputs& in, notice& refusal);
// The rules after the terminations: quarter-length frequency, speed, permittivity and, with a
// physical medium, order and heights. First failing rule wins.
bool late_line_filter_rules(const line_filter_inputs& in, notice& refusal);

// The terminations the page gives a line filter while the transfer function is to be built
// again: the source from "Source Res" when shown; the load and the line impedance from "Load
// Res" when shown, a load the design takes as open (0 with a source, or 1e12 times the source
// and up: design/implementation_rules.h) becoming 1e15 times the source with the line impedance
// of the source.
void take_line_terminations(bool rg_shown, long double rg_value, bool rl_shown, long double rl_value,
                            long double& TRg, long double& TRl, long double& TZo);

// ---- the matching network ---------------------------------------------------------------------

// The most sections a distributed matching network may have, and the most termination points.
inline constexpr int line_matching_max_elements = 10;
int line_matching_max_points();

// The matching panel's choices and table as the handler reads them.
struct line_matching_table_inputs {
    bool first_series = false, first_shunt = false;  // "1st Ele Series", "1st Ele Shunt"
    bool type1 = false, type2 = false;               // "Type I", "Type II"
    int nele_item = 0;                               // "1", "2", "3", "4+"
    std::string tele_text;                           // the "4+" count
    // The grid rows below the header: frequency, the two parts of the load. Reading stops at
    // the first row with an empty frequency.
    std::vector<std::array<std::string, 3>> rows;
    std::array<std::string, 3> headings;             // the grid's header row, naming a refused cell
    bool hertz = false;                              // "Freq Scale" item 1
    int zdef = 1;                                    // "Polar", "Cartesian", "Parallel"
    bool xdef_shown = false;
    int xdef = 0;                                    // "Reactance", "Inductance", "Capacitance"
    long double line_zo = 0;                         // "Line Zo"
};

// The band the table gives the design, in rad/s.
struct line_matching_band {
    double bw1 = 0, bw2 = 0, cutfr = 0;
};

// Reads the table into the master record `set`[0] of the five matching records (all five
// cleared first): element count, points sorted by frequency, source entries of the line
// impedance, the lowest frequency and the impedance level, then frequencies and impedances
// normalised by them. False with the refusal filled; `band` is written only on success.
bool read_line_matching_table(const line_matching_table_inputs& in, transline set[], line_matching_band& band,
                              notice& refusal);

// The line and substrate values of the pages the set-up reads.
struct line_matching_setup_inputs {
    long double go = 0, ro = 0, zo = 0, er = 0;       // "Line Go", "Line Ro", "Line Zo", "Er"
    int physical_item = 0;                            // "RGLC", "Stripline", "Microstrip", "Suspend"
    bool cover = false, unbalanced = false;           // checked and shown
    long double strip_thick = 0, diel_height = 0, diel_height2 = 0, cover_height = 0, suspend_height = 0;
    int units = 0;                                    // 0 metre, 1 foot, 2 inch, 3 mil
    long double strip_resis = 0, diel_loss = 0;
    int strip_resis_item = 0, diel_loss_item = 0;
    bool short_ends = false;                          // "Stub Terminations" on "Short"
    long double source_resistance = 0;                // `TRg`
};

// Fills every position 0..Ns of the master record with the line's electrical values and its
// substrate (medium kind and lengths in metres as the line window reads them), marks the record as a matching table, fills its specification block from the main
// window (the `fill_param_from_main` hook of line_controls()) and copies it into records 1..4
// (numbered 1..4). False with the refusal filled when the permittivity or the line impedance
// is not above 0.
bool setup_line_matching(const line_matching_setup_inputs& in, transline set[], notice& refusal);

// Runs the matching designer on the sub-designs (1..2 with one element, else 1..4; the closed
// form first for one element at one point), brings them back to real units and computes their
// input impedance at every point and their reflection error. `found`[k] tells which
// sub-designs the designer completed and, on a physical medium, could give every line and stub
// its width on the substrate (the filters' width solver; lengths follow the strips' effective
// permittivity); returns their number. `width_refusal` receives the first sub-design's reason
// when its widths cannot be made ("The 150 Ohm Stub Needs a Width of ..., Below the Min Width
// of ...").
int run_line_matching_design(transline set[], std::array<bool, 5>& found,
                             std::string* width_refusal = nullptr);
