// The reopen stage of opening a design and what the save reads of the lumped windows. See the
// header; the window set-ups are the windows' own (TCirDraw::FormCreate, the function and plane
// windows' FormCreate), run as the commands that show those windows run them.
#include "ui/commands/design_window_reopen.h"

#include <algorithm>
#include <climits>
#include <string>

#include "circuit/open_load.h"
#include "design/implementation_rules.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "file/design_upgrades.h"
#include "file/reader_utilities.h"
#include "file/window_records.h"
#include "numeric/number_text.h"
#include "platform/handler_guard.h"
#include "synth/variant_synthesis.h"
#include "file/transline_record.h"
#include "ui/circuit_windows/line_window.h"
#include "active/window_rules.h"
#include "ui/circuit_windows/active_window.h"
#include "ui/circuit_windows/lumped_window.h"
#include "ui/graphs/transfer_windows.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/commands/passive_command_windows.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/vanter_panel.h"

namespace calvera::ui {

namespace {

using calvera::file::saved_geometry;
using view = lumped_window_rules::view;

// The part of a window kept inside an area it is placed in.
constexpr long long visible_part = 200;

// The coupled-resonator views of a lumped window and the tables of their variants.
constexpr std::pair<view, circuit_variant> variant_views[] = {
    {view::view_res, variant_res},     {view::view_Lres, variant_Lres},     {view::view_Mres, variant_Mres},
    {view::view_Eres, variant_Eres},   {view::view_ELres, variant_ELres},   {view::view_EMres, variant_EMres},
    {view::view_ESres, variant_ESres}, {view::view_ESLres, variant_ESLres}, {view::view_ESMres, variant_ESMres}};

int embedded_offset() {
    if (Main == nullptr) return 0;
    return Main->PanelMask->Height() + Main->Height() - Main->ClientHeight();
}

// A coordinate moved so that at least `visible_part` of a span `size` stays within
// [low, low + extent).
int keep_within(long long at, long long size, long long low, long long extent) {
    at = std::min(at, low + extent - visible_part);
    at = std::max(at, low - size + visible_part);
    return static_cast<int>(std::clamp<long long>(at, INT_MIN / 2, INT_MAX / 2));
}

void show_without_painting(TCustomForm& w) {
    byte_guard paint(painting_suspended, std::uint8_t{1});
    const int left = w.Left();
    const int top = w.Top();
    w.SetVisible(true);
    w.SetLeft(left);
    w.SetTop(top);
}

bool diplexer_slot_one() { return cir[1].param.diplex != 0 || cir[1].param.diplex2 != 0; }

saved_geometry geometry_of(const calvera::file::transfer_window_place& p) { return {p.height, p.width, p.top, p.left}; }

// Makes an existing window visible or creates it (hidden) while the main window's controls count
// as updating, so that the window's handlers stay quiet.
template <class W>
W* visible_or_created(TRef<W>& ref, TMain& main) {
    byte_guard updating(controls_updating, std::uint8_t{1});
    if (W* w = ref.get()) {
        byte_guard paint(painting_suspended, std::uint8_t{1});
        if (!w->Visible()) w->SetVisible(true);
        return w;
    }
    ref = new W(&main);
    return ref.get();
}

// ---- the lumped windows ----

void reopen_lumped_window(TCirDraw& w, int slot, const saved_geometry& place, const std::string& caption,
                          int restore_shown) {
    const TRef<TCirDraw> alive(&w);
    {
        byte_guard updating(controls_updating, std::uint8_t{1});
        w.SetCaption(caption);
    }
    source_circuit_slot = slot;
    new_window_number = slot;
    w.WindowNumber = slot;
    {
        byte_guard updating(controls_updating, std::uint8_t{0});
        byte_guard paint(painting_suspended, std::uint8_t{1});
        // "Balance" offers the balanced form only when the slot holds one.
        w.Balance->SetVisible(cirb[slot].nele > 0);
        // "Coupled Resonators" offers the forms laid out again for the slot, as after a run.
        w.Reso->SetVisible(resonator_forms_laid_out(slot));
        byte_guard from_file(w.FromDesignFile, std::uint8_t{1});
        w.FormCreate(Main);
    }
    if (!alive) return;
    fit_cross_box(w);
    if (restore_shown >= 0) w.ResDef1->SetVisible(restore_shown != 0);
    show_at_saved_place(w, place);
}

void reopen_lumped_windows(const calvera::file::design_read_state& state) {
    if (Main == nullptr || diplexer_slot_one()) return;
    const calvera::file::window_records& r = state.circuit_windows;
    for (int i = circuit_slots - 1; i >= 1; --i) {
        const auto at = static_cast<std::size_t>(i);
        if (!r.show_circuit[at]) continue;
        TRef<TCirDraw>& slot = Main->CirDrawWindows[at];
        if (!slot) {
            byte_guard building(creating_result_window, std::uint8_t{1});
            slot = CreateForm<TCirDraw>(Main);
        }
        reopen_lumped_window(*slot.get(), i, state.cir_windows[at], r.lumped_captions[at], r.restore_shown[at]);
    }
}

// ---- the distributed windows ----

// The window's five blocks from the file's circuits: a working plain circuit the file left out
// (it equalled its as-designed circuit) is that circuit. Files carry no as-designed balanced
// circuit and a working balanced one only when it was marked or changed: a balanced block the
// file does not carry starts empty, and the window opens with "Balance" off and hidden.
void take_line_circuits(TCirTline& w, const calvera::file::window_records& r, int slot) {
    using calvera::file::staged_line_circuit;
    const transline* base = staged_line_circuit(r, 0, slot);
    const transline* plain = staged_line_circuit(r, 1, slot);
    const transline* plain_def = staged_line_circuit(r, 2, slot);
    const transline* balanced = staged_line_circuit(r, 3, slot);
    const transline* balanced_def = staged_line_circuit(r, 4, slot);
    w.trn_def() = *plain_def;
    w.trn() = plain != nullptr ? *plain : *plain_def;
    if (base != nullptr) w.trn_bas() = *base;
    w.trnb().clear();
    w.trn_defb().clear();
    if (balanced != nullptr) w.trnb() = *balanced;
    if (balanced_def != nullptr) w.trn_defb() = *balanced_def;
    for (transline* t : {&w.trn_bas(), &w.trn(), &w.trn_def(), &w.trnb(), &w.trn_defb()}) calvera::file::validate(*t);
}

void reopen_line_windows(const calvera::file::design_read_state& state) {
    if (Main == nullptr) return;
    const calvera::file::window_records& r = state.circuit_windows;
    for (int i = circuit_slots - 1; i >= 1; --i) {
        const auto at = static_cast<std::size_t>(i);
        // A window comes back when the file holds its as-designed circuit.
        if (!r.line_window_loaded[at] || calvera::file::staged_line_circuit(r, 2, i) == nullptr) continue;
        TRef<TCirTline>& slot = Main->CirTlineWindows[at];
        if (!slot) {
            byte_guard building(creating_result_window, std::uint8_t{1});
            slot = CreateForm<TCirTline>(Main);
        }
        TCirTline& w = *slot.get();
        const TRef<TCirTline> alive(&w);
        take_line_circuits(w, r, i);
        w.WindowNumber = i;
        pending_line_window_number = i;
        pending_circuit_variant = i;
        {
            // The set-up takes the loaded circuits as they are (nothing is realised again) and
            // shows the options of the slot.
            byte_guard updating(controls_updating, std::uint8_t{1});
            byte_guard paint(painting_suspended, std::uint8_t{1});
            w.FormCreate(Main);
        }
        if (!alive) continue;
        {
            byte_guard updating(controls_updating, std::uint8_t{1});
            w.SetCaption(r.line_caption_given[at] ? r.line_captions[at] : "Distributed Filter " + std::to_string(i));
        }
        show_at_saved_place(w, state.trn_windows[at]);
    }
}

// ---- the active windows ----

// Every active window whose record the file held comes back with both its circuits (parts
// numbered again), its caption and its place. The window is created as for its topology.
void reopen_active_windows(const calvera::file::design_read_state& state) {
    if (Main == nullptr) return;
    for (const auto& [slot, circuits] : state.circuit_windows.active_circuits) {
        const char* caption = active_window_rules::window_caption(slot);
        if (slot < 0 || slot >= active_slots || caption == nullptr || !circuits[0] || !circuits[1]) continue;
        if (!state.circuit_windows.active_loaded[static_cast<std::size_t>(slot)]) continue;
        TRef<TCirAct>& ref = Main->CirActWindows[static_cast<std::size_t>(slot)];
        byte_guard code(active_impl_code, slot);
        if (!ref) {
            byte_guard building(creating_result_window, std::uint8_t{1});
            ref = CreateForm<TCirAct>(Main);
        }
        TCirAct& w = *ref.get();
        {
            byte_guard paint(painting_suspended, std::uint8_t{1});
            w.FormCreate(&w);
            w.Current() = *circuits[0];
            w.Original() = *circuits[1];
            calvera::file::complete_active_circuits(w.Current(), w.Original(), slot >= 10);
            w.Current().number_parts();
            w.Original().number_parts();
            w.SetCaption(caption);
        }
        const int position = calvera::file::active_file_position(slot);
        const saved_geometry place =
            position > 0 && position < calvera::file::active_window_slots ? state.act_windows[static_cast<std::size_t>(position)] : saved_geometry{};
        show_at_saved_place(w, place);
    }
    Main->CollectActiveWindows();
}

// ---- the transfer-function and pole-zero windows ----

// The display forms of the design's own section forms (`gsmp`, `gsms`) are left as the file gave
// them: the window shows its form by its buttons, and marking them here would change what the
// next save writes although the user changed nothing.

// The specification block of a function into the whole-function record of its section forms.
void chain_param(const poly2l& f, std::initializer_list<polyml*> forms) {
    for (polyml* m : forms) m->meml[1].param = f.param;
}

void copy_caption(poly2l& to, const poly2l& from) {
    std::copy(std::begin(from.caption), std::end(from.caption), std::begin(to.caption));
    std::copy(std::begin(from.timestamp), std::end(from.timestamp), std::begin(to.timestamp));
}

// The window keeps copies of the records it shows, taken when it is set up: the whole-function
// forms are completed from the loaded function first (the file does not carry the whole form's
// caption and time stamp), so that the reopened window draws them as the saved one did.
void reopen_continuous_function(TMain& main, const calvera::file::transfer_windows& saved) {
    gsmlcl.npol = 1;
    gsmlcl.meml[1] = gslcl;
    copy_caption(gsmslcl.meml[1], gslcl);
    copy_caption(gsmplcl.meml[1], gslcl);
    chain_param(gslcl, {&gsmlcl, &gsmplcl, &gsmslcl});
    gsprotomp.meml[1].param = gsprotom.meml[1].param;
    gsprotoms.meml[1].param = gsprotom.meml[1].param;
    TGSfunc* w = visible_or_created(GSfunc, main);
    if (w == nullptr) return;
    {
        byte_guard paint(painting_suspended, std::uint8_t{1});
        w->take_design_records();
        w->FormCreate(w);
        // The window's set-up shows its records' digits, fit and form: the loaded ones.
    }
    {
        byte_guard updating(controls_updating, std::uint8_t{1});
        w->Proto->SetChecked(saved.gsfunc_proto);
    }
    show_at_saved_place(*w, geometry_of(saved.gsfunc));
}

void reopen_discrete_function(TMain& main, const calvera::file::transfer_windows& saved) {
    gzlcl.param.z = 1;
    gzmlcl.npol = 1;
    chain_param(gzlcl, {&gzmslcl, &gzmplcl, &gzmlcl});
    for (polyml* m : {&gzmlcl, &gzmplcl, &gzmslcl})
        std::copy(std::begin(gzlcl.caption), std::end(gzlcl.caption), std::begin(m->meml[1].caption));
    TGZfunc* w = visible_or_created(GZfunc, main);
    if (w == nullptr) return;
    // The FIR taps are the numerator of the window's function.
    polyL& taps = design_objects().gzfir;
    taps.or = std::clamp(gzlcl.num.or, -1, polyl::max_order);
    for (int i = 0; i <= taps.or; ++i) taps.co[i] = gzlcl.num.co[i];
    if (taps.or < 1) taps.val = gzlcl.val = 0;
    // The whole-function forms from the loaded function before the window takes its copies (as
    // for the continuous window). The sectioned forms keep the whole function beside their
    // sections, as a fresh design does: the lines under the formula state the band edges of its
    // response.
    gzmlcl.meml[1] = gzlcl;
    for (polyml* m : {&gzmslcl, &gzmplcl}) {
        copy_caption(m->meml[1], gzlcl);
        m->meml[1].num = gzlcl.num;
        m->meml[1].den = gzlcl.den;
    }
    chain_param(gzlcl, {&gzmlcl, &gzmplcl, &gzmslcl});
    {
        byte_guard paint(painting_suspended, std::uint8_t{1});
        w->take_design_records();
        w->FormCreate(w);
        // The set-up shows the records' digits, fit, form, format and justification; the scale
        // edits show the texts the user left in them, or the records' scales.
        byte_guard updating(controls_updating, std::uint8_t{1});
        w->Para->SetVisible(gzmslcl.repr == 0 && gzlcl.param.fir == 0);
        w->Range->SetText(saved.gz_range_text);
        w->RangeD->SetText(saved.gz_ranged_text);
        if (w->Range->Text().empty()) w->Range->SetText(format_value(gzlcl.param.range, 4, false, ""));
        if (w->RangeD->Text().empty()) w->RangeD->SetText(format_value(gzlcl.param.ranged, 4, false, ""));
    }
    show_at_saved_place(*w, geometry_of(saved.gzfunc));
}

template <class W>
W* reopen_plane(TRef<W>& ref, TMain& main, const calvera::file::transfer_window_place& place) {
    W* w = ref.get();
    if (w == nullptr) {
        byte_guard updating(controls_updating, std::uint8_t{1});
        ref = new W(&main);
        w = ref.get();
        w->FormCreate(w);
    }
    show_at_saved_place(*w, geometry_of(place));
    return w;
}

void reopen_s_plane(TMain& main, const calvera::file::transfer_windows& s) {
    TGSplane* w = reopen_plane(GSplane, main, s.gsplane);
    if (w == nullptr) return;
    byte_guard updating(controls_updating, std::uint8_t{1});
    const std::pair<TCheckBox*, bool> boxes[] = {{w->RTU, s.rtu},       {w->RTU2, s.rtu2},     {w->Base, s.base},
                                                 {w->Polar, s.polar},   {w->Square, s.square}, {w->Proto, s.proto},
                                                 {w->Zeros, s.zeros},   {w->Poles, s.poles}};
    for (const auto& [box, on] : boxes)
        if (box != nullptr) box->SetChecked(on);
    if (s.rtu2_visible_given && w->RTU2) w->RTU2->SetVisible(s.rtu2_visible);
    if (s.base_visible_given) w->Base->SetVisible(s.base_visible);
    if (w->UpdateZeros) {
        if (s.update_zeros_visible_given)
            w->UpdateZeros->SetVisible(s.update_zeros_visible);
        else
            w->UpdateZeros->SetVisible(w->RTU2 != nullptr && w->RTU2->Checked() && w->RTU2->Visible());
    }
}

// ---- the main window's values that follow from the loaded design ----

// The display forms the function windows show and every block filled from the main window
// carries: those of the loaded functions (a form outside 1 … 3 leaves the choice).
void take_display_forms() {
    if (gslcl.param.Sform >= 1 && gslcl.param.Sform <= 3) continuous_form_choice = gslcl.param.Sform;
    if (gzlcl.param.Zform >= 1 && gzlcl.param.Zform <= 3) discrete_form_code = gzlcl.param.Zform;
}

// A dielectric saved as a velocity factor becomes its dielectric constant, and a typed value (no
// material chosen) shows in both lists. A chosen material is not applied again: the file's
// dielectric is the design's, also where it differs from the material's value in today's list.
void settle_dielectric(TMain& main) {
    byte_guard updating(controls_updating, std::uint8_t{1});
    if (const auto er = calvera::file::dielectric_from_velocity_factor(main.ETVo->Text())) main.ETVo->SetText(*er);
    if (main.ETVo_Select->ItemIndex() < 0) {
        main.ETVo_Select->SetText(main.ETVo->Text());
        main.ETVo_Select2->SetText(main.ETVo_Select->Text());
    }
}

// No text highlighted in the material lists; a matching design shows lumped or distributed
// matching as its implementation.
void settle_lists(TMain& main) {
    byte_guard updating(controls_updating, std::uint8_t{1});
    for (TComboBox* box : {main.ETVo_Select, main.Strip_Resis_Select, main.Diel_Loss_Select}) {
        box->SetSelLength(0);
        box->SetSelStart(0);
    }
    if (Zmode) main.FilImpZ->SetItemIndex(std::min(1, main.FilImp->ItemIndex()));
}

}  // namespace

int stored_top(const TCustomForm& form) { return form.Top() + (embedded_windows != 0 ? embedded_offset() : 0); }

int embedded_top(int stored) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(stored) - embedded_offset(), INT_MIN, INT_MAX));
}

calvera::file::transfer_window_place stored_place(const TCustomForm& form) {
    return {form.Height(), form.Width(), stored_top(form), form.Left()};
}

void store_lumped_window_circuits(TCirDraw& w, int slot) {
    if (slot < 1 || slot >= circuit_slots) return;
    design_state& d = design_objects();
    d.cir_bas[slot] = w.base_record();
    circuit_table* plain[] = {&d.cir, &d.cir_def, &d.cirb, &d.cir_defb, &d.cir2b, &d.cir_def2b};
    for (int r = 0; r < TCirDraw::role_count; ++r) (*plain[r])[slot] = w.record(view::view_plain, r);
    // The coupled-resonator view the window shows travels with its circuits ("rescheck",
    // "endcheck", "swpcheck", "rescupitem" of each record), while the window offers the forms.
    if (w.Reso->Visible()) {
        for (circuit* c : {&d.cir_bas[slot], &d.cir[slot], &d.cir_def[slot], &d.cirb[slot], &d.cir_defb[slot],
                           &d.cir2b[slot], &d.cir_def2b[slot]}) {
            c->rescheck = w.Reso->Checked() ? 1 : 0;
            c->endcheck = w.EndCup->Checked() ? 1 : 0;
            c->swpcheck = w.EndSwap->Checked() ? 1 : 0;
            c->rescupitem = std::clamp(w.ResCup->ItemIndex(), 0, 2);
        }
    }
    for (const auto& [v, variant] : variant_views) {
        if (!w.view_built(v)) continue;
        for (int r = 0; r < TCirDraw::role_count; ++r)
            d.variant_table(variant, static_cast<circuit_role>(r))[slot] = w.record(v, r);
    }
}

namespace {

// The table slot whose window is saved as window n: with the design panel shown, the panel's
// view window (slot 0) of the current implementation is saved as window 1.
int panel_view_slot(int n, bool current_implementation) {
    return n == 1 && vanter_mode && current_implementation ? 0 : n;
}

}  // namespace

std::array<calvera::file::lumped_window_save, 9> lumped_windows_for_saving() {
    std::array<calvera::file::lumped_window_save, 9> out{};
    if (Main == nullptr) return out;
    for (int n = 1; n < circuit_slots; ++n) {
        TCirDraw* w = Main->CirDrawWindows[static_cast<std::size_t>(panel_view_slot(n, implementation.passive))].get();
        if (w == nullptr || !(w->Visible() || (vanter_mode && n == 1))) continue;
        store_lumped_window_circuits(*w, n);
        out[static_cast<std::size_t>(n)] = {true, stored_place(*w), w->Caption(), w->ResDef1->Visible()};
    }
    return out;
}

std::array<calvera::file::line_window_save, 9> line_windows_for_saving() {
    std::array<calvera::file::line_window_save, 9> out{};
    if (Main == nullptr) return out;
    for (int n = 1; n < circuit_slots; ++n) {
        TCirTline* w = Main->CirTlineWindows[static_cast<std::size_t>(panel_view_slot(n, implementation.transline))].get();
        // With the panel shown only its view window is written, as window 1, hidden as it is.
        if (w == nullptr || (vanter_mode ? n != 1 : !w->Visible())) continue;
        calvera::file::line_window_save& s = out[static_cast<std::size_t>(n)];
        s.shown = true;
        s.blocks = {&w->trn_bas(), &w->trn(), &w->trnb(), &w->trn_def(), &w->trn_defb()};
        s.options = trninit[n];
        s.caption = w->Caption();
        const calvera::file::transfer_window_place p = stored_place(*w);
        s.height = p.height;
        s.width = p.width;
        s.top = p.top;
        s.left = p.left;
    }
    return out;
}

std::array<calvera::file::active_window_save, calvera::file::active_window_save_slots> active_windows_for_saving() {
    std::array<calvera::file::active_window_save, calvera::file::active_window_save_slots> out{};
    if (Main == nullptr) return out;
    for (int slot = 0; slot < active_slots && slot < calvera::file::active_window_save_slots; ++slot) {
        TCirAct* w = Main->CirActWindows[static_cast<std::size_t>(slot)].get();
        if (w == nullptr) continue;
        const bool in_use = slot >= 10 ? implementation.switchcap != 0 : implementation.active != 0;
        const bool panel_current = vanter_mode != 0 && in_use && active_impl_code == slot;
        if (!w->Visible() && !panel_current) continue;
        out[static_cast<std::size_t>(slot)] = {true, stored_place(*w), &w->Current(), &w->Original()};
    }
    return out;
}

void show_at_saved_place(TCustomForm& w, const saved_geometry& place) {
    if (Main == nullptr) return;
    const TRef<TCustomForm> alive(&w);
    if (place.height <= 0 || place.width <= 0) {
        Main->PositionChildWindow(&w, true);
        {
            byte_guard paint(painting_suspended, std::uint8_t{1});
            show_result_window(&w, true);
        }
    } else {
        const TScreen& screen = *Screen();
        // No window larger than the desktop.
        const int width = std::min(place.width, std::max(screen.DesktopWidth(), 200));
        const int height = std::min(place.height, std::max(screen.DesktopHeight(), 200));
        if (embedded_windows != 0) {
            byte_guard paint(painting_suspended, std::uint8_t{1});
            w.SetWindowState(wsMinimized);
            w.Show();
            w.SetFormStyle(fsMDIChild);
            const int left = keep_within(place.left, width, 0, Main->ClientWidth());
            const int top = keep_within(embedded_top(place.top), height, 0, Main->ClientHeight());
            w.SetBounds(left, top, width, height);
            w.SetWindowState(wsNormal);
        } else {
            w.SetWindowState(wsNormal);
            w.SetBounds(place.left, place.top, width, height);
            calvera::file::keep_form_on_desktop(w, screen);
            show_without_painting(w);
        }
    }
    if (alive) w.Repaint();
}

void bring_records_up_to_date(TMain& main, const calvera::file::design_read_state& state) {
    using namespace calvera::file;
    const file_age age{state.file_version, state.file_minor, state.has_product_header};
    // The circuit window's G(s) belongs to the design's terminations.
    gslcl.param.prg = rgvalue;
    // An open load is 0 in a design block, as the window fills it.
    gslcl.param.prl = calvera::loads::taken_as_open_load(rgvalue, rlvalue) ? 0.0 : rlvalue;
    upgrade_early_records(age);
    complete_lumped_views(design_objects(), state.has_product_header, state.file_version);
    upgrade_middle_records(age);
    complete_default_views(design_objects(), state.has_product_header, state.file_version);
    // The coupled-resonator forms just laid out again are held to the design as a run holds
    // them: a form that misses is emptied and says why when its view is chosen.
    for (int s = 1; s < circuit_slots; ++s) check_reopened_resonator_forms(s);
    upgrade_late_records(age);
    // The panel's saved requirement row 7 was once kept in row 3 of its shown list.
    TVanterBasic* panel = main.MainBasic;
    if (upgrade_applies(design_upgrade::requirement_row, age) && panel && panel->RequireSav &&
        panel->Requirements && panel->RequireSav->RowCount() > 7 && panel->Requirements->RowCount() > 3)
        panel->RequireSav->SetCells(1, 7, panel->Requirements->Cells(1, 3));
}

namespace {

// The circuit window a response record belongs to; null when there is none on screen.
TCirFrame* circuit_window_of(char kind, int slot) {
    if (Main == nullptr) return nullptr;
    TCirFrame* w = nullptr;
    if (kind == 'L' && slot >= 1 && slot < circuit_slots) w = Main->CirDrawWindows[static_cast<std::size_t>(slot)].get();
    if (kind == 'T' && slot >= 1 && slot < circuit_slots) w = Main->CirTlineWindows[static_cast<std::size_t>(slot)].get();
    if (kind == 'A' && slot >= 0 && slot < active_slots) w = Main->CirActWindows[static_cast<std::size_t>(slot)].get();
    return w != nullptr && w->Visible() ? w : nullptr;
}

// The response windows the file names, opened again from their circuit windows' circuits and
// put at their saved places.
void reopen_response_windows(const calvera::file::design_read_state& state) {
    for (const calvera::file::response_window_record& r : state.circuit_windows.responses) {
        TCirFrame* w = circuit_window_of(r.kind, r.slot);
        if (w == nullptr) continue;
        const auto which = static_cast<TCirFrame::response>(r.which);
        TButton* button = w->response_buttons()[static_cast<std::size_t>(r.which)];
        if (button == nullptr || !button->Visible()) continue;
        w->ShowResponse(which);
        if (TCustomForm* shown = w->ResponseWindow(which); shown != nullptr && shown->Visible())
            show_at_saved_place(*shown, geometry_of(r.place));
    }
}

}  // namespace

std::vector<calvera::file::response_window_record> response_windows_for_saving() {
    std::vector<calvera::file::response_window_record> out;
    if (Main == nullptr) return out;
    const auto take = [&out](char kind, int slot) {
        const TCirFrame* w = circuit_window_of(kind, slot);
        if (w == nullptr) return;
        for (int k = 0; k < TCirFrame::response_count; ++k) {
            const TCustomForm* g = w->ResponseWindow(static_cast<TCirFrame::response>(k));
            if (g != nullptr && g->Visible()) out.push_back({kind, slot, k, stored_place(*g)});
        }
    };
    for (int n = 1; n < circuit_slots; ++n) take('L', n);
    for (int n = 1; n < circuit_slots; ++n) take('T', n);
    for (int n = 0; n < active_slots; ++n) take('A', n);
    return out;
}

void reopen_saved_windows(TMain& main, const calvera::file::design_read_state& state) {
    byte_guard updating(controls_updating);
    byte_guard paint(painting_suspended);
    // The file is read: the windows set up and paint as windows of a loaded design (the plane
    // windows skip their paint while a design is loading).
    byte_guard loaded(design_loading, std::uint8_t{0});
    calvera::file::apply_window_records(state.circuit_windows, design_objects());
    bring_records_up_to_date(main, state);
    const calvera::file::transfer_windows& saved = state.windows;
    take_display_forms();
    if (saved.gsfunc_shown) reopen_continuous_function(main, saved);
    if (saved.gzfunc_shown) reopen_discrete_function(main, saved);
    reopen_lumped_windows(state);
    reopen_line_windows(state);
    settle_dielectric(main);
    reopen_active_windows(state);
    settle_lists(main);
    reopen_response_windows(state);
    if (saved.gsplane_shown) reopen_s_plane(main, saved);
    if (saved.gzplane_shown) reopen_plane(GZplane, main, saved.gzplane);
}

}  // namespace calvera::ui
