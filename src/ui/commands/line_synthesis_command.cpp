// "Synthesize Filter" on the distributed pages (TMain::DrawTransClick), also run by the
// automatic re-synthesis of open line windows.
//
// A filter: while the line results are current the open line windows are only refreshed;
// otherwise the rules a line realisation adds are checked, the terminations are taken from
// the page and the passive synthesis command runs with `dist_terminations` set, which shows
// the variants in "Distributed Filter n" windows.
//
// A matching network (the matching panel on "Distrib"): the termination table is read and
// normalised, the line set-up fills the five matching records, the designer completes up to
// four sub-designs and each completed one is shown in "Distributed Matching Network n".
//
// The rules and the arithmetic are in circuit/lines/line_command.h; this file reads the
// controls and places the windows.
#include <array>
#include <memory>
#include <string>

#include "approx/zero_table.h"

#include "circuit/lines/line_command.h"
#include "circuit/lines/records.h"
#include "approx/entry_checks.h"
#include "approx/spec_checks.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "platform/services.h"
#include "synth/passive_rules.h"
#include "ui/control_helpers.h"
#include "ui/circuit_windows/line_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/main_window/main_refresh_rules.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"

namespace {

constexpr int line_command_failure_point = 44;
constexpr int first_line_slot = 1;
constexpr int last_line_slot = 8;
constexpr int matching_slots = 4;

bool shown(const TControl* c) { return c != nullptr && c->Visible(); }

long double edit_value(const TCustomEdit* e) { return e != nullptr ? parse_value(e->Text()) : 0; }

int item_index(const TRadioGroup* g) { return g != nullptr ? g->ItemIndex() : 0; }
int item_index(const TComboBox* c) { return c != nullptr ? c->ItemIndex() : 0; }

template <class F>
void each_line_window(TMain& m, F f) {
    for (int s = first_line_slot; s <= last_line_slot; ++s)
        if (TCirTline* w = m.CirTlineWindows[static_cast<std::size_t>(s)].get()) f(*w);
}

bool any_line_window_visible(TMain& m) {
    bool any = false;
    each_line_window(m, [&any](TCirTline& w) { any = any || w.Visible(); });
    return any;
}

// The hourglass over every window for the life of the keeper.
class busy_cursor {
public:
    explicit busy_cursor(bool on) : on_(on) {
        if (on_)
            if (auto* s = calvera::platform::services().system) s->show_busy_cursor();
    }
    ~busy_cursor() {
        if (on_)
            if (auto* s = calvera::platform::services().system) s->show_default_cursor();
    }
    busy_cursor(const busy_cursor&) = delete;
    busy_cursor& operator=(const busy_cursor&) = delete;

private:
    bool on_;
};

// ---- the filter branch ------------------------------------------------------------------------

line_filter_inputs filter_inputs(TMain& m) {
    line_filter_inputs in;
    for (int j = 1; j <= zerosor(); ++j) in.zero_kinds.push_back(zerosco(j));
    in.physical_item = std::max(0, item_index(m.PhysType));
    in.itype = itype;
    in.norder = norder;
    in.low_pass = lopas != 0;
    in.high_pass = hipas != 0;
    in.band_pass = bpass != 0;
    in.band_stop = bstop != 0;
    in.diplexer_1 = diplex != 0;
    in.diplexer_2 = diplex2 != 0;
    in.dip_type_item = item_index(m.DipType);
    in.topology = m.ETDistribTop != nullptr ? m.ETDistribTop->Text() : std::string();
    in.tnull_shown = shown(m.ETnull);
    in.tnull = Tnull;
    in.cutfr = cutfr;
    in.tvo = TVo;
    in.pvo = PVo;
    in.unbalanced = is_checked_and_visible(m.ETUnbal);
    in.cover = is_checked_and_visible(m.ETCover);
    in.suspend_shown = shown(m.Suspend_Height);
    in.diel_height = edit_value(m.Diel_Height);
    in.diel_height2 = edit_value(m.Diel_Height2);
    in.strip_thick = edit_value(m.Strip_Thick);
    in.cover_height = edit_value(m.Cover_Height);
    in.suspend_height = edit_value(m.Suspend_Height);
    return in;
}

void check_line_filter_rules(TMain& m, const TObject* sender) {
    if (layout_updating || controls_updating) return;
    // A refused design leaves no window of an earlier distributed design open (the refusal rule
    // of every synthesis command; the passive command below follows it for its own refusals).
    refused_run refusal_rule(m, circuit_family::distributed);
    begin_command_pass(sender);
    // A field whose text is no valid value stops the command before anything reads it; the
    // windows show a design of values the fields no longer hold and go with the notice.
    if (typed_entries_refused()) {
        refusal_rule.refused();
        return;
    }
    // The line results are current: the windows on screen draw again, unless a rule refuses
    // the design as the entries give it now (an entry only the rules read keeps them current).
    if (lhavetrn) {
        if (passive_specification_refused()) {
            refusal_rule.refused();
            return;
        }
        each_line_window(m, [](TCirTline& w) {
            if (w.Visible()) w.RefreshViews(0);
        });
        return;
    }
    if (shown(m.ErrorMemo) && !real_time_updates) m.ShowErrorStrip(false);

    const line_filter_inputs in = filter_inputs(m);
    notice refusal;
    if (!early_line_filter_rules(in, refusal)) {
        show_notice(refusal);
        refusal_rule.refused();
        return;
    }
    // A two-channel design lays its windows out again.
    if (diplex || diplex2) each_line_window(m, [](TCirTline& w) { w.ClearBlocks(); });
    if (!gs.val)
        take_line_terminations(shown(m.ETRg), edit_value(m.ETRg), shown(m.ETRl), edit_value(m.ETRl), TRg, TRl, TZo);
    if (!late_line_filter_rules(filter_inputs(m), refusal)) {
        show_notice(refusal);
        refusal_rule.refused();
        return;
    }

    bool finished = false;
    {
        byte_guard line(dist_terminations, std::uint8_t{1});
        m.ClearLumpedResults();
        m.DrawCircuitClick(&m);
        // Every early way out of the passive command clears the byte; only its normal end
        // keeps it.
        finished = dist_terminations != 0;
    }
    // A run that showed no line window leaves nothing to refresh: the next click runs again.
    if (finished && any_line_window_visible(m)) lhavetrn = 1;
}

// ---- the matching branch ----------------------------------------------------------------------

// The five matching records, built on first use and kept to the end of the program.
transline* matching_set() {
    static const std::unique_ptr<transline[]> set(new transline[5]);
    return set.get();
}

line_matching_table_inputs table_inputs(TMain& m) {
    line_matching_table_inputs in;
    // These boxes sit on the lumped page and the matching panel's lumped part: the choice holds
    // while they are hidden.
    in.first_series = m.Fseries != nullptr && m.Fseries->Checked();
    in.first_shunt = m.Fshunt != nullptr && m.Fshunt->Checked();
    in.type1 = m.Type1 != nullptr && m.Type1->Checked();
    in.type2 = m.Type2 != nullptr && m.Type2->Checked();
    in.nele_item = item_index(m.Nele);
    in.tele_text = m.Tele != nullptr ? m.Tele->Text() : std::string();
    if (TStringGrid* g = m.ZTgrid) {
        for (int c = 0; c < 3; ++c) in.headings[static_cast<std::size_t>(c)] = g->Cells(c, 0);
        for (int r = 1; r < g->RowCount(); ++r) {
            std::array<std::string, 3> row{g->Cells(0, r), g->Cells(1, r), g->Cells(2, r)};
            if (row[0].empty()) break;
            in.rows.push_back(std::move(row));
        }
    }
    in.hertz = item_index(m.RadHz) == 1;
    in.zdef = item_index(m.Zdef);
    in.xdef_shown = shown(m.Xdef);
    in.xdef = item_index(m.Xdef);
    in.line_zo = edit_value(m.ETZo);
    return in;
}

line_matching_setup_inputs setup_inputs(TMain& m) {
    line_matching_setup_inputs in;
    in.go = edit_value(m.ETGo);
    in.ro = edit_value(m.ETRo);
    in.zo = edit_value(m.ETZo);
    in.er = edit_value(m.ETVo);
    in.physical_item = std::max(0, item_index(m.PhysType));
    in.cover = is_checked_and_visible(m.ETCover);
    in.unbalanced = is_checked_and_visible(m.ETUnbal);
    in.strip_thick = edit_value(m.Strip_Thick);
    in.diel_height = edit_value(m.Diel_Height);
    in.diel_height2 = edit_value(m.Diel_Height2);
    in.cover_height = edit_value(m.Cover_Height);
    in.suspend_height = edit_value(m.Suspend_Height);
    in.units = ETunits;
    in.strip_resis = edit_value(m.Strip_Resis);
    in.strip_resis_item = item_index(m.Strip_Resis_Select);
    in.diel_loss = edit_value(m.Diel_Loss);
    in.diel_loss_item = item_index(m.Diel_Loss_Select);
    in.short_ends = item_index(m.Zstubend) == 1;
    in.source_resistance = TRg;
    return in;
}

void refill_netlist(TCirTline& w, TMain& m) {
    if (!w.NetBox->Visible()) return;
    byte_guard refill(refill_netlists, std::uint8_t{1});
    w.NetListClick(&m);
}

// Shows every found sub-design k in the line window of slot k, numbered 1, 2, ... over the
// found ones in ascending slot order; the windows of the others are closed.
void show_matching_windows(TMain& m, const transline* set, const std::array<bool, 5>& found, int count) {
    // Hidden windows are released first and the cascade starts again.
    m.AnyResultWindowVisible();
    cascade_index = 0;
    bool placed = false;
    int number = count;
    for (int k = matching_slots; k >= 1; --k) {
        TRef<TCirTline>& slot = m.CirTlineWindows[static_cast<std::size_t>(k)];
        if (!found[static_cast<std::size_t>(k)]) {
            if (slot && slot->Visible()) slot->Close();
            continue;
        }
        if (!slot) {
            byte_guard building(creating_result_window, std::uint8_t{1});
            slot = CreateForm<TCirTline>(&m);
        }
        TCirTline& w = *slot.get();
        const TRef<TCirTline> alive(slot.get());
        w.WindowNumber = k;
        {
            byte_guard paint(painting_suspended, std::uint8_t{1});
            w.trn_bas() = set[k];
            w.trn_def() = set[k];
            w.trn() = set[k];
            w.trnb() = w.trn();
            w.trn_defb() = w.trnb();
            // The window's set-up without a realisation: its controls and options only.
            byte_guard keep(controls_updating, std::uint8_t{1});
            w.FormCreate(&m);
        }
        if (!alive) continue;
        w.ResDef1->SetVisible(false);
        w.Frequency->SetVisible(false);
        w.Time->SetVisible(false);
        w.ExportFil->SetVisible(true);
        if (!w.Visible()) {
            m.PositionChildWindow(&w, placed);
            placed = true;
        }
        w.Balance->SetVisible(false);
        w.SetCaption("Distributed Matching Network " + std::to_string(number));
        --number;
        refill_netlist(w, m);
        show_result_window(&w, false);
        if (!alive) continue;
        refill_netlist(w, m);
        w.RefreshViews(1);
    }
}

void run_matching_branch(TMain& m) {
    transline* set = matching_set();
    notice refusal;
    line_matching_band band;
    if (!read_line_matching_table(table_inputs(m), set, band, refusal)) {
        show_notice(refusal);
        return;
    }
    bw1 = band.bw1;
    bw2 = band.bw2;
    cutfr = band.cutfr;
    bpass = 1;
    if (!setup_line_matching(setup_inputs(m), set, refusal)) {
        show_notice(refusal);
        return;
    }
    std::array<bool, 5> found{};
    int count = 0;
    std::string width_refusal;
    {
        busy_cursor busy(set[0].Ns > 2);
        count = run_line_matching_design(set, found, &width_refusal);
    }
    if (count == 0 && !width_refusal.empty()) {
        // Every designed network has a line the substrate cannot carry.
        show_notice("Notice", width_refusal, "No Matching Network Found Can Be Made on This Substrate");
        show_matching_windows(m, set, found, 0);
        return;
    }
    if (count == 0) {
        show_notice("Notice", "No Matching Network Found", "Try Other Terminations or Element Counts");
        // The windows of an earlier run no longer match the table.
        show_matching_windows(m, set, found, 0);
        return;
    }
    show_matching_windows(m, set, found, count);
}

}  // namespace


void TMain::DrawTransClick(TObject* Sender) {
    try {
        if (startup_pending) return;
        if (Zmode) {
            run_matching_branch(*this);
            return;
        }
        check_line_filter_rules(*this, Sender);
    } catch (...) {
        if (!auto_update || ifailpont == 0) ifailpont = line_command_failure_point;
        report_significant_error();
    }
}
