/*
 * Decides whether a design may be exported and carries the export page's choices into the leg
 * records. The rule functions only read what they are given and return a notice, or nothing when
 * they have no objection, so showing the notice and stopping the export is up to the caller. The
 * option half changes records in place: write_export_options fills one record, and
 * hand_over_to_partners copies leg 1's record to the other legs and then narrows the graph flag of
 * each. The options must therefore be in leg 1 before the hand-over. Nothing is kept between
 * calls.
 */
#include "host/export_rules.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <type_traits>
#include <utility>

#include "active/records.h"
#include "circuit/circuit.h"
#include "circuit/lines/records.h"
#include "circuit/orvex_discretes.h"
#include "file/orvex_page_settings.h"
#include "numeric/param.h"

namespace calvera::host {

namespace {

// Medium codes of the specification's `partximp`.
constexpr int stripline = 1;
constexpr int covered_microstrip = 3;
constexpr int suspended = 4;  // 4 and 5 (with cover)
constexpr int unbalanced_stripline = 6;
// Stub shapes of `Tshape`.
constexpr int delta_stubs = 1;
constexpr int radial_stubs = 2;
// The Delay filter type.
constexpr int delay_type = 9;

// Page choices are bool while the record holds small integers; this keeps the stored values to
// exactly 0 or 1.
std::uint8_t flag(bool on) { return on ? 1 : 0; }

}  // namespace

// ---- the rules -------------------------------------------------------------------------------

std::optional<export_notice> distributed_medium_rule(const transline& leg1) {
    // The tests run in order and the first match gives the notice. The unbalanced stripline test
    // stands before the topology exit, so it applies to the special structures too.
    const int medium = leg1.param.partximp;
    const int shape = leg1.param.Tshape;
    if (medium == unbalanced_stripline)
        return export_notice{"Error", "Unbalanced Striplines are not Supported in Tavik Schematics",
                             "Use Balanced Striplines, If Possible"};
    // The special line structures are drawn by their own rules: no stub rule applies.
    if (leg1.topology_kind != 0) return std::nullopt;
    // Plain stripline is refused only with radial stubs; delta stubs on it fall through all the
    // tests and are accepted.
    if (shape == radial_stubs && medium == stripline)
        return export_notice{"Error", "Stripline Radial Stubs are not Supported in Tavik Schematics",
                             "Use Delta Stubs or Microstrip Stubs"};
    if (shape == radial_stubs && medium == covered_microstrip)
        return export_notice{"Error", "Covered Microstrip Radial Stubs are not Supported in Tavik Schematics", ""};
    if (shape == delta_stubs && medium == covered_microstrip)
        return export_notice{"Error", "Covered Microstrip Delta Stubs are not Supported in Tavik Schematics", ""};
    // Covers both suspended codes, 4 and 5, with one comparison. Code 6 also satisfies it but has
    // already been refused above.
    if (shape == radial_stubs && medium >= suspended)
        return export_notice{"Error", "Suspended Substrate Radial Stubs are not Supported in Tavik Schematics", ""};
    if (shape == delta_stubs && medium >= suspended)
        return export_notice{"Error", "Suspended Substrate Delta Stubs are not Supported in Tavik Schematics", ""};
    return std::nullopt;
}

// Gathers two independent findings over the stages in use and leaves their ranking to active_rule.
active_findings scan_active_circuit(const Actcir& a) {
    active_findings f;
    auto visit = [&](const astage& s) {
        // Any value other than exactly 0 counts, a not-a-number included.
        if (s.lCip && s.Cip != 0) f.opamp_capacitance = true;
        // A capacitor conflicts only when it is present and has both a nonzero Rs and a nonzero
        // Qc; one such capacitor settles the finding for the whole circuit.
        for (int k = 0; k < astage::elements; ++k) {
            if (s.Cpres[k] && s.Rs[k] != 0 && s.Qc[k] != 0) {
                f.capacitor_conflict = true;
                break;
            }
        }
    };
    // Stages 1..nbiq, then the summing stage; a stage count past the table stops at its last
    // record.
    const int last = std::min(a.nbiq, Actcir::max_stage);
    // Stage records count from 1, so record 0 is not visited, and a zero or negative count visits
    // none. The loop ends early only when both findings are made, since one alone says nothing
    // about the other.
    for (int i = 1; i <= last && !(f.capacitor_conflict && f.opamp_capacitance); ++i) visit(a.stages[i]);
    // The summing stage lies just after the last counted one: with nbiq = 3 it is record 4. The
    // bounds on nbiq keep that index inside the table, which the clamped `last` does not do for
    // it.
    if (!a.casc && a.addsum && a.nbiq >= 0 && a.nbiq + 1 <= Actcir::max_stage &&
        !(f.capacitor_conflict && f.opamp_capacitance))
        visit(a.stages[a.nbiq + 1]);
    return f;
}

std::optional<export_notice> active_rule(const active_findings& f) {
    // With both findings set, only the capacitor conflict is reported, so the order of these tests
    // decides which notice appears.
    if (f.capacitor_conflict)
        return export_notice{"Notice", "Finite Q and nonzero Series Resistance in the Same Capacitor",
                             "WIll not export to Tavik active Schematic due to graphical space constraints"};
    if (f.opamp_capacitance)
        return export_notice{"Notice", "Parasitic Opamp Input Capacitance", "WIll not be exported to Tavik Schematic"};
    return std::nullopt;
}

std::optional<export_notice> frequency_rule(bool no_frequency_limits, double minimum_frequency, bool log_scale) {
    // All three conditions must hold for a refusal: limits in force, a minimum of exactly 0 and a
    // log scale, on which 0 has no position.
    if (no_frequency_limits || minimum_frequency != 0 || !log_scale) return std::nullopt;
    return export_notice{"Error", "Minumim Logarithmic Frequency is 0",
                         "Minimum Frequency Must be >0 When Log Scale is Selected."};
}

// Applies to the Delay type alone and looks for a single lumped stub with a nonzero reactive
// parasitic; the first one found is enough.
bool delay_rule_refuses(const transline& leg1) {
    if (leg1.param.itype != delay_type) return false;
    // Positions and rows are counted from 1, so the highest usable position is one less than the
    // array size. A larger Ns is cut to that instead of reading past the table.
    const int last = std::min(leg1.Ns, transline::positions - 1);
    for (int i = 1; i <= last; ++i)
        for (int r = 1; r < transline::stub_rows; ++r) {
            const tstub& s = leg1.stub[r][i];
            if (s.stubval && s.stublump && s.stubsizXr != 0) return true;
        }
    return false;
}

export_notice delay_rule_notice() {
    return {"Notice!", "RLGC Delay Filters with Reactive Lumped Parasitics do Not Export to Tavik",
            "Use Lumped Delay Filters and Try Again"};
}

export_notice host_not_found_notice() { return {"ERROR!", "Tavik Not Found", "Install Tavik and Try Again"}; }

export_notice no_partner_legs_notice() {
    return {"Notice!", "Partner Channels of this Multiplexer are Not Available", "Synthesize the Filter Again and Try Again"};
}

export_notice coupled_topology_notice() {
    return {"Notice!", "Coupled-Line and Resonator Topologies do Not Export to Tavik",
            "Use the Stub and Line Topology and Try Again"};
}

// ---- the legs --------------------------------------------------------------------------------

bool is_multi_leg(const ::param& p) { return p.diplex != 0 || p.diplex2 != 0; }

leg_captions leg_captions_for(const ::param& p) {
    leg_captions c;
    // `diplex` is tested first and wins if both flags are set. With neither set the captions stay
    // at their defaults.
    if (p.diplex) {
        c.multi_leg = true;
        c.lo = p.diptype == 0 ? "Low Pass" : "Band Pass Lower";
        c.hi = p.diptype == 0 ? "High Pass" : "Band Pass Upper";
    } else if (p.diplex2) {
        c.multi_leg = true;
        c.lo = p.diptype == 0 ? "Band Pass" : "Low Pass ";
        c.hi = p.diptype == 0 ? "Band Stop" : "High Pass";
        // The middle channel is offered only for the low, band and high pass split, not for the
        // band pass and band stop pair.
        c.mid_shown = p.diptype != 0;
    }
    return c;
}

// ---- the export options ----------------------------------------------------------------------

int em_extraction_code(bool list_visible, int item_index, std::string_view selected_text) {
    // These codes are not list positions, so the text is matched first: "Extract to Sonnet" gives
    // 10 wherever it stands in the list.
    static constexpr std::pair<std::string_view, int> codes[] = {
        {"No Extraction", 0}, {"Choose Simulator", 100}, {"Extract to Sonnet", 10},
        {"Extract to Zentrix", 5}, {"Extract to Corvane", 1}};
    for (const auto& [text, code] : codes)
        if (selected_text == text) return code;
    // Text outside the table falls back to the item's index, or to -1 when the list is hidden.
    return list_visible ? item_index : -1;
}

int leading_integer(std::string_view text) {
    // Skips leading blanks, takes at most one sign and stops at the first non-digit: " -12ab"
    // gives -12, while empty text, "abc" and "+-5" give 0.
    std::size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Beyond the int range the count is held at its end rather than wrapped.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

namespace {

// The transfer-gain test: S21 asked for, a plain source of exactly 0 ohms, no source table
// and no common-grid termination.
template <class Leg>
bool zero_source(const Leg& leg, bool s21) {
    return s21 && leg.rg == 0 && leg.ntabzs < 0 && !leg.lzmode;
}

// A count or an index edit's value truncated toward zero, held to the int range (NaN: 0).
std::int32_t truncated(long double v) {
    // Only a NaN differs from itself. It and the range ends are handled before the cast, because
    // converting an out-of-range floating value to an integer is undefined; 2.9 becomes 2 and -2.9
    // becomes -2.
    if (!(v == v)) return 0;
    if (v >= static_cast<long double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<long double>(INT_MIN)) return INT_MIN;
    return static_cast<std::int32_t>(v);
}

}  // namespace

// Overwrites the record field by field. The transfer-gain flags are written only in modes 1 and 2,
// and the box, cell and shape fields only in mode 2, so in other modes they keep their earlier
// values.
void write_export_options(orvex_discretes& o, const export_page_choices& c, const circuit* lumped_leg1,
                          const transline* line_leg1) {
    const bool lines = c.mode == 2;
    // Without a line leg the medium is 0, which leaves physical_layout off and does not force the
    // substrate flag.
    const int medium = lines && line_leg1 != nullptr ? line_leg1->tsub.tsubtype : 0;

    o.Tavikoptgoals = flag(c.optgoals);
    // A line design whose medium code is 4 or more turns this on even when the page's box is
    // clear.
    o.Tavikgmsub = flag(c.gmsub || (lines && medium >= 4));
    o.Taviklayout = flag(c.layout);
    o.new_schematic = 1;
    o.TavikXcomp = flag(c.xcomp);

    o.TavikEManalysis = em_extraction_code(c.em_list_visible, c.em_item_index, c.em_selected_text);
    o.TavikEMpoints = leading_integer(c.em_points_text);

    o.physical_layout = flag(lines && medium >= 1);
    o.TavikAdvanced = flag(c.advanced);
    o.leg_graphs = flag(c.any_graph_ticked);

    // A ticked S-parameter box counts only while its group is visible. The transfer-gain test
    // below reads the stored S21, so hiding the group switches that off as well.
    o.TavikS11 = flag(c.s11 && c.s_group_visible);
    o.TavikS21 = flag(c.s21 && c.s_group_visible);
    o.TavikS12 = flag(c.s12 && c.s_group_visible);
    o.TavikS22 = flag(c.s22 && c.s_group_visible);
    o.TavikSMS11 = flag(c.sms11);
    o.TavikSMS21 = flag(c.sms21);
    o.TavikSMS12 = flag(c.sms12);
    o.TavikSMS22 = flag(c.sms22);
    o.TavikPLS11 = flag(c.pls11);
    o.TavikPLS21 = flag(c.pls21);
    o.TavikPLS12 = flag(c.pls12);
    o.TavikPLS22 = flag(c.pls22);
    o.TavikPLvsg = flag(c.plvsg);
    o.TavikTBS11 = flag(c.tbs11);
    o.TavikTBS21 = flag(c.tbs21);
    o.TavikTBS12 = flag(c.tbs12);
    o.TavikTBS22 = flag(c.tbs22);
    o.TavikTBgroup = flag(c.tbgroup);
    o.TavikTBvsg = flag(c.tbvsg);
    o.TavikZin = flag(c.zin);
    o.TavikZout = flag(c.zout);
    o.TavikYin = flag(c.yin);
    o.TavikYout = flag(c.yout);
    o.Tavikgroup = flag(c.group);
    o.Tavikvsg = flag(c.vsg);
    o.Tavikdb = flag(c.db);

    // A negative index, meaning no selection, is stored as choice 2.
    o.Tavikcmplx = c.cmplx >= 0 ? c.cmplx : 2;
    o.TavikYZcmplx = c.yzcmplx >= 0 ? c.yzcmplx : 2;
    o.Tavikrect = flag(c.rect);
    o.Taviksmith = flag(c.smith);
    o.Tavikpolar = flag(c.polar);
    o.Taviktabular = flag(c.tabular);

    // The transfer-gain flags: a zero-ohm source makes S21 a voltage gain before a series first
    // element and a current gain before a shunt one.
    if (c.mode == 1 || c.mode == 2) {
        bool gain = false, series = false;
        if (c.mode == 1 && lumped_leg1 != nullptr) {
            gain = zero_source(*lumped_leg1, o.TavikS21 != 0);
            series = lumped_leg1->ori[1] == circuit::series;
        } else if (lines && line_leg1 != nullptr) {
            gain = zero_source(*line_leg1, o.TavikS21 != 0);
            series = line_leg1->stub[1][1].stubori == 1;
        }
        // With a gain exactly one of the two flags is set, chosen by the first element's
        // orientation; without one both are cleared, removing what an earlier export left.
        o.vtg_transfer = flag(gain && series);
        o.itg_transfer = flag(gain && !series);
    }

    set_schematic_name(o, c.schematic_name);

    if (lines) {
        o.SonBoxSiz = flag(c.box_size);
        o.SonCellNum = flag(c.cell_count);
        o.SonCellSiz = flag(c.cell_size);
        o.SonBufSiz = flag(c.buffer_size);
        // Holds the unit index to 0 to 3 before it reaches the conversions, which turn the box and
        // cell sizes into metres. Cell counts are truncated to integers instead.
        const int unit = std::clamp(c.length_unit, 0, 3);
        o.SonXboxSiz = static_cast<double>(calvera::file::orvex_metres_from_unit(c.box_x, unit));
        o.SonYboxSiz = static_cast<double>(calvera::file::orvex_metres_from_unit(c.box_y, unit));
        o.SonXcellNum = truncated(c.cells_x);
        o.SonYcellNum = truncated(c.cells_y);
        o.SonXcellSiz = static_cast<double>(calvera::file::orvex_metres_from_unit(c.cell_x, unit));
        o.SonYcellSiz = static_cast<double>(calvera::file::orvex_metres_from_unit(c.cell_y, unit));
        o.SonXbufSiz = static_cast<double>(c.buffer_x);
        o.SonYbufSiz = static_cast<double>(c.buffer_y);
        // Each option has its own bit and the whole field is replaced: united shapes with an upper
        // ground give 1 + 16 = 17.
        o.shape_options = (c.union_shapes ? 1 : 0) | (c.pre_shapes ? 2 : 0) | (c.ground_lower ? 8 : 0) |
                          (c.ground_upper ? 16 : 0);
        o.medium_kind = medium;
    }
}

namespace {

template <class Leg>
void hand_over(const std::array<Leg*, 3>& legs, bool lo, bool hi, bool mid, bool substrate) {
    Leg* one = legs[0];
    if (one == nullptr) return;
    // A partner reference that names leg 1 itself is no partner.
    Leg* two = legs[1] != one ? legs[1] : nullptr;
    // Without this check the mask for the third leg would be applied to leg 1's own flag.
    Leg* three = legs[2] != one ? legs[2] : nullptr;
    if (three != nullptr) three->orvex_discretes = one->orvex_discretes;
    if (two != nullptr) two->orvex_discretes = one->orvex_discretes;
    // Masking has to follow the copies. With the flag set, lo false and hi true, leg 1 ends at 0
    // and leg 2 at 1; masking leg 1 first would have copied 0 to leg 2.
    one->orvex_discretes.leg_graphs = flag(one->orvex_discretes.leg_graphs && lo);
    if (two != nullptr) two->orvex_discretes.leg_graphs = flag(two->orvex_discretes.leg_graphs && hi);
    if (three != nullptr) three->orvex_discretes.leg_graphs = flag(three->orvex_discretes.leg_graphs && mid);
    // Compiled for line legs alone, so lumped legs need no `tsub` member.
    if constexpr (std::is_same_v<Leg, transline>) {
        // A medium code of 0 leaves the partners with the substrates they already have.
        if (substrate && one->tsub.tsubtype >= 1) {
            if (three != nullptr) three->tsub = one->tsub;
            if (two != nullptr) two->tsub = one->tsub;
        }
    }
}

}  // namespace

void hand_over_to_partners(const std::array<circuit*, 3>& legs, bool lo, bool hi, bool mid) {
    hand_over(legs, lo, hi, mid, false);
}

void hand_over_to_partners(const std::array<transline*, 3>& legs, bool lo, bool hi, bool mid) {
    hand_over(legs, lo, hi, mid, true);
}

// write_export_options does not assign these fields itself, and the hand-over copies them with the
// rest of the record. Clearing leg 1 before the hand-over therefore clears the partners too.
void clear_sonnet_port_flags(orvex_discretes& o) {
    o.spare_flag2 = 0;
    o.cocal_ports = 0;
    o.cocal_ports_b = 0;
}

}  // namespace calvera::host
