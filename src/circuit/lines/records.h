#pragma once
// The value types of a distributed (transmission-line) filter: the substrate `tsub`, the gap
// model `tgap`, one line segment `tseg`, one stub `tstub` and the whole filter `transline`.
// Every record is a plain value: assignment copies every member (tables included), `==`
// compares every member, and `clear()` puts every member back to its start value. The
// constructors call `clear()`.
//
// Units: lengths in metres, angular frequencies in rad/s, impedances in ohms, per-unit-length
// constants in SI units per metre, percent velocities in percent of c, stub angles in radians.
//
// A `transline` is large (see README.md): keep work copies on the heap, never as a local in a
// pass.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "circuit/copy.h"
#include "circuit/orvex_discretes.h"
#include "circuit/termination_tables.h"
#include "numeric/complexl.h"
#include "numeric/param.h"
#include "numeric/plot.h"

using flag = std::uint8_t;

// A band design for the lengths of resonator stubs: band pass and band stop, and the diplexers
// whose channel choice (`diptype`) gives them a band channel ("Diplexer 1" with a channel other
// than the first, "Diplexer 2" with the first). Such stubs are fitted at the band edge on their
// side of the centre rather than at the centre.
inline bool band_edge_stub_design(const ::param& p)
{
    return p.bpass || p.bstop || (p.diplex && p.diptype != 0) || (p.diplex2 && p.diptype == 0);
}

// The substrate (line medium).
struct tsub {
    long double tsuber;        // relative permittivity; 1 marks an air copy
    long double sqrt_er;       // sqrt(|tsuber|)
    long double tsubh;         // dielectric height (kind 6: height of the strip over the lower plane)
    long double tsubh2;        // cover height (kinds 3, 5); upper dielectric (kind 6)
    long double tsubs;         // air gap under the substrate (kinds 4, 5)
    long double tsubt;         // conductor thickness
    long double tsubrho;       // conductor resistivity (netlists only); 0 lossless
    long double tsubtand;      // dielectric loss tangent (netlists only)
    long double tsub_ratio;
    long double edge_cap;      // fringe capacitance of one edge of a wide line
    long double edge_cap_air;  // the same in air
    long double plate_cap;     // parallel-plate capacitance per unit width
    long double plate_cap_air; // the same in air
    long double ref_height;    // tsubh when the four constants above were computed
    flag tsub_flag1;
    flag tsub_flag2;
    std::int32_t tsubtype;     // medium kind: 0 none, 1 stripline, 2 microstrip, 3 covered
                               // microstrip, 4/5 suspended (5 with cover), 6 unbalanced
                               // stripline, 21 older microstrip model from design files
    std::int32_t tsubrhosel;
    std::int32_t tsubtandsel;

    tsub() { clear(); }
    void clear();
    // Sets `tsuber` and keeps `sqrt_er` in step, as the design-file reader does.
    void set_permittivity(long double er);
    // Sets `tsubtype`; a negative kind (from a design file) is stored as 0.
    void set_medium_kind(int kind) { tsubtype = kind < 0 ? 0 : kind; }

    // Line models (line_models.cpp).
    long double total_height() const;
    long double effective_permittivity_at(long double x) const;
    long double line_impedance_at(long double x, long double& sqrt_eeff) const;
    long double edge_capacitance_at(long double x) const;

    // Capacitance model of a strip of width x (corner pieces): b x^2/2 + sqrt2 a x with the
    // edge and plate capacitances of the dielectric, or of air when tsuber <= 1.
    long double width_capacitance(long double x) const;
    // Capacitance C and inductance L of a corner of width x from that model.
    void effective_constants_at(long double x, long double& C, long double& L) const;

    // Derived constants and end effects (end_effects.cpp).
    void update_line_constants();
    long double open_end_capacitance(long double x) const;
    long double via_inductance(long double x) const;
    // Series inductance of a step in width of a symmetric stripline's strip, between strips of
    // widths w1 and w2, at the step's plane (Altschuler and Oliner); 0 on other media.
    long double stripline_step_inductance(long double w1, long double w2) const;
    // Whether a stripline step between strips of these widths lies where that model holds:
    // both strips at least 0.35 of the ground-plane spacing wide (their edges' fields apart,
    // so that each strip is a parallel-plate guide of its width plus its edges' fringe) and the
    // wider one's guide under half a wavelength at f (Hz).
    bool stripline_step_model_holds(long double w1, long double w2, long double f) const;

    friend bool operator==(const tsub&, const tsub&) = default;
};

// The first and second reactance of a coupled pair of capacitances a (shunt sum) and b
// (series) at w: (0, w (b + a/2)) and (0, -w b); both 0 when a, b or w is 0.
void coupled_pair_reactances(long double a, long double b, complexl& first, complexl& second,
                             long double w);

// Gap model of two line ends facing each other.
struct tgap {
    long double width;
    long double spacing;
    long double shunt_cap;
    long double series_cap;

    tgap() { clear(); }
    void clear() { width = spacing = shunt_cap = series_cap = 0.0L; }
    // Shunt and series capacitance of the gap (segment_model.cpp); false, with both 0, when
    // the width or spacing is 0 or the substrate gives the coupled pair no mode data.
    bool compute_capacitances(const ::tsub& s, const ::param& p);
    friend bool operator==(const tgap&, const tgap&) = default;
};

struct tstub;

// One line segment at one position. Odd quantities describe a single line or the odd mode
// of a coupled pair; even quantities the even mode. lh* fields are hold flags.
struct tseg {
    long double So, Lo, Ro, Go, Co, Zo, Vo, PVo;
    long double segwo, Sbas, sqere, sqero;
    long double cap, viaind, capj, indj1, indj2;
    long double capval, capq, caprs, caprp, capXr;
    long double indval, indq, indrs, indrp, indXr;
    flag lhcap, lhind, lump, lumppar, lind, lcap;
    long double Le, Ce, Re, Ge, Ze, Ve, PVe;
    long double Lo1, Co1, Zo1, Vo1, sqere1;
    long double segtl, segtc, segtcq, segtcrp, segtcXr, segtcrs;
    long double segbtc, segbtcq, segbtcrp, segbtc_parasitic, segbtcrs;
    long double spare_ext[2];
    flag lhZo, lhSo, lhRo, lhGo, lhVo;
    flag seglhtc, seglhbtc, seglhwo;
    flag lhWid, lhGap;
    flag lhZe, lhRe, lhGe;
    std::int32_t spare_int[6];
    char captyp;               // 2 capacitive, 3 inductive segment; 'F' neither
    flag seglseg, segnores, seg_model_switch, segllres;
    std::int32_t iport;        // 0 single line; 1, 2, 3 coupled pairs
    flag seglrev, seglrevtrn, lostub, seglspace;
    std::int32_t segindex;
    flag segldipseg;
    flag spare_flag[4];
    long double segWid, segGap;
    long double Ace, Aco, Ade, Ado, Are, Aro, Ao, Ae;
    long double Aco1, Ado1, Aro1, Ao1;
    std::int32_t segtximp;     // copy of tsubtype; 0 no physical realisation
    flag seglfat;
    long double segwidfat, segsqerefat;
    std::int32_t spare_int2[2];
    flag lgaponly, lcorner;
    complexl segzvalue;
    flag seglfix;
    // Set by callers that size a segment: with `segnores` or `segtximp` the two-port uses the
    // loss-free line model. Not written to design files.
    flag seglideal;
    // A coupled pair of a parallel edge-coupled or hairpin filter on microstrip takes its static modes
    // from the field solution of its two strips (`field_pair`): the impedances as the
    // closed-form ones times field_ze / field_zo, the effective permittivities as theirs plus
    // field_ee / field_eo, before the closed-form dispersion (coupled_models.h). Not written to
    // design files.
    flag field_pair;
    long double field_ze, field_zo, field_ee, field_eo;
    // Line data of the open stub that loads coupled configuration 1 (`lostub`); not written
    // to design files.
    long double lostubLo, lostubCo, lostubZo, lostubVo, lostubsqere;
    long double lostubAco, lostubAdo, lostubAro, lostubAo;
    // The element number of the segment's last placement in the host; not written to design
    // files.
    std::int32_t host_element_number;
    // Written by the distributed schematic painter (where its top and bottom tuning capacitors
    // were drawn) for the window's mouse handling; not written to design files.
    std::int32_t cap_x, cap_y, bcap_x, bcap_y;

    tseg() { clear(); }
    void clear();
    void compute_end_effects(const ::tsub& s);
    // Line model (segment_model.cpp): electrical values from the dimensions; false when the
    // width (or a coupled pair's gap) is not positive.
    bool compute_line_model(const ::tsub& s, const ::param& p);
    // Physical width for the segment's impedance (physical_widths.cpp); -1 when none exists.
    long double compute_physical(double w, const ::tsub& s, bool keep, const ::param& p);
    long double compute_physical_default(double w, const ::tsub& s, const ::param& p);
    // Short-circuit admittances of the segment as a reciprocal two-port (two_port.cpp).
    void two_port_at(complexl& y11, complexl& y22, complexl& y12, long double w,
                     const ::param& p, const ::tsub& s) const;
    // The two-port at one frequency, kept by a walk that asks a segment for its input
    // impedance and then for its voltage ratio at that frequency (the two-port does not depend
    // on the load, nor on the junction network). The walk also keeps the admittance of the
    // load it asked with, and for a segment with a junction network the impedance into its bare
    // line under that load, which the voltage ratio under the same load uses again.
    struct ports_at {
        complexl y11, y22, y12;
        bool admittance_kept = false, bare_kept = false;
        complexl admittance_load{}, load_admittance{};
        complexl bare_load{}, bare_impedance{};
    };
    using kept_ports = std::optional<ports_at>;
    // Impedance into the near end with the far end loaded by `load` (segment_chain.cpp).
    // `kept`, when given, holds the two-port at w of this segment as it stands, or is filled.
    complexl input_impedance_at(const ::param& p, complexl load, long double w,
                                const ::tsub& s, kept_ports* kept = nullptr) const;
    // Voltage ratio far end over near end under `load` (segment_chain.cpp); `kept` as above.
    complexl chain_transfer_at(const ::param& p, complexl load, long double w,
                               const ::tsub& s, kept_ports* kept = nullptr) const;
    // Step capacitance between a and b (written into b.capj). A step in width between two
    // single strips of a stripline (`plain_step`) adds the series inductance of
    // tsub::stripline_step_inductance, split into b.indj1 (a's side) and b.indj2 (b's side).
    static void junction_capacitance(const tseg& a, tseg& b, const ::tsub& s, bool plain_step = false);
    // A single strip, neither coupled, lumped nor loaded by a tuning capacitor: what a plain
    // step in width joins.
    bool plain_strip() const;
    // Whether the segment has a junction network at its input (or, with `seglrevtrn`, its
    // output): a step capacitance or a series junction inductance.
    bool junction_network() const { return capj != 0.0L || indj1 != 0.0L || indj2 != 0.0L; }
    // The ten line values a user can change after synthesis, compared exactly.
    bool same_line_values(const tseg& other) const;
    bool line_values_differ(const tseg& other) const { return !same_line_values(other); }
    // Angular frequency at which the segment resonates with its tank capacitance, or as a
    // half-wave line, or as a coupled pair (resonance.cpp); 1 for a segment of no length.
    long double resonant_frequency() const;
    // Makes the segment the half-wave line of the series resonator of stubs s1 (and s5 when
    // balanced); x enters the wide-band impedance x + sqrt(L/C + x^2). `Vo` must be set.
    void set_half_wave_resonator(const tstub& s1, const tstub& s5, bool balanced, double x,
                                 const ::param& p);
    friend bool operator==(const tseg&, const tseg&) = default;
};

// One stub at one position and row.
struct tstub {
    std::int32_t node_a, node_b, node_c, node_d;
    flag stubval, stubwfixed, stublnores;
    std::int8_t stubori;       // 1 series, 0 shunt
    flag stublshort, stublallp;
    long double stubSo, stubSbas, stubsqere, stubcap, stubviaind;
    long double stubRo, stubLo, stubGo, stubCo, stubZo, stubVo, stubPVo;
    long double stubAco, stubAdo, stubAro, stubAo;
    long double stubwo, stubweq;
    flag stublhZo, stublhSo, stublhRo, stublhGo, stublhVo, stublhWid;
    std::int32_t spare_int[2];
    std::int32_t stubindex, stubjloc;
    flag stublup, stublback, stublcomp, stublstubq;
    flag spare_flag[2];
    flag stublump, stubnewstub;
    long double stubsiz, stubtc, stubtl, stubsizq;
    long double stubRser, stubRpar, stubsizXr;
    long double stubtcq, stubtlq, stubtcs, stubtls, stubtcp, stubtlp, stubtcXr, stubtlXr;
    long double stubtr, stubZplain, stubtl_show, stubtc_show;
    std::int32_t spare_int2;
    flag stublseg, stub_nores_copy, stub_model_switch, stublpointup, stubldipstub, stubloffstub;
    long double stubWid, stubWidbas, stubradang, stubradin, stubSoeff, stubradineff;
    flag stublfixangwid, stublradshunt, stublcirc, stublserequ;
    std::int32_t stubtximp;
    std::int32_t stubisplit;   // 1 split wide stub, -1 its inserted copy
    std::int32_t stubishape;   // 0 straight, 1 delta, 2 radial
    flag stublfixz;
    std::int32_t spare_int3[2];
    // The element number of the stub's last placement in the host; not written to design files.
    std::int32_t host_element_number;
    // Written by the distributed schematic painter, not written to design files: where the stub
    // meets the rails (`stub_x`, `stub_y`) and the extra RLGC text rows of its position, which
    // also lower a lumped stub by that many sixths of the unit (its `stub_lead`).
    std::int32_t draw_x, draw_y, label_lines;

    tstub() { clear(); }
    void clear();
    // A stub the distributed schematic draws as absent: none, or a line of no length.
    bool drawn_absent() const { return !stubval || (stubSo == 0 && !stublump); }
    // The orientation the schematic gives such a stub, series where its end is shorted, else
    // shunt: the painter writes it.
    void orient_as_drawn()
    {
        if (drawn_absent()) stubori = stublshort ? 1 : 0;
    }
    void compute_end_effects(const ::tsub& s);
    // Line model from the width and shape (stub_geometry.cpp); false when the stub has a
    // physical medium but no positive width.
    bool compute_line_model(const ::tsub& s, const ::param& p);
    // Physical width for the stub's impedance (physical_widths.cpp); -1 when none exists.
    long double compute_physical(double w, const ::tsub& s, const ::param& p);
    // The complex ratio of the stub as a radial line with loss at frequency x.
    complexl radial_ratio_at(long double x) const;
    // Impedances (stub_impedance.cpp): with the stub's own end, with the far end loaded by
    // `load` (0 short, above 1e98 open), and the guarded reciprocal of the first.
    complexl input_impedance_at(const ::param& p, long double w, const ::tsub& s) const;
    complexl loaded_input_impedance_at(const ::param& p, complexl load, long double w,
                                       const ::tsub& s) const;
    complexl input_admittance_at(const ::param& p, long double w, const ::tsub& s) const;
    // The sectioned model of a delta or radial stub (shaped_stub.cpp).
    complexl shaped_input_impedance_at(const ::param& p, long double w, const ::tsub& s) const;
    // The stub's equivalent segment: a reset segment carrying the stub's line values.
    tseg equivalent_segment() const;
    // Angular frequency at which this stub resonates with stub b, the segment g standing at
    // this stub's position (resonance.cpp). Neither record is changed.
    long double pair_resonant_frequency(const tseg& g, const tstub& b, const ::param& p,
                                        const ::tsub& s) const;
    // Width (when set_width) and length of a stub that presents its lumped element `stubsiz`
    // at the fitting frequency, its via inductance or end capacitance included; `partner` is
    // the stub one row above at the same position (stub_fit.cpp). keep_dimensions leaves the
    // line model as it is after the fit.
    void fit_to_lumped_value(const tstub& partner, const ::param& p, const ::tsub& s,
                             int position, bool set_width, bool keep_dimensions);
    // Damped Newton trim of a straight stub's width so that its input reactance at w meets the
    // reactance of `target` (stub_split.cpp); a zero target means the stub's own reactance
    // without its end effects. Always true.
    bool trim_width(const ::tsub& s, long double w, const ::param& p);
    bool trim_width_to(complexl target, const ::tsub& s, long double w, const ::param& p);
    friend bool operator==(const tstub&, const tstub&) = default;
};

// One distributed filter.
struct transline {
    // One capacity for every per-position table, as the lumped circuit's arrays: positions
    // 0 .. Ns + 1 with Ns from -1 to positions - 2.
    static constexpr int positions = 52;
    static constexpr int stub_rows = 9;
    static constexpr int dip_positions = 3;   // second (diplexer) tables
    static constexpr int dip_rows = 4;
    static constexpr int table_size = 152;    // termination tables and frequency lists
    static constexpr int timestamp_size = 40;
    static constexpr int annote_size = 150;

    std::int32_t Ns;           // last position index; -1 empty
    std::int32_t spare_int1[2];
    std::int32_t ires[positions];
    std::int32_t icoup[positions];
    std::int32_t spare_int2[2];
    char src;
    double rg, xbrg, rl;
    tstub stub[stub_rows][positions];
    tstub dstub[dip_rows][dip_positions];
    tseg seg[positions];
    tseg dseg[dip_positions];
    std::int8_t ori1;
    std::int32_t layout_int1[2];
    flag cbal;
    flag lbal[positions];
    flag lallp[positions];
    flag lhit;
    flag womod[positions];
    flag womodb[positions];
    flag lpas[positions];
    std::int32_t layout_int2[2];
    std::int32_t layout_table[positions];
    std::int32_t spare_table[4];
    std::int32_t layout_int3[5];
    std::int32_t index, ntank;
    std::int32_t solver_int[3];
    flag flag_table1[positions];
    flag flag_table2[positions];
    flag spare_flags6[6];
    flag flag_table4a[4], flag_table4b[4], flag_table4c[4];
    flag lhrl, lhrg, lhbrg;
    ::plot plot;                           // kept by clear()
    ::copy copy;                           // kept by clear()
    ::param param;
    char timestamp[timestamp_size];
    char Annote1[annote_size];
    char Annote2[annote_size];
    std::int32_t rescupitem;
    flag flanked_gap, alttrn, rescheck, lres, nores, model_switch, val, rtu, resfil, init;
    flag balcheck, lacomp, endcheck, cupcheck, equcheck, cupcheck2, lmod, spare_flag1;
    flag parcomp, defdat, lreal, lmore, layout, disperr;
    std::int32_t spare_int3[3];
    double Gx[positions];
    double Cr, wcur, wdipcur1, wdipcur2;
    std::int32_t Gn;
    flag lalt, dispres, ltrnq, seg_defaults_seen, spare_flag2, ldupcomp, lrev, lsym, spare_flag3;
    ::tsub tsub;
    flag spare_flag4[2];
    std::int32_t spare_int4[2];
    flag layout_flag[3];
    std::uint8_t iDistribTop;
    flag double_quarter_freq;
    long double Widrl, Widrg, Capwid;
    flag keep_lengths, stubs_equal;
    double emcellx, emcelly;
    std::int32_t topology_kind;            // non-zero: special topology
    long double zsomega[table_size];
    long double zlomega[table_size];
    std::int32_t ntabzs, ntabzl;
    std::int32_t lpolzl, lpolzs, lpolxl, lpolxs;
    flag optimized;
    complexl zl[table_size];
    complexl zs[table_size];
    complexl zin[table_size];
    std::int32_t ntab;
    std::int32_t son_export_mode;
    long double wbas, zbas, roerr, ptroerr;
    long double zomega[table_size];
    flag lzmode, lhavext;
    // The program-wide width limits as this filter was laid out with (metres, 0 none; the
    // first 0 = not taken yet), kept ordered.
    long double width_upper_limit, width_lower_limit;
    ::orvex_discretes orvex_discretes;    // kept by clear()
    // Written and read by the distributed painter and the window's mouse handling; not saved
    // in design files. The unit h (pixels) and label font of the last drawing, the y of the
    // schematic's two conductors, the anchors of source, load and balancing resistor, each
    // junction's x (0 after the source, Ns + 1 the load), the lowest free text line and the
    // mean stub length that maps to one unit. The selection: a stub (`sel_pos`, `sel_row`),
    // a segment, a tuning capacitor (+i top, -i bottom of segment i - 1) or a termination.
    std::int32_t draw_unit, draw_font_size;
    std::int32_t top_rail_y, bottom_rail_y;
    std::int32_t src_x, src_y, load_x, load_y, bal_y;
    std::int32_t pos_x[positions];
    std::int32_t text_bottom_y;
    double mean_stub_len;
    std::int32_t sel_pos, sel_row, sel_seg, sel_part;
    flag sel_rg, sel_xbrg, sel_rl;

    transline() { clear(); }
    // Every member back to its start value; `plot`, `copy` and `orvex_discretes` are kept.
    void clear();
    friend bool operator==(const transline&, const transline&) = default;
    // A working copy for the chain analysis (`transfer_at`, `input_impedance_at`): every member
    // of `from`, except that the stubs and segments at positions past from.Ns + 1 (which no
    // walk reaches) keep what they held. All of `from` when its Ns is out of range.
    void assign_for_analysis(const transline& from);

    void update_junction_capacitance(int a);
    // Whether segments c and d (the usable ones either side of a junction) meet in a plain
    // step in width of a stripline: two single strips with no stub, bridge or lumped group
    // between them.
    bool plain_step_between(int c, int d) const;
    // The end segment as junctioned with its port line (capj, indj1 on the port line's side,
    // indj2 on the segment's, as tseg::junction_capacitance sets them); a cleared segment
    // where there is no such step.
    tseg port_step(bool load_end) const;
    // The step capacitance where the port line (`Widrg` at the source, `Widrl` at the load)
    // meets the first (last) line of some length of a chain of single lines, or on microstrip
    // of lines and shunt line stubs, by the same step model as the steps between segments: at
    // the port where that line starts there, at the end junction where the port line runs into
    // the stubs' junction piece first. 0 where the chain holds coupled sections, lumped parts or
    // series stubs (or stubs off microstrip), and without a medium, a port line (a tabulated,
    // open or zero termination) or with a multiplexer.
    long double port_step_capacitance(bool load_end) const;
    // The series inductance of that step on a stripline (tsub::stripline_step_inductance), by
    // the same rules, both halves; 0 on other media.
    long double port_step_inductance(bool load_end) const;
    // Every segment's and present stub's line model (segment_model.cpp).
    void update_line_models();
    // Shaped-stub geometry (stub_geometry.cpp).
    void update_stub_dimensions();
    void update_shaped_stub(int i, tstub& st, bool width_from_radius) const;
    void update_shaped_stub_with(int i, tstub& st, long double a0, bool width_from_radius) const;
    void compute_shaped_stub(int i, tstub& st, long double s, long double d, long double a0,
                             bool width_from_radius) const;

    // ---- Stub solvers and the splitting pass (shaped_stub_solver.cpp, stub_split.cpp) ------
    // Angle (or width) and outer radius of the delta or radial stub `st` at position i so that
    // it presents its capacitance at `cutfr` and a zero reactance at `Tnull`; false when it
    // cannot be solved or does not qualify (then it is made straight or keeps its entry state).
    // `t` is only read: `st` is the stub to change, not a member of `t` being changed.
    static bool solve_shaped_stub(const transline& t, int i, tstub& st);
    // The outer radius of `st` at the fixed apex angle theta that presents its capacitance at
    // w, for the stub at position `position`; a negative position returns `stubSo` unchanged.
    static long double solve_stub_length(const transline& t, int position, tstub& st,
                                         long double theta, long double w);
    // Splits every position whose stub is wider than `Tsplitrat` substrate heights (or whose
    // shaped stub's angle exceeds `Tsplitrat` degrees) into two parallel halves; false, with
    // nothing changed, without a physical medium.
    bool split_wide_stubs();
    // Shaped stubs set off from the line: every position whose row-1 stub is a physical delta
    // or radial stub while row 2 is free gets a short-circuited line piece of `TOffsetval`
    // substrate heights in row 2 that carries the stub. Nothing without a positive offset.
    void add_stub_offsets();

    // ---- Balanced copy and collapse (balanced_copy.cpp) ------------------------------------
    // `b` becomes the balanced form of `f`: the source resistance shared by the two halves,
    // series stubs of rows 1 and 2 at half impedance with their mirrors in rows 5 and 6, every
    // series tank capacitor split into two capacitors in series.
    static void assign_balanced(const transline& f, transline& b);
    // Every position of `t` marked by `lpas` or a positive `icoup` takes back its stubs (those
    // `o` has), segment and position flags from `o`, and the two positions after it are
    // removed; every per-position table moves with its position.
    static void collapse_marked_positions(transline& t, const transline& o);
    // Appends every lattice position (`lallp`) of `balanced`, in order, after the last position
    // of `f`: a filter of plain positions followed by the all-pass sections of its delay
    // equaliser. `f` becomes balanced (`cbal`, the source resistance of `balanced` shared by the
    // two lines). The number appended; -1 when `f` has no room for them.
    static int append_lattices(transline& f, const transline& balanced);

    // Whether the filter has lines of non-zero length or lossy parts (stored in `lreal`).
    bool has_real_parts() const;
    // Width of the line a shaped stub at position i hangs on. The non-const form first stores
    // port-line widths that are out of date; the const form uses them without storing.
    long double feed_width_at(int i);
    long double feed_width_at(int i) const;
    void update_port_widths();
    // The port-line widths `update_port_widths` stores, computed without storing them.
    void port_widths(long double& source_width, long double& load_width) const;
    // Takes the program-wide "Max Width"/"Min Width" limits into the record, ordered.
    void update_width_limits();

    // SPICE table expression of the source (which 0) or load (1) termination; "" without
    // a table. With `lzmode` both tables use the shared list `zomega` and `ntab`.
    std::string termination_table_text(int which) const;
    // A negative width (impedance without a medium) in a present segment or non-lumped stub
    // of rows 1 to 8; never for an empty filter or a special topology.
    bool has_negative_values() const;
    bool scan_negative_values(const transline& other) const;
    // Whether a lumped stub's losses or a segment's line values differ from `ref`.
    bool differs_from(const transline& ref) const;
    // `cbal`, or an `lbal` or `lallp` mark at positions 1 to Ns.
    bool has_marked_positions() const;
    // The lattice positions (`lallp`) among positions 1 to Ns: the folded all-pass sections.
    int lattice_count() const;

    // Writes `text` into a fixed text field, cut at a UTF-8 character boundary so that the
    // field always ends in a terminator.
    static void set_text(char* field, int size, std::string_view text);

    // ---- Terminations (terminations.cpp) ---------------------------------------------------
    // The source and load terminations at w rad/s, interpolated in their tables; without a
    // table `rg` (plus `xbrg` when balanced), resp. `rl`.
    complexl source_impedance_at(long double w) const;
    complexl load_impedance_at(long double w) const;

    // ---- Line-chain analysis (chain_analysis.cpp) ------------------------------------------
    // These write the switch copies (`nores` into `stub_nores_copy` and `segnores`,
    // `model_switch` into `stub_model_switch` and `seg_model_switch`) into every stub and
    // segment before its model runs; nothing else in the record changes. A filter without
    // positions (`Ns` < 0) is a direct connection.
    //
    // The source (load) termination the chain analysis closes the filter with at w: the table
    // while losses count or in matching mode, else the resistance (a balanced source: with
    // `xbrg`).
    complexl analysed_source_at(long double w) const;
    complexl analysed_load_at(long double w) const;
    // Input impedance at the source end with the load at the far end, at w rad/s; at
    // termination point i (`zomega`[i]), no value when i is not a point 0..`ntab`.
    complexl input_impedance_at(long double w);
    std::optional<complexl> input_impedance_at_index(int i);
    // The walk from the load to the source; with `attach_partners` a multiplexer channel's
    // partners p1 (and p2 for a triplexer's middle channel) are joined at the common port
    // through its common-port segments and stubs.
    static complexl input_impedance_walk(transline& t, transline& p1, transline& p2,
                                         long double w, bool attach_partners);
    // The stub group at position pos (1..Ns), or common-port stub group -pos (pos -1, -2);
    // (0, 0) for any other pos.
    complexl stub_group_impedance_at(int pos, long double w);
    // The bridge section at pos with `load` between its inner nodes: its input impedance, and
    // its voltage ratio in `ratio`. A position that is no bridge (`lallp` clear) passes the
    // load through and leaves `ratio` as it is.
    complexl bridge_section_at(int pos, long double w, complexl load, complexl& ratio);
    // Power-wave reflection (Zin - conj(Zs)) / (Zin + Zs) at termination point i with the
    // stored source value of that point; no value outside 0..`ntab`.
    std::optional<complexl> reflection_at_index(int i);
    // Voltage (or, with `src` 'I', current) transfer from the source to the load at w. The
    // partners are not read: a multiplexer channel is computed without them.
    complexl transfer_at(long double w);
    // The group delay (s) of that transfer at w rad/s: the slope of its phase between
    // w (1 - 1e-5) and w (1 + 1e-5); 0 at w 0.
    long double group_delay_at(long double w);
    complexl transfer_with_partners_at(transline& p1, transline& p2, long double w);
    // RMS reflection over the termination band (`roerr`) and the table points (`ptroerr`);
    // without positions both are |rho| at point 0. False, writing nothing, without a table.
    bool reflection_rms_error();

    // ---- Pass band and export queries (band_queries.cpp) ------------------------------------
    // The -3 dB edges of the realised response (losses included for the sweep) and its peak
    // magnitude; true when all three were found. `nores` is restored on every way out.
    bool find_3db_band(long double& f_low, long double& f_high, long double& peak);
    // Mean length of the segments and row-1 stubs; a quarter wavelength at `cutfr` without any.
    double mean_length() const;
    // "Lossless", "Lossy" or the conductor's name from the main window's conductor choice.
    std::string loss_text() const;
    // Whether the stubs of `row` at positions k and k + 1 are an equal pair.
    bool stub_pair_equal(int k, int row) const;
    bool stubs_pairwise_equal() const;
    // A row-1 stub at positions 1..Ns whose length or width the user holds.
    bool has_flagged_stubs() const;

    // ---- Distributed matching sections (matching_sections.cpp) -----------------------------
    // Mean |rho|^2 of the stub-and-line chain of angles `line` and `stub` (radians at
    // normalised frequency 1, index 1..Ns) over the "Discrete" points or 26 "Broadband" ones.
    long double matching_cost(const long double line[], const long double stub[],
                              const std::uint8_t shorted[]) const;
    // The numerical length search from starting point `start` (1..4); writes the lengths.
    bool optimize_matching_lengths(int start);
    // The closed-form single-stub match of point 0 of `set`[1] into `set`[1] and `set`[2];
    // false, writing nothing, when it has no real solution.
    static bool compute_matching_angles(transline set[]);
};

// The one-port impedance file of the source (`source` true) or load table; see
// write_record_z_file. False, writing nothing, for a null file.
bool write_transline_z_file(std::FILE* file, const transline& t, bool source, z_file_range range);

// The input impedance at normalised frequency w of n sections (1..n from the source, each a
// shunt stub then a series line, all of impedance Re(zs)) ended in zl; `shorted`[k] marks a
// short-circuited stub.
complexl matching_chain_impedance(int n, complexl zs, complexl zl, long double w,
                                  const long double line[], const long double stub[],
                                  const std::uint8_t shorted[]);
// The numerical runs on sub-designs 1..2 (one section) or 1..4; every sub-design's `param`
// block is refilled from the main window afterwards. The run stops designing at the first
// sub-design that fails; `completed`, when given, marks the sub-designs it designed.
bool run_matching_subdesigns(transline set[], std::array<bool, 5>* completed = nullptr);

// The nominal permittivity nearest to x in an ascending list: the list's ends outside it,
// the upper neighbour on a tie, x itself when it equals an inner entry. x for an empty list.
long double nearest_discrete_value(double x, std::span<const double> nominal);

static_assert(std::is_trivially_copyable_v<tsub>);
static_assert(std::is_trivially_copyable_v<tseg>);
static_assert(std::is_trivially_copyable_v<tstub>);
static_assert(std::is_trivially_copyable_v<transline>);
