#include "ui/circuit_windows/active_window.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "active/window_rules.h"
#include "circuit/window_rules.h"
#include "design/design_state.h"
#include "design/main_values.h"
#include "design/mode_flags.h"
#include "design/options_file.h"
#include "design/specification.h"
#include "export/active_netlist.h"
#include "graph/circuit_response.h"
#include "numeric/notice.h"
#include "paint/active_painter.h"
#include "paint/graphics_form.h"
#include "paint/rubber_band.h"
#include "platform/controls_reading.h"
#include "platform/handler_guard.h"
#include "platform/printer.h"
#include "paint/formula_painter.h"
#include "ui/circuit_windows/circuit_window_common.h"
#include "ui/circuit_windows/window_layout.h"
#include "ui/host_export/host_export_link.h"
#include "ui/control_helpers.h"
#include "ui/graphs/circuit_graphs.h"
#include "ui/graphs/graph_window_common.h"
#include "ui/graphs/text_printing.h"
#include "ui/main_window/main_state.h"
#include "ui/main_window/main_window.h"
#include "ui/permanent_forms.h"
#include "ui/main_window/result_windows.h"
#include "ui/vanter/panel_targets.h"

namespace rules = active_window_rules;
using circuit_windows::make_label;
using circuit_windows::standard_height;

namespace {

// Failure points of the window's handlers (plus WindowNumber x 100).
constexpr TCirFrame::failure_points frame_points{
    .paint = 5000, .copy = 5002, .mouse_down = 5006, .mouse_move = 5007, .netlist = 5010, .copy_net = 5092,
    .freeze = 5016, .tavik = 3021, .export_list = 5025};
constexpr int fail_restore = 5001;

// The option block and view record of a window number; null for a number that has none.
act_init* option_block(int window_number) {
    const int k = active_slot_index(window_number);
    return k < 0 ? nullptr : &design_objects().active_blocks[k];
}

long digits_text_value(const TEdit* edit) { return options_int_value(edit->Text()); }

TComboBox* make_parts_combo(TForm* form, const char* name, const char* caption) {
    auto* c = new TComboBox(form);
    c->SetName(name);
    c->SetParent(form);
    c->SetHint("Set Elements to Nearest Standard Part");
    for (const char* item : {caption, "Ideal Parts", "Parts List 1", "Parts List 2", "Parts List 3", "1% Standard",
                             "5% Standard", "10% Standard", "20% Standard"})
        c->Items()->Add(item);
    c->SetItemIndex(0);
    c->SetWidth(90);
    return c;
}

// The netlist panel reaches 25 pixels above the window's bottom with the scroll bar shown, 9
// without; its memo leaves one and a half button heights under it for the four buttons.
void layout_net_box(TGroupBox* box, TMemo* memo, TButton* print, TButton* copy, TButton* save, TButton* close,
                    int client_height, bool bar_shown) {
    box->SetHeight(std::max(0, client_height - box->Top() - (bar_shown ? 25 : 9)));
    memo->SetHeight(std::max(0, box->Height() - memo->Top() - (3 * print->Height()) / 2));
    const int top = memo->Top() + memo->Height() + print->Height() / 4;
    for (TButton* b : {print, copy, save, close}) b->SetTop(top);
}

}  // namespace

TCirAct::TCirAct(TComponent* owner)
    : TCirFrame(owner, frame_points), current_(std::make_unique<Actcir>()), original_(std::make_unique<Actcir>()) {
    SetBounds(0, 0, 720, 460);
    ViewInit = poly2_init{};
    ViewInit.param = param{};
    Selection = ::copy{};

    build_buttons({
        {tool::print, "print", "Print", "Display Circuit Frequency Response"},
        {tool::copy, "Copy", "Copy", "Display Circuit Frequency Response"},
        {tool::annote, "Annotate", "Annote", "Display Spice Net List"},
        {tool::netlist, "NetList", "NetList", "Display Spice Net List"},
        {tool::mcarlo, "Monte", "MCarlo", "Sensitivity Analysis"},
        {tool::sensitive, "Sensitive", "Sens.", "Sensitivity Analysis"},
        {tool::freeze, "Save", "Freeze", "Freeze the Schematic in a New Window"},
        {tool::restore, "ResDef1", "Restore", "Restore to Original Schematic"},
        {tool::frequency, "Frequency", "Freq", "Display Circuit Frequency Response"},
        {tool::time, "Time", "Time", "Display Circuit Time Response"},
        {tool::sfil, "GS", "F(S)", "Display Circuit Transfer Function"},
        {tool::impedance, "Zin", "Z in", "Display Circuit Input Impedance"},
        {tool::exit, "Exit", "Exit", "Exit and Close"},
        {tool::tavik, "Tavikdirect", "Tavik >", "Append Directly to Tavik Using Exisiting Export Setup Entries"},
    });
    ResDef1->SetVisible(false);
    Exit->SetVisible(false);
    Tavikdirect->SetVisible(false);

    build_digits("Label1", "Set Number of Significant Digits", 484, 0, 18, 3);
    SigDig->SetText("4");
    Zoom = make_check(this, "Zoom", "Fit", "Fit to Screen", 36);

    PartsSel = make_parts_combo(this, "PartsSel", "Resis Select");
    CapCompute = make_parts_combo(this, "CapCompute", "Cap Compute");
    CapSelect = make_parts_combo(this, "CapSelect", "Caps Select");
    ResSelecttxt = make_label(this, nullptr, "ResSelecttxt", "Resis Select");
    CapComputetxt = make_label(this, nullptr, "CapComputetxt", "Cap Compute");
    CapsSelecttxt = make_label(this, nullptr, "CapsSelecttxt", "Caps Select");
    for (TControl* c : std::initializer_list<TControl*>{ResSelecttxt, CapComputetxt, CapsSelecttxt}) c->SetVisible(false);

    ExportFil = new TComboBox(this);
    ExportFil->SetName("ExportFil");
    ExportFil->SetParent(this);
    ExportFil->SetHint("Export to Other Software");
    ExportFil->SetBounds(2, 36, 78, 21);

    build_annotation_box(8, 40, 401);
    AnnoteBox->SetColor(clAqua);
    SensBox = new TGroupBox(this);
    SensBox->SetName("SensBox");
    SensBox->SetParent(this);
    SensBox->SetCaption("Sensitivity");
    SensBox->SetBounds(8, 40, 300, 200);
    SensBox->SetColor(clAqua);
    SensBox->SetVisible(false);
    build_net_box(true);
    NetBox->SetCaption("");
    NetBox->SetBounds(8, 40, 216, 329);
    // The panel is narrower than the graph windows' text box it is made from: the memo and the
    // four buttons take its width.
    DataNet->SetWidth(NetBox->Width() - 16);
    for (int i = 0; TButton* b : {PrintNet, CopyNet, SaveNet, CloseNet}) b->SetBounds(8 + 50 * i++, b->Top(), 46, b->Height());

    Dispr = new TRadioButton(this);
    Dispr->SetName("Dispr");
    Dispr->SetParent(this);
    Dispr->SetCaption("Res");
    Dispr->SetVisible(false);
    Dispq = new TRadioButton(this);
    Dispq->SetName("Dispq");
    Dispq->SetParent(this);
    Dispq->SetCaption("Q");
    Dispq->SetChecked(true);
    Dispq->SetVisible(false);

    build_host_box();
    build_scroll_bar(440, 720);
    ScrollBar->SetVisible(false);

    // Controls whose commands are not built are shown disabled rather than doing nothing.
    for (TControl* c : std::initializer_list<TControl*>{PartsSel, CapCompute, CapSelect, Sensitive, Monte})
        c->SetEnabled(false);
    Sensitive->SetVisible(false);
    Monte->SetVisible(false);
    wire_frame_events(false);
}

TCirAct::~TCirAct() = default;

// ---- set-up, show and close ------------------------------------------------------------------

void TCirAct::FormCreate(TObject*) {
    if (creating_result_window || range_regraph) return;
    set_up();
}

void TCirAct::set_up() {
    byte_guard creating(Creating, std::uint8_t{1});
    PanelMirroring = 0;
    Printing = 0;
    byte_guard busy(drawbusy, std::uint8_t{1});

    WindowNumber = active_impl_code;
    Sensitive->SetVisible(false);
    Monte->SetVisible(false);
    GS->SetVisible(WindowNumber != 7);
    const int k = active_slot_index(WindowNumber);
    if (k >= 0) ViewInit = design_objects().act_tf_init[k];
    PagePlacement = {-10000, -10000, -10000, -10000};
    Exit->SetVisible(false);
    if (Main != nullptr && Main->WindowState() == wsMaximized && !embedded_windows) SetFormStyle(fsStayOnTop);

    act_init fallback;
    const act_init& options = option_block(WindowNumber) != nullptr ? *option_block(WindowNumber) : fallback;
    Current().param.zoom = options.zoom;
    Zoom->SetChecked(options.zoom != 0);
    Current().param.sigdig = options.sigdig;

    if (Visible()) {
        OKannoteClick(nullptr);
    } else {
        Annote1->SetText("");
        Annote2->SetText("");
    }
    if (WindowNumber >= 0 && WindowNumber < 9 && Main != nullptr && Main->Oideal != nullptr)
        Current().LAmp = Main->Oideal->Checked() ? 0 : 1;
    Original().LAmp = Current().LAmp;

    ExportFil->Items()->Clear();
    for (const std::string& item : rules::export_items(WindowNumber)) ExportFil->Items()->Add(item);
    ExportFil->SetItemIndex(0);
    ExportFil->SetVisible(true);
    // A new result comes without the information box of an export tried on the result before.
    TavikBox->SetVisible(false);
    SigDig->SetText(std::to_string(Current().param.sigdig));

    LastWindowState = 0;
    Creating = 0;
    FormResize(nullptr);
}

void TCirAct::lay_out_net_box() {
    layout_net_box(NetBox, DataNet, PrintNet, CopyNet, SaveNet, CloseNet, ClientHeight(), ScrollBar->Visible());
}

void TCirAct::on_show() {
    Current().param.Stype = 1;
    Original().param.Stype = 1;
    const bool op_amp = WindowNumber >= 0 && WindowNumber <= 8;
    for (TControl* c : std::initializer_list<TControl*>{PartsSel, CapCompute, CapSelect, ResSelecttxt, CapComputetxt,
                                                        CapsSelecttxt})
        c->SetVisible(op_amp);
    for (TControl* c : std::initializer_list<TControl*>{ResSelecttxt, CapComputetxt, CapsSelecttxt}) c->SetVisible(false);
}

void TCirAct::on_close() {
    if (Main != nullptr) Main->CollectActiveWindows();
    if (act_init* options = option_block(WindowNumber); options != nullptr && !Frozen) {
        options->zoom = Current().param.zoom;
        options->sigdig = Current().param.sigdig;
    }
}

// ---- paint and layout ------------------------------------------------------------------------

void TCirAct::paint_window() {
    Actcir& cur = Current();
    Actcir& org = Original();
    NetBox->SetColor(box_colour());
    AnnoteBox->SetColor(box_colour());
    ResDef1->SetVisible(cur.lM != 0);

    const bool fs = rules::transfer_button_shown(WindowNumber, cur);
    cur.sfilvis = fs ? 1 : 0;
    org.sfilvis = cur.sfilvis;
    GS->SetVisible(fs);
    if (!fs && TFWindow && TFWindow->Visible()) TFWindow->Close();
    rules::mark_changes(cur, org);

    int w = 0, h = 0;
    lay_out_button_grid({{print, NetList, Save, Frequency, Zin},
                         {Copy, Monte, ResDef1, Time, nullptr},
                         {Annotate, Sensitive, nullptr, GS, nullptr}},
                        w, h);
    AnnoteBox->SetTop(box_top());
    set_tab_order({print, Copy, Annotate, NetList, Monte, Sensitive, Save, ResDef1, Frequency, Time, GS, Zin});

    place_export_controls(w);
    const bool no_panel = !AnnoteBox->Visible() && !NetBox->Visible() && !SensBox->Visible();
    Tavikdirect->SetVisible(Main != nullptr && Main->host_link_mode && WindowNumber < 10 && no_panel);
    ExportFil->SetVisible(!NetBox->Visible() && !AnnoteBox->Visible());
    Dispq->SetVisible(false);
    Dispr->SetVisible(false);
    GS->SetCaption(cur.lswitch ? "F(Z)" : "F(S)");
    cur.lshowres = is_checked_and_visible(Dispr) ? 1 : 0;
    org.lshowres = cur.lshowres;

    const int digits = lumped_window_rules::clamp_digits(digits_text_value(SigDig));
    cur.param.sigdig = digits;
    org.param.sigdig = digits;
    cur.param.zoom = Zoom->Checked() ? 1 : 0;
    org.param.zoom = cur.param.zoom;

    set_canvas_colours();
    ApplyHints(hints_enabled != 0);
    // The painter tests the same guard byte: it is given back for the drawing.
    byte_guard free(drawbusy, std::uint8_t{0});
    // The title and the summary start below the third row of buttons.
    formula_env().strip_height = circuit_windows::title_strip_height(Annotate);
    if (PanelMirroring) return;
    // The design panel's view window draws into the panel's active view.
    TImage* const box = calvera::ui::panel_paint_box(this);
    draw_active_circuit(cur, this, drawing_scroll_bar(), false, false, box);
    if (box != nullptr) box->Invalidate();
    // The drawing decides whether the scroll bar shows, which the netlist panel ends above.
    place_net_box();
}

TScrollBar* TCirAct::drawing_scroll_bar() {
    TScrollBar* const bar =
        calvera::ui::panel_paint_box(this) != nullptr ? calvera::ui::panel_scroll_bar(this) : nullptr;
    return bar != nullptr ? bar : ScrollBar;
}

int TCirAct::box_top() const {
    // Below the third row of buttons, which the boxes' design place (40) would cover.
    return std::max(40, circuit_window_layout::bottom_of(Annotate) + 2);
}

void TCirAct::place_net_box() {
    NetBox->SetTop(box_top());
    layout_net_box(NetBox, DataNet, PrintNet, CopyNet, SaveNet, CloseNet, ClientHeight(),
                   drawing_scroll_bar()->Visible());
}

void TCirAct::FormResize(TObject*) {
    if (controls_updating || Creating) return;
    resize_window();
    Repaint();
}

void TCirAct::resize_window() {
    const int cw = ClientWidth();
    // The digits, their label and the Fit box end 5 pixels inside the window, the gaps between
    // them (2 and 5) counted.
    place_digits_row(5, 5, 5);
    SigDig->SetHeight(standard_height() - 1);
    const int h = standard_height();
    int top = h + 2;
    for (TComboBox* c : {PartsSel, CapCompute, CapSelect}) {
        c->SetLeft(cw - c->Width() - 5);
        c->SetTop(top);
        top += h + 2;
    }
    place_net_box();
    finish_resize();
}

void TCirAct::PartsSelChange(TObject*) {}
void TCirAct::CapComputeChange(TObject*) {}
void TCirAct::CapSelectChange(TObject*) {}

void TCirAct::ReapplyStandardParts() {
    if (WindowNumber < 0 || WindowNumber >= 10) return;
    if (CapCompute->Visible() && CapCompute->ItemIndex() >= 2) CapComputeChange(this);
    if (PartsSel->Visible() && PartsSel->ItemIndex() > 1) {
        PartsSel->SetItemIndex(PartsSel->ItemIndex());
        PartsSelChange(this);
    }
    if (CapSelect->Visible() && CapSelect->ItemIndex() > 0) {
        CapSelect->SetItemIndex(CapSelect->ItemIndex());
        CapSelectChange(this);
    }
}

void TCirAct::on_activate() { reset_active_hit_tables(Current()); }

// ---- the rubber band -------------------------------------------------------------------------

void TCirAct::drag_to(TPoint point) {
    // The design panel's view window is dragged over in the panel, which the main window holds:
    // the box goes onto the view's picture.
    if (TImage* box = calvera::ui::panel_paint_box(this))
        drag_selection(Selection, true, *box->Canvas(), [this] { FormPaint(this); }, point);
    else
        drag_selection(Selection, *this, point);
}

// ---- Fit, digits, Restore --------------------------------------------------------------------

void TCirAct::ZoomClick(TObject*) {
    const std::uint8_t f = is_checked_and_visible(Zoom) ? 1 : 0;
    if (act_init* options = option_block(WindowNumber); options != nullptr && !Frozen) options->zoom = f;
    Current().param.zoom = f;
    Original().param.zoom = f;
    end_selection(Selection);
    ScrollBar->SetPosition(0);
    Repaint();
}

void TCirAct::SigDigChange(TObject*) {
    const long asked = digits_text_value(SigDig);
    if (asked > 20) SigDig->SetText("20");
    const int digits = lumped_window_rules::clamp_digits(asked);
    if (act_init* options = option_block(WindowNumber); options != nullptr && !Frozen) options->sigdig = digits;
    Current().param.sigdig = digits;
    Original().param.sigdig = digits;
    if (Creating) return;
    end_selection(Selection);
    refill_open_netlist();
    Repaint();
}

void TCirAct::ResDef1Click(TObject*) {
    if (layout_updating) return;
    guarded_handler(failure_point(fail_restore), [&] {
        // The op-amp model choice is the window's, not the synthesis's: it survives Restore.
        const std::uint8_t amp = Current().LAmp;
        Current() = Original();
        Current().LAmp = amp;
        Current().lM = 0;
        ResDef1->SetVisible(false);
        RefreshViews();
    });
}


// ---- panels ----------------------------------------------------------------------------------

void TCirAct::ApplyHints(bool on) {
    for (TControl* c : std::initializer_list<TControl*>{
             print, Copy, Frequency, Time, Exit, ResDef1, Annotate, NetList, Zin, GS, Save, Annote1, Annote2,
             OKannote, ClearAnnote, CancelAnnotate, DataNet, PrintNet, CopyNet, SaveNet, CloseNet, SigDig, Zoom,
             Sensitive, ExportFil, Tavikdirect})
        c->SetShowHint(on);
}

std::vector<std::string> TCirAct::netlist_lines() {
    return write_active_netlist(Current(), circuit_windows::main_netlist_range(Current().param));
}

std::pair<std::string, std::string> TCirAct::annotation_lines() {
    return {record_text(Current().Annote1), record_text(Current().Annote2)};
}

void TCirAct::store_annotation() {
    // Both lines cut to the 149 bytes the records hold, at a character boundary.
    for (Actcir* c : {&Current(), &Original()}) {
        copy_edit_text(c->Annote1, Annote1);
        copy_edit_text(c->Annote2, Annote2);
    }
}

// ---- Freeze ----------------------------------------------------------------------------------

TCirFrame* TCirAct::frozen_slot() { return take_frozen_slot(Main->FrozenCirAct, Main); }

void TCirAct::copy_into_frozen(TCirFrame& copy) {
    auto& f = static_cast<TCirAct&>(copy);
    f.Current() = Current();
    f.Original() = Original();
    f.Frozen = 1;
    f.ViewInit = ViewInit;
    f.ViewInit.val = 0;
    {
        byte_guard updating(controls_updating, std::uint8_t{1});
        f.SigDig->SetText(SigDig->Text());
        f.Zoom->SetChecked(Zoom->Checked());
    }
    f.ExportFil->Items()->Clear();
    for (const std::string& item : rules::export_items(WindowNumber)) f.ExportFil->Items()->Add(item);
    f.ExportFil->SetItemIndex(0);
}

// ---- print and copy --------------------------------------------------------------------------

void TCirAct::print_circuit(TPrinter& printer) {
    byte_guard free(drawbusy, std::uint8_t{0});
    print_active_circuit(Current(), this, ScrollBar, printer);
}

void TCirAct::copy_circuit() {
    Current().copy = Selection;
    byte_guard free(drawbusy, std::uint8_t{0});
    copy_active_circuit(Current(), *this, ScrollBar, calvera::ui::panel_paint_box(this));
}

// ---- the Export list -------------------------------------------------------------------------

// The active list offers "Tavik Setup" and "Tavik Direct" only (no read-back of tuned values).
bool TCirAct::export_to_host(int code) {
    if (code == 2)
        calvera::ui::open_active_export_page(*this);
    else
        calvera::ui::overwrite_active_directly(*this);
    return true;
}

void TCirAct::append_to_host() { calvera::ui::append_active_directly(*this); }

// ---- refresh after a change ------------------------------------------------------------------

void TCirAct::RefreshViews() {
    ViewInit.val = 0;
    // The circuit was replaced (a synthesis, Restore): both records of its graphs are stale.
    MarkResponsesStale(1);
    Repaint();
    if (NetBox->Visible()) {
        byte_guard refill(refill_netlists, std::uint8_t{1});
        NetListClick(nullptr);
    }
    RerunResponses();
}

bool TCirAct::response_source(circuit_response_source& s) {
    Actcir& a = Current();
    if (a.nbiq < 1) return false;
    s.working = active_port_analysis(a);
    s.options = active_port_options(a);
    // The base trace: the circuit as synthesised (the one "Restore" brings back).
    auto base = std::make_shared<Actcir>(Original());
    s.base = active_port_analysis(*base);
    s.base_options = active_port_options(*base);
    s.shown = a.param;
    if (const char* why = a.input_impedance_refusal()) s.input_refusal = why;
    // "Time" from the transfer function where the stage formulas give one, else from the nodal
    // response.
    if (a.transfer_function_refusal() == nullptr) {
        s.function = [&a] { return a.transfer_function(); };
    } else {
        // The circuits of the nodal analysis: their function fitted to their response, or why not.
        const char* why = nullptr;
        auto fitted = std::make_shared<poly2l>(a.fitted_transfer_function(&why));
        if (fitted->val) s.function = [fitted] { return *fitted; };
        else if (why != nullptr) s.function_refusal = why;
    }
    // A switched-capacitor circuit runs its G(z) in sections; one that has none says why.
    if (a.lswitch) {
        const char* why = nullptr;
        if (a.z_transfer_sections(&why).empty()) {
            if (why != nullptr) s.function_refusal = why;
            return true;
        }
    }
    s.time = [&a](data& r) { return fill_active_time_response(r, a); };
    s.base_time = [base](data& r) { return fill_active_time_response(r, *base); };
    return true;
}

data_init* TCirAct::response_options(response which) {
    // One block per active slot 0 .. 8 and switched-capacitor slot 10 .. 12 (slot 9 has none).
    const int n = WindowNumber;
    if (n < 0 || n > 12 || n == 9) return nullptr;
    const int k = n < 9 ? n : n - 1;
    design_state& d = design_objects();
    switch (which) {
    case response::frequency: return &d.act_freq_init[k];
    case response::impedance_in: return &d.act_third_init[k];
    case response::time: return &d.act_time_init[k];
    default: return nullptr;
    }
}
