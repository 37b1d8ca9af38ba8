// The result windows of the "Synthesize Filter" command (TMain::DrawCircuitClick): the window
// stage that gives every found variant its "Lumped Filter n" window, the release of the windows
// a run no longer fills, and ShowLumpedResult, the set-up of one lumped result window.
//
// Three bytes keep the events a build raises away from a half-built window: painting_suspended
// (paint handlers return at once), creating_result_window (the create handler that runs inside
// the construction builds nothing; ShowLumpedResult runs it once the variant and the slot are
// in place) and filling_result_windows (the digit handlers only select the view). Each is held
// through byte_guard, so a failure in a set-up leaves none of them set; the command itself
// also holds the last one until its notice stage.
#include "ui/commands/passive_command_windows.h"

#include <algorithm>
#include <memory>
#include <string>

#include "circuit/lines/line_state.h"
#include "circuit/lines/records.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "synth/matching_branch.h"
#include "synth/passive_run.h"
#include "synth/variant_synthesis.h"
#include "ui/host_export/host_export_link.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"

namespace {

// Why a found distributed variant of the last run was dropped at its realisation.
std::string dropped_variant_reason;
const char* distributed_refusal() { return dropped_variant_reason.c_str(); }
// The change that reason names as building the design.
named_line_change dropped_variant_change;
const named_line_change* distributed_refusal_change() { return &dropped_variant_change; }
bool dropped_variant_series = false;

using view = lumped_window_rules::view;

// The failure point of the export-page refresh (window number x 100 plus this), as the
// window's own Tavik handlers report.
constexpr int fail_tavik = 3019;

// The variants and windows of a run: 1 to 8 (0 is the one-page panel's).
bool result_slot(int n) { return n >= 1 && n < circuit_slots; }

// The element count and the validity of a window's unedited record of a view; a view the
// window has not built holds no circuit.
int unedited_elements(TCirDraw& w, view v) { return w.view_built(v) ? w.record(v, 1).nele : 0; }
bool unedited_valid(TCirDraw& w, view v) { return w.view_built(v) && w.record(v, 1).val != 0; }

// The design just synthesised is a diplexer: the parameter block of the synthesis's working
// circuit, slot 1 of `cir`.
bool diplexer_results() { return cir[1].param.diplex != 0 || cir[1].param.diplex2 != 0; }

// Step 6: without a coupled-resonator circuit (coupling "C", no balance), a plain ladder shows
// neither the resonator nor the tubular view; the check marks count whether shown or not.
void fit_view_boxes_to_resonators(TCirDraw& w) {
    const circuit& plain = w.record(view::view_plain, 0);
    if (unedited_valid(w, view::view_res)) return;
    if (w.Reso->Checked() && plain.lcrosstub == 0) w.Reso->SetChecked(false);
    if (w.Tubular->Checked() && plain.lcrosstub == 0) w.Tubular->SetChecked(false);
}

// Step 17: the tube types the circuit offers. A cross-coupled tubular circuit has two, any
// other four, and five when its "Low Pass Approx" form holds more than one element.
void fit_tube_types(TCirDraw& w) {
    const circuit& plain = w.record(view::view_plain, 0);
    if (unedited_elements(w, view::view_tubaltL) <= 1) return;
    TStrings* items = w.TubeType->Items();
    const int count = items->Count();
    const int low_pass_approx = unedited_elements(w, view::view_tubaltT);
    if (plain.lcrosstub != 0) {
        if (count <= 2) return;
        w.TubeType->SetItemIndex(0);
        items->Clear();
        items->Add("Inductor Lead");
        items->Add("Shunt Outer L");
        w.TubeType->SetItemIndex(0);
    } else if (count == 2) {
        w.TubeType->SetItemIndex(0);
        items->Clear();
        for (const char* item : {"Inductor Lead", "Capacitor Lead", "Minimum Parts", "Shunt Outer L"}) items->Add(item);
        if (low_pass_approx > 1) items->Add("Low Pass Approx");
        w.TubeType->SetItemIndex(0);
    } else if (low_pass_approx <= 0 && count == 5) {
        items->Delete(4);
    }
}

// Step 15.4: the open response windows of a window already on screen, in button order ("Freq",
// "Time", "Ref in", "Ref out", "Z in", "Z out", "S parm", "F(S)"): their curves, the base
// curves included, are marked stale and their buttons run again for the new circuit.
void rerun_response_windows(TCirDraw& w) {
    w.MarkResponsesStale(1);
    w.RerunResponses();
}

// Step 14: an open export page shows the window's current circuits again, as "Tavik Setup"
// opens it. A failure is the page's own and is reported as such.
void refresh_export_page(TCirDraw& w) {
    guarded_handler(w.WindowNumber * 100 + fail_tavik, [&] {
        w.SelectCircuitView();
        calvera::ui::open_lumped_export_page(w);
    });
}

// The release of the window of slot `slot` (1..8) of the run's kind.
void release_result_slot(int slot, bool distributed) {
    if (Main == nullptr || !result_slot(slot)) return;
    if (distributed)
        release_window(Main->CirTlineWindows[static_cast<std::size_t>(slot)]);
    else
        release_window(Main->CirDrawWindows[static_cast<std::size_t>(slot)]);
}

// What the command asks of the line window of a slot: whether it exists, shows a two-channel
// design, and still holds valid results in both working blocks.
passive_line_window line_window_state(int slot) {
    passive_line_window state;
    if (Main == nullptr || !result_slot(slot)) return state;
    TCirTline* w = Main->CirTlineWindows[static_cast<std::size_t>(slot)].get();
    if (w == nullptr) return state;
    state.exists = true;
    state.two_channel = w->trn().param.diplex != 0 || w->trn().param.diplex2 != 0;
    state.results_valid = w->trn().val != 0 && w->trnb().val != 0;
    return state;
}

// The distributed kind of the window stage: the found variants in "Distributed Filter n"
// windows, the windows above the count released.
void show_distributed_results(const passive_run& run) {
    dropped_variant_reason.clear();
    dropped_variant_change = {};
    dropped_variant_series = false;
    bool placed = Main->AnyResultWindowVisible();
    if (!placed) Main->ArrangeChildWindows(-1);
    int found = std::min(run.found_count(), circuit_slots - 1);
    for (int k = 1; k <= found; ++k) {
        const int s = found + 1 - k;
        const int variant = run.found_variants[static_cast<std::size_t>(k)];
        TRef<TCirTline>& slot = Main->CirTlineWindows[static_cast<std::size_t>(s)];
        bool was_visible = false;
        {
            byte_guard paint(painting_suspended, std::uint8_t{1});
            byte_guard building(creating_result_window, std::uint8_t{1});
            if (!slot) {
                slot = CreateForm<TCirTline>(Main);
            } else {
                was_visible = slot->Visible();
            }
        }
        ShowDistributedResult(slot.get(), run.line_slot_valid[static_cast<std::size_t>(s)] != 0, s, variant, s,
                              was_visible, &placed);
        if (slot) slot->WindowNumber = s;
    }
    if (range_regraph) return;
    for (int s = found + 1; s < circuit_slots; ++s) release_result_slot(s, true);
    // With both first-element boxes ticked one ladder may be shown and the other dropped at its
    // realisation: the message strip says which and why (with none shown, the run's notice does).
    bool shown = false;
    for (int s = 1; s <= found; ++s) {
        const TCirTline* w = Main->CirTlineWindows[static_cast<std::size_t>(s)].get();
        shown = shown || (w != nullptr && w->Visible());
    }
    if (!shown || dropped_variant_reason.empty()) return;
    if (!Main->ErrorMemo->Visible()) Main->ShowErrorStrip(true);
    Main->ErrorMemo->Lines()->Add(std::string("Note  The Filter With the First Element ") +
                                  (dropped_variant_series ? "Series" : "Shunt") + " Is Not Shown");
    Main->ErrorMemo->Lines()->Add(dropped_variant_reason);
    Main->FitErrorStrip();
}

// The refresh of an unchanged design: the lumped window of the slot, when it is on screen,
// draws and recomputes again.
bool lumped_window_on_screen() {
    for (int s = 1; s < circuit_slots; ++s) {
        const TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(s)].get();
        if (w != nullptr && w->Visible()) return true;
    }
    return false;
}

}  // namespace

bool resonator_forms_laid_out(int variant) {
    for (int v = 0; v < variant_count; ++v) {
        const auto form = static_cast<circuit_variant>(v);
        if (!coupled_resonator_refusal(form, variant).title.empty()) return true;
        for (circuit_role r : {role_working, role_def}) {
            const circuit& c = design_objects().variant_table(form, r)[variant];
            if (c.val != 0 && c.nele > 0) return true;
        }
    }
    return false;
}

void fit_cross_box(TCirDraw& w) {
    const circuit& plain = w.record(view::view_plain, 0);
    if (plain.lcrossonly != 0 && plain.lcrosstub == 0 && w.Cross->Visible()) {
        w.Cross->SetChecked(true);
        w.Cross->SetEnabled(false);
        return;
    }
    w.Cross->SetEnabled(true);
    if (plain.lcrosstub != 0) {
        w.Tubular->SetVisible(true);
        w.Reso->SetVisible(true);
    }
    if (plain.lcrossonly != 0 && !is_checked_and_visible(w.Tubular) && !is_checked_and_visible(w.Reso))
        w.Cross->SetChecked(true);
}

void ShowLumpedResult(TCirDraw* window, bool no_repaint, int caption_number, int variant, int slot, bool* placed) {
    if (window == nullptr || !result_slot(variant) || !result_slot(slot)) return;
    TCirDraw& w = *window;
    const TRef<TCirDraw> alive(window);
    byte_guard paint(painting_suspended, std::uint8_t{1});
    byte_guard raise(raise_result_windows);

    cir[variant].icount = caption_number;
    cir_def[variant].icount = caption_number;
    source_circuit_slot = variant;
    new_window_number = slot;
    const bool was_visible = w.Visible();
    if (!range_regraph) {
        // "Balance" offers the balanced form only when the run built one for the variant.
        w.Balance->SetVisible(cirb[variant].nele > 0);
        // "Coupled Resonators" is offered for the forms the run laid out (a cross-coupled
        // tubular ladder shows it anyway, below).
        w.Reso->SetVisible(resonator_forms_laid_out(variant));
    }
    w.FormCreate(Main);
    if (!alive) return;

    fit_view_boxes_to_resonators(w);
    if (!was_visible && Main != nullptr) {
        Main->PositionChildWindow(&w, placed != nullptr && *placed);
        if (placed != nullptr) *placed = true;
    }
    fit_cross_box(w);
    w.SetCaption("Lumped Filter " + std::to_string(caption_number));
    painting_suspended = 0;

    // A slot under a real-time mark keeps its window where it is.
    if (cir[slot].rtu == 0) {
        byte_guard raising(raise_result_windows, std::uint8_t{1});
        show_result_window(&w, no_repaint);
    }
    if (!alive) return;
    if (w.NetBox->Visible() && !range_regraph) {
        byte_guard refill(refill_netlists, std::uint8_t{1});
        w.NetListClick(&w);
    }
    // The sensitivity panel has no command yet: its refresh does nothing.
    if (w.OrvexPage && w.OrvexPage->Visible()) refresh_export_page(w);
    if (!alive) return;

    if (was_visible) {
        if (!w.Sfil->Visible() && w.TFWindow && w.TFWindow->Visible()) w.TFWindow->Close();
        raise_result_windows = 0;
        bool part_list = false;
        if (w.PartsSel->ItemIndex() > 1 && !range_regraph) {
            w.PartsSelChange(&w);
            part_list = true;
        }
        if (w.IndSel->ItemIndex() > 1 && !range_regraph) {
            w.IndSelChange(&w);
            part_list = true;
        }
        if (!part_list) rerun_response_windows(w);
    }
    if (!alive) return;
    // The amplitude-equalisation handlers ("Amp Equ Shunt" for an odd item, "Amp Equ Series"
    // above item 1) have no command yet: the step does nothing.
    fit_tube_types(w);

    painting_suspended = 0;
    if (!range_regraph) {
        w.Repaint();
        w.Repaint();
    }
}

// Each channel of a diplexer is shown as the ladder it is, a singly terminated filter driven
// from an ideal source: its window draws, analyses and writes it without partner channels, and
// its responses are those of a ladder between an ideal source and its load (no S21 of a source
// resistance it is not built for). Its specification block names the channel's own band (the low
// or high pass at the crossover, the channel's band pass or band stop), which its title shows.
void show_channel_alone(int variant) {
    design_state& d = design_objects();
    circuit_table* rows[] = {&d.cir, &d.cir_def, &d.cir_bas, &d.cirb, &d.cir_defb, &d.cir2b, &d.cir_def2b};
    const diplexer_plan plan = lumped_diplexer_plan();
    auto alone = [&plan](circuit& c) {
        c.param.diplex = c.param.diplex2 = 0;
        if (c.rg == 0.0L) c.param.prg = 0;
        if (plan.kind != diplexer_kind::none && plan.valid && (c.param.diplo || c.param.diphi || c.param.dipmid))
            take_channel_band(c.param, c.param.diphi ? plan.second : c.param.dipmid ? plan.third : plan.first);
    };
    for (circuit_table* t : rows) alone((*t)[static_cast<std::size_t>(variant)]);
    for (auto& variant_rows : d.variant_tables)
        for (circuit_table& t : variant_rows) alone(t[static_cast<std::size_t>(variant)]);
}

void show_passive_results(const passive_run& run) {
    // Results of a diplexer after others, or the reverse: the cascade starts again.
    if (diplexer_results() != run.previous_two_channel) cascade_index = 0;
    if (!run.distributed && diplexer_results())
        for (int k = 1; k <= std::min(run.found_count(), circuit_slots - 1); ++k)
            show_channel_alone(run.found_variants[static_cast<std::size_t>(k)]);
    filling_result_windows = true;
    if (Main == nullptr) return;
    if (run.found_count() > 0) ++passive_result_passes;
    if (run.distributed) {
        show_distributed_results(run);
        if (run.found_count() > 0) circuit_windows_shown_again(*Main, circuit_family::distributed);
        return;
    }

    bool placed = Main->AnyResultWindowVisible();
    if (!placed) Main->ArrangeChildWindows(-1);
    // With no lumped window on screen no slot stays under a real-time mark.
    if (!lumped_window_on_screen())
        for (int s = 1; s < circuit_slots; ++s) cir[s].rtu = 0;

    const int found = std::min(run.found_count(), circuit_slots - 1);
    for (int k = 1; k <= found; ++k) {
        const int s = found + 1 - k;
        const int variant = run.found_variants[static_cast<std::size_t>(k)];
        TRef<TCirDraw>& slot = Main->CirDrawWindows[static_cast<std::size_t>(s)];
        byte_guard paint(painting_suspended, std::uint8_t{1});
        {
            byte_guard building(creating_result_window, std::uint8_t{1});
            if (!slot)
                slot = CreateForm<TCirDraw>(Main);
            else if (!vanter_mode)
                slot->SetVisible(true);
        }
        ShowLumpedResult(slot.get(), run.lumped_slot_valid[static_cast<std::size_t>(s)] != 0, s, variant, s, &placed);
        if (slot) slot->WindowNumber = s;
    }
    if (found > 0) circuit_windows_shown_again(*Main, circuit_family::lumped);
    if (range_regraph) return;
    for (int s = found + 1; s < circuit_slots; ++s) release_result_slot(s, false);
}

bool ShowDistributedResult(TCirTline* window, bool no_repaint, int caption_number, int variant, int slot,
                           bool was_visible, bool* placed) {
    if (window == nullptr || !result_slot(variant) || !result_slot(slot)) return false;
    TCirTline& w = *window;
    const TRef<TCirTline> alive(window);
    byte_guard paint(painting_suspended, std::uint8_t{1});
    byte_guard raise(raise_result_windows);

    pending_circuit_variant = variant;
    pending_line_window_number = slot;
    // The real-time mark of the working block survives the set-up.
    const std::uint8_t rtu = w.trn().rtu;
    w.FormCreate(Main);
    if (!alive) return false;
    w.trn().rtu = rtu;
    // A refused substrate leaves the window without this run's design: it is not shown (a
    // window that was never on screen goes), and the notice says why.
    if (w.SetupRefused) {
        // A design whose realisation was refused leaves no window, also not one from an
        // earlier run: the variant is dropped with its reason.
        if (!w.RealisationRefusal.empty()) {
            if (refused_realisation_probe != nullptr) refused_realisation_probe(w.trn());
            dropped_variant_reason = w.RealisationRefusal;
            dropped_variant_change = w.RealisationChange;
            dropped_variant_series = cir[variant].ori[1] == circuit::series;
            release_window(static_cast<TCustomForm*>(window));
        } else if (!was_visible) {
            release_window(static_cast<TCustomForm*>(window));
        }
        return false;
    }
    if (!was_visible && Main != nullptr) {
        Main->PositionChildWindow(&w, placed != nullptr && *placed);
        if (placed != nullptr) *placed = true;
    }
    w.Balance->SetChecked(false);
    w.Balance->SetVisible(false);
    w.SetCaption("Distributed Filter " + std::to_string(caption_number));
    painting_suspended = 0;
    if (w.trn().rtu == 0) {
        byte_guard raising(raise_result_windows, std::uint8_t{1});
        show_result_window(&w, no_repaint);
    }
    if (!alive) return false;
    if (w.NetBox->Visible() && !range_regraph) {
        byte_guard refill(refill_netlists, std::uint8_t{1});
        w.NetListClick(&w);
    }
    // A window that was visible runs its open response windows again for the new design.
    if (was_visible) {
        w.MarkResponsesStale(1);
        w.RerunResponses();
        if (!alive) return false;
    }
    if (!range_regraph) {
        w.Repaint();
        w.Repaint();
    }
    return true;
}

void show_matching_networks(const circuit* set, const matching_outcome& outcome) {
    if (Main == nullptr || set == nullptr) return;
    // Hidden windows are released first, so every slot left holds a window on screen.
    Main->AnyResultWindowVisible();
    bool placed = false;
    int number = outcome.count;
    for (int k = 4; k >= 1; --k) {
        TRef<TCirDraw>& slot = Main->CirDrawWindows[static_cast<std::size_t>(k)];
        if (!outcome.shown[static_cast<std::size_t>(k)]) {
            if (slot && slot->Visible()) slot->Close();
            continue;
        }
        if (!slot) {
            // The new window sets itself up from the slot's tables; its records are replaced
            // right after.
            new_window_number = k;
            source_circuit_slot = k;
            slot = CreateForm<TCirDraw>(Main);
        }
        TCirDraw& w = *slot.get();
        const TRef<TCirDraw> alive(slot.get());
        w.WindowNumber = k;
        {
            // The window owns whole copies: base, original and working record are the network,
            // the Balance records its display form; the "Balance 1" records stay as they were.
            const auto display = std::make_unique<circuit>(circuit::prepare_display_copy(set[k]));
            const auto balance1 = std::make_unique<circuit>(w.record(view::view_plain, 4));
            const auto balance1_def = std::make_unique<circuit>(w.record(view::view_plain, 5));
            w.base_record() = set[k];
            w.copy_view_records(view::view_plain,
                                {&set[k], &set[k], display.get(), display.get(), balance1.get(), balance1_def.get()});
            w.base_record().nores = 1;
            w.base_record().number_parts();
            for (int r = 0; r < TCirDraw::role_count; ++r) w.record(view::view_plain, r).number_parts();
        }
        w.ResDef1->SetVisible(false);
        w.Frequency->SetVisible(false);
        w.Time->SetVisible(false);
        if (!w.Visible()) {
            Main->PositionChildWindow(&w, placed);
            placed = true;
        }
        w.Balance->SetVisible(false);
        w.Balance2->SetVisible(false);
        w.AmpEqu->SetVisible(false);
        w.SelectCircuitView();
        w.SetCaption("Lumped Matching Network " + std::to_string(number));
        --number;
        const auto refill_netlist = [&w] {
            if (!w.NetBox->Visible()) return;
            byte_guard refill(refill_netlists, std::uint8_t{1});
            w.NetListClick(&w);
        };
        refill_netlist();
        show_result_window(&w, false);
        if (!alive) continue;
        refill_netlist();
        // The sensitivity chart has no command: its refresh does nothing.
        if (w.OrvexPage && w.OrvexPage->Visible()) refresh_export_page(w);
        if (!alive) continue;
        w.RefreshViews(1);
    }
}

bool refresh_lumped_result(int slot) {
    if (Main == nullptr || !result_slot(slot)) return false;
    TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(slot)].get();
    if (w == nullptr || !w->Visible()) return false;
    w->RefreshViews(0);
    return true;
}

void install_passive_result_windows() {
    passive_windows.line_window = line_window_state;
    passive_windows.distributed_refusal = distributed_refusal;
    passive_windows.distributed_refusal_change = distributed_refusal_change;
    passive_windows.release_slot_window = release_result_slot;
}

void remove_passive_result_windows() {
    passive_windows.line_window = nullptr;
    passive_windows.distributed_refusal = nullptr;
    passive_windows.distributed_refusal_change = nullptr;
    passive_windows.release_slot_window = nullptr;
}
