#pragma once
// What "Append to Tavik" decides without touching a window: the rules that refuse (or warn
// about) designs the host's schematics cannot hold, the leg structure of a multiplexer with the
// captions of the page's leg boxes, and the export options written from the page's choices into
// leg 1's export record, handed on to the partner legs.
//
// The page reads its controls into `export_page_choices` (hidden controls count as clear, empty
// or 0) and the functions here do the rest, so every rule and every option is testable without
// a window.
#include <array>
#include <optional>
#include <string>
#include <string_view>

struct circuit;
struct transline;
struct Actcir;
struct orvex_discretes;
struct param;

namespace calvera::host {

// One notice: a title and one or two message lines (line2 empty: the box shows one line).
struct export_notice {
    std::string title, line1, line2;
    bool operator==(const export_notice&) const = default;
};

// ---- the rules -------------------------------------------------------------------------------

// Rules 1 to 6, for leg 1 of a distributed design: an unbalanced stripline whatever its
// topology; then, for the plain line-and-stub build only, radial stubs on stripline, radial and
// delta stubs on covered microstrip and on suspended substrate. Empty when the leg passes.
std::optional<export_notice> distributed_medium_rule(const transline& leg1);

// The capacitor scan of an active circuit: stages 1 to nbiq, and the summing stage nbiq + 1 of
// a non-cascade circuit with a summing stage, never past the last stage record.
struct active_findings {
    bool capacitor_conflict = false;  // a present capacitor with both a Q and a series resistance
    bool opamp_capacitance = false;   // a modelled, non-zero op-amp input capacitance
    bool operator==(const active_findings&) const = default;
};
active_findings scan_active_circuit(const Actcir& a);
// Rule 7 (the conflict; refuses) or rule 8 (the op-amp capacitance; warns and goes on).
std::optional<export_notice> active_rule(const active_findings& f);

// Rule 9: with the "Do Not Export Frequency Limits" box clear (or hidden), a graph minimum
// frequency of exactly 0 on a logarithmic scale refuses.
std::optional<export_notice> frequency_rule(bool no_frequency_limits, double minimum_frequency, bool log_scale);

// Rule 10: a Delay-type distributed leg 1 with a lumped stub that carries a reactive parasitic
// (positions 1 to Ns, stub rows 1 to 8, never past the tables).
bool delay_rule_refuses(const transline& leg1);
export_notice delay_rule_notice();

// The notice of every exporter that reported no host (or a leg in error).
export_notice host_not_found_notice();
// A multi-leg design whose window provides no partner records.
export_notice no_partner_legs_notice();
// What "Distributed export I" returns for a design it would place no line or stub of.
export_notice coupled_topology_notice();

// ---- the legs --------------------------------------------------------------------------------

// A diplexer or triplexer: `diplex` or `diplex2` set in leg 1's specification.
bool is_multi_leg(const ::param& p);

// The captions of the "Filter Legs to Analyze" boxes for a multi-leg design (`diplex` tested
// before `diplex2`); a single filter changes nothing.
struct leg_captions {
    bool multi_leg = false;
    std::string lo, hi;       // Taviklo, Tavikhi
    bool mid_shown = false;   // Tavikmid (keeps its own caption)
    bool operator==(const leg_captions&) const = default;
};
leg_captions leg_captions_for(const ::param& p);

// ---- the export options ----------------------------------------------------------------------

// The page's state as the export reads it. A box is true when it is ticked and visible.
struct export_page_choices {
    int mode = 0;  // 1 lumped, 2 distributed, 3 active
    bool optgoals = false, gmsub = false, layout = false, xcomp = false, advanced = false;
    bool any_graph_ticked = false;  // one of the four graph boxes ticked, visible or not
    bool s_group_visible = false;
    bool s11 = false, s21 = false, s12 = false, s22 = false;
    bool sms11 = false, sms21 = false, sms12 = false, sms22 = false;
    bool pls11 = false, pls21 = false, pls12 = false, pls22 = false, plvsg = false;
    bool tbs11 = false, tbs21 = false, tbs12 = false, tbs22 = false, tbgroup = false, tbvsg = false;
    bool zin = false, zout = false, yin = false, yout = false, group = false, vsg = false, db = false;
    int cmplx = -1, yzcmplx = -1;  // item index; -1 when the radio group is hidden
    bool rect = false, smith = false, polar = false, tabular = false;
    bool em_list_visible = false;
    int em_item_index = -1;
    std::string em_selected_text;  // empty when the list is hidden or nothing is selected
    std::string em_points_text;    // the points edit's text, visible or not
    std::string schematic_name;
    // Distributed only: the EM box, buffer and cell options, their edits' values as entered
    // (0 when hidden) and the shape boxes.
    bool box_size = false, buffer_size = false, cell_count = false, cell_size = false;
    long double box_x = 0, box_y = 0, buffer_x = 0, buffer_y = 0;
    long double cells_x = 0, cells_y = 0, cell_x = 0, cell_y = 0;
    int length_unit = 0;  // 0 m, 1 Ft, 2 In, 3 mil: the unit of the box and cell lengths
    bool union_shapes = false, pre_shapes = false, ground_lower = false, ground_upper = false;
    // The leg boxes.
    bool leg_lo = false, leg_hi = false, leg_mid = false;
};

// The EM extraction code: the item's text decides ("No Extraction" 0, "Choose Simulator" 100,
// "Extract to Sonnet" 10, "Extract to Zentrix" 5, "Extract to Corvane" 1), else the item index
// of a visible list; -1 for a hidden list or no selection.
int em_extraction_code(bool list_visible, int item_index, std::string_view selected_text);

// The leading integer of a text as C's atol reads it (blanks, an optional sign, the digits);
// 0 without digits, held to the int range.
int leading_integer(std::string_view text);

// Writes the page's choices into leg 1's export record, in the order the consumers expect.
// `lumped_leg1` (mode 1) or `line_leg1` (mode 2) gives the transfer-gain flags their leg and,
// for lines, the medium kind; a null leg counts as none.
void write_export_options(orvex_discretes& o, const export_page_choices& c, const circuit* lumped_leg1,
                          const transline* line_leg1);

// The hand-over of a multi-leg design: leg 1's export record is copied into leg 3 and then
// into leg 2 (an empty reference is skipped), and each leg keeps its "gets measurements" flag
// only when its box is ticked. The line form also copies leg 1's substrate into the partners
// when leg 1 has a physical medium.
void hand_over_to_partners(const std::array<circuit*, 3>& legs, bool lo, bool hi, bool mid);
void hand_over_to_partners(const std::array<transline*, 3>& legs, bool lo, bool hi, bool mid);

// Clears the three Sonnet port flags of an export record (the flag before the co-calibrated
// pair, and the pair).
void clear_sonnet_port_flags(orvex_discretes& o);

}  // namespace calvera::host
