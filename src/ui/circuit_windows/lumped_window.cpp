#include "ui/circuit_windows/lumped_window.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "circuit/loss_statement.h"
#include "design/design_state.h"
#include "design/mode_flags.h"
#include "design/specification.h"
#include "export/lumped_netlist.h"
#include "graph/circuit_response.h"
#include "host/import_tuned.h"
#include "platform/printer.h"
#include "ui/control_helpers.h"
#include "ui/graphs/circuit_graphs.h"
#include "ui/graphs/text_printing.h"
#include "design/main_values.h"
#include "design/options_file.h"
#include "numeric/notice.h"
#include "numeric/number_text.h"
#include "paint/formula_painter.h"
#include "paint/graphics_form.h"
#include "paint/lumped_painter.h"
#include "paint/rubber_band.h"
#include "synth/variant_synthesis.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "ui/circuit_windows/circuit_window_common.h"
#include "ui/host_export/host_export_link.h"
#include "ui/circuit_windows/window_layout.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/panel_targets.h"

namespace rules = lumped_window_rules;

using namespace circuit_window_layout;

namespace {

// Failure points of the window's handlers (plus WindowNumber x 100).
constexpr TCirFrame::failure_points frame_points{
    .paint = 3000, .copy = 3002, .mouse_down = 3006, .mouse_move = 3007, .netlist = 3010, .copy_net = 3092,
    .freeze = 3016, .tavik = 3019, .export_list = 4029};
constexpr int fail_restore = 3001;
constexpr int fail_resize = 3008;

// The SPICE netlist of a ladder over the main window's graph ranges.
std::vector<std::string> lumped_netlist_lines(const circuit& c) {
    const netlist_graph_range range = circuit_windows::main_netlist_range(c.param);
    std::vector<std::string> lines;
    write_netlist_analysis(c, range, lines);
    return lines;
}

// The coupled-resonator views and the variant tables that hold their circuits.
struct variant_view {
    rules::view v;
    circuit_variant variant;
};
constexpr variant_view variant_views[] = {
    {rules::view_res, variant_res},       {rules::view_Lres, variant_Lres},     {rules::view_Mres, variant_Mres},
    {rules::view_Eres, variant_Eres},     {rules::view_ELres, variant_ELres},   {rules::view_EMres, variant_EMres},
    {rules::view_ESres, variant_ESres},   {rules::view_ESLres, variant_ESLres}, {rules::view_ESMres, variant_ESMres},
};

TRadioGroup* make_radio_group(TForm* form, TWinControl* parent, const char* name, const char* caption,
                              const std::vector<std::string>& items, int left, int top, int width, int height) {
    auto* g = new TRadioGroup(form);
    g->SetName(name);
    g->SetParent(parent != nullptr ? parent : form);
    g->SetCaption(caption);
    for (const std::string& item : items) g->Items()->Add(item);
    g->SetItemIndex(0);
    g->SetBounds(left, top, width, height);
    return g;
}

TComboBox* make_combo(TForm* form, const char* name, const char* text, const char* hint, int width) {
    auto* c = new TComboBox(form);
    c->SetName(name);
    c->SetParent(form);
    c->SetText(text);
    c->SetHint(hint);
    c->SetWidth(width);
    return c;
}

bool shown(const TControl* c) { return c != nullptr && c->Visible(); }


// The digits the edit's text asks for, as atol reads it (held within the int range).
long digits_text_value(const TEdit* edit) { return options_int_value(edit->Text()); }

// "S parm" shows when "Z in" shows, the design has a load resistance, and the circuit is a
// matching network or the design has a source resistance.
bool sparam_shows(const TButton* zin, const circuit& c) {
    return shown(zin) && c.param.prl != 0 && (c.lzmode || c.param.prg != 0);
}

}  // namespace

// ---- construction ----------------------------------------------------------------------------

TCirDraw::TCirDraw(TComponent* owner) : TCirFrame(owner, frame_points), base_(std::make_unique<circuit>()) {
    SetCaption("Lumped Filter");
    SetBounds(60, 60, 900, 560);
    SetColor(clWindow);
    ViewInit = poly2_init{};
    ViewInit.val = 0;
    ViewInit.aux = 0;
    ViewInit.param = param{};

    build_tools({tool::print, tool::netlist, tool::freeze, tool::frequency, tool::sparam, tool::copy, tool::mcarlo,
                 tool::restore, tool::time, tool::impedance, tool::annote, tool::sensitive});
    Ltune = make_button(this, nullptr, "Ltune", "L tune", "Retune to the Standard Part Values");
    build_tools({tool::sfil, tool::zout, tool::reflect, tool::roout, tool::exit});
    Comp = make_button(this, nullptr, "Comp", "Comp", "");
    build_tools({tool::tavik});

    ExportFil = make_combo(this, "ExportFil", "Export", "Export the Schematic", 100);
    Tune = make_combo(this, "Tune", "", "Standard Part Tuning", 100);
    Tune->SetVisible(false);
    PartsSel = make_combo(this, "PartsSel", "Caps Select", "Standard Capacitor Values", 90);
    IndSel = make_combo(this, "IndSel", "Inds Select", "Standard Inductor Values", 90);
    AmpEqu = make_combo(this, "AmpEqu", "Amplitude Equalization", "Amplitude Equalization", 150);

    Cross = make_check(this, "Cross", "X Coupled", "Cross Coupled View", 76);
    Reso = make_check(this, "Reso", "Coupled Resonators", "Coupled Resonator View", 120);
    Tubular = make_check(this, "Tubular", "Tubular", "Tubular Band Pass View", 60);
    Balance = make_check(this, "Balance", "Balance", "Balanced Schematic", 62);
    Balance2 = make_check(this, "Balance2", "Balance 1", "Second Balanced Schematic", 72);
    Zoom = make_check(this, "Zoom", "Fit", "Fit the Schematic to the Window", 36);
    Acomp = make_check(this, "Acomp", "Amp Equ Shunt", "Shunt Amplitude Equalization", 100);
    Acomps = make_check(this, "Acomps", "Amp Equ Series", "Series Amplitude Equalization", 100);
    Cross->SetVisible(false);
    Reso->SetVisible(false);
    Tubular->SetVisible(false);

    CrossBox = make_radio_group(this, nullptr, "CrossBox", "Coupled View", {"View 1", "View 2", "View 3"}, 0, 0, 120, 90);
    CrossBox->SetVisible(false);
    ShMutual = make_check(this, "ShMutual", "Show", "Show the Mutual Inductances", 50);
    ShMutual->SetVisible(false);
    ShMutualtxt = make_label(this, nullptr, "ShMutualtxt", "Mutuals");
    ShMutualtxt->SetVisible(false);

    ResBox = new TGroupBox(this);
    ResBox->SetName("ResBox");
    ResBox->SetParent(this);
    ResBox->SetCaption("Coupled Resonator Parameters");
    ResBox->SetBounds(0, 0, 250, 150);
    ResBox->SetVisible(false);
    EndSwap = new TCheckBox(this);
    EndSwap->SetName("EndSwap");
    EndSwap->SetParent(ResBox);
    EndSwap->SetCaption("Swap End LC");
    EndSwap->SetBounds(8, 18, 100, 17);
    EndCup = new TCheckBox(this);
    EndCup->SetName("EndCup");
    EndCup->SetParent(ResBox);
    EndCup->SetCaption("End Coupled");
    EndCup->SetBounds(8, 38, 100, 17);
    // The coupling choice in one row, as the design panel shows it: the box then ends below it
    // and leaves the drawing's top rows free.
    ResCup = make_radio_group(this, ResBox, "ResCup", "Coupling", {"C", "L", "M"}, 8, 58, 112, 36);
    ResCup->SetColumns(3);
    TubeType = make_radio_group(this, ResBox, "TubeType", "TubeType",
                                {"Inductor Lead", "Capacitor Lead", "Minimum Parts", "Shunt Outer L"}, 112, 14, 130, 100);
    ResContxt = make_label(this, ResBox, "ResContxt", "Resonator Z");
    ResContxt->SetBounds(112, 116, 70, 14);
    ResCon = new TEdit(this);
    ResCon->SetName("ResCon");
    ResCon->SetParent(ResBox);
    ResCon->SetBounds(112, 130, 80, 17);
    ResCon->SetEnabled(false);
    IndRangetxt = make_label(this, ResBox, "IndRangetxt", "");
    IndRangetxt->SetBounds(8, 130, 100, 14);
    // The resonator-impedance recalculation: beside the coupling choice, shown disabled (no
    // computation takes a new resonator impedance).
    Recalc = make_button(this, ResBox, "Recalc", "Recalc", "Recalculate Resonator at New Impedance");
    Recalc->SetBounds(128, 68, 56, 20);

    Dispr = new TRadioButton(this);
    Dispr->SetName("Dispr");
    Dispr->SetParent(this);
    Dispr->SetCaption("Res");
    Dispr->SetBounds(0, 0, 42, 17);
    Dispq = new TRadioButton(this);
    Dispq->SetName("Dispq");
    Dispq->SetParent(this);
    Dispq->SetCaption("Q");
    Dispq->SetBounds(0, 0, 34, 17);
    Dispq->SetChecked(true);

    build_digits("SigDigtxt", "Significant Digits of the Values", 0, 2, 28, 4);
    build_annotation_box(4, 80, annotation_box_width);
    SensBox = new TGroupBox(this);
    SensBox->SetName("SensBox");
    SensBox->SetParent(this);
    SensBox->SetCaption("Sensitivity");
    SensBox->SetBounds(4, 80, 420, 300);
    SensBox->SetVisible(false);
    build_net_box(false);
    build_host_box();
    build_scroll_bar(500, 880);

    // Controls whose commands have not been built are shown disabled rather than doing nothing.
    // The two equaliser boxes among them: nothing designs the equaliser's parts, and a ticked box
    // would draw a network of zero values that the window's response does not contain.
    for (TControl* c : std::initializer_list<TControl*>{Ltune, Recalc, PartsSel, IndSel, AmpEqu, Tune, Acomp, Acomps})
        c->SetEnabled(false);
    Sensitive->SetVisible(false);
    MCarlo->SetVisible(false);
    Comp->SetVisible(false);
    Exit->SetVisible(false);

    for (TCheckBox* box : {Cross, Reso, Tubular, EndSwap, EndCup, Acomp, Acomps})
        box->OnClick = bind_event(this, &TCirDraw::ViewBoxClick);
    for (TRadioGroup* g : {ResCup, TubeType, CrossBox}) g->OnClick = bind_event(this, &TCirDraw::ViewBoxClick);
    Dispr->OnClick = bind_event(this, &TCirDraw::ViewBoxClick);
    Dispq->OnClick = bind_event(this, &TCirDraw::ViewBoxClick);
    Balance->OnClick = bind_event(this, &TCirDraw::BalanceClick);
    Balance2->OnClick = bind_event(this, &TCirDraw::Balance2Click);
    wire_frame_events(true);
}

TCirDraw::~TCirDraw() = default;

// ---- the records -----------------------------------------------------------------------------

void TCirDraw::build_view(view v) {
    if (records_[v]) return;
    records_[v] = std::make_unique<std::array<circuit, role_count>>();
    std::vector<const all_view_write*> writes;
    for (const auto& entry : all_view_writes_)
        if (entry.second.sequence >= view_writes_from_[v]) writes.push_back(&entry.second);
    std::sort(writes.begin(), writes.end(),
              [](const all_view_write* a, const all_view_write* b) { return a->sequence < b->sequence; });
    for (const all_view_write* w : writes)
        for (int r = 0; r < role_count; ++r) w->write((*records_[v])[r], v, r);
}

circuit& TCirDraw::record(view v, int role) {
    build_view(v);
    return (*records_[v])[std::clamp(role, 0, role_count - 1)];
}

void TCirDraw::write_all_view_records(const std::string& key, std::function<void(circuit&, view, int)> write) {
    const long sequence = ++write_sequence_;
    for (int v = 0; v < view_count; ++v) {
        if (!records_[v]) continue;
        for (int r = 0; r < role_count; ++r) write((*records_[v])[r], static_cast<view>(v), r);
    }
    all_view_writes_[key] = all_view_write{sequence, std::move(write)};
}

bool TCirDraw::holds_record(const circuit* c) const {
    if (c == nullptr) return false;
    if (c == base_.get()) return true;
    for (const auto& records : records_)
        if (records)
            for (const circuit& r : *records)
                if (&r == c) return true;
    return false;
}

void TCirDraw::copy_view_records(view v, const std::array<const circuit*, role_count>& source) {
    const bool any = std::any_of(source.begin(), source.end(), [](const circuit* c) { return c != nullptr; });
    if (!any) {
        // Six cleared records that carry none of the earlier settings: build them late.
        records_[v].reset();
        view_writes_from_[v] = write_sequence_ + 1;
        return;
    }
    build_view(v);
    for (int r = 0; r < role_count; ++r) {
        if (source[r] != nullptr)
            (*records_[v])[r] = *source[r];
        else
            (*records_[v])[r] = circuit{};
    }
}

// ---- the view selection ----------------------------------------------------------------------

rules::view_choice TCirDraw::CurrentView() const {
    rules::view_controls c;
    c.cross = is_checked_and_visible(Cross);
    c.resonators = is_checked_and_visible(Reso);
    c.end_swap = is_checked_and_visible(EndSwap);
    c.end_coupled = is_checked_and_visible(EndCup);
    c.coupling = ResCup->ItemIndex();
    c.tubular = is_checked_and_visible(Tubular);
    c.tube_item = TubeType->ItemIndex();
    c.cross_tube = records_[rules::view_plain] && (*records_[rules::view_plain])[0].lcrosstub != 0;
    c.balance = is_checked_and_visible(Balance);
    c.balance1 = is_checked_and_visible(Balance2);
    return rules::choose_view(c);
}

circuit& TCirDraw::WorkingViewRecord() {
    const rules::view_choice choice = CurrentView();
    return record(choice.v, 2 * choice.f);
}

circuit& TCirDraw::OriginalViewRecord() {
    const rules::view_choice choice = CurrentView();
    return record(choice.v, 2 * choice.f + 1);
}

void TCirDraw::SelectCircuitView() {
    Working = &WorkingViewRecord();
    Original = &OriginalViewRecord();
    Working->number_parts();
    Original->number_parts();
}

void TCirDraw::clear_selection_flags() { end_selection(Selection); }

// ---- set-up, show and close ------------------------------------------------------------------

void TCirDraw::FormCreate(TObject*) {
    if (creating_result_window || range_regraph) return;
    // The numbers come from the commands and the design-file reader; they index nine-entry
    // tables.
    if (!lumped_window_slot_ok(new_window_number) || !lumped_window_slot_ok(source_circuit_slot)) {
        show_notice("Lumped Window Not Set Up",
                    "Window " + std::to_string(new_window_number) + " or circuit slot " +
                        std::to_string(source_circuit_slot) + " is outside 0 to 8");
        return;
    }
    set_up();
}

void TCirDraw::set_up() {
    byte_guard creating(Creating, std::uint8_t{1});
    PanelMirroring = 0;
    Printing = 0;
    byte_guard busy(drawbusy, std::uint8_t{1});

    WindowNumber = new_window_number;
    const int n = WindowNumber;
    const int slot = source_circuit_slot;
    SourceSlot = slot;
    Working = nullptr;
    Original = nullptr;
    ViewInit = cir_tf_init[n];
    // A free-standing window stays above a maximised main window; an embedded one is its child.
    if (Main != nullptr && Main->WindowState() == wsMaximized && !embedded_windows) SetFormStyle(fsStayOnTop);
    SelectCircuitView();
    PagePlacement = {-10000, -10000, -10000, -10000};
    Exported = 0;
    Sensitive->SetVisible(false);
    MCarlo->SetVisible(false);

    const bool entry_suppressed = controls_updating != 0;
    if (!entry_suppressed && n >= 1 && n <= 8) {
        base_record() = cir_bas[slot];
        copy_view_records(rules::view_plain, {&cir[slot], &cir_def[slot], &cirb[slot], &cir_defb[slot], &cir2b[slot],
                                              &cir_def2b[slot]});
        base_record().number_parts();
        for (int r = 0; r < role_count; ++r) record(rules::view_plain, r).number_parts();
        // The coupled-resonator views from the variant tables of the slot. A view whose six
        // source records hold no circuit (no elements, not valid) is left unbuilt until it is
        // used, and then starts cleared.
        static const circuit cleared;
        for (const variant_view& vv : variant_views) {
            std::array<const circuit*, role_count> source{};
            bool any = false;
            for (int r = 0; r < role_count; ++r) {
                const circuit& c = design_objects().variant_tables[vv.variant][r][slot];
                if (c.nele > 0 || c.val) {
                    source[r] = &c;
                    any = true;
                }
            }
            if (any) {
                for (int r = 0; r < role_count; ++r)
                    if (source[r] == nullptr) source[r] = &cleared;
            }
            copy_view_records(vv.v, source);
        }
    }

    std::optional<byte_guard<std::uint8_t>> updating;
    updating.emplace(controls_updating, std::uint8_t{1});
    circuit& plain = record(rules::view_plain, 0);
    balance_refresh_hold = 1;
    const cir_init& options = lcirinit[n];
    if (!entry_suppressed) {
        Balance->SetChecked(options.balcheck != 0);
        Balance2->SetChecked(options.bal2check != 0);
    }
    SelectCircuitView();
    {
        byte_guard running(layout_updating, std::uint8_t{0});
        if (!entry_suppressed) {
            const int tube_width = TubeType->Left() + TubeType->Width() + 2;
            if (Reso->Visible()) {
                // A reopened design shows the coupled-resonator view it was saved with.
                ResCup->SetItemIndex(std::clamp(FromDesignFile ? plain.rescupitem : options.rescupitem, 0, 2));
                if (FromDesignFile) {
                    Reso->SetChecked(plain.rescheck != 0);
                    EndCup->SetChecked(plain.endcheck != 0);
                    EndSwap->SetChecked(plain.swpcheck != 0);
                }
                balance_refresh_hold = 0;
                ResCupClick(nullptr);
                ResBox->SetWidth(tube_width);
            }
            if (Tubular->Visible()) {
                if (n != 0) TubeType->SetItemIndex(std::clamp(options.tubeitem, 0, TubeType->Items()->Count() - 1));
                balance_refresh_hold = 0;
                TubeTypeClick(nullptr);
                ResBox->SetWidth(tube_width);
            }
            if (Cross->Visible()) {
                if (n != 0) CrossBox->SetItemIndex(std::clamp(options.crossview - 1, 0, 2));
                balance_refresh_hold = 0;
                CrossBoxClick(nullptr);
            }
            const int narrow = TubeType->Left() + TubeType->Width() * 11 / 24;
            if (plain.lcapgnd && plain.CapGnd > 0) {
                ResContxt->SetCaption("Capacitance");
                ResCon->SetText(format_value(plain.CapGnd, 4, true, "F"));
                ResBox->SetWidth(narrow);
            } else if (plain.lzig && plain.lequalind && plain.param.norder % 2 != 0) {
                const circuit& def = record(rules::view_plain, 1);
                const long double l = def.typ[2] == circuit::compound ? def.tl[2] : def.tl[3];
                ResContxt->SetCaption("Inductor");
                ResCon->SetText(format_value(l, 4, true, "H"));
                ResBox->SetWidth(narrow);
                if (def.cLmin > def.cLmax)
                    IndRangetxt->SetCaption("Range: None");
                else
                    IndRangetxt->SetCaption("Range: " + format_value(def.cLmin, 4, true, "H") + " to " +
                                            format_value(def.cLmax, 4, true, "H"));
            }
        }
    }
    balance_refresh_hold = 0;

    Frequency->SetVisible(!plain.lzmode);
    Time->SetVisible(!plain.lzmode);
    Impedance->SetVisible(true);
    Zout->SetVisible(true);
    Sparam->SetVisible(sparam_shows(Impedance, *Working));

    if (FromDesignFile) {
        // The annotation and the loss display the file's circuits carry, shown and kept.
        Annote1->SetText(std::string(plain.Annote1, strnlen(plain.Annote1, sizeof plain.Annote1)));
        Annote2->SetText(std::string(plain.Annote2, strnlen(plain.Annote2, sizeof plain.Annote2)));
        OKannoteClick(nullptr);
        Dispr->SetChecked(plain.dispres != 0);
        Dispq->SetChecked(plain.dispres == 0);
    } else if (Visible()) {
        OKannoteClick(nullptr);
    } else {
        write_all_view_records("annotation", [](circuit& c, view, int) {
            c.Annote1[0] = '\0';
            c.Annote2[0] = '\0';
        });
    }
    Zoom->SetChecked(options.zoom != 0);
    SigDig->SetText(std::to_string(options.sigdig));
    // The edit's change handler gives the digits to every view's circuits, but it does not run
    // when a refill leaves the text as it was: the new circuits take them here as well.
    write_all_view_records("digits", [digits = options.sigdig](circuit& c, view, int) {
        c.param.sigdig = digits;
        c.sigdig = digits;
    });
    plain.param.sigdig = options.sigdig;
    Frozen = 0;
    SelectCircuitView();
    updating.reset();

    Comp->SetVisible(false);
    ExportFil->Items()->Clear();
    for (const char* item : {"Export", "----------", "Tavik Setup", "Tavik Direct", "Import Tuned", "----------",
                             "Touchstone Z", "Touchstone Y", "Touchstone S"})
        ExportFil->Items()->Add(item);
    // A new result starts at "Export", without the information box of an export tried on the
    // result before (it stood over the new result's header).
    ExportFil->SetItemIndex(0);
    TavikBox->SetVisible(false);
    Exported = 0;
    const bool no_panel = !AnnoteBox->Visible() && !NetBox->Visible() && !SensBox->Visible();
    ExportFil->SetVisible(no_panel);
    Tavikdirect->SetVisible(Main != nullptr && Main->host_link_mode && no_panel);

    LastWindowState = wsNormal;
    Creating = 0;
    FormResize(nullptr);
}

void TCirDraw::on_show() {
    ResCon->SetHeight(standard_height() - 1);
    PartsSel->SetVisible(true);
    IndSel->SetVisible(true);
}

void TCirDraw::on_shown() {
    SelectCircuitView();
    if (ResBox->Visible()) {
        if (is_checked_and_visible(Tubular))
            ResBox->SetCaption("Tubular Parameters");
        else if (is_checked_and_visible(Reso))
            ResBox->SetCaption("Coupled Resonator Parameters");
        else if (record(rules::view_plain, 0).lzig)
            ResBox->SetCaption("Set ZigZag Inductor Value");
    }
}

void TCirDraw::on_close() { lhavecir = 0; }

// ---- paint and layout ------------------------------------------------------------------------

void TCirDraw::paint_window() {
    SelectCircuitView();
    circuit& working = *Working;
    circuit& original = *Original;
    const param& d = working.param;

    const bool no_panel = !AnnoteBox->Visible() && !NetBox->Visible() && !SensBox->Visible();
    ExportFil->SetVisible(no_panel);
    Sfil->SetVisible(rules::fs_available(working, fs_cache));
    Exit->SetVisible(false);
    Zout->SetVisible(Impedance->Visible());
    Sparam->SetVisible(sparam_shows(Impedance, working));

    int w = 0, h = 0;
    lay_out_button_grid({{Print, NetList, Freeze, Frequency, Sparam},
                         {Copy, MCarlo, ResDef1, Time, Impedance},
                         {Annote, Sensitive, Ltune, Sfil, Zout}},
                        w, h);
    set_tab_order({Print, Copy, Annote, NetList, MCarlo, Sensitive, Freeze, ResDef1, Ltune, Frequency, Time, Sfil, Sparam,
                   Impedance, Zout});
    for (auto [button, resistance] : {std::pair<TButton*, double>{Reflect, d.prl}, {Roout, d.prg}})
        place_at_sparam(button, resistance == 0 && !Sparam->Visible(), w, h);

    place_export_controls(w);
    Tavikdirect->SetVisible(Main != nullptr && Main->host_link_mode && no_panel);
    Tune->SetLeft(Ltune->Left());
    NetBox->SetColor(box_colour());
    AnnoteBox->SetColor(box_colour());

    const rules::tune_marks marks = rules::find_tune_marks(working);
    Ltune->SetCaption(rules::tune_caption(marks));
    Ltune->SetVisible(marks.capacitor || marks.inductor);

    ResDef1->SetVisible(working.altcir != 0);
    Dispr->SetVisible(working.lares != 0);
    Dispq->SetVisible(working.lares != 0);
    Acomp->SetVisible(working.lares && d.npass == 0 && working.rg != 0 && d.itype != 9);
    Acomps->SetVisible(Acomp->Visible());
    AmpEqu->SetVisible(Acomp->Visible());
    for (circuit* c : {&working, &original}) {
        c->ampcomp.lacomp = is_checked_and_visible(Acomp) && working.lares;
        c->ampcomp.lacomps = is_checked_and_visible(Acomps) && working.lares;
    }

    PartsSel->SetLeft(right_of(Zoom) - PartsSel->Width());
    IndSel->SetLeft(PartsSel->Left());
    Acomp->SetLeft(AmpEqu->Left() + 5);
    Acomps->SetLeft(Acomp->Left());
    show_view_choices();
    int q_top = std::max(PartsSel->Top(), IndSel->Top()) + PartsSel->Height();
    if (ResBox->Visible())
        q_top = bottom_of(ResBox);
    else if (CrossBox->Visible())
        q_top = bottom_of(CrossBox);
    Dispq->SetTop(q_top);
    Dispr->SetTop(q_top);

    if (rules::has_second_balanced_form(working, original)) {
        Balance2->SetVisible(Balance->Visible());
        Balance->SetCaption("Balance 2");
    } else {
        Balance2->SetVisible(false);
        Balance->SetCaption("Balance");
    }
    place_check_row();
    if (Reso->Visible()) {
        const int limit = Balance2->Visible() ? Balance2->Left() : Balance->Left();
        const int text = Main != nullptr ? Main->Canvas()->TextWidth("Coupled Resonators") : 100;
        const int wide = text + Reso->Height() + 4;
        const TControl* edge = ResDef1->Visible() ? static_cast<TControl*>(ResDef1) : Exit;
        const bool both = Balance->Visible() && Balance2->Visible();
        Reso->SetCaption(rules::short_resonator_caption(right_of(edge), limit, wide, both) ? "Resonators"
                                                                                            : "Coupled Resonators");
        const int caption = Main != nullptr ? Main->Canvas()->TextWidth(Reso->Caption()) : 100;
        Reso->SetWidth(caption + Reso->Height() + 4);
        place_check_row();
    }

    SelectCircuitView();
    ResCon->SetHeight(standard_height() - 1);
    for (circuit* c : {Working, Original}) {
        c->param.Stype = 2;
        c->dispres = Dispr->Checked() ? 1 : 0;
    }
    Working->param.sigdig = rules::clamp_digits(digits_text_value(SigDig));
    Working->param.zoom = Zoom->Checked() ? 1 : 0;
    ResBox->SetColor(clWindow);
    CrossBox->SetColor(ResBox->Color());
    set_canvas_colours();
    ApplyHints(hints_enabled != 0);

    if (PanelMirroring) return;
    // The title and the summary start below the third row of buttons.
    formula_env().strip_height = circuit_windows::title_strip_height(Annote);
    if (draw_refused_resonator_view()) return;
    {
        // The painter tests the same guard byte: it is given back for the drawing. The design
        // panel's view window draws into the panel's lumped view.
        byte_guard free(drawbusy, std::uint8_t{0});
        TImage* const box = calvera::ui::panel_paint_box(this);
        byte_guard<TImage*> target(formula_env().panel_image, box);
        TScrollBar* const bar = box != nullptr ? calvera::ui::panel_scroll_bar(this) : nullptr;
        byte_guard<std::vector<std::string>> notes(formula_env().summary_notes, resonator_edge_notes());
        draw_lumped_circuit(*Working, *Original, this, bar != nullptr ? bar : ScrollBar, false, false, nullptr);
        if (box != nullptr) box->Invalidate();
    }
    Original->fsiz = Working->fsiz;
    base_record().fsiz = Working->fsiz;
}

// The parameter box of the chosen view: the coupled-resonator view shows its end options, its
// coupling and "Recalc" (disabled: no computation takes a new resonator impedance, so the
// impedance edit is left out of this box), the tubular view its tube types.
void TCirDraw::show_view_choices() {
    const bool resonators = is_checked_and_visible(Reso);
    const bool tubes = !resonators && is_checked_and_visible(Tubular);
    if (!resonators && !tubes) {
        ResBox->SetVisible(false);
        return;
    }
    for (TControl* c : std::initializer_list<TControl*>{EndSwap, EndCup, ResCup, Recalc}) c->SetVisible(resonators);
    // The impedance entry and the inductor range belong to the other views: the range label
    // stood over the lower edge of the coupling choice.
    for (TControl* c : std::initializer_list<TControl*>{ResContxt, ResCon, IndRangetxt}) c->SetVisible(!resonators);
    TubeType->SetVisible(tubes);
    ResBox->SetCaption(resonators ? "Coupled Resonator Parameters" : "Tubular Parameters");
    // The coupled-resonator box as wide as its caption, its end options or "Recalc".
    const int caption = Main != nullptr ? Main->Canvas()->TextWidth(ResBox->Caption()) + 20 : 0;
    const int width = resonators ? std::max({right_of(EndSwap) + 8, right_of(Recalc) + 8, caption})
                                 : TubeType->Left() + TubeType->Width() + 2;
    if (ResBox->Width() != width) {
        ResBox->SetWidth(width);
        ResBox->SetLeft(ClientWidth() - width - 5);
    }
    // As tall as what it shows: the coupling row, or the tube types over the impedance entry.
    ResBox->SetHeight(resonators ? bottom_of(ResCup) + 6 : bottom_of(ResCon) + 3);
    ResBox->SetVisible(true);
}

// The check-box row: "Balance" left of the digits, "Balance 1" left of it, then the
// resonator, tubular and cross boxes left of those.
void TCirDraw::place_check_row() {
    Balance->SetLeft(SigDig->Left() - Balance->Width() - 2);
    if (Balance2->Visible()) Balance2->SetLeft(Balance->Left() - Balance2->Width() - 2);
    const int limit = Balance2->Visible() ? Balance2->Left() : Balance->Left();
    int r = limit - Reso->Width();
    int t = r;
    if (AmpEqu->Visible()) {
        for (TControl* c : std::initializer_list<TControl*>{Reso, Balance, Balance2}) c->SetTop(-3);
        t = AmpEqu->Left() - Tubular->Width() - 2;
        r = std::min(r, t);
    } else {
        for (TControl* c : std::initializer_list<TControl*>{Reso, Balance, Balance2}) c->SetTop(0);
        t = Balance2->Visible() ? Balance2->Left() : r;
    }
    Reso->SetLeft(r);
    Tubular->SetLeft(t);
    Cross->SetLeft(Reso->Visible() ? Reso->Left() - Cross->Width() : Reso->Left());
    Cross->SetTop(Reso->Top());
}

void TCirDraw::FormResize(TObject*) {
    if (controls_updating || Creating) return;
    guarded_handler(failure_point(fail_resize), [&] { resize_window(); });
    Repaint();
}

void TCirDraw::resize_window() {
    clear_selection_flags();
    const int cw = ClientWidth();
    SigDigtxt->SetCaption("Digs");
    place_digits_row(3, 6, 0);
    ScrollBar->SetPosition(0);
    const int h = standard_height();
    ResBox->SetLeft(cw - ResBox->Width() - 5);
    ResBox->SetTop(2 * h + 25);
    CrossBox->SetLeft(cw - CrossBox->Width() - 5);
    CrossBox->SetTop(ResBox->Top());
    ShMutual->SetTop(CrossBox->Top() + 13);
    ShMutual->SetLeft(CrossBox->Left() + 64);
    ShMutualtxt->SetTop(ShMutual->Top() + 13);
    ShMutualtxt->SetLeft(ShMutual->Left());
    place_display_choice();
    PartsSel->SetTop(h + 2);
    IndSel->SetTop(2 * h + 2);
    PartsSel->SetLeft(right_of(Zoom) - PartsSel->Width());
    IndSel->SetLeft(PartsSel->Left());
    AmpEqu->SetLeft(PartsSel->Left() - AmpEqu->Width() - 2);
    AmpEqu->SetTop(PartsSel->Top());
    Acomp->SetLeft(AmpEqu->Left() + 5);
    Acomps->SetLeft(Acomp->Left());
    Acomp->SetTop(bottom_of(AmpEqu) + 2);
    Acomps->SetTop(bottom_of(Acomp));
    AmpEqu->SetVisible(Acomp->Visible());
    place_check_row();
    const int q_top =
        ResBox->Visible() ? bottom_of(ResBox) : std::max(PartsSel->Top(), IndSel->Top()) + PartsSel->Height();
    Dispq->SetTop(q_top);
    Dispr->SetTop(q_top);
    lay_out_net_box();
    finish_resize();
}

void TCirDraw::on_activate() {
    ResCon->SetHeight(standard_height() - 1);
    if (!Frozen) return;
    for (TFreqGraf* g : {FreqGraph.get(), RefInGraph.get(), ZinGraph.get()})
        if (g != nullptr) {
            g->current().val = 0;
            g->base().val = 0;
        }
    if (TTimeGraf* t = TimeGraph.get()) {
        t->current().val = 0;
        t->base().val = 0;
    }
}

// ---- Fit, digits, Restore, the view boxes ----------------------------------------------------

void TCirDraw::ZoomClick(TObject*) {
    const std::uint8_t f = is_checked_and_visible(Zoom) ? 1 : 0;
    lcirinit[WindowNumber].zoom = f;
    write_all_view_records("zoom", [f](circuit& c, view, int) {
        c.param.zoom = f;
        c.zoom = f;
    });
    SelectCircuitView();
    clear_selection_flags();
    ScrollBar->SetPosition(0);
    Repaint();
}

// The reason a chosen coupled-resonator view holds no circuit: the refusal of its form, or
// none when the view holds one (or is not a coupled-resonator view).
resonator_refusal TCirDraw::refused_resonator_form() {
    if (!is_checked_and_visible(Reso) || (Working->val && Working->nele > 0)) return {};
    const rules::view v = CurrentView().v;
    for (const variant_view& vv : variant_views)
        if (vv.v == v) {
            resonator_refusal why = coupled_resonator_refusal(vv.variant, SourceSlot);
            if (why.title.empty()) why = {"No Coupled Resonator Circuit", "The Synthesis Built None for This Form"};
            return why;
        }
    return {};
}

// The lines under the summary: what a reopened ladder has at the pass-band edge, and where the
// chosen coupled-resonator form puts the edges.
std::vector<std::string> TCirDraw::resonator_edge_notes() {
    std::vector<std::string> notes = reopened_ladder_notes();
    const std::vector<std::string> form = form_edge_notes();
    notes.insert(notes.end(), form.begin(), form.end());
    return notes;
}

// A reopened ladder whose level at the pass-band edge is not the design's says what it has,
// while the window shows it as read.
std::vector<std::string> TCirDraw::reopened_ladder_notes() {
    if (Working == nullptr) return {};
    std::string line = circuit_windows::reopened_edge_line(SourceSlot, *Working);
    if (line.empty()) return {};
    return {std::move(line)};
}

// Where the chosen coupled-resonator form puts the design's pass-band edges (a narrow-band form
// moves them); only while the view shows the form as the synthesis delivered it (its restore
// copy): an edited form is not the one measured.
std::vector<std::string> TCirDraw::form_edge_notes() {
    if (!is_checked_and_visible(Reso) || Working == nullptr || Original == nullptr || !Working->val ||
        Working->nele < 1 || !circuit_windows::same_elements(*Working, *Original))
        return {};
    const rules::view v = CurrentView().v;
    for (const variant_view& vv : variant_views)
        if (vv.v == v) return resonator_edge_statement(coupled_resonator_edges(vv.variant, SourceSlot));
    return {};
}

// An empty coupled-resonator view draws its reason where the schematic would stand, not an
// empty ladder under a cleared title.
bool TCirDraw::draw_refused_resonator_view() {
    const resonator_refusal why = refused_resonator_form();
    if (why.title.empty()) return false;
    TImage* const box = calvera::ui::panel_paint_box(this);
    TCanvas& canvas = box != nullptr ? *box->Canvas() : *Canvas();
    const int top = formula_env().strip_height;
    canvas.Brush()->SetColor(clWindow);
    canvas.FillRect(TRect{0, top, ClientWidth(), ClientHeight()});
    canvas.Font()->SetColor(clWindowText);
    canvas.Font()->SetSize(10);
    const int line = canvas.TextHeight("Ag") + 4;
    // Below the parameter box, which stands over the right of the drawing.
    const int y = std::max(top + 3 * line, ResBox->Visible() ? bottom_of(ResBox) + line : 0);
    canvas.TextOut(20, y, why.title);
    canvas.TextOut(20, y + line, why.line);
    if (box != nullptr) box->Invalidate();
    return true;
}

// A coupled-resonator view chosen whose form the synthesis refused (it missed the design): the
// window shows no circuit there, and says why.
void TCirDraw::explain_refused_resonator_form() {
    SelectCircuitView();
    const resonator_refusal why = refused_resonator_form();
    if (!why.title.empty()) show_notice(why.title, why.line);
}

void TCirDraw::SigDigChange(TObject*) {
    const long asked = digits_text_value(SigDig);
    if (asked > 20) SigDig->SetText("20");
    const int digits = rules::clamp_digits(asked);
    lcirinit[WindowNumber].sigdig = digits;
    write_all_view_records("digits", [digits](circuit& c, view, int) {
        c.param.sigdig = digits;
        c.sigdig = digits;
    });
    SelectCircuitView();
    if (filling_result_windows) return;
    clear_selection_flags();
    refill_open_netlist();
    if (!Working->changefreq[51]) Repaint();
}

void TCirDraw::ResDef1Click(TObject*) {
    if (layout_updating) return;
    guarded_handler(failure_point(fail_restore), [&] {
        if (Working == nullptr || Original == nullptr) SelectCircuitView();
        ResDef1->SetVisible(false);
        *Working = *Original;
        Working->defdat = 0;
        {
            byte_guard updating(controls_updating, std::uint8_t{1});
            PartsSel->SetItemIndex(0);
            PartsSelChange(nullptr);
            IndSel->SetItemIndex(0);
            IndSelChange(nullptr);
        }
        RefreshViews(0);
        Repaint();
    });
}

// A view box, a coupling or tube choice or the Res/Q choice changed: the paint chooses the
// records again, and an open netlist panel is written for them. The "Balance" boxes are remembered for the window's number.
void TCirDraw::ViewBoxClick(TObject* sender) {
    if (controls_updating) return;
    if (sender == Balance) lcirinit[WindowNumber].balcheck = Balance->Checked() ? 1 : 0;
    if (sender == Balance2) lcirinit[WindowNumber].bal2check = Balance2->Checked() ? 1 : 0;
    clear_selection_flags();
    ScrollBar->SetPosition(0);
    Repaint();
    explain_refused_resonator_form();
    // An open netlist panel follows the view: it lists the circuit the window now draws, not
    // the one chosen before.
    if (!filling_result_windows) refill_open_netlist();
}

// ---- the netlist panel and the annotation box -------------------------------------------------

std::vector<std::string> TCirDraw::netlist_lines() {
    if (Working == nullptr) SelectCircuitView();
    Working->param.sigdig = record(rules::view_plain, 0).param.sigdig;
    return lumped_netlist_lines(*Working);
}

void TCirDraw::lay_out_net_box() {
    layout_net_box(NetBox, DataNet, PrintNet, CopyNet, SaveNet, CloseNet, ClientHeight(), ClientWidth());
}

std::pair<std::string, std::string> TCirDraw::annotation_lines() {
    if (Working == nullptr) SelectCircuitView();
    return {record_text(Working->Annote1), record_text(Working->Annote2)};
}

void TCirDraw::store_annotation() {
    // Both lines cut to the 149 bytes the records hold, at a character boundary; the rest of the
    // field stays zero, so that no stale byte reaches the records.
    char line1[sizeof(circuit::Annote1)]{};
    char line2[sizeof(circuit::Annote2)]{};
    copy_edit_text(line1, Annote1);
    copy_edit_text(line2, Annote2);
    auto store = [&](circuit& c) {
        std::memcpy(c.Annote1, line1, sizeof line1);
        std::memcpy(c.Annote2, line2, sizeof line2);
    };
    for (int role = 0; role < role_count; ++role) store(record(rules::view_plain, role));
    // The coupled-resonator views' working records (plain, balanced, "Balance 1"); their
    // originals, the tubular views and the base record keep their lines.
    for (const variant_view& vv : variant_views)
        for (int role : {0, 2, 4}) store(record(vv.v, role));
    static_assert(sizeof(data::note1) == sizeof(circuit::Annote1) && sizeof(data::note2) == sizeof(circuit::Annote2));
    annotate_responses(line1, line2);
}

// ---- Balance and Balance 1 -------------------------------------------------------------------

void TCirDraw::BalanceClick(TObject*) { balance_click(Balance, false); }
void TCirDraw::Balance2Click(TObject*) { balance_click(Balance2, true); }

void TCirDraw::balance_click(TCheckBox* clicked, bool second) {
    if (controls_updating) return;
    {
        byte_guard updating(controls_updating, std::uint8_t{1});
        TCheckBox* other = clicked == Balance ? Balance2 : Balance;
        if (clicked->Checked()) other->SetChecked(false);
    }
    SelectCircuitView();
    const std::uint8_t b1 = is_checked_and_visible(Balance) ? 1 : 0;
    const std::uint8_t b2 = is_checked_and_visible(Balance2) ? 1 : 0;
    lcirinit[WindowNumber].balcheck = b1;
    lcirinit[WindowNumber].bal2check = b2;
    write_all_view_records("balance", [b1, b2](circuit& c, view, int) {
        c.balcheck = b1;
        c.bal2check = b2;
    });
    if (second) {
        // The window number's options keep the boxes' own states, visible or not.
        lcirinit[WindowNumber].balcheck = Balance->Checked() ? 1 : 0;
        lcirinit[WindowNumber].bal2check = Balance2->Checked() ? 1 : 0;
    }
    clear_selection_flags();
    ScrollBar->SetPosition(0);
    SelectCircuitView();
    RefreshViews(0);
    Repaint();
}

// ---- Freeze ----------------------------------------------------------------------------------

void TCirDraw::copy_records_from(const TCirDraw& source) {
    *base_ = *source.base_;
    for (int v = 0; v < view_count; ++v)
        records_[v] = source.records_[v] ? std::make_unique<std::array<circuit, role_count>>(*source.records_[v])
                                         : nullptr;
    all_view_writes_ = source.all_view_writes_;
    write_sequence_ = source.write_sequence_;
    view_writes_from_ = source.view_writes_from_;
    Working = nullptr;
    Original = nullptr;
}

TCirFrame* TCirDraw::frozen_slot() { return take_frozen_slot(Main->FrozenCirDraw, Main); }

void TCirDraw::copy_into_frozen(TCirFrame& copy) {
    auto& f = static_cast<TCirDraw&>(copy);
    f.copy_records_from(*this);
    f.Balance->SetVisible(Balance->Visible());
    f.SigDig->SetText(SigDig->Text());
    f.Zoom->SetChecked(Zoom->Checked());
    f.Dispq->SetChecked(Dispq->Checked());
    f.Dispr->SetChecked(Dispr->Checked());
    f.Balance->SetChecked(Balance->Checked());
    f.Balance2->SetVisible(Balance2->Visible());
    f.Balance2->SetChecked(Balance2->Checked());
    for (auto [to, from] : {std::pair<TCheckBox*, TCheckBox*>{f.Reso, Reso}, {f.Tubular, Tubular}, {f.Cross, Cross}}) {
        to->SetVisible(from->Visible());
        to->SetChecked(from->Checked());
    }
    f.ResCon->SetText(ResCon->Text());
    for (auto [to, from] : {std::pair<TCheckBox*, TCheckBox*>{f.EndCup, EndCup}, {f.EndSwap, EndSwap}}) {
        to->SetChecked(from->Checked());
        to->SetVisible(from->Visible());
    }
    f.ResCup->Items()->Clear();
    for (int i = 0; i < ResCup->Items()->Count(); ++i) f.ResCup->Items()->Add(ResCup->Items()->Strings(i));
    f.ResCup->SetItemIndex(ResCup->ItemIndex());
    f.Acomp->SetChecked(Acomp->Checked());
    f.Acomps->SetChecked(Acomps->Checked());
    // A list without items shows its text only: the text is what the copy takes then.
    for (auto [to, from] : {std::pair<TComboBox*, TComboBox*>{f.AmpEqu, AmpEqu}, {f.PartsSel, PartsSel},
                            {f.IndSel, IndSel}}) {
        if (from->ItemIndex() >= 0)
            to->SetItemIndex(from->ItemIndex());
        else
            to->SetText(from->Text());
    }
    f.CrossBox->SetVisible(Cross->Visible());
    if (Cross->Visible()) f.CrossBox->SetItemIndex(CrossBox->ItemIndex());
    f.ShMutual->SetVisible(ShMutual->Visible());
    f.ShMutual->SetChecked(ShMutual->Checked());
    f.ExportFil->SetVisible(ExportFil->Visible());
    f.ViewInit = ViewInit;
    f.ViewInit.val = 0;
}

// ---- the Export list -------------------------------------------------------------------------

bool TCirDraw::export_to_host(int code) {
    if (code == 12) {
        import_tuned();
        return false;
    }
    if (code == 2)
        calvera::ui::open_lumped_export_page(*this);
    else
        calvera::ui::overwrite_lumped_directly(*this);
    return true;
}

void TCirDraw::import_tuned() {
    if (!Exported) {
        show_notice("NOTICE!", "Need to Export Filter to Tavik, and Tune or Optimize the Filter First");
        return;
    }
    if (!calvera::host::import_tuned_of_last_lumped_export(*Working)) {
        show_notice("NOTICE!", "Unable to Retrieve Tuned Variables");
        return;
    }
    // Restore brings the tuned values back from now on.
    *Original = *Working;
    Original->defdat = 1;
    lhavecir = 0;  // the shown lumped results are no longer the synthesised ones
    Repaint();
    RefreshViews(0);
}

void TCirDraw::append_to_host() {
    SelectCircuitView();
    calvera::ui::append_lumped_directly(*this);
}

// ---- refresh after a change ------------------------------------------------------------------

void TCirDraw::InvalidateResponses(int flag) {
    MarkResponsesStale(flag);
    ViewInit.val = 0;
}

void TCirDraw::RefreshViews(int flag) {
    InvalidateResponses(flag);
    Repaint();
    if (NetBox->Visible()) {
        byte_guard refill(refill_netlists, std::uint8_t{1});
        NetListClick(nullptr);
    }
    // The response windows' buttons re-run their windows without bringing them forward.
    RerunResponses();
}

bool TCirDraw::response_source(circuit_response_source& s) {
    SelectCircuitView();
    if (Working == nullptr || Working->nele < 1) return false;
    const circuit& w = *Working;
    const bool vsg = vsg_analysis != 0;
    s.working = lumped_port_analysis(w);
    s.options = lumped_port_options(w, vsg);
    // The base trace: the view's circuit as synthesised (its restore record), with ideal parts.
    auto base = std::make_shared<circuit>(Original != nullptr ? *Original : w);
    base->nores = 1;
    s.base = [base](long double x) { return lumped_port_analysis(*base)(x); };
    s.base_options = lumped_port_options(*base, vsg);
    s.shown = w.param;
    s.losses = fixed_resistance_statement(w, lhz != 0);
    const port_options o = s.options, bo = s.base_options;
    s.time = [&w, o](data& r) { return fill_lumped_time_response(r, w, o); };
    s.base_time = [base, bo](data& r) { return fill_lumped_time_response(r, *base, bo); };
    s.function = [&w, o] { return lumped_transfer_function(w, o); };
    return true;
}

data_init* TCirDraw::response_options(response which) {
    // The option tables of the lumped windows' response graphs, by window number.
    const int table = which == response::frequency        ? 1
                      : which == response::impedance_in   ? 2
                      : which == response::reflection_in  ? 3
                      : which == response::impedance_out  ? 4
                      : which == response::reflection_out ? 5
                      : which == response::s_parameters   ? 6
                      : which == response::time           ? 12
                                                          : 0;
    if (table == 0 || !lumped_window_slot_ok(WindowNumber)) return nullptr;
    return &design_objects().graph_table(table)[WindowNumber];
}

// ---- print and copy --------------------------------------------------------------------------

void TCirDraw::print_circuit(TPrinter& printer) {
    formula_env().strip_height = standard_height();
    byte_guard free(drawbusy, std::uint8_t{0});
    byte_guard<std::vector<std::string>> notes(formula_env().summary_notes, resonator_edge_notes());
    print_lumped_circuit(*Working, *Original, this, ScrollBar, nullptr, printer);
}

void TCirDraw::copy_circuit() {
    formula_env().strip_height = standard_height();
    byte_guard free(drawbusy, std::uint8_t{0});
    byte_guard<std::vector<std::string>> notes(formula_env().summary_notes, resonator_edge_notes());
    draw_lumped_circuit(*Working, *Original, this, ScrollBar, false, true, nullptr);
}

void TCirDraw::ResCupClick(TObject*) {}
void TCirDraw::TubeTypeClick(TObject*) {}
void TCirDraw::CrossBoxClick(TObject*) {}
void TCirDraw::PartsSelChange(TObject*) {}
void TCirDraw::IndSelChange(TObject*) {}
void TCirDraw::FrequencyClick(TObject*) { ShowResponse(response::frequency); }
void TCirDraw::TimeClick(TObject*) { ShowResponse(response::time); }

// ---- opening a window ------------------------------------------------------------------------

TCirDraw* open_lumped_window(int window_number, int source_slot) {
    if (window_number < 1 || window_number > 8 || !lumped_window_slot_ok(source_slot)) {
        show_notice("Lumped Window Not Opened", "Window " + std::to_string(window_number) + " or circuit slot " +
                                                     std::to_string(source_slot) + " is outside 1 to 8");
        return nullptr;
    }
    if (Main == nullptr) return nullptr;
    TRef<TCirDraw>& slot = Main->CirDrawWindows[static_cast<std::size_t>(window_number)];
    const bool newly = !slot;
    if (newly) {
        byte_guard building(creating_result_window, std::uint8_t{1});
        slot = CreateForm<TCirDraw>(Main);
    }
    TCirDraw* w = slot.get();
    new_window_number = window_number;
    source_circuit_slot = source_slot;
    // "Balance" offers the balanced form only when the run built one for the variant.
    w->Balance->SetVisible(cirb[source_slot].nele > 0);
    w->FormCreate(w);
    const bool matching = cir[source_slot].lzmode != 0;
    w->SetCaption((matching ? "Lumped Matching Network " : "Lumped Filter ") + std::to_string(window_number));
    if (newly || !w->Visible()) Main->PositionChildWindow(w, true);
    show_result_window(w, false);
    return w;
}
