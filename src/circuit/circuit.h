#pragma once
// The lumped ladder value type `circuit`, its amplitude equaliser `ampcomp`, and the
// operations on one ladder: terminations at a frequency and one-port impedance files, position
// shifting and regrouping, element exchanges, pair and triple reductions, resonator splits,
// part designators, the reversal and the collapsed element count.
//
// A `circuit` is a flat, fixed-size value copied whole by assignment; it owns nothing outside
// itself. Elements sit at positions 1..`nele` (at most `max_elements`, 49). Every per-position
// array has `positions` (52) entries: entry 0 is no element (the designator tables use it for
// the source resistor), and the two entries past the last possible element leave room for the
// sentinels that the ladder walks write at n + 1 and for the hand-over slot at n + 2. Every
// operation that opens positions refuses (returns false) a ladder that would grow past 49.

#include <cstdint>
#include <cstdio>
#include <string>
#include <type_traits>

#include "circuit/copy.h"
#include "circuit/orvex_discretes.h"
#include "circuit/termination_tables.h"
#include "numeric/complexl.h"
#include "numeric/param.h"
#include "numeric/plot.h"

// Amplitude equaliser attached to a ladder: its presence flags, six value groups of 27 reals
// (two resonators' values, losses and parasitics, two presence values and one resistance) and
// the four series resistances of the constant-resistance form, the four end values with their
// flags that a reversal exchanges, and the designator numbers of its parts. Cleared, every
// member is 0.
struct ampcomp {
    std::uint8_t lacomp = 0;   // shunt equaliser present
    std::uint8_t lacomps = 0;  // series equaliser present (both: constant-resistance equaliser)
    long double shunteq[27] = {};
    long double serieseq[27] = {};
    long double serieseqb[27] = {};
    long double creqshunt[27] = {};
    long double creqbridge[27] = {};
    long double creqbridgeb[27] = {};
    long double creqseries[4] = {};
    long double end_value[4] = {};     // source-end pair 0, 1; their bottom-line twins 2, 3
    std::uint8_t end_flag[4] = {};
    // Designators of the equaliser parts: entry k for the part with selection code -(k + 1)
    // (codes -1 .. -6), plain and balanced.
    std::int32_t part_number[6] = {};
    std::int32_t bpart_number[6] = {};
    // Where the lumped schematic painter drew each part of the networks (entry by
    // `lumped_comp_anchor` of paint/lumped_layout.h), for the window's selection; not saved.
    std::int32_t anchor_x[16] = {};
    std::int32_t anchor_y[16] = {};

    // Slot of a value group that is non-zero when its second resonator (A) is present.
    static constexpr int second_resonator_present = 25;

    void clear() { *this = ampcomp{}; }

    friend bool operator==(const ampcomp&, const ampcomp&) = default;
};

static_assert(std::is_trivially_copyable_v<ampcomp>);

// A per-position mark list that the lumped result windows keep beside the circuits. Attached
// lists move with the positions whenever a ladder opens or closes positions, and the marks of
// opened positions are cleared.
struct position_mark_list;

struct analysis_status;
struct poly2l;

struct circuit {
    static constexpr int positions = 52;      // per-position arrays
    static constexpr int max_elements = 49;   // positions 1..49
    static constexpr int table_size = 152;    // termination tables
    static constexpr int group_size = 50;     // group data Gx, Gxc, Gxl

    // Element kinds (`typ`, `pastyp`, `xpastyp`).
    static constexpr std::uint8_t capacitor = 2;
    static constexpr std::uint8_t inductor = 3;
    static constexpr std::uint8_t resistor = 4;
    static constexpr std::uint8_t compound = 5;
    static constexpr std::uint8_t merged = 56;
    static constexpr std::uint8_t unset = 70;
    // Orientations (`ori`).
    static constexpr std::uint8_t shunt = 0;
    static constexpr std::uint8_t series = 1;
    static constexpr std::uint8_t no_orientation = 4;

    std::int32_t nele;          // element count: 0 cleared, -1 no circuit in the slot
    std::uint8_t val;           // valid flag: the circuit holds a current result
    std::uint8_t nores;         // lossless analysis
    long double rl;             // load resistance
    long double rg;             // source resistance
    long double rgorg, rgequ;
    // End network "o" and its loss data.
    long double Lo, Lor, Loq, Lors, Lorp, LoXr;
    long double Co, Cor, Coq, Cors, Corp, CoXr;
    long double Ro;
    long double Wo;
    std::uint8_t changefreqo;
    // End network "2".
    long double L2, L2r, L2q, L2rs, L2rp, L2Xr;
    long double C2, C2r, C2q, C2rs, C2rp, C2Xr;
    long double R2;
    long double W2;
    std::uint8_t changefreq2, L2alt, C2alt;
    long double zsomega[table_size];  // source table frequencies, rad/s, ascending
    long double zlomega[table_size];  // load table frequencies
    std::int32_t ntabzs;        // last source-table entry; -1 none
    std::int32_t ntabzl;        // last load-table entry; -1 none
    std::int32_t lpolzl, lpolzs;  // "Z Definition" item of the load (source) table; 0 "Polar"
    std::int32_t lpolxl, lpolxs;  // "JX Def" item
    std::uint8_t ltunzl, ltunzs;  // side compensated for its complex termination
    double Gx[group_size], Gxc[group_size], Gxl[group_size];
    std::int32_t Gn;
    std::uint8_t resfil;
    std::int32_t ires[positions];  // resonator pairing: +1 first, -1 second member
    std::uint8_t lres, lares, rtu;
    std::int32_t index;         // lumped result slot the circuit was synthesised in
    std::int32_t sigdig;
    std::uint8_t zoom;
    std::int32_t fsiz;
    std::int32_t iwork3;        // position cursor of the element operations
    std::uint8_t mod, altcir, altcoup;
    long double wo[positions];  // frequency of the element's loss data
    std::uint8_t changefreq[positions];
    std::int32_t len;
    std::int32_t ntank;
    char src;                   // 'V' voltage source, 'I' current source
    std::uint8_t compensate, indcomp, defdat;
    ::plot plot;                // kept by clear()
    ::copy copy;                // kept by clear()
    ::param param;              // the specification the ladder came from
    char timestamp[40];
    long double siz[positions], sizr[positions], sizq[positions];
    long double tl[positions], tlr[positions], tlq[positions];
    long double tl2[positions];
    long double tc[positions], tcr[positions], tcq[positions];
    long double tc2[positions];
    long double tr[positions];
    long double passiz[positions];
    long double passizr[positions], passizq[positions];
    long double paswo[positions];
    // The extra partner table (bridging elements), indexed by `icr`; one entry per position.
    long double xpassiz[positions], xpassizr[positions], xpassizq[positions], xpaswo[positions];
    std::uint8_t ltank2[positions];  // the position carries the second tank
    long double btr[positions];
    std::uint8_t lbal[positions], lbal2[positions];
    std::uint8_t cbal, cbal2;
    long double brg;
    long double bsiz[positions], bsizr[positions], bsizq[positions];
    long double btl[positions], btlr[positions], btlq[positions];
    long double btc[positions], btcr[positions], btcq[positions];
    long double bwo[positions];
    long double bpassiz[positions], bpassizr[positions], bpassizq[positions];
    long double bpaswo[positions];
    long double bxpassiz[positions], bxpassizr[positions], bxpassizq[positions],
        bxpaswo[positions];
    std::uint8_t balt[positions], btcalt[positions], btlalt[positions];
    std::uint8_t brgalt;
    std::uint8_t bchangefreq[positions];
    std::uint8_t balcheck, bal2check, rescheck, tubcheck, endcheck, swpcheck, crosscheck;
    std::int32_t rescupitem;
    long double sizrp[positions], sizrs[positions], tlrp[positions], tlrs[positions];
    long double tcrp[positions], tcrs[positions], passizrp[positions], passizrs[positions];
    long double xpassizrp[positions], xpassizrs[positions];
    long double bsizrp[positions], bsizrs[positions], btlrp[positions], btlrs[positions];
    long double btcrp[positions], btcrs[positions], bpassizrp[positions], bpassizrs[positions];
    long double bxpassizrp[positions], bxpassizrs[positions];
    long double sizXr[positions], tcXr[positions], tlXr[positions], passizXr[positions];
    long double xpassizXr[positions];
    long double bsizXr[positions], btcXr[positions], btlXr[positions], bpassizXr[positions];
    long double bxpassizXr[positions];
    std::uint8_t lpas[positions];      // the position carries a partner element
    std::uint8_t lquadpas[positions];  // the position starts a rewritten coupled group
    std::uint8_t newelepas[positions];
    std::int32_t npas;
    std::int32_t tubetype;
    std::int32_t tubsel;
    std::int32_t ipas[positions], icr[positions];
    std::uint8_t pastyp[positions];    // kind of the partner element
    std::uint8_t xpastyp[positions];   // kind of the extra partner, by `icr`
    std::uint8_t ori[positions];       // orientation: 0 shunt, 1 series, 4 unset
    std::uint8_t ori1;                 // orientation of the extra partner
    std::uint8_t typ[positions];       // element kind; 70 unset
    std::uint8_t xcoup[positions], newele[positions];
    std::uint8_t dispres;
    std::int32_t icoup[positions];     // coupled inductors: + first, - second of a pair
    std::int32_t ix[positions], iy[positions];
    std::uint8_t alt[positions], altpas[positions], baltpas[positions];
    std::uint8_t altxpas, baltxpas;
    std::uint8_t tcalt[positions], tlalt[positions];
    std::uint8_t rlalt, rgalt, Loalt, Coalt;
    char Annote1[150];
    char Annote2[150];
    std::int32_t icount;        // number of the lumped result window opened for the slot
    double Cr;
    std::uint8_t lzig, lciraltori;
    std::uint8_t disperr;
    std::uint8_t lohimid, ldupcomp, lrev;
    std::uint8_t rzig;
    std::uint8_t dele;
    std::uint8_t lsym;
    std::uint8_t lserfirst;
    std::uint8_t lbridge;
    double indk[positions], bindk[positions];  // coupling coefficients
    std::uint8_t lcapgnd;
    std::uint8_t lequalind, lpashilo, lcrossonly, lcrosstub, lmincap;
    long double CapGnd, cLmin, cLmax;
    long double TubVal;
    std::int32_t ifirstcross, ilastcross;
    std::uint8_t lcross, badcross, lupcross, lmutual;
    std::int32_t icross;
    long double crossval[positions];   // one value per gap of the cross-coupled section
    ::ampcomp ampcomp;
    // Designator tables (number_parts). `desig`[0] is the source resistor and
    // `desig`[nele + 1] the load resistor; `desigtl`, `desigtc`, `desigtr` the three parts of a
    // compound element; `desigt2` the second tank of a compound that carries one (`ltank2`),
    // its inductor and capacitor under one number after the compound's own; `desigpas` the
    // partner; `desigxpas` the extra partner, by `icr`. The
    // "b" tables are the balanced form (`bdesig`[0] the second source resistor). The diplexer
    // triples take one number for their three slots.
    std::int32_t desig[positions], desigtl[positions], desigtc[positions], desigtr[positions];
    std::int32_t desigt2[positions];
    std::int32_t desigpas[positions], desigxpas[positions];
    std::int32_t bdesig[positions], bdesigtl[positions], bdesigtc[positions],
        bdesigtr[positions];
    std::int32_t bdesigpas[positions], bdesigxpas[positions];
    std::int32_t desigdip[2][3];
    long double siztol[positions], tctol[positions], tltol[positions], pastol[positions];
    long double xpastol[positions];
    long double dipCtol, dipLtol, altol, actol, alstol, acstol;
    std::uint8_t sizmark[positions], tcmark[positions], tlmark[positions], trmark[positions];
    std::uint8_t pasmark[positions], bpasmark[positions], bsizmark[positions];
    std::uint8_t btcmark[positions], btlmark[positions], btrmark[positions];
    std::int32_t icompsense, isenseindex;  // selected part: kind code or position
    std::uint8_t lbalsense, lpasense;
    std::uint8_t typesense;
    complexl zl[table_size];    // load termination table
    complexl zs[table_size];    // source termination table
    complexl zin[table_size];   // third impedance table over `zomega`
    long double zomega[table_size];  // common frequency list, rad/s
    long double wbas;
    long double zbas, roerr, ptroerr;
    long double Lq, Cq, Lrp, Crp, Lrs, Crs, Lx, Cx;
    std::int32_t ntab;          // last entry of the common frequency list; -1 none
    std::uint8_t lzmode;        // both termination tables use `zomega` and `ntab`
    std::uint8_t lLq, lCq, lLrp, lCrp, lLrs, lCrs, lLx, lCx;
    std::uint8_t zlfix[positions];
    ::orvex_discretes orvex_discretes;  // kept by clear()
    // Written by the lumped schematic painter for the window's mouse handling and the next
    // channel of a diplexer; not saved in design files. `ix`, `iy` hold each position's anchor.
    std::int32_t draw_unit;             // the unit u of the last drawing, pixels
    std::int32_t bridge_x[positions];   // x of the bridging element that starts at a position
    std::int32_t load_x, load_y;        // anchor of the load
    std::int32_t source_offset_y;       // y of a diplexer channel's source resistor
    std::int32_t text_bottom_y;         // y of the lowest free text line
    // The number each position's element bears in the host's variable names ("L%d=..."), written
    // by the lumped exporter and kept by the window after a successful export for the import of
    // tuned values; not saved in design files.
    std::int32_t orvex_part_numbers[positions];

    // Builds the embedded records and then runs clear().
    circuit();

    // Every member back to its start value, `param` rebuilt with its defaults and `ampcomp`
    // cleared; `plot`, `copy` and `orvex_discretes` keep what they hold.
    void clear();

    friend bool operator==(const circuit&, const circuit&) = default;

    // ---- Terminations ---------------------------------------------------------------------
    // The source (load) termination at w rad/s: the table interpolated linearly and held
    // constant beyond its ends, or the real resistance without a table.
    complexl source_impedance_at(long double w) const;
    complexl load_impedance_at(long double w) const;
    // The source (which = 0) or load (which = 1) table as a SPICE table expression:
    // "{TABLE(F, f0, r0, ...) + J*TABLE(F, f0, x0, ...)}", frequencies in hertz with the letter
    // F when `param.lhz` is set, in rad/s with W otherwise; numbers "%.*G" with `param.sigdig`
    // digits; the source values of a balanced circuit halved. With `lzmode` the rows follow the
    // common frequency list (`zomega`, `ntab`), as the terminations do; a last index past the
    // tables is clamped to their last entry, and a negative one gives "".
    std::string termination_table_text(int which) const;

    // ---- Positions ------------------------------------------------------------------------
    // n > 0 removes positions pos..pos+n-1; n < 0 opens -n positions at pos (1..nele+1), the
    // opened positions holding copies of what they held. Then renumbers and regroups. False,
    // nothing changed, for positions outside the ladder or a ladder that would pass 49.
    bool shift_elements(int pos, int n);
    // The same move without renumbering and regrouping.
    bool shift_element_arrays(int pos, int n);
    // Removes the neighbours within `distance` of pos whose values are negligible beside the
    // element at pos; pos keeps pointing at the same element.
    void check_neighbour_values(int& pos, double limit, int distance = 1);
    // Re-derives the resonator pairing, the per-position frequencies and the loss resistances.
    void regroup_elements();
    void regroup_range(int first, int last);
    // The derived loss resistances of positions first..last (clamped to the ladder) from their
    // quality factors at each element's loss frequency (`wo`, `bwo`, `paswo`, `xpaswo`; the
    // cut-off where that is 0): Q/(wC) across a capacitor, wL/Q in series with an inductor.
    void refresh_loss_resistances(int first, int last);
    // Gives every capacitor and inductor of the ladder the design's part losses of its kind
    // from `p` (capacitors `qcap`, `rscap`, `rpcap`, `Xcap`; inductors `qind`, `rsind`, `rpind`,
    // `Xind`): plain elements, both parts of a compound element, partners and bridging
    // elements, and the bottom-line twins of balanced positions. The second tank of a compound
    // position and the coupling inductors of merged pairs stay lossless, as the element models
    // have them. Then refreshes the derived loss resistances. An all-zero set (every Q "Inf")
    // leaves the ideal ladder.
    void assign_part_losses(const ::param& p);
    // T-to-Pi (shunt middle) and Pi-to-T (series middle) rewrites of pos-1, pos, pos+1.
    bool rewrite_shunt_tank_neighbours(int pos, bool regroup = true);
    bool rewrite_series_tank_neighbours(int pos, bool regroup = true);

    // ---- Exchanges ------------------------------------------------------------------------
    bool swap_with_neighbour(int p);
    bool swap_with_compound_neighbour(int p);
    bool swap_capacitor_with_compound(int p);
    bool swap_inductor_with_compound(int p);

    // ---- Reductions and splits ------------------------------------------------------------
    bool combine_capacitor_pair(int p);
    bool combine_inductor_pair(int p);
    bool reduce_cap_ind_cap(int p);
    bool reduce_ind_cap_ind(int p);
    bool split_element(int p, int kind, long double ratio);
    bool split_with_inductor(int p);

    // ---- Designators ----------------------------------------------------------------------
    void number_parts();
    void assign_part_numbers(int& counter, int& target);

    // ---- Reversal and counts --------------------------------------------------------------
    void reverse_from(const circuit& source, bool full_length);
    int collapsed_element_count() const;
    bool has_negative_elements() const;
    bool scan_negative_elements(const circuit& partner) const;

    // ---- Impedance rescaling ---------------------------------------------------------------
    // Moves the ladder to the impedance level R: with r = R / rl, impedance-like values are
    // multiplied by r and capacitance-like values divided by it. Positions a..b (either order,
    // clamped to the ladder; a = 0: every position); the source side unless a > 0 and b > 0;
    // the load side (rl set to R) when b > n or a = 0. `all` false skips grouped positions.
    // Nothing happens for R = 0 or rl = 0.
    void rescale(long double R, bool all, int a, int b);
    void rescale_to_resistance(long double R);
    void rescale_elements(long double R, bool all);
    void rescale_range(long double R, int a, int b);

    // ---- Norton level transformations and the rewrites built on them -----------------------
    // Multiplies the impedance level between the end position a (0: the source end with its
    // termination) and p by x*x and rewrites the elements at p so that the rest of the ladder
    // sees the same network; p follows the rewritten section. With `backup`, a result that
    // leaves a negative neighbour value is undone. False when nothing was done, and when the
    // rewrite left a negative neighbour value (kept without `backup`).
    bool transform_level_from(long double x, int& p, int a, bool backup);
    // The same with the three outcomes told apart: refused (nothing done, or undone), applied,
    // and applied leaving a negative neighbour value (kept; callers that go on to correct it
    // use this form).
    enum class level_outcome { refused, applied, negative_neighbour };
    level_outcome transform_level(long double x, int& p, int a, bool backup);
    bool apply_impedance_transform(long double x, int& p, int a);
    // Like-element pairs of opposite orientation at p-1, p (before) or p, p+1 (after): the
    // neighbour is absorbed into the impedance level. True also when nothing had to be done.
    bool norton_like_pair_before(int& p, int a);
    bool norton_like_pair_after(int& p, int a);
    bool exchange_compound_pair(int p1, int p2);
    void reorder_compound_elements();
    void alternate_element_kinds();
    // End sections: L-section of opposite kinds with the same impedance at the cut-off.
    bool convert_end_section(int end, bool rescale_back, bool merge);
    bool transform_end_sections(long double h);
    bool apply_end_transforms();
    // Coupled-inductor forms of inductor T, Pi and L sections.
    bool merge_element_sequence(int& pos);
    bool merge_element_at(int pos);
    // Bridged-T section at pos..pos+2 in its equivalent (other kinds) or dual form.
    bool transform_bridged_t(int pos, bool load_normalise, bool cutoff_normalise,
                             bool equivalent);
    // Negative tank parts as coupled inductor pairs; middle elements between tanks split.
    void convert_to_coupled_pairs();
    bool split_middle_elements();

    // ---- Whole-ladder transforms (synth/) --------------------------------------------------
    void mark_symmetric();
    void symmetrize(bool first_onto_second, bool second_onto_first);
    bool adapt_source_resistance();
    int order_element_pairs(bool ascending);
    void merge_like_neighbours();
    void make_dual(bool unscaled);
    void scale_impedance(long double x);
    // Brings `rg` to the design's `prg` by Norton transformations inside the ladder (true when
    // done or nothing was to be done), and turns a first element whose orientation the sweeps
    // changed back to the one it had (`series_first`).
    bool transform_impedance_level();
    void restore_first_orientation(bool series_first);
    // End transformations of a coupled-resonator form: the source resistance moved to `prg`
    // at both ends of a ladder with a coupling capacitor at each end, and the two end
    // resonators made equal.
    void transform_end_levels();
    void equalize_end_resonators();

    // ---- Analysis at an angular frequency w (rad/s) -----------------------------------------
    // The circuit is only read. A status, when given, learns of blocks whose equations have no
    // solution and of ladders beyond the per-position capacity (circuit/analysis_status.h).
    //
    // Impedance of the branch at position i: 1..n, n + 1 the load, -1 and -2 the common-port
    // resonators.
    complexl position_impedance_at(int i, long double w) const;
    // Three-position section starting at pos (the constant-resistance equaliser at pos = n),
    // loaded by *Z; *ratio receives its voltage ratio.
    complexl section_impedance_at(int pos, long double w, complexl* Z, complexl* ratio,
                                  bool no_retry = false) const;
    // The block of positions first..last spanned by bridging elements, loaded by Zload.
    complexl bridged_block_at(int first, int last, long double w, complexl Zload,
                              complexl* ratio) const;
    // The source (load) termination the analysis closes the ladder with at w: the table while
    // losses count (`nores` clear) or in matching-network mode, else the resistance (a balanced
    // source: both resistors).
    complexl analysed_source_at(long double w) const;
    complexl analysed_load_at(long double w) const;
    // Impedance at the source port, loaded by the load termination.
    complexl input_impedance_at(long double w, analysis_status* status = nullptr) const;
    // The same at the frequency of termination point i (`zomega`[i]).
    complexl input_impedance_at_index(int i, analysis_status* status = nullptr) const;
    // Impedance seen into the load end with the source end closed by the source termination.
    complexl output_impedance_at(long double w, analysis_status* status = nullptr) const;
    // The input impedance of a multiplexer channel: with attach_partners the partner channels
    // p1 (and p2) and the compensation resonators load the common port; as_partner marks an
    // evaluation of this channel as another channel's partner.
    complexl input_impedance_with_partners_at(const circuit* p1, const circuit* p2, long double w,
                                              bool attach_partners, bool as_partner,
                                              analysis_status* status = nullptr) const;
    // Load voltage per source voltage ('V'), or load current per source current ('I'); a
    // multiplexer channel is its own partner.
    complexl transfer_at(long double w, analysis_status* status = nullptr) const;
    // The same with the partner channels p1 (and p2) loading the common port.
    complexl transfer_with_partners_at(const circuit* p1, const circuit* p2, long double w,
                                       analysis_status* status = nullptr) const;
    // Impedance of position i (or of the load at n + 1) as a rational function of s.
    poly2l position_branch_function(int i) const;

    // ---- Stage poles and balanced views ---------------------------------------------------
    // Natural frequency (rad/s) of the stage of series elements p and p + 2 coupled by the
    // element at p + 1 (with a bridging partner at p and coupled inductors), and of the first
    // element of a coupled pair at p with its right neighbour; the complex zero when the
    // positions form no such stage.
    complexl stage_pole(int p) const;
    complexl compound_stage_pole(int p) const;
    // The balanced (differential) form of a single-ended ladder: series elements halved over the
    // two lines, coupled and symmetric bridged groups rebuilt as shunt-series-shunt sections.
    static circuit prepare_display_copy(const circuit& source);
    // The second balanced form: the balanced form `balanced` of `single` with every coupled or
    // partnered group of `single` only split over the two lines.
    static circuit prepare_split_copy(const circuit& single, const circuit& balanced);

    // ---- Symbolic transfer function (normalised s = p / cut-off, impedances over R) -------
    // The three positions a..a+2 (a bridged or coupled T, or a lattice) loaded by z (its
    // common roots cancelled in place): the input impedance, and their voltage ratio in h. An
    // invalid function (`val` 0) when the reference resistance is 0 or the circuit empty.
    poly2l section_impedance_function(int a, poly2l& z, poly2l& h) const;
    // H(s) of the ladder from the source to the load; `val` 0 when the computation gave up.
    // Sets `ori`[nele + 1] to shunt (the load) and clamps shunt values to +-1e300. Not
    // re-entrant: the section tables are shared.
    poly2l transfer_function();
    // The worker: `sections` 0 multiplies every section, k > 0 only the k nearest the source.
    void ladder_transfer_function(poly2l& H, int sections);

    // ---- Complex terminations --------------------------------------------------------------
    // The chain of positions 1..nele, elements held as signed reactance parameters (v > 0 an
    // inductance with reactance x v, v <= 0 a capacitance with reactance v / x), closed by the
    // load termination at x (1 + j0 at x = 0), by entry i of the load table at `zomega`[i], or
    // by the source (which 0) or load (which 1) termination at w rad/s with the elements at
    // w / cut-off.
    complexl chain_impedance_from_load_at(long double x) const;
    complexl chain_impedance_from_load_point(int i) const;
    complexl chain_impedance_from_termination(int which, long double w) const;
    // Mean squared distance of that chain impedance from the side's plain resistance over 101
    // frequencies spaced logarithmically between entries 0 and `last` of the side's list.
    long double termination_mismatch(int which, int last) const;
    // Adds n lossy capacitors and inductors between the ladder and its complex source (side 0)
    // or load termination, searched so that the termination seen through them stays close to
    // the side's resistance; nothing is placed when the ladder would pass 49 elements or no
    // trial could be scored.
    void optimize_complex_termination(std::uint8_t side, int n);

    // ---- Matching ---------------------------------------------------------------------------
    // Power-wave reflection (Zin - conj(Zs)) / (Zin + Zs) at termination point i.
    complexl reflection_at_index(int i) const;
    // RMS reflection over the termination band (`roerr`) and over the table points
    // (`ptroerr`); with one point only `roerr`, the reflection there.
    void reflection_rms_error();
    // Mean |reflection|^2 over the table points 0..last ("Discrete") or 51 points of the band
    // ("Broadband"), with the element values read as signed reactance parameters.
    long double fit_score(int last) const;
    // Fits the element values (signed parameters while fitting, inductors and capacitors with
    // the circuit-wide loss settings after) so the network presents conj(Zs) at its input;
    // `search` tries start sign patterns. False only without a termination table.
    bool fit_complex_terminations(bool search);

    // True when pos is a position 1..nele.
    bool is_position(int pos) const { return pos >= 1 && pos <= nele; }
    // True when k is a usable index into the extra partner table.
    static bool is_extra_index(int k) { return k >= 0 && k < positions; }
    // The cut-off frequency of the specification block, the default loss-data frequency.
    long double cutoff() const { return param.cutfr; }

    // Moves every per-position member of position `from` to position `to`.
    void copy_position(int to, int from);
    // Exchanges one group of per-position members between two positions (exchanges.cpp).
    void swap_element_group(int p, int q);
    void swap_balanced_element_group(int p, int q);

private:
    bool swap_with_compound(int p, std::uint8_t kind);
    bool combine_pair(int p, std::uint8_t kind);
    bool reduce_triple(int p, std::uint8_t outer);
    bool number_one(int& counter, int target, int offset, int& slot, int code, bool balanced,
                    bool partner);
    bool number_three(int& counter, int target, int offset, int& a, int& b, int& c, int code,
                      bool balanced, bool partner);
};

static_assert(std::is_trivially_copyable_v<circuit>);

struct position_mark_list {
    std::uint8_t mark[circuit::positions] = {};
};

// Attaches a mark list so that every position shift moves it; false when the registry (16
// lists) is full or the list is already attached. Detach before the list goes away.
bool attach_position_marks(position_mark_list* list);
void detach_position_marks(position_mark_list* list);

// Writes the source (`source` true) or load table of the circuit as a one-port impedance file
// into the open stream and closes it; false, writing nothing, when the stream is null.
bool write_circuit_z_file(std::FILE* file, const circuit& c, bool source, z_file_range range);
