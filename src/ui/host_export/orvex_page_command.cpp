// "Append to Tavik" and "Overwrite to Tavik" of the export page: the export of the invoking
// window's filter into the host, with the window's records protected by copies.
//
// The order of one export:
//   1. the copies of the window's records (a distributed export first clears leg 1's Sonnet
//      port flags, so they stay clear), with the medium and stub rules of a distributed design
//      and the capacitor rules of an active one;
//   2. the frequency rule;
//   3. the page's choices into leg 1's export options, handed on to the partner legs;
//   4. the EM-components choice into the program-wide switch;
//   5. the exporter of the kind, with the delay rule first for a distributed design;
//   6. the copies written back: on success with leg 1's host part numbers carried over and the
//      window marked as exported.
// From step 3 on, one guard writes every copy taken back on every way out, an exception
// included, so the window never keeps the hand-over or half-written part numbers.
#include <algorithm>
#include <memory>
#include <utility>

#include "active/records.h"
#include "circuit/circuit.h"
#include "circuit/lines/records.h"
#include "circuit/orvex_discretes.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "host/cleanup.h"
#include "host/export_active.h"
#include "host/export_distributed.h"
#include "host/export_lumped.h"
#include "host/export_result.h"
#include "host/export_rules.h"
#include "host/export_state.h"
#include "numeric/notice.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "ui/host_export/host_export_link.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/host_export/orvex_page.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"

namespace {

using calvera::host::export_notice;
using calvera::host::export_result;
using calvera::host::export_result_kind;

// Failure points of the windows' export commands (window number × 100 added).
constexpr int fail_lumped_export = 3019;
constexpr int fail_line_export = 4016;
constexpr int fail_active_export = 3021;

void tell(const export_notice& n) {
    if (n.line2.empty())
        show_notice(n.title, n.line1);
    else
        show_notice(n.title, n.line1, n.line2);
}

// The notice of an exporter's failure: its own lines for a design it cannot draw, otherwise
// the host is not found.
export_notice failure_notice(const export_result& r) {
    if (r.kind == export_result_kind::not_exportable) return {r.title, r.line1, r.line2};
    return calvera::host::host_not_found_notice();
}

// The partner legs of a multi-leg design: leg 2 must be a record of its own; leg 3 takes part
// when it is one too.
template <class Leg>
bool has_partner_legs(const std::array<Leg*, 3>& legs) {
    return legs[1] != nullptr && legs[1] != legs[0];
}
template <class Leg>
bool third_leg_taken(const std::array<Leg*, 3>& legs) {
    return legs[2] != nullptr && legs[2] != legs[0] && legs[2] != legs[1];
}

// A copy of `source` in `slot`, allocated on first use (the records are large).
template <class Record>
void take_copy(std::unique_ptr<Record>& slot, const Record& source) {
    if (!slot) slot = std::make_unique<Record>();
    *slot = source;
}

// Copies leg 1, and the partner legs of a multi-leg design; says which were taken.
template <class Leg>
std::array<bool, 3> take_leg_copies(const std::array<Leg*, 3>& legs, std::array<std::unique_ptr<Leg>, 3>& copies,
                                    bool multi_leg) {
    std::array<bool, 3> taken{true, multi_leg, multi_leg && third_leg_taken(legs)};
    for (std::size_t i = 0; i < 3; ++i)
        if (taken[i]) take_copy(copies[i], *legs[i]);
    return taken;
}

}  // namespace

int TOrvexpage::export_failure_point() const {
    switch (export_mode) {
        case 1: return std::max(lumped_number, 0) * 100 + fail_lumped_export;
        case 2: return std::max(line_number, 0) * 100 + fail_line_export;
        case 3: return std::max(active_number, 0) * 100 + fail_active_export;
        default: return fail_lumped_export;
    }
}

void TOrvexpage::TavikOKClick(TObject*) {
    // The page's own button reports an exception as the window's export command does.
    guarded_handler(export_failure_point(), [&] { append_to_host(); });
}

void TOrvexpage::TavikoverClick(TObject* Sender) {
    guarded_handler(export_failure_point(), [&] {
        calvera::host::remove_previous_export(TavikName->Text());
        append_to_host();
    });
    (void)Sender;
}

calvera::host::export_page_choices TOrvexpage::read_export_choices() const {
    using choices = calvera::host::export_page_choices;
    choices c;
    c.mode = export_mode;
    // Each box as it counts: ticked and visible.
    const std::pair<bool choices::*, const TCheckBox*> boxes[] = {
        {&choices::optgoals, Tavikoptgoals}, {&choices::gmsub, Tavikgmsub},     {&choices::layout, Taviklayout},
        {&choices::xcomp, TavikXcomp},       {&choices::advanced, TavikAdvanced}, {&choices::s11, TavikS11},
        {&choices::s21, TavikS21},           {&choices::s12, TavikS12},         {&choices::s22, TavikS22},
        {&choices::sms11, TavikSMS11},       {&choices::sms21, TavikSMS21},     {&choices::sms12, TavikSMS12},
        {&choices::sms22, TavikSMS22},       {&choices::pls11, TavikPLS11},     {&choices::pls21, TavikPLS21},
        {&choices::pls12, TavikPLS12},       {&choices::pls22, TavikPLS22},     {&choices::plvsg, TavikPLvsg},
        {&choices::tbs11, TavikTBS11},       {&choices::tbs21, TavikTBS21},     {&choices::tbs12, TavikTBS12},
        {&choices::tbs22, TavikTBS22},       {&choices::tbgroup, TavikTBgroup}, {&choices::tbvsg, TavikTBvsg},
        {&choices::zin, TavikZin},           {&choices::zout, TavikZout},       {&choices::yin, TavikYin},
        {&choices::yout, TavikYout},         {&choices::group, Tavikgroup},     {&choices::vsg, Tavikvsg},
        {&choices::db, Tavikdb},             {&choices::rect, Tavikrect},       {&choices::smith, Taviksmith},
        {&choices::polar, Tavikpolar},       {&choices::tabular, Taviktabular}, {&choices::box_size, SonBoxSiz},
        {&choices::buffer_size, SonBufSiz},  {&choices::cell_count, SonCellNum}, {&choices::cell_size, SonCellSiz},
        {&choices::union_shapes, UnionShapes}, {&choices::pre_shapes, PreShapes}, {&choices::ground_lower, XgndLo},
        {&choices::ground_upper, XgndUp},    {&choices::leg_lo, Taviklo},       {&choices::leg_hi, Tavikhi},
        {&choices::leg_mid, Tavikmid}};
    for (const auto& [member, box] : boxes) c.*member = is_checked_and_visible(box);
    // The edits' values as entered; a hidden edit gives 0.
    const std::pair<long double choices::*, const TControl*> values[] = {
        {&choices::box_x, SonXboxSiz},     {&choices::box_y, SonYboxSiz},     {&choices::buffer_x, SonXbufSiz},
        {&choices::buffer_y, SonYbufSiz},  {&choices::cells_x, SonXcellNum},  {&choices::cells_y, SonYcellNum},
        {&choices::cell_x, SonXcellSiz},   {&choices::cell_y, SonYcellSiz}};
    for (const auto& [member, edit] : values) c.*member = control_value(edit);
    c.any_graph_ticked = Tavikrect->Checked() || Taviksmith->Checked() || Tavikpolar->Checked() || Taviktabular->Checked();
    c.s_group_visible = TavikSpara->Visible();
    c.cmplx = Tavikcmplx->Visible() ? std::max(Tavikcmplx->ItemIndex(), 0) : -1;
    c.yzcmplx = TavikYZcmplx->Visible() ? std::max(TavikYZcmplx->ItemIndex(), 0) : -1;
    // The EM list counts as hidden while its group is: lumped and active pages and lines
    // without a physical medium never offer it.
    c.em_list_visible = TavikEManalysis->Visible() && TavikEMBox->Visible();
    c.em_item_index = TavikEManalysis->ItemIndex();
    c.em_selected_text = c.em_list_visible ? selected_text(TavikEManalysis) : std::string();
    c.em_points_text = TavikEMpoints->Text();
    c.schematic_name = TavikName->Text();
    c.length_unit = ETunits;
    return c;
}

void TOrvexpage::append_to_host() {
    namespace host = calvera::host;
    const int mode = export_mode;
    // The analysis windows are not re-displayed while the export reads the design.
    byte_guard<std::uint8_t> exporting(host_export_running, 1);
    // A lumped window set up again since it opened the page may have replaced the record the
    // page names: the page takes the window's working record afresh rather than a stale one.
    if (mode == 1 && lumped_window != nullptr && lumped_window->Working != nullptr &&
        !lumped_window->holds_record(window_circuits[0]))
        calvera::ui::open_lumped_export_page(*lumped_window, !Visible());
    // A page no window has set up exports nothing.
    if (mode < 1 || mode > 3 || leg_options == nullptr) return;
    if ((mode == 1 && window_circuits[0] == nullptr) || (mode == 2 && window_lines[0] == nullptr) ||
        (mode == 3 && window_active == nullptr))
        return;
    // The sweep and the logarithmic-frequency rule read the graph limits, which a fresh start
    // has not taken from the main window's edits yet.
    if (Main != nullptr) take_unread_graph_limits(*Main);

    const bool multi_leg = mode == 1   ? host::is_multi_leg(window_circuits[0]->param)
                           : mode == 2 ? host::is_multi_leg(window_lines[0]->param)
                                       : false;
    // A multiplexer whose window gives no partner records cannot be exported leg by leg.
    if (multi_leg && ((mode == 1 && !has_partner_legs(window_circuits)) || (mode == 2 && !has_partner_legs(window_lines)))) {
        tell(host::no_partner_legs_notice());
        return;
    }

    // ---- 1. the copies, with the rules of the kind
    std::array<bool, 3> taken{};
    bool active_taken = false;
    if (mode == 1) {
        taken = take_leg_copies(window_circuits, circuit_legs, multi_leg);
    } else if (mode == 2) {
        // Cleared before the copy, so they stay clear whatever the outcome.
        host::clear_sonnet_port_flags(*leg_options);
        taken = take_leg_copies(window_lines, line_legs, multi_leg);
        if (const auto refused = host::distributed_medium_rule(*window_lines[0])) {
            tell(*refused);
            return;
        }
    } else {
        const host::active_findings findings = host::scan_active_circuit(*window_active);
        if (const auto notice = host::active_rule(findings)) {
            tell(*notice);
            if (findings.capacitor_conflict) return;
        }
        take_copy(active_copy, *window_active);
        active_taken = true;
    }

    // ---- 2. the frequency rule; the box's state stays in leg 1's options
    const bool no_limits = is_checked_and_visible(Taviknofreq);
    leg_options->Taviknofreq = no_limits ? 1 : 0;
    if (const auto refused = host::frequency_rule(no_limits, minf, logdef != 0)) {
        tell(*refused);
        return;
    }

    // From here on the window's records change: every copy taken goes back on every way out.
    bool written_back = false;
    auto write_back = [&] {
        written_back = true;
        for (int i = 0; i < 3; ++i) {
            if (!taken[static_cast<std::size_t>(i)]) continue;
            if (mode == 1) *window_circuits[static_cast<std::size_t>(i)] = *circuit_legs[static_cast<std::size_t>(i)];
            if (mode == 2) *window_lines[static_cast<std::size_t>(i)] = *line_legs[static_cast<std::size_t>(i)];
        }
        if (active_taken) *window_active = *active_copy;
    };
    on_scope_exit restore([&] {
        if (!written_back) write_back();
    });

    // ---- 3. the page's choices into leg 1's options, handed on to the partners
    const host::export_page_choices choices = read_export_choices();
    host::write_export_options(*leg_options, choices, mode == 1 ? window_circuits[0] : nullptr,
                               mode == 2 ? window_lines[0] : nullptr);
    if (multi_leg && mode == 1) host::hand_over_to_partners(window_circuits, choices.leg_lo, choices.leg_hi, choices.leg_mid);
    if (multi_leg && mode == 2) host::hand_over_to_partners(window_lines, choices.leg_lo, choices.leg_hi, choices.leg_mid);

    // ---- 4. the element models
    host::host_export.use_em_components = leg_options->TavikXcomp != 0;

    const bool simulate = is_checked_and_visible(Taviksym);
    auto set_leg_captions = [&](const ::param& p) {
        const host::leg_captions captions = host::leg_captions_for(p);
        if (!captions.multi_leg) return;
        Taviklo->SetCaption(captions.lo);
        Tavikhi->SetCaption(captions.hi);
        Tavikmid->SetVisible(captions.mid_shown);
    };

    // ---- 5. and 6. the exporter, then the copies back
    if (mode == 1) {
        set_leg_captions(window_circuits[0]->param);
        circuit& one = *window_circuits[0];
        if (!multi_leg) window_circuits[1] = window_circuits[2] = window_circuits[0];
        // A two-leg design has no third record: the exporter gets an empty one.
        std::unique_ptr<circuit> no_third;
        circuit* three = window_circuits[2];
        if (multi_leg && !taken[2]) {
            no_third = std::make_unique<circuit>();
            no_third->nele = -1;
            three = no_third.get();
        }
        const export_result r = host::run_lumped_export(one, *window_circuits[1], *three, simulate);
        if (r.kind != export_result_kind::built) {
            tell(failure_notice(r));
            return;
        }
        // Leg 1 keeps the numbers its parts bear in the host.
        const int last = std::min<int>(one.nele, circuit::positions - 1);
        for (int i = 0; i <= last; ++i) circuit_legs[0]->orvex_part_numbers[i] = one.orvex_part_numbers[i];
        write_back();
        if (lumped_window != nullptr) lumped_window->Exported = 1;
        Taviktuned->SetEnabled(true);
        return;
    }

    if (mode == 2) {
        transline& one = *window_lines[0];
        if (host::delay_rule_refuses(one)) {
            tell(host::delay_rule_notice());
            return;
        }
        one.son_export_mode = 1;  // simulate with the full complex load
        set_leg_captions(one.param);
        if (!multi_leg) {
            window_lines[1] = window_lines[2] = window_lines[0];
        } else {
            // Open-end half stubs stay with the middle leg only while the legs are built.
            one.param.openshuntstubs = 0;
            if (taken[2]) window_lines[2]->param.openshuntstubs = 0;
        }
        std::unique_ptr<transline> no_third;
        transline* three = window_lines[2];
        if (multi_leg && !taken[2]) {
            no_third = std::make_unique<transline>();
            three = no_third.get();
        }
        const int medium = one.tsub.tsubtype;
        const export_result r = host::run_distributed_export(one, *window_lines[1], *three, medium, simulate);
        if (r.kind != export_result_kind::built) {
            tell(failure_notice(r));
            return;
        }
        if (line_window != nullptr && one.tsub.tsubtype != 0) line_window->Exported = 1;
        Taviktuned->SetEnabled(true);
        // The numbers are kept only for the plain line-and-stub build.
        if (one.topology_kind == 0) {
            transline& copy = *line_legs[0];
            const int last = std::min(one.Ns, transline::positions - 1);
            for (int s = 0; s <= last; ++s) {
                copy.seg[s].host_element_number = one.seg[s].host_element_number;
                for (int r = 1; r < transline::stub_rows; ++r)
                    copy.stub[r][s].host_element_number = one.stub[r][s].host_element_number;
            }
        }
        write_back();
        if (line_window != nullptr) line_window->SelectLayoutView();
        return;
    }

    const export_result r = host::run_active_export(*window_active, simulate);
    if (r.kind != export_result_kind::built) tell(failure_notice(r));
    // An active export marks nothing; the guard writes the circuit back.
}

// "Import Tuned Variables": the invoking window's own "Import Tuned", so the tuned values of the
// export reach the window the page belongs to (its working circuit or block, its restore copy,
// its views), with the window's notices when nothing was exported or nothing could be read.
// An active page has no read-back.
void TOrvexpage::TaviktunedClick(TObject*) {
    if (export_mode == 1 && lumped_window != nullptr)
        lumped_window->import_tuned();
    else if (export_mode == 2 && line_window != nullptr)
        line_window->import_tuned();
}
